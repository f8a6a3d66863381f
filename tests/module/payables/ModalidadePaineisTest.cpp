// The panels and values a few banks add to the modality screen: the Banco do Brasil list's writes
// per position, the Santander, PIX and Itaú payer rules of the form of payment, the pages that
// leave a tab they do not name, and the screen that applies them as it is shown and as the form
// of payment changes.
#include "module/payables/modality/ModalidadeLeiaute.h"
#include "module/payables/modality/ModalidadePaginas.h"
#include "module/payables/modality/ModalidadePaginasFormas.h"
#include "module/payables/modality/ModalidadeServicos.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/TituloPagarModalidades.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/Field.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace zepta::payables;
using LinhaPaineis = std::map<std::string, std::string>;

// The row after a choice in the Banco do Brasil list, the writes folded over it.
LinhaPaineis escolheNoBrasil(int posicao, LinhaPaineis linha, bool inserindo)
{
    LinhaForma l;
    l.Inserindo = inserindo;
    l.Editando = true;
    l.Valor = [&linha](const std::string& c) { return linha.count(c) ? linha.at(c) : std::string(); };
    for (const EscritaForma& w : EscolheFormaLancamento("dbFormaLancamento", posicao, l).Escritas)
        linha[w.Coluna] = w.Valor.value_or("");
    return linha;
}

TEST(ModalidadePaineis, ListaDoBancoDoBrasilEscreveOsValoresDaPosicao)
{
    const LinhaPaineis cheia = {{"MODALIDADE_PAGAMENTO", "xx"},          {"CODIGO_BANCO_FORNECEDOR", "237"},
                                {"BANCO_CREDITO", "BRADESCO"},           {"CODIGO_AGENCIA_FORNECEDOR", "1234"},
                                {"DIGITO_AGENCIA_FORNECEDOR", "5"},      {"CONTA_CORRENTE_FORNECEDOR", "9876"},
                                {"DIGITO_CONTA_FORNECEDOR", "0"},        {"CODIGO_PARAMETRO_PAG_INSS", "2100"},
                                {"ID_PARAMETRO_PAGAMENTO_INSS", "7"},    {"TIPO_CONTRIBUINTE", "1"},
                                {"ID_CONTRIBUINTE", "12345678909"},      {"FINALIDADE_DOC", "10"},
                                {"TIPO_PESSOA_FAVORECIDO", "J"},         {"CODIGO_RECEITA_TRIBUTO", "0190"},
                                {"VALOR_RECEITA_BRUTA_ACUMULADA", "500"}};
    const LinhaPaineis contribuinte = {{"TIPO_CONTRIBUINTE", ""}, {"ID_CONTRIBUINTE", ""}};
    const LinhaPaineis novaLinha = {{"TIPO_PESSOA_FAVORECIDO", "F"}, {"FINALIDADE_DOC", "20"}};
    auto mais = [](LinhaPaineis a, const LinhaPaineis& b) {
        for (const auto& [c, v] : b)
            a[c] = v;
        return a;
    };
    const struct {
        int posicao;
        bool inserindo;
        const char* codigo; // nullptr: no code written
        LinhaPaineis muda; // besides the code and the payment code, which every choice empties
    } casos[] = {
        {0, false, "01", mais(contribuinte, {{"CODIGO_BANCO_FORNECEDOR", "1"}})},
        {1, false, "02", mais(contribuinte, {{"CONTA_CORRENTE_FORNECEDOR", ""}, {"DIGITO_CONTA_FORNECEDOR", ""}})},
        {2, false, "03", contribuinte},
        {3, false, "04", mais(contribuinte, {{"FINALIDADE_DOC", "30"}})},
        {3, true, "04", mais(mais(novaLinha, contribuinte), {{"FINALIDADE_DOC", "30"}})},
        {4, false, "05", {}},
        {4, true, "05", novaLinha},
        // An order at the counter has no account; the contributor stays.
        {5,
         false,
         "10",
         {{"CODIGO_BANCO_FORNECEDOR", ""},
          {"BANCO_CREDITO", ""},
          {"CODIGO_AGENCIA_FORNECEDOR", ""},
          {"DIGITO_AGENCIA_FORNECEDOR", ""},
          {"CONTA_CORRENTE_FORNECEDOR", ""},
          {"DIGITO_CONTA_FORNECEDOR", ""}}},
        {6, false, "30", {}},
        {6, true, "30", mais(novaLinha, {{"FINALIDADE_DOC", "98"}})},
        {7, true, "31", mais(novaLinha, {{"FINALIDADE_DOC", "98"}})},
        {8, true, "11", mais(novaLinha, {{"FINALIDADE_DOC", "98"}})},
        {9, true, "16", mais(novaLinha, {{"FINALIDADE_DOC", "98"}})},
        // DARF Simples: its revenue code and an empty gross revenue, only on a new row.
        {11, false, "18", {}},
        {11, true, "18",
         mais(novaLinha,
              {{"FINALIDADE_DOC", "98"}, {"CODIGO_RECEITA_TRIBUTO", "6106"}, {"VALOR_RECEITA_BRUTA_ACUMULADA", "0"}})},
        {15, true, "24", mais(novaLinha, {{"FINALIDADE_DOC", "98"}})},
        {-1, false, nullptr, {}},
        {-1, true, nullptr, novaLinha},
        {16, true, nullptr, novaLinha},
    };
    for (const auto& c : casos) {
        LinhaPaineis esperada = mais(cheia, c.muda);
        esperada["CODIGO_PARAMETRO_PAG_INSS"] = "";
        esperada["ID_PARAMETRO_PAGAMENTO_INSS"] = "";
        if (c.codigo)
            esperada["MODALIDADE_PAGAMENTO"] = c.codigo;
        EXPECT_EQ(escolheNoBrasil(c.posicao, cheia, c.inserindo), esperada) << c.posicao << " " << c.inserindo;
    }
}

