#pragma once
// The save rules of a payment modality row of a payable title, as pure functions over a small
// input: what the row and its title hold when the row is posted. The title detail's before-post
// handler fills the input, shows the refusal and applies the changes the rules make.
#include "module/common/U_Recusa.h"

#include <optional>
#include <string>

namespace zepta::payables {

// Amounts of modality rows are compared at cents, halves to the even neighbour.
double ArredondaCentavos(int Digitos, double Valor);

// What the rules read of the row, of its title and of the other rows of the title.
struct EntradaModalidade {
    // The row.
    std::optional<int> Banco; // CODIGO_BANCO_MODALIDADE
    std::string Forma; // MODALIDADE_PAGAMENTO
    std::optional<int> BancoFornecedor; // CODIGO_BANCO_FORNECEDOR
    std::string AgenciaFornecedor, ContaFornecedor; // as typed or looked up (text)
    std::string RazaoSocialFavorecido, TipoPessoaFavorecido, CnpjCpfFavorecido;
    std::string TipoChave, ChavePix, PixQrCode, TipoConta, FinalidadeDoc;
    std::string CodigoBarraBoleto;
    bool DataVencimentoBoleto = false, DataPagamentoBoleto = false; // filled and not 0
    std::optional<int> CodigoBanco; // the boleto's issuing bank
    std::string CodigoCompensacao; // clearing house ("009" PIX)
    double Valor = 0, ValorDocumento = 0;
    // The row as stored, when it is being edited (not new): its value, and whether it counts in
    // the others' total (a rejected row does not; a paid row counts and is taken off again).
    bool Editando = false;
    double ValorAntigo = 0;
    bool AntigaRejeitada = false, AntigaPaga = false;
    // The other rows: VALOR_TOTAL - VALOR_MODALIDADE_BAIXADA of Q_Total_Modalidade.
    double Outros = 0;
    // The title.
    double ValorLiquidoTitulo = 0, ValorTitulo = 0, ValorAbertoTitulo = 0, ValorAtualizadoTitulo = 0;
    // Settings: "validar_cnpj_cpf" is 1; the modality bank's payment-file layout.
    bool ValidarCnpjCpf = false;
    std::string LeiautePagFor;
};

// The modality screen's value edit, which takes the focus when the rows pay more than the title.
inline constexpr const char* kFocoValorModalidade = "dbeValor";

// What the rules decide: a refusal (none: the row may be posted) and the values the rules set on
// the row, which stay also when a later rule refuses.
struct ResultadoModalidade {
    std::optional<zepta::Recusa> Recusa;
    std::optional<std::string> TipoConta; // "01"/"02" on PIX rows
    std::optional<std::string> DigitoAgencia, DigitoConta; // recomputed (Bradesco boleto)
    std::optional<int> CodigoBanco; // an empty boleto bank filled
    bool LimpaCodigoBarra = false; // Santander outside its bar-code forms
    bool LimpaTributo = false; // Sicoob outside form 16
};

// The payee's CPF or CNPJ (ValidaDocumentoFavorecido): the refusal, or none.
std::optional<Recusa> ValidaDocumentoFavorecido(const EntradaModalidade& e);

// The rules of Q_Titulo_ModalidadeBeforePost in their order; the first refusal ends them.
ResultadoModalidade RegrasAntesGravarModalidade(const EntradaModalidade& e);

// The refusals of the modality screen's save for Banrisul (bank 41), shown in the box
// ".:: Opção Não Disponível ::."; none when the save may go on.
std::optional<Recusa> RecusaGravaBanrisul(const EntradaModalidade& e);
extern const char* const TituloOpcaoNaoDisponivel;

} // namespace zepta::payables
