#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Ocorrencia.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/titles/TituloPagarOcorrenciaRegras.h"
#include "module/payables/titles/TituloPagarSql.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldValueError.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

TF_Titulo_Pagar_Detalhe_Ocorrencia* F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;

namespace {

// The kinds the session user may use, searched by their description.
const char* const kTiposOcorrencia = "SELECT descricao \"Descrição\", id_ocorrencia_pagar \"Código\"\n"
                                     "  FROM zepta_fin.ocorrencia_pagar\n"
                                     " WHERE zepta_fin.pkg_ocorrencia_pagar.permissao_usuario(id_ocorrencia_pagar) = 1";

ui::Color CorDe(CorComplemento c, ui::Color atual)
{
    switch (c) {
    case CorComplemento::Janela:
        return ui::clWindow;
    case CorComplemento::Botao:
        return ui::clBtnFace;
    case CorComplemento::Menu:
        return ui::clMenu;
    case CorComplemento::Mantem:
        break;
    }
    return atual;
}

} // namespace

TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(ui::Component* owner, db::DataSource* linhas)
    : TF_DetailGrid2(owner)
{
    SetName("F_Titulo_Pagar_Detalhe_Ocorrencia");
    SetCaption("Detalhes Ocorrências");
    using namespace ui::table;
    using F = TF_Titulo_Pagar_Detalhe_Ocorrencia;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
              {New(Label_Data), "Label_Data", "Corpo", "Data", "", ui::table::Caption()},
              {New(DBDateEdit1, forms::Campo("DATA")), "DBDateEdit1", "Corpo", "", "", Editor(14)},
              {New(Label_Ocorrencia), "Label_Ocorrencia", "Corpo", "Ocorrência", "", ui::table::Caption()},
              {Group(), "grpOcorrencia", "Corpo", "", "", Editor()},
              {New(DBEdit1, forms::Campo("ID_OCORRENCIA_PAGAR")), "DBEdit1", "grpOcorrencia", "", "", Beside(8),
               Exit(&F::DBEdit1Exit)},
              {New(b_ocorrencia, forms::BotaoLupa), "b_ocorrencia", "grpOcorrencia", "", "Pesquisa Ocorrências",
               Beside(), On(&F::b_ocorrenciaClick)},
              {New(DBText_Descricao, forms::TextoDe("DESCRICAO_OCORRENCIA")), "DBText_Descricao", "grpOcorrencia", "",
               "", Beside(36)},
              {Spring(), "", "grpOcorrencia", "", "", Beside()},
              {New(Label_Complemento), "Label_Complemento", "Corpo", "Complemento", "", ui::table::Caption()},
              {New(WimbelMaskEdit1),
               "WimbelMaskEdit1",
               "Corpo",
               "",
               "",
               Editor(30),
               {When(&ui::TCustomEdit::OnChange, &F::WimbelMaskEdit1Change), Exit(&F::WimbelMaskEdit1Exit)}},
              {New(Label_Observacao), "Label_Observacao", "Corpo", "Observação", "", Line()},
              {New(DBMemo1,
                   [](ui::TDBMemo& m) {
                       m.SetDataField("OBSERVACAO");
                       m.SetMaxLength(1024);
                   }),
               "DBMemo1", "Corpo", "", "", Fill(4, 60)},
          },
          Flush());
    Build(*this, {Bind("DBEdit1", KeyClicks(ui::VK_F3, "b_ocorrencia"))});
    FirstTabField = DBDateEdit1;
    if (linhas != nullptr)
        for (ui::Component* c : ComponentList())
            if (auto* d = dynamic_cast<ui::DataBound*>(c); d != nullptr && !d->DataField().empty())
                d->SetDataSource(linhas);
}

