/*
 * Builds the rows of the title's document tab and of the currency quotation shown above the tabs,
 * and keeps the title row consistent as the user leaves each field. The handlers share no copy of
 * the data: they read and write the row given by c.Titulo(), and usually do nothing unless it is
 * being edited. Leaving the value triggers the longest chain: cost rows, fine, interest, net
 * value, then the amounts of a title still being inserted. The handlers for charges and discounts
 * end in Calcula_Valor_Liquido, so a new one that changes an input of the net value must call it
 * too.
 */
#include "module/payables/titles/TituloPagarAbaDocumento.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/payables/titles/TituloPagarCabecalhoRegras.h"
#include "module/payables/titles/TituloPagarCampos.h"
#include "module/payables/titles/TituloPagarSql.h"

#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <utility>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// Drops the time of day so that due and discount dates compare by day: 14:30 and 00:00 of the same
// day are equal. A null field gives an empty optional, which callers must test before
// dereferencing.
std::optional<sys::DateTime> dataDe(const db::Field& f)
{
    if (f.IsNull())
        return std::nullopt;
    return sys::dateOf(f.AsDateTime());
}

// The :wordsearch parameter has to be bound by whatever runs this text; the currency search below
// lists the whole table and has no parameter.
const char* const kBancos = "SELECT /*PRG #4044*/ Nome \"Banco\", Codigo_Banco \"Código\" "
                            " FROM ZEPTA_FIN.Banco  WHERE nome like :wordsearch ";

const char* const kMoedas = "SELECT /*PRG #4044*/ DESCRICAO \"Descricao\", CODIGO_INDICE \"Código\""
                            " FROM ZEPTA_FIN.INDICE ORDER BY DESCRICAO";

// Takes a snapshot of the row as plain numbers. The exit handlers keep it as the "before" state,
// hand it to a rule that returns the "after" state, and let escreveEncargos store the difference.
Encargos leEncargos(const db::Query& t)
{
    Encargos e;
    e.Valor = Numero(t.FieldByName("VALOR").AsVariant());
    e.JurosMulta = Numero(t.FieldByName("JUROS_MULTA").AsVariant());
    e.Multa = Numero(t.FieldByName("MULTA").AsVariant());
    e.JurosMora = Numero(t.FieldByName("JUROS_MORA").AsVariant());
    e.MoraDiaria = Numero(t.FieldByName("MORA_DIARIA").AsVariant());
    e.ValorJuros = Numero(t.FieldByName("VALOR_JUROS").AsVariant());
    return e;
}

// Writes only the charges that changed.
void escreveEncargos(db::Query& t, const Encargos& antes, const Encargos& depois)
{
    // The comparison is exact, with no tolerance. If the rule turns Multa from 10 into 12 and
    // leaves the rest alone, only MULTA is set and the other three fields are not touched.
    const auto escreve = [&](const char* coluna, double a, double d) {
        if (a != d)
            t.FieldByName(coluna).SetAsFloat(d);
    };
    // Only these four amounts are written back. Valor and JurosMulta are inputs to the rules, so a
    // rule that changed either of them would have no effect on the row until a line is added here.
    escreve("MULTA", antes.Multa, depois.Multa);
    escreve("MORA_DIARIA", antes.MoraDiaria, depois.MoraDiaria);
    escreve("JUROS_MORA", antes.JurosMora, depois.JurosMora);
    escreve("VALOR_JUROS", antes.ValorJuros, depois.ValorJuros);
}

} // namespace

// Only builds the refusal and shows nothing itself; an empty result means the date was given. Foco
// carries the control's name as text, so it must stay equal to the name given to DBDateEdit3 in
// linhasDocumento.
std::optional<Recusa> VerificaVencimentoInformado(bool informado)
{
    if (informado)
        return std::nullopt;
    return Recusa {.Mensagem = "Atenção! Informe a data de vencimento! ",
                   .Tipo = ui::MsgDlgType::Information,
                   .Foco = "DBDateEdit3"};
}

// The three callbacks are the tab's way to reach the rest of the title detail. They are called
// without a test for emptiness, and calling an empty std::function throws, so the owner must
// supply all of them.
TituloPagarAbaDocumento::TituloPagarAbaDocumento(const ContextoAbaTitulo& contexto, std::function<std::string()> origem,
                                                 std::function<void()> mostraPaineisMoeda,
                                                 std::function<void()> geraCustos)
    : c(contexto)
    , origem_(std::move(origem))
    , mostraPaineisMoeda_(std::move(mostraPaineisMoeda))
    , geraCustos_(std::move(geraCustos))
{
}

// ---- the rows ----

