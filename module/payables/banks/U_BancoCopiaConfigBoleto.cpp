/*
 * Copies a bank's boleto layout rows to another bank, replacing the rows of the chosen types
 * there. The dialog collects the two bank codes and the types, and its OK handler checks rights,
 * banks and types and asks for confirmation before anything is written. CopiaConfigBoleto then
 * deletes, reads and inserts within one transaction. The refusal functions need no form, and one
 * type number, 0, 1 or 99, drives the counting, deleting and reading alike.
 */
#include "module/payables/banks/U_BancoCopiaConfigBoleto.h"
#include "module/common/U_Consulta.h"

#include "module/common/U_FuncoesBanco.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <optional>

namespace zepta::payables {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// 99: the statements' value for "any type".
constexpr int kTodosTipos = 99;

// Both types give 99, the typed line alone gives 1 and the bar code alone gives 0. Neither one
// also gives 0, the same as the bar code, so a caller must rule that case out first.
int tipoEscolhido(bool barras, bool linha) { return barras && linha ? kTodosTipos : (linha ? 1 : 0); }

db::Query& prepara(db::Query& q, const char* sql)
{
    PreparaConsulta(q, sql);
    return q;
}

// Counts a bank's layout rows of one type. With 99 the second half of the condition holds for each
// row, so the type no longer filters.
int conta(int banco, int tipo)
{
    db::Query q;
    prepara(q,
            "SELECT COUNT(*) N FROM ZEPTA_FIN.CONFIG_BOLETO\n"
            " WHERE CODIGO_BANCO = :BANCO AND (TIPO = :TIPO OR :TIPO = 99)");
    q.ParamByName("BANCO").SetAsInteger(banco);
    q.ParamByName("TIPO").SetAsInteger(tipo);
    q.Open();
    // A count without grouping returns one row even when nothing matches, so N can be read without
    // testing for an empty result.
    return static_cast<int>(q.FieldByName("N").AsInteger());
}

std::optional<int> numeroInteiro(const std::string& texto)
{
    const std::string t = platform::sys::trim(texto);
    // At most nine digits are accepted, so the largest value is 999999999, which fits a 32-bit int
    // and cannot make stoi overflow. "0237" gives 237, while an empty text, "-5" and "2,5" give no
    // number.
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(t);
}

} // namespace

std::optional<Recusa> RecusaBancosDaCopia(const std::string& Origem, const std::string& Destino)
{
    const Recusa mesmo {"Não é permitido fazer a copia para o mesmo banco!", ui::MsgDlgType::Error, false,
                        "edtBancoDestino"};
    // Compared first as text, which also catches two equal entries that are not numbers; two empty
    // fields are therefore refused as the same bank.
    if (platform::sys::trim(Destino) == platform::sys::trim(Origem))
        return mesmo;
    const std::optional<int> destino = numeroInteiro(Destino);
    if (!destino || *destino == 0)
        return Recusa {"Informe o Banco Destino!", ui::MsgDlgType::Error, false, "edtBancoDestino"};
    // Compared again as numbers, because "0237" and "237" differ as text but name the same bank.
    // An origin that is not a number counts as 0, which cannot equal the destination, already
    // known to be nonzero here.
    if (*destino == numeroInteiro(Origem).value_or(0))
        return mesmo;
    return std::nullopt;
}

std::optional<Recusa> RecusaTiposDaCopia(bool CodigoBarras, bool LinhaDigitavel)
{
    // Nothing chosen copies nothing and deletes nothing.
    if (!CodigoBarras && !LinhaDigitavel)
        return Recusa {"Nenhum tipo de configuração a copiar!", ui::MsgDlgType::Error, false, "chkCodigoBarras"};
    return std::nullopt;
}

