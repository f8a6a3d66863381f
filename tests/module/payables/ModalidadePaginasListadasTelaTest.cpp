// The pages of the banks whose forms the database lists, on the screen: the payee bank looked up
// as a credit or boleto page is set up (a registered and an unknown bank), the clearing-house,
// document-type and occurrence choices and the service-type lookups bound to their columns,
// Sofisa's PIX page, the boleto labels of a new row; the PagFor credit page's account type and
// the HSBC credit page's bank name.
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Errors.h"
#include "tests/module/payables/ModalidadeNaTela.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;
using namespace zepta::payables;

const char* const kListadaBancoNaoLocalizado = "Banco do Fornecedor não Localizado! Por favor, verifique!";

// The screen on a row of one bank, kept in the dataset only; bank 356 registered with a default
// bar-code type.
class ListadasNaTela : public zepta::test::ModalidadeNaTela {
protected:
    void SetUp() override
    {
        ModalidadeNaTela::SetUp();
        db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (356, 'BANCO REAL')");
        // The modality banks, set up for electronic payment: the bank edit leaves them be.
        for (const char* b :
             {"(41, 'BANRISUL', 'CNAB 240')", "(237, 'BRADESCO', 'PAGFOR')", "(399, 'HSBC', 'CNAB 240')",
              "(422, 'SAFRA', 'CNAB 240')", "(637, 'SOFISA', 'CNAB 240')", "(756, 'SICOOB', 'CNAB 240')"})
            db().execute(std::string("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR,"
                                     " REMESSA_PAGAMENTO_ELETRONICO) VALUES ") +
                         std::string(b).insert(std::string(b).size() - 1, ", 'REMESSA'"));
        db().execute("INSERT INTO ZEPTA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO)"
                     " VALUES (7, 356, 'REAL PADRAO', 1)");
    }
    // A new row of the bank shown: its tab set up again.
    void novaLinha(int banco)
    {
        linha().Cancel();
        linha().Append();
        linha().FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(banco);
        tela->MostraTabBanco();
    }
    db::Field& coluna(const char* c) { return linha().FieldByName(c); }
    bool mostrada(const char* pagina) { return controle<ui::TTabSheet>(pagina).TabVisible(); }
};

TEST_F(ListadasNaTela, CreditoBuscaOBancoDoFavorecidoNosQuatroBancos)
{
    const struct {
        int banco;
        const char* codigo;
        const char* pagina;
    } casos[] = {{41, "03", "tabBanrisulContaCorrente"},
                 {422, "TED", "tabSafraContaCorrente"},
                 {637, "01", "tabSofisaContaCorrente"},
                 {756, "43", "TbSCreditoCCSicoob"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagina);
        abre(c.banco);
        coluna("CODIGO_BANCO_FORNECEDOR").SetAsInteger(356);
        coluna("BANCO_CREDITO").Clear();
        forma(c.codigo);
        EXPECT_TRUE(mostrada(c.pagina));
        EXPECT_EQ(coluna("BANCO_CREDITO").AsString(), "BANCO REAL");
        // A bank the registry lacks: said once, its name emptied, the page set up all the same.
        coluna("CODIGO_BANCO_FORNECEDOR").SetAsInteger(999);
        driver.Answer(ui::mrOk, kListadaBancoNaoLocalizado);
        forma(c.codigo);
        EXPECT_TRUE(coluna("BANCO_CREDITO").IsNull());
        EXPECT_TRUE(mostrada(c.pagina));
        // No bank: nothing looked up, nothing said.
        coluna("CODIGO_BANCO_FORNECEDOR").Clear();
        coluna("BANCO_CREDITO").SetAsString("ANTIGO");
        forma(c.codigo);
        EXPECT_EQ(coluna("BANCO_CREDITO").AsString(), "ANTIGO");
    }
}

