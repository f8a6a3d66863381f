/*
 * Builds the layout, bank, purpose and DDA controls of the payment-modality pages and answers
 * their events. The linhas methods append rows to a table and tie each new control to a handler;
 * the handlers and the routines run when a page is shown then find controls by name through ctx_.
 * The state they share is the current row of ctx_.Linhas, so a closed query ends most of this work
 * early and fields of that row are written in edit or insert state. Choices such as read-only
 * edits or default values come from the plain functions of ModalidadeLeiaute.h, and the code here
 * applies them to controls and fields. Handlers commit the edit being left with FinishEdit before
 * they read the row.
 */
#include "module/payables/modality/ModalidadeLeiauteTela.h"

#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"

#include "module/common/U_HabilitaControles.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/payables/banks/U_Banco.h"
#include "module/payables/banks/U_CodigoBarrasBoleto.h"
#include "module/payables/modality/ModalidadeLeiaute.h"
#include "module/payables/modality/ModalidadePaginasFormas.h"
#include "module/payables/modality/U_TituloPagarModalidadeRegras.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// These are the two states in which the handlers assign to fields of the row; in any other, a
// click or an exit leaves the stored values as they are.
bool leiauteEmEdicao(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

// The name is a std::string, so entries are compared by content even when the list holds plain
// char pointers; the one template serves both kinds of list.
template <class Lista> bool naLista(const std::string& nome, const Lista& lista)
{
    return std::find_if(lista.begin(), lista.end(), [&](const auto& n) { return nome == n; }) != lista.end();
}

// An empty bank code becomes 0, which equals neither 41 nor 237, so the bank-specific branches are
// passed over without a separate test for an empty field.
int bancoDaLinha(const db::DataSet& q)
{
    const db::Field& f = q.FieldByName("CODIGO_BANCO_MODALIDADE");
    return CampoVazio(f) ? 0 : static_cast<int>(f.AsFloat());
}

// Gives a pointer into the list of PaginasContas, or null for a page that is not a bills page;
// linhasContas relies on that null to add nothing.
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
    // LimpaLinha may be null, and comparing a std::string with a null pointer is undefined, hence
    // the test before it. Leiaute, LimpaCodigo and the four block names are compared without one,
    // so every entry of the list must set them.
    for (const PaginaContas& c : PaginasContas())
        if (nome == c.Leiaute || nome == c.LimpaCodigo || (c.LimpaLinha && nome == c.LimpaLinha) ||
            std::find(c.Blocos.begin(), c.Blocos.end(), nome) != c.Blocos.end())
            return &c;
    return nullptr;
}

} // namespace

ModalidadeLeiauteTela::ModalidadeLeiauteTela(ContextoTelaModalidade& contexto)
    : ctx_(contexto)
{
}

// Works in two passes over the same page: with blocos false it adds the layout radio and the clear
// buttons, with blocos true the four block edits and the value. In both, the group is pushed ahead
// of the controls that name it as their parent.
void ModalidadeLeiauteTela::linhasContas(ui::table::Table& t, const std::string& n, bool blocos)
{
    using namespace ui::table;
    using F = ModalidadeLeiauteTela;
    const PaginaContas* c = contasDaPagina(n);
    if (!c)
        return;
    if (!blocos) {
        const std::string g = "grpLeiaute" + n;
        t.push_back({Group(), g, n, "", "", Line()});
        // The order of the two items is a contract: position 0 is the bar code and position 1 the
        // typeable line, and the handlers test for position 1. The radio starts at 0.
        t.push_back({NewByName<ui::TRadioGroup>([](ui::TRadioGroup& r) {
                         r.AddItem("Código de Barra");
                         r.AddItem("Linha Digitável");
                         r.SetColumns(2);
                         r.SetItemIndex(0);
                     }),
                     c->Leiaute, g, " Tipo Lay-Out ", "", Beside(46), On(*this, &F::TipoLeiauteContasClick)});
        t.push_back({NewByName<ui::TSpeedButton>(forms::BotaoDeBarra), c->LimpaCodigo, g, "Limpar Código",
                     "Limpa o código de barras", Beside(), On(*this, &F::LimpaCodigoContasClick)});
        // A page whose entry has no LimpaLinha gets no second button.
        if (c->LimpaLinha)
            t.push_back({NewByName<ui::TSpeedButton>(forms::BotaoDeBarra), c->LimpaLinha, g, "Limpar Linha",
                         "Limpa a linha digitável", Beside(), On(*this, &F::LimpaLinhaContasClick)});
        t.push_back({Spring(), "", g, "", "", Beside()});
        return;
    }
    // The typeable line as its four blocks of 12 digits, and the value the slip carries.
    const std::string g = "grpLinhaDigitavel" + n;
    t.push_back({NewByName<ui::TLabel>(), "lblLinhaDigitavel" + n, n, "Linha Digitável", "", ui::table::Caption()});
    t.push_back({Group(), g, n, "", "", Editor()});
    // The index is captured by value because the lambda can run after the loop has moved on.
    // Columns count from 1, so index 0 is bound to LINHA_DIGITAVEL_BLOCO1 and index 3 to
    // LINHA_DIGITAVEL_BLOCO4. Four blocks of at most 12 characters give the 48 that
    // CodigoDosBlocos waits for.
    for (std::size_t i = 0; i < c->Blocos.size(); ++i)
        t.push_back({NewByName<ui::TDBEdit>([i](ui::TDBEdit& e) {
                         e.SetDataField("LINHA_DIGITAVEL_BLOCO" + std::to_string(i + 1));
                         e.SetMaxLength(12);
                     }),
                     c->Blocos[i], g, "", "", Beside(14), Exit(*this, &F::LinhaDigitavelBlocoExit)});
    t.push_back({Spring(), "", g, "", "", Beside()});
    t.push_back({NewByName<ui::TLabel>(), std::string("lbl") + c->Valor, n, "Valor", "", ui::table::Caption()});
    t.push_back({NewByName<ui::TDBEdit>(forms::Campo("VALOR")), c->Valor, n, "", "", Editor(14)});
}

