#include "module/payables/titles/TituloPagarAbaModalidades.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/payables/titles/TituloPagarModalidades.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/TituloPagarSql.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace zepta::payables {

TituloPagarAbaModalidades::TituloPagarAbaModalidades(TF_Titulo_Pagar_Detalhe& detalhe)
    : f(detalhe)
{
}

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

ui::table::Table TituloPagarAbaModalidades::linhasModalidades()
{
    using namespace ui::table;
    using A = TituloPagarAbaModalidades;
    return {
        {New(f.TS_Modalidade), "TS_Modalidade", "PageControl1", "Modalidade Pagamento"},
        {Group(), "grpBotoesModalidade", "TS_Modalidade", "", "", Line()},
        {New(f.B_AdicionaModalidade, botaoDeLista), "B_AdicionaModalidade", "grpBotoesModalidade", "Ad&iciona",
         "Adiciona Modalidade de Pagamento", Beside(),
         On(*this, &TituloPagarAbaModalidades::B_AdicionaModalidadeClick)},
        {New(f.B_ModificaModalidade, botaoDeLista), "B_ModificaModalidade", "grpBotoesModalidade", "&Modifica",
         "Modifica Modalidade de Pagamento", Beside(),
         On(*this, &TituloPagarAbaModalidades::B_ModificaModalidadeClick)},
        {New(f.B_ExcluiModalidade, botaoDeLista), "B_ExcluiModalidade", "grpBotoesModalidade", "Excl&ui",
         "Exclui Modalidade de Pagamento", Beside(), On(*this, &TituloPagarAbaModalidades::B_ExcluiModalidadeClick)},
        {Spring(), "", "grpBotoesModalidade", "", "", Beside()},
        {New(f.DBGridModalidade, somenteLeitura), "DBGridModalidade", "TS_Modalidade", "", "", Fill(6, 80),
         DblClick(*this, &TituloPagarAbaModalidades::DBGridModalidadeDblClick)},
        {Group(), "grpTotaisModalidade", "TS_Modalidade", "", "", Line()},
        {New(f.Label_ValorCarteira), "Label_ValorCarteira", "grpTotaisModalidade", "Valor Carteira", "", Beside()},
        {New(f.DBEdit_ValorCarteira, forms::Campo("VALOR_CARTEIRA")), "DBEdit_ValorCarteira", "grpTotaisModalidade", "",
         "", Beside(12)},
        {New(f.Label_TotalModalidade), "Label_TotalModalidade", "grpTotaisModalidade", "Total", "", Beside()},
        {New(f.lblTotalModalidade), "lblTotalModalidade", "grpTotaisModalidade", "", "", Beside(14)},
        {New(f.Label_ModalidadeBaixada), "Label_ModalidadeBaixada", "grpTotaisModalidade", "Baixado", "", Beside()},
        {New(f.lblModalidadeBaixada), "lblModalidadeBaixada", "grpTotaisModalidade", "", "", Beside(14)},
        {Spring(), "", "grpTotaisModalidade", "", "", Beside()},
    };
}

// Once the buttons and the modality rows exist: F3 in the favoured party, the modality grid over
// the rows and the buttons their open step enables.
void TituloPagarAbaModalidades::ligaModalidades()
{
    using namespace ui::table;
    Build(f, {Bind("DBEdit_Favorecido", KeyClicks(ui::VK_F3, "B_Favorecido"))});
    TModalidadesTitulo& m = ModalidadesDoTitulo(f);
    f.DBGridModalidade->SetDataSource(&m.DS_Titulo_Modalidade);
    colunasDe(*f.DBGridModalidade,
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
    m.HabilitaAdiciona = [this](bool sim) { f.B_AdicionaModalidade->SetEnabled(sim && f.AtivaOuDesativa); };
    m.HabilitaFavorecido = [this](bool sim) {
        f.Favorecido.DBEdit_Favorecido->SetEnabled(sim);
        f.Favorecido.B_Favorecido->SetEnabled(sim);
    };
}

void TituloPagarAbaModalidades::ReabreModalidades()
{
    TModalidadesTitulo& m = ModalidadesDoTitulo(f);
    m.Reabre();
    const auto valor = [&](const char* c) {
        return m.Q_Total_Modalidade.Active() && !m.Q_Total_Modalidade.IsEmpty()
            ? Numero(m.Q_Total_Modalidade.FieldByName(c).AsVariant())
            : 0.0;
    };
    f.lblTotalModalidade->SetCaption(sys::formatFloat("##,###,##0.00", valor("VALOR_TOTAL")));
    f.lblModalidadeBaixada->SetCaption(sys::formatFloat("##,###,##0.00", valor("VALOR_MODALIDADE_BAIXADA")));
}

void TituloPagarAbaModalidades::abreDialogo(const char* nome)
{
    auto it = f.Dialogos.find(nome);
    if (it != f.Dialogos.end() && it->second)
        it->second();
}

void TituloPagarAbaModalidades::B_AdicionaModalidadeClick(ui::Component*)
{
    if (f.B_AdicionaModalidade->Enabled() && f.MainTable->InEditMode()) {
        f.forms::TF_DetailGrid2::Grava();
        f.Cabecalho.editaTitulo();
        try {
            abreDialogo("Modalidade.Nova");
        } catch (...) {
            f.Cabecalho.editaTitulo();
            ReabreModalidades();
            throw;
        }
    }
    f.Cabecalho.editaTitulo();
    ReabreModalidades();
}

void TituloPagarAbaModalidades::B_ModificaModalidadeClick(ui::Component*)
{
    if (f.MainTable->State() == db::DataSetState::Insert) {
        f.forms::TF_DetailGrid2::Grava();
        f.Cabecalho.editaTitulo();
    }
    try {
        abreDialogo("Modalidade");
    } catch (...) {
        ReabreModalidades();
        throw;
    }
    ReabreModalidades();
}

void TituloPagarAbaModalidades::DBGridModalidadeDblClick(ui::Component* Sender)
{
    if (f.B_ModificaModalidade->Enabled())
        B_ModificaModalidadeClick(Sender);
}

void TituloPagarAbaModalidades::B_ExcluiModalidadeClick(ui::Component*)
{
    if (!f.B_ExcluiModalidade->Enabled())
        return;
    try {
        abreDialogo("Modalidade.Exclui");
    } catch (...) {
        ReabreModalidades();
        throw;
    }
    ReabreModalidades();
}

} // namespace zepta::payables
