// The payment forms of the order detail: the grid of the order's instalments, their add and
// delete, the payment form and title kind lookups, the due date, the save rules of a row (each row
// is stored when it is posted), and the daily purchase authority: instalment values against the
// day's available cash, the locks outside the pending situation and the cash availability dialog.
#include "module/purchase_orders/detail/U_OrdemCompraDetalhePagamento.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_Formatos.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "module/common/U_Recusa.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheControles.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/TotaisOrdemCompra.h"
#include "module/purchase_orders/order/U_DisponibilidadeCaixaDetalhe.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Rounding.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/GridView.h"

#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

// Each of these refusals is raised from more than one place, so the wording is kept once here.
const char* const kFaturada = "Operação não Permitida!\r\nOrdem de Compra Faturada!";
const char* const kDataAntesDoAbate = "A Data do Pagamento não pode ser menor do que a Data do Abate !";
const char* const kSomaPercentual = "Soma do Percentual não deve ultrapassar 100%";

// Gives the same two words as the decode in the list's select, and the cell drawing compares with
// "Excedido". The text has to stay equal in all three places.
const char* status(double valorParcela, double caixa)
{
    return sys::centsExceed(valorParcela, caixa) ? "Excedido" : "OK";
}

// The global search (word search) over `sql`: column `resultado` of the chosen row, Null when
// nothing was chosen.
db::Variant pesquisa(const char* sql, int resultado, const char* ordem)
{
    // The column number counts from 1: the title kind search selects the sequence first and the
    // code second, and passes 2 to get the code.
    return forms::PesquisaGlobal(sql, {}, resultado, 2, 3, forms::pgWordSearch, ordem);
}

// Opens `q` on a registry row read by the bound parameter CODIGO.
void leRegistro(db::Query& q, const char* sql, const db::Variant& codigo)
{
    // The statement must contain the parameter :CODIGO. The caller owns the query and tests it for
    // emptiness, since an unknown code simply gives no row.
    PreparaConsulta(q, sql);
    q.ParamByName("CODIGO").SetValue(codigo);
    q.Open();
}

// The outer joins keep an instalment whose form, title kind or day has no matching row; the day's
// cash then reads 0. The cash shown is the day's current one, while the status compares the
// instalment with the cash stored in the row: 5000 against 4000 gives "Excedido", and equal values
// give "OK". The quoted aliases are the field names used all through this class.
const char* const kFormaPagamento[] = {
    "select /*PRG# 3362*/ f.id_forma_pagamen_ordem_compra, f.id_ordem_compra_gado,",
    "       f.codigo_forma_pagamento \"Código\", fp.descricao \"Descrição\", fp.dias, f.forma_pagamento,",
    "       decode(f.forma_pagamento, 'VI', 'A Vista', 'PR', 'A Prazo') descricao_forma_pagamento,",
    "       f.sequencial_especie_titulo, e.codigo_especie especie_titulo, f.data \"Data\",",
    "       f.porcentagem \"Percentual\",",
    "       nvl(f.valor_parcela, 0) valor_parcela, nvl(a.caixa_disponivel, 0) caixa_disponivel,",
    // the stored cash beside the day's current one: a save writes the current one only over it,
    // and only for the day the row still has
    "       f.caixa_disponivel caixa_gravado,",
    "       decode(sign(nvl(f.caixa_disponivel, 0) - nvl(f.valor_parcela, 0)), -1, 'Excedido', 'OK') status_cx",
    "  from zepta_pec.forma_pagamento_ordem_compra f, zepta_pec.alcada_compra_diaria a,",
    "       zepta_mat.forma_pagamento fp, zepta_fin.especie_titulo e",
    " where a.codigo_empresa(+) = :codigo_empresa",
    "   and fp.codigo_forma_pagamento(+) = f.codigo_forma_pagamento",
    "   and e.sequencial_especie_titulo(+) = f.sequencial_especie_titulo",
    "   and a.data(+) = f.data",
    "   and f.id_ordem_compra_gado = :id_ordem_compra_gado",
    " order by f.data",
};
// The parameters carry the select's aliases, quotes and accents included, so renaming an alias
// means changing it here too. The key and the order's number must already be in the row; the
// AfterInsert handler puts them there.
const char* const kFormaPagamentoInsert[] = {
    "insert into zepta_pec.forma_pagamento_ordem_compra (id_forma_pagamen_ordem_compra, id_ordem_compra_gado,",
    "  codigo_forma_pagamento, forma_pagamento, sequencial_especie_titulo, data, porcentagem, valor_parcela,",
    "  caixa_disponivel)",
    "values (:id_forma_pagamen_ordem_compra, :id_ordem_compra_gado, :\"Código\", :forma_pagamento,",
    "  :sequencial_especie_titulo, :\"Data\", :\"Percentual\", :valor_parcela, :caixa_disponivel)",
};
// The order's number is not among the updated columns, so an edit cannot move an instalment to
// another order. The cash stored is the one that CalculaParcelaFormaPagamento last put in the row.
const char* const kFormaPagamentoModify[] = {
    "update zepta_pec.forma_pagamento_ordem_compra set codigo_forma_pagamento = :\"Código\",",
    "  forma_pagamento = :forma_pagamento, sequencial_especie_titulo = :sequencial_especie_titulo, data = :\"Data\",",
    "  porcentagem = :\"Percentual\", valor_parcela = :valor_parcela, caixa_disponivel = :caixa_disponivel",
    " where id_forma_pagamen_ordem_compra = :old_id_forma_pagamen_ordem_compra",
};
const char* const kFormaPagamentoDelete[] = {
    "delete from zepta_pec.forma_pagamento_ordem_compra",
    " where id_forma_pagamen_ordem_compra = :old_id_forma_pagamen_ordem_compra",
};

} // namespace

