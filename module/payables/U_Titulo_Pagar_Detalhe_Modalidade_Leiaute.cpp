// The modality screen's layout choices and smaller entry rules: the bills pages' bar-code edit or
// the four blocks of the typeable line, the clear buttons of every slip page, the Banrisul
// clearing house and PIX panel, the "Cadastrar Bancos" buttons, the lists that take no typing and
// the payee and service-type defaults of the PagFor and HSBC pages. The decisions are the tables
// of ModalidadeLeiaute; the handlers read the row, ask them and write back.
#include "module/common/U_HabilitaControles.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/payables/ModalidadeLeiaute.h"
#include "module/payables/U_Banco.h"
#include "module/payables/U_TituloPagarModalidade.h"
#include "module/payables/U_TituloPagarModalidadeRegras.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// The handlers ask this before they write to the row; in browse state they may still move the
// focus or change the enabled controls, but the columns stay as they are.
bool leiauteEmEdicao(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

// A null or blank column gives 0, so the caller goes on with a number instead of converting an
// empty text. The column is read as a float and cut to int: a stored "041" and 41 both compare
// equal to 41.
int bancoDaLinha(const db::DataSet& q)
{
    const db::Field& f = q.FieldByName("CODIGO_BANCO_MODALIDADE");
    return f.IsNull() || sys::trim(f.AsString()).empty() ? 0 : static_cast<int>(f.AsFloat());
}

// Searches by the page name the control tables use as parent. Null means the page is not a bills
// page, which linhasContas takes as nothing to add.
const PaginaContas* contasDaPagina(const std::string& pagina)
{
    for (const PaginaContas& c : PaginasContas())
        if (pagina == c.Pagina)
            return &c;
    return nullptr;
}

// The bills page one of whose named controls is `nome`.
const PaginaContas* contasDoControle(const std::string& nome)
{
    // LimpaLinha is null on a page without that button, so it is tested before the comparison: a
    // std::string must not be compared with a null pointer. The names compare by content, not by
    // address.
    for (const PaginaContas& c : PaginasContas())
        if (nome == c.Leiaute || nome == c.LimpaCodigo || (c.LimpaLinha && nome == c.LimpaLinha) ||
            std::find(c.Blocos.begin(), c.Blocos.end(), nome) != c.Blocos.end())
            return &c;
    return nullptr;
}

// Skips a missing control and one that cannot take the focus now, so a handler can pass the result
// of FindComponent straight in.
void foca(ui::TWinControl* c)
{
    if (c && c->CanFocus())
        c->SetFocus();
}

} // namespace