TEST_F(ListadasNaTela, BancoDesconhecidoAoMostrarDitoUmaVez)
{
    // The page set-up runs as the screen shows: one message, the focus not taken from the screen.
    driver.Answer(ui::mrOk, kListadaBancoNaoLocalizado);
    abre(637, "", [](db::Query& q) {
        q.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("41");
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(999);
        q.FieldByName("BANCO_CREDITO").SetAsString("ANTIGO");
    });
    EXPECT_TRUE(mostrada("tabSofisaContaCorrente"));
    EXPECT_TRUE(coluna("BANCO_CREDITO").IsNull());
    // Leaving the modality bank sets the tab up again: said once more. Leaving the payee bank
    // then refuses it and keeps the focus there.
    auto& edicao = controle<ui::TDBEdit>("dbeBancotabSofisaContaCorrente");
    driver.Answer(ui::mrOk, kListadaBancoNaoLocalizado);
    edicao.SetFocus();
    driver.Answer(ui::mrOk, kListadaBancoNaoLocalizado);
    EXPECT_THROW(tela->BancoFornecedorExit(&edicao), sys::SilentAbort);
    EXPECT_EQ(tela->ActiveControl(), &edicao);
}

TEST_F(ListadasNaTela, BoletoBuscaOBancoEOTipoQuandoAEdicaoTemTexto)
{
    const struct {
        int banco;
        const char* codigo;
        const char* pagina;
    } casos[] = {{41, "31", "tabBanrisulTT"},
                 {422, "COB", "tabSafraTitulo"},
                 {637, "30", "tabSofisaTT"},
                 {756, "31", "TbSDupBancariaSicoob"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagina);
        abre(c.banco);
        const std::string p = c.pagina;
        auto& nome = controle<ui::TLabel>("lblBancoForn" + p);
        auto& tipo = controle<ui::TLabel>("lblTipoCodBar" + p);
        coluna("CODIGO_BANCO_FORNECEDOR").SetAsInteger(356);
        coluna("ID_TIPO_CODBAR").Clear();
        forma(c.codigo);
        EXPECT_TRUE(mostrada(c.pagina));
        EXPECT_EQ(nome.Caption(), "BANCO REAL");
        EXPECT_EQ(coluna("ID_TIPO_CODBAR").AsInteger(), 7);
        EXPECT_EQ(tipo.Caption(), "REAL PADRAO");
        // A bank the registry lacks: no name, no type of its own, nothing said.
        coluna("CODIGO_BANCO_FORNECEDOR").SetAsInteger(999);
        forma(c.codigo);
        EXPECT_EQ(nome.Caption(), "");
        EXPECT_EQ(tipo.Caption(), "");
        EXPECT_EQ(coluna("ID_TIPO_CODBAR").AsInteger(), 7);
        // An empty edit: no lookup, and no warning to give the bank first.
        coluna("CODIGO_BANCO_FORNECEDOR").Clear();
        forma(c.codigo);
        EXPECT_TRUE(mostrada(c.pagina));
    }
}

TEST_F(ListadasNaTela, NovaLinhaApagaOsRotulosDoBoletoEAbreACamara)
{
    abre(422);
    novaLinha(422);
    coluna("CODIGO_BANCO_FORNECEDOR").SetAsInteger(356);
    forma("COB");
    // Safra's new boleto: the type the bank brought is emptied again, and so are the labels.
    EXPECT_TRUE(coluna("ID_TIPO_CODBAR").IsNull());
    EXPECT_EQ(controle<ui::TLabel>("lblBancoForntabSafraTitulo").Caption(), "");
    EXPECT_EQ(controle<ui::TLabel>("lblTipoCodBartabSafraTitulo").Caption(), "");
    EXPECT_EQ(controle<ui::TRadioGroup>("rgSafraTipoDocumentoTT").ItemIndex(), 5);
    EXPECT_EQ(controle<ui::TRadioGroup>("rgSafraCodigoOcorrenciaTT").ItemIndex(), 0);

    // Sofisa: a boleto, then a credit in account, then a DOC.
    abre(637);
    novaLinha(637);
    coluna("CODIGO_BANCO_FORNECEDOR").SetAsInteger(356);
    forma("30");
    auto& nome = controle<ui::TLabel>("lblBancoForntabSofisaTT");
    EXPECT_EQ(nome.Caption(), "BANCO REAL");
    auto& camara = controle<ui::TDBRadioGroup>("rgpSofisaCamaraCompensacao");
    forma("01");
    EXPECT_EQ(nome.Caption(), "");
    EXPECT_TRUE(coluna("ID_TIPO_CODBAR").IsNull());
    EXPECT_TRUE(camara.Enabled());
    EXPECT_EQ(camara.ItemIndex(), -1);
    forma("03");
    EXPECT_FALSE(camara.Enabled());
    EXPECT_EQ(coluna("CODIGO_COMPENSACAO").AsString(), "700");
    EXPECT_EQ(camara.ItemIndex(), 0);
}

