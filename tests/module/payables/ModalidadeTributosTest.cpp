// The tax guides' tables of the modality screen: the panels each bank's tax page shows per guide
// kind (DARF normal and simples, GPS, GARE, DARJ, IPTU, FGTS) with the period's caption and
// length, the contributor-type values per bank, the service types and vehicle instalments, the
// payment-code members and their lookup's outcome, and the social-security code list.
#include "module/payables/modality/ModalidadeTributos.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace zepta::payables;
using P = PainelTributo;

// Checks the tables and rules behind the tax pages by calling them directly, with no form and no
// database. PaineisTributo turns bank, layout, form code and FGTS flag into panels to show or
// hide, NomePainelTributo turns a panel into a control name, and PaginaTributoDoBanco says which
// panels a bank's page has; the tests hold the three in step. The others cover contributor types,
// service types, vehicle instalments, the payment-code lookup and the social-security codes. SQL
// is checked only as text. The tests share no state and can run in any order.
TEST(ModalidadeTributos, PaineisPorBancoEGuia)
{
    // Three states, not two: shown, hidden, and left as it is. For a panel the third means that
    // the result has no entry for it at all.
    const std::optional<bool> sim = true, nao = false, igual = std::nullopt;
    const struct {
        int banco;
        // Tells the two Bradesco layouts apart: 237 with code 16 has a tax page when this is true
        // and none when it is false.
        bool cnab;
        const char* codigo;
        // Matters for code 11, where the FGTS panel is shown with true (bank 1) and hidden with
        // false (bank 356).
        bool fgts;
        bool existe;
        // Only the panels listed are compared, so a panel missing from a case is not checked
        // there.
        std::map<P, std::optional<bool>> paineis;
        const char* rotulo; // "" unchanged
        // 0 where the table sets no length. Where it does, the length matches the caption's
        // pattern: 8 for DDMMAAAA, 6 for MMAAAA.
        int tamanho;
        // For the reference, no value means its enabled state is not touched: Santander gives true
        // for 16, false for 17 and nothing for 18.
        std::optional<bool> referencia, oculta;
    } casos[] = {
        // Bradesco "CNAB 240" and Itaú: DARF normal, GPS, DARF simples, GARE.
        {237,
         true,
         "16",
         false,
         true,
         {{P::Exercicio, sim},
          {P::CodigoPagamento, sim},
          {P::Referencia, sim},
          {P::Parcela, nao},
          {P::Honorario, nao},
          {P::OutrasEntidades, sim},
          {P::TipoServico, sim},
          {P::Fgts, igual}},
         "Exercício (DDMMAAAA)",
         0,
         igual,
         nao},
        {237,
         true,
         "17",
         false,
         true,
         {{P::CodigoPagamento, nao}, {P::Referencia, nao}, {P::Receita, nao}},
         "Exercício (MMAAAA)",
         0,
         igual,
         nao},
        {341,
         false,
         "18",
         false,
         true,
         {{P::Receita, sim}, {P::CodigoPagamento, nao}, {P::Ie, nao}},
         "Exercício (DDMMAAAA)",
         0,
         igual,
         nao},
        {341,
         false,
         "22",
         false,
         true,
         {{P::Parcela, sim},
          {P::Ie, sim},
          {P::DividaAtiva, sim},
          {P::Honorario, sim},
          {P::OutrasEntidades, nao},
          {P::CodigoPagamento, nao}},
         "Exercício (MMAAAA)",
         0,
         igual,
         nao},
        // Banco do Brasil: no service type, the FGTS panel hidden; DARJ with its own caption.
        {1,
         false,
         "18",
         false,
         true,
         {{P::Receita, sim}, {P::TipoServico, nao}, {P::Fgts, nao}},
         "Exercício (MMAAAA)",
         0,
         igual,
         nao},
        {1,
         false,
         "21",
         false,
         true,
         {{P::Ie, sim}, {P::Parcela, nao}, {P::DividaAtiva, nao}, {P::OutrasEntidades, nao}},
         "Exercício (MMAAAA) / N° Parcela",
         0,
         igual,
         nao},
        {1,
         false,
         "23",
         false,
         true,
         {{P::Parcela, sim}, {P::Ie, sim}, {P::DividaAtiva, sim}, {P::Receita, nao}},
         "Exercício (MMAAAA)",
         0,
         igual,
         nao},
        // FGTS through the collection slip: the FGTS panel alone, while the row pays FGTS.
        {1,
         false,
         "11",
         true,
         true,
         {{P::Fgts, sim}, {P::Exercicio, nao}, {P::OutrasEntidades, nao}},
         "",
         0,
         igual,
         nao},
        {356, false, "11", false, true, {{P::Fgts, nao}, {P::Exercicio, nao}}, "", 0, igual, nao},
        // Banco Real: the quoted patterns; IPTU has no period.
        {356,
         false,
         "16",
         false,
         true,
         {{P::TipoServico, sim}, {P::Fgts, nao}},
         "Exercício (\"DDMMAAAA\")",
         0,
         igual,
         nao},
        {356,
         false,
         "19",
         false,
         true,
         {{P::Exercicio, nao}, {P::OutrasEntidades, nao}, {P::TipoServico, sim}},
         "",
         0,
         igual,
         nao},
        {356,
         false,
         "24",
         false,
         true,
         {{P::Parcela, sim}, {P::OutrasEntidades, nao}},
         "Exercício (\"MMAAAA\")",
         0,
         igual,
         nao},
        // Santander: the reference open for DARF normal only.
        {33, false, "16", false, true, {{P::OutrasEntidades, sim}}, "Exercício (\"DDMMAAAA\")", 0, sim, nao},
        {33, false, "17", false, true, {{P::Receita, nao}}, "Exercício (\"MMAAAA\")", 0, nao, nao},
        {33, false, "18", false, true, {{P::Receita, sim}}, "Exercício (\"DDMMAAAA\")", 0, igual, nao},
        // Unibanco: DARF simples 05, DARF normal 06, GPS 07 with its document type.
        {409,
         false,
         "05",
         false,
         true,
         {{P::Receita, sim}, {P::TipoDocumento, nao}},
         "Exercício (AAAAMMDD)",
         0,
         nao,
         nao},
        {409,
         false,
         "07",
         false,
         true,
         {{P::Receita, nao}, {P::TipoDocumento, sim}},
         "Exercício (AAAAMM)",
         0,
         sim,
         nao},
        // Banrisul, Sofisa, Sicoob: the period's length, the payee panel hidden.
        {756,
         false,
         "16",
         false,
         true,
         {{P::Referencia, sim}, {P::CodigoPagamento, sim}},
         "Exercício (DDMMAAAA)",
         8,
         igual,
         sim},
        {756,
         false,
         "17",
         false,
         true,
         {{P::Referencia, nao}, {P::CodigoPagamento, nao}},
         "Exercício (MMAAAA)",
         6,
         igual,
         sim},
        {41, false, "18", false, true, {{P::CodigoPagamento, nao}}, "Exercício (DDMMAAAA)", 8, igual, sim},
        {637, false, "22", false, true, {{P::Referencia, nao}}, "Exercício (MMAAAA)", 6, igual, sim},
        // Not a tax code of the bank: nothing.
        {41, false, "22", false, false, {}, "", 0, igual, igual},
        {637, false, "99", false, false, {}, "", 0, igual, igual},
        {1, false, "01", false, false, {}, "", 0, igual, igual},
        {237, false, "16", false, false, {}, "", 0, igual, igual}, // the older Bradesco layout has no tax page
        {399, false, "34", false, false, {}, "", 0, igual, igual},
        {756, false, "", false, false, {}, "", 0, igual, igual},
    };
    for (const auto& c : casos) {
        // Bank and code, such as "237 16", name the failing case, since all cases run in one test.
        const std::string onde = std::to_string(c.banco) + " " + c.codigo;
        const auto p = PaineisTributo(c.banco, c.cnab, c.codigo, c.fgts);
        // A code that is not a tax guide of the bank must give no result at all, not an empty one,
        // and has nothing further to compare.
        ASSERT_EQ(p.has_value(), c.existe) << onde;
        if (!p)
            continue;
        for (const auto& [painel, v] : c.paineis) {
            const auto i = p->Visivel.find(painel);
            // A missing entry becomes nullopt, so "not mentioned" is not confused with "hidden".
            // For 237 with code 16 the FGTS panel is not in the map, which equals igual; with nao
            // expected the case would fail.
            const std::optional<bool> tem = i == p->Visivel.end() ? std::nullopt : std::optional<bool>(i->second);
            EXPECT_EQ(tem, v) << onde << " panel " << static_cast<int>(painel);
        }
        EXPECT_EQ(p->RotuloExercicio, c.rotulo) << onde;
        EXPECT_EQ(p->TamanhoExercicio, c.tamanho) << onde;
        EXPECT_EQ(p->ReferenciaHabilitada, c.referencia) << onde;
        // The expected value is optional but the result's is not, so it is compared only where the
        // case gives one.
        if (c.oculta) {
            EXPECT_EQ(p->OcultaFavorecido, *c.oculta) << onde;
        }
    }
}