// The state the rules leave on a control for a code; none when no rule touches it.
std::optional<bool> estadoDoPainel(int banco, bool cnab, const char* codigo, const std::string& controle,
                                   EstadoServico estado)
{
    std::optional<bool> v;
    for (const EstadoDaForma& e : EstadosDaForma(banco, cnab, codigo))
        if (e.Controle == controle && e.Item < 0 && e.Estado == estado)
            v = e.Valor;
    return v;
}

TEST(ModalidadePaineis, PaineisEChavesPorBancoECodigo)
{
    const std::optional<bool> sim = true, nao = false, intocado = std::nullopt;
    const EstadoServico vis = EstadoServico::Visivel, hab = EstadoServico::Habilitado;
    const struct {
        int banco;
        bool cnab;
        const char* codigo;
        const char* controle;
        EstadoServico estado;
        std::optional<bool> esperado;
    } casos[] = {
        // Santander: account type and clearing house for a transfer to another bank.
        {33, false, "03", "pnlTipoContaSantander", vis, sim},
        {33, false, "03", "pnlCamaraCompensacaoSantander", vis, sim},
        {33, false, "01", "pnlTipoContaSantander", vis, nao},
        {33, false, "35", "pnlCamaraCompensacaoSantander", vis, nao},
        {33, false, "20", "pnlCamaraCompensacaoSantander", vis, nao},
        {33, false, "11", "pnlTipoContaSantander", vis, intocado},
        {33, false, "3", "pnlTipoContaSantander", vis, intocado}, // whole codes only
        {33, false, "16", "pnlTipoServicoSantander", vis, sim},
        {33, false, "", "pnlTipoServicoSantander", vis, sim},
        {33, false, "10", "pnlObservacao", vis, sim},
        {33, false, "35", "pnlObservacao", vis, nao},
        {33, false, "22", "pnlObservacao", vis, nao},
        {237, true, "01", "pnlObservacao", vis, intocado},
        // PIX: the key for a transfer, the QR code for a QR-code payment.
        {237, true, "45", "rgTipoChaveTabPix", hab, sim},
        {237, true, "45", "dbeChavePixTabPix", hab, sim},
        {237, true, "45", "dbmQRCodeTabPix", hab, nao},
        {237, true, "47", "rgTipoChaveTabPix", hab, nao},
        {237, true, "47", "dbeChavePixTabPix", hab, nao},
        {237, true, "47", "dbmQRCodeTabPix", hab, sim},
        {237, true, "01", "dbmQRCodeTabPix", hab, intocado},
        {237, false, "45", "rgTipoChaveTabPix", hab, intocado},
        {341, false, "45", "dbeChavePixtbPIX", hab, sim},
        {341, false, "45", "dbmQRCodetbPIX", hab, nao},
        {341, false, "47", "rgTipoChavetbPIX", hab, nao},
        {341, false, "47", "dbmQRCodetbPIX", hab, sim},
        {33, false, "45", "dbeChavePixtbPIX", hab, intocado},
        // Itaú's payer and drawer: its own and other banks' slips, not the utilities and taxes.
        {341, false, "30", "pnlPagadorItau", vis, sim},
        {341, false, "31", "pnlPagadorItau", vis, sim},
        {341, false, "13", "pnlPagadorItau", vis, nao},
        {341, false, "28", "pnlPagadorItau", vis, nao},
        {341, false, "01", "pnlPagadorItau", vis, intocado},
    };
    for (const auto& c : casos)
        EXPECT_EQ(estadoDoPainel(c.banco, c.cnab, c.codigo, c.controle, c.estado), c.esperado)
            << c.banco << " " << c.codigo << " " << c.controle;
}

