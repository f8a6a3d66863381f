#include "module/payables/titles/TituloPagarCampos.h"
#include "module/common/U_HabilitaControles.h"
#include "module/forms/U_PesquisaGlobal.h"
#include "module/forms/U_PesquisaGlobal5.h"

#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/data/DBControls.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;

namespace {

constexpr int kIniciado = 1; // the operator "Iniciado" of the search bar

void editaTitulo(db::Query& titulo)
{
    if (!titulo.InEditMode())
        titulo.Edit();
}

} // namespace

void PesquisaNoCampo(db::Query& titulo, ui::TSpeedButton* botao, ui::TDBEdit* edit, const std::string& sql,
                     int resultado, int campo, const ParametrosSQL& valores, bool executaSaida)
{
    FocaSePuder(edit);
    const Variant r = forms::PesquisaGlobal(sql, valores, resultado, campo, kIniciado, forms::pgWordSearch);
    if (r.isNull())
        return;
    editaTitulo(titulo);
    titulo.FieldByName(edit->DataField()).SetValue(r);
    if (executaSaida && edit->OnExit)
        edit->OnExit(botao);
}

void PesquisaAntigaNoCampo(db::Query& titulo, ui::TSpeedButton* botao, ui::TDBEdit* edit, const std::string& sql,
                           bool palavra, const ParametrosSQL& valores)
{
    FocaSePuder(edit);
    if (forms::F_PesquisaGlobal == nullptr)
        ui::Application().CreateForm(forms::F_PesquisaGlobal);
    forms::TF_PesquisaGlobal& p = *forms::F_PesquisaGlobal;
    p.Query.Close();
    NaBaseDados(p.Query);
    p.Query.SQL().SetText(sql);
    for (const auto& [nome, v] : valores)
        p.Query.ParamByName(nome).SetValue(v);
    p.ResultField = 2;
    p.WordSearch = palavra;
    const Variant r = p.Open();
    if (r.isNull())
        return;
    editaTitulo(titulo);
    titulo.FieldByName(edit->DataField()).SetValue(r);
    if (edit->OnExit)
        edit->OnExit(botao);
}

} // namespace zepta::payables
