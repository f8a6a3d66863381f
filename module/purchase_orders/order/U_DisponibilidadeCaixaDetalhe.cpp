#include "module/purchase_orders/order/U_DisponibilidadeCaixaDetalhe.h"

#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/GridView.h"

#include <memory>

namespace zepta::purchase_orders {

namespace ui = platform::ui;
namespace sys = platform::sys;

TF_DisponibilidadeCaixaDetalhe* F_DisponibilidadeCaixaDetalhe = nullptr;

namespace {

constexpr const char* kFormatoValor = "##,###,##0.00";

// The authority rows of the working days from the base date to the working day of the base date
// plus 30, each numbered by its place among those working days, united with a row of zeros for
// every one of those working days, numbered in date order; the first seven working days are
// kept and summed per date, so a day without a row shows zeros.
constexpr const char* kAlcadaCompraDiaria[] = {
    "SELECT X.DATA,",
    "       SUM(X.CAIXA_PREVISTO) CAIXA_PREVISTO,",
    "       SUM(X.VALOR_COMPRADO) VALOR_COMPRADO,",
    "       SUM(X.VALOR_FATURADO) VALOR_FATURADO,",
    "       SUM(X.CAIXA_DISPONIVEL) CAIXA_DISPONIVEL,",
    "       SUM(X.VALOR_TOTAL) VALOR_TOTAL",
    "  FROM (SELECT ZEPTA.DIAS_UTEIS(A.CODIGO_EMPRESA, :DATA_BASE, A.DATA) NUMERO,",
    "               TRUNC(A.DATA) DATA,",
    "               A.CAIXA_PREVISTO,",
    "               A.VALOR_COMPRADO,",
    "               A.VALOR_FATURADO,",
    "               A.CAIXA_DISPONIVEL,",
    "               NVL(A.VALOR_COMPRADO, 0) + NVL(A.VALOR_FATURADO, 0) VALOR_TOTAL",
    "          FROM ZEPTA_PEC.ALCADA_COMPRA_DIARIA A",
    "         WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA",
    "           AND A.DATA >= :DATA_BASE",
    "           AND A.DATA < ZEPTA_FIN.PKG_FINANCEIRO.DIA_UTIL(:CODIGO_EMPRESA, :DATA_BASE + 30) + 1",
    "           AND ZEPTA.DIAS_UTEIS(A.CODIGO_EMPRESA, A.DATA, A.DATA) = 1",
    "        UNION ALL",
    "        SELECT ROW_NUMBER() OVER (ORDER BY D.DATA) NUMERO, D.DATA, 0, 0, 0, 0, 0",
    "          FROM (SELECT :DATA_BASE + LEVEL - 1 DATA",
    "                  FROM DUAL",
    "               CONNECT BY LEVEL <= ZEPTA_FIN.PKG_FINANCEIRO.DIA_UTIL(:CODIGO_EMPRESA, :DATA_BASE + 30) - "
    ":DATA_BASE + 1) D",
    "         WHERE ZEPTA.DIAS_UTEIS(:CODIGO_EMPRESA, D.DATA, D.DATA) = 1) X",
    " WHERE X.NUMERO <= 7",
    " GROUP BY X.DATA",
    " ORDER BY X.DATA",
};

sys::DateTime Hoje() { return sys::dateOf(DataHoraServidor()); }

} // namespace

TF_DisponibilidadeCaixaDetalhe::TF_DisponibilidadeCaixaDetalhe(ui::Component* owner)
    : forms::TF_Consult_Form5(owner)
{
    SetName("F_DisponibilidadeCaixaDetalhe");
    SetCaption("Detalhes Disponibilidade Caixa para os próximos 7 dias úteis");
    SetClientWidth(700);
    SetClientHeight(330);
    for (ui::TControl* c : {static_cast<ui::TControl*>(ToolButton1), static_cast<ui::TControl*>(b_detalhe),
                            static_cast<ui::TControl*>(b_imprime)})
        c->SetVisible(false);
    criaConsulta();

    using namespace ui::table;
    using F = TF_DisponibilidadeCaixaDetalhe;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {New(Panel_DataBase,
                   [](ui::TPanel& p) {
                       p.SetBevelOuter(ui::TPanel::Bevel::None);
                       p.SetCaption("");
                   }),
               "Panel_DataBase", "", "", "", Line()},
              {Gap(1), "", "Panel_DataBase", "", "", Beside()},
              {New(lblDataBase), "lblDataBase", "Panel_DataBase", "Data Base", "", Beside()},
              {New(cxDatalInicioVigencia),
               "cxDatalInicioVigencia",
               "Panel_DataBase",
               "",
               "",
               Beside(14),
               {Exit(&F::cxDatalInicioVigenciaPropertiesEditValueChanged),
                When(&ui::TCustomEdit::OnChange, &F::cxDatalInicioVigenciaChange)}},
              {Spring(), "", "Panel_DataBase", "", "", Beside()},
              {New(grd_AlcadaCompraDiaria), "grd_AlcadaCompraDiaria", "", "", "", Fill(9)},
          },
          Flush());
    B_Sair->BringToFront();
    criaGrade();
}

TF_DisponibilidadeCaixaDetalhe::~TF_DisponibilidadeCaixaDetalhe()
{
    grd_AlcadaCompraDiariaDBBandedTableView1->SetDataSource(nullptr);
    if (F_DisponibilidadeCaixaDetalhe == this)
        F_DisponibilidadeCaixaDetalhe = nullptr;
}

void TF_DisponibilidadeCaixaDetalhe::criaConsulta()
{
    Q_AlcadaCompraDiaria.Name = "Q_AlcadaCompraDiaria";
    NaBaseDados(Q_AlcadaCompraDiaria);
    for (const char* linha : kAlcadaCompraDiaria)
        Q_AlcadaCompraDiaria.SQL().Add(linha);
}

