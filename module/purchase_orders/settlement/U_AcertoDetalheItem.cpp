#include "module/purchase_orders/settlement/U_AcertoDetalheItem.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"

#include <cmath>
#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

TF_AcertoDetalheItem* F_AcertoDetalheItem = nullptr;

TF_AcertoDetalheItem::TF_AcertoDetalheItem(ui::Component* owner, const ContextoAcertoItem& acerto)
    : TCF_DetalheAcertoFormaPagamento(owner)
    , Acerto(acerto)
{
    SetName("F_AcertoDetalheItem");
    F_AcertoDetalheItem = this;
    PreparaConsulta(Q_EspecieTitulo, "Q_EspecieTitulo",
                    "select e.sequencial_especie_titulo, e.codigo_especie, e.descricao"
                    "  from zepta_fin.especie_titulo e order by e.codigo_especie");
    DS_EspecieTitulo.SetDataSet(&Q_EspecieTitulo);
    DBLookupComboBox1->SetListSource(&DS_EspecieTitulo);
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c))
            d->SetDataSource(&Acerto.DS_FormaPagamento);
    using namespace ui::table;
    using F = TF_AcertoDetalheItem;
    Build(*this,
          {
              Bind("DBEdit1", {Exit(&F::DBEdit1Exit), KeyClicks(ui::VK_F3, "SpeedButton12")}),
              Bind("DBEdit2", {Exit(&F::DBEdit2Exit), KeyClicks(ui::VK_F3, "SpeedButton1")}),
              Bind("DBEdit3", Exit(&F::DBEdit3Exit)),
              Bind("SpeedButton12", On(&F::SpeedButton12Click)),
              Bind("SpeedButton1", On(&F::SpeedButton1Click)),
          });
}

TF_AcertoDetalheItem::~TF_AcertoDetalheItem()
{
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c))
            d->SetDataSource(nullptr);
    DBLookupComboBox1->SetListSource(nullptr);
    if (F_AcertoDetalheItem == this)
        F_AcertoDetalheItem = nullptr;
}

db::Query& TF_AcertoDetalheItem::forma() const { return Acerto.Q_FormaPagamento; }

double TF_AcertoDetalheItem::Redonda(int decimais, double valor)
{
    return sys::roundHalfEven(valor * std::pow(10.0, decimais)) / 100;
}

void TF_AcertoDetalheItem::travaVencimento(bool travado)
{
    DBDateEdit1->SetReadOnly(travado);
    DBDateEdit1->SetEnabled(!travado);
}

