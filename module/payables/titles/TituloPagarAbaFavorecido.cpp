/*
 * Lets the user name a party to be paid in the supplier's place and copies its name, document and
 * bank account into the title row. The code is typed or picked in a search limited to parties
 * favoured by the supplier's accounts, and both ways end in the exit handler, which looks the pair
 * up and fills or clears the fields. The texts on the tab are bound to those fields, so only the
 * document label is written directly. The supplier has to be set first, and the controls exist
 * only once the table's rows have been built.
 */
#include "module/payables/titles/TituloPagarAbaFavorecido.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/titles/TituloPagarControles.h"
#include "module/payables/titles/TituloPagarSql.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// The suppliers that are favoured entities of the accounts of the supplier's entity.
const char* const kFavorecidos =
    "SELECT /*PRG #4044*/ F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\","
    " C.CONTA || '-' || C.DIGITO_CONTA \"Conta\", C.AGENCIA || '-' || C.DIGITO_AGENCIA \"Agência\", F.CGC \"CNPJ\""
    " FROM ZEPTA_MAT.FORNECEDOR F, ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE C, ZEPTA_MAT.FORNECEDOR S"
    " WHERE S.CODIGO_FORNECEDOR = :FORNECEDOR AND C.ID_ENTIDADE = S.ID_ENTIDADE"
    " AND F.ID_ENTIDADE = C.ID_ENTIDADE_FAVORECIDO";

// Finds the party only through an account of the supplier's entity that names it, so a registered
// supplier without that link gives no row. The order matters because the caller reads just the
// first row: if accounts 10 and 25 both name the party, account 10 is used. The outer join keeps
// an account whose bank code has no row in BANCO, with a null bank name.
const char* const kFavorecido =
    "SELECT /*PRG #4044*/ F.ID_ENTIDADE, F.RAZAO_SOCIAL, F.CGC, F.TIPO_PESSOA, C.CODIGO_BANCO, C.AGENCIA,"
    " C.DIGITO_AGENCIA, C.CONTA, C.DIGITO_CONTA, B.NOME NOME_BANCO, C.TIPO_PESSOA_FAVORECIDO"
    " FROM ZEPTA_MAT.FORNECEDOR F, ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE C, ZEPTA_MAT.FORNECEDOR S, ZEPTA_FIN.BANCO B"
    " WHERE F.CODIGO_FORNECEDOR = :FAVORECIDO AND S.CODIGO_FORNECEDOR = :FORNECEDOR"
    " AND C.ID_ENTIDADE = S.ID_ENTIDADE AND C.ID_ENTIDADE_FAVORECIDO = F.ID_ENTIDADE"
    " AND B.CODIGO_BANCO(+) = C.CODIGO_BANCO ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE";

} // namespace

TituloPagarAbaFavorecido::TituloPagarAbaFavorecido(const ContextoAbaTitulo& contexto)
    : c(contexto)
{
}

// Rows point to their parent by its text name, so renaming a parent means changing each row under
// it. The "CNPJ" caption is only the starting text, replaced after a successful lookup. F3 in the
// code field presses the search button, so key and click share one handler.
ui::table::Table TituloPagarAbaFavorecido::linhasFavorecido()
{
    using namespace ui::table;
    using A = TituloPagarAbaFavorecido;
    return {
        {New(TS_Favorecido), "TS_Favorecido", "PageControl1", "Favorecido"},
        {New(Label_Favorecido), "Label_Favorecido", "TS_Favorecido", "Favorecido", "", ui::table::Caption()},
        {Group(), "grpFavorecido", "TS_Favorecido", "", "", Editor()},
        {New(DBEdit_Favorecido, forms::Campo("CODIGO_FAVORECIDO")), "DBEdit_Favorecido", "grpFavorecido", "", "",
         Beside(8), Exit(*this, &A::DBEdit_FavorecidoExit)},
        {New(B_Favorecido, forms::BotaoLupa), "B_Favorecido", "grpFavorecido", "", "Pesquisa Favorecidos", Beside(),
         On(*this, &A::B_FavorecidoClick)},
        {Spring(), "", "grpFavorecido", "", "", Beside()},
        {New(Label_RazaoFavorecido), "Label_RazaoFavorecido", "TS_Favorecido", "Razão Social", "",
         ui::table::Caption()},
        {New(DBText_RazaoFavorecido, forms::TextoDe("RAZAO_FAVORECIDO")), "DBText_RazaoFavorecido", "TS_Favorecido", "",
         "", Editor(50)},
        {New(Label_CnpjFavorecido), "Label_CnpjFavorecido", "TS_Favorecido", "CNPJ", "", ui::table::Caption()},
        {New(DBText_CnpjFavorecido, forms::TextoDe("CGC_FAVORECIDO")), "DBText_CnpjFavorecido", "TS_Favorecido", "", "",
         Editor(20)},
        {New(Label_BancoFavorecido), "Label_BancoFavorecido", "TS_Favorecido", "Banco", "", ui::table::Caption()},
        {New(DBText_BancoFavorecido, forms::TextoDe("BANCO_FAV")), "DBText_BancoFavorecido", "TS_Favorecido", "", "",
         Editor(40)},
        {New(Label_AgenciaFavorecido), "Label_AgenciaFavorecido", "TS_Favorecido", "Agência", "", ui::table::Caption()},
        {New(DBText_AgenciaFavorecido, forms::TextoDe("CODIGO_AGENCIA_FAV")), "DBText_AgenciaFavorecido",
         "TS_Favorecido", "", "", Editor(12)},
        {New(Label_ContaFavorecido), "Label_ContaFavorecido", "TS_Favorecido", "Conta", "", ui::table::Caption()},
        {New(DBText_ContaFavorecido, forms::TextoDe("CONTA_CORRENTE_FAV")), "DBText_ContaFavorecido", "TS_Favorecido",
         "", "", Editor(16)},
        {Spring(), "", "TS_Favorecido", "", "", Line()},
        Bind("DBEdit_Favorecido", KeyClicks(ui::VK_F3, "B_Favorecido")),
    };
}

