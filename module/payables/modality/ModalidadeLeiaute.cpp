/*
 * Holds the fixed tables and small decisions behind the pages of a payable's payment modality:
 * which controls belong to which page, which codes a list offers, and what one field becomes when
 * another changes. Nothing here touches a screen or a dataset; the rules take plain values and
 * return plain values for the caller to apply. Each table is a constant built on the first call
 * and handed out by reference, so pointers and references into it stay good afterwards. Where a
 * rule returns an optional, an empty one means it has no value to propose. For tax and utility
 * slips, the bank selects the page, the page name yields further edit names, and separate rules
 * decide which edits are locked and rebuild the bar code from the typed blocks.
 */
#include "module/payables/modality/ModalidadeLeiaute.h"

#include "module/payables/modality/ModalidadePaginas.h"
#include "module/payables/modality/ModalidadePaginasFormas.h"
#include "module/payables/modality/U_TituloPagarModalidadeRegras.h"

#include "platform/sys/DateTime.h"
#include "platform/sys/Text.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace zepta::payables {

namespace sys = platform::sys;

const std::vector<PaginaContas>& PaginasContas()
{
    // Rows are filled by position, so the order of the strings matters: the four names in inner
    // braces are the edits of the typeable line's blocks, first to fourth. Each bank number occurs
    // once, which lets PaginaContasDoBanco stop at the first match.
    static const std::vector<PaginaContas> paginas = {
        {33,
         "TabContasTributosComCodigoBarrasSantander",
         "rgTipoLayoutSantanderCtaTriComCodigoBarra",
         {"edtLinDig1SantanderCtaTriComCodigoBarra", "edtLinDig2SantanderCtaTriComCodigoBarra",
          "edtLinDig3SantanderCtaTriComCodigoBarra", "edtLinDig4SantanderCtaTriComCodigoBarra"},
         "edtValorSantanderCtaTriComCodigoBarra",
         "SpeedButton24",
         "SpeedButton28",
         false},
        {41,
         "tabBanrisulContasTributosComCodigoBarras",
         "RdGTipoLayoutTributosBanrisul",
         {"EdtLinDig1BanrisulCtaTriComCodigoBarra", "edtLinDig2BanrisulCtaTriComCodigoBarra",
          "edtLinDig3BanrisulCtaTriComCodigoBarra", "edtLinDig4BanrisulCtaTriComCodigoBarra"},
         "edtValorBanrisulCtaTriComCodigoBarra",
         "SpeedButton39",
         "btnBanrisulCodBrrasLimpaLinhaDigitavel",
         true},
        {237,
         "TabContasTributosComCodigoBarras",
         "rgTipoLayoutBradescoCtaTriComCodigoBarra",
         {"edtLinDig1BradescoCtaTriComCodigoBarra", "edtLinDig2BradescoCtaTriComCodigoBarra",
          "edtLinDig3BradescoCtaTriComCodigoBarra", "edtLinDig4BradescoCtaTriComCodigoBarra"},
         "edtValorCtaTriComCodigoBarra",
         "SpeedButton27",
         "SpeedButton13",
         false},
        {637,
         "tabSofisaContasTributosComCodigoBarras",
         "RdGTipoLayoutTributosSofisa",
         {"EdtLinDig1SofisaCtaTriComCodigoBarra", "EdtLinDig2SofisaCtaTriComCodigoBarra",
          "EdtLinDig3SofisaCtaTriComCodigoBarra", "EdtLinDig4SofisaCtaTriComCodigoBarra"},
         "edtValorSofisaCtaTriComCodigoBarra",
         "btnCodBarraSofisaCtaTriComCodigoBarra",
         "btnSofisaCodBrrasLimpaLinhaDigitavel",
         true},
        {756,
         "TbSContasTributosComCodigoBarrasSicoob",
         "RdGTipoLayoutTributosSicoob",
         {"EdtLinDig1SicoobCtaTriComCodigoBarra", "EdtLinDig2SicoobCtaTriComCodigoBarra",
          "EdtLinDig3SicoobCtaTriComCodigoBarra", "EdtLinDig4SicoobCtaTriComCodigoBarra"},
         "edtValorSicoobCtaTriComCodigoBarra",
         "SpeedButton30",
         "SpeedButton32",
         true},
    };
    return paginas;
}

// Returns null for a bank without a row, such as 399, so the result needs a test before use. A
// non-null pointer refers into the static table and must not be freed.
const PaginaContas* PaginaContasDoBanco(int Banco)
{
    const auto& p = PaginasContas();
    const auto i = std::find_if(p.begin(), p.end(), [&](const PaginaContas& c) { return c.Banco == Banco; });
    return i == p.end() ? nullptr : &*i;
}

