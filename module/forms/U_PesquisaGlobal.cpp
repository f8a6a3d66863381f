#include "module/forms/U_PesquisaGlobal.h"

#include "module/common/U_Consulta.h"
#include "module/forms/BarrasFerramentas.h"

#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

// Lower case of the ASCII letters only, so positions in it are positions in the text.
std::string minusculasAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

} // namespace

std::string OrdenaTextoPesquisa(const std::string& original, const std::string& campo)
{
    std::string texto = original;
    if (!texto.empty() && texto.back() == '\n')
        texto.pop_back();
    if (!texto.empty() && texto.back() == '\r')
        texto.pop_back();
    const std::string baixo = minusculasAscii(texto);
    const auto pw = baixo.find("where");
    const auto po = baixo.find("order by");

    std::string antes, condicao;
    if (pw != std::string::npos) {
        antes = texto.substr(0, pw);
        const auto ini = std::min(texto.size(), pw + 6);
        const auto fim = po != std::string::npos && po > pw ? po : texto.size();
        condicao = fim > ini ? texto.substr(ini, fim - ini) : std::string();
    } else if (po != std::string::npos) {
        antes = texto.substr(0, po);
    } else {
        antes = texto;
    }

    const std::string f = NomeEntreAspas(campo);
    const bool jaAscendente = original.find(" order by " + f + " ASC /* ORDER ASC */") != std::string::npos;
    // Blanks before the old "where" are not carried into the new text, so they do not pile up.
    while (!antes.empty() && antes.back() == ' ')
        antes.pop_back();
    std::string r = antes;
    if (const std::string c = sys::trim(condicao); !c.empty())
        r += " where " + c;
    r += " order by " + f + (jaAscendente ? " DESC /* ORDER DESC */" : " ASC /* ORDER ASC */");
    return r;
}

TF_PesquisaGlobal::TF_PesquisaGlobal(ui::Component* owner)
    : ui::TForm(owner)
    , DataSource1(&Query)
{
    SetName("F_PesquisaGlobal");
    SetCaption("Pesquisa ");
    SetClientWidth(426);
    SetClientHeight(336);
    Query.Name = "Query";
    NaBaseDados(Query);

    using namespace ui::table;
    using F = TF_PesquisaGlobal;
    const Table barra = MenusEBarraDePesquisa(*this, On(&F::B_OKClick), On(&F::B_CancelaClick));
    Build(*this,
          Join({barra,
                {
                    {New(Panel1, [this](ui::TPanel& p) { p.SetPopupMenu(PopupMenu2); }), "Panel1", "", "", "", Line()},
                    {New(Word_Search, [](ui::TEdit& e) { e.SetTabStop(true); }), "Word_Search", "Panel1", "", "",
                     Line(20).Stretched()},
                    {New(B_Pesquisar), "B_Pesquisar", "Panel1", "&Pesquisar", "", Beside(), On(&F::B_PesquisarClick)},
                    {New(Label1), "Label1", "Panel1", "Modo de Pesquisa:", "", Line()},
                    {New(RB_Conteudo, [](ui::TRadioButton& r) { r.SetChecked(true); }), "RB_Conteudo", "Panel1",
                     "Conteúdo", "Considera o conteúdo do campo para executar a pesquisa", Beside()},
                    {New(RB_Iniciado), "RB_Iniciado", "Panel1", "Iniciado por",
                     "Considera o início do campo para executar a pesquisa", Beside()},
                    {New(RB_Finalizado), "RB_Finalizado", "Panel1", "Finalizado por",
                     "Considera o final do campo para executar a pesquisa", Beside()},
                    {Spring(), "", "Panel1", "", "", Beside()},
                    {New(DBGrid1),
                     "DBGrid1",
                     "",
                     "",
                     "",
                     Fill(),
                     {DblClicks("B_OK"), When(&ui::TDBGrid::OnTitleClick, &F::DBGrid1TitleClick)}},
                    Bind("Pesquisar1", Clicks("B_Pesquisar")),
                    Bind("Localizar1", On(&F::Localizar1Click)),
                }}),
          Flush());
    ConfiguraListaPesquisa(*DBGrid1, DataSource1, PopupMenu1);
    OnShow = [this](ui::Component* s) { FormShow(s); };
}

TF_PesquisaGlobal::~TF_PesquisaGlobal()
{
    if (F_PesquisaGlobal == this)
        F_PesquisaGlobal = nullptr;
}

db::Variant TF_PesquisaGlobal::Open()
{
    struct Fecha {
        db::Query& q;
        ~Fecha() { q.Close(); }
    } fecha {Query};
    if (ShowModal() != ui::mrOk || !Query.Active() || Query.IsEmpty())
        return db::Variant();
    Results.clear();
    for (int i = 0; i < Query.FieldCount(); ++i)
        Results.push_back(Query.Fields(i).Value());
    const int col = ResultField - 1;
    if (col < 0 || col >= int(Results.size()))
        return db::Variant();
    return Results[col];
}

db::Variant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > int(Results.size()))
        return db::Variant();
    return Results[index - 1];
}

void TF_PesquisaGlobal::DefineParametro()
{
    const PosicaoLike posicao = RB_Iniciado->Checked() ? PosicaoLike::Iniciado
        : RB_Finalizado->Checked()                     ? PosicaoLike::Finalizado
                                                       : PosicaoLike::Contendo;
    Query.ParamByName("WordSearch").SetAsString(PadraoLike(sys::trim(sys::upperCase(Word_Search->Text())), posicao));
}

void TF_PesquisaGlobal::FormShow(ui::Component*)
{
    Pesquisar1->SetEnabled(WordSearch);
    Word_Search->SetText("");
    if (WordSearch) {
        Panel1->SetVisible(true);
        FocusControl(Word_Search);
        DefineParametro();
    } else {
        Panel1->SetVisible(false);
    }
    Query.Close();
    Query.Open();
}

// Enter in the search bar: the search, then the list takes the keyboard.
void TF_PesquisaGlobal::Localizar1Click(ui::Component* Sender)
{
    B_PesquisarClick(Sender);
    if (Showing() && DBGrid1->CanFocus())
        DBGrid1->SetFocus();
}

void TF_PesquisaGlobal::B_PesquisarClick(ui::Component*)
{
    DefineParametro();
    Query.Close();
    Query.Open();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(ui::TColumn& Column)
{
    const std::string campo = Column.FieldName; // a copy: closing the query drops the grid's columns
    ui::ScopedCursor ampulheta(ui::crHourGlass);
    const std::string anterior = Query.SQL().Text();
    const db::Params parametros = Query.GetParams();
    Query.Close();
    Query.SQL().SetText(OrdenaTextoPesquisa(anterior, campo));
    Query.GetParams().AssignValues(parametros);
    try {
        Query.Open();
    } catch (const platform::sys::SilentAbort&) {
        throw;
    } catch (...) {
        ui::MessageDlg("Erro no filtro!", ui::MsgDlgType::Error, ui::mbOK);
        Query.Close();
        Query.SQL().SetText(anterior);
        Query.GetParams().AssignValues(parametros);
        Query.Open();
        platform::sys::Abort();
    }
}

void TF_PesquisaGlobal::B_OKClick(ui::Component*) { SetModalResult(ui::mrOk); }

void TF_PesquisaGlobal::B_CancelaClick(ui::Component*) { SetModalResult(ui::mrCancel); }

} // namespace zepta::forms