TEST(ModalidadeTributos, NomesDosPaineisPeloSufixoDoBanco)
{
    // The usual name is a stem plus the bank's suffix. The exceptions matter: the period panel and
    // label of "Real" and the payment-code panel of "Itau" carry no suffix, so a name built by
    // simple joining would find no control.
    EXPECT_EQ(NomePainelTributo(P::Exercicio, "BB"), "pnlDataExercicioBB");
    EXPECT_EQ(NomePainelTributo(P::Exercicio, "Real"), "pnlDataExercicio");
    EXPECT_EQ(NomeRotuloExercicio("Real"), "lblExercicio");
    EXPECT_EQ(NomeRotuloExercicio("Bradesco"), "lblExercicioBradesco");
    EXPECT_EQ(NomePainelTributo(P::CodigoPagamento, "Itau"), "pnlCodigoPagamento");
    EXPECT_EQ(NomePainelTributo(P::CodigoPagamento, "Bradesco"), "pnlCodigoPagamentoBradesco");
    EXPECT_EQ(NomePainelTributo(P::Parcela, "Real"), "pnlParcelaTributoReal");
    EXPECT_EQ(NomePainelTributo(P::Receita, "Santander"), "pnlReceitaTributoSantander");
    EXPECT_EQ(NomePainelTributo(P::OutrasEntidades, "Unb"), "pnlValorOutrasEntidadesUnb");
    EXPECT_EQ(NomePainelTributo(P::TipoDocumento, "Unb"), "pnlTipoDocumentoTribUnb");
    // Every panel a bank's table names is one its tax page carries.
    for (int banco : {1, 33, 41, 237, 341, 356, 409, 637, 756})
        for (const char* codigo : {"05", "06", "07", "11", "16", "17", "18", "19", "21", "22", "23", "24", "25"}) {
            // Bradesco is asked for with its CNAB layout, since the other one has no tax page and
            // would be skipped without a check.
            const bool cnab = banco == 237;
            // The FGTS flag is true so that code 11 goes through its FGTS case as well.
            const auto p = PaineisTributo(banco, cnab, codigo, true);
            // The codes are the union over the banks; a pair such as 41 with 22 has no guide and
            // is passed over.
            if (!p)
                continue;
            const PaginaTributoBanco* pagina = PaginaTributoDoBanco(banco, cnab);
            // A bank with panels for a guide must also have a page, and the pointer is used on the
            // next line.
            ASSERT_NE(pagina, nullptr) << banco;
            const std::set<P> tem(pagina->Paineis.begin(), pagina->Paineis.end());
            // Hidden panels count as well as shown ones: a table entry must not name a panel that
            // the page lacks, whichever way it is set.
            for (const auto& [painel, v] : p->Visivel)
                EXPECT_TRUE(tem.count(painel)) << banco << " " << codigo << " panel " << static_cast<int>(painel);
        }
}

