// The monitoring priority dialog as the order detail uses it: it fills the IN-list key 26, presets
// the priority, shows the dialog modally and reads the confirmation, the priority, the
// observation and the current property.
#include "module/common/U_FuncoesSQL.h"
#include "module/integrations/U_OrdemCompraDetalhePrioridadeMonitoramento.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/Application.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

namespace ui = platform::ui;
using platform::db::Value;
using zepta::integrations::F_OrdemCompraDetalhePrioridadeMonitoramento;
using zepta::integrations::TF_OrdemCompraDetalhePrioridadeMonitoramento;

using Dialogo = TF_OrdemCompraDetalhePrioridadeMonitoramento;

class PrioridadeMonitoramento : public zepta::test::ModuloTest {
protected:
    // The dialog is created last, once the base fixture and the demonstration data it queries are
    // in place.
    void SetUp() override
    {
        ModuloTest::SetUp();
        carregaDemoCalendario();
        ui::Application().CreateForm(F_OrdemCompraDetalhePrioridadeMonitoramento);
    }
    // The dialog is freed before the base fixture is taken down; the null test covers a set-up
    // that failed before creating it.
    void TearDown() override
    {
        if (F_OrdemCompraDetalhePrioridadeMonitoramento != nullptr)
            F_OrdemCompraDetalhePrioridadeMonitoramento->Free();
        ModuloTest::TearDown();
    }

    // The properties of a seller, by the seller's code, in id order.
    std::vector<double> propriedades(int codigoPecuarista)
    {
        auto st = db().prepare("SELECT P.ID_PROPRIEDADE_RURAL FROM ZEPTA_PEC.PROPRIEDADE_RURAL P, ZEPTA_VEN.ENTIDADE E"
                               " WHERE E.ID_ENTIDADE = P.ID_ENTIDADE AND E.CODIGO_ENTIDADE = :c"
                               " ORDER BY P.ID_PROPRIEDADE_RURAL");
        st.bind("c", Value(codigoPecuarista));
        std::vector<double> ids;
        while (st.step())
            ids.push_back(st.value(0).asNumber());
        return ids;
    }
    // Replaces the list under the key: without the clearing, ids offered by an earlier call would
    // still be in it and the dialog would see more properties than the test means.
    void oferece(const std::vector<double>& ids)
    {
        zepta::LimpaClausulaIn(zepta::integrations::kChavePropriedadesMonitoramento);
        for (double id : ids)
            zepta::InsereClausulaIn(zepta::integrations::kChavePropriedadesMonitoramento, Value(id));
    }
    // Shows the dialog modally; `usuario` acts on it while it is shown and ends it.
    void mostra(std::function<void(Dialogo&)> usuario)
    {
        // The handler has to be registered before ShowModal, which returns only when the dialog
        // has closed. The cast relies on the form's name, since only this dialog carries it.
        driver.OnModal("F_OrdemCompraDetalhePrioridadeMonitoramento",
                       [usuario](ui::TForm& f) { usuario(static_cast<Dialogo&>(f)); });
        dialogo().ShowModal();
    }
    Dialogo& dialogo() { return *F_OrdemCompraDetalhePrioridadeMonitoramento; }
    // Reads the row the query stands on, also after the dialog has closed, which is when the
    // caller needs it.
    double propriedadeAtual() { return dialogo().Q_Propriedade->FieldByName("ID_PROPRIEDADE_RURAL").AsFloat(); }
};