// Adds one half of a bills page per call: with `blocos` false the layout radio and its clear
// buttons, with true the four blocks and the value. The caller can thus place other rows between
// the two halves.
void TF_Titulo_Pagar_Detalhe_Modalidade::linhasContas(ui::table::Table& t, const std::string& n, bool blocos)
{
    using namespace ui::table;
    using F = TF_Titulo_Pagar_Detalhe_Modalidade;
    const PaginaContas* c = contasDaPagina(n);
    if (!c)
        return;
    if (!blocos) {
        const std::string g = "grpLeiaute" + n;
        t.push_back({Group(), g, n, "", "", Line()});
        // The order of the items is a contract: TipoLeiauteContasClick, leiauteContasAoMostrar and
        // LinhaDigitavelBlocoExit take index 1 as the typeable line and anything else as the bar
        // code. Swapping the two captions would invert the layouts.
        t.push_back({NewByName<ui::TRadioGroup>([](ui::TRadioGroup& r) {
                         r.AddItem("Código de Barra");
                         r.AddItem("Linha Digitável");
                         r.SetColumns(2);
                         r.SetItemIndex(0);
                     }),
                     c->Leiaute, g, " Tipo Lay-Out ", "", Beside(40), On(&F::TipoLeiauteContasClick)});
        t.push_back({NewByName<ui::TSpeedButton>(forms::BotaoDeBarra), c->LimpaCodigo, g, "Limpar Código",
                     "Limpa o código de barras", Beside(), On(&F::LimpaCodigoContasClick)});
        // A page whose table entry names no such button simply goes without it; the pointer also
        // has to be tested before it serves as a control name.
        if (c->LimpaLinha)
            t.push_back({NewByName<ui::TSpeedButton>(forms::BotaoDeBarra), c->LimpaLinha, g, "Limpar Linha",
                         "Limpa a linha digitável", Beside(), On(&F::LimpaLinhaContasClick)});
        t.push_back({Spring(), "", g, "", "", Beside()});
        return;
    }
    // The typeable line as its four blocks of 12 digits, and the value the slip carries.
    const std::string g = "grpLinhaDigitavel" + n;
    t.push_back({NewByName<ui::TLabel>(), "lblLinhaDigitavel" + n, n, "Linha Digitável", "", ui::table::Caption()});
    t.push_back({Group(), g, n, "", "", Editor()});
    // Blocks count from 0 here and from 1 in the columns: i = 0 binds LINHA_DIGITAVEL_BLOCO1 and i
    // = 3 LINHA_DIGITAVEL_BLOCO4. LimpaLinhaContasClick builds the same names. The index is
    // captured by value, so the lambda does not depend on the loop variable still being there when
    // it runs.
    for (std::size_t i = 0; i < c->Blocos.size(); ++i)
        t.push_back({NewByName<ui::TDBEdit>([i](ui::TDBEdit& e) {
                         e.SetDataField("LINHA_DIGITAVEL_BLOCO" + std::to_string(i + 1));
                         e.SetMaxLength(12);
                     }),
                     c->Blocos[i], g, "", "", Beside(14), Exit(&F::LinhaDigitavelBlocoExit)});
    t.push_back({Spring(), "", g, "", "", Beside()});
    t.push_back({NewByName<ui::TLabel>(), std::string("lbl") + c->Valor, n, "Valor", "", ui::table::Caption()});
    t.push_back({NewByName<ui::TDBEdit>(forms::Campo("VALOR")), c->Valor, n, "", "", Editor(14)});
}

// Only two credit pages have extra rows here; for another page name the table is left as it came.
void TF_Titulo_Pagar_Detalhe_Modalidade::linhasCredito(ui::table::Table& t, const std::string& n)
{
    using namespace ui::table;
    using F = TF_Titulo_Pagar_Detalhe_Modalidade;
    if (n == kPaginaCreditoBanrisul) {
        t.push_back({NewByName<ui::TDBRadioGroup>([](ui::TDBRadioGroup& r) {
                         for (const char* i : {"DOC", "TED", "PIX"})
                             r.AddItem(i);
                         // Values pair with the items by position: DOC stores 700, TED 018 and PIX
                         // 009 in CODIGO_COMPENSACAO. The click handler hands the item index to
                         // EscolheCamaraBanrisul, so a change of order must be made in the items,
                         // the values and that decision together.
                         r.SetValues({"700", "018", "009"});
                         r.SetColumns(3);
                         r.SetDataField("CODIGO_COMPENSACAO");
                     }),
                     "rgpBanrisulCamaraCompensacao", n, " Câmara de Compensação ", "", Line(40),
                     On(&F::rgpBanrisulCamaraCompensacaoClick)});
    } else if (n == "TabSheet_doc") {
        // The DOC/TED kind and the balance-enquiry time of the PagFor DOC page.
        t.push_back({NewByName<ui::TDBRadioGroup>([](ui::TDBRadioGroup& r) {
                         r.AddItem("C (Outra Titularidade)");
                         r.AddItem("D (Mesma Titularidade)");
                         // The column receives the single letter, not the caption: the first item
                         // stores "C" and the second "D". CampoLivreDoc works on this same column
                         // when the time edit is left.
                         r.SetValues({"C", "D"});
                         r.SetColumns(2);
                         r.SetDataField("CAMPO_LIVRE");
                     }),
                     "WimbelRadioGroup2", n, " DOC / TED ", "", Line(50), Exit(&F::WimbelRadioGroup2Exit)});
        t.push_back(
            {NewByName<ui::TLabel>(), "lblWimbelDBDateTimeEdit4", n, "Hora Consulta Saldo", "", ui::table::Caption()});
        t.push_back({NewByName<ui::TDBEdit>([](ui::TDBEdit& e) {
                         e.SetDataField("HORA_CONSULTA_SALDO");
                         e.SetMaxLength(8);
                     }),
                     "WimbelDBDateTimeEdit4", n, "", "", Editor(10), Exit(&F::WimbelDBDateTimeEdit4Exit)});
    }
}

