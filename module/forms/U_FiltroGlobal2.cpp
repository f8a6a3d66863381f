/*
 * Lets the user narrow a list by criteria typed in a grid and turns them into a parameterised
 * WHERE part. Filtro is the entry point: it saves the list's statement and parameters, shows the
 * form, and on OK reads the rows through Criterios and hands them to MontaFiltro. The resulting
 * lines replace the previous filter part, and the statement is first opened on QryTeste, so the
 * list's own query is rewritten only after that succeeds. Both queries get their parameters from
 * DefineParametros, which relies on the values Filtro keeps in ParametersValues for the length of
 * the call.
 */
#include "module/forms/U_FiltroGlobal2.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_TextoSQL.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// True only for one or more ASCII digits. Empty text fails, so the callers need no separate test
// for a missing part.
bool digitos(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A plain number: optional sign, digits, a point as decimal separator.
bool leNumero(const std::string& s, double& v)
{
    // The view is used only for checking and loses the sign; the conversion below reads the
    // untouched `s`, so "-3.5" keeps its minus.
    std::string_view t = s;
    if (!t.empty() && (t[0] == '+' || t[0] == '-'))
        t.remove_prefix(1);
    const auto ponto = t.find('.');
    const std::string_view inteira = t.substr(0, ponto);
    const std::string_view fracao = ponto == std::string_view::npos ? std::string_view() : t.substr(ponto + 1);
    // Digits are required on at least one side of the point: "12", "12." and ".5" pass, while "",
    // "-" and "." fail.
    if (!(digitos(inteira) || (inteira.empty() && digitos(fracao))))
        return false;
    if (ponto != std::string_view::npos && !fracao.empty() && !digitos(fracao))
        return false;
    // The checks above must come first, because strtod alone would accept a numeric prefix such as
    // "12abc", an exponent or "inf".
    v = std::strtod(s.c_str(), nullptr);
    return true;
}

// A date written day/month/year, at midnight.
bool leData(const std::string& s, double& v)
{
    const auto b1 = s.find('/');
    const auto b2 = b1 == std::string::npos ? std::string::npos : s.find('/', b1 + 1);
    if (b2 == std::string::npos)
        return false;
    const std::string_view t = s;
    const auto d = t.substr(0, b1), m = t.substr(b1 + 1, b2 - b1 - 1), a = t.substr(b2 + 1);
    // The length limits also keep from_chars within int, so its result needs no check. A third
    // slash fails here, since it ends up in the year part and is not a digit.
    if (!digitos(d) || !digitos(m) || !digitos(a) || d.size() > 2 || m.size() > 2 || a.size() > 4)
        return false;
    int dia = 0, mes = 0, ano = 0;
    std::from_chars(d.data(), d.data() + d.size(), dia);
    std::from_chars(m.data(), m.data() + m.size(), mes);
    std::from_chars(a.data(), a.data() + a.size(), ano);
    // Years of one or two digits get a century with the turn at 50: 49 becomes 2049 and 50 becomes
    // 1950. Three or four digits are taken as written.
    if (a.size() <= 2)
        ano += ano < 50 ? 2000 : 1900;
    // Digits alone do not make a date: 31/2/2024 passes the tests above and has to be stopped
    // before encoding.
    if (!sys::isValidDate(ano, mes, dia))
        return false;
    v = sys::encodeDate(ano, mes, dia);
    return true;
}

// Finds a column by exact, case-sensitive name, or gives null. The pointer refers to the data
// set's own field, so it must not be kept beyond that field's life.
const db::Field* campoDaTabela(const db::DataSet& tabela, const std::string& nome)
{
    for (int i = 0; i < tabela.FieldCount(); ++i)
        if (tabela.Fields(i).FieldName() == nome)
            return &tabela.Fields(i);
    return nullptr;
}

} // namespace

// One shared list feeds both the operator box and the check in MontaFiltro. The texts are also
// compared literally in MontaFiltro and in the form's handlers, so a renamed entry must change
// there too. A new entry needs its own branch in MontaFiltro, or it falls through to "<=".
const std::vector<std::string>& OperadoresFiltro()
{
    static const std::vector<std::string> ops = {"CONTENDO", "DENTRO", "DIFERENTE",   "ENTRE", "FINALIZADO",  "IGUAL",
                                                 "INICIADO", "MAIOR",  "MAIOR IGUAL", "MENOR", "MENOR IGUAL", "NULO"};
    return ops;
}

