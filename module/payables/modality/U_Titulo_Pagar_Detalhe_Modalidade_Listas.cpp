// The older Bradesco list and the HSBC list around the page of the chosen form of payment: the
// value edit, the HSBC payee agency and account opened or locked, the credit page's instruction,
// document type and balance time, and the payee-bank defaults and exits. The decisions are the
// table of ModalidadeListasFixas; this applies them to the screen.
#include "module/payables/modality/ModalidadeLeiaute.h"
#include "module/payables/modality/ModalidadeListasFixas.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"

#include <initializer_list>
#include <optional>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

void TF_Titulo_Pagar_Detalhe_Modalidade::linhasListaFixa(ui::table::Table& t, const std::string& n)
{
    using namespace ui::table;
    if (n != "TabSheet_cc")
        return;
    // The older Bradesco credit: the payment instruction, the document type (current account)
    // and the balance-enquiry time (real-time credit).
    t.push_back({NewByName<ui::TLabel>(), "lblEdit1", n, "Instrução", "", ui::table::Caption()});
    t.push_back({NewByName<ui::TDBEdit>([](ui::TDBEdit& e) {
                     e.SetDataField("INSTRUCAO");
                     e.SetMaxLength(40);
                 }),
                 "Edit1", n, "", "", Editor(42)});
    t.push_back({NewByName<ui::TLabel>(), "Label45", n, "Tipo de Documento", "", ui::table::Caption()});
    t.push_back({NewByName<ui::TDBRadioGroup>([](ui::TDBRadioGroup& r) {
                     std::vector<std::string> valores;
                     for (const ItemFinalidade& i : TiposDocumentoPagFor()) {
                         r.AddItem(i.Titulo);
                         valores.push_back(i.Valor);
                     }
                     r.SetValues(valores);
                     r.SetColumns(3);
                     r.SetDataField("TIPO_DOCUMENTO");
                 }),
                 "WimbelRadioGroup5", n, "", "", Editor(80)});
    t.push_back({NewByName<ui::TLabel>(), "Label3", n, "Hora Consulta Saldo", "", ui::table::Caption()});
    t.push_back({NewByName<ui::TDBEdit>([](ui::TDBEdit& e) {
                     e.SetDataField("HORA_CONSULTA_SALDO");
                     e.SetMaxLength(8);
                 }),
                 "WimbelDBDateTimeEdit1", n, "", "", Editor(10),
                 Exit(&TF_Titulo_Pagar_Detalhe_Modalidade::HoraConsultaSaldoExit)});
}

void TF_Titulo_Pagar_Detalhe_Modalidade::HoraConsultaSaldoExit(ui::Component* Sender)
{
    auto* e = dynamic_cast<ui::TDBEdit*>(Sender);
    if (!e)
        return;
    e->FinishEdit();
    const std::string hora = sys::trim(e->Text());
    if (hora.empty())
        return;
    try {
        sys::strToTime(hora);
    } catch (const sys::ConvertError& erro) {
        ui::MessageDlg(erro.what(), ui::MsgDlgType::Warning, ui::mbOK);
        e->SetFocus();
        sys::Abort();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaEfeitosListaFixa(bool Escolha)
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    // The value edit stands for each tab's own: a tab shown afresh starts with it editable.
    if (!Escolha)
        dbeValor->SetReadOnly(false);
    AbaControles* a = q.Active() ? abaVisivel() : nullptr;
    if (!a)
        return;
    const AbaBanco& def = AbasBanco()[static_cast<std::size_t>(a - Abas.data())];
    const bool emEdicao = q.State() == db::DataSetState::Edit || q.State() == db::DataSetState::Insert;
    const AjusteListaFixa e =
        AjustaListaFixa(def.FormaLancamento, q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), Escolha,
                        q.State() == db::DataSetState::Insert, q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString());
    if (!e.Conhecida)
        return;
    aplicaEscritas(e.Escritas);
    if (e.Pagina && *e.Pagina < a->Lista.size()) {
        mostraPagina(*a, *e.Pagina, true);
        a->Paginas->SetVisible(true);
        if (!e.Titulo.empty())
            a->Lista[*e.Pagina].Pagina->SetCaption(e.Titulo);
    }
    if (e.ValorEditavel)
        dbeValor->SetReadOnly(!*e.ValorEditavel);
    // The credit page's agency and account: open white, locked grey; a title's own payee keeps
    // them locked as it set them.
    const bool favorecido = modalidades_.Titulo().FieldByName("CODIGO_FAVORECIDO").AsFloat() > 0;
    const std::string credito = a->Lista.empty() ? "" : a->Lista[0].Pagina->Name();
    auto abre = [&](std::initializer_list<const char*> prefixos, std::optional<bool> aberta) {
        if (!aberta || favorecido)
            return;
        for (const char* p : prefixos)
            if (auto* edicao = FindComponent<ui::TDBEdit>(p + credito)) {
                edicao->SetReadOnly(!*aberta);
                edicao->SetColor(*aberta ? ui::clWindow : ui::clMenu);
            }
    };
    abre({"dbAgForn", "dbDigAgForn"}, e.AgenciaAberta);
    abre({"dbCcForn", "dbDigCcForn"}, e.ContaAberta);
    for (const auto& [nome, visivel] : e.Visiveis)
        if (auto* c = FindComponent<ui::TControl>(nome))
            c->SetVisible(visivel);
    if (!e.PaginaSaida || *e.PaginaSaida >= a->Lista.size())
        return;
    PaginaControles& p = a->Lista[*e.PaginaSaida];
    if (!p.BancoFornecedor)
        return;
    db::Field& banco = q.FieldByName("CODIGO_BANCO_FORNECEDOR");
    if (!e.BancoPadrao.empty() && emEdicao && sys::trim(banco.AsString()).empty())
        banco.SetAsString(e.BancoPadrao);
    if (e.SaidaSoComBanco && !(banco.AsFloat() > 0))
        return;
    // As the screen shows the row its bank is the one it had: its bar-code type stays.
    if (!Escolha)
        UltimoBancoFornecedor = banco.AsString();
    BancoFornecedorExit(p.BancoFornecedor);
}

} // namespace zepta::payables