// The edit's name is the prefix joined to the page name, so bank 237 gives
// "dbeCodigoBarrasTabContasTributosComCodigoBarras". Changing a Pagina in the table therefore
// changes this name and the due-date edit's name as well.
std::string EdicaoCodigoContas(const PaginaContas& p) { return std::string("dbeCodigoBarras") + p.Pagina; }
std::string EdicaoVencimentoContas(const PaginaContas& p) { return std::string("dbeVencimento") + p.Pagina; }

// Tells whether the bar code itself carries a usable due date: eight digits read as year, month
// and day that form a real date not earlier than the title's emission. Only the length and those
// eight characters are tested here; check digits are not.
bool CodigoBarrasTemVencimento(const std::string& Codigo, double EmissaoTitulo)
{
    if (Codigo.size() != 44)
        return false;
    // A collection slip whose second digit is 6 identifies the company with eight digits instead
    // of four, so the free field, where the date sits, starts four characters later: index 23
    // rather than 19.
    const std::string data = Codigo.substr(Codigo[1] == '6' ? 23 : 19, 8);
    // This test has to come before the conversions below, because std::stoi throws on text that
    // does not start with a number. The cast keeps isdigit defined for characters with negative
    // values.
    if (!std::all_of(data.begin(), data.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    const int ano = std::stoi(data.substr(0, 4)), mes = std::stoi(data.substr(4, 2)),
              dia = std::stoi(data.substr(6, 2));
    // The free field may hold something other than a date, so eight digits such as 20241305 (month
    // 13) are rejected before they are encoded.
    if (!sys::isValidDate(ano, mes, dia))
        return false;
    // The emission's time of day is cut off before comparing. With an emission of 45000.75, a due
    // date of 45000 is the same day and still counts; without the cut it would be refused.
    return sys::encodeDate(ano, mes, dia) >= static_cast<double>(static_cast<long long>(EmissaoTitulo));
}

// Letra "B" opens the bar-code edit and locks the four blocks; any other text, an empty one
// included, does the reverse, so exactly one of the two inputs is open. The due date is locked
// independently of that choice, whenever the code supplies the date.
LeiauteContas LeiauteContasTributos(const std::string& Letra, const std::string& CodigoBarra, double EmissaoTitulo)
{
    LeiauteContas l;
    const bool barra = Letra == "B";
    l.CodigoSomenteLeitura = !barra;
    l.BlocosSomenteLeitura = barra;
    l.VencimentoSomenteLeitura = CodigoBarrasTemVencimento(CodigoBarra, EmissaoTitulo);
    return l;
}

// Joins the first 11 characters of each block, leaving out the twelfth, which is the block's check
// digit: four blocks of 12 make 48 typed characters and a code of 4 x 11 = 44. An empty result
// means the total is not 48, as while the line is still being typed. Digits are not verified here.
std::string CodigoDosBlocos(const std::array<std::string, 4>& Blocos)
{
    std::size_t total = 0;
    for (const std::string& b : Blocos)
        total += b.size();
    if (total != 48)
        return {};
    std::string codigo;
    for (const std::string& b : Blocos)
        codigo += b.substr(0, 11);
    return codigo;
}

// These are the same pages that EdicoesCampoBoleto lists, but in a different order, so the two
// tables must be matched by page name and not by index.
const std::vector<BotaoDaPagina>& BotoesLimpaBoleto()
{
    static const std::vector<BotaoDaPagina> botoes = {
        {"TabSheet_terceiro", "SpeedButton1"},         {"TabSheet2", "SpeedButton12"},
        {"TabDupBancariaReal", "SpeedButton16"},       {"TabDupBancariaUnb", "SpeedButton18"},
        {"TabDupBancariaCtb", "SpeedButton20"},        {"TabDupBancariaItau", "SpeedButton22"},
        {"TabDupBancariaSantander", "SpeedButton23"},  {"TabDupBancariaBradesco", "SpeedButton26"},
        {"TabDupBancariaBB", "btnApagaCodBarBB"},      {"TbSDupBancariaSicoob", "SpBCodigoBarraSicoob"},
        {"tabBanrisulTT", "btnBanrisulCodBarraLimpa"}, {"tabSafraTitulo", "btnSafraCodBarraLimpa"},
        {"tabSofisaTT", "btnSofisaCodBarraLimpa"},
    };
    return botoes;
}

const std::vector<BotaoDaPagina>& BotoesCadastraBanco()
{
    static const std::vector<BotaoDaPagina> botoes = {
        {"TabSheet_cc", "SpeedButton5"},
        {"TabSheet1", "SpeedButton11"},
        {"TabCreditoCCBB", "cadBanco"},
        {"TabCreditoCCSantander", "SpeedButton14"},
        {"TabCreditoCCReal", "SpeedButton15"},
        {"TabCreditoCCUnb", "SpeedButton17"},
        {"TabCreditoCCCtb", "SpeedButton19"},
        {"TabCreditoCCItau", "SpeedButton21"},
        {"TabCreditoCCBradesco", "SpeedButton25"},
        {"TbSCreditoCCSicoob", "SpeedButton31"},
        {kPaginaCreditoBanrisul, "SpeedButton36"},
        {"tabSofisaContaCorrente", "SpeedButton35"},
        {"tabSafraContaCorrente", "btnCadastraBancoSafra"},
    };
    return botoes;
}

const char* const MsgSomentePixBanrisul =
    "Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"";

// Index 2 is the PIX choice and is accepted only with form "45". Pix follows the index alone, so
// Recusa must be looked at as well. LimpaChave depends on the form and the edit state, whatever
// the index: index 2 with form "41" while editing gives Pix, LimpaChave and a refusal together.
CamaraBanrisul EscolheCamaraBanrisul(int Indice, const std::string& Forma, bool Editando)
{
    CamaraBanrisul c;
    const bool pix = sys::trim(Forma) == "45";
    c.Pix = Indice == 2;
    c.LimpaChave = !pix && Editando;
    if (Indice == 2 && !pix)
        c.Recusa =
            Recusa {MsgSomentePixBanrisul, platform::ui::MsgDlgType::Information, true, {}, TituloOpcaoNaoDisponivel};
    return c;
}

// Forms in the fixed set leave no clearing-house choice; any other form, a blank one included,
// offers it. As "45" belongs to the set, Camara and Pix are never both true.
CreditoBanrisul CreditoBanrisulDaForma(const std::string& Forma)
{
    static const std::set<std::string> fixas = {"03", "05", "41", "43", "45"};
    const std::string f = sys::trim(Forma);
    CreditoBanrisul c;
    c.Camara = !fixas.count(f);
    c.Pix = f == "45";
    return c;
}

const std::vector<const char*>& ListasSemDigitacao()
{
    static const std::vector<const char*> listas = {"DBComboBox1", "DBComboBox2"};
    return listas;
}

const std::vector<const char*>& EdicoesNomeFavorecido()
{
    // Bradesco PagFor, Sofisa, Banrisul, Safra and HSBC.
    static const std::vector<const char*> edicoes = {"dbeFavorecidoTabBradesco", "dbeFavorecidoSofisa",
                                                     "dbeFavorecidoBanrisul", "dbeFavorecidoSafra",
                                                     "dbeFavorecidoHSBC"};
    return edicoes;
}

const std::vector<const char*>& EdicoesFinalidadeHsbc()
{
    // The payee's document and the account type.
    static const std::vector<const char*> edicoes = {"dbeCnpjCpfHSBC", "WimbelDBRadioGroup6"};
    return edicoes;
}

// The names are built once from the suffixes of AbasBanco and keep its order, so a tab added there
// gets its document edit name here without another change.
const std::vector<std::string>& EdicoesDocumentoFavorecido()
{
    static const std::vector<std::string> edicoes = [] {
        std::vector<std::string> e;
        for (const AbaBanco& a : AbasBanco())
            e.push_back(std::string("dbeCnpjCpf") + a.Sufixo);
        return e;
    }();
    return edicoes;
}

// Without a payee name no person type is proposed, even if a document is present. The name is not
// trimmed, so one made of blanks counts as filled.
std::optional<std::string> TipoPessoaDoFavorecido(const std::string& Nome, const std::string& Documento)
{
    if (Nome.empty())
        return std::nullopt;
    return TipoPessoaDoDocumento(Documento);
}

// Proposes "20" only for a blank purpose; one already chosen is kept.
std::optional<std::string> FinalidadeHsbc(const std::string& Finalidade)
{
    if (!sys::trim(Finalidade).empty())
        return std::nullopt;
    return "20";
}

// "C" and "D" are kept, with or without surrounding blanks. Anything else, including an empty text
// or a lowercase "d", is replaced by "C".
std::optional<std::string> CampoLivreDoc(const std::string& CampoLivre)
{
    const std::string c = sys::trim(CampoLivre);
    if (c == "C" || c == "D")
        return std::nullopt;
    return "C";
}

const std::vector<ItemFinalidade>& FinalidadesDoc()
{
    static const std::vector<ItemFinalidade> f = {
        {"1", "Crédito em Conta Corrente"},
        {"2", "Pagamento de Aluguel/Condomínio"},
        {"3", "Pagamento de Duplicata/Títulos"},
        {"4", "Pagamento de Dividendos"},
        {"5", "Pagamento de Mensalidade Escolar"},
        {"6", "Pagamento de Salários"},
        {"7", "Pagamento a Fornecedores"},
        {"8", "Operações de Câmbios/Fundos/Bolsa de Valores"},
        {"9", "Repasse de Arrecadação/Pagamento de Tributos"},
        {"10", "Transferência Internacional em Real"},
        {"11", "DOC para Poupança"},
        {"12", "DOC para Depósito Judicial"},
        {"13", "Pensão Alimentícia"},
        {"14", "Restituição de Imposto de Renda"},
        {"99", "Outros"},
    };
    return f;
}

// A subset of FinalidadesDoc with the same codes and texts; keep both in step when one changes.
const std::vector<ItemFinalidade>& FinalidadesDocMesmaTitularidade()
{
    static const std::vector<ItemFinalidade> f = {{"1", "Crédito em Conta Corrente"},
                                                  {"12", "DOC para Depósito Judicial"}};
    return f;
}

// Codes here have two digits, unlike the purposes above, and mean something else: "12" is a joint
// savings account here but a judicial deposit in FinalidadesDoc.
const std::vector<ItemFinalidade>& TiposContaDoc()
{
    static const std::vector<ItemFinalidade> t = {
        {"01", "Conta Corrente Individual"},    {"02", "Conta Poupança Individual"},
        {"03", "Depósito Judicial Individual"}, {"11", "Conta Corrente Conjunta"},
        {"12", "Conta Poupança Conjunta"},      {"13", "Depósito Judicial Conjunto"},
    };
    return t;
}

const std::vector<ItemFinalidade>& TiposContaCorrentePoupanca()
{
    static const std::vector<ItemFinalidade> t = {{"1", "Conta Corrente"}, {"2", "Conta Poupança"}};
    return t;
}

const std::vector<ItemFinalidade>& TiposDocumentoPagFor()
{
    static const std::vector<ItemFinalidade> t = {
        {"01", "01- Nota Fiscal / Fatura"}, {"02", "02 - Fatura"}, {"03", "03 - Nota Fiscal"},
        {"04", "04 - Duplicata"},           {"05", "05 - Outros"},
    };
    return t;
}

// For bank 237 the forms count only outside CNAB 240; with it, the call falls through to the last
// line and gives false. Bank 399 accepts "03" whatever the layout flag.
bool FormaComFinalidadeDoc(int Banco, bool Cnab240, const std::string& Forma)
{
    const std::string f = sys::trim(Forma);
    if (Banco == 237 && !Cnab240)
        return f == "03" || f == "07" || f == "08";
    return Banco == 399 && f == "03";
}

// Replaces a blank or a one-digit code from TiposContaCorrentePoupanca with "01", the first code
// of TiposContaDoc; both "1" and "2" become "01". A two-digit code such as "02" is left as it is.
std::optional<std::string> TipoContaDaFinalidadeDoc(const std::string& TipoConta)
{
    const std::string t = sys::trim(TipoConta);
    if (t.empty() || t == "1" || t == "2")
        return "01";
    return std::nullopt;
}

// A blank supplier bank hides the panel just as 237 does, so it shows only once another bank is
// known.
bool MostraPainelDda(const std::string& BancoFornecedor)
{
    const std::string b = sys::trim(BancoFornecedor);
    return !b.empty() && b != "237";
}

// Edit names follow no pattern (DBEdit157, dbeCampoBoletouCtb), so they are listed in full instead
// of being built from the page name as EdicaoCodigoContas does.
const std::vector<EdicaoDaPagina>& EdicoesCampoBoleto()
{
    // Bradesco PagFor's edit serves the Sofisa, Banrisul and Safra slips too, Itaú's the
    // Bradesco CNAB 240 slip: their pages have edits of their own names.
    static const std::vector<EdicaoDaPagina> e = {
        {"TabSheet_terceiro", "dbeCampoBoletoBrd"},
        {"tabSofisaTT", "edtSofisaCampoCodBarraTT"},
        {"tabBanrisulTT", "edtBanrisulCampoCodBarraTT"},
        {"tabSafraTitulo", "edtSafraCampoCodBarraTT"},
        {"TabSheet2", "dbeCampoBoletoHSBC"},
        {"TabDupBancariaBB", "dbeCampoBoletoBB"},
        {"TabDupBancariaReal", "dbeCampoBoletoReal"},
        {"TabDupBancariaUnb", "dbeCampoBoletoUnb"},
        {"TabDupBancariaCtb", "dbeCampoBoletouCtb"},
        {"TabDupBancariaItau", "dbeCampoBoletoItau"},
        {"TabDupBancariaBradesco", "DBEdit157"},
        {"TabDupBancariaSantander", "dbeCampoBoletoSantander"},
        {"TbSDupBancariaSicoob", "DBEdit184"},
    };
    return e;
}

} // namespace zepta::payables