// Each accepted criterion becomes one line of SQL, with typed values replaced by numbered
// parameters. A bad column, operator or number clears `valido` and the loop goes on, so the caller
// must test `valido` before using the lines; a bad date leaves at once by exception.
FiltroMontado MontaFiltro(const std::vector<Criterio>& criterios, const db::DataSet& tabela)
{
    FiltroMontado r;
    int n = 0;
    // The value bound for one typed text, by the class of the column.
    auto valor = [&](const db::Field& campo, std::string texto, const std::string& op) -> std::string {
        texto = sys::trim(texto);
        // The counter runs across the whole filter, not per criterion, so two criteria on the same
        // column still get different parameter names.
        const std::string nome = ":FILTRO_" + std::to_string(++n);
        // The pattern is made before the column class is looked at, so on a date or numeric column
        // it is the pattern, not the typed text, that must read as a date or number.
        if (op == "CONTENDO")
            texto = zepta::PadraoLike(texto, zepta::PosicaoLike::Contendo);
        else if (op == "INICIADO")
            texto = zepta::PadraoLike(texto, zepta::PosicaoLike::Iniciado);
        else if (op == "FINALIZADO")
            texto = zepta::PadraoLike(texto, zepta::PosicaoLike::Finalizado);
        const db::FieldType tipo = campo.DataType();
        db::Variant v;
        if (tipo == db::FieldType::String || tipo == db::FieldType::Memo) {
            v = db::Variant(texto);
        } else if (db::isDateType(tipo)) {
            double d = 0;
            if (!leData(texto, d))
                throw DataInvalida();
            v = db::Variant::date(d);
        } else {
            // Whatever is neither text nor date is treated as numeric, so a further column class
            // would need its own branch before this one.
            double x = 0;
            if (leNumero(texto, x))
                v = db::Variant(x);
            else
                r.valido = false;
        }
        // The SQL text needs the leading colon, but DefineParametros compares with the bare
        // parameter name: ":FILTRO_1" goes into the line and "FILTRO_1" into `valores`.
        r.valores.emplace_back(nome.substr(1), v);
        return nome;
    };

    for (std::size_t i = 0; i < criterios.size(); ++i) {
        const Criterio& c = criterios[i];
        const std::string nomeCampo = sys::trim(c.campo);
        const std::string op = sys::trim(c.operador);
        const db::Field* campo = campoDaTabela(tabela, nomeCampo);
        const auto& ops = OperadoresFiltro();
        if (campo == nullptr || std::find(ops.begin(), ops.end(), op) == ops.end()) {
            r.valido = false;
            continue;
        }
        std::string conector;
        // The first criterion's connector is ignored, as nothing stands before it. For the others
        // only "OU" gives OR; any other text, even an empty one, gives AND.
        if (i > 0)
            conector = sys::trim(c.conector) == "OU" ? "OR" : "AND";
        std::string sqlOp, parte;
        if (op == "NULO") {
            sqlOp = "IS NULL";
        } else if (op == "ENTRE") {
            sqlOp = "BETWEEN";
            // Two separate statements fix the order of the calls, so the lower value gets the
            // lower number: BETWEEN :FILTRO_1 AND :FILTRO_2.
            parte = valor(*campo, c.valor1, op);
            parte += " AND " + valor(*campo, c.valor2, op);
        } else if (op == "DENTRO") {
            sqlOp = "IN";
            std::string lista;
            std::string resto = c.valor1;
            // Each element gets its own parameter: "1, 2,3" gives (:FILTRO_1, :FILTRO_2,
            // :FILTRO_3). The body runs at least once, so an empty text still binds one empty
            // element and the parentheses are never empty.
            for (;;) {
                const auto virgula = resto.find(',');
                std::string elemento = sys::trim(resto.substr(0, virgula));
                // Quotes typed around an element are the user's way of writing a text.
                if (elemento.size() >= 2 && elemento.front() == '\'' && elemento.back() == '\'')
                    elemento = elemento.substr(1, elemento.size() - 2);
                lista += (lista.empty() ? "" : ", ") + valor(*campo, elemento, op);
                if (virgula == std::string::npos)
                    break;
                resto = resto.substr(virgula + 1);
            }
            parte = "(" + lista + ")";
        } else {
            sqlOp = op == "CONTENDO" || op == "INICIADO" || op == "FINALIZADO" ? "LIKE"
                : op == "DIFERENTE"                                            ? "<>"
                : op == "IGUAL"                                                ? "="
                : op == "MAIOR"                                                ? ">"
                : op == "MAIOR IGUAL"                                          ? ">="
                : op == "MENOR"                                                ? "<"
                                                                               : "<=";
            parte = valor(*campo, c.valor1, op);
        }
        // The marker goes in front of the filter so that the next call of Filtro can find this
        // part and cut it off. With no accepted criterion `linhas` stays empty, and Filtro relies
        // on that.
        if (r.linhas.empty()) {
            r.linhas.push_back(kMarcaWhere);
            r.linhas.push_back("WHERE ");
        }
        // A second criterion with "E" and IGUAL reads AND, the column name, = and :FILTRO_2. For
        // NULO `parte` is empty and the line ends at IS NULL.
        std::string linha = conector + "  " + NomeEntreAspas(nomeCampo) + " " + sqlOp;
        if (!parte.empty())
            linha += " " + parte;
        r.linhas.push_back(linha);
    }
    return r;
}

