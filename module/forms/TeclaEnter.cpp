#include "module/forms/TeclaEnter.h"

#include "platform/ui/Form.h"
#include "platform/ui/data/DBGrid.h"
#include "platform/ui/data/GridView.h"

#include <algorithm>

namespace zepta::forms {

namespace ui = platform::ui;

void EnterNoFormulario(ui::TForm& form, char32_t& Key, bool memoGuardaEnter)
{
    if (Key != 13)
        return;
    ui::TWinControl* ativo = form.ActiveControl();
    if (EhGrade(ativo)) {
        AvancaColunaGrade(ativo);
        Key = 0;
        return;
    }
    if (memoGuardaEnter && dynamic_cast<ui::TMemo*>(ativo) != nullptr)
        return;
    Key = 0;
    form.SelectNext(ativo, true, true);
}

bool EhGrade(const ui::TWinControl* controle)
{
    return dynamic_cast<const ui::TDBGrid*>(controle) != nullptr ||
        dynamic_cast<const ui::TcxGrid*>(controle) != nullptr;
}

void AvancaColunaGrade(ui::TWinControl* grade)
{
    // a cell editor still open after Enter refused what it holds: the column stays
    if (grade->EditingInPlace())
        return;
    if (auto* g = dynamic_cast<ui::TDBGrid*>(grade)) {
        const int n = g->ColumnCount();
        if (n > 0)
            g->SetSelectedIndex(g->SelectedIndex() < n - 1 ? g->SelectedIndex() + 1 : 0);
        return;
    }
    if (auto* g = dynamic_cast<ui::TcxGrid*>(grade)) {
        ui::TcxGridDBTableView* v = g->ActiveView();
        if (v == nullptr)
            return;
        const std::vector<ui::TcxGridDBColumn*> colunas = v->VisibleColumns();
        if (colunas.empty())
            return;
        auto atual = std::find(colunas.begin(), colunas.end(), v->FocusedColumn());
        auto proxima = (atual == colunas.end() || atual + 1 == colunas.end()) ? colunas.begin() : atual + 1;
        v->SetFocusedColumn(*proxima);
    }
}

} // namespace zepta::forms