// Replaces the destination's rows of the chosen types and returns how many were copied. The two
// banks must differ: with the same code the delete would remove the rows before they are read. The
// caller checks this, not this function.
int CopiaConfigBoleto(int BancoOrigem, int BancoDestino, bool CodigoBarras, bool LinhaDigitavel)
{
    if (!CodigoBarras && !LinhaDigitavel)
        return 0;
    const int tipo = tipoEscolhido(CodigoBarras, LinhaDigitavel);
    // The delete and the inserts share this transaction, which is committed only after the last
    // insert, so the destination's old rows are not given up before the new ones are all in.
    db::OwnTransaction transacao(BaseDados());
    db::Query exclui;
    prepara(exclui,
            "DELETE FROM ZEPTA_FIN.CONFIG_BOLETO\n"
            " WHERE CODIGO_BANCO = :BANCO AND (TIPO = :TIPO OR :TIPO = 99)");
    exclui.ParamByName("BANCO").SetAsInteger(BancoDestino);
    exclui.ParamByName("TIPO").SetAsInteger(tipo);
    exclui.ExecSQL();

    db::Query origem;
    prepara(origem,
            "SELECT ORDEM, NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO, TIPO FROM ZEPTA_FIN.CONFIG_BOLETO\n"
            " WHERE CODIGO_BANCO = :BANCO AND (TIPO = :TIPO OR :TIPO = 99)\n"
            " ORDER BY TIPO, ORDEM");
    origem.ParamByName("BANCO").SetAsInteger(BancoOrigem);
    origem.ParamByName("TIPO").SetAsInteger(tipo);
    origem.Open();
    // Prepared once and executed for each origin row with new parameters. The sequence gives each
    // copy a key of its own, which is why the origin's key is not read.
    db::Query insere;
    prepara(insere,
            "INSERT INTO ZEPTA_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ORDEM, CODIGO_BANCO, NOME_CAMPO,\n"
            "       POSICAO, TAMANHO, DESCRICAO, TIPO)\n"
            "VALUES (ZEPTA_FIN.SQ_CONFIG_BOLETO.NEXTVAL, :ORDEM, :BANCO, :NOME_CAMPO, :POSICAO, :TAMANHO,\n"
            "        :DESCRICAO, :TIPO)");
    // An origin with three bar code rows and two typed line rows returns 5 when both types are
    // chosen. An origin without rows still has the destination's rows deleted and returns 0.
    int copiadas = 0;
    for (origem.First(); !origem.Eof(); origem.Next()) {
        // TIPO comes from the row and not from the chosen type, so with 99 each copy keeps its own
        // 0 or 1 and the 99 itself is not stored.
        for (const char* c : {"ORDEM", "NOME_CAMPO", "POSICAO", "TAMANHO", "DESCRICAO", "TIPO"})
            insere.ParamByName(c).SetValue(origem.FieldByName(c).Value());
        insere.ParamByName("BANCO").SetAsInteger(BancoDestino);
        insere.ExecSQL();
        ++copiadas;
    }
    transacao.commit();
    return copiadas;
}

TF_BancoCopiaConfigBoleto::TF_BancoCopiaConfigBoleto(ui::Component* owner)
    : forms::TF_Global_Form5(owner)
{
    SetName("F_BancoCopiaConfigBoleto");
    SetCaption("Copiar Configuração do Boleto de um Banco para Outro");
    SetClientWidth(430);
    SetClientHeight(250);

    using namespace ui::table;
    using F = TF_BancoCopiaConfigBoleto;
    // The origin bank is shown, not chosen: the user cannot type in it or reach it with Tab, and
    // its text is set through MostraBancos.
    const auto somenteLeitura = [](ui::TEdit& e) {
        e.SetReadOnly(true);
        e.SetTabStop(false);
    };
    Build(
        *this,
        {
            {New(B_OK, forms::BotaoDeBarra), "B_OK", "ToolBar1", "&Ok", "", {}, On(&F::B_OKClick)},
            {New(B_Cancela, forms::BotaoDeBarra), "B_Cancela", "ToolBar1", "&Cancela", "", {}, On(&F::B_CancelaClick)},
            {Existing(), "Panel_ToolBar", "", "", "", Line()},
            {New(GroupBox1), "GroupBox1", "", "Banco Origem", "", Line(), {}, Lines()},
            {New(Label1), "Label1", "GroupBox1", "Banco", "", ui::table::Caption()},
            {Group(), "grpOrigem", "GroupBox1", "", "", Editor()},
            {New(edtBancoOrigem, somenteLeitura), "edtBancoOrigem", "grpOrigem", "", "", Beside(8)},
            {New(lblNomeBancoOrigem), "lblNomeBancoOrigem", "grpOrigem", "", "", Beside(30).Stretched()},
            {New(GroupBox2), "GroupBox2", "", "Tipo Origem", "", Line(), {}, Lines()},
            {New(chkCodigoBarras), "chkCodigoBarras", "GroupBox2", "Código de Barras", "", Line()},
            {New(chkLinhaDigitavel), "chkLinhaDigitavel", "GroupBox2", "Linha Digitável", "", Beside()},
            {New(GroupBox3), "GroupBox3", "", "Banco Destino", "", Line(), {}, Lines()},
            {New(Label2), "Label2", "GroupBox3", "Banco", "", ui::table::Caption()},
            {Group(), "grpDestino", "GroupBox3", "", "", Editor()},
            {New(edtBancoDestino, [](TNumEdit& n) { n.SetDecimals(0); }), "edtBancoDestino", "grpDestino", "", "",
             Beside(8)},
            {New(SpeedButton1, forms::BotaoLupa), "SpeedButton1", "grpDestino", "", "Pesquisa Banco", Beside(),
             On(&F::SpeedButton1Click)},
            {New(lblNomeBancoDestino), "lblNomeBancoDestino", "grpDestino", "", "", Beside(30).Stretched()},
            // F3 in the bank presses its search button, made after it.
            Bind("edtBancoDestino", {Exit(&F::edtBancoDestinoExit), KeyClicks(ui::VK_F3, "SpeedButton1")}),
        },
        Flush());
    OnShow = [this](ui::Component* s) { FormShow(s); };
}