// The day's quotation of the title's currency, in the header above the tabs.
ui::table::Table TituloPagarAbaDocumento::linhasCotacao()
{
    using namespace ui::table;
    // These two controls belong to pnlCabecalho, not to the tab, so they stay in view when another
    // tab is selected. DBEdit4Exit shows and hides them together.
    return {
        {New(Label_CotacaoDia), "Label_CotacaoDia", "pnlCabecalho", "Cotação Dia", "", ui::table::Caption()},
        {New(DBText_CotacaoDia, forms::TextoDe("COTACAO_DIA")), "DBText_CotacaoDia", "pnlCabecalho", "", "",
         Editor(24)},
    };
}

// The "Documento" tab: dates, value and currency, discount, charges, bank, exchange closing, the
// users who created, endorsed, approved and redirected the title, and the observations.
ui::table::Table TituloPagarAbaDocumento::linhasDocumento()
{
    using namespace ui::table;
    using A = TituloPagarAbaDocumento;
    const ui::Key f3 = ui::VK_F3;
    // The two places differ in height: one line for the electronic payment note, which sits beside
    // its label, and two for the general observation.
    Place umaLinha = Beside(44);
    umaLinha.lines = 1;
    Place duasLinhas = Editor();
    duasLinhas.lines = 2;
    // Rows refer to their parent by name, and the groups created here come before the controls
    // placed in them. The names are also used as text by the key bindings at the end and by Foco
    // in VerificaVencimentoInformado, so a rename must be made in all these places.
    return {
        {New(TS_Documento), "TS_Documento", "PageControl1", "Documento"},
        {New(Label_Emissao), "Label_Emissao", "TS_Documento", "Emissão", "", ui::table::Caption()},
        {Group(), "grpDatas", "TS_Documento", "", "", Editor()},
        {New(DBDateEdit1, forms::Campo("DATA_EMISSAO")), "DBDateEdit1", "grpDatas", "", "", Beside(14)},
        {New(Label_VencimentoOriginal), "Label_VencimentoOriginal", "grpDatas", "Vencimento Original", "", Beside()},
        {New(DBDateEdit2, forms::Campo("DATA_VENCIMENTO_ORIGINAL")), "DBDateEdit2", "grpDatas", "", "", Beside(14),
         Exit(*this, &A::DBDateEdit2Exit)},
        {New(Label_Vencimento), "Label_Vencimento", "grpDatas", "Vencimento", "", Beside()},
        {New(DBDateEdit3, forms::Campo("DATA_VENCIMENTO")), "DBDateEdit3", "grpDatas", "", "", Beside(14),
         Exit(*this, &A::DBDateEdit3Exit)},
        {Spring(), "", "grpDatas", "", "", Beside()},
        {New(Label_Valor), "Label_Valor", "TS_Documento", "Valor", "", ui::table::Caption()},
        {Group(), "grpValor", "TS_Documento", "", "", Editor()},
        {New(DBEdit7, forms::Campo("VALOR")), "DBEdit7", "grpValor", "", "", Beside(14), Exit(*this, &A::DBEdit7Exit)},
        {New(Label_Moeda), "Label_Moeda", "grpValor", "Moeda", "", Beside()},
        {New(DBEdit4, forms::Campo("CODIGO_INDICE")), "DBEdit4", "grpValor", "", "", Beside(4),
         Exit(*this, &A::DBEdit4Exit)},
        {New(B_Moeda, forms::BotaoLupa), "B_Moeda", "grpValor", "", "Pesquisa Moedas", Beside(),
         On(*this, &A::B_MoedaClick)},
        {New(DBText_Moeda, forms::TextoDe("DESCRICAO_INDICE")), "DBText_Moeda", "grpValor", "", "", Beside(16)},
        {New(Label_ValorAtualizado), "Label_ValorAtualizado", "grpValor", "Valor Atualizado", "", Beside()},
        {New(DBText_AtualizadoDocumento, forms::TextoDe("VALOR_ATUALIZADO")), "DBText_AtualizadoDocumento", "grpValor",
         "", "", Beside(12)},
        {Spring(), "", "grpValor", "", "", Beside()},
        {New(Label_Desconto), "Label_Desconto", "TS_Documento", "Desconto", "", ui::table::Caption()},
        {Group(), "grpDesconto", "TS_Documento", "", "", Editor()},
        {New(WimbelDBCalcEdit4, forms::Campo("DESCONTO")), "WimbelDBCalcEdit4", "grpDesconto", "", "", Beside(14),
         Exit(*this, &A::WimbelDBCalcEdit4Exit)},
        {New(DBComboBox1,
             [](ui::TDBComboBox& c) {
                 // Here c is the combo box, not the tab's context. The chosen text is stored as it
                 // stands and later passed to the net value calculation as TipoDesconto, so these
                 // items are data as well as captions.
                 c.SetItems({"%", "$"});
                 c.SetDataField("DESC_TIPO_DESCONTO");
             }),
         "DBComboBox1", "grpDesconto", "", "", Beside(4), Exit(*this, &A::DBComboBox1Exit)},
        {New(Label_Ate), "Label_Ate", "grpDesconto", "Até", "", Beside()},
        {New(DBDateEdit4, forms::Campo("DATA_DESCONTO")), "DBDateEdit4", "grpDesconto", "", "", Beside(14),
         Exit(*this, &A::DBDateEdit4Exit)},
        {New(Label_DescontoDiario), "Label_DescontoDiario", "grpDesconto", "Desconto Diário", "", Beside()},
        {New(DBEdit16, forms::Campo("DESCONTO_DIARIO")), "DBEdit16", "grpDesconto", "", "", Beside(10),
         Exit(*this, &A::DBEdit16Exit)},
        {New(Label_AteVencimento), "Label_AteVencimento", "grpDesconto", "Até Vencimento", "", Beside()},
        {Spring(), "", "grpDesconto", "", "", Beside()},
        {New(Label_Multa), "Label_Multa", "TS_Documento", "Multa", "", ui::table::Caption()},
        {Group(), "grpEncargos", "TS_Documento", "", "", Editor()},
        {New(DBEdit8, forms::Campo("MULTA")), "DBEdit8", "grpEncargos", "", "", Beside(10),
         Exit(*this, &A::DBDateEdit4Exit)},
        {New(Label_MultaPerc), "Label_MultaPerc", "grpEncargos", "%", "", Beside()},
        {New(dbMultaPerc, forms::Campo("JUROS_MULTA")), "dbMultaPerc", "grpEncargos", "", "", Beside(6),
         Exit(*this, &A::dbMultaPercExit)},
        {New(Label_Mora), "Label_Mora", "grpEncargos", "Mora Diária", "", Beside()},
        {New(DBEdit9, forms::Campo("MORA_DIARIA")), "DBEdit9", "grpEncargos", "", "", Beside(10),
         Exit(*this, &A::DBEdit9Exit)},
        {New(Label_MoraPerc), "Label_MoraPerc", "grpEncargos", "%", "", Beside()},
        {New(dbMoraPerc, forms::Campo("JUROS_MORA")), "dbMoraPerc", "grpEncargos", "", "", Beside(6),
         Exit(*this, &A::dbMoraPercExit)},
        {Spring(), "", "grpEncargos", "", "", Beside()},
        {New(Label_Juros), "Label_Juros", "TS_Documento", "Valor Juros", "", ui::table::Caption()},
        {Group(), "grpDespesas", "TS_Documento", "", "", Editor()},
        {New(DBEdit12, forms::Campo("VALOR_JUROS")), "DBEdit12", "grpDespesas", "", "", Beside(10),
         Exit(*this, &A::DBEdit12Exit)},
        {New(Label_Despesas), "Label_Despesas", "grpDespesas", "Despesas", "", Beside()},
        {New(DBEdit14, forms::Campo("DESPESAS")), "DBEdit14", "grpDespesas", "", "", Beside(10)},
        {New(Label_TaxaBoleto), "Label_TaxaBoleto", "grpDespesas", "Taxa de Boleto", "", Beside()},
        {New(dbEdtTaxaBoleto, forms::Campo("TAXA_BOLETO")), "dbEdtTaxaBoleto", "grpDespesas", "", "", Beside(10),
         Exit(*this, &A::dbEdtTaxaBoletoExit)},
        {New(Label_Abatimento), "Label_Abatimento", "grpDespesas", "Abatimento", "", Beside()},
        {New(DBText_Abatimento, forms::TextoDe("ABATIMENTO")), "DBText_Abatimento", "grpDespesas", "", "", Beside(10)},
        {Spring(), "", "grpDespesas", "", "", Beside()},
        {New(Label_Banco), "Label_Banco", "TS_Documento", "Banco Portador", "", ui::table::Caption()},
        {Group(), "grpBanco", "TS_Documento", "", "", Editor()},
        {New(DBEdit10, forms::Campo("CODIGO_BANCO")), "DBEdit10", "grpBanco", "", "", Beside(5),
         Exit(*this, &A::DBEdit10Exit)},
        {New(B_Banco, forms::BotaoLupa), "B_Banco", "grpBanco", "", "Pesquisa Bancos", Beside(),
         On(*this, &A::B_BancoClick)},
        {New(DBText_Banco, forms::TextoDe("NOME_BANCO")), "DBText_Banco", "grpBanco", "", "", Beside(24)},
        {New(Label_NumeroBanco), "Label_NumeroBanco", "grpBanco", "Nº Título Banco", "", Beside()},
        {New(DBEdit11, forms::Campo("NUMERO_TITULO_BANCO")), "DBEdit11", "grpBanco", "", "", Beside(14)},
        {Spring(), "", "grpBanco", "", "", Beside()},
        {New(pnlFechamentoCambio, forms::PainelSemBorda),
         "pnlFechamentoCambio",
         "TS_Documento",
         "",
         "",
         Line(),
         {},
         Across()},
        {New(Label_FechamentoCambio), "Label_FechamentoCambio", "pnlFechamentoCambio", "Fechamento Câmbio", "",
         Beside()},
        {New(DBDateEdit_FechamentoCambio, forms::Campo("DATA_FECHAMENTO_CAMBIO")), "DBDateEdit_FechamentoCambio",
         "pnlFechamentoCambio", "", "", Beside(14)},
        {New(Label_ValorCambio), "Label_ValorCambio", "pnlFechamentoCambio", "Valor", "", Beside()},
        {New(DBEdit_ValorCambio, forms::Campo("VALOR_FECHAMENTO_CAMBIO")), "DBEdit_ValorCambio", "pnlFechamentoCambio",
         "", "", Beside(14), Exit(*this, &A::DBEdit7Exit)},
        {Spring(), "", "pnlFechamentoCambio", "", "", Beside()},
        {New(Label_Usuarios), "Label_Usuarios", "TS_Documento", "Usuários", "", ui::table::Caption()},
        {Group(), "grpUsuariosCriacao", "TS_Documento", "", "", Editor()},
        {New(Label_Criacao), "Label_Criacao", "grpUsuariosCriacao", "Criação", "", Beside()},
        {New(DBText_UsuarioCriacao, forms::TextoDe("USUARIO_CRIACAO")), "DBText_UsuarioCriacao", "grpUsuariosCriacao",
         "", "", Beside(10)},
        {New(DBText_DataCriacao, forms::TextoDe("DATA_CRIACAO")), "DBText_DataCriacao", "grpUsuariosCriacao", "", "",
         Beside(15)},
        {New(Label_Visto), "Label_Visto", "grpUsuariosCriacao", "Visto", "", Beside()},
        {New(DBText_UsuarioVisto, forms::TextoDe("USUARIO_VISTO")), "DBText_UsuarioVisto", "grpUsuariosCriacao", "", "",
         Beside(10)},
        {New(DBText_DataVisto, forms::TextoDe("DATA_VISTO")), "DBText_DataVisto", "grpUsuariosCriacao", "", "",
         Beside(17)},
        {Spring(), "", "grpUsuariosCriacao", "", "", Beside()},
        {New(Label_UsuariosAprovacao), "Label_UsuariosAprovacao", "TS_Documento", "", "", ui::table::Caption()},
        {Group(), "grpUsuariosAprovacao", "TS_Documento", "", "", Editor()},
        {New(Label_Aprovacao), "Label_Aprovacao", "grpUsuariosAprovacao", "Aprovação", "", Beside()},
        {New(DBText_UsuarioAprovacao, forms::TextoDe("USUARIO_APROVACAO")), "DBText_UsuarioAprovacao",
         "grpUsuariosAprovacao", "", "", Beside(10)},
        {New(DBText_DataAprovacao, forms::TextoDe("DATA_APROVACAO")), "DBText_DataAprovacao", "grpUsuariosAprovacao",
         "", "", Beside(17)},
        {New(Label_Redirecionamento), "Label_Redirecionamento", "grpUsuariosAprovacao", "Redirecionamento", "",
         Beside()},
        {New(DBText_UsuarioRedirecionamento, forms::TextoDe("USUARIO_REDIRECIONAMENTO")),
         "DBText_UsuarioRedirecionamento", "grpUsuariosAprovacao", "", "", Beside(10)},
        {New(DBText_DataRedirecionamento, forms::TextoDe("DATA_HORA_REDIRECIONAMENTO")), "DBText_DataRedirecionamento",
         "grpUsuariosAprovacao", "", "", Beside(17)},
        {Spring(), "", "grpUsuariosAprovacao", "", "", Beside()},
        {New(Label_Observacao), "Label_Observacao", "TS_Documento", "Observação", "", ui::table::Caption()},
        {New(edmObservacao,
             [](ui::TDBMemo& m) {
                 m.SetDataField("OBSERVACAO");
                 m.SetMaxLength(1024);
             }),
         "edmObservacao", "TS_Documento", "", "", duasLinhas},
        {Group(), "grpObservacaoPagEletronico", "TS_Documento", "", "", Line()},
        {New(Label_ObservacaoPagEletronico), "Label_ObservacaoPagEletronico", "grpObservacaoPagEletronico",
         "Observação Pagamento Eletrônico", "", Beside()},
        {New(edmObservacaoPagEletronico,
             [](ui::TDBMemo& m) {
                 m.SetDataField("OBSERVACAO_PAGFOR");
                 m.SetMaxLength(40);
             }),
         "edmObservacaoPagEletronico", "grpObservacaoPagEletronico", "", "", umaLinha},
        // F3 in the bank and the currency clicks their search buttons.
        Bind("DBEdit10", KeyClicks(f3, "B_Banco")),
        Bind("DBEdit4", KeyClicks(f3, "B_Moeda")),
    };
}