TEST_F(ListadasNaTela, EscolhasDaCamaraDoDocumentoEDaOcorrenciaLigadasAsColunas)
{
    // Safra: the clearing house by the code, shown but closed; gone for a cheque.
    abre(422);
    forma("DOC");
    auto& camara = controle<ui::TDBRadioGroup>("rgpSafraCamaraCompensacao");
    EXPECT_EQ(camara.DataField(), "CODIGO_COMPENSACAO");
    EXPECT_EQ(camara.ItemIndex(), 0);
    EXPECT_FALSE(camara.Enabled());
    EXPECT_TRUE(controle<ui::TPanel>("pnlSafraCamaraCompensacao").Visible());
    auto& documento = controle<ui::TDBRadioGroup>("rgSafraTipoDocumento");
    auto& ocorrencia = controle<ui::TDBRadioGroup>("rgSafraCodigoOcorrencia");
    EXPECT_EQ(documento.ItemIndex(), 5);
    EXPECT_EQ(ocorrencia.ItemIndex(), 0);
    documento.UserSelect(1);
    ocorrencia.UserSelect(5);
    ocorrencia.FinishEdit();
    EXPECT_EQ(coluna("TIPO_DOCUMENTO").AsString(), "NF");
    EXPECT_EQ(coluna("INDICATIVO_FORMA_PAGAMENTO").AsString(), "06");
    forma("CHQ");
    EXPECT_FALSE(controle<ui::TPanel>("pnlSafraCamaraCompensacao").Visible());
    EXPECT_EQ(documento.ItemIndex(), 5); // set again, whatever it held

    // Sofisa and Sicoob on a stored row: open for a credit in account, fixed for a TED.
    for (const auto& [banco, nome] : {std::pair {637, "rgpSofisaCamaraCompensacao"}, {756, "cxDBRadioGroup28"}}) {
        SCOPED_TRACE(nome);
        abre(banco);
        auto& r = controle<ui::TDBRadioGroup>(nome);
        forma("01");
        EXPECT_TRUE(r.Enabled());
        r.UserSelect(0);
        r.FinishEdit();
        EXPECT_EQ(coluna("CODIGO_COMPENSACAO").AsString(), "700");
        forma("41");
        EXPECT_FALSE(r.Enabled());
        EXPECT_EQ(r.ItemIndex(), 1);
    }
}