TEST(ModalidadePaineis, PaginasQueDeixamUmaAbaComoEstaEOTipoDePagamentoPix)
{
    const struct {
        int banco;
        bool cnab;
        const char* codigo;
        std::size_t pagina;
        std::optional<std::size_t> intocada;
        const char* finalidade;
    } casos[] = {
        {341, false, "16", 2, 0, nullptr}, // Itaú's tax page leaves the credit tab
        {341, false, "22", 2, 0, nullptr},
        {341, false, "45", 4, 0, "20"}, // and its PIX page, starting with "Fornecedores"
        {341, false, "47", 4, 0, "20"},
        {341, false, "25", 3, std::nullopt, nullptr},
        {341, false, "30", 1, std::nullopt, nullptr},
        {237, true, "45", 5, std::nullopt, "01"}, // Bradesco's PIX starts with " Crédito em Conta"
        {237, true, "47", 5, std::nullopt, "01"},
        {237, false, "31", 2, 4, nullptr}, // the third-party slip leaves the DDA page
        {237, false, "30", 4, std::nullopt, nullptr},
    };
    for (const auto& c : casos) {
        const auto p = PaginaDaFormaLancamento(c.banco, c.cnab, c.codigo);
        ASSERT_TRUE(p) << c.banco << " " << c.codigo;
        EXPECT_EQ(p->Pagina, c.pagina) << c.banco << " " << c.codigo;
        EXPECT_EQ(p->Intocada, c.intocada) << c.banco << " " << c.codigo;
        EXPECT_STREQ(p->Finalidade, c.finalidade) << c.banco << " " << c.codigo;
    }
    // Each PIX purpose is its choice's item: the first of Bradesco's, the third of Itaú's.
    for (const auto& [nome, item, valor] :
         {std::tuple {"cxDBRG_tipo_do_pagamento", 0, "01"}, std::tuple {"cxDBRG_itau_pix", 2, "20"}}) {
        const EscolhaServico* e = nullptr;
        for (const EscolhaServico& s : EscolhasServico())
            if (std::string(s.Nome) == nome)
                e = &s;
        ASSERT_NE(e, nullptr) << nome;
        EXPECT_STREQ(e->Itens.at(static_cast<std::size_t>(item)).Valor, valor);
        EXPECT_STREQ(e->Coluna, "FINALIDADE_DOC");
    }
}

// The screen on a row of one bank, kept in the dataset only, put into edit and shown.
class PaineisNaTela : public zepta::test::ModuloTest {
protected:
    void TearDown() override
    {
        fecha();
        ModuloTest::TearDown();
    }
    // The row's columns as `prepara` sets them before the screen is shown.
    TF_Titulo_Pagar_Detalhe_Modalidade& mostra(int banco, const std::string& leiaute,
                                               const std::function<void(db::Query&)>& prepara = {})
    {
        fecha();
        dono = std::make_unique<ui::Component>(nullptr);
        tela = static_cast<TF_Titulo_Pagar_Detalhe_Modalidade*>(
            TituloPagarModalidadeDemonstracao(dono.get(), banco, leiaute));
        linha().Edit();
        if (prepara)
            prepara(linha());
        tela->ShowForm();
        return *tela;
    }
    void forma(const char* codigo)
    {
        linha().FieldByName("MODALIDADE_PAGAMENTO").SetAsString(codigo);
        tela->MostraFormaLancamento();
    }
    db::Query& linha() { return tela->Modalidades().Q_Titulo_Modalidade; }
    std::string campo(const char* c) { return linha().FieldByName(c).AsString(); }
    template <class T> T& controle(const std::string& nome)
    {
        T* c = tela->FindComponent<T>(nome);
        if (!c)
            throw std::runtime_error("no control " + nome);
        return *c;
    }
    bool abaVisivel(const char* nome) { return controle<ui::TTabSheet>(nome).TabVisible(); }
    void fecha()
    {
        if (!tela)
            return;
        if (linha().State() != db::DataSetState::Browse)
            linha().Cancel();
        tela->Close();
        tela->Free();
        tela = nullptr;
        dono.reset();
    }
    std::unique_ptr<ui::Component> dono;
    TF_Titulo_Pagar_Detalhe_Modalidade* tela = nullptr;
};

