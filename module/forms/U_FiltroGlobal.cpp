#include "module/forms/U_FiltroGlobal.h"

#include "module/common/U_Dialogo.h"
#include "module/common/U_TextoSQL.h"
#include "module/forms/BarrasFerramentas.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Errors.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Text.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

std::string TextoEntreAspasSimples(const std::string& s)
{
    std::string r = "'";
    for (char c : s) {
        r += c;
        if (c == '\'')
            r += '\'';
    }
    return r + "'";
}

constexpr const char* kDescendente = " desc";

bool TerminaComDesc(const std::string& s)
{
    const std::string d = kDescendente;
    return s.size() > d.size() && s.compare(s.size() - d.size(), d.size(), d) == 0;
}

std::string SemDesc(const std::string& s) { return TerminaComDesc(s) ? s.substr(0, s.size() - 5) : s; }

} // namespace

std::string LiteralFiltro(db::FieldType tipo, const std::string& valor)
{
    if (db::isDateType(tipo)) {
        sys::FormatSettings dma; // day/month/year, whatever the workstation's settings
        sys::DateTime d = 0;
        try {
            d = sys::strToDate(sys::trim(valor), dma);
        } catch (const sys::ConvertError&) {
            throw ValorFiltroInvalido("Data Inválida!\nEstilo válido : DD/MM/AAAA");
        }
        return "TO_DATE('" + sys::formatDateTime("dd-mm-yyyy", d, dma) + "', 'DD-MM-YYYY')";
    }
    if (tipo == db::FieldType::String || tipo == db::FieldType::Memo || tipo == db::FieldType::Unknown)
        return TextoEntreAspasSimples(valor);
    // Any other column is a number: written back as one, so that the value stays a value.
    const std::string t = sys::trim(valor);
    sys::FormatSettings ponto;
    ponto.decimalSeparator = '.';
    std::optional<double> n;
    if (t.find_first_of("eE") == std::string::npos) {
        try {
            n = sys::strToFloat(t);
        } catch (const sys::ConvertError&) {
            try {
                n = sys::strToFloat(t, ponto);
            } catch (const sys::ConvertError&) {
            }
        }
    }
    if (!n)
        throw ValorFiltroInvalido("Número Inválido!\nInforme somente algarismos, sinal e vírgula decimal.");
    return db::numberText(*n);
}

std::string ExpressaoComparacao(const std::string& campo, const std::string& operador, const std::string& literal)
{
    return " " + NomeEntreAspas(campo) + " " + operador + " " + literal;
}

std::string ExpressaoPadrao(const std::string& campo, int opcao, const std::string& valor)
{
    const std::string v = sys::trim(valor);
    if (v.empty())
        return {};
    const std::string padrao = opcao == 1 ? v + "%" : opcao == 2 ? "%" + v + "%" : "%" + v;
    return " " + NomeEntreAspas(campo) + " LIKE " + TextoEntreAspasSimples(padrao);
}

std::string ExpressaoPeriodo(const std::string& campo, const std::string& inicial, const std::string& final)
{
    return " " + NomeEntreAspas(campo) + " BETWEEN " + inicial + " AND " + final;
}

std::string TextoClassificacao(const std::vector<std::string>& entradas)
{
    std::string r;
    for (const std::string& e : entradas) {
        if (!r.empty())
            r += ",";
        r += NomeEntreAspas(SemDesc(e));
        if (TerminaComDesc(e))
            r += kDescendente;
    }
    return r;
}

std::string CondicaoFiltro(const std::string& criterio, const std::string& extra)
{
    const std::string c = sys::trim(criterio), e = sys::trim(extra);
    if (!c.empty() && !e.empty())
        return "(" + c + ") AND (" + e + ")";
    if (!c.empty())
        return "(" + c + ")";
    if (!e.empty())
        return "(" + e + ")";
    return {};
}

std::string ComandoFiltro(const std::string& sqlMainTable, const std::string& condicao, const std::string& ordem,
                          bool ensaio)
{
    std::string r = "SELECT * FROM ( " + sqlMainTable + ") X";
    // The dry run's condition is never true but still read for every row, so that whatever it
    // calls runs (on the read-only session) as the real statement would run it.
    if (!condicao.empty() && ensaio)
        r += " where (CASE WHEN " + condicao + " THEN 0 ELSE 0 END) = 1";
    else if (!condicao.empty())
        r += " where " + condicao;
    else if (ensaio)
        r += " where 1 = 0";
    if (!ordem.empty())
        r += std::string(kMarcaOrderBy) + " order by " + ordem;
    return r;
}