TF_FiltroGlobal2::TF_FiltroGlobal2(ui::Component* owner)
    : ui::TForm(owner)
    , DS_Criterio(&Q_Criterio)
{
    SetName("F_FiltroGlobal2");
    SetCaption("Filtro");
    SetBorderStyle(ui::BorderStyle::Single);
    SetBorderIcons(ui::biSystemMenu);

    Q_Criterio.Name = "Q_Criterio";
    NaBaseDados(Q_Criterio);
    // The blank literals only give the columns their widths: 30 characters for a column name, 15
    // for an operator (the longest, MAIOR IGUAL, has 11) and 40 for each value. The condition 1 =
    // 0 makes the grid start without rows.
    Q_Criterio.SQL().Add("SELECT '" + std::string(2, ' ') + "' CONECTOR, '" + std::string(30, ' ') + "' CAMPO, '" +
                         std::string(15, ' ') + "' OPERADOR, '" + std::string(40, ' ') + "' VALOR1, '" +
                         std::string(40, ' ') + "' VALOR2");
    Q_Criterio.SQL().Add("FROM DUAL WHERE 1 = 0");
    // The criteria rows live only in the cache. The update statements hold nothing but a comment,
    // present so that the query accepts editing, inserting and deleting.
    Q_Criterio.SetCachedUpdates(true);
    Upd_Criterio.ModifySQL().Add("/* inserido para permitir alterar */");
    Upd_Criterio.InsertSQL().Add("/* inserido para permitir inserir */");
    Upd_Criterio.DeleteSQL().Add("/* inserido para permitir excluir */");
    Q_Criterio.SetUpdateObject(&Upd_Criterio);
    Q_Criterio.AfterInsert = [this](db::DataSet&) { NovoCriterio(); };
    QryTeste.Name = "QryTeste";
    NaBaseDados(QryTeste);
    // The form has to see keys before the focused box does, or FormKeyPress could not take over
    // Enter and Esc.
    SetKeyPreview(true);
    OnKeyPress = [this](ui::Component* s, char32_t& k) { FormKeyPress(s, k); };

    {
        using namespace ui::table;
        using F = TF_FiltroGlobal2;
        // This has to run before the layouts below and before any key arrives, since ToolBar1 and
        // B_Cancela are used there and get no other assignment here.
        Build(*this, BarraOKCancela(ToolBar1, B_OK, B_Cancela, On(&F::B_OKClick), On(&F::B_CancelaClick)));
    }

    Panel_Cabecalho = ui::Make<ui::TPanel>(this, "Panel_Cabecalho");
    Panel_Cabecalho->SetParent(this);
    Label_Titulo = ui::Make<ui::TLabel>(this, "Label_Titulo");
    Label_Titulo->SetParent(Panel_Cabecalho);
    Label_Titulo->SetCaption("Critério de Seleção");
    Label_Campo = ui::Make<ui::TLabel>(this, "Label_Campo");
    Label_Campo->SetParent(Panel_Cabecalho);
    Label_Campo->SetCaption("Campo");
    Label_Operador = ui::Make<ui::TLabel>(this, "Label_Operador");
    Label_Operador->SetParent(Panel_Cabecalho);
    Label_Operador->SetCaption("Operador");
    Label_Valor = ui::Make<ui::TLabel>(this, "Label_Valor");
    Label_Valor->SetParent(Panel_Cabecalho);
    Label_Valor->SetCaption("Valor");
    DBNavigator1 = ui::Make<ui::TDBNavigator>(this, "DBNavigator1");
    DBNavigator1->SetParent(Panel_Cabecalho);
    DBNavigator1->SetDataSource(&DS_Criterio);
    // Insert and delete are enough, as changes are typed straight into the rows. A row is deleted
    // without a question.
    DBNavigator1->SetVisibleButtons({ui::NavigateBtn::nbInsert, ui::NavigateBtn::nbDelete});
    DBNavigator1->ConfirmDelete = false;

    DBCtrlGrid1 = ui::Make<ui::TDBCtrlGrid>(this, "DBCtrlGrid1");
    DBCtrlGrid1->SetParent(this);
    DBCtrlGrid1->SetDataSource(&DS_Criterio);
    DBCtrlGrid1->SetRowCount(8);
    auto combo = [this](const char* nome, const char* campo) {
        auto* c = ui::Make<ui::TDBComboBox>(this, nome);
        c->SetParent(DBCtrlGrid1);
        c->SetStyle(ui::TComboBox::Style::DropDownList);
        c->SetTabStop(true);
        c->SetDataSource(&DS_Criterio);
        c->SetDataField(campo);
        return c;
    };
    DBCB_Conector = combo("DBCB_Conector", "CONECTOR");
    DBCB_Conector->SetItems({"E", "OU"});
    // No items are set here because the columns depend on the list; Filtro fills them at each
    // call.
    DBCB_Campo = combo("DBCB_Campo", "CAMPO");
    DBCB_Operador = combo("DBCB_Operador", "OPERADOR");
    DBCB_Operador->SetItems(OperadoresFiltro());
    auto edit = [this](const char* nome, const char* campo) {
        auto* e = ui::Make<ui::TDBEdit>(this, nome);
        e->SetParent(DBCtrlGrid1);
        e->SetTabStop(true);
        e->SetDataSource(&DS_Criterio);
        e->SetDataField(campo);
        return e;
    };
    DBE_Valor1 = edit("DBE_Valor1", "VALOR1");
    DBE_Valor2 = edit("DBE_Valor2", "VALOR2");
    // A new row starts with IGUAL, which takes one value, so the second box begins with the "no"
    // cursor until Valor2Clique finds ENTRE.
    DBE_Valor2->SetCursor(ui::crNo);
    {
        using namespace ui::table;
        using F = TF_FiltroGlobal2;
        Build(*this,
              {
                  Bind("DBCB_Operador", When(&ui::TComboBox::OnChange, &F::OperadorMudou)),
                  Bind("DBE_Valor1", When(&ui::TControl::OnClick, &F::Valor1Clique)),
                  // the second value opens its dialog however the box is reached
                  Bind("DBE_Valor2",
                       {When(&ui::TControl::OnClick, &F::Valor2Clique), DblClick(&F::Valor2Clique),
                        Enter(&F::Valor2Clique)}),
              });
    }

    // The tool bar, the header (title and navigator over the column titles, each title over
    // its column) and the control grid with its eight rows below.
    namespace lay = ui::layout;
    // Header and grid rows share these widths to stay aligned. The connector has no title, only a
    // gap of 7, and the value title spans both boxes: 2 * 13 = 26.
    constexpr int conector = 7, campo = 24, operador = 17, valor = 13;
    ToolBar1->SetLayout(lay::Bar());
    Panel_Cabecalho->SetLayout(lay::Column({
        lay::Row({Label_Titulo, lay::Spring(), DBNavigator1}),
        lay::Row({lay::Gap(conector), lay::Item(Label_Campo, campo), lay::Item(Label_Operador, operador),
                  lay::Item(Label_Valor, 2 * valor), lay::Spring()}),
    }));
    DBCtrlGrid1->SetLayout(
        lay::Row({lay::Item(DBCB_Conector, conector), lay::Item(DBCB_Campo, campo), lay::Item(DBCB_Operador, operador),
                  lay::Item(DBE_Valor1, valor), lay::Item(DBE_Valor2, valor), lay::Spring()}));
    SetLayout(lay::Flush(lay::Column({ToolBar1, Panel_Cabecalho, lay::Fill(DBCtrlGrid1, DBCtrlGrid1->RowCount())})));
}