TEST(ModalidadeTributos, TipoDeContribuintePorBanco)
{
    const struct {
        int banco;
        bool cnab;
        // The page is part of the key: Itaú and Santander use "2" for CNPJ on the tax page but "1"
        // on the IPVA page.
        TipoPagina pagina;
        const char *cnpj, *cpf;
    } casos[] = {
        {1, false, TipoPagina::Tributo, "1", "2"},   {356, false, TipoPagina::Tributo, "1", "2"},
        {237, true, TipoPagina::Tributo, "1", "2"},  {409, false, TipoPagina::Tributo, "2", "1"},
        {341, false, TipoPagina::Tributo, "2", "1"}, {33, false, TipoPagina::Tributo, "2", "1"},
        {756, false, TipoPagina::Tributo, "2", "1"}, {637, false, TipoPagina::Tributo, "2", "1"},
        {41, false, TipoPagina::Tributo, "2", "1"},  {341, false, TipoPagina::Ipva, "1", "2"},
        {33, false, TipoPagina::Ipva, "1", "2"},
    };
    for (const auto& c : casos) {
        const auto v = ValoresTipoContribuinte(c.banco, c.cnab, c.pagina);
        // Values and captions are matched by position, so the two lists must be equally long. This
        // stops the test before the indexing below if they are not.
        ASSERT_EQ(v.size(), ItensTipoContribuinte().size()) << c.banco;
        EXPECT_EQ(v[0], c.cnpj) << c.banco;
        EXPECT_EQ(v[1], c.cpf) << c.banco;
        // Only the first two values change between banks. The other six are the same everywhere
        // and skip 5, which makes eight in all.
        EXPECT_EQ(std::vector<std::string>(v.begin() + 2, v.end()),
                  (std::vector<std::string> {"3", "4", "6", "7", "8", "9"}))
            << c.banco;
    }
    // Index 7 is the last caption and so pairs with the value "9".
    EXPECT_EQ(ItensTipoContribuinte().at(7), "REFERÊNCIA");
}

