// The service types of the modality screen: the rule table over bank, layout and form of payment
// (items enabled exactly for their codes, controls closed "unless" a code, items no rule names
// left alone), the HSBC purpose values, and the screen that carries the choices and applies the
// rules as the form of payment changes, with the title's own payee and the Banrisul payee bank.
#include "module/payables/modality/ModalidadeServicos.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/Field.h"
#include "tests/module/payables/ModalidadeNaTela.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace zepta::payables;
using Est = EstadoServico;

// The state the rules leave on a control or item for a code; none when no rule touches it.
std::optional<bool> estadoServico(int banco, bool cnab, const char* codigo, const std::string& controle, int item,
                                  Est estado = Est::Habilitado)
{
    std::optional<bool> v;
    for (const EstadoDaForma& e : EstadosDaForma(banco, cnab, codigo))
        if (e.Controle == controle && e.Item == item && e.Estado == estado)
            v = e.Valor;
    return v;
}

TEST(ModalidadeServicos, EstadosPorBancoLeiauteECodigo)
{
    const std::optional<bool> sim = true, nao = false, intocado = std::nullopt;
    const struct {
        int banco;
        bool cnab;
        const char* codigo;
        const char* controle;
        int item;
        std::optional<bool> esperado;
        Est estado = Est::Habilitado;
    } casos[] = {
        // Bradesco "CNAB 240": a statement (50) closes items 1 to 9 and opens the account.
        {237, true, "50", "rgTipoServicoBradesco", 0, nao},
        {237, true, "50", "rgTipoServicoBradesco", 8, nao},
        {237, true, "50", "rgTipoServicoBradesco", 9, intocado}, // items 10 to 17 are not touched
        {237, true, "50", "rgTipoServicoBradesco", 16, intocado},
        {237, true, "50", "dbAgFornTabCreditoCCBradesco", -1, sim},
        {237, true, "02", "dbCcFornTabCreditoCCBradesco", -1, nao},
        {237, true, "10", "lblContaTabCreditoCCBradesco", -1, nao},
        {237, true, "01", "rgTipoServicoBradesco", 3, nao},
        {237, true, "04", "rgTipoServicoBradesco", 4, sim},
        {237, true, "04", "rgTipoServicoBradesco", 0, nao},
        {237, true, "06", "rgTipoServicoBradesco", 8, sim},
        {237, true, "27", "rgTipoServicoBradesco", 3, sim},
        {237, true, "19", "rgTipoServicoDupBradesco", 2, sim},
        {237, true, "19", "rgTipoServicoDupBradesco", 0, nao},
        {237, true, "13", "rgTipoServicoDupBradesco", 1, sim},
        {237, true, "13", "rgTipoServicoDupBradesco", 0, nao},
        {237, false, "01", "rgTipoServicoBradesco", 0, intocado}, // the older layout has none
        {237, false, "02", "dbAgFornTabCreditoCCBradesco", -1, intocado},
        // Itaú: items 10 and 11 are not touched.
        {341, false, "60", "rgTipoServicoItau", 4, sim},
        {341, false, "60", "rgTipoServicoItau", 0, nao},
        {341, false, "29", "rgTipoServicoItau", 3, sim},
        {341, false, "07", "rgTipoServicoItau", 2, sim},
        {341, false, "07", "rgTipoServicoItau", 1, nao},
        {341, false, "07", "rgTipoServicoItau", 9, intocado},
        {341, false, "07", "rgTipoServicoItau", 10, intocado},
        {341, false, "13", "rgTipoServicoDupItau", 0, sim},
        {341, false, "28", "rgTipoServicoDupItau", 1, nao},
        {341, false, "28", "rgTipoServicoDupItau", 2, sim},
        {341, false, "10", "dbDigAgFornTabCreditoCCItau", -1, nao},
        {341, true, "10", "dbDigAgFornTabCreditoCCItau", -1, nao}, // Itaú's tab serves any layout
        // Banco do Brasil.
        {1, false, "05", "rgTipoServicoBB", 0, nao},
        {1, false, "01", "rgTipoServicoBB", 0, sim},
        {1, false, "04", "pnlTipoServPagBB", -1, nao, Est::Visivel},
        {1, false, "4", "pnlTipoServPagBB", -1, sim, Est::Visivel}, // whole codes only
        {1, false, "30", "rgTipoServicoDupBB", -1, nao},
        {1, false, "11", "rgTipoServicoDupBB", -1, sim},
        {1, false, "10", "dbeBancoTabCreditoCCBB", -1, nao},
        {1, false, "02", "dbeBancoTabCreditoCCBB", -1, sim},
        {1, false, "02", "dbCcFornTabCreditoCCBB", -1, nao},
        // Banco Real.
        {356, false, "27", "pnlParcelaIpvaReal", -1, nao, Est::Visivel},
        {356, false, "25", "pnlParcelaIpvaReal", -1, sim, Est::Visivel},
        {356, false, "01", "dbeBancoTabCreditoCCReal", -1, nao},
        {356, false, "01", "psqBancoTabCreditoCCReal", -1, nao},
        {356, false, "03", "psqBancoTabCreditoCCReal", -1, sim},
        {356, false, "10", "dbCcFornTabCreditoCCReal", -1, nao},
        {356, false, "10", "dbAgFornTabCreditoCCReal", -1, intocado}, // Real closes the account only
        {356, false, "31", "rgTipoServicoDupReal", -1, nao},
        {356, false, "11", "rgTipoServicoDupReal", -1, sim},
        // Unibanco: an empty code is a case of its own.
        {409, false, "", "rgTipoServicoUnb", 4, sim},
        {409, false, "", "rgTipoServicoUnb", 0, nao},
        {409, false, "  ", "rgTipoServicoUnb", 5, sim},
        {409, false, "04", "rgTipoServicoUnb", 5, sim},
        {409, false, "02", "rgTipoServicoUnb", 3, sim},
        {409, false, "03", "rgTipoServicoUnb", 3, nao},
        {409, false, "03", "rgTipoServicoUnb", 4, nao},
        {409, false, "01", "rgCamaraCompensacaoUnb", 2, sim},
        {409, false, "02", "rgCamaraCompensacaoUnb", 2, nao},
        {409, false, "02", "rgCamaraCompensacaoUnb", 0, intocado},
        {409, false, "05", "pnlReceitaTributoUnb", -1, sim, Est::Visivel},
        {409, false, "06", "pnlReceitaTributoUnb", -1, nao, Est::Visivel},
        // Santander's payee bank, closed for its own credit.
        {33, false, "01", "psqBancoTabCreditoCCSantander", -1, nao},
        {33, false, "03", "dbeBancoTabCreditoCCSantander", -1, sim},
        // HSBC's purpose: fixed for the federal taxes, open for the other credits, the boletos
        // leave it.
        {399, false, "34", "WimbelDBRadioGroup12", -1, sim, Est::SomenteLeitura},
        {399, false, "07", "WimbelDBRadioGroup12", -1, nao, Est::SomenteLeitura},
        {399, false, "30", "WimbelDBRadioGroup12", -1, intocado, Est::SomenteLeitura},
        {399, false, "", "WimbelDBRadioGroup12", -1, intocado, Est::SomenteLeitura},
        // Banks without such rules.
        {745, false, "073", "rgTipoServicoBradesco", 0, intocado},
        {41, false, "01", "rgTipoServicoUnb", 0, intocado},
    };
    for (const auto& c : casos)
        EXPECT_EQ(estadoServico(c.banco, c.cnab, c.codigo, c.controle, c.item, c.estado), c.esperado)
            << c.banco << " " << c.codigo << " " << c.controle << " " << c.item;
    // The search button of Banco Real and Santander is held by the title's payee; the edits are not.
    for (const EstadoDaForma& e : EstadosDaForma(356, false, "03"))
        EXPECT_EQ(e.SemFavorecido, e.Controle == "psqBancoTabCreditoCCReal") << e.Controle;
}