void TF_FiltroGlobal2::FormKeyPress(ui::Component*, char32_t& Key)
{
    // Enter moves on to the next box, as in the other dialogs; Esc is Cancel.
    if (Key == 13) {
        // Zeroing the key keeps the focused box from handling it as well.
        Key = 0;
        SelectNext(ActiveControl(), true, true);
    } else if (Key == 27) {
        Key = 0;
        B_Cancela->Click();
    }
}

// Runs after every insert in the criteria table, so a new row is usable before anything is chosen.
// CampoDefault, the list's first column, must be set by Filtro beforehand.
void TF_FiltroGlobal2::NovoCriterio()
{
    Q_Criterio.FieldByName("CONECTOR").SetAsString("E");
    Q_Criterio.FieldByName("OPERADOR").SetAsString("IGUAL");
    if (DBCB_Campo->ItemIndex() < 0 || Q_Criterio.FieldByName("CAMPO").IsNull())
        Q_Criterio.FieldByName("CAMPO").SetAsString(CampoDefault);
}

// The operator is read at the moment of the click, so the box follows the current row: read-only
// for NULO, which takes no value, and open again for the rest.
void TF_FiltroGlobal2::Valor1Clique()
{
    const bool nulo = DBCB_Operador->Text() == "NULO";
    DBE_Valor1->SetReadOnly(nulo);
    DBE_Valor1->SetCursor(nulo ? ui::crNo : ui::crIBeam);
}

