/*
 * Shows, for the title being viewed, the conversion that names it, with the titles it took value
 * from and the titles it produced in two read-only grids. The form builds the controls from
 * linhasConversao, then criaConversao ties queries, data sources and grids together, and
 * ReabreConversao fills them for the current title. That order matters, because the later steps
 * use the control pointers the first one fills. The title itself is read through the shared
 * context, and the destination query also feeds the header labels and decides whether the tab
 * appears.
 */
#include "module/payables/titles/TituloPagarAbaConversao.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/TituloPagarSql.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/LocalFormat.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// Looks for the title on either side of an item, so one lookup serves a title that was consumed
// and one that was produced. The ordering puts the lowest conversion number first when several
// conversions name the title.
const char* const kConversaoDoTitulo =
    "SELECT /*PRG #4044*/ SEQUENCIAL_CONVERSAO FROM ZEPTA_FIN.ITEM_CONVERSAO_PAGAR"
    " WHERE SEQUENCIAL_TITULO_ORIGEM = :CHAVE OR SEQUENCIAL_TITULO_DESTINO = :CHAVE ORDER BY SEQUENCIAL_CONVERSAO";

// A conversion may hold several items for one origin title, so the items are summed per title: two
// items of 100 and 50 give one row of 150. VALOR is therefore the part the conversion took, not
// the title's own value. The outer join keeps a title whose species is missing.
const char* const kConversaoOrigem =
    "SELECT /*PRG #4044*/ T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_PAGAR CHAVE,"
    " E.CODIGO_ESPECIE, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, SUM(I.VALOR) VALOR"
    " FROM ZEPTA_FIN.ITEM_CONVERSAO_PAGAR I, ZEPTA_FIN.CONVERSAO_TITULO_PAGAR C, ZEPTA_FIN.TITULO_PAGAR T,"
    " ZEPTA_FIN.ESPECIE_TITULO E"
    " WHERE I.SEQUENCIAL_CONVERSAO = :CONVERSAO AND C.SEQUENCIAL_CONVERSAO = I.SEQUENCIAL_CONVERSAO"
    " AND T.SEQUENCIAL_TITULO_PAGAR = I.SEQUENCIAL_TITULO_ORIGEM"
    " AND E.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO"
    " GROUP BY T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_PAGAR, E.CODIGO_ESPECIE,"
    " T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO ORDER BY T.SEQUENCIAL_TITULO_PAGAR";

// The header columns ride on every destination row: the conversion, its date and its value (the
// sum of its items).
const char* const kConversaoDestino =
    "SELECT /*PRG #4044*/ DISTINCT T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_PAGAR CHAVE,"
    " E.CODIGO_ESPECIE, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.VALOR, C.SEQUENCIAL_CONVERSAO,"
    " C.DATA DATA_CONVERSAO, (SELECT SUM(I2.VALOR) FROM ZEPTA_FIN.ITEM_CONVERSAO_PAGAR I2"
    " WHERE I2.SEQUENCIAL_CONVERSAO = C.SEQUENCIAL_CONVERSAO) VALOR_CONVERSAO"
    " FROM ZEPTA_FIN.ITEM_CONVERSAO_PAGAR I, ZEPTA_FIN.CONVERSAO_TITULO_PAGAR C, ZEPTA_FIN.TITULO_PAGAR T,"
    " ZEPTA_FIN.ESPECIE_TITULO E"
    " WHERE I.SEQUENCIAL_CONVERSAO = :CONVERSAO AND C.SEQUENCIAL_CONVERSAO = I.SEQUENCIAL_CONVERSAO"
    " AND T.SEQUENCIAL_TITULO_PAGAR = I.SEQUENCIAL_TITULO_DESTINO"
    " AND E.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO ORDER BY T.SEQUENCIAL_TITULO_PAGAR";

// Two sections, the first for positive values and zero, the second for negatives, both with
// thousands separators and two decimals. The grids and the header label share it so that amounts
// read alike.
const char* const kFormatoConversao = ",0.00;-,0.00";

} // namespace

// Nothing is created here; the control pointers are filled later by the table rows.
TituloPagarAbaConversao::TituloPagarAbaConversao(const ContextoAbaTitulo& contexto)
    : c(contexto)
{
}

// Each row names its parent by text, so a renamed page or group box must be renamed in its
// children's rows too. Both grids share one draw handler, which works because their columns are
// laid out identically.
ui::table::Table TituloPagarAbaConversao::linhasConversao()
{
    using namespace ui::table;
    return {
        {New(TS_Conversao), "TS_Conversao", "PageControl1", "Conversão"},
        {Group(), "grpCabecalhoConversao", "TS_Conversao", "", "", Line()},
        {New(Label_Conversao), "Label_Conversao", "grpCabecalhoConversao", "Conversão", "", Beside()},
        {New(lblConversao), "lblConversao", "grpCabecalhoConversao", "", "", Beside(10)},
        {New(Label_DataConversao), "Label_DataConversao", "grpCabecalhoConversao", "Data", "", Beside()},
        {New(lblDataConversao), "lblDataConversao", "grpCabecalhoConversao", "", "", Beside(12)},
        {New(Label_ValorConversao), "Label_ValorConversao", "grpCabecalhoConversao", "Valor", "", Beside()},
        {New(lblValorConversao,
             [](ui::TLabel& l) {
                 // With automatic sizing the label would shrink to its text and right alignment
                 // would have no visible effect.
                 l.SetAutoSize(false);
                 l.SetAlignment(ui::Alignment::RightJustify);
             }),
         "lblValorConversao", "grpCabecalhoConversao", "", "", Beside(14)},
        {Spring(), "", "grpCabecalhoConversao", "", "", Beside()},
        {New(GB_ConversaoOrigem), "GB_ConversaoOrigem", "TS_Conversao", "Origem", "", Fill(4, 80)},
        {New(DBGridConversaoOrigem, somenteLeitura), "DBGridConversaoOrigem", "GB_ConversaoOrigem", "", "", Fill(3, 80),
         When(&ui::TDBGrid::OnDrawColumnCell, *this, &TituloPagarAbaConversao::DBGridConversaoDrawColumnCell)},
        {New(GB_ConversaoDestino), "GB_ConversaoDestino", "TS_Conversao", "Destino", "", Fill(4, 80)},
        {New(DBGridConversaoDestino, somenteLeitura), "DBGridConversaoDestino", "GB_ConversaoDestino", "", "",
         Fill(3, 80),
         When(&ui::TDBGrid::OnDrawColumnCell, *this, &TituloPagarAbaConversao::DBGridConversaoDrawColumnCell)},
    };
}

