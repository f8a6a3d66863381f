// The banks whose forms of payment the database lists: the page of each code with what the page
// writes, and the values a new row takes, folded over a starting row.
#include "module/payables/modality/ModalidadePaginasListadas.h"
#include "module/payables/modality/ModalidadePaginas.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace zepta::payables;
using Linha = std::map<std::string, std::string>;

// Folds the writes over its own copy of the row, in list order, so a later write sees what an
// earlier one left. A missing column and an empty one count as the same. A supplier write fills
// only an empty column and leaves a marker such as "<fornecedor:CHAVE_PIX>", because no supplier
// row is read here. A plain write replaces the value unless it is marked for empty columns only,
// and one without a value empties the column.
Linha aplica(Linha l, const std::vector<EscritaForma>& escritas)
{
    for (const EscritaForma& w : escritas) {
        // The supplier branch comes first and ignores both the value and the only-if-empty mark.
        // To replace a key the row already holds, the list must therefore empty the column in an
        // earlier write.
        if (w.DoFornecedor) {
            if (l[w.Coluna].empty())
                l[w.Coluna] = std::string("<fornecedor:") + w.DoFornecedor + ">";
        } else if (!w.SoSeVazio || l[w.Coluna].empty())
            l[w.Coluna] = w.Valor.value_or("");
    }
    // The row returned also holds an empty entry for each column the fold looked at, since the
    // map's index operator creates what it reads.
    return l;
}

// Walks one table through the page routine and checks three results per code: the page, its title
// and what the writes do to the clearing-house code. Only writes are compared for that code, so a
// routine that leaves it alone shows up as the starting "x".
TEST(ModalidadePaginasListadas, PaginaDeCadaCodigoPorBanco)
{
    const struct {
        int banco;
        const char* codigo;
        bool inserindo;
        const char* pagina; // none: every page hidden
        // A null here means that no title is expected; the comparison below turns it into empty
        // text.
        const char* titulo;
        const char* compensacao; // CODIGO_COMPENSACAO after the page routine, over "x"
    } casos[] = {
        {41, "03", false, "tabBanrisulContaCorrente", nullptr, "700"},
        {41, "43", true, "tabBanrisulContaCorrente", nullptr, "018"},
        {41, "45", false, "tabBanrisulContaCorrente", nullptr, "009"},
        {41, "01", false, "tabBanrisulContaCorrente", nullptr, "x"},
        {41, "01", true, "tabBanrisulContaCorrente", nullptr, ""}, // a new row starts without one
        {41, "20", false, "tabBanrisulTT", nullptr, "x"},
        {41, "17", false, "tabBanrisulTributo", nullptr, "x"},
        {41, "11", false, "tabBanrisulContasTributosComCodigoBarras", nullptr, "x"},
        {422, "DOC", false, "tabSafraContaCorrente", "DOC / TED / Crédito em Conta", "01"},
        {422, "TED", false, "tabSafraContaCorrente", "DOC / TED / Crédito em Conta", "02"},
        {422, "CC", false, "tabSafraContaCorrente", "DOC / TED / Crédito em Conta", "03"},
        {422, "CHQ", false, "tabSafraContaCorrente", "Cheque Administrativo", "x"},
        {422, "COB", false, "tabSafraTitulo", "Liquidação de cobrança", "x"},
        {422, "11", false, nullptr, nullptr, "x"}, // Safra has no bills page
        {637, "03", false, "tabSofisaContaCorrente", nullptr, "700"},
        {637, "44", false, "tabSofisaContaCorrente", nullptr, "018"},
        {637, "41", true, "tabSofisaContaCorrente", nullptr, "x"}, // the new-row routine sets it
        {637, "05", false, "tabSofisaContaCorrente", nullptr, ""},
        {637, "27", false, "tabSofisaTributo", nullptr, "x"},
        {637, "47", false, "tabSofisaPIX", nullptr, "x"},
        {637, "99", false, nullptr, nullptr, "x"},
        {637, "", false, nullptr, nullptr, "x"},
        {756, "43", false, "TbSCreditoCCSicoob", nullptr, "018"},
        {756, "44", false, nullptr, nullptr, "x"}, // not a Sicoob code
        {756, "31", false, "TbSDupBancariaSicoob", nullptr, "x"},
        {756, "11", false, "TbSContasTributosComCodigoBarrasSicoob", nullptr, "x"},
    };
    for (const auto& c : casos) {
        // Bank, code and row state name the case in each message, since one code can appear twice
        // with different results, as Banrisul "01" does.
        const std::string onde = std::to_string(c.banco) + " " + c.codigo + (c.inserindo ? " new" : "");
        const PaginaListada p = PaginaDaFormaListada(c.banco, c.codigo, c.inserindo);
        // The listed banks are looked up with an empty layout. Each row needs a tab, even one that
        // expects every page hidden, so a missing tab ends the test before the index is used.
        const auto aba = AbaDoBanco(c.banco, "");
        ASSERT_TRUE(aba) << onde;
        if (!c.pagina)
            EXPECT_FALSE(p.Pagina) << onde;
        else {
            ASSERT_TRUE(p.Pagina) << onde;
            // The routine returns a position in the tab's page list, not a name. Going through the
            // list ties that number to the page it opens, so reordering a tab's pages without the
            // routine fails here.
            EXPECT_STREQ(AbasBanco()[*aba].Lista.at(*p.Pagina).Nome, c.pagina) << onde;
        }
        // Both sides turn null into empty text, because a string comparison in GoogleTest holds
        // null and "" to be different.
        EXPECT_STREQ(p.Titulo ? p.Titulo : "", c.titulo ? c.titulo : "") << onde;
        // Starting from "x" separates three outcomes: "x" means untouched, "" means emptied, and
        // anything else was written. Sofisa "05" gives "" while "41" keeps "x", although both open
        // the same page.
        EXPECT_EQ(aplica({{"CODIGO_COMPENSACAO", "x"}}, p.Escritas).at("CODIGO_COMPENSACAO"), c.compensacao) << onde;
    }
    // Safra's credit page sets the document type and occurrence whatever they held; its boleto
    // page only when empty.
    const Linha safra = {{"TIPO_DOCUMENTO", "NF"}, {"INDICATIVO_FORMA_PAGAMENTO", "02"}};
    EXPECT_EQ(aplica(safra, PaginaDaFormaListada(422, "TED", false).Escritas).at("TIPO_DOCUMENTO"), "OUT");
    EXPECT_EQ(aplica(safra, PaginaDaFormaListada(422, "CAB", false).Escritas).at("TIPO_DOCUMENTO"), "NF");
    // With no starting column the only-if-empty write applies, so the boleto page gives "OUT"
    // where the line before kept "NF".
    EXPECT_EQ(aplica({}, PaginaDaFormaListada(422, "CAB", false).Escritas).at("TIPO_DOCUMENTO"), "OUT");
    EXPECT_FALSE(BancoComFormasListadas(237));
    // A bank that does not list its forms gets no writes from the page routine, so folding the
    // result leaves its row as it was.
    EXPECT_TRUE(PaginaDaFormaListada(341, "01", false).Escritas.empty());
}

