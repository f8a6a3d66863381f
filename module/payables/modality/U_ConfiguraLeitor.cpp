/*
 * Runs the dialog that edits a bar-code reader's port and line settings and hands them back as a
 * ParametroLeitor. The caller fills Parametro before the form shows; FormShow turns its numbers
 * and texts into list choices, and B_ConfirmaClick turns the choices back. Parametro is replaced
 * only when the port passes the check, so the caller should read it as a new choice only while
 * Confirmou is true.
 */
#include "module/payables/modality/U_ConfiguraLeitor.h"

#include "module/forms/BarrasFerramentas.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <cmath>

namespace zepta::payables {

namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

// The values the reader's parameters take and this system's lines carry (no 14400 baud, no one
// and a half stop bits).
const std::vector<std::string> kVelocidades = {"2400", "4800", "9600", "19200", "38400"};
const std::vector<std::string> kBitsDados = {"5", "6", "7", "8"};
const std::vector<std::string> kBitsParada = {"1", "2"};
// The chosen text itself is stored in the parameters and looked up again on the next show, so
// respelling an entry here or in kFluxos makes a stored value fall back to the default.
const std::vector<std::string> kParidades = {"Nenhum", "Par", "Ímpar", "Marca", "Espaço"};
const std::vector<std::string> kFluxos = {"Nenhum", "Hardware", "Software"};

// The returned function keeps a reference to the list, not a copy, so it must be given one that
// outlives it, such as the constants above.
std::function<void(ui::TComboBox&)> lista(const std::vector<std::string>& itens)
{
    return [&itens](ui::TComboBox& c) {
        c.SetStyle(ui::TComboBox::Style::DropDownList);
        c.SetItems(itens);
        c.SetTabStop(true);
    };
}

// Gives the text to look up in a list: no value gives the default and 9600.0 gives "9600". A
// fraction gives "1.5", which no list offers, so escolhe then selects the default.
std::string numero(const std::optional<double>& v, const char* padrao)
{
    if (!v)
        return padrao;
    return *v == std::floor(*v) ? std::to_string(static_cast<long long>(*v)) : "1.5";
}

// A stored value the list lacks selects the default instead: a speed of 14400 shows as 9600.
void escolhe(ui::TComboBox& c, const std::string& texto, const char* padrao)
{
    c.SetItemIndex(c.IndexOf(texto) >= 0 ? c.IndexOf(texto) : c.IndexOf(padrao));
}

} // namespace

TF_ConfiguraLeitor::TF_ConfiguraLeitor(ui::Component* owner)
    : forms::TF_Single_Form5(owner)
{
    SetName("F_ConfiguraLeitor");
    SetCaption("Configuração do Leitor CodBar");
    SetBorderStyle(ui::BorderStyle::Dialog);
    SetPosition(ui::FormPosition::ScreenCenter);
    B_Sair->SetCaption("C&ancelar");
    B_Sair->SetHint("Fechar sem alterar a configuração");

    using namespace ui::table;
    using F = TF_ConfiguraLeitor;
    Build(*this,
          {
              {New(B_Confirma, forms::BotaoDeBarra),
               "B_Confirma",
               "ToolBar1",
               "&Confirmar",
               "Usar esta configuração do leitor",
               {},
               On(&F::B_ConfirmaClick)},
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {New(Panel1), "Panel1", "", "", "", Line()},
              {New(lblPorta), "lblPorta", "Panel1", "Porta", "", ui::table::Caption()},
              {New(edtPorta, [](ui::TEdit& e) { e.SetTabStop(true); }), "edtPorta", "Panel1", "", "", Editor(20)},
              {New(lblVelocidade), "lblVelocidade", "Panel1", "Bits por segundo", "", ui::table::Caption()},
              {New(cbVelocidade, lista(kVelocidades)), "cbVelocidade", "Panel1", "", "", Editor(12)},
              {New(lblBitsDados), "lblBitsDados", "Panel1", "Bits de dados", "", ui::table::Caption()},
              {New(cbBitsDados, lista(kBitsDados)), "cbBitsDados", "Panel1", "", "", Editor(12)},
              {New(lblBitsParada), "lblBitsParada", "Panel1", "Bits de parada", "", ui::table::Caption()},
              {New(cbBitsParada, lista(kBitsParada)), "cbBitsParada", "Panel1", "", "", Editor(12)},
              {New(lblParidade), "lblParidade", "Panel1", "Paridade", "", ui::table::Caption()},
              {New(cbParidade, lista(kParidades)), "cbParidade", "Panel1", "", "", Editor(12)},
              {New(lblFluxo), "lblFluxo", "Panel1", "Controle de fluxo", "", ui::table::Caption()},
              {New(cbFluxo, lista(kFluxos)), "cbFluxo", "Panel1", "", "", Editor(12)},
          },
          Flush());
    B_Sair->BringToFront();
}

void TF_ConfiguraLeitor::FormShow(ui::Component* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Cleared on each show, so a confirmation from an earlier use of the same form does not count
    // again.
    Confirmou = false;
    edtPorta->SetText(Parametro.Porta.empty() ? "COM2" : Parametro.Porta);
    escolhe(*cbVelocidade, numero(Parametro.Velocidade, "9600"), "9600");
    escolhe(*cbBitsDados, numero(Parametro.BitsDados, "8"), "8");
    escolhe(*cbBitsParada, numero(Parametro.BitsParada, "1"), "1");
    escolhe(*cbParidade, sys::trim(Parametro.Paridade), "Nenhum");
    escolhe(*cbFluxo, sys::trim(Parametro.ControleFluxo), "Hardware");
    if (edtPorta->CanFocus())
        FocusControl(edtPorta);
}

void TF_ConfiguraLeitor::B_ConfirmaClick(ui::Component*)
{
    ParametroLeitor p;
    p.Porta = sys::trim(edtPorta->Text());
    // Only the port can be refused here, as the other settings come from fixed lists. An empty
    // Dispositivo means Aceita did not let the name through; the form then stays open with
    // Parametro untouched.
    if (ConfiguraLeitor(p, Aceita).Dispositivo.empty()) {
        ui::MessageDlg("Informe uma porta serial (COM1, COM2 ... ou /dev/ttyS0, /dev/ttyUSB0 ...)!",
                       ui::MsgDlgType::Warning, ui::mbOK);
        if (edtPorta->CanFocus())
            FocusControl(edtPorta);
        return;
    }
    auto texto = [](ui::TComboBox& c) { return c.ItemIndex() >= 0 ? c.Items()[c.ItemIndex()] : std::string(); };
    // std::stod throws on text that is not a number, so this suits only the three numeric lists.
    // No selection gives no value.
    auto valor = [&](ui::TComboBox& c) -> std::optional<double> {
        const std::string t = texto(c);
        return t.empty() ? std::nullopt : std::optional<double>(std::stod(t));
    };
    p.Velocidade = valor(*cbVelocidade);
    p.BitsDados = valor(*cbBitsDados);
    p.BitsParada = valor(*cbBitsParada);
    p.Paridade = texto(*cbParidade);
    p.ControleFluxo = texto(*cbFluxo);
    // Assigned in one go after every control has been read, so the caller never sees a half-filled
    // set.
    Parametro = p;
    Confirmou = true;
    Close();
}

void TF_ConfiguraLeitor::B_SairClick(ui::Component*)
{
    Confirmou = false;
    Close();
}

} // namespace zepta::payables