// Parents are found by a name made of a prefix and the page, such as "grpLeitor" plus b.Pagina, so
// renaming a group means changing the prefix here too. The Bind rows at the end only attach
// handlers to controls known by name.
void TF_Titulo_Pagar_Detalhe_Modalidade::linhasLeiaute(ui::table::Table& t)
{
    using namespace ui::table;
    using F = TF_Titulo_Pagar_Detalhe_Modalidade;
    for (const BotaoDaPagina& b : BotoesLimpaBoleto())
        t.push_back({NewByName<ui::TSpeedButton>(forms::BotaoDeBarra), b.Botao, std::string("grpLeitor") + b.Pagina,
                     "Limpar", "Limpa o código de barras", Beside(), On(&F::LimpaCodigoBoletoClick)});
    for (const BotaoDaPagina& b : BotoesCadastraBanco())
        t.push_back({NewByName<ui::TSpeedButton>(forms::BotaoDeBarra), b.Botao, std::string("grpBanco") + b.Pagina,
                     "Cadastrar Bancos", "Cadastrar Bancos", Beside(), On(&F::CadastraBancoClick)});
    // Both events are needed: a key such as Delete produces no character and is caught in
    // OnKeyDown, while typed characters arrive in OnKeyPress.
    for (const char* lista : ListasSemDigitacao())
        t.push_back(Bind(lista,
                         {When(&ui::TWinControl::OnKeyDown, &F::FormaLancamentoKeyDown),
                          When(&ui::TWinControl::OnKeyPress, &F::FormaLancamentoKeyPress)}));
    for (const char* e : EdicoesNomeFavorecido())
        t.push_back(Bind(e, {Exit(&F::NomeFavorecidoExit)}));
    for (const char* e : EdicoesFinalidadeHsbc())
        t.push_back(Bind(e, {Exit(&F::FinalidadeHsbcExit)}));
}

// Applies a layout, "L" for the typeable line or "B" for the bar code, to the controls of the
// row's bank. LeiauteContasTributos decides from the layout, the stored bar code and the title's
// issue date; this method only carries the answer to the edits. It does nothing while the query is
// closed or when the bank has no bills page.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaLayoutContasTributos(const std::string& Layout)
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!q.Active())
        return;
    const PaginaContas* c = PaginaContasDoBanco(bancoDaLinha(q));
    if (!c)
        return;
    // The issue date belongs to the title, so it comes from the detail's MainTable and not from
    // the modality row.
    const double emissao = modalidades_.Detalhe().MainTable->FieldByName("DATA_EMISSAO").AsFloat();
    const LeiauteContas l = LeiauteContasTributos(Layout, q.FieldByName("CODIGO_BARRA_BOLETO").AsString(), emissao);
    // The decision speaks of read-only and HabilitaEdicaoCampo of enabled, hence the negation on
    // each flag.
    HabilitaEdicaoCampo(FindComponent<ui::TDBEdit>(EdicaoCodigoContas(*c)), !l.CodigoSomenteLeitura);
    for (const char* b : c->Blocos)
        HabilitaEdicaoCampo(FindComponent<ui::TDBEdit>(b), !l.BlocosSomenteLeitura);
    HabilitaEdicaoCampo(FindComponent<ui::TDBEdit>(EdicaoVencimentoContas(*c)), !l.VencimentoSomenteLeitura);
    HabilitaEdicaoCampo(FindComponent<ui::TDBEdit>(c->Valor), !l.ValorSomenteLeitura);
}