TEST(ModalidadeServicos, FinalidadeEscritaPelaListaHsbc)
{
    const struct {
        const char* lista;
        const char* codigo;
        const char* finalidade; // none: nothing written
    } casos[] = {
        {"DBComboBox2", "34", "95"},    {"DBComboBox2", "30", "1"},   {"DBComboBox2", "31", "1"},
        {"DBComboBox2", "01", nullptr}, {"DBComboBox2", "", nullptr}, {"dbFormaLancamentoItau", "34", nullptr},
    };
    for (const auto& c : casos) {
        const auto e = FinalidadeDaForma(c.lista, c.codigo);
        if (!c.finalidade) {
            EXPECT_TRUE(e.empty()) << c.lista << " " << c.codigo;
            continue;
        }
        ASSERT_EQ(e.size(), 1u) << c.codigo;
        EXPECT_EQ(e[0], (EscritaForma {"FINALIDADE_DOC", std::string(c.finalidade)}));
    }
}

class ServicosNaTela : public zepta::test::ModalidadeNaTela { };

TEST_F(ServicosNaTela, EscolhasNasPaginasComOsItensEOsEstadosDaForma)
{
    // Every choice sits on its page of its bank's tab, bound, with its items and values.
    auto& t = abre(237, "CNAB 240");
    for (const EscolhaServico& e : EscolhasServico()) {
        auto* r = t.FindComponent<ui::TDBRadioGroup>(e.Nome);
        ASSERT_NE(r, nullptr) << e.Nome;
        EXPECT_EQ(r->DataField(), e.Coluna);
        EXPECT_EQ(r->ItemCount(), static_cast<int>(e.Itens.size()));
        EXPECT_EQ(r->Values(), ValoresServico(e));
        const ui::TControl* p = r;
        while (p && p->Name() != e.Pagina)
            p = p->Parent();
        EXPECT_NE(p, nullptr) << e.Nome << " not on " << e.Pagina;
    }
    EXPECT_EQ(controle<ui::TRadioGroup>("rgTipoServicoBradesco").ItemCount(), 17);
    EXPECT_EQ(controle<ui::TRadioGroup>("rgTipoServicoItau").ItemCount(), 11);
    // Every control a rule names is on the screen, and every item is one of its choice's: a
    // misspelt name would leave a control as it was without a word.
    for (int banco : {1, 33, 237, 341, 356, 399, 409})
        for (bool cnab : {false, true})
            for (const char* codigo : {"", "01", "02", "04", "05", "10", "13", "19", "27", "30", "34", "50"})
                for (const EstadoDaForma& e : EstadosDaForma(banco, cnab, codigo)) {
                    auto* c = t.FindComponent<ui::TControl>(e.Controle);
                    ASSERT_NE(c, nullptr) << e.Controle;
                    if (e.Item >= 0) {
                        auto* r = dynamic_cast<ui::TRadioGroup*>(c);
                        ASSERT_NE(r, nullptr) << e.Controle;
                        EXPECT_LT(e.Item, r->ItemCount()) << e.Controle;
                    }
                    if (e.Estado == Est::SomenteLeitura) {
                        EXPECT_NE(dynamic_cast<ui::TDBRadioGroup*>(c), nullptr) << e.Controle;
                    }
                }
}