// Two pages have rows of their own here; every page, matched or not, then goes through
// linhasFinalidadeConta and the fixed list, which sort out by name what it gets.
void ModalidadeLeiauteTela::linhasCredito(ui::table::Table& t, const std::string& n)
{
    using namespace ui::table;
    using F = ModalidadeLeiauteTela;
    if (n == kPaginaCreditoBanrisul) {
        // Captions and values pair by position: DOC with 700, TED with 018, PIX with 009. The
        // click handler passes the bare position to EscolheCamaraBanrisul, so reordering the items
        // here would change the meaning of the choice there.
        t.push_back({NewByName<ui::TDBRadioGroup>([](ui::TDBRadioGroup& r) {
                         for (const char* i : {"DOC", "TED", "PIX"})
                             r.AddItem(i);
                         r.SetValues({"700", "018", "009"});
                         r.SetColumns(3);
                         r.SetDataField("CODIGO_COMPENSACAO");
                     }),
                     "rgpBanrisulCamaraCompensacao", n, " Câmara de Compensação ", "", Line(40),
                     On(*this, &F::rgpBanrisulCamaraCompensacaoClick)});
    } else if (n == "TabSheet_doc") {
        // The DOC/TED kind and the balance-enquiry time of the PagFor DOC page.
        t.push_back({NewByName<ui::TDBRadioGroup>([](ui::TDBRadioGroup& r) {
                         // "D" must stay at position 1, since FinalidadeMesmaTitularidade
                         // recognises the same holder by that position and not by the stored
                         // letter.
                         r.AddItem("C (Outra Titularidade)");
                         r.AddItem("D (Mesma Titularidade)");
                         r.SetValues({"C", "D"});
                         r.SetColumns(2);
                         r.SetDataField("CAMPO_LIVRE");
                     }),
                     "WimbelRadioGroup2",
                     n,
                     " DOC / TED ",
                     "",
                     Line(60),
                     {On(*this, &F::WimbelRadioGroup2Click), Exit(*this, &F::WimbelRadioGroup2Exit)}});
        t.push_back(
            {NewByName<ui::TLabel>(), "lblWimbelDBDateTimeEdit4", n, "Hora Consulta Saldo", "", ui::table::Caption()});
        t.push_back({NewByName<ui::TDBEdit>([](ui::TDBEdit& e) {
                         e.SetDataField("HORA_CONSULTA_SALDO");
                         e.SetMaxLength(8);
                     }),
                     "WimbelDBDateTimeEdit4", n, "", "", Editor(10), Exit(*this, &F::WimbelDBDateTimeEdit4Exit)});
    }
    linhasFinalidadeConta(t, n);
    ctx_.LinhasListaFixa(t, n);
}

// The buttons hang on groups called "grpLeitor" or "grpBanco" plus the page name, and Bind
// attaches handlers to controls by name. Those names must match the ones under which the groups
// and edits are built.
void ModalidadeLeiauteTela::linhasLeiaute(ui::table::Table& t)
{
    using namespace ui::table;
    using F = ModalidadeLeiauteTela;
    for (const BotaoDaPagina& b : BotoesLimpaBoleto())
        t.push_back({NewByName<ui::TSpeedButton>(forms::BotaoDeBarra), b.Botao, std::string("grpLeitor") + b.Pagina,
                     "Limpar", "Limpa o código de barras", Beside(), On(*this, &F::LimpaCodigoBoletoClick)});
    for (const BotaoDaPagina& b : BotoesCadastraBanco())
        t.push_back({NewByName<ui::TSpeedButton>(forms::BotaoDeBarra), b.Botao, std::string("grpBanco") + b.Pagina,
                     "Cadastrar Bancos", "Cadastrar Bancos", Beside(), On(*this, &F::CadastraBancoClick)});
    // Both events are needed: keys such as Delete and the arrows raise a key-down without a
    // character, while typed characters also arrive as a key-press. Zeroing the key in each keeps
    // the form of payment from being changed by the keyboard.
    for (const char* lista : ListasSemDigitacao())
        t.push_back(Bind(lista,
                         {When(&ui::TWinControl::OnKeyDown, *this, &F::FormaLancamentoKeyDown),
                          When(&ui::TWinControl::OnKeyPress, *this, &F::FormaLancamentoKeyPress)}));
    for (const char* e : EdicoesNomeFavorecido())
        t.push_back(Bind(e, {Exit(*this, &F::NomeFavorecidoExit)}));
    for (const std::string& e : EdicoesDocumentoFavorecido())
        t.push_back(Bind(e, {Exit(*this, &F::DocumentoFavorecidoExit)}));
    // An edit that is also a payee document is left out, because DocumentoFavorecidoExit calls
    // FinalidadeHsbcExit itself at its end. Binding it here too would give one edit two exit
    // handlers for the same step.
    for (const char* e : EdicoesFinalidadeHsbc())
        if (!naLista(e, EdicoesDocumentoFavorecido()))
            t.push_back(Bind(e, {Exit(*this, &F::FinalidadeHsbcExit)}));
    linhasValorGrade(t);
}

