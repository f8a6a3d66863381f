#pragma once
// The older browse list: remembers the filter's criteria, sort columns and extra condition for
// the life of the form, sorts by a title click (a second click on the same column reverses the
// order) and refreshes one row from the database without reopening the list.
#include "module/forms/C_EntryGrid5.h"
#include "module/forms/C_Global_Form.h"
#include "platform/db/dataset/FieldType.h"
#include "platform/db/engine/Value.h"
#include "platform/ui/Menus.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::db {
class Query;
}
namespace platform::ui {
class TColumn;
class TDBGrid;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
} // namespace platform::ui

namespace zepta::forms {

// The statement text sorted by the column: " ASC /* ORDER ASC */", or " DESC /* ORDER DESC */"
// when the text is already sorted ascending by that column; the text is cut before its last
// ORDER BY marker, or wrapped as "SELECT * FROM (" ... ") X" when it has none.
std::string OrdenacaoTextoPorCampo(const std::string& texto, const std::string& campo);

// What the list hands the expression-builder filter dialog and what it takes back.
struct ParametroFiltro {
    std::string Nome;
    platform::db::FieldType Tipo = platform::db::FieldType::Unknown;
    platform::db::Value Valor;
};
struct PedidoFiltro {
    std::string SQL_MAINTABLE; // the list's statement when it was shown
    std::string Criterio; // the WHERE memo
    std::string CondicaoExtra;
    std::string OrdemBy; // chosen sort columns, comma text
    bool Oculto = false; // build from the remembered criteria without showing itself
};
struct RespostaFiltro {
    std::string SQL; // the new statement (the current one when cancelled)
    std::vector<ParametroFiltro> Parametros;
    std::string Criterio;
    std::string OrdemBy;
    std::string CondicaoExtra;
};
class TF_EntryGrid2;
// The expression-builder filter dialog (FiltroExpressaoDoDialogo of U_FiltroGlobal); tests may
// put another in its place. Without one the filter action does nothing.
using DialogoFiltroExpressao =
    std::function<RespostaFiltro(TF_EntryGrid2& lista, platform::db::Query& consulta, const PedidoFiltro& pedido)>;
extern DialogoFiltroExpressao FiltroExpressao;

class TF_EntryGrid2 : public TF_Global_Form, public TEntryGridComum {
public:
    ZEPTA_UI_CLASS(TF_EntryGrid2, TF_Global_Form)
    explicit TF_EntryGrid2(platform::ui::Component* owner);

    platform::ui::TMenuItem* N3;
    platform::ui::TMenuItem* Permissoes1;

    std::string SQL_INICIAL_Filtro;
    std::string ULTIMO_CRITERIO_Filtro;
    std::string ULTIMO_ORDER_BY_Filtro;
    std::string ULTIMA_CONDICAO_EXTRA;
    platform::db::Query* MainTableFiltro = nullptr;
    platform::db::Query* MainTable = nullptr;

    void SetMaintableFiltro(platform::db::Query* query) { MainTableFiltro = query; }
    const std::string& GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    const std::string& GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    // Reapplies the remembered filter with a new extra condition, without showing the dialog.
    void AplicaFiltro(const std::string& Condicao);
    // Re-reads the list's current row (found by its unique key column) from the database; the
    // row shows the database's values and nothing is written. A key no longer there leaves the
    // row as it was. Refused while the list has changes not applied.
    void AtualizaValueFields(const std::string& pChaveUnica);

    virtual void FormCreate(platform::ui::Component* Sender);
    virtual void FormShow(platform::ui::Component* Sender);
    virtual void FormDestroy(platform::ui::Component* Sender);
    virtual void FormKeyPress(platform::ui::Component* Sender, char32_t& Key);
    virtual void B_AlteraClick(platform::ui::Component* Sender);
    virtual void B_ExcluiClick(platform::ui::Component* Sender);
    virtual void B_FiltroClick(platform::ui::Component* Sender);
    virtual void B_PrintClick(platform::ui::Component* Sender);
    virtual void B_SairClick(platform::ui::Component* Sender);
    void OnCliqueTitulo(platform::ui::TColumn& Column);

private:
    void filtra(const PedidoFiltro& pedido, bool guardaCondicao);
};

} // namespace zepta::forms