// Brings the controls in line with the current row when the screen is shown. The Banrisul credit
// part and the bills part are independent: the first does not return, so the second is still
// examined for the same bank.
void TF_Titulo_Pagar_Detalhe_Modalidade::leiauteContasAoMostrar()
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!q.Active())
        return;
    // The Banrisul credit page: the clearing house and the PIX panel by the form of payment, then
    // the account as the key type leaves it.
    auto* credito = FindComponent<ui::TTabSheet>(kPaginaCreditoBanrisul);
    if (bancoDaLinha(q) == 41 && credito && credito->TabVisible()) {
        const CreditoBanrisul c = CreditoBanrisulDaForma(q.FieldByName("MODALIDADE_PAGAMENTO").AsString());
        if (auto* camara = FindComponent<ui::TDBRadioGroup>("rgpBanrisulCamaraCompensacao"))
            camara->SetEnabled(c.Camara);
        if (auto* p = FindComponent<ui::TPanel>("pnlBanrisulPix"))
            p->SetEnabled(c.Pix);
        HabilitaEdicaoCampo(FindComponent<ui::TDBEdit>("edt_Banrisul_chave_pix"), c.Pix);
        if (auto* tipo = FindComponent<ui::TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix")) {
            tipo->SetEnabled(c.Pix);
            // No click has happened at this point, so the handler is called directly to apply the
            // key type already stored. It comes after the enables above so that they do not
            // overwrite what it sets.
            ckb_Banrisul_tipo_chave_pixClick(tipo);
        }
    }
    const PaginaContas* c = PaginaContasDoBanco(bancoDaLinha(q));
    // The bank must have both a bills page and a tab in the PagFor layout. `aba` is an optional
    // index into Abas and may be dereferenced only after the test below.
    const std::optional<std::size_t> aba = AbaDoBanco(bancoDaLinha(q), LeiautePagFor);
    if (!c || !aba)
        return;
    auto* radio = FindComponent<ui::TRadioGroup>(c->Leiaute);
    const auto& lista = Abas[*aba].Lista;
    // Being in the tab's list is not enough: the sheet must also be visible, otherwise the layout
    // of a page the user cannot see would be applied.
    const bool mostrada = std::any_of(lista.begin(), lista.end(), [&](const PaginaControles& p) {
        return p.Pagina->Name() == c->Pagina && p.Pagina->TabVisible();
    });
    if (!radio || !mostrada)
        return;
    // Santander and Bradesco open on the bar code; the others keep the radio's choice.
    if (!c->LeiautePeloRadio)
        radio->SetItemIndex(0);
    // Called directly rather than left to the radio's click, so the layout is applied even when
    // the index was already the wanted one.
    AjustaLayoutContasTributos(radio->ItemIndex() == 1 ? "L" : "B");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoLeiauteContasClick(ui::Component* Sender)
{
    auto* r = dynamic_cast<ui::TRadioGroup*>(Sender);
    if (!r || !contasDoControle(r->Name()))
        return;
    // Index 0 gives "B" and index 1 "L"; a radio with nothing chosen, index -1, also falls to "B".
    AjustaLayoutContasTributos(r->ItemIndex() == 1 ? "L" : "B");
}