// Applies the flags of LeiauteContasTributos to the edits of the current row's bank. The flags say
// read-only and HabilitaEdicaoCampo takes enabled, so each one is negated. A LeiauteContas with
// its default values would open the bar code and the due date and lock the blocks and the value.
void ModalidadeLeiauteTela::AjustaLayoutContasTributos(const std::string& Layout)
{
    db::Query& q = ctx_.Linhas;
    if (!q.Active())
        return;
    const PaginaContas* c = PaginaContasDoBanco(bancoDaLinha(q));
    if (!c)
        return;
    const double emissao = ctx_.Titulo().FieldByName("DATA_EMISSAO").AsFloat();
    const LeiauteContas l = LeiauteContasTributos(Layout, q.FieldByName("CODIGO_BARRA_BOLETO").AsString(), emissao);
    HabilitaEdicaoCampo(ctx_.Controle<ui::TDBEdit>(EdicaoCodigoContas(*c)), !l.CodigoSomenteLeitura);
    for (const char* b : c->Blocos)
        HabilitaEdicaoCampo(ctx_.Controle<ui::TDBEdit>(b), !l.BlocosSomenteLeitura);
    HabilitaEdicaoCampo(ctx_.Controle<ui::TDBDateEdit>(EdicaoVencimentoContas(*c)), !l.VencimentoSomenteLeitura);
    HabilitaEdicaoCampo(ctx_.Controle<ui::TDBEdit>(c->Valor), !l.ValorSomenteLeitura);
}

// Brings the controls in line with the row when a page is shown: first the purposes and the DDA
// panel, then the Banrisul credit page, last the layout of the bills page. The parts are
// independent, except that a closed query ends them all; finalidadeDdaAoMostrar makes that test
// for itself.
void ModalidadeLeiauteTela::leiauteContasAoMostrar()
{
    finalidadeDdaAoMostrar();
    db::Query& q = ctx_.Linhas;
    if (!q.Active())
        return;
    // The Banrisul credit page: the clearing house and the PIX panel by the form of payment, then
    // the account as the key type leaves it.
    auto* credito = ctx_.Controle<ui::TTabSheet>(kPaginaCreditoBanrisul);
    // The bank alone is not enough: the credit tab must also exist and be visible, otherwise the
    // PIX controls keep their state. The panel, the key and the key type all follow the same flag,
    // so they are never left half enabled.
    if (bancoDaLinha(q) == 41 && credito && credito->TabVisible()) {
        const CreditoBanrisul c = CreditoBanrisulDaForma(q.FieldByName("MODALIDADE_PAGAMENTO").AsString());
        if (auto* p = ctx_.Controle<ui::TPanel>("pnlBanrisulPix"))
            p->SetEnabled(c.Pix);
        HabilitaEdicaoCampo(ctx_.Controle<ui::TDBEdit>("edt_Banrisul_chave_pix"), c.Pix);
        if (auto* tipo = ctx_.Controle<ui::TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix")) {
            tipo->SetEnabled(c.Pix);
            ctx_.TipoChavePixBanrisul(tipo);
        }
    }
    const PaginaContas* c = PaginaContasDoBanco(bancoDaLinha(q));
    // The bank's set of tabs depends on the PagFor layout in use as well as on the bank. Without
    // one there is no index into ctx_.Abas, so the method stops before using it.
    const std::optional<std::size_t> aba = AbaDoBanco(bancoDaLinha(q), ctx_.LeiautePagFor);
    if (!c || !aba)
        return;
    auto* radio = ctx_.Controle<ui::TRadioGroup>(c->Leiaute);
    const auto& lista = ctx_.Abas[*aba].Lista;
    // The layout is applied only if the bills page is among the bank's pages and its tab is
    // visible. A hidden page keeps its radio and edits untouched.
    const bool mostrada = std::any_of(lista.begin(), lista.end(), [&](const PaginaControles& p) {
        return p.Pagina->Name() == c->Pagina && p.Pagina->TabVisible();
    });
    if (!radio || !mostrada)
        return;
    // Santander and Bradesco open on the bar code; the others keep the radio's choice.
    if (!c->LeiautePeloRadio)
        radio->SetItemIndex(0);
    // Read after the reset above, so a page that does not go by its radio gets "B". The layout is
    // applied here directly and does not depend on SetItemIndex raising a click. Position 0 and no
    // selection both give "B".
    AjustaLayoutContasTributos(radio->ItemIndex() == 1 ? "L" : "B");
}

