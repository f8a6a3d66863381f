#include "module/frame/U_Erro.h"

#include "module/base/U_Datamodule_Library.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

namespace zepta::frame {

namespace ui = platform::ui;
using base::DataModule_Library;
using platform::db::Query;

TF_Erro* F_Erro = nullptr;

namespace {

std::string MensagemDe(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "Erro desconhecido.";
    }
}

bool EhAbortoSilencioso(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const platform::sys::SilentAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ExecutaBloco(const std::string& linha)
{
    auto q = NovaConsulta();
    q->SQL().Add(linha);
    q->ExecSQL();
}

// The suite's text for a raw message; the raw message itself when the lookup fails or gives
// nothing.
std::string TextoDoUsuario(const std::string& mensagem)
{
    try {
        if (DataModule_Library == nullptr)
            return mensagem;
        auto q = NovaConsulta();
        q->SQL().Add("select zepta.pkg_erro.mensagem_erro(:1) mensagem from dual");
        q->ParamByName("1").SetAsString(mensagem);
        q->Open();
        std::string texto = q->IsEmpty() ? std::string() : q->FieldByName("mensagem").AsString();
        return texto.empty() ? mensagem : texto;
    } catch (...) {
        return mensagem;
    }
}

} // namespace

TF_Erro::TF_Erro(ui::Component* owner)
    : ui::TForm(owner)
{
    SetName("F_Erro");
    SetCaption("Mensagem");
    SetBorderStyle(ui::BorderStyle::None);
    SetColor(ui::clWhite);
    SetPosition(ui::FormPosition::ScreenCenter);

    PopupMenu1 = ui::Make<ui::TPopupMenu>(this, "PopupMenu1");
    CopiarInformacoesTecnicas1 = PopupMenu1->AddItem("CopiarInformacoesTecnicas1", "Copiar informações técnicas", 0,
                                                     [this](ui::Component* s) { CopiarInformacoesTecnicas1Click(s); });
    Fechar1 = PopupMenu1->AddItem("Fechar1", "Fechar", ui::VK_RETURN, [this](ui::Component* s) { B_OKClick(s); });
    // Enter and Esc close the dialog wherever the focus is in it.
    SetKeyPreview(true);
    OnKeyDown = [this](ui::Component* s, ui::Key& k, ui::ShiftState shift) {
        if ((k == ui::VK_RETURN || k == ui::VK_ESCAPE) && shift == 0) {
            k = 0;
            B_OKClick(s);
        }
    };

    // The picture behind everything; the icon beside the message, the button under it at the right.
    using namespace ui::table;
    Build(*this,
          {
              {New(Image_Fundo, [](ui::TImage& i) { i.SetStretch(true); }), "Image_Fundo", "", "", "", Background()},
              {New(Image_Icone, [](ui::TImage& i) { i.SetBounds(16, 16, 48, 48); }), "Image_Icone", "", "", "", Line()},
              {Spring(), "", "", "", "", Beside()},
              {New(Memo1,
                   [this](ui::TMemo& m) {
                       m.SetBorderSingle(false);
                       m.SetReadOnly(true);
                       m.SetTabStop(true);
                       m.SetColor(ui::clWhite);
                       m.Font().SetColor(ui::clNavy);
                       m.SetScrollBars(ui::TMemo::ScrollBars::Vertical);
                       m.SetPopupMenu(PopupMenu1);
                   }),
               "Memo1", "", "", "", Fill(6, 54)},
              {Group(), "Rodape", "", "", "", Beside()},
              {Spring(), "", "Rodape", "", "", Line()},
              {New(B_OK,
                   [](ui::TSpeedButton& b) {
                       b.SetFlat(true);
                       b.Font().SetColor(ui::clNavy);
                       b.Font().SetStyle(ui::fsBold);
                   }),
               "B_OK", "Rodape", "&OK", "", Beside(8), On(&TF_Erro::B_OKClick)},
          },
          Across());
}

TF_Erro::~TF_Erro()
{
    if (F_Erro == this)
        F_Erro = nullptr;
}

void TF_Erro::Translate(ui::Component*, std::exception_ptr E)
{
    if (!E || EhAbortoSilencioso(E))
        return;
    const std::string mensagem = MensagemDe(E);
    if (tratando_) {
        // An error while this one is being handled: shown plainly, never by re-entering.
        try {
            ui::MessageDlg(mensagem, ui::MsgDlgType::Error, ui::mbOK);
        } catch (...) {
        }
        return;
    }
    tratando_ = true;
    try {
        if (mensagem.find("CTB_ONLINE") == std::string::npos || !MostraInconsistencias())
            MostraErro(mensagem);
    } catch (...) {
        // Showing the error failed (no driver, the screen gone): nothing more can be done here.
    }
    tratando_ = false;
}

bool TF_Erro::MostraInconsistencias()
{
    bool mostrou = false;
    try {
        ExecutaBloco("BEGIN  ZEPTA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
        ComDialogo(F_ProcessarContabilizacaoInconsistencia, &ui::Application(),
                   [&](TF_ProcessarContabilizacaoInconsistencia& relatorio) {
                       Query& q = *relatorio.Q_Inconsistencia;
                       q.Close();
                       q.Open();
                       if (!q.IsEmpty()) {
                           relatorio.ShowModal();
                           mostrou = true;
                       }
                   });
    } catch (...) {
        // The report could not be made: the ordinary dialog shows the error instead.
        mostrou = false;
    }
    try {
        ExecutaBloco("BEGIN  ZEPTA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
                     "ZEPTA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    } catch (...) {
        // The rows are the session's own; the next posting error records and clears them again.
    }
    return mostrou;
}

void TF_Erro::MostraErro(const std::string& mensagem)
{
    sMensagemTecnica = mensagem;
    Memo1->SetText(TextoDoUsuario(mensagem));
    if (Visible())
        return;
    ShowModal();
}

std::string TF_Erro::InformacoesTecnicas() const
{
    std::string texto;
    for (const std::string& linha : {std::string("****** Mensagem Exibida ******"), Memo1->Text(), std::string(),
                                     std::string("****** Mensagem Técnica ******"), sMensagemTecnica})
        texto += linha + "\r\n";
    return texto;
}

void TF_Erro::CopiarInformacoesTecnicas1Click(ui::Component*) { ui::Clipboard().SetAsText(InformacoesTecnicas()); }

void TF_Erro::B_OKClick(ui::Component*) { Close(); }

} // namespace zepta::frame
