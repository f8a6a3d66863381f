#include "module/payables/modality/ModalidadePaineisTela.h"

#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Dialogs.h"

#include "module/forms/BarrasFerramentas.h"
#include "module/payables/modality/ModalidadeLeiaute.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Text.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

const char* const kPrefixoTributoSantander = "Tributos e Impostos SEM código de barras - ";

} // namespace

void ModalidadePaineisTela::LinhasObservacao(ui::table::Table& t, const AbaBanco& a)
{
    using namespace ui::table;
    if (std::string(a.Nome) != "TabSantander")
        return;
    // The title's own note, shown here only: the row does not carry it.
    t.push_back({NewByName<ui::TPanel>([](ui::TPanel& p) {
                     forms::PainelSemBorda(p);
                     p.SetVisible(false);
                 }),
                 "pnlObservacao", a.Nome, "", "", Line()});
    t.push_back({NewByName<ui::TLabel>(), "lblObservacao", "pnlObservacao", "Observação", "", ui::table::Caption()});
    t.push_back({NewByName<ui::TDBEdit>([this](ui::TDBEdit& e) {
                     e.SetDataSource(&ctx_.FonteTitulo);
                     e.SetDataField("OBSERVACAO_PAGFOR");
                     e.SetReadOnly(true);
                     e.SetColor(ui::clBtnFace);
                 }),
                 "dbeObservacao", "pnlObservacao", "", "", Editor(60)});
}

void ModalidadePaineisTela::LinhasPaineis(ui::table::Table& t, const std::string& pagina)
{
    using namespace ui::table;
    if (pagina != "TabDupBancariaItau")
        return;
    // Itaú's boleto: who pays (the company) and who draws the slip (the payee).
    t.push_back({NewByName<ui::TPanel>(forms::PainelSemBorda), "pnlPagadorItau", pagina, "", "", Line()});
    for (const auto& [rotulo, parte] : {std::pair {"Pagador", "PAGADOR"}, std::pair {"Sacador", "SACADOR"}}) {
        const std::string nome = rotulo + std::string("Itau"), p = parte;
        const std::string g = "grpCnpjCpf" + nome;
        t.push_back({NewByName<ui::TLabel>(), "lbl" + nome, "pnlPagadorItau", rotulo, "", ui::table::Caption()});
        t.push_back({NewByName<ui::TDBEdit>(forms::Campo("RAZAO_SOCIAL_" + p)), "dbeRazaoSocial" + nome,
                     "pnlPagadorItau", "", "", Editor(60)});
        t.push_back({Group(), g, "pnlPagadorItau", "", "", Line()});
        t.push_back({NewByName<ui::TDBRadioGroup>([p](ui::TDBRadioGroup& r) {
                         r.SetItems({"Física", "Jurídica"});
                         r.SetValues({"F", "J"});
                         r.SetColumns(2);
                         r.SetDataField("TIPO_PESSOA_" + p);
                     }),
                     "rgTipoPessoa" + nome, g, "Tipo Pessoa", "", Beside(24)});
        t.push_back({NewByName<ui::TLabel>(), "lblCnpjCpf" + nome, g, "CNPJ/CPF", "", Beside()});
        t.push_back(
            {NewByName<ui::TDBEdit>(forms::Campo("CNPJ_CPF_" + p)), "dbeCnpjCpf" + nome, g, "", "", Beside(18)});
        t.push_back({Spring(), "", g, "", "", Beside()});
    }
}

void ModalidadePaineisTela::AplicaFormaLancamentoBB()
{
    // A new row takes the values of the form it opens with; a stored row is shown as it is stored
    // (the list's values are a choice's, never a reopening's).
    db::Query& q = ctx_.Linhas;
    auto* lista = ctx_.Controle<ui::TDBComboBox>("dbFormaLancamento");
    const db::Field* banco = q.Active() ? q.FindField("CODIGO_BANCO_MODALIDADE") : nullptr;
    if (!lista || !banco || banco->IsNull() || banco->AsFloat() != 1 || q.State() != db::DataSetState::Insert)
        return;
    LinhaForma linha;
    linha.Inserindo = true;
    linha.Editando = true;
    linha.Valor = [&q](const std::string& c) { return q.FieldByName(c).AsString(); };
    ctx_.AplicaEscritas(EscolheFormaLancamento(lista->Name(), lista->ItemIndex(), linha).Escritas);
}

void ModalidadePaineisTela::paginaSantander(AbaControles& a, std::size_t pagina)
{
    ctx_.Controle<ui::TPageControl>("PageControl1")->SetActivePage(a.Aba);
    if (pagina >= a.Lista.size())
        return;
    // The page says the form chosen: the list's text, else the stored caption.
    std::string c = a.FormaLancamento ? a.FormaLancamento->Text() : std::string();
    if (c.empty())
        c = ctx_.Linhas.FieldByName("DESCRICAO_MODALIDADE").AsString();
    PaginaControles& p = a.Lista[pagina];
    const bool tributo = p.Tipo == TipoPagina::Tributo || p.Tipo == TipoPagina::Ipva;
    p.Pagina->SetCaption(tributo ? kPrefixoTributoSantander + c : c);
}

void ModalidadePaineisTela::bancoBradescoAoMostrar()
{
    // The older Bradesco credit page's payee bank looked up, as its exit does; not for a PIX row,
    // which carries no account.
    db::Query& q = ctx_.Linhas;
    auto* banco = ctx_.Controle<ui::TDBEdit>("dbeBancoTabSheet_cc");
    if (!q.Active() || !banco)
        return;
    const std::string forma = sys::trim(q.FieldByName("MODALIDADE_PAGAMENTO").AsString());
    if (forma != "45" && forma != "47" && !sys::trim(banco->Text()).empty())
        ctx_.BancoFornecedorExit(banco);
}

void ModalidadePaineisTela::leiautesAoMostrar()
{
    // Every slip page of the banks the screen sets up itself, Sicoob's and the bills pages of
    // Santander, Bradesco and Sicoob start on the bar code.
    for (std::size_t i = 0; i < ctx_.Abas.size(); ++i) {
        const int banco = AbasBanco()[i].Banco;
        if (banco == 41 || banco == 422 || banco == 637)
            continue;
        for (PaginaControles& p : ctx_.Abas[i].Lista)
            if (p.TipoLeiaute) {
                p.TipoLeiaute->SetItemIndex(0);
                if (p.RotuloCodigo)
                    p.RotuloCodigo->SetCaption("Código de Barra");
            }
    }
    for (int banco : {33, 237, 756})
        if (const PaginaContas* c = PaginaContasDoBanco(banco))
            if (auto* r = ctx_.Controle<ui::TRadioGroup>(c->Leiaute))
                r->SetItemIndex(0);
}

ModalidadePaineisTela::ModalidadePaineisTela(ContextoTelaModalidade& contexto)
    : ctx_(contexto)
{
}

} // namespace zepta::payables