TEST(ModalidadeTributos, TiposDeServicoEParcelasDoIpva)
{
    // Keeps the values and drops the titles. Comparing vectors also checks the order in which the
    // items are offered.
    auto valores = [](const std::vector<ItemTributo>& itens) {
        std::vector<std::string> v;
        for (const ItemTributo& i : itens)
            v.push_back(i.Valor);
        return v;
    };
    using V = std::vector<std::string>;
    // The extra parentheses around V {...} are needed because the preprocessor would split the
    // macro's arguments at the commas inside the braces.
    for (int banco : {1, 356, 409, 33})
        EXPECT_EQ(valores(ServicosTributo(banco, false)), (V {"14", "22", "90", "98"})) << banco;
    // Itaú lacks "14", so its list is one shorter and its positions differ from the other banks'.
    EXPECT_EQ(valores(ServicosTributo(341, false)), (V {"22", "90", "98"}));
    EXPECT_STREQ(ServicosTributo(237, true).at(0).Titulo, "Pagamento de Tributos");
    EXPECT_STREQ(ServicosTributo(1, false).at(1).Titulo, "Pagamento de Contas, Tributos e Impostos");
    for (int banco : {41, 637, 756})
        EXPECT_TRUE(ServicosTributo(banco, false).empty()) << banco; // the bank's list from the database
    EXPECT_EQ(valores(ParcelasIpva(356, false)), (V {"1", "2", "3", "4", "5", "6", "7", "8"}));
    // Itaú starts at "0" and has nine entries, where Banco Real starts at "1" and has eight.
    EXPECT_EQ(valores(ParcelasIpva(341, false)), (V {"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_STREQ(ParcelasIpva(237, true).at(0).Titulo, "Pagamento de DPVAT");
    // An empty list is a valid answer: this bank has no instalments to offer.
    EXPECT_TRUE(ParcelasIpva(33, false).empty());
}

TEST(ModalidadeTributos, CodigoDePagamentoConsultadoEResultado)
{
    // Blank and zero both mean that no code was given. "00" shows that the test is not just for
    // the text "0".
    for (const char* c : {"", " ", "0", "00"})
        EXPECT_FALSE(ConsultaCodigoPagamento(c)) << '"' << c << '"';
    // Spaces around a code do not stop the lookup, and a zero inside one, as in "10", does not
    // make it zero.
    for (const char* c : {"2100", " 2100 ", "10"})
        EXPECT_TRUE(ConsultaCodigoPagamento(c)) << c;

    // Longer than the limit on purpose: of these 300 characters the result keeps 250.
    const std::string longa(300, 'x');
    const auto achado = ResultadoDoCodigoPagamento(false, ParametroInss {"7", longa});
    EXPECT_FALSE(achado.Avisa);
    // Both writes must be there before they are indexed: the key first, then the description.
    ASSERT_EQ(achado.Escritas.size(), 2u);
    EXPECT_EQ(achado.Escritas[0], (EscritaForma {"ID_PARAMETRO_PAGAMENTO_INSS", std::string("7")}));
    EXPECT_EQ(achado.Escritas[1].Valor->size(), 250u);

    const auto falta = ResultadoDoCodigoPagamento(false, std::nullopt);
    EXPECT_TRUE(falta.Avisa);
    // A write with a name and no value empties the field. The code field is not in the list, which
    // is why the screen keeps "9999" after the message.
    EXPECT_EQ(falta.Escritas,
              (std::vector<EscritaForma> {{"ID_PARAMETRO_PAGAMENTO_INSS"}, {"DESCRICAO_PARAMETRO_PAG_INSS"}}));
    // HSBC: the description alone, silently; the key stays.
    const auto hsbc = ResultadoDoCodigoPagamento(true, std::nullopt);
    EXPECT_FALSE(hsbc.Avisa);
    // The comparison is of the whole list, so an added write to the key would fail here.
    EXPECT_EQ(hsbc.Escritas, (std::vector<EscritaForma> {{"DESCRICAO_PARAMETRO_PAG_INSS"}}));

    const struct {
        const char* controle;
        int banco;
        bool hsbc;
    } membros[] = {{"dbtCodigoPagamentoItau", 341, false},
                   {"psqCodigoPagamentoBradesco", 237, false},
                   {"edtBanrisulTributoCodPagamento", 41, false},
                   {"btnSofisaTributoCodPagamento", 637, false},
                   {"Edt_CodigoPagamentoSicoob", 756, false},
                   {"SpBCodigoPagamentoSicoob", 756, false},
                   {"DBEdit11", 399, true},
                   {"SpeedButton9", 399, true}};
    // Edits and search buttons are both looked up by control name, and each must lead to its bank;
    // only the two bank 399 controls carry the HSBC flag.
    for (const auto& m : membros) {
        const MembroCodigoPagamento* x = MembroCodigoPagamentoDe(m.controle);
        ASSERT_NE(x, nullptr) << m.controle;
        EXPECT_EQ(x->Banco, m.banco) << m.controle;
        EXPECT_EQ(x->Hsbc, m.hsbc) << m.controle;
    }
    // The Unibanco revenue code has its own search over the social-security codes and must not be
    // taken for a payment-code control.
    EXPECT_EQ(MembroCodigoPagamentoDe("dbeCodReceitaUnb"), nullptr);
    EXPECT_NE(std::string(SqlPesquisaCodigoPagamento).find("/*PRG #6018 */"), std::string::npos);
    // The search dialog's bar filters the description: the statement itself binds nothing.
    EXPECT_EQ(std::string(SqlPesquisaCodigoPagamento).find(':'), std::string::npos);
    // The column's alias is quoted, so accent and capital are part of its name; changing either
    // changes the column that the dialog sees.
    EXPECT_NE(std::string(SqlPesquisaCodigoPagamento).find("\"Descrição\""), std::string::npos);
}

TEST(ModalidadeTributos, ListaDaPrevidenciaCom74CodigosPorTipo)
{
    const auto& l = CodigosGps();
    // Stops here if the count is wrong, since the tallies below would then only repeat the same
    // failure.
    ASSERT_EQ(l.size(), 74u);
    std::set<std::string> codigos;
    std::map<std::string, int> porTipo;
    std::map<std::string, std::string> descricao, tipo;
    for (const CodigoGps& c : l) {
        // insert() reports false for a code already present, so a duplicate fails under its own
        // code.
        EXPECT_TRUE(codigos.insert(c.Codigo).second) << c.Codigo;
        ++porTipo[c.TipoDocumento];
        descricao[c.Codigo] = c.Descricao;
        tipo[c.Codigo] = c.TipoDocumento;
        // An apostrophe would end a quoted SQL string early, so a description placed in statement
        // text must not contain one.
        EXPECT_EQ(std::string(c.Descricao).find('\''), std::string::npos) << c.Codigo;
    }
    // The tallies add up to the 74: 4 + 13 + 29 + 11 + 12 + 3 + 2. Comparing whole maps also rules
    // out further kinds, such as 4 or 5.
    EXPECT_EQ(porTipo,
              (std::map<std::string, int> {{"1", 4}, {"2", 13}, {"3", 29}, {"6", 11}, {"7", 12}, {"8", 3}, {"9", 2}}));
    // A code missing from the list reads as an empty string through operator[], so the comparison
    // fails instead of throwing.
    EXPECT_EQ(descricao["1007"], "Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP");
    EXPECT_EQ(descricao["2100"], "Empresas em Geral CNPJ");
    // Same wording as 2100 but for the identifier, CEI against CNPJ, so the two are easily
    // swapped.
    EXPECT_EQ(descricao["2208"], "Empresas em Geral CEI");
    EXPECT_EQ(descricao["2631"], "Contribuição retida sobre a NF/Fatura da Empresa Prestadora de Serviço CNPJ");
    EXPECT_EQ(descricao["2607"], "Recolhimento sobre a Comercialização de Produto Rural CNPJ");
    EXPECT_EQ(tipo["6440"], "1");
    EXPECT_EQ(tipo["8257"], "2");
    EXPECT_EQ(tipo["6432"], "6");
    EXPECT_EQ(tipo["9016"], "8");
    EXPECT_EQ(tipo["4308"], "9");
    EXPECT_NE(SqlCodigosGps().find("/*PRG #6018 */"), std::string::npos);
}

TEST(ModalidadeTributos, CaixaDoFgtsNaNovaLinha)
{
    // Both flags have to be true to get "2"; with either one false there is no value, and so
    // nothing to write over the contributor type.
    EXPECT_EQ(TipoContribuinteDoFgts(true, true), "2");
    EXPECT_EQ(TipoContribuinteDoFgts(true, false), std::nullopt);
    EXPECT_EQ(TipoContribuinteDoFgts(false, true), std::nullopt);
}

} // namespace