// A row as a new row carries it after a boleto was chosen.
Linha comBoleto()
{
    // Most columns start filled so that emptying them is visible, and a few start empty so that
    // filling them is. The values agree with each other: the last ten digits of the boleto line,
    // 0000370000, are the amount in cents, which is the 3700 of VALOR_DOCUMENTO.
    return {{"CODIGO_BARRA_BOLETO", "23793381286000782713695000063305975520000370000"},
            {"ID_TIPO_CODBAR", "3"},
            {"VALOR_DOCUMENTO", "3700"},
            {"CODIGO_COMPENSACAO", "x"},
            {"FINALIDADE_DOC", "10"},
            {"FINALIDADE_TED", "7"},
            {"COMP_TIPO_SERVICO", "02"},
            {"INDICATIVO_FORMA_PAGAMENTO", ""},
            {"NUMERO_REFERENCIA_TRIBUTO", "123"},
            {"ID_PARAMETRO_PAGAMENTO_INSS", "7"},
            {"CODIGO_BANCO_FORNECEDOR", "0"},
            {"TIPO_CHAVE", ""},
            {"CHAVE_PIX", ""}};
}

// Checks what choosing a code does to a new row, given the code applied before it. Sofisa "01"
// after the boleto code "30" empties the bar-code type "3", while "41" after "03" keeps it, so the
// previous code matters as much as the new one.
TEST(ModalidadePaginasListadas, ValoresDaNovaLinhaPorCodigo)
{
    const struct {
        const char* nome;
        int banco;
        const char* codigo;
        // The code that the routine last remembered, passed in as UltimaForma; empty stands for a
        // row on which none was applied yet.
        const char* ultima;
        Linha antes; // over comBoleto()
        // Only the columns named here are compared. A column the routine changes but the case
        // leaves out goes unnoticed, so add it to the case when its value matters.
        Linha depois;
        const char* novaUltima; // nullptr: unchanged
    } casos[] = {
        {"Sofisa 30 to 01: the bar-code type emptied, fixed purposes",
         637,
         "01",
         "30",
         {},
         {{"ID_TIPO_CODBAR", ""},
          {"CODIGO_BARRA_BOLETO", ""},
          {"VALOR_DOCUMENTO", ""},
          {"FINALIDADE_DOC", "20"},
          {"FINALIDADE_TED", "5"},
          {"COMP_TIPO_SERVICO", "01"},
          {"INDICATIVO_FORMA_PAGAMENTO", "01"},
          {"CODIGO_COMPENSACAO", ""},
          {"TIPO_PESSOA_FAVORECIDO", "F"},
          {"TIPO_CONTRIBUINTE", ""},
          {"CODIGO_BANCO_FORNECEDOR", ""}},
         "01"},
        {"Sofisa 03 to 41: the bar-code type kept, clearing house 018",
         637,
         "41",
         "03",
         {},
         {{"ID_TIPO_CODBAR", "3"}, {"CODIGO_COMPENSACAO", "018"}},
         "41"},
        {"Banrisul keeps purposes the row has",
         41,
         "03",
         "",
         {},
         {{"FINALIDADE_DOC", "10"}, {"FINALIDADE_TED", "7"}, {"CODIGO_COMPENSACAO", "700"}, {"ID_TIPO_CODBAR", "3"}},
         "03"},
        {"Banrisul 05 is no account code of the new row",
         41,
         "05",
         "30",
         {},
         {{"ID_TIPO_CODBAR", "3"}, {"CODIGO_BARRA_BOLETO", "23793381286000782713695000063305975520000370000"}},
         nullptr},
        {"Banrisul PIX: the supplier's key, no account, clearing house 009",
         41,
         "45",
         "",
         {{"CODIGO_BANCO_FORNECEDOR", "41"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "a@b.com"}},
         {{"CODIGO_COMPENSACAO", "009"},
          {"CODIGO_BANCO_FORNECEDOR", ""},
          {"CHAVE_PIX", "<fornecedor:CHAVE_PIX>"},
          {"TIPO_CHAVE", "<fornecedor:TIPO_CHAVE>"}},
         "45"},
        {"Banrisul PIX to bank data keeps the account",
         41,
         "45",
         "",
         {{"CODIGO_BANCO_FORNECEDOR", "41"}, {"TIPO_CHAVE", "05"}},
         {{"CODIGO_BANCO_FORNECEDOR", "41"}, {"TIPO_CHAVE", "05"}, {"CODIGO_COMPENSACAO", "009"}},
         "45"},
        {"Sicoob boleto: purpose 3, the bar code emptied, the type kept",
         756,
         "31",
         "",
         {},
         {{"FINALIDADE_DOC", "3"}, {"CODIGO_BARRA_BOLETO", ""}, {"ID_TIPO_CODBAR", "3"}, {"FINALIDADE_TED", ""}},
         "31"},
        {"Safra boleto: purpose and type emptied, document OUT",
         422,
         "COB",
         "",
         {},
         {{"FINALIDADE_DOC", ""},
          {"ID_TIPO_CODBAR", ""},
          {"TIPO_DOCUMENTO", "OUT"},
          {"INDICATIVO_FORMA_PAGAMENTO", "01"}},
         "COB"},
        {"Banrisul GPS: reference and payment code emptied",
         41,
         "17",
         "",
         {},
         {{"NUMERO_REFERENCIA_TRIBUTO", ""}, {"ID_PARAMETRO_PAGAMENTO_INSS", ""}, {"FINALIDADE_DOC", "3"}},
         "17"},
        {"Banrisul DARF keeps its payment code",
         41,
         "16",
         "",
         {},
         {{"NUMERO_REFERENCIA_TRIBUTO", "123"}, {"ID_PARAMETRO_PAGAMENTO_INSS", "7"}, {"ID_TIPO_CODBAR", ""}},
         "16"},
        {"Sofisa QR code: key and account emptied, the code not remembered",
         637,
         "47",
         "01",
         {{"CHAVE_PIX", "a@b.com"}},
         {{"CHAVE_PIX", ""}, {"CODIGO_BANCO_FORNECEDOR", ""}},
         nullptr},
        {"Sofisa 99: only the payee type and contributor",
         637,
         "99",
         "30",
         {},
         {{"TIPO_PESSOA_FAVORECIDO", "F"}, {"TIPO_CONTRIBUINTE", "2"}, {"ID_TIPO_CODBAR", "3"}},
         nullptr},
    };
    for (const auto& c : casos) {
        Linha antes = comBoleto();
        // The case's own values replace those of the shared row, so each case states just what
        // makes it different.
        for (const auto& [k, v] : c.antes)
            antes[k] = v;
        LinhaListada l;
        l.Banco = c.banco;
        l.Codigo = c.codigo;
        l.Inserindo = true;
        l.UltimaForma = c.ultima;
        // The key type and supplier bank are read after the overlay, so the routine decides on the
        // same values its writes are folded over. For Banrisul "45", type "05" keeps bank "41",
        // while type "02" empties it.
        l.TipoChave = antes["TIPO_CHAVE"];
        l.BancoFornecedor = antes["CODIGO_BANCO_FORNECEDOR"];
        const NovaLinhaListada n = PreparaFormaListada(l);
        // The fold works on a copy, so the starting row stays as it was.
        const Linha r = aplica(antes, n.Escritas);
        // A column absent from the result reads as empty, where a plain lookup would throw and
        // hide the remaining cases.
        for (const auto& [coluna, valor] : c.depois)
            EXPECT_EQ(r.count(coluna) ? r.at(coluna) : "", valor) << c.nome << ": " << coluna;
        // The marker "<igual>" stands for no value on both sides. It keeps "do not touch the
        // remembered code" apart from remembering an empty one; Sofisa "47" and "99" and Banrisul
        // "05" expect the former.
        EXPECT_EQ(n.UltimaForma.value_or("<igual>"), c.novaUltima ? c.novaUltima : "<igual>") << c.nome;
        // A stored row is left as it is.
        l.Inserindo = false;
        // Nothing but the inserting flag has changed since the call above, so the absence of
        // writes is due to that flag alone.
        EXPECT_TRUE(PreparaFormaListada(l).Escritas.empty()) << c.nome;
    }
}