// The radio supplies only the letter. Which edits change is decided by the bank of the current
// row, not by the page the radio sits on.
void ModalidadeLeiauteTela::TipoLeiauteContasClick(ui::Component* Sender)
{
    auto* r = dynamic_cast<ui::TRadioGroup*>(Sender);
    if (!r || !contasDoControle(r->Name()))
        return;
    AjustaLayoutContasTributos(r->ItemIndex() == 1 ? "L" : "B");
}

// Checks the block just left and, once all four are filled, turns them into the bar code and
// passes it to the same routine as a typed one. It does nothing while the radio stands on the bar
// code, where the blocks are not the source of the code.
void ModalidadeLeiauteTela::LinhaDigitavelBlocoExit(ui::Component* Sender)
{
    auto* e = dynamic_cast<ui::TDBEdit*>(Sender);
    const PaginaContas* c = e ? contasDoControle(e->Name()) : nullptr;
    auto* radio = c ? ctx_.Controle<ui::TRadioGroup>(c->Leiaute) : nullptr;
    db::Query& q = ctx_.Linhas;
    if (!radio || radio->ItemIndex() != 1 || !q.Active())
        return;
    e->FinishEdit();
    // An empty block is not checked, so the user can tab through the blocks without being refused.
    if (e->Text().empty())
        return;
    // The blocks are read from the controls and start as empty strings. One whose control is not
    // found stays empty and keeps the code from being completed.
    std::array<std::string, 4> blocos;
    for (std::size_t i = 0; i < blocos.size(); ++i)
        if (auto* b = ctx_.Controle<ui::TDBEdit>(c->Blocos[i]))
            blocos[i] = b->Text();
    // The check receives the first block along with the one just left, whichever of the four that
    // is.
    RecusaSe(ConfereBlocoLinhaDigitavel(e->Text(), blocos[0], e->Name()), &ctx_.Tela);
    // The four blocks complete: the bar code they carry, read as if it had been typed.
    const std::string codigo = CodigoDosBlocos(blocos);
    // Each block gives its first 11 characters, so 4 blocks of 12 make a code of 44. If one block
    // has only 10, the total is 46 instead of 48, the result is empty and the stored bar code
    // stays as it was.
    if (codigo.empty() || !leiauteEmEdicao(q))
        return;
    // The column is set before the edit is handed on, because the edit shows this column and must
    // already hold the new code when CodigoArrecadacaoExit deals with it.
    q.FieldByName("CODIGO_BARRA_BOLETO").SetAsString(codigo);
    if (auto* edicao = ctx_.Controle<ui::TDBEdit>(EdicaoCodigoContas(*c)))
        ctx_.CodigoArrecadacaoExit(edicao);
}

// Outside edit or insert state the column is kept, but the focus still moves to the bar-code edit.
void ModalidadeLeiauteTela::LimpaCodigoContasClick(ui::Component* Sender)
{
    const PaginaContas* c = Sender ? contasDoControle(Sender->Name()) : nullptr;
    auto* edicao = c ? ctx_.Controle<ui::TDBEdit>(EdicaoCodigoContas(*c)) : nullptr;
    if (!edicao)
        return;
    // The edit shows the column: emptying the column empties it.
    db::Query& q = ctx_.Linhas;
    if (q.Active() && leiauteEmEdicao(q))
        q.FieldByName("CODIGO_BARRA_BOLETO").Clear();
    FocaSePuder(edicao);
}

// Empties the four block columns and the joined LINHA_DIGITAVEL_BOLETO together, so that neither
// form of the line outlives the other. The bar code itself, in CODIGO_BARRA_BOLETO, is not
// touched.
void ModalidadeLeiauteTela::LimpaLinhaContasClick(ui::Component* Sender)
{
    const PaginaContas* c = Sender ? contasDoControle(Sender->Name()) : nullptr;
    if (!c)
        return;
    db::Query& q = ctx_.Linhas;
    if (!q.Active() || !leiauteEmEdicao(q))
        return;
    for (std::size_t i = 0; i < c->Blocos.size(); ++i)
        q.FieldByName("LINHA_DIGITAVEL_BLOCO" + std::to_string(i + 1)).Clear();
    q.FieldByName("LINHA_DIGITAVEL_BOLETO").Clear();
}

// The bank-slip edit is a plain TEdit with no column behind it, so its text is emptied directly
// and the state of the row does not matter. The edit is found as "edtCodigoBarras" plus the page
// of the button clicked.
void ModalidadeLeiauteTela::LimpaCodigoBoletoClick(ui::Component* Sender)
{
    for (const BotaoDaPagina& b : BotoesLimpaBoleto())
        if (Sender && Sender->Name() == b.Botao)
            if (auto* e = ctx_.Controle<ui::TEdit>(std::string("edtCodigoBarras") + b.Pagina)) {
                e->SetText("");
                FocaSePuder(e);
            }
}