// ---- the searches ----

void TituloPagarAbaDocumento::B_BancoClick(ui::Component*)
{
    PesquisaAntigaNoCampo(c.Titulo(), B_Banco, DBEdit10, kBancos, true, {});
}

// Uses the same search as the bank but with the unfiltered currency query, hence the different
// flag. F3 in DBEdit4 arrives here too, because the key binding clicks the button.
void TituloPagarAbaDocumento::B_MoedaClick(ui::Component*)
{
    PesquisaAntigaNoCampo(c.Titulo(), B_Moeda, DBEdit4, kMoedas, false, {});
}

// ---- bank and currency ----

void TituloPagarAbaDocumento::DBEdit10Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    t.FieldByName("NOME_BANCO")
        .SetValue(BuscaCampo("ZEPTA_FIN.BANCO", "NOME", "CODIGO_BANCO", t.FieldByName("CODIGO_BANCO").AsVariant()));
}

// Does two jobs with different conditions. The description and the display formats are updated
// only while the row is being edited; the quotation and the visibility of the currency panels are
// refreshed in browse mode as well, so they can follow the title being shown.
void TituloPagarAbaDocumento::DBEdit4Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (t.InEditMode()) {
        if (!sys::trim(DBEdit4->Text()).empty()) {
            t.FieldByName("DESCRICAO_INDICE")
                .SetValue(BuscaCampo("ZEPTA_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE",
                                     t.FieldByName("CODIGO_INDICE").AsVariant()));
        } else {
            // An empty currency is reported and the focus sent back, but the handler goes on, so
            // the formats and panels below are still brought up to date.
            ui::MessageDlg("Moeda Inválida", ui::MsgDlgType::Warning, ui::mbOK);
            FocaSePuder(DBEdit4);
        }
        // The other amounts take over the format of VALOR, so they are shown with the same
        // decimals. Inside the loop c is a column name and hides the context member of the same
        // name.
        const std::string formato = t.FieldByName("VALOR").DisplayFormat();
        for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
            t.FieldByName(c).SetDisplayFormat(formato);
    }
    const double indice = Numero(t.FieldByName("CODIGO_INDICE").AsVariant());
    // A quotation is looked up only for a currency that is filled in and is neither the national
    // one nor the first foreign one of the configuration. The null test comes first so that an
    // empty code is not taken for a currency.
    const bool cotacao = !t.FieldByName("CODIGO_INDICE").IsNull() &&
        indice != Numero(ValorConfiguracao("MOEDA_NACIONAL")) &&
        indice != Numero(ValorConfiguracao("MOEDA_ESTRANGEIRA1"));
    if (cotacao) {
        // The database builds the whole text. The date is converted implicitly and follows the
        // session's date format; the number is rounded to three decimals, so 5.4321 shows 5 and
        // 432 after the session's decimal sign. The mask holds four integer digits, and a larger
        // quotation comes out as # signs.
        const Variant dia = ValorSQL("SELECT /*PRG #4044*/ trunc(sysdate) || ' - ' ||"
                                     " TO_CHAR(zepta_fin.valor_indice(:codigo_indice,TRUNC(SYSDATE)),'FM9990D000')"
                                     " Cotacao_Dia From dual",
                                     {{"codigo_indice", t.FieldByName("CODIGO_INDICE").AsVariant()}});
        t.FieldByName("COTACAO_DIA").SetValue(dia);
    }
    Label_CotacaoDia->SetVisible(cotacao);
    DBText_CotacaoDia->SetVisible(cotacao);
    MostraFechamentoCambio();
    mostraPaineisMoeda_();
}