TEST_F(PaineisNaTela, PixBradescoEscondidoEmTodaMontagemEChaveOuQrCodePelaForma)
{
    mostra(237, "CNAB 240", [](db::Query& q) { q.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("45"); });
    auto& tipo = controle<ui::TDBRadioGroup>("rgTipoChaveTabPix");
    auto& chave = controle<ui::TDBEdit>("dbeChavePixTabPix");
    auto& qr = controle<ui::TDBMemo>("dbmQRCodeTabPix");
    auto& pagamento = controle<ui::TDBRadioGroup>("cxDBRG_tipo_do_pagamento");
    EXPECT_TRUE(abaVisivel("TabPix"));
    EXPECT_TRUE(tipo.Enabled());
    EXPECT_TRUE(chave.Enabled());
    EXPECT_FALSE(qr.Enabled());
    EXPECT_EQ(pagamento.ItemIndex(), 0);
    EXPECT_EQ(campo("FINALIDADE_DOC"), "01");
    forma("47");
    EXPECT_FALSE(tipo.Enabled());
    EXPECT_FALSE(chave.Enabled());
    EXPECT_TRUE(qr.Enabled());
    // A statement has no page of its own: the PIX page goes, the credit page comes back.
    forma("50");
    EXPECT_FALSE(abaVisivel("TabPix"));
    EXPECT_EQ(controle<ui::TPageControl>("pgFormaLancBradesco").ActivePage()->Name(), "TabCreditoCCBradesco");
    EXPECT_TRUE(abaVisivel("TabCreditoCCBradesco"));
}

TEST_F(PaineisNaTela, ItauTributoEPixDeixamOCreditoSoAListaOEsconde)
{
    auto& t = mostra(341, "", [](db::Query& q) { q.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("01"); });
    ASSERT_TRUE(abaVisivel("TabCreditoCCItau"));
    forma("16");
    EXPECT_TRUE(abaVisivel("TabTributoItau"));
    EXPECT_TRUE(abaVisivel("TabCreditoCCItau")); // the page set-up leaves it
    forma("47");
    EXPECT_TRUE(abaVisivel("tbPIX"));
    EXPECT_FALSE(abaVisivel("TabTributoItau"));
    EXPECT_TRUE(abaVisivel("TabCreditoCCItau"));
    EXPECT_FALSE(controle<ui::TDBRadioGroup>("rgTipoChavetbPIX").Enabled());
    EXPECT_TRUE(controle<ui::TDBMemo>("dbmQRCodetbPIX").Enabled());
    EXPECT_EQ(controle<ui::TDBRadioGroup>("cxDBRG_itau_pix").ItemIndex(), 2);
    // The list's change: only the page of the table.
    auto& lista = controle<ui::TDBComboBox>("dbFormaLancamentoItau");
    lista.UserSelect(8); // DARF NORMAL
    EXPECT_EQ(campo("MODALIDADE_PAGAMENTO"), "16");
    EXPECT_TRUE(abaVisivel("TabTributoItau"));
    EXPECT_FALSE(abaVisivel("TabCreditoCCItau"));
    EXPECT_FALSE(abaVisivel("tbPIX"));
    // The payer and drawer panel of the boleto page by the slip.
    auto& pagador = controle<ui::TPanel>("pnlPagadorItau");
    lista.UserSelect(16); // its own bank's slips
    EXPECT_TRUE(pagador.Visible());
    EXPECT_TRUE(abaVisivel("TabDupBancariaItau"));
    forma("13");
    EXPECT_FALSE(pagador.Visible());
    EXPECT_NE(t.FindComponent<ui::TDBEdit>("dbeRazaoSocialPagadorItau"), nullptr);
    EXPECT_EQ(controle<ui::TDBEdit>("dbeCnpjCpfSacadorItau").DataField(), "CNPJ_CPF_SACADOR");
}