using Pagamento = OrdemCompraDetalhePagamento;

Pagamento::OrdemCompraDetalhePagamento(const ContextoAbaPagamento& contexto)
    : contexto_(contexto)
{
}

ui::table::Table Pagamento::linhas()
{
    using namespace ui::table;
    using namespace controles;
    return {
        {Group(), "grpBotoesForma", "tabFormaPagamento", "", "", Line()},
        {New(c_.SpeedButton15, BotaoDeLista), "SpeedButton15", "grpBotoesForma", "&Adicionar",
         "Inclui Forma de Pagamento", Beside(), On(*this, &Pagamento::SpeedButton15Click)},
        {New(c_.SpeedButton16, BotaoDeLista), "SpeedButton16", "grpBotoesForma", "&Excluir",
         "Exclui Forma de Pagamento", Beside(), On(*this, &Pagamento::SpeedButton16Click)},
        {New(c_.btnDisponibilidadeCaixa, BotaoDeLista), "btnDisponibilidadeCaixa", "grpBotoesForma", "Disponibilidade",
         "Disponibilidade de Caixa", Beside(), On(*this, &Pagamento::btnDisponibilidadeCaixaClick)},
        {Spring(), "", "grpBotoesForma", "", "", Beside()},
        {New(c_.grd_FormaPagamento,
             [this](ui::TcxGrid& g) {
                 // The detail owns the view and c_ keeps the pointer. Without this step
                 // ligaPagamento would work on a null view.
                 c_.view_FormaPagamento = ui::Make<ui::TcxGridDBTableView>(&contexto_.Dono, "view_FormaPagamento");
                 g.SetActiveView(c_.view_FormaPagamento);
                 g.SetPopupMenu(&contexto_.MenuGrade);
             }),
         "grd_FormaPagamento", "tabFormaPagamento", "", "", Fill(5, 80)},
        // The grid's menu: Insert adds, Enter edits the focused cell, Ctrl+Del deletes.
        Bind("Adiciona2", On(*this, &Pagamento::SpeedButton15Click)),
        Bind("Modifica2", On([this](ui::Component*) { c_.view_FormaPagamento->ShowEdit(); })),
        Bind("Exclui2", On(*this, &Pagamento::SpeedButton16Click)),
    };
}