void TF_BancoCopiaConfigBoleto::MostraBancos(const std::string& Origem, const std::string& NomeOrigem,
                                             const std::string& Destino, const std::string& NomeDestino)
{
    edtBancoOrigem->SetText(Origem);
    lblNomeBancoOrigem->SetCaption(NomeOrigem);
    edtBancoDestino->SetText(Destino);
    lblNomeBancoDestino->SetCaption(NomeDestino);
}

// Ticks both types each time the dialog is shown, because the OK handler may have unticked one of
// them the time before.
void TF_BancoCopiaConfigBoleto::FormShow(ui::Component*)
{
    chkCodigoBarras->SetChecked(true);
    chkLinhaDigitavel->SetChecked(true);
    if (chkCodigoBarras->CanFocus())
        chkCodigoBarras->SetFocus();
}

void TF_BancoCopiaConfigBoleto::B_OKClick(ui::Component*)
{
    // The copy deletes and inserts layout rows: the user's rights to both.
    if (NO_Insert)
        forms::RecusaSemPermissao(forms::MSG_SEM_PERMISSAO_INSERIR);
    if (NO_Delete)
        forms::RecusaSemPermissao(forms::MSG_SEM_PERMISSAO_EXCLUIR);
    RecusaSe(RecusaBancosDaCopia(edtBancoOrigem->Text(), edtBancoDestino->Text()), this);
    // The destination has just been checked, so its number is valid and not 0. An origin that is
    // not a number becomes 0 here.
    const int origem = numeroInteiro(edtBancoOrigem->Text()).value_or(0);
    const int destino = numeroInteiro(edtBancoDestino->Text()).value_or(0);

    // A type the origin lacks is unticked once the user agrees to go on. Left ticked, it would
    // delete the destination's rows of that type and put nothing in their place. With no bar code
    // rows and four typed line rows at the origin, only the typed line is replaced.
    if (chkCodigoBarras->Checked() && conta(origem, 0) == 0) {
        if (ui::MessageDlg(
                "O Banco Origem não possui configurações para Código de Barras! Deseja continuar mesmo assim?",
                ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
            return;
        chkCodigoBarras->SetChecked(false);
    }
    if (chkLinhaDigitavel->Checked() && conta(origem, 1) == 0) {
        if (ui::MessageDlg(
                "O Banco Origem não possui configurações para Linha Digitável! Deseja continuar mesmo assim?",
                ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
            return;
        chkLinhaDigitavel->SetChecked(false);
    }
    // Checked after the two questions, since they may have unticked both types.
    RecusaSe(RecusaTiposDaCopia(chkCodigoBarras->Checked(), chkLinhaDigitavel->Checked()), this);

    // Worked out from the boxes as they now stand, so the question about overwriting counts only
    // rows the copy would really delete.
    const int tipo = tipoEscolhido(chkCodigoBarras->Checked(), chkLinhaDigitavel->Checked());
    if (conta(destino, tipo) > 0 &&
        ui::MessageDlg("O Banco Destino já possui configurações! Deseja regravá-las?", ui::MsgDlgType::Confirmation,
                       ui::mbYesNo) != ui::mrYes)
        return;
    CopiaConfigBoleto(origem, destino, chkCodigoBarras->Checked(), chkLinhaDigitavel->Checked());
    ui::MessageDlg("Copia Efetuada!", ui::MsgDlgType::Information, ui::mbOK);
}

void TF_BancoCopiaConfigBoleto::B_CancelaClick(ui::Component*) { Close(); }

void TF_BancoCopiaConfigBoleto::SpeedButton1Click(ui::Component*)
{
    if (edtBancoDestino->CanFocus())
        edtBancoDestino->SetFocus();
    const db::Variant codigo = forms::PesquisaGlobal(
        "SELECT NOME \"Nome\", CODIGO_BANCO \"CÓDIGO\" FROM ZEPTA_FIN.Banco", {}, 2, 1, 1, forms::pgWordSearch);
    if (codigo.isNull())
        return;
    edtBancoDestino->SetText(codigo.asText());
    // The text was set by code while the field has the focus, so the exit handler is called
    // directly to show the name of the bank chosen.
    edtBancoDestinoExit(edtBancoDestino);
}

void TF_BancoCopiaConfigBoleto::edtBancoDestinoExit(ui::Component*)
{
    const std::optional<int> destino = numeroInteiro(edtBancoDestino->Text());
    // Without a usable number the name is cleared, so the label does not go on showing the bank
    // entered before.
    if (!destino || *destino == 0) {
        lblNomeBancoDestino->SetCaption("");
        return;
    }
    const db::Variant nome = BuscaCampo("ZEPTA_FIN.BANCO", "NOME", "CODIGO_BANCO", db::Variant(std::int64_t(*destino)));
    // A code that finds no name gives an empty label, which shows the user that the bank was not
    // found.
    lblNomeBancoDestino->SetCaption(nome.isNull() ? "" : nome.asText());
}

} // namespace zepta::payables
