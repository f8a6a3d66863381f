#include "module/forms/U_Listagem5.h"
#include "module/forms/U_NomeForm.h"

#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/data/DBGrid.h"
#include "platform/ui/data/GridView.h"

#include <algorithm>
#include <cmath>

namespace zepta::forms {

namespace ui = platform::ui;
namespace db = platform::db;
namespace rpt = platform::report;

namespace {

// The footer elements that follow the wider band of a landscape page.
constexpr double kDeslocamentoPaisagem = 328;

// Right-aligned kinds of field: the numbers; in the grid views also texts and date-times.
bool Direita(const db::Field* f, bool naView)
{
    if (!f)
        return false;
    switch (f->DataType()) {
    case db::FieldType::Smallint:
    case db::FieldType::Integer:
    case db::FieldType::Word:
    case db::FieldType::Float:
    case db::FieldType::Currency:
    case db::FieldType::BCD:
    case db::FieldType::Largeint:
        return true;
    case db::FieldType::String:
    case db::FieldType::DateTime:
        return naView;
    default:
        return false;
    }
}

} // namespace

TF_Listagem5::TF_Listagem5(ui::Component* owner)
    : TF_Relatorio_Default5(owner)
    , DetailBand1(QuickRep1.detail())
{
    SetName(NomeLivre(owner, "F_Listagem5"));
    QRBand2.height = Unidades(kTopoCabecalhoColunas + kAlturaCabecalhoColunas);
    QRImage1->height = Unidades(61);
    QRLabel1->top = Unidades(40);
    QRShape2->visible = false;
    ShapeRodape->visible = false;
    LinhaRodape = &QRBand4.add<rpt::Line>("LinhaRodape");
    LinhaRodape->position = rpt::LinePosition::Top;
    LinhaRodape->setBounds(0, 0, LarguraBanda(), Unidades(2));
    DetailBand1.name = "DetailBand1";
    DetailBand1.height = Unidades(17);
}

TF_Listagem5::~TF_Listagem5() = default;

void TF_Listagem5::Vincula(db::DataSet* ds)
{
    colunas_.clear();
    if (!ds) {
        linhas_.reset();
        QuickRep1.source = nullptr;
        DetailBand1.visible = false; // headers and footers only
        return;
    }
    linhas_ = std::make_unique<TLinhasDataSet>(*ds);
    QuickRep1.source = linhas_.get();
    DetailBand1.visible = true;
}

void TF_Listagem5::CriaRelatorio(ui::TDBGrid* Grid)
{
    Vincula(Grid ? Grid->DataSet() : nullptr);
    if (!linhas_)
        return;
    for (int i = 0; i < Grid->ColumnCount(); ++i)
        AdicionaColunaGrid(Grid->Columns(i));
}

void TF_Listagem5::CriaRelatorio(ui::TcxGridDBTableView* cxGridTV)
{
    Vincula(cxGridTV ? cxGridTV->DataSet() : nullptr);
    if (!linhas_)
        return;
    for (int i = 0; i < cxGridTV->ColumnCount(); ++i)
        AdicionaColunaCxGrid(cxGridTV->Columns(i));
}

void TF_Listagem5::CriaRelatorio(ui::TcxGridDBBandedTableView* cxGridBDTV)
{
    Vincula(cxGridBDTV ? cxGridBDTV->DataSet() : nullptr);
    if (!linhas_)
        return;
    for (int b = 0; b < cxGridBDTV->BandCount(); ++b) {
        if (!cxGridBDTV->Bands(b).Visible)
            continue;
        for (ui::TcxGridDBBandedColumn* c : cxGridBDTV->BandColumns(b))
            AdicionaColunaCxGridBanda(c);
    }
}

void TF_Listagem5::AdicionaColunaGrid(ui::TColumn& Coluna)
{
    db::Field* f = Coluna.Field();
    AdicionaColuna(Coluna.Title.Caption, Coluna.Width, Coluna.FieldName, f, Direita(f, false));
}

void TF_Listagem5::AdicionaColunaCxGrid(ui::TcxGridDBColumn* Coluna)
{
    db::Field* f = Coluna->Field();
    AdicionaColuna(Coluna->Caption(), Coluna->Width(), Coluna->DataBinding.FieldName, f, Direita(f, true));
}

void TF_Listagem5::AdicionaColunaCxGridBanda(ui::TcxGridDBBandedColumn* Coluna)
{
    AdicionaColunaCxGrid(Coluna); // the same rules as a table view's column
}

void TF_Listagem5::AdicionaColuna(const std::string& titulo, int largura, const std::string& campo, db::Field* field,
                                  bool direita)
{
    PaginaListagem p {&QuickRep1,
                      &QRBand2,
                      kTopoCabecalhoColunas,
                      kAlturaCabecalhoColunas,
                      &DetailBand1,
                      17,
                      &linhas_->DataSet(),
                      &colunas_,
                      [this] { ParaPaisagem(); },
                      std::nullopt};
    const rpt::Alignment a = direita ? rpt::Alignment::Right : rpt::Alignment::Left;
    AdicionaColunaListagem(p, titulo, largura, campo, field, a, a);
}

void TF_Listagem5::ParaPaisagem()
{
    for (rpt::Element* e : {static_cast<rpt::Element*>(QRLabel5), static_cast<rpt::Element*>(QRSysData1),
                            static_cast<rpt::Element*>(QRLabel6), static_cast<rpt::Element*>(QRSysData2)})
        e->left += Unidades(kDeslocamentoPaisagem);
    // Elements that span the band follow its new width.
    for (rpt::Element* e : {static_cast<rpt::Element*>(QRLabel1), static_cast<rpt::Element*>(QRShape2),
                            static_cast<rpt::Element*>(ShapeRodape), static_cast<rpt::Element*>(LinhaRodape)})
        e->width = LarguraBanda();
}

void TF_Listagem5::AntesDeImprimir()
{
    if (linhas_)
        parada_.emplace(linhas_->DataSet());
}

void TF_Listagem5::DepoisDeImprimir() { parada_.reset(); }

} // namespace zepta::forms