// Runs after the table of linhas() is built, since it uses the grid view from there. The columns
// are created before their properties are set and before their events are bound by name, and that
// order has to be kept.
void Pagamento::ligaPagamento()
{
    PreparaConsulta(Q_Forma_Pagamento, "Q_Forma_Pagamento", kFormaPagamento);
    // A posted row waits in the cache until the AfterPost handler either applies it or throws it
    // away.
    Q_Forma_Pagamento.SetCachedUpdates(true);
    UpdForma_Pagamento.Name = "UpdForma_Pagamento";
    UpdForma_Pagamento.InsertSQL().SetLines(kFormaPagamentoInsert);
    UpdForma_Pagamento.ModifySQL().SetLines(kFormaPagamentoModify);
    UpdForma_Pagamento.DeleteSQL().SetLines(kFormaPagamentoDelete);
    Q_Forma_Pagamento.SetUpdateObject(&UpdForma_Pagamento);
    Q_Forma_Pagamento.AfterOpen = [](db::DataSet& d) {
        d.FieldByName("Percentual").SetDisplayFormat("##,###,##0.00%");
        d.FieldByName("VALOR_PARCELA").SetDisplayFormat(FormatoValor);
        d.FieldByName("CAIXA_DISPONIVEL").SetDisplayFormat(FormatoValor);
    };
    DS_Forma_Pagamento.SetDataSet(&Q_Forma_Pagamento);

    c_.view_FormaPagamento->SetDataSource(&DS_Forma_Pagamento);
    // Sums the percentages stored in the table and knows nothing of the row being typed, so
    // BeforePost adds that one itself.
    PreparaConsulta(Q_Porcentagem, "Q_Porcentagem",
                    "select /*PRG# 3362*/ sum(porcentagem) \"Total\" from zepta_pec.forma_pagamento_ordem_compra"
                    " where id_ordem_compra_gado = :id_ordem_compra_gado");
    // Two scalar subqueries over dual give one row in every case. A company or account without a
    // minimum shows up as a null column, which BeforePost tells apart from a minimum of 0.
    PreparaConsulta(
        Q_ValidaFormaPagamento, "Q_ValidaFormaPagamento",
        "select (select p.dias_minimo_vencimento from zepta_fin.parametros p"
        "         where p.codigo_empresa = :codigo_empresa) dias_padrao,"
        "       (select e.dias_minimo_vencimento from zepta_fin.parametros_empenho e"
        "         where e.codigo_empresa = :codigo_empresa and e.codigo_empenho = :codigo_empenho) dias_conta"
        "  from dual");
    PreparaConsulta(Q_DiaUtil, "Q_DiaUtil",
                    "select zepta_fin.pkg_financeiro.dia_util(:codigo_empresa, :data) data from dual");
    // The max() gives a row even for a day without an entry, and nvl turns it into 0, so the
    // reader needs no test for an empty result.
    PreparaConsulta(Q_CaixaDisponivel, "Q_CaixaDisponivel",
                    "select nvl(max(caixa_disponivel), 0) caixa_disponivel from zepta_pec.alcada_compra_diaria"
                    " where codigo_empresa = :codigo_empresa and data = :data");

    // Each entry names the member of Controles that receives the column. As it holds a pointer to
    // member and no object's address, one static table serves every instance of the class.
    struct Coluna {
        ui::TcxGridDBColumn* Pagamento::Controles::*membro;
        const char* nome;
        const char* titulo;
        const char* campo;
        bool editavel;
        int largura;
    };
    // The code, the title kind and the percentage are typed. The due date starts locked, and
    // EscolheFormaPagamento unlocks it when the purchase authority is off. The other columns are
    // filled by the code or by the select.
    static const Coluna colunas[] = {
        {&Pagamento::Controles::view_FormaPagamentoCodigo, "view_FormaPagamentoCodigo", "Código", "Código", true, 70},
        {&Pagamento::Controles::view_FormaPagamentoDescricao, "view_FormaPagamentoDescricao", "Forma de Pagamento",
         "Descrição", false, 200},
        {&Pagamento::Controles::view_FormaPagamentoEspecie, "view_FormaPagamentoEspecie", "Espécie", "ESPECIE_TITULO",
         true, 70},
        {&Pagamento::Controles::view_FormaPagamentoData, "view_FormaPagamentoData", "Vencimento Previsto", "Data",
         false, 140},
        {&Pagamento::Controles::view_FormaPagamentoPercentual, "view_FormaPagamentoPercentual", "Percentual",
         "Percentual", true, 90},
        {&Pagamento::Controles::view_FormaPagamentoValorParcela, "view_FormaPagamentoValorParcela", "Valor da Parcela",
         "VALOR_PARCELA", false, 120},
        {&Pagamento::Controles::view_FormaPagamentoCaixaDisponivel, "view_FormaPagamentoCaixaDisponivel",
         "Caixa Disponível", "CAIXA_DISPONIVEL", false, 120},
        {&Pagamento::Controles::view_FormaPagamentoStatusCx, "view_FormaPagamentoStatusCx", "Status Cx", "STATUS_CX",
         false, 80},
    };
    for (const Coluna& c : colunas) {
        ui::TcxGridDBColumn* col = c_.view_FormaPagamento->CreateColumn(c.nome);
        col->SetFieldName(c.campo);
        col->SetCaption(c.titulo);
        col->SetEditable(c.editavel);
        col->SetWidth(c.largura);
        // The focus handler recognises the column just left by comparing it with these pointers,
        // and the drawing handler reads the status through one of them.
        c_.*c.membro = col;
    }
    // Rows are added and deleted through the buttons and the menu, whose handlers check the
    // order's situation first. Allowing either in the grid itself would go round those checks.
    c_.view_FormaPagamento->OptionsData.Inserting = false;
    c_.view_FormaPagamento->OptionsData.Deleting = false;
    c_.view_FormaPagamento->OptionsView.GroupByBox = false;

    // The code and the title kind can be typed or picked with the cell's button, so each has a
    // validate handler and a click handler, and both lead to the same look-up.
    c_.view_FormaPagamentoCodigo->Properties.Kind = ui::EditorKind::ButtonEdit;
    c_.view_FormaPagamentoEspecie->Properties.Kind = ui::EditorKind::ButtonEdit;
    // The kind is looked up by an exact match on its code, so letters are put in upper case as
    // they are typed.
    c_.view_FormaPagamentoEspecie->Properties.CharCase = ui::CharCase::UpperCase;

    Q_Forma_Pagamento.AfterInsert = [this](db::DataSet& d) {
        // The key is drawn from the sequence as soon as the row is added, so a row given up later
        // leaves a gap in the numbers.
        d.FieldByName("ID_FORMA_PAGAMEN_ORDEM_COMPRA")
            .SetAsFloat(ProximoSequencial("ZEPTA_PEC.SQ_FORMA_PAGAMENTO_COMPRA"));
        d.FieldByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(contexto_.IdOrdem());
        // Value and cash start at 0 and get their real figures from CalculaParcelaFormaPagamento,
        // once a percentage or a code cell is left or the row is posted.
        d.FieldByName("VALOR_PARCELA").SetAsFloat(0);
        d.FieldByName("CAIXA_DISPONIVEL").SetAsFloat(0);
        if (c_.view_FormaPagamentoCodigo->Visible())
            c_.view_FormaPagamento->SetFocusedColumn(c_.view_FormaPagamentoCodigo);
    };
    Q_Forma_Pagamento.BeforePost = [this](db::DataSet& d) { Q_Forma_PagamentoBeforePost(d); };
    Q_Forma_Pagamento.AfterPost = [this](db::DataSet& d) { Q_Forma_PagamentoAfterPost(d); };

    using namespace ui::table;
    // Events are bound by component name, so the view and its columns have to exist by now.
    Build(contexto_.Dono,
          {
              Bind("view_FormaPagamento",
                   {When(&ui::TcxGridDBTableView::OnFocusedItemChanged, *this,
                         &Pagamento::view_FormaPagamentoFocusedItemChanged),
                    When(&ui::TcxGridDBTableView::OnCustomDrawCell, *this,
                         &Pagamento::view_FormaPagamentoCustomDrawCell)}),
              Bind("view_FormaPagamentoCodigo",
                   {When(&ui::TcxGridDBColumn::Properties, &ui::ColumnProperties::OnButtonClick, *this,
                         &Pagamento::view_FormaPagamentoCodigoButtonClick),
                    When(&ui::TcxGridDBColumn::Properties, &ui::ColumnProperties::OnValidate, *this,
                         &Pagamento::view_FormaPagamentoCodigoValidate)}),
              Bind("view_FormaPagamentoEspecie",
                   {When(&ui::TcxGridDBColumn::Properties, &ui::ColumnProperties::OnButtonClick, *this,
                         &Pagamento::view_FormaPagamentoEspecieButtonClick),
                    When(&ui::TcxGridDBColumn::Properties, &ui::ColumnProperties::OnValidate, *this,
                         &Pagamento::view_FormaPagamentoEspecieValidate)}),
          });
}