// Checks the block being left and, once the four are complete, turns them into the bar code. The
// lookups are chained so that an unknown sender ends with a null `radio`, and the single test
// below covers every failed step. With the bar-code layout chosen the blocks are not checked at
// all.
void TF_Titulo_Pagar_Detalhe_Modalidade::LinhaDigitavelBlocoExit(ui::Component* Sender)
{
    auto* e = dynamic_cast<ui::TDBEdit*>(Sender);
    const PaginaContas* c = e ? contasDoControle(e->Name()) : nullptr;
    auto* radio = c ? FindComponent<ui::TRadioGroup>(c->Leiaute) : nullptr;
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!radio || radio->ItemIndex() != 1 || !q.Active())
        return;
    // The entry is finished before its text is read, so the check sees the final content. An empty
    // block is accepted, which lets the user leave it and come back later.
    e->FinishEdit();
    if (e->Text().empty())
        return;
    // The array has four places and indexes c->Blocos with the same counter, so a page's table
    // entry needs four block names. A block whose edit is not found stays empty.
    std::array<std::string, 4> blocos;
    for (std::size_t i = 0; i < blocos.size(); ++i)
        if (auto* b = FindComponent<ui::TDBEdit>(c->Blocos[i]))
            blocos[i] = b->Text();
    // The check receives the first block as well as the one being left, and an empty result means
    // it passed. The focus goes back before Abort, because Abort raises and nothing after it would
    // run.
    if (const std::string r = ConfereBlocoLinhaDigitavel(e->Text(), blocos[0]); !r.empty()) {
        ui::MessageDlg(r, r == MsgDigitoBloco ? ui::MsgDlgType::Error : ui::MsgDlgType::Warning, ui::mbOK);
        foca(e);
        sys::Abort();
    }
    // The four blocks complete: the bar code they carry, read as if it had been typed.
    const std::string codigo = CodigoDosBlocos(blocos);
    // An empty code means the blocks do not yet form a bar code, the normal case while the user is
    // still on the first ones.
    if (codigo.empty() || !leiauteEmEdicao(q))
        return;
    // The column is filled before CodigoArrecadacaoExit is called, since that handler treats the
    // bar-code edit as just typed and must find the new code there.
    q.FieldByName("CODIGO_BARRA_BOLETO").SetAsString(codigo);
    if (auto* edicao = FindComponent<ui::TDBEdit>(EdicaoCodigoContas(*c)))
        CodigoArrecadacaoExit(edicao);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCodigoContasClick(ui::Component* Sender)
{
    const PaginaContas* c = Sender ? contasDoControle(Sender->Name()) : nullptr;
    auto* edicao = c ? FindComponent<ui::TDBEdit>(EdicaoCodigoContas(*c)) : nullptr;
    if (!edicao)
        return;
    // The edit shows the column: emptying the column empties it.
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    // Outside an edit the column is kept, yet the focus still moves to the edit below.
    if (q.Active() && leiauteEmEdicao(q))
        q.FieldByName("CODIGO_BARRA_BOLETO").Clear();
    foca(edicao);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaLinhaContasClick(ui::Component* Sender)
{
    const PaginaContas* c = Sender ? contasDoControle(Sender->Name()) : nullptr;
    if (!c)
        return;
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!q.Active() || !leiauteEmEdicao(q))
        return;
    // The blocks and the whole line are separate columns and are cleared together; clearing only
    // the blocks would leave the old line stored in the row.
    for (std::size_t i = 0; i < c->Blocos.size(); ++i)
        q.FieldByName("LINHA_DIGITAVEL_BLOCO" + std::to_string(i + 1)).Clear();
    q.FieldByName("LINHA_DIGITAVEL_BOLETO").Clear();
}