void TF_DisponibilidadeCaixaDetalhe::criaGrade()
{
    auto* v = ui::Make<ui::TcxGridDBBandedTableView>(this, "grd_AlcadaCompraDiariaDBBandedTableView1");
    grd_AlcadaCompraDiariaDBBandedTableView1 = v;
    v->SetDataSource(&DS_AlcadaCompraDiaria);
    v->OptionsData.Editing = false;
    v->OptionsData.Inserting = false;
    v->OptionsData.Deleting = false;
    v->OptionsView.GroupByBox = false;
    v->OptionsView.Footer = true;
    v->AddBand("");
    v->AddBand("Valor a Pagar");
    v->AddBand("");
    struct Coluna {
        ui::TcxGridDBBandedColumn** membro;
        const char* campo; // empty: a column without a field
        const char* titulo;
        int banda;
        bool valor;
    };
    const Coluna colunas[] = {
        {&grd_AlcadaCompraDiariaDBBandedTableView1DATA, "DATA", "Data", 0, false},
        {&grd_AlcadaCompraDiariaDBBandedTableView1CAIXA_PREVISTO, "CAIXA_PREVISTO", "Caixa Previsto", 0, true},
        {&grd_AlcadaCompraDiariaDBBandedTableView1VALOR_COMPRADO, "VALOR_COMPRADO", "Valor Comprado", 1, true},
        {&grd_AlcadaCompraDiariaDBBandedTableView1VALOR_FATURADO, "VALOR_FATURADO", "Valor Faturado", 1, true},
        {&grd_AlcadaCompraDiariaDBBandedTableView1VALOR_TOTAL, "VALOR_TOTAL", "Total a Pagar", 1, true},
        {&grd_AlcadaCompraDiariaDBBandedTableView1CAIXA_DISPONIVEL, "CAIXA_DISPONIVEL", "Caixa Disponível", 2, true},
        {&grd_AlcadaCompraDiariaDBBandedTableView1ALCADA_COMPRA, "", "Alçada Compra", 2, false},
    };
    for (const Coluna& c : colunas) {
        const std::string sufixo = *c.campo ? c.campo : "ALCADA_COMPRA";
        auto* col = v->CreateBandedColumn("grd_AlcadaCompraDiariaDBBandedTableView1" + sufixo, c.banda);
        *c.membro = col;
        col->SetFieldName(c.campo);
        col->SetCaption(c.titulo);
        col->SetWidth(c.valor ? 110 : 80);
        col->HeaderAlignmentHorz = ui::Alignment::Center;
        if (c.valor) {
            col->Properties.DisplayFormat = kFormatoValor;
            col->Properties.Alignment = ui::Alignment::RightJustify;
            col->Summary.FooterKind = ui::SummaryKind::Sum;
            col->Summary.FooterFormat = kFormatoValor;
        }
    }
    grd_AlcadaCompraDiariaDBBandedTableView1ALCADA_COMPRA->SetVisible(false);
    grd_AlcadaCompraDiaria->SetActiveView(v);
}

void TF_DisponibilidadeCaixaDetalhe::FormCreate(ui::Component* Sender)
{
    forms::TF_Consult_Form5::FormCreate(Sender);
    vCodigoEmpresa = EmpresaAtual().asNumber();
    cxDatalInicioVigencia->SetDate(Hoje());
}

void TF_DisponibilidadeCaixaDetalhe::B_LocalizaClick(ui::Component* Sender)
{
    forms::TF_Consult_Form5::B_LocalizaClick(Sender);
    Q_AlcadaCompraDiaria.Close();
    Q_AlcadaCompraDiaria.ParamByName("CODIGO_EMPRESA").SetAsFloat(vCodigoEmpresa);
    Q_AlcadaCompraDiaria.ParamByName("DATA_BASE").SetAsDateTime(sys::dateOf(cxDatalInicioVigencia->Date()));
    Q_AlcadaCompraDiaria.Open();
}

// A date chosen on the calendar while the field is not being typed in.
void TF_DisponibilidadeCaixaDetalhe::cxDatalInicioVigenciaChange(ui::Component* Sender)
{
    if (Visible() && ActiveControl() != cxDatalInicioVigencia)
        cxDatalInicioVigenciaPropertiesEditValueChanged(Sender);
}

void TF_DisponibilidadeCaixaDetalhe::cxDatalInicioVigenciaPropertiesEditValueChanged(ui::Component*)
{
    if (verificandoData_ || cxDatalInicioVigencia->Empty())
        return;
    const sys::DateTime hoje = Hoje();
    if (sys::dateOf(cxDatalInicioVigencia->Date()) >= hoje)
        return;
    verificandoData_ = true;
    ui::MessageDlg("A Data Base não pode ser menor que a data de hoje!", ui::MsgDlgType::Warning, ui::mbOK);
    cxDatalInicioVigencia->SetDate(hoje);
    verificandoData_ = false;
}

void TF_DisponibilidadeCaixaDetalhe::Consulta(ui::Component* owner, double CodigoEmpresa, sys::DateTime DataBase)
{
    ComDialogo(F_DisponibilidadeCaixaDetalhe, owner, [&](TF_DisponibilidadeCaixaDetalhe& f) {
        f.vCodigoEmpresa = CodigoEmpresa;
        f.cxDatalInicioVigencia->SetDate(DataBase);
        f.B_Localiza->Click();
        f.ShowModal();
    });
}

ui::TForm* DisponibilidadeCaixaDemonstracao(ui::Component* owner)
{
    auto* f = ui::TForm::Create<TF_DisponibilidadeCaixaDetalhe>(owner);
    f->B_Localiza->Click();
    return f;
}

} // namespace zepta::purchase_orders