void Pagamento::view_FormaPagamentoCodigoButtonClick()
{
    const db::Variant codigo = pesquisa("SELECT CODIGO_FORMA_PAGAMENTO \"Código\", DESCRICAO \"Descrição\","
                                        " DATA \"Data\", DIAS \"Dias\", TIPO \"Tipo\" FROM ZEPTA_MAT.FORMA_PAGAMENTO",
                                        1, "\"Descrição\"");
    // A search closed without a choice leaves the row untouched and does not put it into edit.
    if (codigo.isNull())
        return;
    // The form comes first because choosing it can set the due date, and the instalment step reads
    // the cash of that date.
    EscolheFormaPagamento(codigo);
    CalculaParcelaFormaPagamento();
}

// A typed code is looked up as the chosen one; its instalment follows when the cell is left.
void Pagamento::view_FormaPagamentoCodigoValidate(db::Variant& Valor, std::string&, bool&)
{
    // The cell takes back the code that the look-up settled on, so an unknown code becomes 0 in
    // the cell as it does in the row.
    Valor = db::Variant(EscolheFormaPagamento(Valor));
}

void Pagamento::view_FormaPagamentoEspecieButtonClick()
{
    const db::Variant codigo = pesquisa("SELECT SEQUENCIAL_ESPECIE_TITULO \"Sequência\", CODIGO_ESPECIE \"Código\","
                                        " DESCRICAO \"Descrição\" FROM ZEPTA_FIN.ESPECIE_TITULO",
                                        2, "\"Código\"");
    // The search hands over the kind's code and not its sequence, because EscolheEspecieTitulo
    // looks the kind up by code.
    if (!codigo.isNull())
        EscolheEspecieTitulo(codigo.asText());
}

void Pagamento::view_FormaPagamentoEspecieValidate(db::Variant& Valor, std::string&, bool&)
{
    // An emptied cell is let through here and leaves the kind in the row as it was; a row that has
    // no kind at all is refused when it is posted.
    if (Valor.isNull() || Valor.asText().empty())
        return;
    EscolheEspecieTitulo(Valor.asText());
    // Shows the code as the registry has it. An unknown code does not get this far, since
    // EscolheEspecieTitulo refuses it.
    Valor = Q_Forma_Pagamento.FieldByName("ESPECIE_TITULO").Value();
}

// Reacts to the column just left, not to the one entered. The first focus has no previous column,
// and a closed or empty list has no row to check.
void Pagamento::view_FormaPagamentoFocusedItemChanged(ui::TcxGridDBColumn* Anterior, ui::TcxGridDBColumn*)
{
    if (Anterior == nullptr || !Q_Forma_Pagamento.Active() || Q_Forma_Pagamento.IsEmpty())
        return;
    if (Anterior == c_.view_FormaPagamentoData) {
        const db::Field& data = Q_Forma_Pagamento.FieldByName("Data");
        // A due date on the day of slaughter is accepted, and an earlier one is refused at once
        // instead of at the post. An empty date is let through.
        if (!data.IsNull() && data.AsDateTime() < contexto_.Ordem().FieldByName("Data Abate").AsDateTime())
            Recusar(kDataAntesDoAbate);
    } else if (Anterior == c_.view_FormaPagamentoPercentual || Anterior == c_.view_FormaPagamentoCodigo) {
        // Merely passing through these cells changes nothing, because the calculation returns when
        // the row is not in edit.
        CalculaParcelaFormaPagamento();
    }
}