// ---- the favoured party ----

void TituloPagarAbaFavorecido::B_FavorecidoClick(ui::Component*)
{
    db::Query& t = c.Titulo();
    // The supplier code is the search's only parameter; without it no account could match.
    if (t.FieldByName("CODIGO_FORNECEDOR").IsNull())
        Recusar("Informe o Fornecedor!", ui::MsgDlgType::Error);
    if (DBEdit_Favorecido->CanFocus())
        DBEdit_Favorecido->SetFocus();
    const Variant r = forms::PesquisaGlobal(
        kFavorecidos, {{"FORNECEDOR", t.FieldByName("CODIGO_FORNECEDOR").AsVariant()}}, 1, 2, 3, forms::pgWordSearch);
    // Nothing was picked: leaving before EditaTitulo keeps the title's state and fields as they
    // were.
    if (r.isNull())
        return;
    c.EditaTitulo();
    t.FieldByName("CODIGO_FAVORECIDO").SetValue(r);
    // The code was set by the program, not typed, so the exit handler is called here to run the
    // same lookup. It does not read its Sender.
    DBEdit_FavorecidoExit(B_Favorecido);
}

// Only "J" gives the CNPJ label; any other value, an empty one included, gives CPF.
void TituloPagarAbaFavorecido::rotuloDocumentoFavorecido(const std::string& tipoPessoa)
{
    Label_CnpjFavorecido->SetCaption(tipoPessoa == "J" ? "CNPJ" : "CPF");
}

// Checks the code against the current supplier and copies the first matching account into the
// title. With a null supplier the SQL comparison matches no row, so the code is refused.
void TituloPagarAbaFavorecido::DBEdit_FavorecidoExit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (Numero(t.FieldByName("CODIGO_FAVORECIDO").AsVariant()) == 0)
        return;
    db::Query q;
    PreparaConsulta(q, kFavorecido);
    q.ParamByName("FAVORECIDO").SetValue(t.FieldByName("CODIGO_FAVORECIDO").AsVariant());
    q.ParamByName("FORNECEDOR").SetValue(t.FieldByName("CODIGO_FORNECEDOR").AsVariant());
    q.Open();
    c.EditaTitulo();
    if (q.IsEmpty()) {
        // Inside this loop c is a column name and hides the tab's context, which is why
        // EditaTitulo is called before it.
        for (const char* c :
             {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV", "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
            t.FieldByName(c).Clear();
        // No later line tests for a missing row, so the copying below counts on Recusar not
        // returning.
        Recusar("Favorecido inválido, ou não ativo no Sistema!");
    }
    // These five fields are the texts shown on the tab, with the parts joined by a dash: agency
    // 1234 with digit 5 becomes "1234-5".
    const auto v = [&](const char* c) { return q.FieldByName(c).AsString(); };
    t.FieldByName("RAZAO_FAVORECIDO").SetAsString(v("RAZAO_SOCIAL"));
    t.FieldByName("CGC_FAVORECIDO").SetAsString(v("CGC"));
    t.FieldByName("BANCO_FAV").SetAsString(v("CODIGO_BANCO") + "-" + v("NOME_BANCO"));
    t.FieldByName("CODIGO_AGENCIA_FAV").SetAsString(v("AGENCIA") + "-" + v("DIGITO_AGENCIA"));
    t.FieldByName("CONTA_CORRENTE_FAV").SetAsString(v("CONTA") + "-" + v("DIGITO_CONTA"));
    // The same account again, this time in separate parts, so that nothing has to split the joined
    // texts.
    t.FieldByName("CODIGO_BANCO_FAVORECIDO_CCE").SetValue(q.FieldByName("CODIGO_BANCO").AsVariant());
    t.FieldByName("TIPO_PESSOA_FAVORECIDO_CCE").SetValue(q.FieldByName("TIPO_PESSOA_FAVORECIDO").AsVariant());
    t.FieldByName("CONTA_FAVORECIDO_CCE").SetValue(q.FieldByName("CONTA").AsVariant());
    t.FieldByName("DIGITO_CONTA_FAVORECIDO_CCE").SetValue(q.FieldByName("DIGITO_CONTA").AsVariant());
    t.FieldByName("AGENCIA_FAVORECIDO_CCE").SetValue(q.FieldByName("AGENCIA").AsVariant());
    t.FieldByName("DIGITO_AGENCIA_CCE").SetValue(q.FieldByName("DIGITO_AGENCIA").AsVariant());
    // The label follows the person type of the party's own supplier record, while
    // TIPO_PESSOA_FAVORECIDO_CCE above holds the one stored with the account.
    rotuloDocumentoFavorecido(v("TIPO_PESSOA"));
}

} // namespace zepta::payables
