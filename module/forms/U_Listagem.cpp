/*
 * Builds a printable listing from the visible columns of a data grid. CriaRelatorio wraps the
 * grid's data set as the report's row source and adds one heading and data column per visible grid
 * column through the shared column builder, which can call back ParaPaisagem to rearrange the
 * page. While printing, a guard object is held on the same data set, from AntesDeImprimir until
 * DepoisDeImprimir.
 */
#include "module/forms/U_Listagem.h"
#include "module/forms/U_NomeForm.h"

#include "platform/db/dataset/DataSet.h"
#include "platform/ui/data/DBGrid.h"

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;
namespace rpt = platform::report;

TF_Listagem* F_Listagem = nullptr;

namespace {

rpt::Alignment Alinhamento(ui::Alignment a)
{
    switch (a) {
    case ui::Alignment::RightJustify:
        return rpt::Alignment::Right;
    case ui::Alignment::Center:
        return rpt::Alignment::Center;
    default:
        return rpt::Alignment::Left;
    }
}

} // namespace

TF_Listagem::TF_Listagem(ui::Component* owner)
    : TF_Relatorio_Default(owner)
    , DetailBand1(QuickRep1.detail())
{
    SetName(NomeLivre(owner, "F_Listagem"));
    // The band ends exactly below the column headings: 49 + 18 = 67.
    QRBand2.height = Unidades(kTopoCabecalhoColunas + kAlturaCabecalhoColunas);
    QRImage1->height = Unidades(41);
    QRLabel1->top = Unidades(12);
    QRShape1->visible = false;
    QRShape2->visible = false;
    LinhaRodape = &QRBand4.add<rpt::Line>("LinhaRodape");
    LinhaRodape->position = rpt::LinePosition::Top;
    LinhaRodape->setBounds(0, 0, LarguraBanda(), Unidades(2));
    DetailBand1.name = "DetailBand1";
    DetailBand1.height = Unidades(14);
}

// Members are destroyed in reverse order of declaration, so `parada_` ends before `linhas_`, which
// supplied its data set.
TF_Listagem::~TF_Listagem() = default;

// Without a grid or data set the report is left with no source and a hidden detail band. Otherwise
// `linhas_` must be set before the columns are added, since AdicionaColunaListagem dereferences
// it.
void TF_Listagem::CriaRelatorio(ui::TDBGrid* Grid)
{
    colunas_.clear();
    db::DataSet* ds = Grid ? Grid->DataSet() : nullptr;
    if (!ds) {
        linhas_.reset();
        QuickRep1.source = nullptr;
        DetailBand1.visible = false;
        return;
    }
    linhas_ = std::make_unique<TLinhasDataSet>(*ds);
    // The report gets a bare pointer; `linhas_` stays the owner and must live as long as the
    // report uses it.
    QuickRep1.source = linhas_.get();
    DetailBand1.visible = true;
    for (int i = 0; i < Grid->ColumnCount(); ++i)
        if (Grid->Columns(i).Visible())
            AdicionaColunaListagem(Grid->Columns(i));
}

void TF_Listagem::AdicionaColunaListagem(ui::TColumn& Coluna)
{
    PaginaListagem p {&QuickRep1,
                      &QRBand2,
                      kTopoCabecalhoColunas,
                      kAlturaCabecalhoColunas,
                      &DetailBand1,
                      14,
                      &linhas_->DataSet(),
                      &colunas_,
                      [this] { ParaPaisagem(); },
                      9.0};
    // The qualified name is needed: the member function of the same name hides the free one.
    zepta::forms::AdicionaColunaListagem(p, Coluna.Title.Caption, Coluna.Width, Coluna.FieldName, Coluna.Field(),
                                         Alinhamento(Coluna.Title.Alignment), Alinhamento(Coluna.Alignment));
}

void TF_Listagem::ParaPaisagem()
{
    // The shift is relative, so a second call would move these four again, while the widths below
    // are simply set anew from the current band width.
    for (rpt::Element* e : {static_cast<rpt::Element*>(QRLabel5), static_cast<rpt::Element*>(QRSysData1),
                            static_cast<rpt::Element*>(QRLabel6), static_cast<rpt::Element*>(QRSysData2)})
        e->left += Unidades(328);
    for (rpt::Element* e : {static_cast<rpt::Element*>(QRLabel1), static_cast<rpt::Element*>(QRShape1),
                            static_cast<rpt::Element*>(QRShape2), static_cast<rpt::Element*>(LinhaRodape)})
        e->width = LarguraBanda();
}

void TF_Listagem::AntesDeImprimir()
{
    // With no data set there is nothing to hold, and the later reset of an empty `parada_` does
    // nothing.
    if (linhas_)
        parada_.emplace(linhas_->DataSet());
}

void TF_Listagem::DepoisDeImprimir() { parada_.reset(); }

} // namespace zepta::forms