// With the authority on, an instalment beyond the day's cash is drawn in red.
void Pagamento::view_FormaPagamentoCustomDrawCell(ui::TcxGridDBTableView& View, int Linha, ui::TcxGridDBColumn&,
                                                  ui::CellStyle& Estilo)
{
    if (!parametro(contexto_.Parametros, "ATIVA_ALCADA_COMPRA", 1))
        return;
    // The status is read from the row being drawn, which need not be the dataset's current one.
    // The style is set for every cell, so a row that is within the cash again goes back to black.
    Estilo.fontStyle = 0;
    Estilo.fontColor =
        View.Value(Linha, *c_.view_FormaPagamentoStatusCx).asText() == "Excedido" ? ui::clRed : ui::clBlack;
}

// Copies the payment form with this code into the current row and, where needed, works out its due
// date. An unknown or null code finds no record: the code becomes 0, the description, kind and
// days are cleared, and the date is left alone. The return value is the code that ended up in the
// row.
double Pagamento::EscolheFormaPagamento(const db::Variant& codigo)
{
    db::Query registro;
    leRegistro(registro,
               "SELECT /*PRG# 3362*/ DESCRICAO, DIAS, TIPO FROM ZEPTA_MAT.FORMA_PAGAMENTO"
               " WHERE CODIGO_FORMA_PAGAMENTO = :CODIGO",
               codigo);
    db::DataSet& f = Q_Forma_Pagamento;
    // Kept before the row is overwritten; it is what later tells whether the new form has a
    // different term.
    const db::Variant diasAntes = f.FieldByName("DIAS").Value();
    if (!f.InEditMode())
        f.Edit();
    const bool achou = !registro.IsEmpty();
    const double codigoFinal = achou ? codigo.asNumber() : 0;
    f.FieldByName("Código").SetAsFloat(codigoFinal);
    f.FieldByName("Descrição").SetValue(achou ? registro.FieldByName("DESCRICAO").Value() : db::Variant());
    f.FieldByName("FORMA_PAGAMENTO").SetValue(achou ? registro.FieldByName("TIPO").Value() : db::Variant());
    f.FieldByName("DIAS").SetValue(achou ? registro.FieldByName("DIAS").Value() : db::Variant());
    const std::string tipo = achou ? registro.FieldByName("TIPO").AsString() : "";
    if (tipo == "VI")
        f.FieldByName("DESCRICAO_FORMA_PAGAMENTO").SetAsString("A Vista");
    else if (tipo == "PR")
        f.FieldByName("DESCRICAO_FORMA_PAGAMENTO").SetAsString("A Prazo");
    const bool alcada = parametro(contexto_.Parametros, "ATIVA_ALCADA_COMPRA", 1);
    // With the purchase authority on, the due date comes from the calculation and cannot be typed.
    // The setting holds for the whole column, not just for this row.
    c_.view_FormaPagamentoData->SetEditable(!alcada);
    if (!achou)
        return codigoFinal;
    const db::Variant dias = f.FieldByName("DIAS").Value();
    // Null is compared first, so that asNumber is called on two set values. A change from no days
    // to 0 days counts as a change.
    const bool mudouDias =
        diasAntes.isNull() != dias.isNull() || (!dias.isNull() && diasAntes.asNumber() != dias.asNumber());
    // A date already in the row survives a change to a form with the same days, so one typed by
    // hand is not lost. Going from 28 to 30 days calculates it again.
    if (f.FieldByName("Data").IsNull() || mudouDias) {
        // The days are added to the slaughter date: 10 March plus 30 days is 9 April.
        const sys::DateTime data =
            contexto_.Ordem().FieldByName("Data Abate").AsDateTime() + f.FieldByName("DIAS").AsFloat();
        if (alcada) {
            // With the authority on, the calculated date is passed to the database's dia_util
            // function for this company, and its answer becomes the due date.
            Q_DiaUtil.Close();
            Q_DiaUtil.ParamByName("CODIGO_EMPRESA").SetValue(contexto_.Empresa.FieldByName("CODIGO_EMPRESA").Value());
            Q_DiaUtil.ParamByName("DATA").SetAsDateTime(data);
            Q_DiaUtil.Open();
            f.FieldByName("Data").SetValue(Q_DiaUtil.FieldByName("DATA").Value());
        } else {
            f.FieldByName("Data").SetAsDateTime(data);
        }
    }
    return codigoFinal;
}

// Looks the title kind up by its code and stores both its sequence and its code in the row. The
// sequence is what gets saved, while the code is what the grid shows and what BeforePost checks.
void Pagamento::EscolheEspecieTitulo(const std::string& codigo)
{
    db::Query especie;
    leRegistro(especie,
               "SELECT /*PRG# 3362*/ SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE FROM ZEPTA_FIN.ESPECIE_TITULO"
               " WHERE CODIGO_ESPECIE = :CODIGO",
               db::Variant(codigo));
    db::DataSet& f = Q_Forma_Pagamento;
    if (!f.InEditMode())
        f.Edit();
    if (!especie.IsEmpty()) {
        f.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetValue(especie.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value());
        f.FieldByName("ESPECIE_TITULO").SetValue(especie.FieldByName("CODIGO_ESPECIE").Value());
    } else {
        // The old kind is wiped before the refusal below, so a wrong code does not leave the
        // previous kind standing in the row.
        f.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetAsFloat(0);
        f.FieldByName("ESPECIE_TITULO").Clear();
    }
    // Testing the stored sequence covers both an unknown code and a record whose sequence is 0.
    // The row stays in edit, so another kind can be chosen.
    if (f.FieldByName("SEQUENCIAL_ESPECIE_TITULO").AsFloat() == 0)
        Recusar("Atenção, Espécie é um campo necessário");
}