TEST_F(ServicosNaTela, ItensSeguemAFormaEOsIntocadosFicamComoEstao)
{
    auto& t = abre(237, "CNAB 240");
    auto& servico = controle<ui::TDBRadioGroup>("rgTipoServicoBradesco");
    auto& boleto = controle<ui::TDBRadioGroup>("rgTipoServicoDupBradesco");
    auto& agencia = controle<ui::TDBEdit>("dbAgFornTabCreditoCCBradesco");
    // Item 11 closed by hand stays closed; item 10 open stays open.
    servico.SetItemEnabled(10, false);
    forma("02");
    EXPECT_TRUE(servico.ItemEnabled(0));
    EXPECT_FALSE(servico.ItemEnabled(3));
    EXPECT_FALSE(agencia.Enabled());
    EXPECT_FALSE(controle<ui::TLabel>("lblAgenciaTabCreditoCCBradesco").Enabled());
    // A statement: no page change, the account open, items 1 to 9 closed.
    forma("50");
    EXPECT_TRUE(t.FindComponent<ui::TTabSheet>("TabCreditoCCBradesco")->TabVisible());
    EXPECT_TRUE(agencia.Enabled());
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(servico.ItemEnabled(i)) << i;
    EXPECT_TRUE(servico.ItemEnabled(9));
    EXPECT_FALSE(servico.ItemEnabled(10));
    // The boleto page's choice by the boleto code.
    forma("31");
    EXPECT_TRUE(t.FindComponent<ui::TTabSheet>("TabDupBancariaBradesco")->TabVisible());
    EXPECT_TRUE(boleto.ItemEnabled(0));
    EXPECT_TRUE(boleto.ItemEnabled(1));
    EXPECT_FALSE(boleto.ItemEnabled(2));
    // The choice shows the row's service type.
    linha().FieldByName("FINALIDADE_DOC").SetAsString("98");
    EXPECT_EQ(boleto.ItemIndex(), 1);

    // Banco Real: the vehicle page's instalments, the payee bank and its search, the boleto choice.
    abre(356);
    forma("27");
    EXPECT_FALSE(controle<ui::TPanel>("pnlParcelaIpvaReal").Visible());
    forma("25");
    EXPECT_TRUE(controle<ui::TPanel>("pnlParcelaIpvaReal").Visible());
    forma("01");
    EXPECT_FALSE(controle<ui::TDBEdit>("dbeBancoTabCreditoCCReal").Enabled());
    EXPECT_FALSE(controle<ui::TSpeedButton>("psqBancoTabCreditoCCReal").Enabled());
    EXPECT_TRUE(controle<ui::TDBEdit>("dbCcFornTabCreditoCCReal").Enabled());
    forma("02");
    EXPECT_TRUE(controle<ui::TSpeedButton>("psqBancoTabCreditoCCReal").Enabled());
    EXPECT_FALSE(controle<ui::TDBEdit>("dbCcFornTabCreditoCCReal").Enabled());
    EXPECT_FALSE(controle<ui::TDBEdit>("dbDigCcFornTabCreditoCCReal").Enabled());
    forma("30");
    EXPECT_FALSE(controle<ui::TDBRadioGroup>("rgTipoServicoDupReal").Enabled());
    // A title with a payee of its own keeps the search closed whatever the form.
    tela->Modalidades().Titulo().FieldByName("CODIGO_FAVORECIDO").SetAsInteger(1002);
    forma("02");
    EXPECT_FALSE(controle<ui::TSpeedButton>("psqBancoTabCreditoCCReal").Enabled());
    EXPECT_TRUE(controle<ui::TDBEdit>("dbeBancoTabCreditoCCReal").Enabled());

    // Unibanco with no form of payment: items 5 and 6 only.
    abre(409);
    forma("");
    auto& unb = controle<ui::TDBRadioGroup>("rgTipoServicoUnb");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(unb.ItemEnabled(i), i >= 4) << i;
    EXPECT_FALSE(controle<ui::TDBRadioGroup>("rgCamaraCompensacaoUnb").ItemEnabled(2));
    forma("01");
    EXPECT_TRUE(controle<ui::TDBRadioGroup>("rgCamaraCompensacaoUnb").ItemEnabled(2));

    // Banco do Brasil: the service-type panel goes with the salary card.
    abre(1);
    forma("04");
    EXPECT_FALSE(controle<ui::TPanel>("pnlTipoServPagBB").Visible());
    forma("05");
    EXPECT_TRUE(controle<ui::TPanel>("pnlTipoServPagBB").Visible());
    EXPECT_FALSE(controle<ui::TDBRadioGroup>("rgTipoServicoBB").ItemEnabled(0));
}

