/*
 * Builds the tax, vehicle and FGTS parts of the payment screen and keeps them in step with the
 * current row. LinhasTributo turns the per-bank data tables into layout rows, giving the controls
 * names made of a fixed stem and a tab or page ending. AjustaPaineisTributo later finds the
 * controls by those same names and shows, hides, captions or enables them for the row's bank and
 * form of payment. The event handlers write search results and ticks into the row that ctx_.Linhas
 * holds. The names are the only link between these steps, so a renamed control silently stops
 * reacting.
 */
#include "module/payables/modality/ModalidadeTributosTela.h"

#include "module/common/U_HabilitaControles.h"
#include "platform/sys/Errors.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal5.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Text.h"
#include "platform/ui/Dialogs.h"

#include <charconv>
#include <iostream>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;
using F = ModalidadeTributosTela;

namespace {

template <class T> ui::table::Kind tributoGerado(std::function<void(T&)> setup = {})
{
    return ui::table::NewByName<T>(std::move(setup));
}

// An edit of a column, upper case where the column says so.
ui::table::Kind edicao(std::string coluna, int maximo = 0, bool maiusculas = false)
{
    // The column name is moved into the closure, so the setup does not depend on the caller's
    // string. A `maximo` of 0 leaves the control's length alone: the tax page's EXERCICIO edit is
    // made that way because AjustaPaineisTributo sets its length per form of payment.
    return tributoGerado<ui::TDBEdit>([coluna = std::move(coluna), maximo, maiusculas](ui::TDBEdit& e) {
        e.SetDataField(coluna);
        if (maximo > 0)
            e.SetMaxLength(maximo);
        if (maiusculas)
            e.SetCharCase(ui::CharCase::UpperCase);
    });
}

// `itens` and `valores` pair up by position, the first caption with the first stored value, so
// both lists need the same order and length.
ui::table::Kind escolha(const std::vector<std::string>& itens, const std::vector<std::string>& valores,
                        std::string coluna, int colunas)
{
    // Capturing by value matters: callers pass temporaries, such as the vector
    // ValoresTipoContribuinte returns, and references to them would dangle if the setup ran after
    // this call.
    return tributoGerado<ui::TDBRadioGroup>([=](ui::TDBRadioGroup& r) {
        for (const std::string& i : itens)
            r.AddItem(i);
        r.SetValues(valores);
        r.SetColumns(colunas);
        r.SetDataField(coluna);
    });
}

// Splits the value and caption pairs into the two parallel lists of the overload above; filling
// both in one loop keeps the positions matched.
ui::table::Kind escolha(const std::vector<ItemTributo>& itens, std::string coluna, int colunas)
{
    std::vector<std::string> titulos, valores;
    for (const ItemTributo& i : itens) {
        titulos.push_back(i.Titulo);
        valores.push_back(i.Valor);
    }
    return escolha(titulos, valores, std::move(coluna), colunas);
}

// The checked and unchecked values are the same 1 and 0 that CaixaFgtsChange writes and that
// AjustaPaineisTributo compares with 1; changing one means changing them together.
ui::table::Kind caixaFgts()
{
    return tributoGerado<ui::TDBCheckBox>([](ui::TDBCheckBox& c) {
        c.SetDataField("PAGAMENTO_FGTS");
        c.SetValueChecked("1");
        c.SetValueUnchecked("0");
    });
}

// A dataset takes field writes only while editing or inserting. The exit and tick handlers do
// nothing outside those states, whereas the search handlers call Edit() first, because picking a
// value is an explicit wish to change the row.
bool emEdicaoTributo(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

} // namespace

// Only the link from source to query is made here. The query has no statement until
// AjustaPaineisTributo gives it one for the bank, so the service combo has no rows before that.
// The combo keeps a pointer to DS_TipoServicoTributo, so this object must outlive the controls
// built from its rows.
ModalidadeTributosTela::ModalidadeTributosTela(ContextoTelaModalidade& contexto)
    : ctx_(contexto)
{
    DS_TipoServicoTributo.SetDataSet(&Q_TipoServicoTributo);
}

// Appends the rows of one page `p` of bank tab `a` to the table. A parent is pushed before the
// rows that name it, and the push order is also the order within a column. Page types not handled
// in the switch add nothing, nor does a tax page without a definition for the bank and layout.
void F::LinhasTributo(ui::table::Table& t, const AbaBanco& a, const PaginaBanco& p)
{
    using namespace ui::table;
    const bool cnab = a.Leiaute == LeiauteAba::Cnab240;
    // Two endings are in use: controls of a tax page end in the tab's suffix `s`, those of a
    // vehicle page in the page name `n`. That keeps a tab's dbeExercicio and dbeIdContribuinte
    // edits on the two pages apart, and AjustaPaineisTributo reaches only the first kind.
    const std::string s = a.Sufixo, n = p.Nome;
    auto painel = [&](const std::string& nome, const std::string& pai) {
        t.push_back({tributoGerado<ui::TPanel>(forms::PainelSemBorda), nome, pai, "", "", Line()});
    };
    // Pushes a caption and then its editor under the same parent, so the two stay together
    // whatever is added around them. `kind` is moved from, so a caller cannot use one Kind for two
    // pairs through a moved argument.
    auto par = [&](const std::string& pai, const std::string& rotulo, const std::string& lbl, const std::string& nome,
                   Kind kind, int largura) {
        t.push_back({tributoGerado<ui::TLabel>(), lbl, pai, rotulo, "", ui::table::Caption()});
        t.push_back({std::move(kind), nome, pai, "", "", Editor(largura)});
    };
    // The FGTS identification and the seal with its digit, on one line of group `g`.
    auto fgtsCampos = [&](const std::string& g, const std::string& fim, bool rotuloId) {
        if (rotuloId)
            t.push_back({tributoGerado<ui::TLabel>(), "lblIdFgts" + fim, g, "Identificação do FGTS", "", Beside()});
        t.push_back({edicao("ID_FGTS", 20), "dbeIdFgts" + fim, g, "", "", Beside(14)});
        t.push_back({tributoGerado<ui::TLabel>(), "lblLacre" + fim, g, "Lacre Conectividade Social", "", Beside()});
        t.push_back({edicao("NUMERO_LACRE_CONECT_SOCIAL", 20), "dbeLacre" + fim, g, "", "", Beside(10)});
        t.push_back({tributoGerado<ui::TLabel>(), "lblDigitoLacre" + fim, g, "-", "", Beside()});
        t.push_back({edicao("DIGITO_LACRE_CONECT_SOCIAL", 2), "dbeDigitoLacre" + fim, g, "", "", Beside(3)});
        t.push_back({Spring(), "", g, "", "", Beside()});
    };
    auto codigoPagamento = [&](const std::string& pai, const char* rotulo) {
        const MembroCodigoPagamento* m = nullptr;
        // The search does not stop at the first hit, so if several members fit the bank and layout
        // the last one in the list wins. A member marked Qualquer fits either layout; with no fit,
        // no row is added.
        for (const MembroCodigoPagamento& x : MembrosCodigoPagamento())
            if (x.Banco == a.Banco && (x.Leiaute == LeiauteAba::Qualquer || x.Leiaute == a.Leiaute))
                m = &x;
        if (!m)
            return;
        // The panel takes its name from the member and not from NomePainelTributo. Showing and
        // hiding on a tax page goes through NomePainelTributo, so the two names must agree for the
        // panel to react.
        painel(m->Painel, pai);
        const std::string g = std::string("grp") + m->Edicao;
        t.push_back({tributoGerado<ui::TLabel>(), m->Rotulo, m->Painel, rotulo, "", ui::table::Caption()});
        t.push_back({Group(), g, m->Painel, "", "", Editor()});
        // Leaving the edit starts the lookup, and F3 in it presses the search button. Both
        // handlers find their member from the sender's name, so the control must carry m->Edicao
        // exactly.
        t.push_back({edicao("CODIGO_PARAMETRO_PAG_INSS", 10),
                     m->Edicao,
                     g,
                     "",
                     "",
                     Beside(8),
                     {Exit(*this, &F::CodigoPagamentoExit), ui::table::KeyDown(*this, &F::CodigoPagamentoKeyDown)}});
        t.push_back({tributoGerado<ui::TSpeedButton>(forms::BotaoLupa), m->Pesquisa, g, "", "Pesquisa Código Pagamento",
                     Beside(), On(*this, &F::CodigoPagamentoClick)});
        t.push_back({tributoGerado<ui::TDBText>([](ui::TDBText& x) {
                         x.SetDataField("DESCRICAO_PARAMETRO_PAG_INSS");
                         x.SetAutoSize(false);
                     }),
                     m->Descricao, g, "", "", Beside(26)});
        t.push_back({Spring(), "", g, "", "", Beside()});
    };
    // The contributor: its type on one line across the page, then two columns.
    auto contribuinte = [&](const std::string& fim, TipoPagina tipo, const std::string& esquerda,
                            const std::string& direita) {
        // The values depend on bank, layout and page type while the captions are the same list
        // throughout, so one caption may be stored as different values on different pages.
        t.push_back(
            {escolha(ItensTipoContribuinte(), ValoresTipoContribuinte(a.Banco, cnab, tipo), "TIPO_CONTRIBUINTE", 8),
             "rgTipoContribuinte" + fim, n, "Tipo de Identificação do Contribuinte", "", Line()});
        const std::string g = "grpTributo" + fim;
        // The two column groups are children of this one, which is why it is pushed first. The
        // caller chooses their names and goes on adding rows to them after this lambda returns.
        t.push_back({Group(), g, n, "", "", Line(), {}, Across()});
        t.push_back({Group(), esquerda, g, "", "", Line()});
        t.push_back({Group(), direita, g, "", "", Line()});
        par(esquerda, "Identificação Contribuinte", "lblIdContribuinte" + fim, "dbeIdContribuinte" + fim,
            edicao("ID_CONTRIBUINTE", 20, true), 20);
        par(esquerda, "Nome Contribuinte", "lblNomeContribuinte" + fim, "dbeNomeContribuinte" + fim,
            edicao("NOME_CONTRIBUINTE", 100, true), 30);
    };

    switch (p.Tipo) {
    case TipoPagina::Tributo: {
        const PaginaTributoBanco* def = PaginaTributoDoBanco(a.Banco, cnab);
        if (!def)
            return;
        const std::string esq = "grpTributoEsq" + s, dir = "grpTributoDir" + s;
        contribuinte(s, TipoPagina::Tributo, esq, dir);
        // Bank 409 gets fixed control names instead of the suffix pattern, because its key handler
        // and AjustaPaineisTributo look up psqCodPagGPSUnb literally. The column behind the edit
        // is the same as in the other branch.
        if (a.Banco == 409) {
            // The revenue code from the social-security code list.
            t.push_back({tributoGerado<ui::TLabel>(), "lblCodReceitaUnb", esq, "Código Receita (Tributo)", "",
                         ui::table::Caption()});
            t.push_back({Group(), "grpCodReceitaUnb", esq, "", "", Editor()});
            t.push_back({edicao("CODIGO_RECEITA_TRIBUTO", 10, true), "dbeCodReceitaUnb", "grpCodReceitaUnb", "", "",
                         Beside(10), ui::table::KeyDown(*this, &F::dbeCodReceitaUnbKeyDown)});
            t.push_back({tributoGerado<ui::TSpeedButton>(forms::BotaoLupa), "psqCodPagGPSUnb", "grpCodReceitaUnb", "",
                         "Pesquisa Código de Pagamento da GPS", Beside(), On(*this, &F::psqCodPagGPSUnbClick)});
            t.push_back({Spring(), "", "grpCodReceitaUnb", "", "", Beside()});
        } else {
            par(esq, "Código Receita (Tributo)", "lblCodReceitaTributo" + s, "dbeCodReceitaTributo" + s,
                edicao("CODIGO_RECEITA_TRIBUTO", 10, true), 10);
        }
        // The panels come in the order of the bank's definition, and that order holds within the
        // left and the right column separately. Hiding happens later, so a panel that only some
        // forms of payment need must still be listed here.
        for (PainelTributo x : def->Paineis) {
            const std::string pn = NomePainelTributo(x, s);
            // The identification panels on the left, the values and kinds on the right.
            const bool esquerda = x == PainelTributo::Referencia || x == PainelTributo::CodigoPagamento ||
                x == PainelTributo::Exercicio || x == PainelTributo::Fgts;
            const std::string coluna = esquerda ? esq : dir;
            // A whole panel with one caption and one edit. For Parcela on a tab with suffix BB it
            // makes lblParcelaTributoBB and dbeParcelaTributoBB, inside the panel
            // NomePainelTributo names. `maximo` stays 0 for the money columns, which leaves their
            // length unset.
            auto simples = [&](const char* rotulo, const std::string& nome, const char* coluna_, int largura,
                               int maximo = 0) {
                painel(pn, coluna);
                par(pn, rotulo, "lbl" + nome + s, "dbe" + nome + s, edicao(coluna_, maximo), largura);
            };
            switch (x) {
            case PainelTributo::Referencia:
                painel(pn, coluna);
                par(pn, "Nº Referência (Tributo)", "lblReferenciaTributo" + s, "dbeReferenciaTributo" + s,
                    tributoGerado<ui::TDBEdit>([unb = a.Banco == 409](ui::TDBEdit& e) {
                        e.SetDataField("NUMERO_REFERENCIA_TRIBUTO");
                        e.SetEnabled(!unb);
                    }),
                    20);
                break;
            case PainelTributo::CodigoPagamento:
                codigoPagamento(coluna, "Código Pagamento");
                break;
            // Laid out by hand instead of with fgtsCampos: in this narrow column the captions have
            // rows of their own, and only the seal number and its digit share a line.
            case PainelTributo::Fgts: {
                painel(pn, coluna);
                t.push_back({tributoGerado<ui::TLabel>(), "lblIdFgts" + s, pn, "Identificação do FGTS", "",
                             ui::table::Caption()});
                t.push_back({edicao("ID_FGTS", 20), "dbeIdFgts" + s, pn, "", "", Editor(14)});
                const std::string g = "grpLacre" + s;
                t.push_back({tributoGerado<ui::TLabel>(), "lblLacre" + s, pn, "Lacre Conectividade Social", "",
                             ui::table::Caption()});
                t.push_back({Group(), g, pn, "", "", Editor()});
                t.push_back({edicao("NUMERO_LACRE_CONECT_SOCIAL", 20), "dbeLacre" + s, g, "", "", Beside(10)});
                t.push_back({tributoGerado<ui::TLabel>(), "lblDigitoLacre" + s, g, "-", "", Beside()});
                t.push_back({edicao("DIGITO_LACRE_CONECT_SOCIAL", 2), "dbeDigitoLacre" + s, g, "", "", Beside(3)});
                t.push_back({Spring(), "", g, "", "", Beside()});
                break;
            }
            case PainelTributo::Exercicio:
                painel(pn, coluna);
                // The label's name comes from NomeRotuloExercicio because it does not follow the
                // suffix pattern on every tab; AjustaPaineisTributo uses the same function to
                // change the caption.
                par(pn, "Exercício", NomeRotuloExercicio(s), "dbeExercicio" + s, edicao("EXERCICIO"), 12);
                break;
            case PainelTributo::Parcela:
                simples("Número da Parcela / Notificação", "ParcelaTributo", "NUMERO_PARCELA_NOTIFICACAO", 14, 20);
                break;
            case PainelTributo::Receita:
                simples("Valor Receita Bruta Acumulada", "ReceitaBruta", "VALOR_RECEITA_BRUTA_ACUMULADA", 14);
                break;
            case PainelTributo::Ie:
                simples("Inscrição Estadual / Cód. Município / N° Declaração", "IeTributo", "INSCRICAO_ESTADUAL", 14,
                        20);
                break;
            case PainelTributo::DividaAtiva:
                simples("Código Dívida Ativa / N° Etiqueta", "DividaAtiva", "CODIGO_DIVIDA_ATIVA", 14, 20);
                break;
            case PainelTributo::OutrasEntidades:
                simples("Valor Outras Entidades", "ValorOutrasEntidades", "VALOR_OUTRAS_ENTIDADES", 14);
                break;
            case PainelTributo::Honorario:
                simples("Valor Honorário", "Honorario", "VALOR_HONORARIO", 14);
                break;
            case PainelTributo::TipoServico:
                // The bank's service types: its fixed list, or the list the database holds for it.
                painel(pn, coluna);
                par(pn, "Tipo do Serviço / Tipo do Pagamento", "lblTipoServicoTributo" + s, "cmbTipoServicoTributo" + s,
                    tributoGerado<ui::TDBLookupComboBox>(
                        [this, listado = def->ServicoListado](ui::TDBLookupComboBox& c) {
                            c.SetDataField("FINALIDADE_DOC");
                            c.SetListSource(listado ? &ctx_.FinalidadesDoc : &DS_TipoServicoTributo);
                            c.SetKeyField("FINALIDADE_DOC");
                            c.SetListField("DESCRICAO_FINALIDADE_DOC");
                        }),
                    24);
                break;
            case PainelTributo::TipoDocumento:
                painel(pn, coluna);
                t.push_back(
                    {tributoGerado<ui::TLabel>(), "lblTipoDocUnb", pn, "Tipo Documento", "", ui::table::Caption()});
                t.push_back({Group(), "grpTipoDocUnb", pn, "", "", Editor()});
                t.push_back({edicao("TIPO_DOCUMENTO", 2), "dbeTipoDocUnb", "grpTipoDocUnb", "", "", Beside(4),
                             ui::table::KeyDown(*this, &F::dbeTipoDocUnbKeyDown)});
                t.push_back({tributoGerado<ui::TSpeedButton>(forms::BotaoLupa), "psqTipoDocUnb", "grpTipoDocUnb", "",
                             "Pesquisa Tipo Documento", Beside(), On(*this, &F::psqTipoDocUnbClick)});
                t.push_back({Spring(), "", "grpTipoDocUnb", "", "", Beside()});
                break;
            }
        }
        break;
    }
    case TipoPagina::Ipva: {
        const std::string esq = "grpIpvaEsq" + n, dir = "grpIpvaDir" + n;
        contribuinte(n, TipoPagina::Ipva, esq, dir);
        par(esq, "Renavam", "lblRenavam" + n, "dbeRenavam" + n, edicao("RENAVAM", 20), 14);
        // Only bank 33 has this second number; it fills its own column and does not replace
        // RENAVAM.
        if (a.Banco == 33)
            par(dir, "Novo Renavam", "lblNovoRenavam" + n, "dbeNovoRenavam" + n, edicao("NOVO_RENAVAM", 20), 14);
        par(dir, "Unidade Federativa", "lblUF" + n, "dbeUF" + n, edicao("UNIDADE_FEDERATIVA", 2, true), 4);
        par(dir, "Código Município", "lblMunicipio" + n, "dbeMunicipio" + n, edicao("CODIGO_MUNICIPIO", 10), 10);
        par(dir, "Placa", "lblPlaca" + n, "dbePlaca" + n, edicao("PLACA", 10, true), 10);
        // The length is fixed at 4 here. The adjustment in AjustaPaineisTributo targets the edit
        // ending in the tab suffix, not this one ending in the page name.
        par(esq, "Exercício/Ano Base (AAAA)", "lblExercicio" + n, "dbeExercicio" + n, edicao("EXERCICIO", 4), 6);
        // An empty list leaves out the panel as well as the choice, so no empty frame shows. The
        // choice is stored in NUMERO_PARCELA_NOTIFICACAO, the column the tax page's instalment
        // edit also uses.
        if (const auto& parcelas = ParcelasIpva(a.Banco, cnab); !parcelas.empty()) {
            const std::string pn = "pnlParcelaIpva" + s;
            painel(pn, n);
            t.push_back(
                {escolha(parcelas, "NUMERO_PARCELA_NOTIFICACAO", 5), "rgParcelaIpva" + s, pn, "Parcela", "", Line()});
        }
        break;
    }
    case TipoPagina::Contas:
    case TipoPagina::Boleto:
        // The FGTS box: on the collection-slip page of BB and Banco Real, with its identification
        // and seal on the bills pages of Sicoob, Sofisa and Banrisul.
        for (const CaixaFgts& c : CaixasFgts()) {
            // Pages are matched by name alone, without comparing the bank, so a page name in
            // CaixasFgts must belong to one bank's tab only.
            if (n != c.Pagina)
                continue;
            const std::string g = std::string("grp") + c.Nome;
            t.push_back({Group(), g, n, "", "", Line()});
            t.push_back({caixaFgts(), c.Nome, g, "Pagamento de FGTS", "", Beside(), On(*this, &F::CaixaFgtsChange)});
            if (p.Tipo == TipoPagina::Contas)
                fgtsCampos(g, n, true);
            else
                t.push_back({Spring(), "", g, "", "", Beside()});
        }
        break;
    case TipoPagina::Credito:
        // Here the member's panel hangs directly on the page instead of in a tax column;
        // AjustaPaineisTributo shows it for form 34 only.
        if (a.Banco == 399)
            codigoPagamento(n, "Código Pagamento INSS");
        break;
    default:
        break;
    }
}

// Brings the visible tab in line with the current row, and must run again after the bank, the form
// of payment or the FGTS mark changes. It stops early if the rows are closed or no tab fits the
// bank, leaving the controls as they were.
void F::AjustaPaineisTributo()
{
    db::Query& q = ctx_.Linhas;
    if (!q.Active())
        return;
    // A null bank is passed on as no value and not as 0, so AbaDoBanco can tell a row without a
    // bank from one with a bank number.
    const std::optional<std::size_t> i =
        AbaDoBanco(q.FieldByName("CODIGO_BANCO_MODALIDADE").IsNull()
                       ? std::nullopt
                       : std::optional<int>(static_cast<int>(q.FieldByName("CODIGO_BANCO_MODALIDADE").AsFloat())),
                   ctx_.LeiautePagFor);
    if (!i)
        return;
    const AbaBanco& def = AbasBanco()[*i];
    const std::string codigo = sys::trim(q.FieldByName("MODALIDADE_PAGAMENTO").AsString());
    const bool cnab = ctx_.LeiautePagFor == kLeiauteCnab240;
    // The tax service types of the bank whose tab shows.
    const std::string servicos = SqlServicosTributo(def.Banco, cnab);
    // The statement text serves as the key of what is loaded: moving between rows of the same bank
    // and layout keeps the open list, and a different statement closes the query, replaces the
    // text and opens it again.
    if (!Q_TipoServicoTributo.Active() || sys::trim(Q_TipoServicoTributo.SQL().Text()) != servicos) {
        Q_TipoServicoTributo.Close();
        PreparaConsulta(Q_TipoServicoTributo, servicos);
        Q_TipoServicoTributo.Open();
    }
    // A name without a control is passed over, which lets the code below ask for panels or buttons
    // a tab was not given.
    auto visivel = [&](const std::string& nome, bool v) {
        if (auto* c = ctx_.Controle<ui::TControl>(nome))
            c->SetVisible(v);
    };
    // HSBC's payment code goes with the federal-tax form; Unibanco's GPS search with its GPS.
    if (def.Banco == 399)
        visivel("pnlCodigoPagamentoHSBC", codigo == "34");
    if (def.Banco == 409)
        visivel("psqCodPagGPSUnb", codigo == "07");
    // Limited to banks 1 and 356, whose box depends on the form: with code 11 it shows, with
    // another it is hidden. The boxes of other banks are not touched here.
    for (const CaixaFgts& c : CaixasFgts())
        if (c.Banco == def.Banco && (c.Banco == 1 || c.Banco == 356))
            visivel(c.Nome, codigo == "11");
    // With no result the method ends here, but the service list and the single controls above have
    // already been adjusted. The panels then keep the state the previous form left.
    const auto p = PaineisTributo(def.Banco, cnab, codigo, q.FieldByName("PAGAMENTO_FGTS").AsFloat() == 1);
    if (!p)
        return;
    const std::string s = def.Sufixo;
    // The map holds only the panels the form decides on, so one missing from it keeps its
    // visibility; it is not hidden by default.
    for (const auto& [painel, v] : p->Visivel)
        visivel(NomePainelTributo(painel, s), v);
    if (!p->RotuloExercicio.empty())
        if (auto* l = ctx_.Controle<ui::TLabel>(NomeRotuloExercicio(s)))
            l->SetCaption(p->RotuloExercicio);
    // A length of 0 means no change, so the limit set for an earlier form stays in force until a
    // form brings its own.
    if (p->TamanhoExercicio > 0)
        if (auto* e = ctx_.Controle<ui::TDBEdit>("dbeExercicio" + s))
            e->SetMaxLength(p->TamanhoExercicio);
    if (p->ReferenciaHabilitada)
        for (const std::string& nome : {"lblReferenciaTributo" + s, "dbeReferenciaTributo" + s})
            if (auto* c = ctx_.Controle<ui::TControl>(nome))
                c->SetEnabled(*p->ReferenciaHabilitada);
    // This comes after the test for code 07 on the same button, so when a value is present it has
    // the last word.
    if (p->PesquisaGps)
        visivel("psqCodPagGPSUnb", *p->PesquisaGps);
    // The tab is found by name and may have no payee panel, hence the null test. Nothing in this
    // method shows the panel again.
    if (p->OcultaFavorecido)
        for (AbaControles& a : ctx_.Abas)
            if (a.Aba->Name() == def.Nome && a.Favorecido)
                a.Favorecido->SetVisible(false);
}

// Looks up the typed code and writes the outcome into the row. It runs when the edit is left and
// is also called by CodigoPagamentoClick, with the edit as sender. An unknown sender, a row not
// being edited, or an empty or zero code ends it without a lookup.
void F::CodigoPagamentoExit(ui::Component* Sender)
{
    const MembroCodigoPagamento* m = Sender ? MembroCodigoPagamentoDe(Sender->Name()) : nullptr;
    db::Query& q = ctx_.Linhas;
    if (!m || !q.Active() || !emEdicaoTributo(q))
        return;
    const std::string codigo = sys::trim(q.FieldByName("CODIGO_PARAMETRO_PAG_INSS").AsString());
    if (!ConsultaCodigoPagamento(codigo))
        return;
    ResultadoCodigoPagamento r;
    // The database work and the outcome stay inside the try, while the message and the writes come
    // after it. A failed query thus cannot be mistaken for a code that was not found, which would
    // write to the row.
    try {
        std::optional<ParametroInss> achado;
        if (m->Hsbc) {
            const db::Variant d = BuscaCampo("ZEPTA_RH.PARAMETRO_PAGAMENTO_INSS", "DESCRICAO", "CODIGO", codigo);
            // A null description counts as not found. The second query then fetches the id, and a
            // null id becomes an empty text while the code still counts as found.
            if (!d.isNull()) {
                const db::Variant id =
                    BuscaCampo("ZEPTA_RH.PARAMETRO_PAGAMENTO_INSS", "ID_PARAMETRO_PAGAMENTO_INSS", "CODIGO", codigo);
                achado = ParametroInss {id.isNull() ? "" : id.asText(), d.asText()};
            }
        } else {
            // The code is bound as a whole number; a code that is not one names no row.
            long long n = 0;
            // The whole text must be consumed: 0012 gives 12, but 12A stops at the A and is
            // refused, as is a number too large for long long. `achado` then stays empty and the
            // case is handled as a code without a row, with no query sent.
            const auto [fim, erro] = std::from_chars(codigo.data(), codigo.data() + codigo.size(), n);
            if (erro == std::errc() && fim == codigo.data() + codigo.size()) {
                db::Query consulta;
                PreparaConsulta(consulta, SqlCodigoPagamento);
                consulta.ParamByName("CODIGO_PARAMETRO_PAG_INSS").SetAsInteger(n);
                consulta.Open();
                if (!consulta.IsEmpty())
                    achado = ParametroInss {consulta.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").AsString(),
                                            consulta.FieldByName("DESCRICAO").AsString()};
            }
        }
        r = ResultadoDoCodigoPagamento(m->Hsbc, achado);
    } catch (const std::exception& e) {
        // The lookup's failure leaves the row as it was; it is logged, not shown.
        std::cerr << "F_Titulo_Pagar_Detalhe_Modalidade: payment code " << codigo << " was not looked up: " << e.what()
                  << '\n';
        return;
    }
    if (r.Avisa)
        ui::MessageDlg(MsgCodigoPagamentoNaoLocalizado, ui::MsgDlgType::Error, ui::mbOK);
    // The writes are applied in both cases, found or not, so what an unknown code does to the row
    // is decided in ResultadoDoCodigoPagamento.
    ctx_.AplicaEscritas(r.Escritas);
}

// Opens the search for the member whose button was pressed. Cancelling returns null before the row
// is put into edit mode, so a cancelled search leaves no pending change.
void F::CodigoPagamentoClick(ui::Component* Sender)
{
    const MembroCodigoPagamento* m = Sender ? MembroCodigoPagamentoDe(Sender->Name()) : nullptr;
    db::Query& q = ctx_.Linhas;
    if (!m || !q.Active())
        return;
    auto* edicao = ctx_.Controle<ui::TDBEdit>(m->Edicao);
    FocaSePuder(edicao);
    // The list searched by its description, as containing what is typed.
    const db::Variant v = forms::PesquisaGlobal(SqlPesquisaCodigoPagamento, {}, 1, 2, 3, forms::pgWordSearch);
    if (v.isNull())
        return;
    // Edit mode has to come first, both for the field write and because CodigoPagamentoExit
    // returns at once when the row is not being edited.
    if (!emEdicaoTributo(q))
        q.Edit();
    q.FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString(sys::trim(v.asText()));
    // The edit is passed as sender so the lookup finds the same member by name and fills in the
    // rest of the row as if the code had been typed.
    CodigoPagamentoExit(edicao);
}

void F::CodigoPagamentoKeyDown(ui::Component* Sender, ui::Key& Key, ui::ShiftState)
{
    const MembroCodigoPagamento* m = Sender ? MembroCodigoPagamentoDe(Sender->Name()) : nullptr;
    if (!m || Key != ui::VK_F3)
        return;
    auto* b = ctx_.Controle<ui::TSpeedButton>(m->Pesquisa);
    // The F3 key normally works only when the button itself could be pressed; the member marked
    // Hsbc skips that test and opens the search regardless.
    if (b && (m->Hsbc || (b->Enabled() && b->Showing())))
        b->Click();
}

// A social-security code chosen from the list: column `coluna` of its row into the row's column.
void F::pesquisaCodigosGps(const char* edicao, int coluna, const char* campo)
{
    db::Query& q = ctx_.Linhas;
    FocaSePuder(ctx_.Controle<ui::TDBEdit>(edicao));
    const db::Variant v = forms::PesquisaGlobal(SQL_CodigosGps, {}, coluna, 1, 1, forms::pgSingle);
    // The row set is checked after the dialog closes, so without open rows the list can still be
    // viewed but the choice is dropped.
    if (v.isNull() || !q.Active())
        return;
    if (!emEdicaoTributo(q))
        q.Edit();
    q.FieldByName(campo).SetAsString(v.asText());
}

// Both buttons open the same list and differ in the column they take: 1 for the revenue code here,
// 3 for the identifier kind below. Each fills one field only, so choosing a code does not set the
// kind.
void F::psqCodPagGPSUnbClick(ui::Component*) { pesquisaCodigosGps("dbeCodReceitaUnb", 1, "CODIGO_RECEITA_TRIBUTO"); }

void F::psqTipoDocUnbClick(ui::Component*) { pesquisaCodigosGps("dbeTipoDocUnb", 3, "TIPO_DOCUMENTO"); }

void F::dbeCodReceitaUnbKeyDown(ui::Component*, ui::Key& Key, ui::ShiftState)
{
    // AjustaPaineisTributo hides this button for some forms of payment, and the Showing test makes
    // F3 do nothing then.
    if (auto* b = ctx_.Controle<ui::TSpeedButton>("psqCodPagGPSUnb"); b && Key == ui::VK_F3 && b->Showing())
        b->Click();
}

void F::dbeTipoDocUnbKeyDown(ui::Component*, ui::Key& Key, ui::ShiftState)
{
    if (auto* b = ctx_.Controle<ui::TSpeedButton>("psqTipoDocUnb"); b && Key == ui::VK_F3 && b->Showing())
        b->Click();
}

// Carries a tick into the row and has the screen set up again. It returns when the row is not
// being edited, so a change of the box alone cannot write to it.
void F::CaixaFgtsChange(ui::Component* Sender)
{
    db::Query& q = ctx_.Linhas;
    auto* caixa = dynamic_cast<ui::TDBCheckBox*>(Sender);
    if (!caixa || !q.Active() || !emEdicaoTributo(q))
        return;
    // The box's state is the row's before the page set-up reads it.
    const bool fgts = caixa->Checked();
    q.FieldByName("PAGAMENTO_FGTS").SetAsInteger(fgts ? 1 : 0);
    // The contributor type is only replaced when the function returns one. The insert state is
    // passed in so that an existing row keeps the type it was saved with.
    if (auto tipo = TipoContribuinteDoFgts(q.State() == db::DataSetState::Insert, fgts))
        q.FieldByName("TIPO_CONTRIBUINTE").SetAsString(*tipo);
    // Must stay last: the panels depend on PAGAMENTO_FGTS, so refreshing before the writes above
    // would show them for the previous tick.
    ctx_.MostraFormaLancamento();
}

} // namespace zepta::payables