// Fills the day's cash, the instalment's value and the status from the row's date and percentage.
// It writes to the row, so it does nothing unless the row is already in edit or being inserted,
// and it does not open an edit by itself.
void Pagamento::CalculaParcelaFormaPagamento()
{
    db::DataSet& f = Q_Forma_Pagamento;
    if (!f.InEditMode())
        return;
    Q_CaixaDisponivel.Close();
    Q_CaixaDisponivel.ParamByName("CODIGO_EMPRESA").SetValue(contexto_.Empresa.FieldByName("CODIGO_EMPRESA").Value());
    // A null date matches no day, so the cash comes out as 0.
    Q_CaixaDisponivel.ParamByName("DATA").SetValue(f.FieldByName("Data").Value());
    Q_CaixaDisponivel.Open();
    const double caixa = Q_CaixaDisponivel.FieldByName("CAIXA_DISPONIVEL").AsFloat();
    // For 25 % of an order of 40000.00 the instalment is 10000.00; with 8000.00 of cash on that
    // day the row is marked "Excedido".
    const double parcela =
        ValorParcela(f.FieldByName("Percentual").AsFloat(), contexto_.Ordem().FieldByName("Valor Total").AsFloat());
    f.FieldByName("CAIXA_DISPONIVEL").SetAsFloat(caixa);
    f.FieldByName("VALOR_PARCELA").SetAsFloat(parcela);
    // The status is a mark for the user. BeforePost does not test it, so an instalment beyond the
    // cash can still be stored.
    f.FieldByName("STATUS_CX").SetAsString(status(parcela, caixa));
}

// Runs the save rules of an instalment and refuses at the first one broken. The order matters: the
// kind in FORMA_PAGAMENTO is settled before it selects the account, and the value is calculated
// last, on a row that has passed.
void Pagamento::Q_Forma_PagamentoBeforePost(db::DataSet& forma)
{
    if (contexto_.Gravacao.GravandoSituacao()) // no checks while the order's situation is stored
        return;
    reabre(contexto_.ConsultaAcerto, "ID_LOTE_ABATE", // a lot already settled refuses the change
           contexto_.LoteFocado());
    if (!contexto_.ConsultaAcerto.IsEmpty()) {
        // This refusal cancels the edit first, as no correction of the row could make it pass. The
        // refusals further down leave the typed values in place to be corrected.
        forma.Cancel();
        Recusar(kFaturada);
    }
    const db::Field& percentual = forma.FieldByName("Percentual");
    if (!forma.FieldByName("Código").IsNull()) { // a form needs a percentage, and the forms add up to at most 100%
        if (percentual.IsNull() || percentual.AsFloat() <= 0)
            Recusar("Atenção, Percentual é um campo necessário");
        // The row's own percentage is tried first, so one that is above 100 by itself is refused
        // without reading the stored sum.
        if (sys::PercentageSum().add(percentual.AsFloat()).aboveHundred())
            Recusar(kSomaPercentual);
        reabre(Q_Porcentagem, "ID_ORDEM_COMPRA_GADO", db::Variant(contexto_.IdOrdem()));
        sys::PercentageSum soma;
        // The stored sum still holds the old value of a row in edit, so that value is taken out.
        // With 60 and 40 stored, changing 40 to 30 gives 100 + 30 - 40 = 90 and passes, while
        // changing it to 50 gives 110 and is refused. A new row has nothing to take out.
        soma.add(Q_Porcentagem.FieldByName("Total").AsFloat()).add(percentual.AsFloat());
        if (forma.State() == db::DataSetState::Edit && !percentual.OldValue().isNull())
            soma.subtract(percentual.OldValue().asNumber());
        if (soma.aboveHundred())
            Recusar(kSomaPercentual);
    }
    // the form's kind follows its description
    const std::string descricao = forma.FieldByName("DESCRICAO_FORMA_PAGAMENTO").AsString();
    if (descricao == "A Vista")
        forma.FieldByName("FORMA_PAGAMENTO").SetAsString("VI");
    else if (descricao == "A Prazo")
        forma.FieldByName("FORMA_PAGAMENTO").SetAsString("PR");
    // Repeated here because a date set by choosing a form has not been through the check made on
    // leaving the date cell.
    if (!forma.FieldByName("Data").IsNull() &&
        contexto_.Ordem().FieldByName("Data Abate").AsDateTime() > forma.FieldByName("Data").AsDateTime())
        Recusar(kDataAntesDoAbate);
    if (forma.FieldByName("ESPECIE_TITULO").IsNull())
        Recusar("Informe a espécie corretamente !");
    db::Variant empenho; // the account's minimum days to the due date
    // A transfer order takes its account from the company's purchase parameters. For other orders
    // the configuration is read by kind: "VI" takes the cash account and any other kind the
    // instalment one.
    if (contexto_.Ordem().FieldByName("COMPRA_TRANSFERENCIA").AsInteger() == 1)
        empenho = contexto_.Parametros.Active() && !contexto_.Parametros.IsEmpty()
            ? contexto_.Parametros.FieldByName("EMPENHO_TRANSFERENCIA").Value()
            : db::Variant();
    else
        empenho = ValorConfiguracao(forma.FieldByName("FORMA_PAGAMENTO").AsString() == "VI" ? "EMPENHO_A_VISTA"
                                                                                            : "EMPENHO_A_PRAZO");
    // Without an account the minimum term is not checked at all, not even the company's default.
    if (!empenho.isNull()) {
        Q_ValidaFormaPagamento.Close();
        Q_ValidaFormaPagamento.ParamByName("CODIGO_EMPRESA").SetValue(contexto_.Ordem().FieldByName("Empresa").Value());
        Q_ValidaFormaPagamento.ParamByName("CODIGO_EMPENHO").SetAsString(empenho.asText());
        Q_ValidaFormaPagamento.Open();
        const db::Field& padrao = Q_ValidaFormaPagamento.FieldByName("DIAS_PADRAO");
        const db::Field& conta = Q_ValidaFormaPagamento.FieldByName("DIAS_CONTA");
        // The term compared is the number of days of the payment form, not the distance to the
        // date in the row.
        const double dias = forma.FieldByName("DIAS").AsFloat();
        const auto recusa = [this](std::string mensagem) {
            Recusar(Recusa {std::move(mensagem), ui::MsgDlgType::Error, true, "", contexto_.Dono.Caption()});
        };
        // The company's default counts when the account has no minimum of its own. With a default
        // of 10 and an account minimum of 5, a form of 7 days passes; without the account's
        // minimum it is refused. A term equal to the minimum passes.
        if (conta.IsNull() && !padrao.IsNull() && padrao.AsFloat() > dias)
            recusa("A forma de pagamento nao será gravada!\rA data informada deverá ser maior que " +
                   padrao.AsString() +
                   " dias! Por favor, verifique a configuração nos Parametros Financeiros, Guia Vencimentos! ");
        if (!conta.IsNull() && conta.AsFloat() > dias)
            recusa("A forma de pagamento nao será gravada!\rPara a conta contabil " + empenho.asText() +
                   " a data informada deverá ser maior que " + conta.AsString() +
                   " dias! Por favor, verifique a configuração nos Parametros Financeiros, Guia Vencimentos!");
    }
    // Done once more at the post, so that the stored value and cash match the final date and
    // percentage even if the cell was not left before posting. The early return at the top skips
    // this as well.
    CalculaParcelaFormaPagamento();
}

