#pragma once
// The bar code or typeable line of a boleto split into the columns of a payment modality row by
// the field layout of its bar-code type, and the layout grid that shows and corrects those
// columns. The split itself is a pure function over the text and the layout rows; the dataset
// steps around it only read the layout and write the row. The checks answer with a refusal
// (error dialogs but the block's length messages, warnings) or none, for the screen's RecusaSe;
// Foco, where a check takes it, is the control the refusal puts the focus back on.
#include "module/common/U_Recusa.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::db {
class DataSet;
class MemoryDataSet;
}

namespace zepta::payables {

// The modality columns a layout row may fill: the pieces of a boleto. No other column (keys,
// amounts, the bank of the row) can be written by a split.
const std::vector<std::string>& CamposBoletoPermitidos();
bool CampoBoletoPermitido(const std::string& NomeCampo);
extern const char* const MsgNomeCampoInvalido; // "Nome de Campo Inválido!"

// One row of a field layout (ZEPTA_FIN.V_CONFIG_BOLETO).
struct LinhaLeiauteBoleto {
    int Ordem = 0;
    std::string NomeCampo;
    int Posicao = 0; // first character, from 1
    int Tamanho = 0;
    std::string Descricao;
};

// The layout rows: TIPO 0 cut from the bar code, 1 from the typeable line.
enum TipoLeiauteBoleto { CodigoBarra = 0, LinhaDigitavel = 1 };

// The 44-digit bar code of a 47-digit typeable line of a bank slip: bank and currency (1-4), the
// general check digit (33), due-date factor and value (34-47), the free field (5-9, 11-20, 22-31).
std::string ConverteLinhaDigitavel(const std::string& Linha);

// Check digits of a code before it is split: none when the code passes, else the refusal.
// Bank slips: the bar code's general digit; the typeable line's three field digits and, through
// the bar code it converts to, the general one. Collection slips (first digit 8): the general
// digit by modulus 10 or 11 (the third digit 6 or 7 chooses 10), and each 12-digit block of the
// 48-digit line. A character that is not a digit refuses the code.
std::optional<Recusa> ConfereCodigoBoleto(const std::string& Texto, TipoLeiauteBoleto Tipo);

// The checks of a bank-slip code as the user leaves its edit or presses Enter: none when it
// passes, else the refusal to show. A typeable line has 47 digits (48 or more: the count
// message), a bar code 44 (more: the count message); a shorter code, or one with a character
// that is not a digit, fails its check digits.
std::optional<Recusa> ConfereEntradaBoleto(const std::string& Texto, TipoLeiauteBoleto Tipo,
                                           const std::string& Foco = {});
extern const char* const MsgQuantidadeLinha;
extern const char* const MsgQuantidadeCodigo;

// The reading of a collection slip's 44-digit bar code (utility bills and taxes): its four
// blocks of the typeable line (11 digits and the block's check digit each), the due date it
// carries (0: none, or one before the title's emission) and its value.
struct CodBarFEBRABAN {
    std::optional<zepta::Recusa> Recusa; // none: read
    std::string codigoBarra;
    std::string linhaDigitavelBloco[4];
    double DataVencimento = 0;
    double Valor = 0;
};
// EmissaoTitulo: the payable title's emission date (0: none). A code over 44 characters gets the
// count message; one of other length or with a character that is not a digit, or whose general
// check digit fails, the check-digit message.
CodBarFEBRABAN LeCodBarFEBRABAN(const std::string& Codigo, double EmissaoTitulo);
extern const char* const MsgDigitoArrecadacao;

// One block of a collection slip's typeable line as it is left: none when it passes (or is
// empty), else the refusal. Block1 is the first block as typed; Modulo from its third digit.
std::optional<Recusa> ConfereBlocoLinhaDigitavel(const std::string& Bloco, const std::string& Bloco1,
                                                 const std::string& Foco = {});
extern const char* const MsgBloco12Digitos;
extern const char* const MsgBloco1Primeiro;
extern const char* const MsgDigitoBloco;

// A column and what the split gives it: a number (VALOR_DOCUMENTO, in currency units), a text,
// or nothing (an empty text).
struct ValorCampoBoleto {
    std::string NomeCampo;
    std::string Texto;
    std::optional<double> Numero;
};
struct DivisaoBoleto {
    bool Dividiu = false; // false: the row stays as it is
    std::optional<zepta::Recusa> Recusa; // why not, when the user is told (none: nothing to split)
    std::vector<ValorCampoBoleto> Campos; // every column the layout names, in layout order
};
// Splits Texto by the rows (taken in ORDEM). Nothing to split for an empty text, "!" or no rows;
// refused when a row names a column outside CamposBoletoPermitidos, when the text is shorter
// than the largest end position, or when its check digits fail. Pieces of one column join in
// order; VALOR_DOCUMENTO is the number of its joined digits divided by 100.
DivisaoBoleto DivideCodigoBoleto(const std::string& Texto, TipoLeiauteBoleto Tipo,
                                 std::vector<LinhaLeiauteBoleto> Leiaute);

// The rows of the layout of a bar-code type and kind, ordered by ORDEM (read from
// ZEPTA_FIN.V_CONFIG_BOLETO on "Data_Base").
std::vector<LinhaLeiauteBoleto> LeiauteBoleto(double IdTipoCodBar, TipoLeiauteBoleto Tipo);

// Writes a split into the modality row (in edit): each named column cleared, then given its value.
void AplicaDivisaoBoleto(platform::db::DataSet& Modalidade, const DivisaoBoleto& Divisao);

// The split of the bank's bar-code box into the row (SetarCodBarraBoleto without the screen):
// the layout of the row's ID_TIPO_CODBAR and Tipo is read and the text split into the row. The
// refusal, when there is one, is returned for the screen to show; the row is then unchanged.
std::optional<Recusa> SetarCodBarraBoleto(platform::db::DataSet& Modalidade, const std::string& Texto,
                                          TipoLeiauteBoleto Tipo, const std::string& Foco = {});

// The layout grid (Q_Grid): text fields DESCRICAO_CAMPO, VALOR_CAMPO, NOME_CAMPO. Prepares
// Grade's field definitions and events: the grid refuses rows added by the user, and a move to
// another grid row first writes the value of the row left into Modalidade.
void PreparaGradeBoleto(platform::db::MemoryDataSet& Grade, platform::db::DataSet& Modalidade);
// Rebuilds the grid for the row's bar-code type and Tipo: one row per distinct (DESCRICAO,
// NOME_CAMPO) of the layout, with the row's current value (" " when empty). Closed when the
// row has no type or the layout no rows.
void MontaGradeBoleto(platform::db::DataSet& Modalidade, TipoLeiauteBoleto Tipo, platform::db::MemoryDataSet& Grade);
// Writes grid values back into the row while it is edited: every grid row (TodosCampos) or only
// the current one. A blank value clears the column; VALOR_DOCUMENTO takes a number.
void SetaValorCampoBoleto(platform::db::DataSet& Modalidade, platform::db::MemoryDataSet& Grade, bool TodosCampos);

} // namespace zepta::payables