// Must run after the rows of linhasConversao have been built, since the grid pointers are copied
// into the array below.
void TituloPagarAbaConversao::criaConversao()
{
    const struct {
        db::Query* consulta;
        const char* nome;
        const char* sql;
        db::DataSource* fonte;
        ui::TDBGrid* grade;
    } grades[] = {
        {&Q_ConversaoOrigem, "Q_ConversaoOrigem", kConversaoOrigem, &DS_ConversaoOrigem, DBGridConversaoOrigem},
        {&Q_ConversaoDestino, "Q_ConversaoDestino", kConversaoDestino, &DS_ConversaoDestino, DBGridConversaoDestino},
    };
    for (const auto& g : grades) {
        PreparaConsulta(*g.consulta, g.nome, g.sql);
        // The display formats are set after each opening, when the result's fields are there to
        // receive them. Both selects must keep returning VALOR, DATA_EMISSAO and DATA_VENCIMENTO
        // for this shared handler.
        g.consulta->AfterOpen = [](db::DataSet& d) {
            d.FieldByName("VALOR").SetDisplayFormat(kFormatoConversao);
            for (const char* c : {"DATA_EMISSAO", "DATA_VENCIMENTO"})
                d.FieldByName(c).SetDisplayFormat("dd/mm/yyyy");
        };
        g.fonte->SetDataSet(g.consulta);
        g.grade->SetDataSource(g.fonte);
        // CHAVE has to stay the third column: the draw handler reads the title key by position,
        // not by field name.
        colunasDe(*g.grade,
                  {
                      {"CODIGO_EMPRESA_LOCAL", "Local", 45},
                      {"CODIGO_EMPRESA", "Empresa", 55},
                      {"CHAVE", "Chave", 70},
                      {"CODIGO_ESPECIE", "Esp", 45},
                      {"NUMERO_TITULO", "Número Título", 110},
                      {"DATA_EMISSAO", "Emissão", 88},
                      {"DATA_VENCIMENTO", "Vencimento", 88},
                      {"VALOR", "Valor", 100},
                  });
    }
}

// The title being edited in navy bold; the selected row of the focused grid as selected.
void TituloPagarAbaConversao::DBGridConversaoDrawColumnCell(ui::TDBGrid& grade, int linha, ui::TColumn&,
                                                            ui::CellStyle& s)
{
    // Leaves the style as it came in, so the selection colours stay readable. When the grid loses
    // focus, its selected row falls through to the title colouring below.
    if ((s.selected || s.focused) && grade.Focused())
        return;
    // Column index 2 is CHAVE, counting from zero. Both keys go through Numero so that they are
    // compared as numbers, whatever type each variant holds.
    const bool proprio =
        Numero(grade.Value(linha, 2)) == Numero(c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    s.fontColor = proprio ? ui::clNavy : ui::clBlack;
    s.fontStyle = proprio ? ui::fsBold : 0;
}

// Call it whenever the current title changes; queries, tab visibility and header labels are all
// renewed here.
void TituloPagarAbaConversao::ReabreConversao()
{
    const Variant conversao =
        ValorSQL(kConversaoDoTitulo, {{"CHAVE", c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant()}});
    // A title without a conversion binds -1 in place of the null. Both queries are still opened,
    // so the visibility test and the captions below have a result to look at. Closing comes first
    // so that the new parameter takes effect on a fresh execution.
    for (db::Query* q : {&Q_ConversaoOrigem, &Q_ConversaoDestino}) {
        q->Close();
        q->ParamByName("CONVERSAO").SetValue(conversao.isNull() ? Variant(-1.0) : conversao);
        q->Open();
    }
    // Shown when the origin titles have rows and then exactly when the destination titles have:
    // the destination titles decide.
    TS_Conversao->SetTabVisible(!Q_ConversaoDestino.IsEmpty());
    // The conversion's number, date and total repeat on each destination row, so the current row
    // after opening is enough. Without rows there is nothing to read and the labels are blanked,
    // which removes the previous title's data.
    const bool cabecalho = !Q_ConversaoDestino.IsEmpty();
    db::Query& d = Q_ConversaoDestino;
    lblConversao->SetCaption(cabecalho ? d.FieldByName("SEQUENCIAL_CONVERSAO").AsString() : "");
    lblDataConversao->SetCaption(cabecalho && !d.FieldByName("DATA_CONVERSAO").IsNull()
                                     ? sys::formatDateTime("dd/mm/yyyy", d.FieldByName("DATA_CONVERSAO").AsDateTime())
                                     : "");
    lblValorConversao->SetCaption(
        cabecalho ? sys::formatFloat(kFormatoConversao, Numero(d.FieldByName("VALOR_CONVERSAO").AsVariant())) : "");
}

} // namespace zepta::payables