std::string JuntaClassificacao(const std::vector<std::string>& entradas)
{
    std::string r;
    for (const std::string& e : entradas)
        r += (r.empty() ? "" : ",") + e;
    return r;
}

std::vector<std::string> SeparaClassificacao(const std::string& texto)
{
    // Entries are column names, optionally followed by " desc"; a name written between double
    // quotes (a title click's sort) counts as the plain name.
    std::vector<std::string> r;
    std::string atual;
    bool aspas = false;
    auto fecha = [&] {
        std::string e = sys::trim(atual);
        atual.clear();
        if (e.empty())
            return;
        const bool desc = TerminaComDesc(e);
        std::string nome = sys::trim(SemDesc(e));
        if (nome.size() >= 2 && nome.front() == '"' && nome.back() == '"') {
            std::string sem;
            for (std::size_t i = 1; i + 1 < nome.size(); ++i) {
                sem += nome[i];
                if (nome[i] == '"' && i + 2 < nome.size() && nome[i + 1] == '"')
                    ++i;
            }
            nome = sem;
        }
        r.push_back(nome + (desc ? kDescendente : ""));
    };
    for (char c : texto) {
        if (c == '"')
            aspas = !aspas;
        if (c == ',' && !aspas)
            fecha();
        else
            atual += c;
    }
    fecha();
    return r;
}

// ---- TF_FiltroGlobal ---------------------------------------------------------------------------

