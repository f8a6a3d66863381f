// The table of controls: what the builder makes of each row, and the layout description it
// composes from the rows' places.
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "tests/platform/ui/UiFixture.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace platform::ui {
namespace {

using namespace table;

// A description as text: controls by name, ":n" their characters, "xn" their lines, "*" when they
// stretch; groups as Row(...) and Col(...), pairs as Fields(caption=editor, ...); "~" a spring,
// "_n" a gap, "flush " a group without margins.
std::string Text(const LayoutItem& i)
{
    // Nested items are rendered by recursion, so one call on a container's root item yields the
    // whole tree as a string.
    std::string s;
    // Joins the rendered children inside name(...). In a Fields item the children alternate
    // caption and editor, so an odd index is preceded by "=" and an even one by the separator:
    // Label1, Edit1, Label2, Edit2 become "Fields(Label1=Edit1, Label2=Edit2)".
    auto list = [&](const char* name, const std::string& sep) {
        std::string r = std::string(name) + "(";
        for (size_t k = 0; k < i.items.size(); ++k)
            r += (k == 0 ? "" : (i.kind == LayoutItem::Kind::Fields && k % 2 ? "=" : sep)) + Text(i.items[k]);
        return r + ")";
    };
    switch (i.kind) {
    case LayoutItem::Kind::Control:
        // A control item whose pointer is null still prints, as "-", so a failed expectation shows
        // it instead of crashing.
        s = i.control ? i.control->Name() : "-";
        break;
    case LayoutItem::Kind::Row:
        s = list("Row", ", ");
        break;
    case LayoutItem::Kind::Column:
        s = list("Col", ", ");
        break;
    case LayoutItem::Kind::Fields:
        s = list("Fields", ", ");
        break;
    case LayoutItem::Kind::Bar:
        // Returns at once, so sizes, stretch and missing margins of a bar never show in the text.
        return "Bar";
    case LayoutItem::Kind::Spring:
        // Springs and gaps share one kind: zero characters is a spring, any other count a fixed
        // gap, so Gap(2) reads "_2".
        return i.chars ? "_" + std::to_string(i.chars) : "~";
    case LayoutItem::Kind::Background:
        return "Bg(" + i.control->Name() + ")";
    }
    // Zero means no size was asked for and prints nothing. The suffixes have a fixed order,
    // characters, lines, star, so a memo placed with Fill(6, 54) reads "Memo1:54x6*".
    if (i.chars)
        s += ":" + std::to_string(i.chars);
    if (i.lines)
        s += "x" + std::to_string(i.lines);
    if (i.stretch)
        s += "*";
    return (i.margins ? "" : "flush ") + s;
}

// "none" tells a container that has no description at all from one whose description is empty.
std::string LayoutOf(const TWinControl& c) { return c.GetLayout() ? Text(*c.GetLayout()) : "none"; }

// Stands in for a real screen: the table rows fill its control pointers, and its handlers append
// to one string, so a single comparison checks which handlers ran, how often and in what order.
// The pointers start null, which lets a test see that a row really assigned one.
class TelaTeste : public TForm {
public:
    explicit TelaTeste(Component* owner)
        : TForm(owner)
    {
    }
    // Writes the sender's name and not a fixed word, so the log shows which control the handler
    // was told about when several controls share it.
    void B_OKClick(Component* sender) { cliques += sender->Name() + ";"; }
    void Edit1Exit(Component* sender) { cliques += "exit " + sender->Name() + ";"; }
    void Edit1KeyDown(Component*, Key& key, ShiftState) { cliques += "key " + std::to_string(key) + ";"; }
    void PaginasChange(Component*) { cliques += "page;"; }
    std::string cliques;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton *B_OK = nullptr, *B_Cancela = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel *Label1 = nullptr, *Label2 = nullptr;
    TEdit *Edit1 = nullptr, *Edit2 = nullptr;
    TMemo* Memo1 = nullptr;
    TPageControl* Paginas = nullptr;
    TTabSheet *Aba1 = nullptr, *Aba2 = nullptr;
};

// Gives each test a fresh form. The form is created after the base constructor has installed the
// scripted driver.
class ControlTableTest : public testing::UiFixture {
protected:
    // Runs before the base destructor, so the form is gone by the time the driver is verified and
    // removed from the application.
    ~ControlTableTest() override { form->Free(); }
    TelaTeste* form = new TelaTeste(nullptr);
};

// Checks what one row produces: the pointer, name, owner, parent, caption, hint and click handler.
TEST_F(ControlTableTest, RowsMakeNamedParentedControlsWithCaptionHintClickAndSetup)
{
    // Filled by the setup function of the B_OK row while the table is being built. It ends as
    // "&OK" only if the caption is applied before setup runs, which setups that read or change the
    // caption depend on.
    std::string captionSeenBySetup;
    auto& f = *form;
    Build(f,
          {
              {New(f.ToolBar1), "ToolBar1"},
              {New(f.B_OK, [&](TSpeedButton& b) { captionSeenBySetup = b.Caption(); }),
               "B_OK",
               "ToolBar1",
               "&OK",
               "Confirma",
               {},
               On(&TelaTeste::B_OKClick)},
              {New(f.B_Cancela), "B_Cancela", "ToolBar1", "&Cancela", "", {}, On([&f](Component*) {
                   f.cliques += "x;";
               })},
              {New(f.Label1), "Label1"},
          });
    // An assertion that ends the test, because the following checks dereference the pointer.
    ASSERT_NE(f.B_OK, nullptr);
    EXPECT_EQ(f.FindComponent("B_OK"), f.B_OK);
    EXPECT_EQ(f.B_OK->Owner(), &f);
    EXPECT_EQ(f.B_OK->Parent(), f.ToolBar1);
    // An empty parent name puts the control on the form itself.
    EXPECT_EQ(f.Label1->Parent(), &f);
    EXPECT_EQ(f.B_OK->Caption(), "&OK");
    EXPECT_EQ(captionSeenBySetup, "&OK");
    EXPECT_EQ(f.B_OK->Hint(), "Confirma");
    // The hint is switched on by a row that has hint text; B_Cancela passes an empty one and its
    // hint stays off.
    EXPECT_TRUE(f.B_OK->ShowHint());
    EXPECT_FALSE(f.B_Cancela->ShowHint());
    f.B_OK->Click();
    f.B_Cancela->Click();
    // B_OK logged through the form's member and B_Cancela through a lambda, so On accepts both.
    EXPECT_EQ(f.cliques, "B_OK;x;");
    // Nothing placed and no bar: no container gets a layout.
    EXPECT_EQ(LayoutOf(f), "none");
    EXPECT_EQ(LayoutOf(*f.ToolBar1), "none");

    // The parent overload of Make on its own.
    auto* e = Make<TEdit>(&f, "Edit9", f.ToolBar1);
    EXPECT_EQ(e->Parent(), f.ToolBar1);
    EXPECT_EQ(e->Name(), "Edit9");
}

// Covers events other than the click, the replacement of a base row by name, and rebinding on a
// control that already exists.
TEST_F(ControlTableTest, RowsBindEveryEventOfTheirControlAndDerivedRowsOverrideThem)
{
    auto& f = *form;
    // The base table is only data here. It is never built by itself, so the controls come from the
    // combined table that Override returns.
    const Table base = {
        {New(f.ToolBar1), "ToolBar1"},
        {New(f.B_OK), "B_OK", "ToolBar1", "&OK", "", {}, On(&TelaTeste::B_OKClick)},
        {New(f.Edit1), "Edit1", "", "", "", {}, {Exit(&TelaTeste::Edit1Exit), KeyDown(&TelaTeste::Edit1KeyDown)}},
        {New(f.Paginas), "Paginas", "", "", "", {}, When(&TPageControl::OnChange, &TelaTeste::PaginasChange)},
    };
    // A derived screen replaces the OK row's handler and adds a control of its own.
    Build(
        f,
        Override(base,
                 {{New(f.B_OK), "B_OK", "ToolBar1", "&OK", "", {}, On([&f](Component*) { f.cliques += "d;"; })},
                  {New(f.Edit2), "Edit2", "", "", "", {}, {On(&TelaTeste::B_OKClick), Exit(&TelaTeste::Edit1Exit)}}}));
    // Logs "d;" and not "B_OK;": the derived handler takes the place of the base one and is not
    // added to it.
    f.B_OK->Click();
    f.Edit1->OnExit(f.Edit1);
    // The event takes the key by reference, so it needs a variable and not a constant.
    Key k = VK_F3;
    f.Edit1->OnKeyDown(f.Edit1, k, {});
    f.Paginas->OnChange(f.Paginas);
    // Edit2 shares B_OKClick with the base's button, yet logs "Edit2;" because the sender is the
    // control that raised the event.
    f.Edit2->OnClick(f.Edit2);
    f.Edit2->OnExit(f.Edit2);
    EXPECT_EQ(f.cliques, "d;exit Edit1;key " + std::to_string(VK_F3) + ";page;Edit2;exit Edit2;");
    // The control order is the base's: the replaced row keeps its place.
    EXPECT_EQ(f.ToolBar1->ControlCount(), 1);

    // A row of a control already made rebinds its handler, and nothing else.
    Build(f, {{Existing(), "B_OK", "", "", "", {}, On(&TelaTeste::B_OKClick)}});
    // Drops the entries of the first half, so the next check sees the rebound handler alone.
    f.cliques.clear();
    f.B_OK->Click();
    EXPECT_EQ(f.cliques, "B_OK;");
    // The rebinding row had an empty caption; for an existing control that means leave it as it
    // is, not clear it.
    EXPECT_EQ(f.B_OK->Caption(), "&OK");

    // An event the control's class does not have.
    auto* outra = new TelaTeste(nullptr);
    // Label1 is a label and OnChange belongs to the page control, so the mismatch is found while
    // building, not when the event would fire. The separate form keeps the name Label1 free of
    // clashes.
    EXPECT_THROW(
        Build(
            *outra,
            {{New(outra->Label1), "Label1", "", "", "", {}, When(&TPageControl::OnChange, &TelaTeste::PaginasChange)}}),
        std::invalid_argument);
    outra->Free();
}

// A component that is no control, with its events one level deep (as a grid column's).
struct Partes {
    // The text is a mutable reference, so a handler can hand a value back to whoever raised the
    // event.
    std::function<void(Component& dono, int botao, std::string& texto)> OnButtonClick;
};
// Derives from Component directly, so it has no parent or place and can't be made by a control
// row; the tests create it by hand and attach events by name with Bind.
class Coluna : public Component {
public:
    using Component::Component;
    Partes Properties;
    std::function<void(Coluna& coluna, int linha)> OnCellDblClick;
};

// Its handlers have different parameter lists for the same events, to show how a binding adapts an
// event's arguments to a shorter signature.
class TelaEventos : public TelaTeste {
public:
    using TelaTeste::TelaTeste;
    // The whole event, its last parameters, or none.
    void Todos(Component& dono, int botao, std::string& texto)
    {
        cliques += "todos " + dono.Name() + " " + std::to_string(botao) + ";";
        texto = "trocado";
    }
    // Leaves out the event's first parameter, the owner, and receives the remaining two.
    void Ultimos(int botao, std::string&) { cliques += "ultimos " + std::to_string(botao) + ";"; }
    void Nenhum() { cliques += "nenhum;"; }
    void Tecla(char32_t& k)
    {
        cliques += "tecla;";
        // Zeroing the character is visible to the caller, which the test uses to prove the
        // reference passes through the binding.
        k = 0;
    }
};

// One event is reached through a part of the component and the other sits on the component itself,
// with handlers that take all, some or none of the arguments.
TEST_F(ControlTableTest, HandlersTakeTheEventsLastParametersAndEventsSitOneLevelDeep)
{
    auto* f = new TelaEventos(nullptr);
    auto* col = new Coluna(f);
    // Bind looks components up by name, so the column must be named before the table is built.
    col->SetName("Coluna1");
    Build(*f,
          {
              {New(f->Edit1),
               "Edit1",
               "",
               "",
               "",
               {},
               {When(&TWinControl::OnKeyPress, &TelaEventos::Tecla), Exit(&TelaEventos::Nenhum)}},
              Bind("Coluna1",
                   {When(&Coluna::Properties, &Partes::OnButtonClick, &TelaEventos::Todos),
                    When(&Coluna::OnCellDblClick, &TelaEventos::Nenhum)}),
          });
    std::string texto;
    col->Properties.OnButtonClick(*f, 2, texto);
    EXPECT_EQ(texto, "trocado"); // the reference reaches the handler
    col->OnCellDblClick(*col, 5);
    char32_t k = 'a';
    f->Edit1->OnKeyPress(f->Edit1, k);
    EXPECT_EQ(k, U'\0');
    f->Edit1->OnExit(f->Edit1);
    // Rebinding the part's event to another member replaces it.
    Build(*f, {Bind("Coluna1", When(&Coluna::Properties, &Partes::OnButtonClick, &TelaEventos::Ultimos))});
    col->Properties.OnButtonClick(*f, 3, texto);
    // A shared behaviour, not a member, in the part.
    Build(*f, {Bind("Coluna1", When(&Coluna::Properties, &Partes::OnButtonClick, [f](Component&, int b, std::string&) {
                        f->cliques += "livre " + std::to_string(b) + ";";
                    }))});
    col->Properties.OnButtonClick(*f, 4, texto);
    // Reads in call order: the button event, the cell double click, the key, the exit, then the
    // button event again after each of its two rebindings.
    EXPECT_EQ(f->cliques, "todos  2;nenhum;tecla;nenhum;ultimos 3;livre 4;");
    // A component without that part.
    EXPECT_THROW(Build(*f, {Bind("Edit1", When(&Coluna::Properties, &Partes::OnButtonClick, &TelaEventos::Todos))}),
                 std::invalid_argument);
    f->Free();
}

// A tab's own object: its handlers are its members, not the form's.
struct AbaEventos {
    // A plain structure, neither a form nor a component, so the binding can't rely on finding the
    // handler's object through the form.
    std::string cliques;
    void Clique(Component*) { cliques += "clique;"; }
    void Saida() { cliques += "saida;"; }
    void Tecla(char32_t& k)
    {
        cliques += "tecla;";
        k = 0;
    }
    void Botao(int botao, std::string&) { cliques += "botao " + std::to_string(botao) + ";"; }
};

// The same kinds of binding as for form members, each with the target object given before the
// member pointer.
TEST_F(ControlTableTest, RowsBindHandlersOfAnotherObjectThanTheForm)
{
    auto* f = new TelaEventos(nullptr);
    auto* col = new Coluna(f);
    col->SetName("Coluna1");
    // Bindings reach this very object, since its log is read afterwards. It must outlive every
    // event that calls it, and here the form is freed before it goes out of scope.
    AbaEventos aba;
    Build(*f,
          {
              {New(f->Edit1),
               "Edit1",
               "",
               "",
               "",
               {},
               {On(aba, &AbaEventos::Clique), Exit(aba, &AbaEventos::Saida),
                When(&TWinControl::OnKeyPress, aba, &AbaEventos::Tecla)}},
              Bind("Coluna1", When(&Coluna::Properties, &Partes::OnButtonClick, aba, &AbaEventos::Botao)),
          });
    f->Edit1->Click();
    f->Edit1->OnExit(f->Edit1);
    char32_t k = 'a';
    f->Edit1->OnKeyPress(f->Edit1, k);
    std::string texto;
    col->Properties.OnButtonClick(*f, 7, texto);
    EXPECT_EQ(k, U'\0');
    EXPECT_EQ(aba.cliques, "clique;saida;tecla;botao 7;");
    EXPECT_EQ(f->cliques, ""); // nothing reached the form
    f->Free();
}

// Several controls and events can forward to one button, named in the row, in place of repeating
// its handler.
TEST_F(ControlTableTest, ClicksDoubleClicksAndEventsRunTheNamedButton)
{
    auto& f = *form;
    // The menu is made first because the table binds its item Altera1 by name, and that name has
    // to exist by then.
    auto* menu = Make<TPopupMenu>(&f, "PopupMenu1");
    menu->AddItem("Altera1", "Altera");
    auto* col = new Coluna(&f);
    col->SetName("Coluna1");
    Build(f,
          {
              {New(f.ToolBar1), "ToolBar1"},
              {New(f.B_OK), "B_OK", "ToolBar1", "&OK", "", {}, On(&TelaTeste::B_OKClick)},
              {New(f.Memo1), "Memo1", "", "", "", {}, DblClicks("B_OK")},
              {New(f.Label1), "Label1", "", "", "", {}, Clicks("B_OK")},
              Bind("Altera1", Clicks("B_OK")),
              Bind("Coluna1", Clicks(&Coluna::OnCellDblClick, "B_OK")),
              {New(f.Edit1), "Edit1", "", "", "", {}, KeyClicks(VK_F3, "B_OK")},
          });
    // Logs "B_OK;" and not "Memo1;": the button's own click runs, with the button as sender.
    f.Memo1->OnDblClick(f.Memo1);
    f.Label1->Click();
    f.FindComponent<TMenuItem>("Altera1")->Click();
    col->OnCellDblClick(*col, 1);
    Key k = VK_F3;
    f.Edit1->OnKeyDown(f.Edit1, k, {});
    // Each of the five runs the button's own click.
    EXPECT_EQ(f.cliques, "B_OK;B_OK;B_OK;B_OK;B_OK;");
    // A disabled button does nothing.
    f.B_OK->SetEnabled(false);
    // Forwarding respects the button's state, so these two calls leave the log at its five
    // entries.
    f.Memo1->OnDblClick(f.Memo1);
    col->OnCellDblClick(*col, 1);
    EXPECT_EQ(f.cliques, "B_OK;B_OK;B_OK;B_OK;B_OK;");
    // A button that is not there fails when the table is built.
    EXPECT_THROW(Build(f, {Bind("Memo1", DblClicks("B_Nada"))}), std::invalid_argument);
    // The form that names an event as well as a button checks the button in the same way.
    EXPECT_THROW(Build(f, {Bind("Coluna1", Clicks(&Coluna::OnCellDblClick, "B_Nada"))}), std::invalid_argument);
}

// Every mistake must surface as the same exception type while the table is built.
TEST_F(ControlTableTest, FaultyRowsAreRefused)
{
    // Each on a form of its own, so no case fails for a name another one took.
    const std::pair<const char*, std::function<void(TelaTeste&)>> casos[] = {
        {"unknown parent",
         [](TelaTeste& f) {
             // No row or earlier control is called Nada, so there is nothing to put the editor on.
             Build(f, {{New(f.Edit1), "Edit1", "Nada"}});
         }},
        {"unknown existing control",
         [](TelaTeste& f) {
             Build(f, {{Existing(), "Nada", "", "", "", Line()}});
         }},
        {"editor without caption",
         [](TelaTeste& f) {
             // An editor place completes the pair that a caption place opened; with none open it
             // has no partner.
             Build(f, {{New(f.Edit1), "Edit1", "", "", "", Editor()}});
         }},
        {"caption without editor",
         [](TelaTeste& f) {
             // The opposite case: the table ends while the pair is still waiting for its editor.
             Build(f, {{New(f.Label1), "Label1", "", "", "", Caption()}});
         }},
        {"group without a name",
         [](TelaTeste& f) {
             // Other rows refer to a group by name as their parent, so a nameless one could never
             // receive any.
             Build(f, {{Group(), "", "", "", "", Line()}});
         }},
    };
    // The form is freed after each case even though its build threw, and the case name is printed
    // with a failure.
    for (const auto& [caso, build] : casos) {
        auto* f = new TelaTeste(nullptr);
        EXPECT_THROW(build(*f), std::invalid_argument) << caso;
        f->Free();
    }
}

// Each case builds a small screen and reads the descriptions of its containers.
struct LayoutCase {
    const char* name;
    std::function<void(TelaTeste&)> build;
    std::vector<std::pair<std::string, std::string>> expected; // container ("" the form) -> description
};

// Each case traces rows to text. Normally Line starts a new line and Beside continues the current
// one; several lines make a column, and a line with more than one item becomes a row inside it.
TEST_F(ControlTableTest, PlacesComposeTheLayoutDescription)
{
    const LayoutCase casos[] = {
        {"a dialog: tool bar, a search bar of two lines, a list that fills",
         [](TelaTeste& f) {
             // Panel1 gets two lines: Edit1 opens the first and B_Cancela joins it, then Label1
             // opens the second and Edit2 and the spring join. B_OK has no place, because its
             // parent is a bar that is described simply as "Bar".
             Build(f,
                   {
                       {New(f.ToolBar1), "ToolBar1", "", "", "", Line(), {}, Bar()},
                       {New(f.B_OK), "B_OK", "ToolBar1", "&OK"},
                       {New(f.Panel1), "Panel1", "", "", "", Line()},
                       {New(f.Edit1), "Edit1", "Panel1", "", "", Line(20).Stretched()},
                       {New(f.B_Cancela), "B_Cancela", "Panel1", "&Pesquisar", "", Beside()},
                       {New(f.Label1), "Label1", "Panel1", "Modo:", "", Line()},
                       {New(f.Edit2), "Edit2", "Panel1", "", "", Beside(8)},
                       {Spring(), "", "Panel1", "", "", Beside()},
                       {New(f.Memo1), "Memo1", "", "", "", Fill(4)},
                   },
                   Flush());
         },
         {{"", "flush Col(ToolBar1, Panel1, Memo1x4*)"},
          {"ToolBar1", "Bar"},
          {"Panel1", "Col(Row(Edit1:20*, B_Cancela), Row(Label1, Edit2:8, ~))"}}},
        {"one line beside is a row; one control on its own line is a column of it",
         [](TelaTeste& f) {
             // No row in Panel1 uses Line, so its description is the row itself with no column
             // around it, while the form, whose only row uses Line, still gets a column of one.
             Build(f,
                   {
                       {New(f.Panel1), "Panel1", "", "", "", Line()},
                       {New(f.Label1), "Label1", "Panel1", "Nome", "", Beside()},
                       {Gap(2), "", "Panel1", "", "", Beside()},
                       {New(f.Edit1), "Edit1", "Panel1", "", "", Beside(30)},
                   });
         },
         {{"", "Col(Panel1)"}, {"Panel1", "Row(Label1, _2, Edit1:30)"}}},
        {"caption + editor pairs in one column of captions, then a memo",
         [](TelaTeste& f) {
             // Consecutive pairs gather in a single Fields item, which is what lines their
             // captions up. The memo ends the run and becomes the next entry of the column.
             Build(f,
                   {
                       {New(f.Label1), "Label1", "", "Nome", "", Caption()},
                       {New(f.Edit1), "Edit1", "", "", "", Editor(30)},
                       {New(f.Label2), "Label2", "", "Cidade", "", Caption()},
                       {New(f.Edit2), "Edit2", "", "", "", Editor()},
                       {New(f.Memo1), "Memo1", "", "", "", Fill(3)},
                   });
         },
         {{"", "Col(Fields(Label1=Edit1:30, Label2=Edit2), Memo1x3*)"}}},
        {"pairs alone are the whole layout",
         [](TelaTeste& f) {
             // With nothing besides the pairs, Fields is the root and no column wraps it.
             Build(f,
                   {
                       {New(f.Label1), "Label1", "", "Nome", "", Caption()},
                       {New(f.Edit1), "Edit1", "", "", "", Editor(30)},
                   });
         },
         {{"", "Fields(Label1=Edit1:30)"}}},
        {"across: a background, two columns, a layout-only row under the memo",
         [](TelaTeste& f) {
             // Across swaps the directions: Line and Fill open a new column, and Beside goes below
             // the previous item. Label1 and the spring form the first column, Memo1 and the group
             // the second. Inside the group the usual direction holds, giving Row(~, B_OK:8).
             Build(f,
                   {
                       {New(f.Panel1), "Panel1", "", "", "", Background()},
                       {New(f.Label1), "Label1", "", "!", "", Line()},
                       {Spring(), "", "", "", "", Beside()},
                       {New(f.Memo1), "Memo1", "", "", "", Fill(6, 54)},
                       {Group(), "Rodape", "", "", "", Beside()},
                       {Spring(), "", "Rodape", "", "", Line()},
                       {New(f.B_OK), "B_OK", "Rodape", "&OK", "", Beside(8)},
                   },
                   Across());
             EXPECT_EQ(f.B_OK->Parent(), &f); // a group is no control: its rows sit in its parent
         },
         {{"", "Row(Bg(Panel1), Col(Label1, ~), Col(Memo1:54x6*, Row(~, B_OK:8)))"}}},
        {"a control made earlier placed later, so creation and layout orders may differ",
         [](TelaTeste& f) {
             // The first Label1 row has no place, so it creates the label without laying it out;
             // the Existing row later adds it below the memo.
             Build(f,
                   {
                       {New(f.Label1), "Label1", "", "...", ""},
                       {New(f.Memo1), "Memo1", "", "", "", Fill()},
                       {Existing(), "Label1", "", "", "", Line()},
                   });
             // Creation order is unaffected by the later placing, so the label is still the first
             // control.
             EXPECT_EQ(f.ControlList().front(), f.Label1);
         },
         {{"", "Col(Memo1*, Label1)"}}},
        {"tab pages: the page control fills, each sheet lays out its own pairs",
         [](TelaTeste& f) {
             // The sheets carry no place of their own: they become pages of Paginas, which
             // therefore has no description, while each sheet is a container with its own.
             Build(f,
                   {
                       {New(f.Paginas), "Paginas", "", "", "", Fill()},
                       {New(f.Aba1), "Aba1", "Paginas", "Dados"},
                       {New(f.Label1), "Label1", "Aba1", "Nome", "", Caption()},
                       {New(f.Edit1), "Edit1", "Aba1", "", "", Editor(30)},
                       {New(f.Aba2), "Aba2", "Paginas", "Observação"},
                       {New(f.Memo1), "Memo1", "Aba2", "", "", Fill(5)},
                   });
             EXPECT_EQ(f.Paginas->PageCount(), 2);
             EXPECT_EQ(f.Aba2->Caption(), "Observação");
         },
         {{"", "Col(Paginas*)"}, {"Paginas", "none"}, {"Aba1", "Fields(Label1=Edit1:30)"}, {"Aba2", "Col(Memo1x5*)"}}},
    };
    for (const LayoutCase& c : casos) {
        // Adds the case name to every failure in this pass of the loop.
        SCOPED_TRACE(c.name);
        auto* f = new TelaTeste(nullptr);
        c.build(*f);
        for (const auto& [container, expected] : c.expected) {
            // The empty name selects the form, which is the container itself and not one of its
            // own components.
            const auto* w = container.empty() ? f : f->FindComponent<TWinControl>(container);
            ASSERT_NE(w, nullptr) << container;
            EXPECT_EQ(LayoutOf(*w), expected) << container;
        }
        f->Free();
    }
}

// Shows how a descendant screen extends a base: a second table may add children to existing
// containers and place them anew.
TEST_F(ControlTableTest, ALaterTableAddsToABaseAndLeavesItsLayoutsAlone)
{
    auto& f = *form;
    Build(f,
          {
              {New(f.Panel1), "Panel1", "", "", "", Line(), {}, Flush()},
              {New(f.ToolBar1), "ToolBar1", "Panel1", "", "", Line(), {}, Bar()},
          });
    // A descendant's buttons go into the base's bar; the base's panel keeps its description.
    Build(f,
          {
              {New(f.B_OK), "B_OK", "ToolBar1", "&OK"},
              {Existing(), "Panel1", "", "", "", Line()},
              {New(f.Memo1), "Memo1", "", "", "", Fill()},
          },
          Flush());
    EXPECT_EQ(f.B_OK->Parent(), f.ToolBar1);
    // The second table places Panel1 on the form but adds nothing inside it, so the panel's inner
    // description survives, its missing margins included.
    EXPECT_EQ(LayoutOf(*f.Panel1), "flush Col(ToolBar1)");
    EXPECT_EQ(LayoutOf(*f.ToolBar1), "Bar");
    // The form's own description is composed from the second table, whose Existing row keeps
    // Panel1 in it.
    EXPECT_EQ(LayoutOf(f), "flush Col(Panel1, Memo1*)");
}

} // namespace
} // namespace platform::ui