TF_Titulo_Pagar_Detalhe_Ocorrencia::~TF_Titulo_Pagar_Detalhe_Ocorrencia()
{
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c))
            d->SetDataSource(nullptr);
    if (F_Titulo_Pagar_Detalhe_Ocorrencia == this)
        F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow(ui::Component* Sender)
{
    FirstTabField = DBDateEdit1;
    TF_DetailGrid2::FormShow(Sender);
    db::Query& q = linha();
    if (q.InEditMode())
        q.FieldByName("DATA").SetAsDateTime(sys::dateOf(DataHoraServidor()));
    DBDateEdit1->SetEnabled(false);
    WimbelMaskEdit1->SetEditMask("");
    WimbelMaskEdit1->SetText("");
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::B_NovoClick(ui::Component* Sender)
{
    if (DBEdit1->CanFocus())
        DBEdit1->SetFocus();
    TF_DetailGrid2::B_NovoClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::b_ocorrenciaClick(ui::Component*)
{
    if (DBEdit1->CanFocus())
        DBEdit1->SetFocus();
    const Variant r = forms::PesquisaGlobal(kTiposOcorrencia, {}, 2, 1, forms::OperadorContendo, forms::pgWordSearch);
    if (r.isNull())
        return;
    db::Query& q = linha();
    if (!q.InEditMode())
        q.Edit();
    q.FieldByName("ID_OCORRENCIA_PAGAR").SetValue(r);
    DBEdit1Exit(b_ocorrencia);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit(ui::Component*)
{
    db::Query& q = linha();
    if (!q.InEditMode())
        return;
    Consulta tipo("SELECT O.TIPO_COMPLEMENTO, O.DESCRICAO, O.CAMPO_MODIFICACAO, O.COMPLEMENTO,"
                  " ZEPTA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) PERMISSAO"
                  " FROM ZEPTA_FIN.OCORRENCIA_PAGAR O WHERE O.ID_OCORRENCIA_PAGAR = :ID");
    tipo.valor("ID", q.FieldByName("ID_OCORRENCIA_PAGAR").AsVariant());
    db::Query& t = tipo.abre();
    if (t.IsEmpty()) {
        q.FieldByName("DESCRICAO_OCORRENCIA").Clear();
        return;
    }
    q.FieldByName("DESCRICAO_OCORRENCIA").SetAsString(t.FieldByName("DESCRICAO").AsString());
    WimbelMaskEdit1->SetEditMask("");
    RecusaSe(RecusaTipoOcorrencia({.PermissaoTipo = Numero(t.FieldByName("PERMISSAO").AsVariant()) != 0,
                                   .Usuario = UsuarioBanco(),
                                   .Descricao = t.FieldByName("DESCRICAO").AsString()}),
             this);
    TipoOcorrencia e;
    e.TipoComplemento = t.FieldByName("TIPO_COMPLEMENTO").AsString();
    e.CampoModificacao = t.FieldByName("CAMPO_MODIFICACAO").AsString();
    e.TemComplemento = Numero(t.FieldByName("COMPLEMENTO").AsVariant()) == 1;
    e.NumeroTitulo = NumeroTitulo;
    e.NumeroTituloBanco = NumeroTituloBanco;
    const Complemento c = ComplementoDoTipo(e);
    WimbelMaskEdit1->SetEnabled(c.Habilitado);
    WimbelMaskEdit1->SetColor(CorDe(c.Cor, WimbelMaskEdit1->GetColor()));
    if (e.TemComplemento && e.TipoComplemento == "D")
        WimbelMaskEdit1->SetEditMask(c.Mascara);
    if (c.Texto)
        WimbelMaskEdit1->SetText(*c.Texto);
    if (c.Valor)
        q.FieldByName("COMPLEMENTO").SetAsString(*c.Valor);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::WimbelMaskEdit1Change(ui::Component*)
{
    db::Query& q = linha();
    if (!q.Active())
        return;
    if (!q.InEditMode())
        q.Edit();
    q.FieldByName("COMPLEMENTO").SetAsString(WimbelMaskEdit1->Text());
}

// Leaving the complement judges what was typed by the kind of the occurrence (a number, a date).
void TF_Titulo_Pagar_Detalhe_Ocorrencia::WimbelMaskEdit1Exit(ui::Component*)
{
    db::Query& q = linha();
    if (!q.Active() || !q.InEditMode())
        return;
    const db::Field& f = q.FieldByName("COMPLEMENTO");
    ui::WriteNamingCaption(WimbelMaskEdit1->RefusalCaption(), [&] { f.CheckHolds(f.Value()); });
}

TF_Titulo_Pagar_Ocorrencia::TF_Titulo_Pagar_Ocorrencia(ui::Component* owner)
    : TF_Single_Form5(owner)
{
    SetName("F_Titulo_Pagar_Ocorrencia");
    SetCaption("Observação");
    using namespace ui::table;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {New(Memo1, [](ui::TMemo& m) { m.SetReadOnly(true); }), "Memo1", "", "", "", Fill(8, 60)},
          },
          Flush());
    Memo1->Clear();
}

} // namespace zepta::payables