TEST_F(PaineisNaTela, TerceiroDoBradescoAntigoDeixaODda)
{
    mostra(237, "", [](db::Query& q) { q.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("30"); });
    ASSERT_TRUE(abaVisivel("TabDDA"));
    forma("31");
    EXPECT_TRUE(abaVisivel("TabSheet_terceiro"));
    EXPECT_TRUE(abaVisivel("TabDDA"));
    EXPECT_FALSE(abaVisivel("TabSheet_cc"));
    EXPECT_FALSE(abaVisivel("TabSheet_ChequeOp"));
    forma("01");
    EXPECT_FALSE(abaVisivel("TabDDA"));
}

TEST_F(PaineisNaTela, SantanderPaineisObservacaoETitulosDasPaginas)
{
    const auto prepara = [](db::Query& q) {
        q.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("01");
        q.FieldByName("DESCRICAO_MODALIDADE").SetAsString("Crédito em Conta Corrente");
    };
    auto& t = mostra(33, "", prepara);
    t.Modalidades().Titulo().FieldByName("OBSERVACAO_PAGFOR").SetAsString("PAGAR ATE O MEIO-DIA");
    auto& observacao = controle<ui::TPanel>("pnlObservacao");
    auto& conta = controle<ui::TPanel>("pnlTipoContaSantander");
    auto& camara = controle<ui::TPanel>("pnlCamaraCompensacaoSantander");
    EXPECT_TRUE(observacao.Visible());
    EXPECT_FALSE(conta.Visible());
    EXPECT_FALSE(camara.Visible());
    EXPECT_TRUE(controle<ui::TPanel>("pnlTipoServicoSantander").Visible());
    EXPECT_EQ(controle<ui::TTabSheet>("TabCreditoCCSantander").Caption(), "Crédito em Conta Corrente");
    EXPECT_EQ(controle<ui::TDBEdit>("dbeObservacao").Text(), "PAGAR ATE O MEIO-DIA");
    EXPECT_TRUE(controle<ui::TDBEdit>("dbeObservacao").ReadOnly());
    // A transfer to another bank chosen from the list: its account type and clearing house.
    auto& lista = controle<ui::TDBComboBox>("dbFormaLancamentoSantander");
    lista.UserSelect(1);
    EXPECT_EQ(campo("CODIGO_COMPENSACAO"), "700");
    EXPECT_TRUE(conta.Visible());
    EXPECT_TRUE(camara.Visible());
    EXPECT_EQ(controle<ui::TDBRadioGroup>("rgCamaraCompensacaoSantander").ItemIndex(), 0);
    EXPECT_EQ(controle<ui::TTabSheet>("TabCreditoCCSantander").Caption(),
              "Transferências para outros bancos (DOC, TED CIP e TED STR)");
    // OCT: the credit page without the observation (which the list warns of).
    driver.Answer(ui::mrOk, MsgObservacaoSantander);
    lista.UserSelect(17);
    EXPECT_FALSE(observacao.Visible());
    EXPECT_FALSE(conta.Visible());
    // A tax says it has no bar code; the observation does not go with it.
    driver.Answer(ui::mrOk, MsgObservacaoSantander);
    lista.UserSelect(9);
    EXPECT_EQ(controle<ui::TTabSheet>("TabTributoSantander").Caption(),
              "Tributos e Impostos SEM código de barras - Tributo - GARE SP ICMS");
    EXPECT_FALSE(observacao.Visible());
    driver.Answer(ui::mrOk, MsgObservacaoSantander);
    lista.UserSelect(12);
    EXPECT_EQ(controle<ui::TTabSheet>("TabIpvaSantander").Caption(),
              "Tributos e Impostos SEM código de barras - Tributo - IPVA SP, RS e MG");
    // Another bank's row: the observation stays hidden whatever it was.
    mostra(237, "CNAB 240", [](db::Query& q) { q.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("01"); });
    EXPECT_FALSE(controle<ui::TPanel>("pnlObservacao").Visible());
}

