#pragma once
// The banks whose forms of payment the database lists (Banrisul 41, Safra 422, Sofisa 637,
// Sicoob 756): the page a code shows with the values its page writes, and the values a new row
// takes for its code. Kept as code lists per bank, read by two routines.
#include "module/payables/modality/ModalidadeLeiaute.h"
#include "module/payables/modality/ModalidadePaginasFormas.h"

#include <optional>
#include <string>
#include <vector>

namespace zepta::payables {

// Banrisul, Safra, Sofisa or Sicoob.
bool BancoComFormasListadas(int Banco);

struct PaginaListada {
    std::optional<std::size_t> Pagina; // none: every page of the tab hidden
    const char* Titulo = nullptr; // the page's caption, where the code sets one
    std::vector<EscritaForma> Escritas; // written while the row is edited or inserted
    // Banrisul's credit page: its PIX panel open (code "45") or closed; none on other pages.
    std::optional<bool> PixBanrisul;
    // The credit page's payee bank looked up when the row has one.
    bool BancoDoCredito = false;
    // The boleto page's bank looked up (its name, then its bar-code type) when its edit holds text.
    bool BancoDoBoleto = false;
    // The credit page's clearing-house choice: enabled or not, and (Safra) its panel shown.
    std::optional<bool> Camara, PainelCamara;
    // Sofisa's PIX page: the key type and key open (a transfer, "45") or the QR code ("47").
    std::optional<bool> ChavePix;
};
// The clearing-house choice of a listed bank's credit page.
const char* CamaraDoBancoListado(int Banco);
// The items of the listed banks' choices: the clearing houses of Sofisa and Sicoob ("700" DOC,
// "018" TED) and of Safra ("01" DOC, "02" TED, "03" credit in account), Safra's document types and
// occurrence codes ("01" inclusion to "06" unblocking), Sofisa's PIX purposes.
const std::vector<ItemFinalidade>& CamarasListadas();
const std::vector<ItemFinalidade>& CamarasSafra();
const std::vector<ItemFinalidade>& DocumentosSafra();
const std::vector<ItemFinalidade>& OcorrenciasSafra();
const std::vector<ItemFinalidade>& PagamentosPixSofisa();
// The page routine of a listed bank for the row's code; FormaMudou: the code was chosen (or the
// row is new) since the pages were set up, so the values it fixes are written.
PaginaListada PaginaDaFormaListada(int Banco, const std::string& Codigo, bool Inserindo, bool FormaMudou = true);

struct NovaLinhaListada {
    std::vector<EscritaForma> Escritas;
    bool LimpaCodigoBarras = false; // the boleto page's bar-code edit emptied
    bool LimpaRotulosBoleto = false; // its bank-name and bar-code-type labels blanked
    bool FechaGrade = false; // the field grid closed
    std::optional<bool> Camara; // the clearing-house choice enabled or not
    std::optional<std::string> UltimaForma; // the screen's remembered code, when it changes
};
struct LinhaListada {
    int Banco = 0;
    std::string Codigo;
    bool Inserindo = false;
    std::string UltimaForma; // the code the last new-row routine applied
    std::string TipoChave; // the row's PIX key type
    std::string BancoFornecedor; // the row's payee bank
    std::string Documento; // the row's payee document
};
// The new-row routine: nothing unless the row is being inserted.
NovaLinhaListada PreparaFormaListada(const LinhaListada& Linha);

} // namespace zepta::payables