void ModalidadeLeiauteTela::CadastraBancoClick(ui::Component*) { CadastrarBancos(); }

void ModalidadeLeiauteTela::rgpBanrisulCamaraCompensacaoClick(ui::Component* Sender)
{
    auto* r = dynamic_cast<ui::TDBRadioGroup*>(Sender);
    db::Query& q = ctx_.Linhas;
    if (!r || !q.Active())
        return;
    const CamaraBanrisul c =
        EscolheCamaraBanrisul(r->ItemIndex(), q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), leiauteEmEdicao(q));
    // While the radio is disabled, the panel, the key type and the key stay as
    // leiauteContasAoMostrar left them. Emptying the key and refusing the choice do not depend on
    // this test.
    if (r->Enabled()) {
        if (auto* p = ctx_.Controle<ui::TPanel>("pnlBanrisulPix"))
            p->SetEnabled(c.Pix);
        if (auto* tipo = ctx_.Controle<ui::TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix"))
            tipo->SetEnabled(c.Pix);
        HabilitaEdicaoCampo(ctx_.Controle<ui::TDBEdit>("edt_Banrisul_chave_pix"), c.Pix);
    }
    // The key type goes with the key, since a type without its key would describe nothing.
    if (c.LimpaChave) {
        q.FieldByName("CHAVE_PIX").Clear();
        q.FieldByName("TIPO_CHAVE").Clear();
    }
    // The refusal comes last, so the controls and the key already reflect the choice when it is
    // reported.
    RecusaSe(c.Recusa, &ctx_.Tela);
}

void ModalidadeLeiauteTela::FormaLancamentoKeyDown(ui::Component*, ui::Key& Key, ui::ShiftState)
{
    // The form of payment is chosen from the drop-down only.
    Key = 0;
}

void ModalidadeLeiauteTela::FormaLancamentoKeyPress(ui::Component*, char32_t& Key) { Key = 0; }

// A read-only name ends the method at once, so a locked payee keeps its person type. FinishEdit
// must come before the rule is asked, because the rule gets the name and the document from the
// row's fields and not from the edit.
void ModalidadeLeiauteTela::NomeFavorecidoExit(ui::Component* Sender)
{
    auto* e = dynamic_cast<ui::TDBEdit*>(Sender);
    db::Query& q = ctx_.Linhas;
    if (!e || e->ReadOnly() || !q.Active() || !leiauteEmEdicao(q))
        return;
    e->FinishEdit();
    if (const auto tipo = TipoPessoaDoFavorecido(q.FieldByName("RAZAO_SOCIAL_FAVORECIDO").AsString(),
                                                 q.FieldByName("CNPJ_CPF_FAVORECIDO").AsString()))
        q.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString(*tipo);
}

void ModalidadeLeiauteTela::DocumentoFavorecidoExit(ui::Component* Sender)
{
    // A document typed makes the payee a company or a person, as it is a CNPJ or not; a locked
    // document (the title's own payee) keeps the person type it came with.
    auto* e = dynamic_cast<ui::TDBEdit*>(Sender);
    db::Query& q = ctx_.Linhas;
    if (!e || !q.Active() || !leiauteEmEdicao(q))
        return;
    e->FinishEdit();
    const std::string documento = sys::trim(q.FieldByName("CNPJ_CPF_FAVORECIDO").AsString());
    // Read-only is tested here and not at the top, because the HSBC step below must run for a
    // locked document too. The document is trimmed, so one made of blanks counts as empty and
    // leaves the person type alone.
    if (!e->ReadOnly() && !documento.empty())
        q.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString(TipoPessoaDoDocumento(documento));
    // HSBC's document edit also starts an empty service type.
    if (naLista(e->Name(), EdicoesFinalidadeHsbc()))
        FinalidadeHsbcExit(Sender);
}

// Reached both as an exit handler and by a direct call from DocumentoFavorecidoExit, so it makes
// its own checks on the sender and the row. When the rule returns nothing, the service type stays.
void ModalidadeLeiauteTela::FinalidadeHsbcExit(ui::Component* Sender)
{
    auto* e = dynamic_cast<ui::TWinControl*>(Sender);
    db::Query& q = ctx_.Linhas;
    if (!e || !q.Active() || !leiauteEmEdicao(q))
        return;
    e->FinishEdit();
    if (const auto f = FinalidadeHsbc(q.FieldByName("FINALIDADE_DOC").AsString()))
        q.FieldByName("FINALIDADE_DOC").SetAsString(*f);
}

// The time goes through HoraConsultaSaldoExit first, then CAMPO_LIVRE gets its default.
// WimbelRadioGroup2 shows that column, so it has a choice marked by the time the focus reaches it.
// The focus moves even when the row is not being edited.
void ModalidadeLeiauteTela::WimbelDBDateTimeEdit4Exit(ui::Component* Sender)
{
    auto* e = dynamic_cast<ui::TDBEdit*>(Sender);
    db::Query& q = ctx_.Linhas;
    if (!e || !q.Active())
        return;
    ctx_.HoraConsultaSaldoExit(Sender);
    if (leiauteEmEdicao(q))
        if (const auto c = CampoLivreDoc(q.FieldByName("CAMPO_LIVRE").AsString()))
            q.FieldByName("CAMPO_LIVRE").SetAsString(*c);
    FocaSePuder(ctx_.Controle<ui::TDBRadioGroup>("WimbelRadioGroup2"));
}