TEST_F(PaineisNaTela, MostrarGuardadaDoBancoDoBrasilSemReescreverEVoltaAoCodigoDeBarras)
{
    // A stored salary card shows what it stores: the list's values are a choice's, not the
    // show's, and closing asks nothing.
    mostra(1, "", [](db::Query& q) {
        q.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("04");
        q.FieldByName("DESCRICAO_MODALIDADE").SetAsString("Cartão Salário");
        q.FieldByName("FINALIDADE_DOC").SetAsString("20");
        q.FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString("2100");
        q.FieldByName("TIPO_CONTRIBUINTE").SetAsString("1");
        q.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("J");
    });
    EXPECT_EQ(controle<ui::TDBComboBox>("dbFormaLancamento").ItemIndex(), 3);
    EXPECT_EQ(campo("FINALIDADE_DOC"), "20");
    EXPECT_EQ(campo("CODIGO_PARAMETRO_PAG_INSS"), "2100");
    EXPECT_EQ(campo("TIPO_CONTRIBUINTE"), "1");
    EXPECT_EQ(campo("TIPO_PESSOA_FAVORECIDO"), "J");
    tela->Close();
    EXPECT_EQ(linha().State(), db::DataSetState::Browse); // the show's writes are no change

    // The slip layouts chosen last time start on the bar code again.
    auto& t = mostra(1, "", [](db::Query& q) { q.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("30"); });
    auto& leiaute = controle<ui::TRadioGroup>("rgTipoLayoutTabDupBancariaBB");
    auto& sicoob = controle<ui::TRadioGroup>("RdGTipoLayoutTributosSicoob");
    auto& santander = controle<ui::TRadioGroup>("rgTipoLayoutSantanderCtaTriComCodigoBarra");
    leiaute.SetItemIndex(1);
    t.TipoLeiauteClick(&leiaute);
    EXPECT_EQ(controle<ui::TLabel>("lblCodigoBarrasTabDupBancariaBB").Caption(), "Linha Digitável");
    sicoob.SetItemIndex(1);
    santander.SetItemIndex(1);
    t.FormShow(&t);
    EXPECT_EQ(leiaute.ItemIndex(), 0);
    EXPECT_EQ(controle<ui::TLabel>("lblCodigoBarrasTabDupBancariaBB").Caption(), "Código de Barra");
    EXPECT_EQ(sicoob.ItemIndex(), 0);
    EXPECT_EQ(santander.ItemIndex(), 0);
}

TEST_F(PaineisNaTela, MostrarBuscaOBancoDoCreditoDoBradescoAntigo)
{
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (356, 'BANCO REAL')");
    const auto prepara = [](const char* forma) {
        return [forma](db::Query& q) {
            q.FieldByName("MODALIDADE_PAGAMENTO").SetAsString(forma);
            q.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(356);
            q.FieldByName("BANCO_CREDITO").SetAsString("ANTIGO");
        };
    };
    mostra(237, "", prepara("01"));
    EXPECT_EQ(campo("BANCO_CREDITO"), "BANCO REAL");
    // Any bank's row: the edit shows the row's bank.
    mostra(341, "", prepara("03"));
    EXPECT_EQ(campo("BANCO_CREDITO"), "BANCO REAL");
}

TEST_F(PaineisNaTela, BotoesCadastrarBancosNasPaginasDeCredito)
{
    auto& t = mostra(1, "");
    for (const char* pagina : {"TabCreditoCCBB", "TabCreditoCCSantander", "TabCreditoCCReal", "TabCreditoCCUnb",
                               "TabCreditoCCCtb", "TabCreditoCCItau", "TabCreditoCCBradesco"}) {
        const BotaoDaPagina* b = nullptr;
        for (const BotaoDaPagina& x : BotoesCadastraBanco())
            if (std::string(x.Pagina) == pagina)
                b = &x;
        ASSERT_NE(b, nullptr) << pagina;
        auto* botao = t.FindComponent<ui::TSpeedButton>(b->Botao);
        ASSERT_NE(botao, nullptr) << b->Botao;
        EXPECT_EQ(botao->Caption(), "Cadastrar Bancos");
        EXPECT_TRUE(static_cast<bool>(botao->OnClick)) << b->Botao;
        const ui::TControl* p = botao;
        while (p && p->Name() != pagina)
            p = p->Parent();
        EXPECT_NE(p, nullptr) << b->Botao << " not on " << pagina;
    }
}

} // namespace