// A posted row is stored at once, inside the detail's save when one is open; the list is read
// again once that is committed.
void Pagamento::Q_Forma_PagamentoAfterPost(db::DataSet& d)
{
    db::Query& q = Q_Forma_Pagamento;
    db::DatabaseComponent& base = *q.GetDatabase();
    // A row with neither code nor percentage was added and not filled in, so it is dropped instead
    // of stored. CancelUpdates empties the whole cache, not just this row.
    if (d.FieldByName("Código").IsNull() && d.FieldByName("Percentual").IsNull())
        q.CancelUpdates();
    else
        forms::AplicaNaTransacao(q);
    // The company is read from the order when the callback runs, so this object and the order row
    // must still exist at that moment.
    base.AfterCommit([this] { AbreFormas(contexto_.Ordem().FieldByName("Empresa").Value()); });
}

void Pagamento::SpeedButton15Click(ui::Component*)
{
    c_.view_FormaPagamento->OptionsData.Editing = true;
    RecusaSe(contexto_.Servico.RecusaSituacao(false));
    // An instalment carries its order's number, so a new order is saved before it gets one. The
    // order then goes back into edit, so the user can carry on with it.
    if (contexto_.Ordem().State() == db::DataSetState::Insert) {
        contexto_.Grava();
        contexto_.Ordem().Edit();
    }
    // The list has to be open, with its company and order set, before a row can be appended.
    if (!Q_Forma_Pagamento.Active() || Q_Forma_Pagamento.IsEmpty())
        AbreFormas(contexto_.Ordem().FieldByName("Empresa").Value());
    // Append sets off the AfterInsert handler, which fills in the key, the order's number and the
    // zero values.
    Q_Forma_Pagamento.Append();
    FocaSePuder(c_.grd_FormaPagamento);
    c_.view_FormaPagamento->SetFocusedColumn(c_.view_FormaPagamentoCodigo);
}

