/*
 * Runs the payment modality tab: a grid of the title's modalities, the buttons that add, change
 * and delete them, and two totals. The work on the rows is done by a TModalidadesTitulo, which
 * ligaModalidades creates and connects to the grid and buttons once the controls exist. The
 * handlers decide whether the title row must be written first, pass the action on, and reload grid
 * and totals whether it succeeds or throws.
 */
#include "module/payables/titles/TituloPagarAbaModalidades.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/TituloPagarSql.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <stdexcept>
#include <utility>

namespace zepta::payables {

// Members are initialised in the order of their declaration, so c has to stay declared before m_:
// Aba must be copied before the context is moved from.
TituloPagarAbaModalidades::TituloPagarAbaModalidades(ContextoAbaModalidades contexto)
    : c(contexto.Aba)
    , m_(std::move(contexto))
{
}

// Turns a call made before ligaModalidades into a clear error instead of a null dereference.
TModalidadesTitulo& TituloPagarAbaModalidades::Linhas()
{
    if (linhas_ == nullptr)
        throw std::logic_error("the title detail's modality rows are not made yet");
    return *linhas_;
}

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

// The grid gets its data source and columns in ligaModalidades. VALOR_CARTEIRA is a bound field,
// while the two totals are plain labels written by ReabreModalidades. The & marks give the buttons
// the keys I, M and U, which should stay different from one another.
ui::table::Table TituloPagarAbaModalidades::linhasModalidades()
{
    using namespace ui::table;
    using A = TituloPagarAbaModalidades;
    return {
        {New(TS_Modalidade), "TS_Modalidade", "PageControl1", "Modalidade Pagamento"},
        {Group(), "grpBotoesModalidade", "TS_Modalidade", "", "", Line()},
        {New(B_AdicionaModalidade, botaoDeLista), "B_AdicionaModalidade", "grpBotoesModalidade", "Ad&iciona",
         "Adiciona Modalidade de Pagamento", Beside(), On(*this, &A::B_AdicionaModalidadeClick)},
        {New(B_ModificaModalidade, botaoDeLista), "B_ModificaModalidade", "grpBotoesModalidade", "&Modifica",
         "Modifica Modalidade de Pagamento", Beside(), On(*this, &A::B_ModificaModalidadeClick)},
        {New(B_ExcluiModalidade, botaoDeLista), "B_ExcluiModalidade", "grpBotoesModalidade", "Excl&ui",
         "Exclui Modalidade de Pagamento", Beside(), On(*this, &A::B_ExcluiModalidadeClick)},
        {Spring(), "", "grpBotoesModalidade", "", "", Beside()},
        {New(DBGridModalidade, somenteLeitura), "DBGridModalidade", "TS_Modalidade", "", "", Fill(6, 80),
         DblClick(*this, &A::DBGridModalidadeDblClick)},
        {Group(), "grpTotaisModalidade", "TS_Modalidade", "", "", Line()},
        {New(Label_ValorCarteira), "Label_ValorCarteira", "grpTotaisModalidade", "Valor Carteira", "", Beside()},
        {New(DBEdit_ValorCarteira, forms::Campo("VALOR_CARTEIRA")), "DBEdit_ValorCarteira", "grpTotaisModalidade", "",
         "", Beside(12)},
        {New(Label_TotalModalidade), "Label_TotalModalidade", "grpTotaisModalidade", "Total", "", Beside()},
        {New(lblTotalModalidade), "lblTotalModalidade", "grpTotaisModalidade", "", "", Beside(14)},
        {New(Label_ModalidadeBaixada), "Label_ModalidadeBaixada", "grpTotaisModalidade", "Baixado", "", Beside()},
        {New(lblModalidadeBaixada), "lblModalidadeBaixada", "grpTotaisModalidade", "", "", Beside(14)},
        {Spring(), "", "grpTotaisModalidade", "", "", Beside()},
    };
}

// Once the buttons and the modality rows exist: the modality grid over the rows and the buttons
// their open step enables.
void TituloPagarAbaModalidades::ligaModalidades()
{
    // Owned by the detail, as the modality screen they make.
    linhas_ = new TModalidadesTitulo({
        .Dono = c.Dono,
        .Titulo = c.Titulo,
        .TotalPagoSemModalidade = m_.TotalPagoSemModalidade,
        .CalculaValorLiquido = m_.CalculaValorLiquido,
        .GravaTitulo = c.GravaNaTransacao,
    });
    TModalidadesTitulo& m = *linhas_;
    DBGridModalidade->SetDataSource(&m.DS_Titulo_Modalidade);
    colunasDe(*DBGridModalidade,
              {
                  {"CODIGO_BANCO_MODALIDADE", "Banco", 50},
                  {"MODALIDADE_PAGAMENTO", "Modalidade", 70},
                  {"DESCRICAO_MODALIDADE", "Descrição", 160},
                  {"VALOR", "Valor", 90},
                  {"CODIGO_BANCO_FORNECEDOR", "Banco Fornecedor", 100},
                  {"CODIGO_AGENCIA_FORNECEDOR", "Agencia Fornecedor", 110},
                  {"DIGITO_AGENCIA_FORNECEDOR", "Dígito", 45},
                  {"CONTA_CORRENTE_FORNECEDOR", "CC Fornecedor", 100},
                  {"DIGITO_CONTA_FORNECEDOR", "Dígito", 45},
              });
    // The rows ask for the button to be enabled, but it also takes c.ModoEdicao, so a title opened
    // outside edit mode keeps it disabled. Both callbacks have to be in place before the first
    // reload, because opening the rows uses them.
    m.HabilitaAdiciona = [this](bool sim) { B_AdicionaModalidade->SetEnabled(sim && c.ModoEdicao); };
    m.HabilitaFavorecido = m_.HabilitaFavorecido;
}

// Reads linhas_ directly, without the check in Linhas, so ligaModalidades must have run before.
void TituloPagarAbaModalidades::ReabreModalidades()
{
    TModalidadesTitulo& m = *linhas_;
    m.Reabre();
    // A total query that is closed or has no row counts as zero, so the labels show 0.00 instead
    // of the previous title's figures. The parameter c is a column name here and hides the tab's
    // context.
    const auto valor = [&](const char* c) {
        return m.Q_Total_Modalidade.Active() && !m.Q_Total_Modalidade.IsEmpty()
            ? Numero(m.Q_Total_Modalidade.FieldByName(c).AsVariant())
            : 0.0;
    };
    lblTotalModalidade->SetCaption(sys::formatFloat("##,###,##0.00", valor("VALOR_TOTAL")));
    lblModalidadeBaixada->SetCaption(sys::formatFloat("##,###,##0.00", valor("VALOR_MODALIDADE_BAIXADA")));
}

// Adds a modality only if the button is enabled and the title is being edited; otherwise the click
// just puts the title in edit and reloads the lists.
void TituloPagarAbaModalidades::B_AdicionaModalidadeClick(ui::Component*)
{
    if (B_AdicionaModalidade->Enabled() && c.Titulo().InEditMode()) {
        // The title row is written before the modality is added to it, then put back in edit. This
        // stands outside the try, so if the writing throws, nothing is reloaded.
        m_.GravaLinha();
        c.EditaTitulo();
        try {
            Linhas().NovaModalidade();
        } catch (...) {
            // After a failure the title is still put back in edit and the lists reloaded; the
            // error then goes on to the caller.
            c.EditaTitulo();
            ReabreModalidades();
            throw;
        }
    }
    c.EditaTitulo();
    ReabreModalidades();
}

void TituloPagarAbaModalidades::B_ModificaModalidadeClick(ui::Component*)
{
    // Only a title still being inserted is written first, because its row is not in the database
    // yet. One already stored goes straight to the change.
    if (c.Titulo().State() == db::DataSetState::Insert) {
        m_.GravaLinha();
        c.EditaTitulo();
    }
    try {
        Linhas().AlteraModalidade();
    } catch (...) {
        // The reload is repeated here because the one below is skipped when an exception passes
        // through.
        ReabreModalidades();
        throw;
    }
    ReabreModalidades();
}

void TituloPagarAbaModalidades::DBGridModalidadeDblClick(ui::Component* Sender)
{
    // The Modifica handler does not test its button, so the test is made here; otherwise a double
    // click would get past a disabled button.
    if (B_ModificaModalidade->Enabled())
        B_ModificaModalidadeClick(Sender);
}

void TituloPagarAbaModalidades::B_ExcluiModalidadeClick(ui::Component*)
{
    // Unlike the add handler, a disabled button ends this one with no reload and no change to the
    // title's state.
    if (!B_ExcluiModalidade->Enabled())
        return;
    try {
        Linhas().ExcluiModalidade();
    } catch (...) {
        ReabreModalidades();
        throw;
    }
    ReabreModalidades();
}

} // namespace zepta::payables
