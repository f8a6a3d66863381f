#pragma once
// The expression-builder filter dialog of the older browse list: the user writes a selection
// condition in SQL, helped by buttons that append comparisons of a chosen column against a typed
// value, pattern matches, ranges, AND, OR and parentheses, and picks the sort columns. On OK the
// statement is checked by a dry run on a read-only session that returns no rows, so that a
// condition can neither change data nor reach the list unless the database accepts it.
//
// Typed values become literals of the column's type: texts quoted with their quotes doubled,
// dates read as day/month/year, numbers read as numbers.
#include "module/forms/C_EntryGrid2.h"
#include "platform/db/dataset/FieldType.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace zepta::forms {

// A typed value that cannot be written as a literal of its column; what() is the message shown.
struct ValorFiltroInvalido : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The literal of a typed value for a column of that type: a text between single quotes with its
// quotes doubled; a date (day/month/year) as TO_DATE('dd-mm-yyyy', 'DD-MM-YYYY'); a number as a
// number ("," or "." as decimal point). Throws ValorFiltroInvalido for a date or number that does
// not read as one.
std::string LiteralFiltro(platform::db::FieldType tipo, const std::string& valor);
// The texts the memo buttons append: ` "campo" op literal`, ` "campo" LIKE 'valor%'` (opcao 1
// starts with, 2 contains, 3 ends with; the value trimmed) and ` "campo" BETWEEN a AND b`.
std::string ExpressaoComparacao(const std::string& campo, const std::string& operador, const std::string& literal);
std::string ExpressaoPadrao(const std::string& campo, int opcao, const std::string& valor);
std::string ExpressaoPeriodo(const std::string& campo, const std::string& inicial, const std::string& final);

// The sort entries ("NOME" or "NOME desc") as the ORDER BY text: each column name quoted, a
// trailing " desc" kept outside the quotes, joined by commas.
std::string TextoClassificacao(const std::vector<std::string>& entradas);
// The criterion and the extra condition as one condition: each (trimmed, when not empty) in
// parentheses, joined by AND; empty when both are.
std::string CondicaoFiltro(const std::string& criterio, const std::string& extra);
// The new statement of the list: "SELECT * FROM ( " statement ") X", the condition after
// " where ", the sort after the ORDER BY marker. `ensaio` makes the condition one that is never
// true but is still evaluated on every row.
std::string ComandoFiltro(const std::string& sqlMainTable, const std::string& condicao, const std::string& ordem,
                          bool ensaio = false);
// The sort entries as the list remembers them (comma text) and back.
std::string JuntaClassificacao(const std::vector<std::string>& entradas);
std::vector<std::string> SeparaClassificacao(const std::string& texto);

class TF_FiltroGlobal : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_FiltroGlobal, platform::ui::TForm)
    explicit TF_FiltroGlobal(platform::ui::Component* owner);

    // The statement to give the list's query: the new one after OK (or at once with Oculto),
    // the query's current one after Cancel. A condition the dry run refuses keeps the dialog
    // open; with Oculto it ends in a silent abort after the message.
    std::string Filtro(platform::db::Query& MainTable, bool Oculto);
    // The comparison of the selected field against a value asked in a box titled `titulo`.
    std::string Expressao(const std::string& titulo, const std::string& operador);
    // The pattern match of the selected field (1 starts with, 2 contains, 3 ends with).
    std::string ExpressaoLike(int opcao);

    std::string SQL_MAINTABLE;
    std::string CONDICAO_EXTRA;
    std::string ResultCommand;
    std::vector<ParametroFiltro> ParametersValues;
    int ParametersCount = 0;

    platform::ui::TToolBar* ToolBar1;
    platform::ui::TSpeedButton* B_OK;
    platform::ui::TSpeedButton* B_Cancela;
    platform::ui::TPageControl* PageControl1;
    platform::ui::TTabSheet* TabCriterio;
    platform::ui::TTabSheet* TabClassificacao;
    platform::ui::TLabel* Label1;
    platform::ui::TListBox* ListFieldWhere;
    platform::ui::TLabel* Label2;
    platform::ui::TMemo* MemoWhere;
    platform::ui::TButton* B_Limpar;
    platform::ui::TButton* B_Restaurar;
    platform::ui::TGroupBox* GB_Operadores;
    platform::ui::TButton* B_Igual;
    platform::ui::TButton* B_Diferente;
    platform::ui::TButton* B_Menor;
    platform::ui::TButton* B_Maior;
    platform::ui::TButton* B_MenorIgual;
    platform::ui::TButton* B_MaiorIgual;
    platform::ui::TButton* B_E;
    platform::ui::TButton* B_OU;
    platform::ui::TButton* B_AbreParenteses;
    platform::ui::TButton* B_FechaParenteses;
    platform::ui::TButton* B_Iniciado;
    platform::ui::TButton* B_Contendo;
    platform::ui::TButton* B_Finalizado;
    platform::ui::TButton* B_Periodo;
    platform::ui::TLabel* Label3;
    platform::ui::TListBox* ListFieldOrder;
    platform::ui::TButton* B_Adiciona;
    platform::ui::TButton* B_Remove;
    platform::ui::TLabel* Label4;
    platform::ui::TListBox* ListFieldOrderSelect;
    platform::ui::TCheckBox* ckDesc;

    void B_OKClick(platform::ui::Component* Sender);
    void B_CancelaClick(platform::ui::Component* Sender);
    void B_LimparClick(platform::ui::Component* Sender);
    void B_RestaurarClick(platform::ui::Component* Sender);
    void B_IgualClick(platform::ui::Component* Sender);
    void B_DiferenteClick(platform::ui::Component* Sender);
    void B_MenorClick(platform::ui::Component* Sender);
    void B_MaiorClick(platform::ui::Component* Sender);
    void B_MenorIgualClick(platform::ui::Component* Sender);
    void B_MaiorIgualClick(platform::ui::Component* Sender);
    void B_EClick(platform::ui::Component* Sender);
    void B_OUClick(platform::ui::Component* Sender);
    void B_AbreParentesesClick(platform::ui::Component* Sender);
    void B_FechaParentesesClick(platform::ui::Component* Sender);
    void B_IniciadoClick(platform::ui::Component* Sender);
    void B_ContendoClick(platform::ui::Component* Sender);
    void B_FinalizadoClick(platform::ui::Component* Sender);
    void B_PeriodoClick(platform::ui::Component* Sender);
    void B_AdicionaClick(platform::ui::Component* Sender);
    void B_RemoveClick(platform::ui::Component* Sender);

private:
    // The OK step: the statement built, checked by the dry run, the dialog ended with OK.
    void Confirma();
    void Acrescenta(const std::string& texto);
    std::string CampoSelecionado() const;
    platform::db::FieldType TipoDoCampo(const std::string& campo) const;

    platform::db::Query* MTable = nullptr;
    std::string StrWhere;
};

// The filter action of the older browse lists: this dialog, created for one call.
RespostaFiltro FiltroExpressaoDoDialogo(TF_EntryGrid2& lista, platform::db::Query& consulta,
                                        const PedidoFiltro& pedido);

} // namespace zepta::forms
