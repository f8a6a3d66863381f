#include "module/forms/U_PesquisaGlobal5Report.h"

#include "module/common/U_Consulta.h"
#include "module/forms/BarrasFerramentas.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <stdexcept>

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// Highlight blue of a selected row.
constexpr ui::Color kAzulSelecao = ui::Color(0x6A240A); // RGB(10, 36, 106)

enum ModoMarca { Marca = 1, Desmarca = 0, Inverte = 2 };

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(ui::Component* owner)
    : ui::TForm(owner)
    , DataSource1(&Query)
{
    SetName("F_PesquisaGlobal5Report");
    SetCaption("Pesquisa ");
    SetClientWidth(526);
    SetClientHeight(380);
    SetPosition(ui::FormPosition::ScreenCenter);
    PreparaConsulta(Query, "Query", "");
    Query.SetCachedUpdates(true);
    // Ticks live in memory only: the update object writes nothing.
    UpdateSQL1.ModifySQL().Add("/* as marcas ficam na memória */");
    Query.SetUpdateObject(&UpdateSQL1);

    using namespace ui::table;
    using F = TF_PesquisaGlobal5Report;
    const Table barra = MenusEBarraDePesquisa(*this, On(&F::B_OKClick), On(&F::B_CancelaClick));
    const auto botao = [](ui::TSpeedButton& b) { b.SetFlat(true); };
    Build(*this,
          Join({barra,
                {
                    {New(B_Localizar, [](ui::TSpeedButton& b) { b.SetEnabled(false); }),
                     "B_Localizar",
                     "ToolBar1",
                     "&Localizar",
                     "Localiza um registro",
                     {},
                     On(&F::B_LocalizarClick)},
                    {New(Panel1), "Panel1", "", "", "", Line()},
                    {New(ComboBox1, ListaDaBarra), "ComboBox1", "Panel1", "", "", Beside(18)},
                    {New(ComboBox2, ListaDaBarra), "ComboBox2", "Panel1", "", "", Beside(12)},
                    {New(Word_Search,
                         [this](ui::TEdit& e) {
                             e.SetTabStop(true);
                             e.SetPopupMenu(PopupMenu2);
                         }),
                     "Word_Search", "Panel1", "", "", Beside(10).Stretched(),
                     When(&ui::TCustomEdit::OnChange, &F::Word_SearchChange)},
                    {New(RB_Maiusculas, [](ui::TRadioButton& r) { r.SetChecked(true); }), "RB_Maiusculas", "Panel1",
                     "&Maiúsculas", "", Line()},
                    {New(RB_Minusculas), "RB_Minusculas", "Panel1", "Mi&núsculas", "", Beside()},
                    {New(RB_Identico), "RB_Identico", "Panel1", "&Idêntico", "", Beside()},
                    {Spring(), "", "Panel1", "", "", Beside()},
                    {New(pnlAtivo), "pnlAtivo", "Panel1", "", "", Beside(), {}, Lines()},
                    {New(ckAtivos, [](ui::TCheckBox& c) { c.SetChecked(true); }), "ckAtivos", "pnlAtivo", "Ativos", "",
                     Line(), On(&F::ckAtivosClick)},
                    {New(ckInativos), "ckInativos", "pnlAtivo", "Inativos", "", Beside(), On(&F::ckAtivosClick)},
                    {New(cxGrid1), "cxGrid1", "", "", "", Fill(10, 60)},
                    {New(pnlMultiplasSelecao), "pnlMultiplasSelecao", "", "", "", Line()},
                    {New(btnSelecionarTodos, botao), "btnSelecionarTodos", "pnlMultiplasSelecao", "Selecionar Todos",
                     "Selecionar Todos", Line(), On(&F::btnSelecionarTodosClick)},
                    {New(btnDesmarcarTodos, botao), "btnDesmarcarTodos", "pnlMultiplasSelecao", "Desmarcar Todos",
                     "Desmarcar Todos", Beside(), On(&F::btnDesmarcarTodosClick)},
                    {New(btnInverterSelecao, botao), "btnInverterSelecao", "pnlMultiplasSelecao", "Inverter Seleção",
                     "Inverter Seleção", Beside(), On(&F::btnInverterSelecaoClick)},
                    {Spring(), "", "pnlMultiplasSelecao", "", "", Beside()},
                    // F3 and Enter in the text search even while the bar's button is off.
                    Bind("Localizar1", On(&F::B_LocalizarClick)),
                    Bind("Localizar2", On(&F::B_LocalizarClick)),
                }}),
          Flush());
    ComboBox2->SetItems({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"});
    pnlAtivo->SetBevelOuter(ui::TPanel::Bevel::None);
    pnlMultiplasSelecao->SetBevelOuter(ui::TPanel::Bevel::None);

    cxGrid1DBTableView1 = ui::Make<ui::TcxGridDBTableView>(this, "cxGrid1DBTableView1");
    cxGrid1DBTableView1->SetDataSource(&DataSource1);
    cxGrid1DBTableView1->OptionsView.GroupByBox = false;
    cxGrid1DBTableView1->OptionsData.Inserting = false;
    cxGrid1DBTableView1->OptionsData.Deleting = false;
    cxGrid1->SetActiveView(cxGrid1DBTableView1);
    cxGrid1->SetPopupMenu(PopupMenu1);
    grdColunSelecionado = cxGrid1DBTableView1->CreateColumn("grdColunSelecionado");
    grdColunSelecionado->Properties.Kind = ui::EditorKind::CheckBox;
    grdColunSelecionado->Properties.ValueChecked = "1";
    grdColunSelecionado->Properties.ValueUnchecked = "0";
    // The tick is the one cell a person changes (a click or the space bar on it).
    grdColunSelecionado->SetEditable(true);
    for (std::size_t i = 0; i < grdColunas.size(); ++i) {
        grdColunas[i] = cxGrid1DBTableView1->CreateColumn("grdColuna" + std::to_string(i + 1));
        grdColunas[i]->SetEditable(false);
        grdColunas[i]->Properties.ReadOnly = true;
        grdColunas[i]->HeaderAlignmentHorz = ui::Alignment::Center;
    }
    grdAtivo = cxGrid1DBTableView1->CreateColumn("grdAtivo");
    grdAtivo->SetVisible(false);
    Build(*this,
          {Bind("cxGrid1DBTableView1",
                {When(&ui::TcxGridDBTableView::OnCellDblClick, &F::LinhaDuploClique),
                 When(&ui::TcxGridDBTableView::OnCustomDrawCell, &F::cxGrid1DBTableView1CustomDrawCell)})});
    OnShow = [this](ui::Component* s) { FormShow(s); };
}

// Selected rows in the selection blue; with the active filter shown, inactive rows in red.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(ui::TcxGridDBTableView& View, int Linha,
                                                                 ui::TcxGridDBColumn&, ui::CellStyle& Estilo)
{
    if (Estilo.selected) {
        Estilo.color = kAzulSelecao;
        Estilo.fontColor = ui::clWhite;
        return;
    }
    Estilo.fontColor = ui::clBlack;
    if (pnlAtivo->Visible() && !campoAtivo_.empty() && View.Value(Linha, *grdAtivo).asText() != "1")
        Estilo.fontColor = ui::clRed;
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report()
{
    cxGrid1DBTableView1->SetDataSource(nullptr);
    if (F_PesquisaGlobal5Report == this)
        F_PesquisaGlobal5Report = nullptr;
}

ModoCaixa TF_PesquisaGlobal5Report::Modo() const { return ModoDaBarra(*RB_Minusculas, *RB_Identico); }

void TF_PesquisaGlobal5Report::AbreComando(const std::string& linhaWhere)
{
    Query.Close();
    std::vector<std::string> linhas {"SELECT T.*  FROM (", parametrosPesquisa.Sql, ") T ", kMarcaWhere};
    if (!linhaWhere.empty())
        linhas.push_back(linhaWhere);
    linhas.emplace_back(kMarcaOrderBy);
    Query.SQL().SetLines(std::move(linhas));
}

std::optional<std::vector<std::string>> TF_PesquisaGlobal5Report::Open()
{
    // The parameters go back to their defaults whatever happens; a caller sets them anew.
    struct Reinicia {
        TF_PesquisaGlobal5Report& f;
        ~Reinicia()
        {
            f.parametrosPesquisa = TParametrosPesquisa {};
            f.Query.Close();
        }
    } reinicia {*this};

    Prepara();
    if (ShowModal() != ui::mrOk)
        return std::nullopt;
    return Resultado();
}

void TF_PesquisaGlobal5Report::Prepara()
{
    const TParametrosPesquisa& p = parametrosPesquisa;
    const bool multipla = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->SetVisible(multipla);
    grdColunSelecionado->SetVisible(multipla);

    AbreComando("");
    Query.Open();

    // The active-flag column: the one named, or a column ATIVO the statement has.
    campoAtivo_ = sys::trim(p.nomeCampoAtivo);
    if (!campoAtivo_.empty()) {
        if (Query.FindField(campoAtivo_) == nullptr)
            throw std::invalid_argument("A coluna de situação \"" + campoAtivo_ + "\" não está na pesquisa.");
    } else if (sys::upperCase(p.Sql).find("ATIVO") != std::string::npos && Query.FindField("ATIVO") != nullptr) {
        campoAtivo_ = "ATIVO";
    }
    pnlAtivo->SetVisible(!campoAtivo_.empty());

    B_Localizar->SetVisible(true);
    Panel1->SetVisible(true);
    Localizar1->SetEnabled(true);
    const int desloca = multipla ? 0 : 1;
    std::vector<std::string> campos;
    for (int i = 0; i < Query.FieldCount(); ++i) {
        const std::string nome = Query.Fields(i).FieldName();
        const int coluna = i + desloca; // grid column: 0 the tick, 1 to 9 the data
        if (coluna == 0)
            grdColunSelecionado->SetFieldName(nome);
        else if (coluna <= int(grdColunas.size()))
            grdColunas[coluna - 1]->SetFieldName(nome);
        campos.push_back(nome);
    }
    for (int k = int(campos.size()) + desloca; k <= int(grdColunas.size()); ++k)
        grdColunas[k - 1]->SetFieldName("");
    grdAtivo->SetFieldName(campoAtivo_);
    if (multipla)
        grdColunSelecionado->SetCaption("");
    // The active column and the tick column are not searched nor shown as data.
    std::vector<std::string> pesquisaveis;
    for (const std::string& c : campos)
        if (sys::upperCase(c) != sys::upperCase(campoAtivo_) && !(multipla && sys::upperCase(c) == kColunaSelecao))
            pesquisaveis.push_back(c);
    for (auto* c : grdColunas) {
        const std::string nome = c->DataBinding.FieldName;
        const bool dado = !nome.empty() && sys::upperCase(nome) != sys::upperCase(campoAtivo_);
        c->SetVisible(dado);
        if (dado)
            c->SetCaption(Query.FieldByName(nome).DisplayName());
    }
    cxGrid1DBTableView1->OptionsView.ColumnAutoWidth = pesquisaveis.size() <= 3;
    ComboBox1->SetItems(pesquisaveis);
    const int campo = p.DefaultField - 1, op = p.DefaultOperator - 1;
    ComboBox1->SetItemIndex(campo >= 0 && campo < ComboBox1->ItemCount() ? campo : -1);
    ComboBox2->SetItemIndex(op >= 0 && op < ComboBox2->ItemCount() ? op : -1);
    SetTag(p.Style == pgWordSearch ? 1 : 0);
}

std::vector<std::string> TF_PesquisaGlobal5Report::Resultado()
{
    std::vector<std::string> r;
    if (!Query.Active() || Query.IsEmpty())
        return r;
    const int coluna = parametrosPesquisa.ResultField;
    if (!parametrosPesquisa.utilizaMultiplasSelecao) {
        if (coluna >= 1 && coluna <= Query.FieldCount())
            r.push_back(Query.Fields(coluna - 1).AsString());
        return r;
    }
    if (coluna < 0 || coluna >= Query.FieldCount())
        return r;
    Query.CheckBrowseMode();
    if (Query.RecordCount() == 1) {
        Query.First();
        r.push_back(Query.Fields(coluna).AsString());
        return r;
    }
    for (Query.First(); !Query.Eof(); Query.Next())
        if (Query.FieldByName(kColunaSelecao).AsString() == "1")
            r.push_back(Query.Fields(coluna).AsString());
    return r;
}

void TF_PesquisaGlobal5Report::FormShow(ui::Component*)
{
    if (Tag() == 1) {
        FocusControl(Word_Search);
        Word_Search->SelectAll();
    } else {
        FocusControl(cxGrid1);
    }
    ckAtivos->SetChecked(true);
    ckInativos->SetChecked(false);
    // The modal loop has not started: a single row found now does not close the dialog.
    if (Query.Active())
        Pesquisa(false);
}

void TF_PesquisaGlobal5Report::B_LocalizarClick(ui::Component*) { Pesquisa(true); }

void TF_PesquisaGlobal5Report::ckAtivosClick(ui::Component*) { Pesquisa(true); }

void TF_PesquisaGlobal5Report::Pesquisa(bool confirmaUmaLinha)
{
    const bool ativos = ckAtivos->Checked(), inativos = ckInativos->Checked();
    if (pnlAtivo->Visible() && !ativos && !inativos) {
        ui::MessageDlg("Informe uma das situações, \"Ativo\" ou \"Inativo\" !", ui::MsgDlgType::Information, ui::mbOK);
        return;
    }
    ui::ScopedCursor ampulheta(ui::crHourGlass);
    std::string linha;
    std::string valor;
    const int campo = ComboBox1->ItemIndex(), op = ComboBox2->ItemIndex();
    if (campo >= 0 && op >= 0) {
        const CondicaoPesquisa c =
            MontaCondicao(ComboBox1->Items()[campo], ComboBox2->Items()[op], Modo(), Word_Search->Text());
        linha = c.linha;
        valor = c.valor;
    }
    if (pnlAtivo->Visible() && ativos != inativos)
        linha += (linha.empty() ? "WHERE " : " AND ") + NomeEntreAspas(campoAtivo_) + (ativos ? " = 1 " : " = 0 ");
    AbreComando(linha);
    if (campo >= 0 && op >= 0)
        Query.ParamByName(kParametroPesquisa).SetAsString(valor);
    Query.Open();

    if (Query.IsEmpty())
        return;
    Query.First();
    if (confirmaUmaLinha && Query.RecordCount() == 1)
        B_OK->Click();
}

void TF_PesquisaGlobal5Report::MarcaTodas(int modo)
{
    if (!Query.Active() || Query.IsEmpty())
        return;
    const auto marca = Query.GetBookmark();
    for (Query.First(); !Query.Eof(); Query.Next()) {
        db::Field& sel = Query.FieldByName(kColunaSelecao);
        const int novo = modo == Inverte ? (sel.AsString() == "1" ? 0 : 1) : modo;
        Query.Edit();
        sel.SetAsInteger(novo);
        Query.Post();
    }
    Query.GotoBookmark(marca);
}

void TF_PesquisaGlobal5Report::btnSelecionarTodosClick(ui::Component*) { MarcaTodas(Marca); }
void TF_PesquisaGlobal5Report::btnDesmarcarTodosClick(ui::Component*) { MarcaTodas(Desmarca); }
void TF_PesquisaGlobal5Report::btnInverterSelecaoClick(ui::Component*) { MarcaTodas(Inverte); }

void TF_PesquisaGlobal5Report::LinhaDuploClique()
{
    if (!Query.Active() || Query.IsEmpty())
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query.Edit();
        Query.FieldByName(kColunaSelecao).SetAsInteger(1);
        Query.Post();
    }
    B_OK->Click();
}

void TF_PesquisaGlobal5Report::Word_SearchChange(ui::Component*)
{
    B_Localizar->SetEnabled(!Word_Search->Text().empty());
}

void TF_PesquisaGlobal5Report::B_OKClick(ui::Component*) { SetModalResult(ui::mrOk); }

void TF_PesquisaGlobal5Report::B_CancelaClick(ui::Component*) { SetModalResult(ui::mrCancel); }

} // namespace zepta::forms