TF_FiltroGlobal::TF_FiltroGlobal(ui::Component* owner)
    : ui::TForm(owner)
{
    SetName("F_FiltroGlobal");
    SetCaption("Filtro");
    SetBorderStyle(ui::BorderStyle::Dialog);
    SetPosition(ui::FormPosition::ScreenCenter);

    const auto lista = [](ui::TListBox& l) {
        l.SetSorted(true);
        l.SetTabStop(true);
    };
    using namespace ui::table;
    using F = TF_FiltroGlobal;
    Build(*this,
          Join({BarraOKCancela(ToolBar1, B_OK, B_Cancela, On(&F::B_OKClick), On(&F::B_CancelaClick), Line()),
                {
                    {New(PageControl1), "PageControl1", "", "", "", Fill(16, 86)},
                    {New(TabCriterio), "TabCriterio", "PageControl1", "Critério de Seleção", "", {}, {}, Across()},
                    {Group(), "ColCampos", "TabCriterio", "", "", Line(), {}, Lines()},
                    {New(Label1), "Label1", "ColCampos", "Campos disponíveis", "", Line()},
                    {New(ListFieldWhere, lista), "ListFieldWhere", "ColCampos", "", "", Fill(10, 18)},
                    {Group(), "ColCriterio", "TabCriterio", "", "", Line(), {}, Lines()},
                    {New(Label2), "Label2", "ColCriterio", "Critério", "", Line()},
                    {New(MemoWhere,
                         [](ui::TMemo& m) {
                             m.SetScrollBars(ui::TMemo::ScrollBars::Vertical);
                             m.SetTabStop(true);
                         }),
                     "MemoWhere", "ColCriterio", "", "", Fill(6, 30)},
                    {New(B_Limpar), "B_Limpar", "ColCriterio", "&Limpar", "", Line(), On(&F::B_LimparClick)},
                    {New(B_Restaurar), "B_Restaurar", "ColCriterio", "&Restaurar", "", Beside(),
                     On(&F::B_RestaurarClick)},
                    {New(GB_Operadores), "GB_Operadores", "TabCriterio", "Operadores", "", Line(), {}, Lines()},
                    {New(B_Igual), "B_Igual", "GB_Operadores", "=", "Igual", Line(4), On(&F::B_IgualClick)},
                    {New(B_Diferente), "B_Diferente", "GB_Operadores", "<>", "Diferente", Beside(4),
                     On(&F::B_DiferenteClick)},
                    {New(B_Menor), "B_Menor", "GB_Operadores", "<", "Menor", Line(4), On(&F::B_MenorClick)},
                    {New(B_Maior), "B_Maior", "GB_Operadores", ">", "Maior", Beside(4), On(&F::B_MaiorClick)},
                    {New(B_MenorIgual), "B_MenorIgual", "GB_Operadores", "<=", "Menor ou Igual", Line(4),
                     On(&F::B_MenorIgualClick)},
                    {New(B_MaiorIgual), "B_MaiorIgual", "GB_Operadores", ">=", "Maior ou Igual", Beside(4),
                     On(&F::B_MaiorIgualClick)},
                    {New(B_E), "B_E", "GB_Operadores", "E", "", Line(4), On(&F::B_EClick)},
                    {New(B_OU), "B_OU", "GB_Operadores", "OU", "", Beside(4), On(&F::B_OUClick)},
                    {New(B_AbreParenteses), "B_AbreParenteses", "GB_Operadores", "(", "Abre Parênteses", Line(4),
                     On(&F::B_AbreParentesesClick)},
                    {New(B_FechaParenteses), "B_FechaParenteses", "GB_Operadores", ")", "Fecha Parênteses", Beside(4),
                     On(&F::B_FechaParentesesClick)},
                    {New(B_Iniciado), "B_Iniciado", "GB_Operadores", "Iniciado por", "", Line(15),
                     On(&F::B_IniciadoClick)},
                    {New(B_Contendo), "B_Contendo", "GB_Operadores", "Contendo", "", Line(15), On(&F::B_ContendoClick)},
                    {New(B_Finalizado), "B_Finalizado", "GB_Operadores", "Finalizado por", "", Line(15),
                     On(&F::B_FinalizadoClick)},
                    {New(B_Periodo), "B_Periodo", "GB_Operadores", "Período", "", Line(15), On(&F::B_PeriodoClick)},
                    {New(TabClassificacao), "TabClassificacao", "PageControl1", "Classificação", "", {}, {}, Across()},
                    {Group(), "ColDisponiveis", "TabClassificacao", "", "", Line(), {}, Lines()},
                    {New(Label3), "Label3", "ColDisponiveis", "Campos disponíveis", "", Line()},
                    {New(ListFieldOrder, lista), "ListFieldOrder", "ColDisponiveis", "", "", Fill(10, 22),
                     DblClick(&F::B_AdicionaClick)},
                    {Group(), "ColBotoes", "TabClassificacao", "", "", Line(), {}, Lines()},
                    {Spring(), "", "ColBotoes", "", "", Line()},
                    {New(B_Adiciona), "B_Adiciona", "ColBotoes", "&Adiciona >>", "", Line(12), On(&F::B_AdicionaClick)},
                    {New(B_Remove), "B_Remove", "ColBotoes", "<< &Remove", "", Line(12), On(&F::B_RemoveClick)},
                    {New(ckDesc), "ckDesc", "ColBotoes", "Decrescente", "", Line()},
                    {Spring(), "", "ColBotoes", "", "", Line()},
                    {Group(), "ColEscolhidos", "TabClassificacao", "", "", Line(), {}, Lines()},
                    {New(Label4), "Label4", "ColEscolhidos", "Classificar por", "", Line()},
                    {New(ListFieldOrderSelect, [](ui::TListBox& l) { l.SetTabStop(true); }), "ListFieldOrderSelect",
                     "ColEscolhidos", "", "", Fill(10, 22), DblClick(&F::B_RemoveClick)},
                }}),
          Flush());
    PageControl1->SetActivePageIndex(0);
}

std::string TF_FiltroGlobal::CampoSelecionado() const
{
    const int i = ListFieldWhere->ItemIndex();
    return i >= 0 && i < ListFieldWhere->ItemCount() ? ListFieldWhere->Items()[i] : std::string();
}

db::FieldType TF_FiltroGlobal::TipoDoCampo(const std::string& campo) const
{
    if (MTable != nullptr)
        if (const db::Field* f = MTable->FindField(campo))
            return f->DataType();
    return db::FieldType::String;
}

void TF_FiltroGlobal::Acrescenta(const std::string& texto)
{
    if (!texto.empty())
        MemoWhere->SetText(MemoWhere->Text() + texto);
}