void TF_FiltroGlobal2::Valor2Clique()
{
    const bool entre = DBCB_Operador->Text() == "ENTRE";
    DBE_Valor2->SetReadOnly(!entre);
    DBE_Valor2->SetCursor(entre ? ui::crIBeam : ui::crNo);
}

// Removes values the new operator does not use, so they do not linger in the row. Going from ENTRE
// with 1 and 10 to MAIOR keeps 1 and clears 10; going to NULO clears both.
void TF_FiltroGlobal2::OperadorMudou()
{
    const std::string op = DBCB_Operador->Text();
    if (!Q_Criterio.Active() || Q_Criterio.IsEmpty())
        return;
    Q_Criterio.Edit();
    if (op == "NULO")
        Q_Criterio.FieldByName("VALOR1").Clear();
    if (op != "ENTRE")
        Q_Criterio.FieldByName("VALOR2").Clear();
}

std::vector<Criterio> TF_FiltroGlobal2::Criterios()
{
    std::vector<Criterio> r;
    // A row still being edited has to be settled before the cursor moves. The walk then keeps the
    // grid's order, which decides which criterion comes first and loses its connector.
    Q_Criterio.CheckBrowseMode();
    Q_Criterio.First();
    while (!Q_Criterio.Eof()) {
        r.push_back({Q_Criterio.FieldByName("CONECTOR").AsString(), Q_Criterio.FieldByName("CAMPO").AsString(),
                     Q_Criterio.FieldByName("OPERADOR").AsString(), Q_Criterio.FieldByName("VALOR1").AsString(),
                     Q_Criterio.FieldByName("VALOR2").AsString()});
        Q_Criterio.Next();
    }
    return r;
}

// Call it after the statement's lines are set and before Open. Filter values win over saved ones:
// a list filtered before already has a FILTRO_1 among its original parameters, and its old value
// must not come back.
void TF_FiltroGlobal2::DefineParametros(db::Query& q, const db::Params& originais, const FiltroMontado& filtro)
{
    for (int i = 0; i < q.ParamCount(); ++i) {
        db::Param& p = q.GetParams()[i];
        bool feito = false;
        for (const auto& [nome, v] : filtro.valores)
            if (nome == p.Name()) {
                p.SetValue(v);
                feito = true;
                break;
            }
        if (feito)
            continue;
        // Names and values are paired by position, so `originais` and ParametersValues must have
        // been taken from the same parameters in the same order. A parameter found in neither
        // source is left as it is.
        for (int k = 0; k < originais.Count() && k < int(ParametersValues.size()); ++k)
            if (originais[k].Name() == p.Name()) {
                p.SetDataType(originais[k].DataType());
                p.SetValue(ParametersValues[k]);
                break;
            }
    }
}