// Shows the exchange closing panel for titles in a currency other than the national one. When the
// panel is hidden during editing, its two fields are emptied as well, so that a title changed to
// the national currency does not keep closing data the user can no longer see.
void TituloPagarAbaDocumento::MostraFechamentoCambio()
{
    db::Query& t = c.Titulo();
    bool mostra = false;
    // An exception while reading the configuration or the currency code must not stop the title
    // from being shown, so it ends with the panel hidden, as does a null national currency.
    try {
        const Variant nacional = ValorConfiguracao("moeda_nacional");
        mostra = !nacional.isNull() && Numero(t.FieldByName("CODIGO_INDICE").AsVariant()) != nacional.asNumber();
    } catch (const std::exception&) {
        mostra = false;
    }
    pnlFechamentoCambio->SetVisible(mostra);
    // The fields are cleared only when the panel is hidden and either the form or the row is in
    // edit mode; merely browsing a title must not change it.
    if (mostra || (!c.ModoEdicao && !t.InEditMode()))
        return;
    if (t.FieldByName("DATA_FECHAMENTO_CAMBIO").IsNull() &&
        Numero(t.FieldByName("VALOR_FECHAMENTO_CAMBIO").AsVariant()) == 0)
        return; // nothing to clear: the row is not put into edit for nothing
    // ModoEdicao may be on while the row itself is not yet in edit, so the row is put into edit
    // before its fields are written.
    c.EditaTitulo();
    t.FieldByName("DATA_FECHAMENTO_CAMBIO").Clear();
    t.FieldByName("VALOR_FECHAMENTO_CAMBIO").SetAsFloat(0);
}