std::string TF_FiltroGlobal::Expressao(const std::string& titulo, const std::string& operador)
{
    const std::string valor = ui::InputBox(titulo, titulo, "");
    const std::string campo = CampoSelecionado();
    if (campo.empty()) {
        ui::MessageDlg("Selecione um campo disponível!", ui::MsgDlgType::Error, ui::mbOK);
        return {};
    }
    if (valor.empty())
        return {};
    try {
        return ExpressaoComparacao(campo, operador, LiteralFiltro(TipoDoCampo(campo), valor));
    } catch (const ValorFiltroInvalido& e) {
        ui::MessageDlg(e.what(), ui::MsgDlgType::Error, ui::mbOK);
        sys::Abort();
    }
}

std::string TF_FiltroGlobal::ExpressaoLike(int opcao)
{
    const std::string campo = CampoSelecionado();
    if (campo.empty())
        throw std::runtime_error("Nenhum campo foi selecionado !");
    const char* titulo = opcao == 1 ? "Iniciado por" : opcao == 2 ? "Contendo" : "Finalizado por";
    return ExpressaoPadrao(campo, opcao, ui::InputBox(titulo, titulo, ""));
}

void TF_FiltroGlobal::B_IgualClick(ui::Component*) { Acrescenta(Expressao("Valor igual a", "=")); }
void TF_FiltroGlobal::B_DiferenteClick(ui::Component*) { Acrescenta(Expressao("Diferente de", "<>")); }
void TF_FiltroGlobal::B_MenorClick(ui::Component*) { Acrescenta(Expressao("Menor que", "<")); }
void TF_FiltroGlobal::B_MaiorClick(ui::Component*) { Acrescenta(Expressao("Maior que", ">")); }
void TF_FiltroGlobal::B_MenorIgualClick(ui::Component*) { Acrescenta(Expressao("Menor ou igual a", "<=")); }
void TF_FiltroGlobal::B_MaiorIgualClick(ui::Component*) { Acrescenta(Expressao("Maior ou igual a", ">=")); }
void TF_FiltroGlobal::B_EClick(ui::Component*) { Acrescenta(" AND "); }
void TF_FiltroGlobal::B_OUClick(ui::Component*) { Acrescenta(" OR "); }
void TF_FiltroGlobal::B_AbreParentesesClick(ui::Component*) { Acrescenta(" ( "); }
void TF_FiltroGlobal::B_FechaParentesesClick(ui::Component*) { Acrescenta(" ) "); }
void TF_FiltroGlobal::B_IniciadoClick(ui::Component*) { Acrescenta(ExpressaoLike(1)); }
void TF_FiltroGlobal::B_ContendoClick(ui::Component*) { Acrescenta(ExpressaoLike(2)); }
void TF_FiltroGlobal::B_FinalizadoClick(ui::Component*) { Acrescenta(ExpressaoLike(3)); }

void TF_FiltroGlobal::B_PeriodoClick(ui::Component*)
{
    const std::string campo = CampoSelecionado();
    if (campo.empty()) {
        ui::MessageDlg("Selecione um campo disponível!", ui::MsgDlgType::Error, ui::mbOK);
        return;
    }
    const db::FieldType tipo = TipoDoCampo(campo);
    try {
        const std::string inicial = LiteralFiltro(tipo, ui::InputBox("Valor Inicial", "Valor Inicial", ""));
        const std::string final = LiteralFiltro(tipo, ui::InputBox("Valor Final", "Valor Final", ""));
        Acrescenta(ExpressaoPeriodo(campo, inicial, final));
    } catch (const ValorFiltroInvalido& e) {
        ui::MessageDlg(e.what(), ui::MsgDlgType::Error, ui::mbOK);
        sys::Abort();
    }
}

void TF_FiltroGlobal::B_LimparClick(ui::Component*) { MemoWhere->Clear(); }

void TF_FiltroGlobal::B_RestaurarClick(ui::Component*) { MemoWhere->SetText(StrWhere); }

void TF_FiltroGlobal::B_AdicionaClick(ui::Component*)
{
    const int i = ListFieldOrder->ItemIndex();
    if (i < 0 || i >= ListFieldOrder->ItemCount())
        return;
    const std::string campo = ListFieldOrder->Items()[i];
    ListFieldOrder->DeleteItem(i);
    ListFieldOrderSelect->AddItem(campo + (ckDesc->Checked() ? kDescendente : ""));
}