// The choices, lookups and labels the two routines leave: the clearing house enabled by the page
// and then by the new row, the payee-bank lookups of the credit and boleto pages, Safra's
// clearing-house panel, Sofisa's PIX key or QR code, and the boleto labels blanked.
TEST(ModalidadePaginasListadas, EscolhasBancosERotulosPorCodigo)
{
    using B = std::optional<bool>;
    // Three states are needed: yes and no set a control, while the empty optional says that the
    // routine makes no choice for it.
    const B sim = true, nao = false, nada;
    const struct {
        int banco;
        const char* codigo;
        // Decides the label result for account codes: Banrisul "41" blanks the boleto labels after
        // "30" but not after "43".
        const char* ultima; // the code the last new-row routine applied
        B camara, camaraNova; // after the page routine; after the new-row routine
        bool credito, boleto;
        // Set in a few rows only: the panel for Safra's DOC and CHQ, the key for Sofisa's "45"
        // (yes, a key) and "47" (no, a QR code). Elsewhere both must stay empty.
        B painel, chave;
        bool rotulos; // the boleto labels blanked on a new row
    } casos[] = {
        {41, "01", "", sim, sim, true, false, nada, nada, false},
        {41, "05", "", nao, nada, true, false, nada, nada, false}, // not in the new-row account list
        {41, "10", "", sim, nao, true, false, nada, nada, false}, // a stored row may choose, a new one not
        {41, "45", "", nao, sim, true, false, nada, nada, false},
        {41, "41", "30", nao, nao, true, false, nada, nada, true}, // coming from a boleto
        {41, "41", "43", nao, nao, true, false, nada, nada, false},
        {41, "30", "", nada, nada, false, true, nada, nada, false},
        {41, "16", "", nada, nada, false, false, nada, nada, true},
        {422, "DOC", "", nao, nada, true, false, sim, nada, false},
        {422, "CHQ", "", nao, nada, true, false, nao, nada, false},
        {422, "COB", "", nada, nada, false, true, nada, nada, true},
        {637, "01", "", sim, sim, true, false, nada, nada, false},
        {637, "44", "", nao, nao, true, false, nada, nada, false},
        {637, "03", "30", nao, nao, true, false, nada, nada, true},
        {637, "31", "", nada, nada, false, true, nada, nada, false},
        {637, "45", "", nada, nada, false, false, nada, sim, false},
        {637, "47", "", nada, nada, false, false, nada, nao, false},
        {637, "99", "", nada, nada, false, false, nada, nada, false},
        {756, "05", "", sim, sim, true, false, nada, nada, false},
        {756, "43", "", nao, nao, true, false, nada, nada, false},
        {756, "30", "", nada, nada, false, true, nada, nada, false},
        {756, "", "", nada, nada, false, false, nada, nada, false},
    };
    for (const auto& c : casos) {
        const std::string onde = std::to_string(c.banco) + " " + c.codigo + " after " + c.ultima;
        const PaginaListada p = PaginaDaFormaListada(c.banco, c.codigo, true);
        // Comparing whole optionals makes an empty one differ from one that holds false, so a
        // routine that disables a control it should leave alone fails.
        EXPECT_EQ(p.Camara, c.camara) << onde;
        EXPECT_EQ(p.BancoDoCredito, c.credito) << onde;
        EXPECT_EQ(p.BancoDoBoleto, c.boleto) << onde;
        EXPECT_EQ(p.PainelCamara, c.painel) << onde;
        EXPECT_EQ(p.ChavePix, c.chave) << onde;
        LinhaListada l;
        l.Banco = c.banco;
        l.Codigo = c.codigo;
        l.Inserindo = true;
        l.UltimaForma = c.ultima;
        // The row carries no key type, supplier bank or document, so bank, code and previous code
        // alone lead to these results.
        const NovaLinhaListada n = PreparaFormaListada(l);
        EXPECT_EQ(n.Camara, c.camaraNova) << onde;
        EXPECT_EQ(n.LimpaRotulosBoleto, c.rotulos) << onde;
        // The page routine's choices hold for a stored row too; the new row's do not.
        EXPECT_EQ(PaginaDaFormaListada(c.banco, c.codigo, false).Camara, c.camara) << onde;
        l.Inserindo = false;
        // This tests for the absence of a choice, not for a choice of no: an optional holding
        // false would count as true here and fail.
        EXPECT_FALSE(PreparaFormaListada(l).Camara) << onde;
    }
    EXPECT_STREQ(CamaraDoBancoListado(756), "cxDBRadioGroup28");
    // A bank outside the list has no clearing-house control, so callers get null and must check
    // for it before using the name.
    EXPECT_EQ(CamaraDoBancoListado(237), nullptr);
    // Sofisa's PIX purpose takes its first item while the row is edited.
    const Linha pix = aplica({{"FINALIDADE_DOC", "20"}}, PaginaDaFormaListada(637, "47", false).Escritas);
    // The starting "20" is replaced although the row is a stored one, so this write does not
    // depend on inserting or on an empty column.
    EXPECT_EQ(pix.at("FINALIDADE_DOC"), "01");
}

// A new row of each bank that lists its forms: the payee a company for a CNPJ, else a person.
TEST(ModalidadePaginasListadas, NovaLinhaTomaOTipoDePessoaDoDocumento)
{
    // Runs each of the four banks against four documents: a CNPJ as 14 bare digits, a CNPJ with
    // punctuation, an 11-digit CPF and an empty one. The punctuated CNPJ must still give "J", so
    // its 18 characters cannot be what is counted.
    for (int banco : {41, 422, 637, 756})
        for (const auto& [documento, tipo] :
             {std::pair {"11444777000161", "J"}, {"04.252.011/0001-10", "J"}, {"39053344705", "F"}, {"", "F"}}) {
            LinhaListada l;
            l.Banco = banco;
            l.Codigo = "01";
            l.Inserindo = true;
            l.Documento = documento;
            // The index operator gives empty text when the routine wrote no payee type, so that
            // failure shows as a mismatch instead of an exception.
            EXPECT_EQ(aplica({}, PreparaFormaListada(l).Escritas)["TIPO_PESSOA_FAVORECIDO"], tipo)
                << banco << " " << documento;
        }
}

} // namespace