// ---- dates ----

void TituloPagarAbaDocumento::DBDateEdit2Exit(ui::Component*)
{
    // The original due date only proposes a value: it is copied when the due date is still empty
    // and its control can take the focus. A due date already entered is never overwritten here.
    db::Query& t = c.Titulo();
    if (DBDateEdit3->CanFocus() && t.FieldByName("DATA_VENCIMENTO").IsNull() &&
        !t.FieldByName("DATA_VENCIMENTO_ORIGINAL").IsNull()) {
        c.EditaTitulo();
        t.FieldByName("DATA_VENCIMENTO").SetValue(t.FieldByName("DATA_VENCIMENTO_ORIGINAL").AsVariant());
    }
}

// Common refusal for both date handlers. EditaTitulo comes before the clearing because
// DBDateEdit4Exit can get here without having checked that the row is being edited.
void TituloPagarAbaDocumento::recusaDataDesconto()
{
    ui::MessageDlg("ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!",
                   ui::MsgDlgType::Information, ui::mbOK);
    c.EditaTitulo();
    c.Titulo().FieldByName("DATA_DESCONTO").Clear();
    FocaSePuder(DBDateEdit4);
}

void TituloPagarAbaDocumento::DBDateEdit3Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    const auto vencimento = dataDe(t.FieldByName("DATA_VENCIMENTO"));
    // The comparison below dereferences vencimento without another test, so it depends on RecusaSe
    // not returning when it is given a refusal.
    RecusaSe(VerificaVencimentoInformado(vencimento.has_value()), &c.Dono);
    const auto desconto = dataDe(t.FieldByName("DATA_DESCONTO"));
    // Equal dates are accepted: with the due date on the 10th, a discount limit on the 10th stands
    // and one on the 11th is refused. The check is skipped while the discount date is not visible.
    if (DBDateEdit4->Visible() && desconto && *vencimento < *desconto)
        recusaDataDesconto();
}