void ModalidadeLeiauteTela::WimbelRadioGroup2Exit(ui::Component*)
{
    // A DOC without a purpose gets the first one, "Crédito em Conta Corrente".
    db::Query& q = ctx_.Linhas;
    if (!q.Active() || !leiauteEmEdicao(q) || !sys::trim(q.FieldByName("FINALIDADE_DOC").AsString()).empty())
        return;
    q.FieldByName("FINALIDADE_DOC").SetAsString("1");
    // On to the purpose radio that shows, the full list first.
    auto* todas = ctx_.Controle<ui::TDBRadioGroup>("WimbelRadioGroup3");
    // WimbelRadioGroup2Click shows one of the two purpose radios at a time, so when the full list
    // cannot take the focus the same-holder radio is next. A row that already had a purpose
    // returned above and keeps the normal tab order.
    if (todas && todas->CanFocus())
        todas->SetFocus();
    else
        FocaSePuder(ctx_.Controle<ui::TDBRadioGroup>("WimbelRadioGroup4"));
}

// Makes a radio whose captions and stored values come from one list, filled in the same loop so
// that their positions agree. The list is captured by reference and must outlive the table row, so
// pass one of the shared lists and not a temporary. A null fonte leaves the data source unset
// here, and inicio runs last so that it can override what was set before it.
ui::table::Kind escolhaLeiaute(const std::vector<ItemFinalidade>& itens, const char* coluna, int colunas,
                               db::DataSource* fonte, std::function<void(ui::TDBRadioGroup&)> inicio)
{
    return ui::table::NewByName<ui::TDBRadioGroup>([&itens, coluna, colunas, fonte, inicio](ui::TDBRadioGroup& r) {
        std::vector<std::string> valores;
        for (const ItemFinalidade& i : itens) {
            r.AddItem(i.Titulo);
            valores.push_back(i.Valor);
        }
        r.SetValues(valores);
        r.SetColumns(colunas);
        r.SetDataField(coluna);
        if (fonte)
            r.SetDataSource(fonte);
        if (inicio)
            inicio(r);
    });
}

void ModalidadeLeiauteTela::linhasFinalidadeConta(ui::table::Table& t, const std::string& n)
{
    using namespace ui::table;
    using F = ModalidadeLeiauteTela;
    if (n == "TabSheet_doc") {
        // The purposes (the same holder's two in place of the full list, by the DOC/TED kind),
        // enabled by the forms that show this page, and the account type.
        auto desligada = [](ui::TDBRadioGroup& r) { r.SetEnabled(false); };
        t.push_back({escolhaLeiaute(FinalidadesDoc(), "FINALIDADE_DOC", 3, nullptr, desligada), "WimbelRadioGroup3", n,
                     " Finalidade do DOC ", "", Line(150), Exit(*this, &F::WimbelRadioGroup3Exit)});
        // Both purpose radios name the column FINALIDADE_DOC but read different datasets: this one
        // is given ctx_.FonteTitulo, while the full list above passes a null source. It starts
        // hidden as well as disabled, and WimbelRadioGroup2Click swaps the two.
        t.push_back({escolhaLeiaute(FinalidadesDocMesmaTitularidade(), "FINALIDADE_DOC", 2, &ctx_.FonteTitulo,
                                    [](ui::TDBRadioGroup& r) {
                                        r.SetEnabled(false);
                                        r.SetVisible(false);
                                    }),
                     "WimbelRadioGroup4", n, " Finalidade do DOC ", "", Line(70)});
        t.push_back({escolhaLeiaute(TiposContaDoc(), "TIPO_CONTA", 3), "WimbelDBRadioGroup1", n, " Tipo de Conta ", "",
                     Line(110)});
    } else if (n == "TabSheet1") {
        t.push_back({escolhaLeiaute(TiposContaCorrentePoupanca(), "TIPO_CONTA", 2), "WimbelDBRadioGroup6", n,
                     " Tipo de Conta ", "", Line(46)});
    } else if (n == "TabSheet_cc") {
        // The PagFor credit page's account: current ("1") or savings ("2").
        t.push_back({escolhaLeiaute(TiposContaCorrentePoupanca(), "TIPO_CONTA", 2), "rgTipoContaTabSheet_cc", n,
                     " Tipo de Conta ", "", Line(46)});
    }
}