// Deleting asks first and is refused for an invoiced order, as a post is.
void Pagamento::SpeedButton16Click(ui::Component*)
{
    RecusaSe(contexto_.Servico.RecusaSituacao(false));
    db::Query& f = Q_Forma_Pagamento;
    if (!f.Active() || f.IsEmpty())
        return;
    if (ui::MessageDlg("Confirma a exclusão da forma de pagamento?", ui::MsgDlgType::Confirmation, ui::mbYesNo) !=
        ui::mrYes)
        return;
    // Looked up after the user has answered, so a lot settled while the question was on screen is
    // still caught.
    reabre(contexto_.ConsultaAcerto, "ID_LOTE_ABATE", contexto_.LoteFocado());
    if (!contexto_.ConsultaAcerto.IsEmpty())
        Recusar(kFaturada);
    if (f.InEditMode())
        f.Cancel();
    // Cancelling a new row that was the only one leaves the list empty, and there is nothing left
    // to delete.
    if (f.IsEmpty())
        return;
    f.Delete();
    // The deletion sits in the cache until it is applied. It does not pass through a post, so the
    // AfterPost handler and its new read of the list do not run.
    forms::AplicaNaTransacao(f);
}

void Pagamento::btnDisponibilidadeCaixaClick(ui::Component*)
{
    // The dialog opens on the due date of the focused instalment, or on the server's current date
    // when the list is closed or empty or the date is not set.
    const db::Field* data =
        Q_Forma_Pagamento.Active() && !Q_Forma_Pagamento.IsEmpty() ? &Q_Forma_Pagamento.FieldByName("Data") : nullptr;
    TF_DisponibilidadeCaixaDetalhe::Consulta(&contexto_.Dono, contexto_.Ordem().FieldByName("Empresa").AsFloat(),
                                             data != nullptr && !data->IsNull() ? data->AsDateTime()
                                                                                : DataHoraServidor());
}

void Pagamento::BloqueiaEdicaoPorAlcada()
{
    // With the authority off, the method returns without touching the state of any control.
    if (!parametro(contexto_.Parametros, "ATIVA_ALCADA_COMPRA", 1))
        return;
    // Aberta() is asked first, because Ordem() would dereference a null pointer while no order is
    // open. No order counts as not pending, so everything gets locked.
    const bool pendente = contexto_.Ordem.Aberta() && contexto_.Ordem().FieldByName("Situação").AsString() == kPendente;
    // the items' buttons and the payment forms editable only while the order is pending
    EstadoBotoesDetalhe e;
    e.ItemInclui = e.ItemAltera = e.PagamentoBotoes = e.PagamentoGrade = pendente;
    // The items' buttons are not among this tab's controls, so the state is handed to the detail
    // instead of being applied here.
    contexto_.AplicaEstado(e);
}

void OrdemCompraDetalhePagamento::AplicaEstado(const EstadoBotoesDetalhe& e)
{
    HabilitaSe(e.PagamentoBotoes, c_.SpeedButton15, c_.SpeedButton16);
    // The value is optional: unset leaves the grid as it is, while false locks it.
    if (e.PagamentoGrade)
        c_.view_FormaPagamento->OptionsData.Editing = *e.PagamentoGrade;
}

void OrdemCompraDetalhePagamento::GravaEmEdicao() { forms::GravaSeEmEdicao(Q_Forma_Pagamento); }

// Use this one when the company may have changed. The select needs it to find the day's cash, and
// the value stays in the parameter for later calls of ReabreFormas.
void Pagamento::AbreFormas(const db::Variant& empresa)
{
    Q_Forma_Pagamento.Close();
    Q_Forma_Pagamento.ParamByName("CODIGO_EMPRESA").SetValue(empresa);
    ReabreFormas();
}

// Sets just the order's number, so the company must have been given by an earlier AbreFormas.
void Pagamento::ReabreFormas() { reabre(Q_Forma_Pagamento, "ID_ORDEM_COMPRA_GADO", db::Variant(contexto_.IdOrdem())); }

// Opens the list with whatever parameters it last had. A list already open is left alone, so the
// rows being worked on are not lost.
void Pagamento::AbreFormasSeFechadas()
{
    if (!Q_Forma_Pagamento.Active())
        Q_Forma_Pagamento.Open();
}

void Pagamento::GravaPendentesNaTransacao() { forms::GravaPendentesNaTransacao(Q_Forma_Pagamento); }

void Pagamento::PostaPendente()
{
    // Both an edited and a newly added row are posted, with all the rules of BeforePost. A row
    // without a code is passed over, so that an instalment just begun does not hold up the caller
    // with a refusal.
    if (Q_Forma_Pagamento.InEditMode() && !Q_Forma_Pagamento.FieldByName("Código").IsNull())
        forms::PostaNaTransacao(Q_Forma_Pagamento);
}

bool Pagamento::NaoGravados() const { return forms::NaoGravados(Q_Forma_Pagamento); }

// Throws away all changes waiting in the cache, whichever row they belong to.
void Pagamento::DescartaNaoGravados() { Q_Forma_Pagamento.CancelUpdates(); }

bool Pagamento::GuardaEnter(const ui::Component* controle) const { return controle == c_.grd_FormaPagamento; }

void Pagamento::MostraAlcada(bool alcada)
{
    // Hidden columns still exist and keep receiving their values, so the calculation and the cell
    // drawing work either way. A field without a column in the view is passed over.
    for (const char* campo : {"VALOR_PARCELA", "CAIXA_DISPONIVEL", "STATUS_CX"})
        if (auto* col = c_.view_FormaPagamento->GetColumnByFieldName(campo))
            col->SetVisible(alcada);
    c_.btnDisponibilidadeCaixa->SetVisible(alcada);
}

} // namespace zepta::purchase_orders