void TituloPagarAbaDocumento::DBDateEdit4Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    const auto vencimento = dataDe(t.FieldByName("DATA_VENCIMENTO"));
    // Unlike the due date's handler, a missing due date is not refused by itself; it matters only
    // when a discount date is present, which is then rejected.
    const auto desconto = dataDe(t.FieldByName("DATA_DESCONTO"));
    // An empty date counts as the earliest one.
    if (desconto && (!vencimento || *vencimento < *desconto))
        recusaDataDesconto();
    // Runs after a refusal too, so that the net value is worked out with the discount date already
    // cleared.
    Calcula_Valor_Liquido();
}

// ---- value, charges, discounts ----

void TituloPagarAbaDocumento::DBEdit7Exit(ui::Component*)
{
    // The order matters. The cost rows are generated first, then fine and interest are derived
    // again from the new value. ValoresDoTituloNovo comes last because both percentage handlers
    // recalculate the net value and, in doing so, write VALOR_ATUALIZADO, which would replace the
    // amount set for a new title. The handlers ignore their argument, hence nullptr.
    geraCustos_();
    dbMultaPercExit(nullptr);
    dbMoraPercExit(nullptr);
    ValoresDoTituloNovo();
}

// Fills the amounts of a title that is still being inserted; in any other state, ordinary editing
// included, it leaves the row alone.
void TituloPagarAbaDocumento::ValoresDoTituloNovo()
{
    db::Query& t = c.Titulo();
    if (t.State() != db::DataSetState::Insert)
        return;
    const Variant indice = t.FieldByName("CODIGO_INDICE").AsVariant();
    const Variant hoje = Variant::date(sys::dateOf(DataHoraServidor()));
    // A null index reaches IndiceHojeOuUm as an empty optional instead of a number, so that
    // function decides what a missing quotation counts as. The date used is the server's, not the
    // workstation's.
    const double r = IndiceHojeOuUm([&]() -> std::optional<double> {
        const Variant v =
            ValorSQL("SELECT ZEPTA_FIN.VALOR_INDICE(:INDICE, :DATA) FROM DUAL", {{"INDICE", indice}, {"DATA", hoje}});
        if (v.isNull())
            return std::nullopt;
        return v.asNumber();
    }());
    const double valor = t.FieldByName("VALOR").AsFloat();
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function that calculates the amounts.
    const ValoresMoeda v = payables::ValoresDoTituloNovo(valor, Numero(indice), r);
    t.FieldByName("VALOR_TOTAL").SetAsFloat(v.ValorTotal);
    t.FieldByName("VALOR_TITULO").SetAsFloat(v.ValorTitulo);
    t.FieldByName("VALOR_ATUALIZADO").SetAsFloat(v.ValorAtualizado);
    t.FieldByName("VALOR_ABERTO").SetAsFloat(v.ValorAberto);
    db::Query cotacao;
    PreparaConsulta(cotacao, "Q_Cotacao",
                    "SELECT DECODE(:ORIGEM, 'T', :VALOR, ZEPTA_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE)) VALOR_CAMBIO,"
                    " ZEPTA_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE) COTACAO_HOJE FROM DUAL");
    // With origin 'T' the DECODE returns the VALOR_CAMBIO already in the row, so writing it back
    // keeps it. For another origin it is replaced by the currency's index.
    cotacao.ParamByName("ORIGEM").SetAsString(origem_());
    cotacao.ParamByName("VALOR").SetValue(t.FieldByName("VALOR_CAMBIO").AsVariant());
    // Despite its name, the HOJE parameter receives the issue date, without its time, so both
    // values of this query are quotations of that day. This differs from the index read above,
    // which is for the server's current date. An empty issue date is bound as null.
    cotacao.ParamByName("HOJE").SetValue(t.FieldByName("DATA_EMISSAO").IsNull()
                                             ? Variant()
                                             : Variant::date(sys::dateOf(t.FieldByName("DATA_EMISSAO").AsDateTime())));
    cotacao.ParamByName("CODIGO_INDICE").SetValue(indice);
    cotacao.Open();
    t.FieldByName("VALOR_CAMBIO").SetValue(cotacao.FieldByName("VALOR_CAMBIO").AsVariant());
    t.FieldByName("COTACAO_HOJE").SetValue(cotacao.FieldByName("COTACAO_HOJE").AsVariant());
}