TEST_F(PrioridadeMonitoramento, UmaPropriedadeDispensaAEscolhaDuasMostramOPainelEAEscolhaMoveAConsulta)
{
    const std::vector<double> duas = propriedades(2001);
    // Stops here if the demonstration data changed, as both elements are indexed below.
    ASSERT_EQ(duas.size(), 2u);

    // The second property is offered alone, so a dialog that ignored the list and took the
    // seller's first one would fail.
    oferece({duas[1]});
    mostra([&](Dialogo& d) {
        EXPECT_FALSE(d.pnlPropriedade->Visible());
        EXPECT_EQ(propriedadeAtual(), duas[1]);
        d.btnSolicitar->UserClick();
    });

    oferece(duas);
    mostra([&](Dialogo& d) {
        EXPECT_TRUE(d.pnlPropriedade->Visible());
        ASSERT_EQ(d.cmbPropriedade->ItemCount(), 2);
        EXPECT_EQ(d.cmbPropriedade->Text(), "Fazenda Boa Esperança");
        EXPECT_EQ(propriedadeAtual(), duas[0]);
        // Index 1 is the second item: the text changes at once, and the query has to move from
        // duas[0] to duas[1] with it.
        d.cmbPropriedade->UserSelect(1);
        EXPECT_EQ(d.cmbPropriedade->Text(), "Fazenda São João");
        d.btnSolicitar->UserClick();
    });
    // The choice is still the current row after the dialog has closed.
    EXPECT_EQ(propriedadeAtual(), duas[1]);
    EXPECT_EQ(dialogo().Q_Propriedade->FieldByName("Endereço").AsString(),
              db().queryValue("SELECT ENDERECO || ' ' || NUMERO FROM ZEPTA_PEC.PROPRIEDADE_RURAL"
                              " WHERE ID_PROPRIEDADE_RURAL = :id",
                              {{"id", Value(duas[1])}})
                  .asText());
}

TEST_F(PrioridadeMonitoramento, SoSolicitarConfirmaECadaExibicaoComecaSemConfirmacao)
{
    oferece(propriedades(2002));
    struct Caso {
        const char* como;
        std::function<void(Dialogo&)> fecha;
        bool confirma;
    };
    // A confirming case stands before "Cancelar" and before the window's button, so a flag left
    // true by the previous showing would be caught. The dialog is the same object throughout.
    const Caso casos[] = {
        {"Solicitar", [](Dialogo& d) { d.btnSolicitar->UserClick(); }, true},
        {"Cancelar", [](Dialogo& d) { d.B_Sair->UserClick(); }, false},
        {"Solicitar", [](Dialogo& d) { d.btnSolicitar->UserClick(); }, true},
        {"botão da janela", [](Dialogo& d) { d.UserClose(); }, false},
        {"Esc", [](Dialogo& d) { d.Sair1->Click(); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        mostra([&](Dialogo& d) {
            EXPECT_FALSE(d.vConfirmaSolicitacao);
            c.fecha(d);
        });
        EXPECT_FALSE(dialogo().Visible());
        EXPECT_EQ(dialogo().vConfirmaSolicitacao, c.confirma);
    }
}

TEST_F(PrioridadeMonitoramento, GuardaAPrioridadeDoChamadorEEsvaziaAObservacaoACadaExibicao)
{
    oferece(propriedades(2003));
    // Read before any showing, so this is the value the dialog is created with.
    EXPECT_EQ(dialogo().Prioridade(), 0) << "Normal is the default";

    // The number is the index in the radio group: 0 is Normal and 1 is "Urgente".
    dialogo().SetPrioridade(1);
    mostra([](Dialogo& d) {
        EXPECT_EQ(d.rdgPrioridade->Items()[d.rdgPrioridade->ItemIndex()], "Urgente");
        d.edtObservacao->UserSetText("Lote com urgência de embarque");
        d.btnSolicitar->UserClick();
    });
    EXPECT_EQ(dialogo().Prioridade(), 1);
    // The text outlives the closing for the caller to read, so it can only be emptied when the
    // next showing starts.
    EXPECT_EQ(dialogo().edtObservacao->Text(), "Lote com urgência de embarque");

    dialogo().SetPrioridade(0);
    mostra([](Dialogo& d) {
        EXPECT_EQ(d.edtObservacao->Text(), "");
        EXPECT_EQ(d.Prioridade(), 0);
        // The user's choice wins over the preset: 0 was set by the caller, 1 is read back.
        d.rdgPrioridade->UserSelect(1);
        d.btnSolicitar->UserClick();
    });
    EXPECT_EQ(dialogo().Prioridade(), 1);
}

} // namespace