void ModalidadeLeiauteTela::linhasDda(ui::table::Table& t, const std::string& n)
{
    using namespace ui::table;
    using F = ModalidadeLeiauteTela;
    // The payee's bank, its account and document types, and the panel a bank other than
    // Bradesco adds.
    const std::string g = "grpBanco" + n;
    t.push_back({NewByName<ui::TLabel>(), "lblBanco" + n, n, "Banco", "", ui::table::Caption()});
    t.push_back({Group(), g, n, "", "", Editor()});
    t.push_back({NewByName<ui::TDBEdit>(forms::Campo("CODIGO_BANCO_FORNECEDOR")), "dbeBanco" + n, g, "", "", Beside(6),
                 Exit(*this, &F::DBEdit115Exit)});
    t.push_back({NewByName<ui::TSpeedButton>(forms::BotaoLupa), "psqBanco" + n, g, "", "Pesquisa Banco", Beside(),
                 On(*this, &F::SpeedButton4Click)});
    // F3 in the bank edit acts as a click on the search button, so both ways run SpeedButton4Click
    // and refresh the panel.
    t.push_back(Bind("dbeBanco" + n, {KeyClicks(ui::VK_F3, "psqBanco" + n)}));
    t.push_back({NewByName<ui::TDBText>(forms::TextoDe("BANCO_CREDITO")), "dbtBanco" + n, g, "", "", Beside(34)});
    t.push_back({Spring(), "", g, "", "", Beside()});
    t.push_back({escolhaLeiaute(TiposContaCorrentePoupanca(), "TIPO_CONTA", 2), "cxDBRadioGroup10", n,
                 " Tipo de Conta ", "", Line(46), Exit(*this, &F::cxDBRadioGroup10Exit)});
    t.push_back({escolhaLeiaute(TiposDocumentoPagFor(), "TIPO_DOCUMENTO", 3), "cxDBRadioGroup18", n,
                 " Tipo de Documento ", "", Beside(80)});
    // Created hidden; mostraPainelDda shows it once the payee bank is known. The controls below
    // name it as their parent and so appear and vanish with it.
    t.push_back({NewByName<ui::TPanel>([](ui::TPanel& p) {
                     forms::PainelSemBorda(p);
                     p.SetVisible(false);
                 }),
                 "Panel14", n, "", "", Line()});
    auto edicao = [](const char* coluna, int tamanho) {
        return NewByName<ui::TDBEdit>([coluna, tamanho](ui::TDBEdit& e) {
            e.SetDataField(coluna);
            e.SetMaxLength(tamanho);
        });
    };
    // The four short fields on one line, the free field under them.
    const std::string d = "grpPanel14";
    t.push_back({NewByName<ui::TLabel>(), "lbldbeMoedaDDA", "Panel14", "Moeda", "", ui::table::Caption()});
    t.push_back({Group(), d, "Panel14", "", "", Editor()});
    t.push_back({edicao("MOEDA", 1), "dbeMoedaDDA", d, "", "", Beside(3)});
    // Each edit takes its length plus 2 as the argument of Beside: lengths 1, 2 and 4 give 3, 4
    // and 6. The currency (1 and 3) and the free field (25 and 27) follow the same rule by hand.
    for (const auto& [rotulo, nome, coluna, tamanho] :
         {std::tuple {"Dígito Cód. Barra", "dbeDigitoCodBarDDA", "DIGITO_CODIGO_BARRA", 1},
          std::tuple {"Reconhecimento Dívida", "dbeReconhecimentoDividaDDA", "RECONHECIMENTO_DIVIDA", 2},
          std::tuple {"Motivo Alegação", "dbeMotivoAlegacaoDDA", "CODIGO_MOTIVO_ALEGACAO", 4}}) {
        t.push_back({NewByName<ui::TLabel>(), std::string("lbl") + nome, d, rotulo, "", Beside()});
        t.push_back({edicao(coluna, tamanho), nome, d, "", "", Beside(tamanho + 2)});
    }
    t.push_back({Spring(), "", d, "", "", Beside()});
    t.push_back({NewByName<ui::TLabel>(), "lbldbeCampoLivreDDA", "Panel14", "Campo Livre", "", ui::table::Caption()});
    t.push_back({edicao("CAMPO_LIVRE", 25), "dbeCampoLivreDDA", "Panel14", "", "", Editor(27)});
}

void ModalidadeLeiauteTela::linhasValorGrade(ui::table::Table& t)
{
    using namespace ui::table;
    using F = ModalidadeLeiauteTela;
    // Under each boleto page's field grid: the value of its current row.
    for (const EdicaoDaPagina& e : EdicoesCampoBoleto()) {
        t.push_back({NewByName<ui::TLabel>(), std::string("lbl") + e.Edicao, e.Pagina, "Valor do Campo", "",
                     ui::table::Caption()});
        // Bound to the grid's own source, because VALOR_CAMPO belongs to the current row of the
        // grid and not to the modality row.
        t.push_back({NewByName<ui::TDBEdit>([this](ui::TDBEdit& d) {
                         d.SetDataSource(&ctx_.FonteGrade);
                         d.SetDataField("VALOR_CAMPO");
                         d.SetMaxLength(60);
                     }),
                     e.Edicao, e.Pagina, "", "", Editor(40), Exit(*this, &F::CampoBoletoExit)});
    }
}