TEST_F(ListadasNaTela, ListasDoBancoNosTiposDeServico)
{
    abre(756);
    forma("01");
    const struct {
        const char* nome;
        const char* coluna;
        int itens;
        const char* escolhido;
        const char* valor;
    } casos[] = {
        {"cmbTipoServicoTbSCreditoCCSicoob", "FINALIDADE_DOC", 3, "Pagamento a Fornecedores", "20"},
        {"cmbCompTipoServicoTbSCreditoCCSicoob", "COMP_TIPO_SERVICO", 3, "Pagamento de Duplicata / Títulos", "03"},
        {"cmbFinalidadeTedTbSCreditoCCSicoob", "FINALIDADE_TED", 2, "Crédito em Conta", "10"},
        {"cmbTipoServicoTbSDupBancariaSicoob", "FINALIDADE_DOC", 3, "Pagamento de Títulos", "3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto& l = controle<ui::TDBLookupComboBox>(c.nome);
        EXPECT_EQ(l.DataField(), c.coluna);
        ASSERT_EQ(l.ItemCount(), c.itens);
        int i = -1;
        for (int k = 0; k < l.ItemCount(); ++k)
            if (l.ItemText(k) == c.escolhido)
                i = k;
        ASSERT_GE(i, 0);
        l.UserSelect(i);
        EXPECT_EQ(coluna(c.coluna).AsString(), c.valor);
        EXPECT_EQ(l.Text(), c.escolhido);
    }
    // The boleto page has the service type but neither complement nor TED purpose.
    EXPECT_EQ(tela->FindComponent<ui::TDBLookupComboBox>("cmbFinalidadeTedTbSDupBancariaSicoob"), nullptr);
    EXPECT_EQ(tela->FindComponent<ui::TDBLookupComboBox>("cmbCompTipoServicotabSafraContaCorrente"), nullptr);
}

TEST_F(ListadasNaTela, PixDoSofisaAbreAChaveOuOQrCode)
{
    abre(637);
    auto& tipo = controle<ui::TDBRadioGroup>("rgTipoChavetabSofisaPIX");
    auto& chave = controle<ui::TDBEdit>("dbeChavePixtabSofisaPIX");
    auto& qr = controle<ui::TDBMemo>("dbmQRCodetabSofisaPIX");
    auto& pagamento = controle<ui::TDBRadioGroup>("ckb_sofisa_tipo_do_pagamento");
    coluna("FINALIDADE_DOC").SetAsString("20");
    forma("45");
    EXPECT_TRUE(mostrada("tabSofisaPIX"));
    EXPECT_TRUE(tipo.Enabled());
    EXPECT_TRUE(chave.Enabled());
    EXPECT_FALSE(qr.Enabled());
    EXPECT_EQ(pagamento.ItemIndex(), 0);
    EXPECT_EQ(coluna("FINALIDADE_DOC").AsString(), "01");
    forma("47");
    EXPECT_FALSE(tipo.Enabled());
    EXPECT_FALSE(chave.Enabled());
    EXPECT_TRUE(qr.Enabled());
}

TEST_F(ListadasNaTela, TipoDeContaDoCreditoPagForENomeDoBancoHsbc)
{
    abre(237, "PAGFOR");
    forma("01");
    auto& conta = controle<ui::TDBRadioGroup>("rgTipoContaTabSheet_cc");
    EXPECT_EQ(conta.DataField(), "TIPO_CONTA");
    conta.UserSelect(1);
    conta.FinishEdit();
    EXPECT_EQ(coluna("TIPO_CONTA").AsString(), "2");
    conta.UserSelect(0);
    conta.FinishEdit();
    EXPECT_EQ(coluna("TIPO_CONTA").AsString(), "1");

    // HSBC's credit page names a bank only when one is set.
    abre(399);
    auto& banco = controle<ui::TDBEdit>("dbeBancoTabSheet1");
    coluna("BANCO_CREDITO").SetAsString("ANTIGO");
    coluna("CODIGO_BANCO_FORNECEDOR").Clear();
    tela->BancoFornecedorExit(&banco);
    EXPECT_EQ(coluna("BANCO_CREDITO").AsString(), "ANTIGO");
    coluna("CODIGO_BANCO_FORNECEDOR").SetAsInteger(0);
    tela->BancoFornecedorExit(&banco);
    EXPECT_EQ(coluna("BANCO_CREDITO").AsString(), "ANTIGO");
    coluna("CODIGO_BANCO_FORNECEDOR").SetAsInteger(356);
    tela->BancoFornecedorExit(&banco);
    EXPECT_EQ(coluna("BANCO_CREDITO").AsString(), "BANCO REAL");
}

} // namespace