void TF_FiltroGlobal2::Filtro(db::Query& MTable)
{
    // Empties ParametersValues on every way out of Filtro, early returns and exceptions included,
    // so no values of one list remain for the next.
    struct Limpa {
        std::vector<db::Variant>& v;
        ~Limpa() { v.clear(); }
    } limpa {ParametersValues};

    DBCB_Campo->SetItems(MTable.FieldNames());
    CampoDefault = MTable.FieldCount() > 0 ? MTable.Fields(0).FieldName() : std::string();
    // Parameters and statement are saved before the dialog, since MTable's SQL is cleared further
    // down and its own parameters have to be restored afterwards.
    const db::Params originais = MTable.GetParams();
    ParametersValues.clear();
    for (int i = 0; i < originais.Count(); ++i)
        ParametersValues.push_back(originais[i].Value());
    std::vector<std::string> trabalho = MTable.SQL().Lines();
    // The criteria query is not closed at the end, so on the same form the rows of an earlier call
    // are still there to be changed.
    if (!Q_Criterio.Active())
        Q_Criterio.Open();
    Q_Criterio.First();
    // Set before the dialog shows, so cancelling, a bad criterion or a failed test all leave it
    // false.
    OK = false;

    if (ShowModal() != ui::mrOk)
        return;

    // The statement before the WHERE marker, and the sort part kept aside.
    db::StringList lista;
    for (const auto& l : trabalho)
        lista.Add(l);
    std::vector<std::string> ordem;
    // The sort part is cut first and `lista` rebuilt, so the WHERE marker is sought only in what
    // remains. With 7 lines and markers found at 5 and 2, `ordem` takes the last two lines and
    // `trabalho` shrinks to 5, then to 2.
    const int order = LinhaDaMarca(lista, kMarcaOrderBy);
    if (order > 0) {
        ordem.assign(trabalho.begin() + order, trabalho.end());
        trabalho.resize(order);
        lista.Clear();
        for (const auto& l : trabalho)
            lista.Add(l);
    }
    const int where = LinhaDaMarca(lista, kMarcaWhere);
    if (where > 0)
        trabalho.resize(where);

    FiltroMontado filtro;
    // MTable has not been touched yet, so a wrong date leaves the list with its old statement and
    // rows.
    try {
        filtro = MontaFiltro(Criterios(), MTable);
    } catch (const DataInvalida& e) {
        ui::MessageDlg(e.what(), ui::MsgDlgType::Error, ui::mbOK);
        sys::Abort();
    }
    trabalho.insert(trabalho.end(), filtro.linhas.begin(), filtro.linhas.end());

    // Dry run under a condition that is never true.
    bool abriu = false;
    if (filtro.valido) {
        // Any error counts as a failed test: `abriu` becomes true only once Open has returned. The
        // sort part is not included in this statement.
        try {
            QryTeste.Close();
            QryTeste.SQL().Clear();
            for (const auto& l : trabalho)
                QryTeste.SQL().Add(l);
            QryTeste.SQL().Add(filtro.linhas.empty() ? "WHERE 1 = 0" : "AND 1 = 0");
            DefineParametros(QryTeste, originais, filtro);
            QryTeste.Open();
            abriu = true;
        } catch (...) {
        }
        QryTeste.Close();
    }
    // An unusable criterion and a statement the database refuses end here alike, with the list
    // still open on its old query.
    if (!abriu) {
        ui::MessageDlg("Erro no Critério de Seleção!", ui::MsgDlgType::Error, ui::mbOK);
        return;
    }

    MTable.Close();
    MTable.SQL().Clear();
    for (const auto& l : trabalho)
        MTable.SQL().Add(l);
    // The sort lines go back after the new filter, because ORDER BY must follow WHERE.
    for (const auto& l : ordem)
        MTable.SQL().Add(l);
    DefineParametros(MTable, originais, filtro);
    MTable.Open();
    OK = true;
}

void TF_FiltroGlobal2::B_OKClick(ui::Component*)
{
    // Dropping the focus lets a value still being typed reach its row before Criterios reads the
    // table.
    SetActiveControl(nullptr);
    SetModalResult(ui::mrOk);
}

void TF_FiltroGlobal2::B_CancelaClick(ui::Component*) { SetModalResult(ui::mrCancel); }

} // namespace zepta::forms