void ModalidadeLeiauteTela::finalidadeDdaAoMostrar()
{
    db::Query& q = ctx_.Linhas;
    if (!q.Active())
        return;
    const int banco = bancoDaLinha(q);
    const bool cnab240 = ctx_.LeiautePagFor == kLeiauteCnab240;
    const std::string forma = sys::trim(q.FieldByName("MODALIDADE_PAGAMENTO").AsString());
    // The purpose radios are built disabled and are only ever enabled here. For bank 237 the click
    // handler is then called directly, to show the radio that fits the stored DOC/TED kind; its
    // argument is ignored.
    if (FormaComFinalidadeDoc(banco, cnab240, forma)) {
        for (const char* r : {"WimbelRadioGroup3", "WimbelRadioGroup4"})
            if (auto* g = ctx_.Controle<ui::TDBRadioGroup>(r))
                g->SetEnabled(true);
        if (banco == 237)
            WimbelRadioGroup2Click(ctx_.Controle<ui::TDBRadioGroup>("WimbelRadioGroup2"));
    }
    // The panel is judged for form "30" of bank 237 in the PagFor layout. The same form under CNAB
    // 240 leaves it as it is.
    if (banco == 237 && !cnab240 && forma == "30")
        mostraPainelDda();
}

// Reads the radio by name and not from the sender, so it can be called without a click. Position 1
// shows WimbelRadioGroup4 and hides WimbelRadioGroup3; position 0, no selection or a radio that is
// not found (-1) does the reverse.
void ModalidadeLeiauteTela::WimbelRadioGroup2Click(ui::Component*)
{
    auto* tipo = ctx_.Controle<ui::TDBRadioGroup>("WimbelRadioGroup2");
    const bool mesma = FinalidadeMesmaTitularidade(tipo ? tipo->ItemIndex() : -1);
    if (auto* r = ctx_.Controle<ui::TDBRadioGroup>("WimbelRadioGroup4"))
        r->SetVisible(mesma);
    if (auto* r = ctx_.Controle<ui::TDBRadioGroup>("WimbelRadioGroup3"))
        r->SetVisible(!mesma);
}

void ModalidadeLeiauteTela::WimbelRadioGroup3Exit(ui::Component* Sender)
{
    db::Query& q = ctx_.Linhas;
    if (auto* r = dynamic_cast<ui::TDBRadioGroup*>(Sender))
        r->FinishEdit();
    if (!q.Active() || !leiauteEmEdicao(q))
        return;
    // The focus is sent to the account type only when a default was written, so that the user sees
    // the value just filled in. An account type that stays leaves the tab order alone.
    if (const auto tipo = TipoContaDaFinalidadeDoc(q.FieldByName("TIPO_CONTA").AsString())) {
        q.FieldByName("TIPO_CONTA").SetAsString(*tipo);
        FocaSePuder(ctx_.Controle<ui::TDBRadioGroup>("WimbelDBRadioGroup1"));
    }
}

// Leaving the account type leads to the document type, with "01" filled in if it was empty. If
// that radio is absent or hidden the method returns before anything else. The focus moves whether
// or not the row is being edited.
void ModalidadeLeiauteTela::cxDBRadioGroup10Exit(ui::Component* Sender)
{
    auto* documento = ctx_.Controle<ui::TDBRadioGroup>("cxDBRadioGroup18");
    if (!documento || !documento->Visible())
        return;
    if (auto* r = dynamic_cast<ui::TDBRadioGroup*>(Sender))
        r->FinishEdit();
    db::Query& q = ctx_.Linhas;
    if (q.Active() && leiauteEmEdicao(q) && sys::trim(q.FieldByName("TIPO_DOCUMENTO").AsString()).empty())
        q.FieldByName("TIPO_DOCUMENTO").SetAsString("01");
    FocaSePuder(documento);
}

// Called when the page is shown, after a bank is typed and after one is searched, so the panel
// follows each change of the payee bank. A closed query hides it.
void ModalidadeLeiauteTela::mostraPainelDda()
{
    const db::Query& q = ctx_.Linhas;
    if (auto* p = ctx_.Controle<ui::TPanel>("Panel14"))
        p->SetVisible(q.Active() && MostraPainelDda(q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString()));
}

void ModalidadeLeiauteTela::DBEdit115Exit(ui::Component* Sender)
{
    // This must come first: the panel is judged by the bank code in the row, as the exit routine
    // leaves it.
    ctx_.BancoFornecedorExit(Sender);
    mostraPainelDda();
}

void ModalidadeLeiauteTela::SpeedButton4Click(ui::Component* Sender)
{
    // The search may change the bank, so the panel is judged again after it returns.
    ctx_.PesquisaBancoClick(Sender);
    mostraPainelDda();
}

void ModalidadeLeiauteTela::CampoBoletoExit(ui::Component* Sender)
{
    auto* e = dynamic_cast<ui::TDBEdit*>(Sender);
    if (!e)
        return;
    // The typed text has to reach VALOR_CAMPO before SetaValorCampoBoleto is given the grid and
    // the modality row.
    e->FinishEdit();
    SetaValorCampoBoleto(ctx_.Linhas, ctx_.Grade, false);
}

} // namespace zepta::payables