void TF_AcertoDetalheItem::FormShow(ui::Component* Sender)
{
    TCF_DetalheAcertoFormaPagamento::FormShow(Sender);
    Q_EspecieTitulo.Close();
    Q_EspecieTitulo.Open();
    db::Query& f = forma();
    DBLookupComboBox1->SetKeyValue(f.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value());
    const db::Field& codigo = f.FieldByName("CODIGO_FORMA_PAGAMENTO");
    formaComEmpenho_ = codigo.IsNull() ? 0 : codigo.AsFloat();
    travaVencimento(f.State() == db::DataSetState::Edit && !codigo.IsNull() &&
                    codigo.AsInteger() != kFormaPagamentoVencimentoDigitado);
    const db::Variant plano = ValorConfiguracao("PLANO_CONTAS_UNIFICADO");
    plano_contas_unificado = plano.isNull() ? 0 : int(plano.asNumber());
    lblEmpenho->SetCaption(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
}

void TF_AcertoDetalheItem::DBEdit1Exit(ui::Component*)
{
    db::Query& f = forma();
    if (!f.InEditMode())
        return;
    const db::Field& codigo = f.FieldByName("CODIGO_FORMA_PAGAMENTO");
    if (codigo.IsNull() || codigo.AsFloat() == 0)
        return;
    f.FieldByName("Forma Pagamento")
        .SetValue(BuscaCampo("ZEPTA_MAT.FORMA_PAGAMENTO", "DESCRICAO", "CODIGO_FORMA_PAGAMENTO", codigo.Value()));
    const db::Variant dias = BuscaCampo("ZEPTA_MAT.FORMA_PAGAMENTO", "DIAS", "CODIGO_FORMA_PAGAMENTO", codigo.Value());
    f.FieldByName("DIAS").SetValue(dias);
    if (codigo.AsInteger() != kFormaPagamentoVencimentoDigitado) {
        if (!dias.isNull()) {
            f.FieldByName("DATA").SetAsDateTime(sys::dateOf(DataHoraServidor()) + dias.asNumber());
            travaVencimento(true);
            if (DBLookupComboBox1->CanFocus())
                DBLookupComboBox1->SetFocus();
        }
    } else {
        travaVencimento(false);
    }
    // The default commitment: a transfer purchase's, else the cash or the term one by the days;
    // only for a form other than the one it was given for, and never an empty one over the shown.
    if (codigo.AsFloat() == formaComEmpenho_)
        return;
    formaComEmpenho_ = codigo.AsFloat();
    db::Query& lista = Acerto.Lista.MainTable;
    db::Variant empenho;
    if (!lista.FieldByName("COMPRA_TRANSFERENCIA").IsNull() && lista.FieldByName("COMPRA_TRANSFERENCIA").AsFloat() != 0)
        empenho = Acerto.Lista.Q_Parametros.IsEmpty()
            ? db::Variant()
            : Acerto.Lista.Q_Parametros.FieldByName("EMPENHO_TRANSFERENCIA").Value();
    else
        empenho = ValorConfiguracao(!dias.isNull() && dias.asNumber() > 10 ? "EMPENHO_A_PRAZO" : "EMPENHO_A_VISTA");
    if (empenho.isNull())
        return;
    f.FieldByName("CODIGO_EMPENHO").SetValue(empenho);
    f.FieldByName("Empenho").SetValue(
        empenho.isNull() ? db::Variant() : BuscaCampo("ZEPTA_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", empenho));
}

void TF_AcertoDetalheItem::DBEdit2Exit(ui::Component*)
{
    db::Query& f = forma();
    if (!f.InEditMode())
        return;
    const db::Field& codigo = f.FieldByName("CODIGO_EMPENHO");
    if (!CampoVazio(codigo) && codigo.AsString() != "0")
        f.FieldByName("Empenho").SetValue(
            BuscaCampo("ZEPTA_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", codigo.Value()));
    if (sys::trim(DBEdit2->Text()).empty() && CampoVazio(codigo))
        return;
    db::Query e;
    PreparaConsulta(e, "select ativo, tipo_empenho_financeiro from zepta_ger.empenho where codigo_empenho = :codigo");
    e.ParamByName("CODIGO").SetAsString(sys::trim(codigo.AsString()));
    e.Open();
    if (e.IsEmpty())
        return;
    const char* recusa = nullptr;
    if (e.FieldByName("ATIVO").AsInteger() == 0)
        recusa = "Empenho Desativado!!";
    else if (e.FieldByName("TIPO_EMPENHO_FINANCEIRO").AsInteger() == 0)
        recusa = "Empenho não ativado para Financeiro!!";
    if (recusa == nullptr)
        return;
    if (DBEdit2->CanFocus())
        DBEdit2->SetFocus();
    Recusar(recusa);
}

void TF_AcertoDetalheItem::DBEdit3Exit(ui::Component*)
{
    db::Query& f = forma();
    if (!f.InEditMode())
        return;
    db::Field& valor = f.FieldByName("VALOR");
    if (!valor.IsNull() && valor.AsFloat() != 0)
        return;
    const double liquido = Acerto.Lista.MainTable.FieldByName("VALOR_LIQUIDO").AsFloat();
    valor.SetAsFloat(Redonda(2, f.FieldByName("PERCENTAGEM").AsFloat() * liquido / 100));
}

void TF_AcertoDetalheItem::SpeedButton12Click(ui::Component*)
{
    if (DBEdit1->CanFocus())
        DBEdit1->SetFocus();
    const db::Variant r = forms::PesquisaGlobal("select codigo_forma_pagamento \"Código\", descricao \"Descrição\""
                                                " from zepta_mat.forma_pagamento",
                                                {}, 1, 2, 1, forms::pgSingle);
    if (r.isNull() || !forma().InEditMode())
        return;
    forma().FieldByName("CODIGO_FORMA_PAGAMENTO").SetValue(r);
    DBEdit1Exit(DBEdit1);
}

void TF_AcertoDetalheItem::SpeedButton1Click(ui::Component*)
{
    if (DBEdit2->CanFocus())
        DBEdit2->SetFocus();
    // The configured group and the order's company are bound as whole numbers.
    std::string sql = "select codigo_empenho \"Código\", descricao \"Descrição\" from zepta_ger.empenho"
                      " where ativo = 1 and tipo_empenho_financeiro = 1";
    ParametrosSQL valores;
    if (const db::Variant grupo = ValorConfiguracao("GRUPO_EMPENHO"); !grupo.isNull()) {
        sql += " and codigo_grupo_empenho = :GRUPO";
        valores["GRUPO"] = CodigoInteiro(grupo);
    }
    if (plano_contas_unificado == 1) {
        sql += " and codigo_empenho in (select c.conta from zepta_fis.conta_contabil c"
               " where (c.codigo_empresa = :EMPRESA"
               " or c.codigo_empresa in (select f.codigo_empresa from zepta_fis.filial f"
               " where f.codigo_empresa_filial = :EMPRESA))"
               "  and zepta_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) = 0)";
        valores["EMPRESA"] = CodigoInteiro(Acerto.Lista.MainTable.FieldByName("Empresa").Value());
    }
    const db::Variant r = forms::PesquisaGlobal(sql, valores, 1, 2, 1, forms::pgSingle);
    if (r.isNull() || !forma().InEditMode())
        return;
    forma().FieldByName("CODIGO_EMPENHO").SetValue(r);
    DBEdit2Exit(DBEdit2);
}

} // namespace zepta::purchase_orders