void TituloPagarAbaDocumento::dbMultaPercExit(ui::Component*)
{
    // Only the charges need this test here, since Calcula_Valor_Liquido makes the same check
    // itself.
    if (c.Titulo().InEditMode()) {
        const Encargos e = leEncargos(c.Titulo());
        escreveEncargos(c.Titulo(), e, AplicaMultaPercentual(e));
    }
    Calcula_Valor_Liquido();
}

void TituloPagarAbaDocumento::dbMoraPercExit(ui::Component*)
{
    if (!c.Titulo().InEditMode())
        return;
    // The row is read again instead of reusing an earlier snapshot: when called from DBEdit7Exit,
    // the fine has just been rewritten by the previous step.
    const Encargos e = leEncargos(c.Titulo());
    escreveEncargos(c.Titulo(), e, AplicaMoraPercentual(e));
    Calcula_Valor_Liquido();
}

void TituloPagarAbaDocumento::DBEdit12Exit(ui::Component*)
{
    if (!c.Titulo().InEditMode())
        return;
    const Encargos e = leEncargos(c.Titulo());
    // Starts from the interest amount the user typed, not from a percentage; the rule may adjust
    // the other charges, and only those that differ are stored.
    escreveEncargos(c.Titulo(), e, AplicaJuros(e));
    Calcula_Valor_Liquido();
}

void TituloPagarAbaDocumento::DBEdit9Exit(ui::Component*) { Calcula_Valor_Liquido(); }

void TituloPagarAbaDocumento::dbEdtTaxaBoletoExit(ui::Component*)
{
    if (c.Titulo().InEditMode() && Numero(c.Titulo().FieldByName("TAXA_BOLETO").AsVariant()) != 0)
        Calcula_Valor_Liquido();
}