// The button's table entry gives the page, and the page gives the edit's name. This is a plain
// TEdit with no column behind it, so its own text is emptied and the row's state does not matter.
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCodigoBoletoClick(ui::Component* Sender)
{
    for (const BotaoDaPagina& b : BotoesLimpaBoleto())
        if (Sender && Sender->Name() == b.Botao)
            if (auto* e = FindComponent<ui::TEdit>(std::string("edtCodigoBarras") + b.Pagina)) {
                e->SetText("");
                foca(e);
            }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CadastraBancoClick(ui::Component*) { CadastrarBancos(); }

// Reacts to a choice of clearing house in three steps: enable the PIX controls, clear the key,
// refuse the choice. The refusal must stay last because it aborts.
void TF_Titulo_Pagar_Detalhe_Modalidade::rgpBanrisulCamaraCompensacaoClick(ui::Component* Sender)
{
    auto* r = dynamic_cast<ui::TDBRadioGroup*>(Sender);
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!r || !q.Active())
        return;
    // The edit state is passed into the decision, since the two Clear calls further down make no
    // test of their own.
    const CamaraBanrisul c =
        EscolheCamaraBanrisul(r->ItemIndex(), q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), leiauteEmEdicao(q));
    // A disabled group was locked by the form of payment, so the PIX controls keep the state
    // leiauteContasAoMostrar gave them.
    if (r->Enabled()) {
        if (auto* p = FindComponent<ui::TPanel>("pnlBanrisulPix"))
            p->SetEnabled(c.Pix);
        if (auto* tipo = FindComponent<ui::TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix"))
            tipo->SetEnabled(c.Pix);
        HabilitaEdicaoCampo(FindComponent<ui::TDBEdit>("edt_Banrisul_chave_pix"), c.Pix);
    }
    if (c.LimpaChave) {
        q.FieldByName("CHAVE_PIX").Clear();
        q.FieldByName("TIPO_CHAVE").Clear();
    }
    if (c.Recusa) {
        ui::MessageBox(MsgSomentePixBanrisul, TituloOpcaoNaoDisponivel, ui::MB_OK | ui::MB_ICONINFORMATION);
        sys::Abort();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormaLancamentoKeyDown(ui::Component*, ui::Key& Key, ui::ShiftState)
{
    // The form of payment is chosen from the drop-down only.
    Key = 0;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormaLancamentoKeyPress(ui::Component*, char32_t& Key) { Key = 0; }

// FinishEdit comes first so that the column holds the name just typed when it is read. Where
// TipoPessoaDoFavorecido gives no answer, the person type already in the row is kept.
void TF_Titulo_Pagar_Detalhe_Modalidade::NomeFavorecidoExit(ui::Component* Sender)
{
    auto* e = dynamic_cast<ui::TDBEdit*>(Sender);
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!e || !q.Active() || !leiauteEmEdicao(q))
        return;
    e->FinishEdit();
    if (const auto tipo = TipoPessoaDoFavorecido(q.FieldByName("RAZAO_SOCIAL_FAVORECIDO").AsString()))
        q.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString(*tipo);
}

// Reads and rewrites the same column: the typed purpose goes through FinalidadeHsbc, and without a
// result it stays as typed.
void TF_Titulo_Pagar_Detalhe_Modalidade::FinalidadeHsbcExit(ui::Component* Sender)
{
    auto* e = dynamic_cast<ui::TDBEdit*>(Sender);
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!e || !q.Active() || !leiauteEmEdicao(q))
        return;
    e->FinishEdit();
    if (const auto f = FinalidadeHsbc(q.FieldByName("FINALIDADE_DOC").AsString()))
        q.FieldByName("FINALIDADE_DOC").SetAsString(*f);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::WimbelDBDateTimeEdit4Exit(ui::Component* Sender)
{
    auto* e = dynamic_cast<ui::TDBEdit*>(Sender);
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!e || !q.Active())
        return;
    e->FinishEdit();
    // The DOC/TED kind is set before the focus reaches its radio group, so the user arrives on a
    // group that already shows it. The focus moves even when the row is not being edited.
    if (leiauteEmEdicao(q))
        if (const auto c = CampoLivreDoc(q.FieldByName("CAMPO_LIVRE").AsString()))
            q.FieldByName("CAMPO_LIVRE").SetAsString(*c);
    foca(FindComponent<ui::TDBRadioGroup>("WimbelRadioGroup2"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::WimbelRadioGroup2Exit(ui::Component*)
{
    // A DOC without a purpose gets the first one, "Crédito em Conta Corrente".
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    // A purpose of blanks only counts as missing; one already chosen is never replaced.
    if (q.Active() && leiauteEmEdicao(q) && sys::trim(q.FieldByName("FINALIDADE_DOC").AsString()).empty())
        q.FieldByName("FINALIDADE_DOC").SetAsString("1");
}

} // namespace zepta::payables