void TF_FiltroGlobal::B_RemoveClick(ui::Component*)
{
    const int i = ListFieldOrderSelect->ItemIndex();
    if (i < 0 || i >= ListFieldOrderSelect->ItemCount())
        return;
    const std::string entrada = ListFieldOrderSelect->Items()[i];
    ListFieldOrderSelect->DeleteItem(i);
    ListFieldOrder->AddItem(SemDesc(entrada));
}

std::string TF_FiltroGlobal::Filtro(db::Query& MainTable, bool Oculto)
{
    MTable = &MainTable;
    ParametersValues.clear();
    const db::Params& params = MainTable.GetParams();
    for (int i = 0; i < params.Count(); ++i)
        ParametersValues.push_back({params[i].Name(), params[i].DataType(), params[i].Value()});
    ParametersCount = int(ParametersValues.size());

    std::vector<std::string> campos = MainTable.FieldNames();
    ListFieldWhere->SetItems(campos);
    const std::vector<std::string>& escolhidos = ListFieldOrderSelect->Items();
    std::vector<std::string> disponiveis;
    for (const std::string& c : campos)
        if (std::none_of(escolhidos.begin(), escolhidos.end(), [&](const std::string& e) { return SemDesc(e) == c; }))
            disponiveis.push_back(c);
    ListFieldOrder->SetItems(disponiveis);
    StrWhere = MemoWhere->Text();

    if (Oculto) {
        Confirma();
        return ResultCommand;
    }
    if (ShowModal() == ui::mrOk)
        return ResultCommand;
    return MainTable.SQL().Text();
}

void TF_FiltroGlobal::Confirma()
{
    const std::string condicao = CondicaoFiltro(MemoWhere->Text(), CONDICAO_EXTRA);
    const std::string ordem = TextoClassificacao(ListFieldOrderSelect->Items());
    ResultCommand = ComandoFiltro(SQL_MAINTABLE, condicao, ordem);

    // The dry run: one query, on a session that refuses every write, returning no rows.
    try {
        db::Connection* compartilhada =
            MTable != nullptr && MTable->GetDatabase() != nullptr ? MTable->GetDatabase()->connection() : nullptr;
        if (compartilhada == nullptr)
            throw db::DatabaseError(3114, "not connected to the database");
        db::Connection leitura = compartilhada->openReadOnly();
        db::Statement ensaio = leitura.prepare(ComandoFiltro(SQL_MAINTABLE, condicao, ordem, true));
        if (!ensaio.isQuery())
            throw db::DatabaseError(900, "the condition must be part of one query");
        for (const std::string& nome : ensaio.parameterNames()) {
            const auto p = std::find_if(ParametersValues.begin(), ParametersValues.end(),
                                        [&](const ParametroFiltro& v) { return sys::upperCase(v.Nome) == nome; });
            ensaio.bind(nome, p != ParametersValues.end() ? p->Valor : db::Value());
        }
        while (ensaio.step()) { }
    } catch (const std::exception& e) {
        ui::MessageDlg(std::string("Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\n") +
                           e.what(),
                       ui::MsgDlgType::Error, ui::mbOK);
        sys::Abort();
    }
    SetModalResult(ui::mrOk);
}

void TF_FiltroGlobal::B_OKClick(ui::Component*)
{
    SetActiveControl(nullptr);
    Confirma();
}

void TF_FiltroGlobal::B_CancelaClick(ui::Component*) { SetModalResult(ui::mrCancel); }

RespostaFiltro FiltroExpressaoDoDialogo(TF_EntryGrid2& lista, db::Query& consulta, const PedidoFiltro& pedido)
{
    return ComDialogo<TF_FiltroGlobal>(&lista, [&](TF_FiltroGlobal& f) {
        f.SQL_MAINTABLE = pedido.SQL_MAINTABLE;
        f.CONDICAO_EXTRA = pedido.CondicaoExtra;
        f.MemoWhere->SetText(pedido.Criterio);
        f.ListFieldOrderSelect->SetItems(SeparaClassificacao(pedido.OrdemBy));
        RespostaFiltro r;
        r.SQL = f.Filtro(consulta, pedido.Oculto);
        r.Parametros = f.ParametersValues;
        r.Criterio = f.MemoWhere->Text();
        r.OrdemBy = JuntaClassificacao(f.ListFieldOrderSelect->Items());
        r.CondicaoExtra = f.CONDICAO_EXTRA;
        return r;
    });
}

} // namespace zepta::forms