// Keeps the fixed and the daily discount from being used together. With a fixed discount, the
// limit date is opened and the daily discount zeroed; without one, the date is cleared and closed,
// and the focus goes to the daily discount, ignoring foco. It writes fields directly, so the
// caller must have checked that the row is being edited.
void TituloPagarAbaDocumento::habilitaDataDesconto(bool desconto, ui::TWinControl* foco)
{
    db::Query& t = c.Titulo();
    if (desconto) {
        DBDateEdit4->SetEnabled(true);
        DBDateEdit4->SetColor(ui::clWindow);
        if (Numero(t.FieldByName("DESCONTO_DIARIO").AsVariant()) != 0)
            t.FieldByName("DESCONTO_DIARIO").SetAsFloat(0);
        FocaSePuder(foco);
    } else {
        if (!t.FieldByName("DATA_DESCONTO").IsNull())
            t.FieldByName("DATA_DESCONTO").Clear();
        DBDateEdit4->SetEnabled(false);
        FocaSePuder(DBEdit16);
    }
}

void TituloPagarAbaDocumento::WimbelDBCalcEdit4Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    const bool desconto = Numero(t.FieldByName("DESCONTO").AsVariant()) != 0;
    // The discount type has a meaning only with a discount, so it is enabled or disabled before
    // habilitaDataDesconto tries to move the focus to it.
    DBComboBox1->SetEnabled(desconto);
    DBComboBox1->SetColor(desconto ? ui::clWindow : ui::clMenu);
    habilitaDataDesconto(desconto, DBComboBox1);
    Calcula_Valor_Liquido();
}

void TituloPagarAbaDocumento::DBComboBox1Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    // The type was just chosen, so the next stop is the limit date, whereas leaving the discount
    // itself leads to the type.
    habilitaDataDesconto(Numero(t.FieldByName("DESCONTO").AsVariant()) != 0, DBDateEdit4);
    Calcula_Valor_Liquido();
}

void TituloPagarAbaDocumento::DBEdit16Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    // The discount left last wins. With DESCONTO 50 and DESCONTO_DIARIO 2, leaving this field
    // zeroes DESCONTO and clears its limit date, while leaving the DESCONTO field zeroes
    // DESCONTO_DIARIO instead.
    if (Numero(t.FieldByName("DESCONTO_DIARIO").AsVariant()) > 0 && Numero(t.FieldByName("DESCONTO").AsVariant()) > 0) {
        t.FieldByName("DESCONTO").SetAsFloat(0);
        t.FieldByName("DATA_DESCONTO").Clear();
    }
    Calcula_Valor_Liquido();
}

// Refreshes two amounts from different sources: the updated value is asked of the database, and
// the net value is calculated here from the row. Outside edit mode it returns at once, which is
// why handlers may call it without checking.
void TituloPagarAbaDocumento::Calcula_Valor_Liquido()
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    // The database function gets only the title's key and the current date. Values typed into the
    // row are not passed to it, whereas the net value below does take them from the row.
    const Variant atualizado = ValorSQL("SELECT ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(:CHAVE, TRUNC(SYSDATE))"
                                        " valor_atualizado FROM DUAL",
                                        {{"CHAVE", t.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant()}});
    t.FieldByName("VALOR_ATUALIZADO").SetValue(atualizado);
    EntradaValorLiquido e;
    // A title counts as settled as soon as it has a settlement date; no amount is consulted for
    // this.
    e.Liquidado = !t.FieldByName("DATA_BAIXA").IsNull();
    e.Valor = Numero(t.FieldByName("VALOR").AsVariant());
    e.Abatimento = Numero(t.FieldByName("ABATIMENTO").AsVariant());
    // The calculation receives the original due date, not DATA_VENCIMENTO, so moving the current
    // due date does not change this input.
    e.VencimentoOriginal = dataDe(t.FieldByName("DATA_VENCIMENTO_ORIGINAL"));
    e.Multa = Numero(t.FieldByName("MULTA").AsVariant());
    e.MoraDiaria = Numero(t.FieldByName("MORA_DIARIA").AsVariant());
    e.ValorJuros = Numero(t.FieldByName("VALOR_JUROS").AsVariant());
    e.DataDesconto = dataDe(t.FieldByName("DATA_DESCONTO"));
    e.Desconto = Numero(t.FieldByName("DESCONTO").AsVariant());
    e.TipoDesconto = t.FieldByName("DESC_TIPO_DESCONTO").AsString();
    e.DescontoDiario = Numero(t.FieldByName("DESCONTO_DIARIO").AsVariant());
    e.TaxaBoleto = Numero(t.FieldByName("TAXA_BOLETO").AsVariant());
    e.Hoje = sys::dateOf(sys::Clock::now());
    t.FieldByName("VALOR_LIQUIDO").SetAsFloat(ValorLiquidoCalculado(e));
}

} // namespace zepta::payables