TEST_F(ServicosNaTela, FinalidadeHsbcPelaListaSoNaEscolha)
{
    auto& t = abre(399);
    auto& lista = controle<ui::TDBComboBox>("DBComboBox2");
    auto& finalidade = controle<ui::TDBRadioGroup>("WimbelDBRadioGroup12");
    db::Field& f = linha().FieldByName("FINALIDADE_DOC");
    f.SetAsString("20");
    lista.UserSelect(5); // federal taxes
    EXPECT_EQ(linha().FieldByName("MODALIDADE_PAGAMENTO").AsString(), "34");
    EXPECT_EQ(f.AsString(), "95");
    EXPECT_TRUE(finalidade.ReadOnly());
    EXPECT_FALSE(finalidade.UserSelect(0));
    EXPECT_EQ(f.AsString(), "95");
    lista.UserSelect(0); // a credit: open again, the purpose kept
    EXPECT_FALSE(finalidade.ReadOnly());
    EXPECT_EQ(f.AsString(), "95");
    lista.UserSelect(7); // another bank's boleto
    EXPECT_EQ(f.AsString(), "1");
    EXPECT_FALSE(finalidade.ReadOnly());
    // Showing a stored federal-tax row locks the purpose and writes nothing.
    linha().Cancel();
    linha().Edit();
    f.SetAsString("10");
    linha().FieldByName("MODALIDADE_PAGAMENTO").SetAsString("34");
    t.MostraFormaLancamento();
    EXPECT_TRUE(finalidade.ReadOnly());
    EXPECT_EQ(f.AsString(), "10");
}

TEST_F(ServicosNaTela, CreditoBanrisulBuscaOBancoDoFavorecido)
{
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (356, 'BANCO REAL')");
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                 " VALUES (41, 'BANRISUL', 'CNAB 240', 'REMESSA')");
    auto& t = abre(41);
    db::Field& banco = linha().FieldByName("CODIGO_BANCO_FORNECEDOR");
    db::Field& nome = linha().FieldByName("BANCO_CREDITO");
    banco.SetAsInteger(356);
    nome.Clear();
    forma("01");
    EXPECT_TRUE(t.FindComponent<ui::TTabSheet>("tabBanrisulContaCorrente")->TabVisible());
    EXPECT_EQ(nome.AsString(), "BANCO REAL");
    // A bank the registry lacks: said, its name emptied, and the page set up all the same.
    banco.SetAsInteger(999);
    driver.Answer(ui::mrOk, "Banco do Fornecedor não Localizado! Por favor, verifique!");
    forma("41");
    EXPECT_TRUE(nome.IsNull());
    EXPECT_EQ(linha().FieldByName("CODIGO_COMPENSACAO").AsString(), "018");
    EXPECT_FALSE(controle<ui::TDBRadioGroup>("rgpBanrisulCamaraCompensacao").Enabled());
    // No payee bank: nothing looked up, nothing said.
    banco.Clear();
    nome.SetAsString("ANTIGO");
    forma("01");
    EXPECT_EQ(nome.AsString(), "ANTIGO");
}

} // namespace
