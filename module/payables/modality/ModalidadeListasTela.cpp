/*
 * Adds the extra entry fields of one credit page and carries out what AjustaListaFixa decides for
 * the visible tab. The current row's code and bank go in, and the answer is applied in a fixed
 * order: column writes, page and caption, edit states, visibility, and last the payee-bank default
 * and exit. Row, tabs and controls are reached through the shared context, kept by reference, so
 * the context must outlive this object.
 */
#include "module/payables/modality/ModalidadeListasTela.h"

#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Dialogs.h"

#include "module/payables/modality/ModalidadeLeiaute.h"
#include "module/payables/modality/ModalidadeListasFixas.h"
#include "module/payables/modality/ModalidadePaginasFormas.h"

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

// Called with a page name, it adds rows for "TabSheet_cc" alone. The control names given here are
// the ones the fixed-list table shows and hides by name; a control renamed in one place would just
// stop reacting, since a missing control is skipped.
void ModalidadeListasTela::linhasListaFixa(ui::table::Table& t, const std::string& n)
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
                     // Titles and stored values are filled in the same pass, so item n of the
                     // group and valores[n] belong together.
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
                 Exit(*this, &ModalidadeListasTela::HoraConsultaSaldoExit)});
}

void ModalidadeListasTela::HoraConsultaSaldoExit(ui::Component* Sender)
{
    auto* e = dynamic_cast<ui::TDBEdit*>(Sender);
    if (!e)
        return;
    // The edit is finished before its text is read, so the check judges the complete entry.
    e->FinishEdit();
    const std::string hora = sys::trim(e->Text());
    if (hora.empty())
        return;
    // The parsed time is not kept: the call serves to raise ConvertError, whose message becomes
    // the warning tied to this edit.
    try {
        sys::strToTime(hora);
    } catch (const sys::ConvertError& erro) {
        RecusaSe(Recusa {erro.what(), ui::MsgDlgType::Warning, false, e->Name()}, &ctx_.Tela);
    }
}

void ModalidadeListasTela::AjustaEfeitosListaFixa(bool Escolha)
{
    db::Query& q = ctx_.Linhas;
    // The value edit stands for each tab's own: a tab shown afresh starts with it editable.
    if (!Escolha)
        ctx_.Controle<ui::TDBEdit>("dbeValor")->SetReadOnly(false);
    AbaControles* a = q.Active() ? ctx_.AbaVisivel() : nullptr;
    if (!a)
        return;
    // The visible tab must be an element of ctx_.Abas, and that list must run parallel to
    // AbasBanco(): the same position gives the bank's definition.
    const AbaBanco& def = AbasBanco()[static_cast<std::size_t>(a - ctx_.Abas.data())];
    const bool emEdicao = q.State() == db::DataSetState::Edit || q.State() == db::DataSetState::Insert;
    // Code and bank are read before anything is written, so the decision rests on the bank the row
    // had at the time of the choice.
    const AjusteListaFixa e =
        AjustaListaFixa(def.FormaLancamento, q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), Escolha,
                        q.State() == db::DataSetState::Insert, q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString());
    if (!e.Conhecida)
        return;
    // Comes first because the steps below read the row again and must see the bank as these writes
    // left it.
    ctx_.AplicaEscritas(e.Escritas);
    if (e.Pagina && *e.Pagina < a->Lista.size()) {
        ctx_.MostraPagina(*a, *e.Pagina, true);
        a->Paginas->SetVisible(true);
        if (!e.Titulo.empty())
            a->Lista[*e.Pagina].Pagina->SetCaption(e.Titulo);
    }
    if (e.ValorEditavel)
        ctx_.Controle<ui::TDBEdit>("dbeValor")->SetReadOnly(!*e.ValorEditavel);
    // The credit page's agency and account: open white, locked grey; a title's own payee keeps
    // them locked as it set them.
    const bool favorecido = ctx_.Titulo().FieldByName("CODIGO_FAVORECIDO").AsFloat() > 0;
    // The agency and account edits are named by a prefix plus the first page's name: for a first
    // page "TabSheet1" the agency edit is "dbAgFornTabSheet1".
    const std::string credito = a->Lista.empty() ? "" : a->Lista[0].Pagina->Name();
    auto abre = [&](std::initializer_list<const char*> prefixos, std::optional<bool> aberta) {
        // An unset state changes neither the lock nor the colour.
        if (!aberta || favorecido)
            return;
        for (const char* p : prefixos)
            if (auto* edicao = ctx_.Controle<ui::TDBEdit>(p + credito)) {
                edicao->SetReadOnly(!*aberta);
                edicao->SetColor(*aberta ? ui::clWindow : ui::clMenu);
            }
    };
    abre({"dbAgForn", "dbDigAgForn"}, e.AgenciaAberta);
    abre({"dbCcForn", "dbDigCcForn"}, e.ContaAberta);
    for (const auto& [nome, visivel] : e.Visiveis)
        if (auto* c = ctx_.Controle<ui::TControl>(nome))
            c->SetVisible(visivel);
    if (!e.PaginaSaida || *e.PaginaSaida >= a->Lista.size())
        return;
    PaginaControles& p = a->Lista[*e.PaginaSaida];
    if (!p.BancoFornecedor)
        return;
    db::Field& banco = q.FieldByName("CODIGO_BANCO_FORNECEDOR");
    const bool semConta = FormaSemConta(def.Banco, ctx_.LeiautePagFor, q.FieldByName("MODALIDADE_PAGAMENTO").AsString(),
                                        banco.FieldName());
    // The default goes into an empty bank of a row already in edit or insert state, so browsing
    // rows writes nothing. A form for which FormaSemConta holds gets no default either.
    if (!e.BancoPadrao.empty() && emEdicao && !semConta && sys::trim(banco.AsString()).empty())
        banco.SetAsString(e.BancoPadrao);
    // Tested after the default, so a bank just filled in counts; an empty or zero bank stops here.
    if (e.SaidaSoComBanco && !(banco.AsFloat() > 0))
        return;
    // As the screen shows the row its bank is the one it had: its bar-code type stays.
    if (!Escolha)
        ctx_.UltimoBancoFornecedor = banco.AsString();
    // Runs last, when the bank, the page and UltimoBancoFornecedor are all in place for it.
    ctx_.BancoFornecedorExit(p.BancoFornecedor);
}

ModalidadeListasTela::ModalidadeListasTela(ContextoTelaModalidade& contexto)
    : ctx_(contexto)
{
}

} // namespace zepta::payables
