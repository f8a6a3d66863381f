// The modality screen's layout choices and smaller entry rules: the bills pages' bar-code edit or
// four blocks (with the due date a stored bar code carries), the blocks typed and read into the
// row, the boleto grid rebuilt for the chosen layout, the Banrisul clearing house and PIX panel,
// the modality bank found or not, the clear buttons, the lists that take no typing and the
// PagFor and HSBC defaults; first as tables over the pure rules, then on the screen.
#include "module/payables/modality/ModalidadeLeiaute.h"
#include "module/payables/banks/U_CodigoBarrasBoleto.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/TituloPagarModalidades.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
#include "tests/module/payables/TituloPagarFixture.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;
using platform::db::Value;
using namespace zepta::payables;

// A collection slip (segment 6: the date at 24) whose free field starts with 2025-03-15.
std::string arrecadacaoComData(const std::string& data)
{
    // Product 8, segment 6, value identifier 6, the general digit, the value (11), the company (8),
    // then the date; padded to 44 and the general digit computed.
    std::string c = "866" + std::string("0") + "00000012345" + "00010001" + data;
    // The pieces above come to 31 characters (4 + 11 + 8 + 8), so 13 sevens fill the code up to
    // 44. With 23 characters before it, the date begins at character 24.
    c += std::string(44 - c.size(), '7');
    // The general digit is the fourth character, index 3. Instead of computing it, the loop tries
    // 0 to 9 and returns the first code that ConfereCodigoBoleto accepts, an accepted code being
    // one for which it gives nothing back.
    for (int d = 0; d <= 9; ++d) {
        c[3] = static_cast<char>('0' + d);
        if (!ConfereCodigoBoleto(c, CodigoBarra))
            return c;
    }
    // Reached when none of the ten digits is accepted. The code then goes back with 9 in the
    // fourth place, so a caller that passes a malformed date still gets 44 characters to test
    // with.
    return c;
}

// Table of the rule that decides whether a bar code carries a usable due date. The code must be 44
// characters long, the eight characters at the date's place must form a real calendar date, and
// that date may not lie before the emission.
TEST(ModalidadeLeiauteRegras, VencimentoDoCodigoDeBarras)
{
    // The cases are built around this emission: the same day still counts as a due date, while
    // 2024-12-31, one day earlier, does not.
    const double emissao = sys::encodeDate(2025, 1, 1);
    struct Caso {
        std::string codigo;
        double emissao;
        bool vencimento;
    } casos[] = {
        {arrecadacaoComData("20250315"), emissao, true},
        {arrecadacaoComData("20250101"), emissao, true}, // on the emission day
        {arrecadacaoComData("20241231"), emissao, false}, // before it
        {arrecadacaoComData("20251315"), emissao, false}, // month 13
        {arrecadacaoComData("20250315").substr(0, 43), emissao, false},
        {"", emissao, false},
        {arrecadacaoComData("2025AB15"), emissao, false},
    };
    // The failing code is printed with each check, because the cases differ in little more than
    // the date inside it.
    for (const Caso& c : casos)
        EXPECT_EQ(CodigoBarrasTemVencimento(c.codigo, c.emissao), c.vencimento) << c.codigo;
    // Segment other than 6: the date from character 20.
    const std::string outro = "8260000000123450001" + std::string("20250315") + std::string(17, '1');
    // The prefix has 19 characters, so the date fills 20 to 27 and 17 ones complete the 44. The
    // third character is still 6 here; what differs from the slips above is the second one, the
    // segment, which is 2 and moves the date four places to the left.
    EXPECT_TRUE(CodigoBarrasTemVencimento(outro, emissao));
}

// Table of which inputs are locked for each layout letter. "B" leaves the code open and locks the
// blocks, and other letters do the reverse. The due date is locked when the code carries a valid
// one: 2025-03-15 locks it, month 13 leaves it open.
TEST(ModalidadeLeiauteRegras, LeiauteDasContasPorLetra)
{
    const double emissao = sys::encodeDate(2025, 1, 1);
    const std::string comData = arrecadacaoComData("20250315");
    struct Caso {
        const char* letra;
        std::string codigo;
        bool codigoSoLeitura, blocosSoLeitura, vencimentoSoLeitura;
    } casos[] = {
        {"B", "", false, true, false},     {"L", "", true, false, false},
        {"X", "", true, false, false}, // any other letter: the blocks
        {"B", comData, false, true, true}, {"L", arrecadacaoComData("20251315"), true, false, false},
    };
    for (const Caso& c : casos) {
        // The third argument is the emission that the code's date is measured against, so the same
        // stored code could lock the due date for one title and leave it open for another.
        const LeiauteContas l = LeiauteContasTributos(c.letra, c.codigo, emissao);
        EXPECT_EQ(l.CodigoSomenteLeitura, c.codigoSoLeitura) << c.letra;
        EXPECT_EQ(l.BlocosSomenteLeitura, c.blocosSoLeitura) << c.letra;
        EXPECT_EQ(l.VencimentoSomenteLeitura, c.vencimentoSoLeitura) << c.letra << c.codigo;
        // The value has no column in the table because it is expected to be read-only in each
        // case, whatever the letter and the code.
        EXPECT_TRUE(l.ValorSomenteLeitura);
    }
}

TEST(ModalidadeLeiauteRegras, PaginasDasContasEBlocos)
{
    // Five banks have a bills page; the set-up takes the radio's position on 41, 637 and 756.
    for (const auto& [banco, radio] :
         std::vector<std::pair<int, bool>> {{33, false}, {41, true}, {237, false}, {637, true}, {756, true}}) {
        // A bank without a bills page gives a null pointer, so the result has to be checked before
        // it is used. ASSERT stops the test here instead of letting the next line dereference
        // null.
        const PaginaContas* p = PaginaContasDoBanco(banco);
        ASSERT_NE(p, nullptr) << banco;
        EXPECT_EQ(p->LeiautePeloRadio, radio) << banco;
    }
    EXPECT_EQ(PaginaContasDoBanco(1), nullptr);
    EXPECT_EQ(PaginaContasDoBanco(422), nullptr);
    // The four blocks give the code only when they have 48 characters together.
    const std::string linha = "826600000010234500010124345678901231456789012345";
    // Each block is 12 characters: 11 of the bar code followed by the block's own check digit.
    const std::array<std::string, 4> blocos = {linha.substr(0, 12), linha.substr(12, 12), linha.substr(24, 12),
                                               linha.substr(36, 12)};
    // The last character of each block is dropped and the rest joined, 4 x 11 = 44. The first
    // block 826600000010 gives 82660000001, the second 234500010124 gives 23450001012, and so on.
    EXPECT_EQ(CodigoDosBlocos(blocos), "82660000001234500010123456789012345678901234");
    // An incomplete line gives an empty string, not a partial code. Three blocks make 36
    // characters, and the next case, with one character missing from the last block, makes 47.
    EXPECT_EQ(CodigoDosBlocos({blocos[0], blocos[1], blocos[2], ""}), "");
    EXPECT_EQ(CodigoDosBlocos({blocos[0], blocos[1], blocos[2], blocos[3].substr(0, 11)}), "");
}

// The three answers depend on different things. Pix follows the chosen index alone (2), LimpaChave
// needs a form other than "45" and a row in edit, and Recusa needs index 2 with a form other than
// "45", in edit or not.
TEST(ModalidadeLeiauteRegras, CamaraDeCompensacaoBanrisul)
{
    struct Caso {
        int indice;
        const char* forma;
        bool editando, pix, limpa, recusa;
    } casos[] = {
        {0, "01", true, false, true, false}, // DOC
        {1, "41", true, false, true, false}, // TED
        {2, "01", true, true, true, true}, // PIX for a form other than "45"
        {2, "45", true, true, false, false}, {0, "45", true, false, false, false},
        {2, "03", false, true, false, true}, // not in edit: nothing emptied, still refused
    };
    for (const Caso& c : casos) {
        // For index 2 with form "01" in edit all three answers come together: the panel is on, the
        // key is to be emptied and the choice is refused. The rule only reports them; emptying and
        // refusing are left to the screen's click handler.
        const CamaraBanrisul r = EscolheCamaraBanrisul(c.indice, c.forma, c.editando);
        EXPECT_EQ(r.Pix, c.pix) << c.indice << c.forma;
        EXPECT_EQ(r.LimpaChave, c.limpa) << c.indice << c.forma;
        EXPECT_EQ(r.Recusa.has_value(), c.recusa) << c.indice << c.forma;
        // The message, the box flag and the title are read only when there is a refusal, since the
        // optional is empty in the other cases.
        if (r.Recusa) {
            EXPECT_EQ(r.Recusa->Mensagem, MsgSomentePixBanrisul);
            EXPECT_TRUE(r.Recusa->Caixa);
            EXPECT_EQ(r.Recusa->Titulo, ".:: Opção Não Disponível ::.");
        }
    }
}

// Which part of the credit page a payment form opens: the clearing house for "01" and "10", the
// PIX part for "45", and neither for the other forms listed. No form in the table opens both.
TEST(ModalidadeLeiauteRegras, CreditoBanrisulPelaForma)
{
    struct Caso {
        const char* forma;
        bool camara, pix;
    } casos[] = {{"01", true, false},  {"10", true, false},  {"03", false, false}, {"05", false, false},
                 {"41", false, false}, {"43", false, false}, {"45", false, true}};
    for (const Caso& c : casos) {
        EXPECT_EQ(CreditoBanrisulDaForma(c.forma).Camara, c.camara) << c.forma;
        EXPECT_EQ(CreditoBanrisulDaForma(c.forma).Pix, c.pix) << c.forma;
    }
}

TEST(ModalidadeLeiauteRegras, PadroesDosFavorecidosPagForEHsbc)
{
    // A name left: the person type of the payee's document, a person without one.
    EXPECT_EQ(TipoPessoaDoFavorecido("Frigorífico Ltda", ""), "F");
    // The document's digits decide the person type: 11 give "F". The next case has 14 once the
    // dots, slash and hyphen are left out, and gives "J".
    EXPECT_EQ(TipoPessoaDoFavorecido("Frigorífico Ltda", "52998224725"), "F");
    EXPECT_EQ(TipoPessoaDoFavorecido("Frigorífico Ltda", "11.444.777/0001-61"), "J");
    // Without a name there is nothing to decide, even with a 14-digit document. The empty optional
    // means that the row's person type is left alone.
    EXPECT_EQ(TipoPessoaDoFavorecido("", "11444777000161"), std::nullopt);
    // These rules return a value to write, or nullopt to keep what is stored. A purpose of blanks
    // counts as empty and becomes "20", while a filled "22" is kept.
    EXPECT_EQ(FinalidadeHsbc(""), "20");
    EXPECT_EQ(FinalidadeHsbc("  "), "20");
    EXPECT_EQ(FinalidadeHsbc("22"), std::nullopt);
    // "D" and "C" are the two accepted kinds and stay as they are; an empty or unknown value falls
    // back to "C".
    EXPECT_EQ(CampoLivreDoc("D"), std::nullopt);
    EXPECT_EQ(CampoLivreDoc("C"), std::nullopt);
    EXPECT_EQ(CampoLivreDoc(""), "C");
    EXPECT_EQ(CampoLivreDoc("X"), "C");
}

TEST(ModalidadeLeiauteRegras, FinalidadesDocContasEPainelDda)
{
    // The values are compared as one list, so a change of order fails as well as a missing entry.
    // The order matters because the screen's radio groups are chosen by position.
    std::vector<std::string> valores;
    for (const ItemFinalidade& f : FinalidadesDoc())
        valores.push_back(f.Valor);
    EXPECT_EQ(
        valores,
        (std::vector<std::string> {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "99"}));
    EXPECT_STREQ(FinalidadesDoc().front().Titulo, "Crédito em Conta Corrente");
    EXPECT_STREQ(FinalidadesDoc().back().Titulo, "Outros");
    // The same-holder list is a separate list of two, whose second entry has the value "12". The
    // screen test further down selects position 1 of its group and expects that value.
    ASSERT_EQ(FinalidadesDocMesmaTitularidade().size(), 2u);
    EXPECT_STREQ(FinalidadesDocMesmaTitularidade()[1].Valor, "12");
    // The argument is the position in the DOC kind group: 1 is the same holder, and 0 or -1 leads
    // to the full list.
    EXPECT_TRUE(FinalidadeMesmaTitularidade(1));
    EXPECT_FALSE(FinalidadeMesmaTitularidade(0));
    EXPECT_FALSE(FinalidadeMesmaTitularidade(-1)); // no kind chosen: the full list
    struct CasoForma {
        int banco;
        bool cnab240;
        const char* forma;
        bool finalidade;
    } formas[] = {
        {237, false, "03", true},  {237, false, "07", true},  {237, false, " 08", true},
        {237, false, "01", false}, {237, false, "30", false}, {237, true, "03", false},
        {399, false, "03", true},  {399, false, "05", false}, {341, false, "03", false},
    };
    // The purpose applies to forms 03, 07 and 08 of bank 237 outside CNAB 240 and to form 03 of
    // bank 399. The case " 08" shows that blanks around the form do not count, and form 03 of bank
    // 237 loses the purpose once the CNAB 240 flag is set.
    for (const CasoForma& c : formas)
        EXPECT_EQ(FormaComFinalidadeDoc(c.banco, c.cnab240, c.forma), c.finalidade) << c.banco << " " << c.forma;
    struct CasoConta {
        const char* tipo;
        std::optional<std::string> depois;
    } contas[] = {{"", "01"}, {"1", "01"}, {"2", "01"}, {" 2 ", "01"}, {"01", std::nullopt}, {"12", std::nullopt}};
    // Once blanks are trimmed, an account type of fewer than two characters becomes "01". A
    // two-character type gives nullopt, which keeps it: " 2 " is replaced, "12" is not.
    for (const CasoConta& c : contas)
        EXPECT_EQ(TipoContaDaFinalidadeDoc(c.tipo), c.depois) << c.tipo;
    struct CasoPainel {
        const char* banco;
        bool mostra;
    } paineis[] = {{"", false}, {"  ", false}, {"237", false}, {" 237", false}, {"1", true}, {"399", true}};
    // The panel is hidden for bank 237 and for an empty or blank bank, and shown for the other
    // banks tried. The blank around " 237" must not make it look like another bank.
    for (const CasoPainel& c : paineis)
        EXPECT_EQ(MostraPainelDda(c.banco), c.mostra) << "[" << c.banco << "]";
}

// The modality screen on one stored row of a stored title of supplier 1001.
class LeiauteTela : public zepta::test::TituloPagarTeste {
protected:
    // Key of the stored title that the modality rows written by naTela point to. It is set in
    // SetUp, so naTela can't be used before that.
    double chave = 0;

    void SetUp() override
    {
        // The base fixture has to be set up first, because the inserts below already use its
        // database.
        TituloPagarTeste::SetUp();
        // Bank 356 is stored with a null REMESSA_PAGAMENTO_ELETRONICO on purpose: it exists in the
        // registry and still must not be found as a modality bank. All of them start as CNAB 240,
        // so a test that needs the PagFor pages updates bank 237 before it opens the screen.
        for (const char* b :
             {"(33, 'SANTANDER', 'CNAB 240', 'R')", "(41, 'BANRISUL', 'CNAB 240', 'R')",
              "(237, 'BRADESCO', 'CNAB 240', 'R')", "(341, 'ITAU', 'CNAB 240', 'R')", "(356, 'REAL', 'CNAB 240', NULL)",
              "(399, 'HSBC', 'CNAB 240', 'R')", "(637, 'SOFISA', 'CNAB 240', 'R')", "(756, 'SICOOB', 'CNAB 240', 'R')"})
            db().execute(std::string("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR,"
                                     " REMESSA_PAGAMENTO_ELETRONICO) VALUES ") +
                         b);
        // The key is taken before the title is stored under it, and the title must exist before
        // naTela writes a row that refers to it.
        chave = novaChave();
        tituloGravado(chave, "D", 1000);
    }
    // The row of bank `banco` and form `forma`, shown; `passos` run on the screen, which is left
    // with the row's changes cancelled.
    void naTela(int banco, const char* forma, const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade&)>& passos,
                const char* extra = "")
    {
        // Each call starts from an empty table, so the fixed key 1 can be used again and the
        // screen finds just the row written below.
        db().execute("DELETE FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE");
        // `extra` names one more column and valoresExtra holds its value, which is pasted into the
        // SQL text instead of being bound. A string therefore has to bring its own quotes, as in
        // "'D'", while a number stands bare. Set valoresExtra before the call; with a column named
        // and no value the statement is malformed.
        db().execute(std::string("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE,"
                                 " SEQUENCIAL_TITULO_PAGAR, VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE") +
                         (*extra ? ", " : "") + extra + ") VALUES (1, :k, 100, :f, :b" + (*extra ? ", " : "") +
                         (*extra ? valoresExtra : "") + ")",
                     {{"k", Value(chave)}, {"f", Value(std::string(forma))}, {"b", banco}});
        // The title is opened and put in edit once per test. Later calls work on the same open
        // title and change nothing but its modality row.
        if (!aberto) {
            lista().AbreTitulo(chave);
            titulos().Edit();
            aberto = true;
        }
        auto& m = F_Titulo_Pagar_Detalhe->Modalidades.Linhas();
        // The row was written by SQL behind the dataset's back, so the rows have to be read again
        // before one is opened for change.
        m.Reabre();
        // The handler is registered before AlteraModalidade, because that call opens the modal
        // screen and does not come back until the handler has closed it. An ASSERT that fails
        // inside `passos` leaves only that lambda, so the cancel and the exit click still run; an
        // exception skips both.
        driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
            auto& t = m.Tela();
            passos(t);
            // Changes left pending by the steps are dropped before the exit button is pressed, so
            // they do not reach the next naTela call of the same test.
            if (m.Q_Titulo_Modalidade.State() != db::DataSetState::Browse)
                m.Q_Titulo_Modalidade.Cancel();
            t.B_Sair->Click();
        });
        m.AlteraModalidade();
    }
    // The dataset behind the open screen. Steps write its fields directly to stand for stored or
    // typed values, then run a handler and read the result from the same row.
    db::Query& modalidade() { return F_Titulo_Pagar_Detalhe->Modalidades.Linhas().Q_Titulo_Modalidade; }
    // GoogleTest builds a new fixture object for each test, so this starts as false every time and
    // the first naTela of a test opens the title.
    bool aberto = false;
    // SQL text of the value for the column that naTela's `extra` names. It is read only when a
    // column is named, so a call without one ignores whatever is left here.
    std::string valoresExtra;
};

// Finds a control by its component name and type and throws when it is absent. The exception fails
// the test with the control's name, where a null pointer would crash it. ASSERT can't be used here
// because the function returns a value.
template <class T> T& achado(TF_Titulo_Pagar_Detalhe_Modalidade& t, const std::string& nome)
{
    T* c = t.FindComponent<T>(nome);
    if (!c)
        throw std::runtime_error("no control " + nome);
    return *c;
}

// Runs the same steps on each bank's bills page. The control names come from the PaginaContas
// entry, so a page added to PaginasContas is tested without changing this code.
TEST_F(LeiauteTela, ContasPorBancoCodigoOuBlocos)
{
    const std::string comData = arrecadacaoComData("20250315");
    for (const PaginaContas& p : PaginasContas()) {
        SCOPED_TRACE(p.Pagina);
        naTela(p.Banco, "11", [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
            // If the page is not visible the remaining checks say nothing, so the lambda ends here
            // and the loop goes on to the next page.
            ASSERT_TRUE(achado<ui::TTabSheet>(t, p.Pagina).TabVisible());
            auto& radio = achado<ui::TRadioGroup>(t, p.Leiaute);
            auto& codigo = achado<ui::TDBEdit>(t, EdicaoCodigoContas(p));
            auto& vencimento = achado<ui::TDBDateEdit>(t, EdicaoVencimentoContas(p));
            auto& valor = achado<ui::TDBEdit>(t, p.Valor);
            // Checks the four blocks together, since they are locked and freed as one and always
            // opposite to the code edit.
            auto blocos = [&](bool soLeitura) {
                for (const char* b : p.Blocos)
                    EXPECT_EQ(achado<ui::TDBEdit>(t, b).ReadOnly(), soLeitura) << b;
            };
            // Shown on the bar code.
            EXPECT_EQ(radio.ItemIndex(), 0);
            EXPECT_FALSE(codigo.ReadOnly());
            blocos(true);
            EXPECT_TRUE(valor.ReadOnly());
            // The row was stored without a bar code, so there is no date to take from it and the
            // user may type the due date.
            EXPECT_FALSE(vencimento.ReadOnly());
            // The typeable line: the blocks take the input.
            radio.UserSelect(1);
            EXPECT_TRUE(codigo.ReadOnly());
            blocos(false);
            EXPECT_TRUE(valor.ReadOnly());
            // A stored bar code with a due date after the emission locks the due date.
            modalidade().FieldByName("CODIGO_BARRA_BOLETO").SetAsString(comData);
            radio.UserSelect(0);
            EXPECT_FALSE(codigo.ReadOnly());
            blocos(true);
            EXPECT_TRUE(vencimento.ReadOnly());
            // Banks that keep the radio's choice open on it again; Santander and Bradesco on the bar code.
            radio.UserSelect(1);
            // Calls the page change handler directly with the radio on 1, as if the page were
            // shown again. Where LeiautePeloRadio is set the radio stays on 1 and the code edit is
            // locked; elsewhere it returns to 0 and the code edit is open.
            t.PageControl1Change(t.PageControl1);
            EXPECT_EQ(radio.ItemIndex(), p.LeiautePeloRadio ? 1 : 0);
            EXPECT_EQ(codigo.ReadOnly(), p.LeiautePeloRadio);
        });
    }
}

// Types the 48-character line block by block through the exit handler: first three refusals, then
// the four right blocks and what they write into the row, then the two clear buttons.
TEST_F(LeiauteTela, BlocosDaLinhaDigitavelMontamOCodigo)
{
    const std::string linha = "826600000010234500010124345678901231456789012345";
    const PaginaContas& p = *PaginaContasDoBanco(756);
    naTela(756, "11", [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        // The blocks are read-only while the radio stands on the bar code, so the typeable line
        // has to be chosen before anything is typed.
        achado<ui::TRadioGroup>(t, p.Leiaute).UserSelect(1);
        auto bloco = [&](int i) -> ui::TDBEdit& { return achado<ui::TDBEdit>(t, p.Blocos[i]); };
        auto digita = [&](int i, const std::string& texto) {
            // Stands for a user who types and leaves the block. The handler learns from its sender
            // which block was left, so the same control must be passed.
            bloco(i).UserSetText(texto);
            t.Leiaute.LinhaDigitavelBlocoExit(&bloco(i));
        };
        // Block 2 before block 1.
        driver.Answer(ui::mrOk, MsgBloco1Primeiro);
        // A refusal shows its message and then throws SilentAbort. The answer to the message has
        // to be queued first, as the box opens while the handler is still running.
        EXPECT_THROW(digita(1, linha.substr(12, 12)), sys::SilentAbort);
        // Takes the refused text out again, so the next refusals are tried with block 1 alone and
        // block 2 empty.
        bloco(1).UserSetText("");
        // A block of 11 characters.
        driver.Answer(ui::mrOk, MsgBloco12Digitos);
        EXPECT_THROW(digita(0, linha.substr(0, 11)), sys::SilentAbort);
        // A wrong block check digit is an error.
        std::string errado = linha.substr(0, 12);
        // Raises the block's last digit by one, with 9 wrapping round to 0, so it is sure to
        // differ. Here 826600000010 becomes 826600000011: the length is right and only the check
        // digit is wrong.
        errado[11] = errado[11] == '9' ? '0' : static_cast<char>(errado[11] + 1);
        driver.Answer(ui::mrOk, MsgDigitoBloco);
        EXPECT_THROW(digita(0, errado), sys::SilentAbort);
        EXPECT_EQ(driver.Messages().back().request.type, ui::MsgDlgType::Error);
        // None of the three refusals may leave a code in the row. It is built only from four
        // accepted blocks.
        EXPECT_TRUE(modalidade().FieldByName("CODIGO_BARRA_BOLETO").IsNull());
        // The four right blocks: the bar code they carry and what it reads into the row.
        for (int i = 0; i < 4; ++i)
            digita(i, linha.substr(static_cast<std::size_t>(i) * 12, 12));
        // The same result as the pure rule CodigoDosBlocos gives, here reached through the screen
        // and stored in the row.
        EXPECT_EQ(modalidade().FieldByName("CODIGO_BARRA_BOLETO").AsString(),
                  "82660000001234500010123456789012345678901234");
        EXPECT_EQ(modalidade().FieldByName("LINHA_DIGITAVEL_BOLETO").AsString(), linha);
        // The value is characters 5 to 15 of the code, 00000012345, read as cents: 123.45. It
        // replaces the 100 that naTela stored.
        EXPECT_DOUBLE_EQ(modalidade().FieldByName("VALOR").AsFloat(), 123.45);
        // The line's clear button empties the blocks and the row's line; the code's its code.
        achado<ui::TSpeedButton>(t, p.LimpaLinha).Click();
        // The row's field and the block's text are both checked, because the blocks are not the
        // same thing as the stored line and have to be emptied as well.
        EXPECT_TRUE(modalidade().FieldByName("LINHA_DIGITAVEL_BOLETO").IsNull());
        EXPECT_EQ(bloco(0).Text(), "");
        achado<ui::TSpeedButton>(t, p.LimpaCodigo).Click();
        EXPECT_TRUE(modalidade().FieldByName("CODIGO_BARRA_BOLETO").IsNull());
        EXPECT_EQ(achado<ui::TDBEdit>(t, EdicaoCodigoContas(p)).Text(), "");
    });
}

TEST_F(LeiauteTela, LimpaCodigoDeCadaPaginaDeContas)
{
    // Sicoob's button empties Sicoob's edit and Sofisa's Sofisa's, the other one kept.
    const std::string codigo = "82660000001234500010123456789012345678901234";
    // Both pages work on the row's single CODIGO_BARRA_BOLETO, so the button of the page that is
    // not shown empties it just as the shown page's does.
    for (int banco : {756, 637}) {
        const PaginaContas& p = *PaginaContasDoBanco(banco);
        const PaginaContas& outra = *PaginaContasDoBanco(banco == 756 ? 637 : 756);
        naTela(banco, "11", [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
            modalidade().FieldByName("CODIGO_BARRA_BOLETO").SetAsString(codigo);
            achado<ui::TSpeedButton>(t, outra.LimpaCodigo).Click();
            EXPECT_TRUE(modalidade().FieldByName("CODIGO_BARRA_BOLETO").IsNull()) << outra.Pagina;
            // The code is stored again because the first click already made it null; without this
            // the second check would pass even if the button did nothing.
            modalidade().FieldByName("CODIGO_BARRA_BOLETO").SetAsString(codigo);
            achado<ui::TSpeedButton>(t, p.LimpaCodigo).Click();
            EXPECT_TRUE(modalidade().FieldByName("CODIGO_BARRA_BOLETO").IsNull()) << p.Pagina;
        });
    }
}

// Uses one open screen for the boleto pages' clear buttons, the lists that refuse typing and the
// bank registration buttons. All of them are taken from the unit's own lists, so new entries are
// covered as well.
TEST_F(LeiauteTela, LimpaCodigoDosBoletosEListasSemDigitacao)
{
    naTela(341, "30", [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        // Each boleto page's button empties its own code edit only.
        for (const BotaoDaPagina& b : BotoesLimpaBoleto()) {
            SCOPED_TRACE(b.Botao);
            // All the edits are filled again before each click. Otherwise the ones emptied in
            // earlier rounds would hide a button that empties too much, or one that does nothing.
            for (const BotaoDaPagina& o : BotoesLimpaBoleto())
                achado<ui::TEdit>(t, std::string("edtCodigoBarras") + o.Pagina).SetText("123");
            achado<ui::TSpeedButton>(t, b.Botao).Click();
            for (const BotaoDaPagina& o : BotoesLimpaBoleto())
                EXPECT_EQ(achado<ui::TEdit>(t, std::string("edtCodigoBarras") + o.Pagina).Text(),
                          std::string(o.Botao) == b.Botao ? "" : "123")
                    << o.Pagina;
        }
        // The PagFor and HSBC lists take no typing: the keys are dropped, the choice kept.
        for (const char* nome : ListasSemDigitacao()) {
            auto& lista = achado<ui::TDBComboBox>(t, nome);
            const int antes = lista.ItemIndex();
            char32_t letra = U'C';
            // The key is passed by reference, and a handler drops it by setting it to zero. That
            // is why the variable is checked after the call.
            lista.KeyPress(letra);
            EXPECT_EQ(letra, 0U) << nome;
            // The down arrow would move the choice of a combo box without any letter being typed,
            // so KeyDown has to drop it too.
            ui::Key baixo = ui::VK_DOWN;
            lista.KeyDown(baixo, {});
            EXPECT_EQ(baixo, 0) << nome;
            EXPECT_EQ(lista.ItemIndex(), antes) << nome;
        }
        // Every "Cadastrar Bancos" button of the pages is on.
        for (const BotaoDaPagina& b : BotoesCadastraBanco())
            EXPECT_TRUE(achado<ui::TSpeedButton>(t, b.Botao).Enabled()) << b.Botao;
    });
}

TEST_F(LeiauteTela, GradeDoBoletoRefeitaPeloLeiaute)
{
    // Type 5 is the default of bank 341 and type 6 that of bank 237. The second half of the test
    // sees from the row's type which of the two was applied.
    db().execute("INSERT INTO ZEPTA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO)"
                 " VALUES (5, 341, 'ITAU PADRAO', 1)");
    db().execute("INSERT INTO ZEPTA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO)"
                 " VALUES (6, 237, 'BRADESCO PADRAO', 1)");
    // Gives each configuration row its own key, from 1 to 4.
    int n = 0;
    // One field for each pair of layout (0 or 1) and bar-code type (5 or 6), so the one
    // description in the grid tells which pair was used to build it. All four rows carry bank 341,
    // and the bank 237 half still expects to find them by layout and type.
    for (const auto& [tipo, tipoCod, campo, descricao] :
         std::vector<std::tuple<int, int, const char*, const char*>> {{0, 5, "NOSSO_NUMERO", "Nosso Número"},
                                                                      {1, 5, "CARTEIRA", "Carteira"},
                                                                      {0, 6, "CAMPO_LIVRE", "Campo Livre"},
                                                                      {1, 6, "MOEDA", "Moeda"}})
        db().execute("INSERT INTO ZEPTA_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ORDEM, CODIGO_BANCO, NOME_CAMPO,"
                     " POSICAO, TAMANHO, DESCRICAO, TIPO, ID_TIPO_CODBAR) VALUES (:s, 1, 341, :c, 1, 3, :d, :t, :i)",
                     {{"s", ++n},
                      {"c", Value(std::string(campo))},
                      {"d", Value(std::string(descricao))},
                      {"t", tipo},
                      {"i", tipoCod}});
    // Reads the descriptions the grid shows, in order, or an empty list when the grid is closed.
    // It walks the real dataset, so the grid's current row is moved to the end.
    auto grade = [](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        std::vector<std::string> d;
        if (!t.Q_Grid.Active())
            return d;
        for (t.Q_Grid.First(); !t.Q_Grid.Eof(); t.Q_Grid.Next())
            d.push_back(t.Q_Grid.FieldByName("DESCRICAO_CAMPO").AsString());
        return d;
    };
    using Lista = std::vector<std::string>;
    // Itaú: the label and the grid follow the radio.
    valoresExtra = "5";
    // The row is stored with type 5, so position 1 must show "Carteira" and position 0 "Nosso
    // Número". The radio goes to 1 first, so that both selections are real changes.
    naTela(
        341, "30",
        [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
            auto& radio = achado<ui::TRadioGroup>(t, "rgTipoLayoutTabDupBancariaItau");
            auto& rotulo = achado<ui::TLabel>(t, "lblCodigoBarrasTabDupBancariaItau");
            radio.UserSelect(1);
            EXPECT_EQ(rotulo.Caption(), "Linha Digitável");
            EXPECT_EQ(grade(t), Lista {"Carteira"});
            radio.UserSelect(0);
            EXPECT_EQ(rotulo.Caption(), "Código de Barra");
            EXPECT_EQ(grade(t), Lista {"Nosso Número"});
        },
        "ID_TIPO_CODBAR");
    // The PagFor slip: with no payee bank the grid is rebuilt at once (the row's own type); with
    // one, the bank's exit brings that bank's default type first.
    db().execute("UPDATE ZEPTA_FIN.BANCO SET LEIAUTE_PAGFOR = 'PAGFOR' WHERE CODIGO_BANCO = 237");
    // The row again starts with type 5, though its modality bank is 237. Without a payee bank the
    // type stays 5 and layout 1 gives "Carteira"; with payee bank 237 the type turns to 6 and
    // layout 0 gives "Campo Livre".
    naTela(
        237, "31",
        [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
            ASSERT_TRUE(t.Aba("TabBradesco")->TabVisible());
            auto& radio = achado<ui::TRadioGroup>(t, "rgTipoLayoutTabSheet_terceiro");
            // Cleared explicitly so the first selection is sure to run without a payee bank,
            // whatever the screen filled in when it opened.
            modalidade().FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
            radio.UserSelect(1);
            EXPECT_EQ(modalidade().FieldByName("ID_TIPO_CODBAR").AsString(), "5");
            EXPECT_EQ(grade(t), Lista {"Carteira"});
            modalidade().FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(237);
            radio.UserSelect(0);
            EXPECT_EQ(modalidade().FieldByName("ID_TIPO_CODBAR").AsString(), "6");
            EXPECT_EQ(grade(t), Lista {"Campo Livre"});
        },
        "ID_TIPO_CODBAR");
    valoresExtra.clear();
}

// All cases run on one open screen, the refused banks first. The found ones after them thereby
// also show that pages hidden by a refusal come back.
TEST_F(LeiauteTela, BancoDaModalidadeAchadoOuNao)
{
    struct Caso {
        int banco;
        bool achado;
        const char* aba;
    } casos[] = {
        {999, false, nullptr}, // not in the registry
        {356, false, nullptr}, // without electronic payment
        {41, true, "tabBanrisul"},
        {637, true, "tabSofisa"},
    };
    naTela(341, "30", [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.banco);
            // Writes the code straight into the row; the bank is looked up when the edit is left,
            // which the handler calls below stand for.
            modalidade().FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(c.banco);
            if (c.achado) {
                t.DBEdit2Exit(t.DBEdit2);
                EXPECT_TRUE(t.Aba(c.aba)->TabVisible());
                EXPECT_FALSE(modalidade().FieldByName("BANCO_MODALIDADE").AsString().empty());
            } else {
                driver.Answer(ui::mrOk, "Banco não Localizado! Por favor, verifique!");
                EXPECT_THROW(t.DBEdit2Exit(t.DBEdit2), sys::SilentAbort);
                // A refused bank must not leave an earlier bank's page open for input, so every
                // page is checked and not just the last one shown.
                for (const auto& a : t.Abas)
                    EXPECT_FALSE(a.Aba->TabVisible()) << a.Aba->Name();
            }
        }
    });
}

// Runs the clearing house group for a form that is not PIX and for the PIX form, first as the page
// opens and then through its click handler.
TEST_F(LeiauteTela, CamaraBanrisulEPix)
{
    // The supplier's bank, which the credit page looks up.
    db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'BANCO DO BRASIL')");
    for (const char* forma : {"01", "45"}) {
        SCOPED_TRACE(forma);
        naTela(41, forma, [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
            ASSERT_TRUE(achado<ui::TTabSheet>(t, kPaginaCreditoBanrisul).TabVisible());
            auto& camara = achado<ui::TDBRadioGroup>(t, "rgpBanrisulCamaraCompensacao");
            auto& painel = achado<ui::TPanel>(t, "pnlBanrisulPix");
            auto& memo = achado<ui::TDBEdit>(t, "edt_Banrisul_chave_pix");
            // As the page shows: the PIX panel only for "45", whose clearing house is fixed.
            const bool pix = std::string(forma) == "45";
            EXPECT_EQ(painel.Enabled(), pix);
            EXPECT_EQ(memo.ReadOnly(), !pix);
            EXPECT_EQ(camara.Enabled(), !pix);
            // The page locks the group for form "45". It is enabled by hand so the handler can be
            // tried with positions the user could not choose there.
            camara.SetEnabled(true);
            db::Query& q = modalidade();
            // The fields can be written only while the dataset is in edit or insert, and the rule
            // empties the key only for a row in edit.
            if (q.State() == db::DataSetState::Browse)
                q.Edit();
            q.FieldByName("TIPO_CHAVE").SetAsString("02");
            q.FieldByName("CHAVE_PIX").SetAsString("joao@fazenda.com.br");
            // Only sets the position; the handler is then called explicitly, with the group as its
            // sender.
            camara.SetItemIndex(2);
            if (std::string(forma) == "45") {
                t.Leiaute.rgpBanrisulCamaraCompensacaoClick(&camara);
                EXPECT_TRUE(painel.Enabled());
                EXPECT_FALSE(memo.ReadOnly());
                EXPECT_EQ(q.FieldByName("CHAVE_PIX").AsString(), "joao@fazenda.com.br");
                // Away from PIX the panel closes again. Position 2 is restored afterwards because
                // the key type steps that follow need the panel open.
                camara.SetItemIndex(0);
                t.Leiaute.rgpBanrisulCamaraCompensacaoClick(&camara);
                EXPECT_FALSE(painel.Enabled());
                EXPECT_TRUE(memo.ReadOnly());
                camara.SetItemIndex(2);
                t.Leiaute.rgpBanrisulCamaraCompensacaoClick(&camara);
                // The key type locks or frees the payee's account.
                auto& tipo = achado<ui::TDBRadioGroup>(t, "ckb_Banrisul_tipo_chave_pix");
                auto& agencia = achado<ui::TDBEdit>(t, std::string("dbAgForn") + kPaginaCreditoBanrisul);
                tipo.SetEnabled(true);
                tipo.SetItemIndex(0);
                t.ckb_Banrisul_tipo_chave_pixClick(&tipo);
                // With the first key type the key stands in for the payee's account, so the branch
                // is locked and the bank search is off. Position 4 further down opens the branch
                // again.
                EXPECT_TRUE(agencia.ReadOnly());
                EXPECT_FALSE(achado<ui::TSpeedButton>(t, std::string("psqBanco") + kPaginaCreditoBanrisul).Enabled());
                // A telephone key: letters dropped, "+55" before the first digit.
                q.FieldByName("CHAVE_PIX").Clear();
                q.FieldByName("TIPO_CHAVE").SetAsString("01");
                // Writing "01" into the row must move the group to position 0. The key filter
                // below depends on that type.
                ASSERT_EQ(tipo.ItemIndex(), 0);
                char32_t letra = U'a';
                memo.KeyPress(letra);
                EXPECT_EQ(letra, 0U);
                // This puts the text into the edit without passing through KeyPress, so no prefix
                // is added yet. The prefix comes with the next digit pressed.
                memo.UserSetText("5");
                EXPECT_EQ(memo.Text(), "5");
                char32_t digito = U'1';
                memo.KeyPress(digito);
                // The edit held "5" when "1" was pressed, so the field begins with "+55" and then
                // that 5. Only these four characters are compared, which leaves open how the
                // pressed digit itself is added.
                EXPECT_EQ(q.FieldByName("CHAVE_PIX").AsString().substr(0, 4), "+555");
                tipo.SetItemIndex(4);
                t.ckb_Banrisul_tipo_chave_pixClick(&tipo);
                EXPECT_FALSE(agencia.ReadOnly());
            } else {
                // PIX for another form: the titled box, the key emptied, the click refused.
                driver.Answer(ui::mrOk, "Somente é permitido PIX");
                EXPECT_THROW(t.Leiaute.rgpBanrisulCamaraCompensacaoClick(&camara), sys::SilentAbort);
                EXPECT_EQ(driver.Messages().back().request.title, ".:: Opção Não Disponível ::.");
                // The key and its type are emptied although the click is refused: the handler
                // clears them before it aborts.
                EXPECT_TRUE(q.FieldByName("CHAVE_PIX").IsNull());
                EXPECT_TRUE(q.FieldByName("TIPO_CHAVE").IsNull());
            }
        });
    }
}

// Calls the exit handlers of the PagFor, credit and HSBC pages on three different rows and checks
// that a default fills an empty field without replacing one already chosen.
TEST_F(LeiauteTela, SaidasPagForEHsbc)
{
    db().execute("UPDATE ZEPTA_FIN.BANCO SET LEIAUTE_PAGFOR = 'PAGFOR' WHERE CODIGO_BANCO = 237");
    naTela(237, "03", [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        db::Query& q = modalidade();
        if (q.State() == db::DataSetState::Browse)
            q.Edit();
        auto& hora = achado<ui::TDBEdit>(t, "WimbelDBDateTimeEdit4");
        q.FieldByName("CAMPO_LIVRE").SetAsString("D");
        // "D" is one of the two accepted kinds and must survive the exit; cleared, the field
        // becomes "C" on the second call.
        t.Leiaute.WimbelDBDateTimeEdit4Exit(&hora);
        EXPECT_EQ(q.FieldByName("CAMPO_LIVRE").AsString(), "D");
        q.FieldByName("CAMPO_LIVRE").Clear();
        t.Leiaute.WimbelDBDateTimeEdit4Exit(&hora);
        EXPECT_EQ(q.FieldByName("CAMPO_LIVRE").AsString(), "C");
        // The DOC kind left without a purpose: the first one.
        q.FieldByName("FINALIDADE_DOC").Clear();
        // Fills an empty purpose with "1", the first of the list. The second call, with "12"
        // stored, checks that it does not overwrite.
        t.Leiaute.WimbelRadioGroup2Exit(&achado<ui::TDBRadioGroup>(t, "WimbelRadioGroup2"));
        EXPECT_EQ(q.FieldByName("FINALIDADE_DOC").AsString(), "1");
        q.FieldByName("FINALIDADE_DOC").SetAsString("12");
        t.Leiaute.WimbelRadioGroup2Exit(&achado<ui::TDBRadioGroup>(t, "WimbelRadioGroup2"));
        EXPECT_EQ(q.FieldByName("FINALIDADE_DOC").AsString(), "12");
        // A payee name makes the payee a natural person, even over "J".
        q.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("J");
        q.FieldByName("RAZAO_SOCIAL_FAVORECIDO").SetAsString("Frigorífico Ltda");
        // naTela stores no payee document with the row, and for an empty document the pure rule
        // gives "F". That is what replaces the "J" here.
        t.Leiaute.NomeFavorecidoExit(&achado<ui::TDBEdit>(t, "dbeFavorecidoTabBradesco"));
        EXPECT_EQ(q.FieldByName("TIPO_PESSOA_FAVORECIDO").AsString(), "F");
    });
    // Sicoob's credit page refuses a payee bank the registry lacks and empties its name.
    valoresExtra = "756";
    naTela(
        756, "01",
        [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
            db::Query& q = modalidade();
            if (q.State() == db::DataSetState::Browse)
                q.Edit();
            // The page set-up named the row's bank; the user goes to its edit.
            EXPECT_EQ(q.FieldByName("BANCO_CREDITO").AsString(), "SICOOB");
            auto& banco = achado<ui::TDBEdit>(t, "dbeBancoTbSCreditoCCSicoob");
            banco.SetFocus();
            // An old name is put in first, so that the null expected after the refusal is the
            // handler's work and not a field that was empty anyway.
            q.FieldByName("BANCO_CREDITO").SetAsString("ANTIGO");
            q.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(999);
            driver.Answer(ui::mrOk, "Banco do Fornecedor não Localizado! Por favor, verifique!");
            EXPECT_THROW(t.BancoFornecedorExit(&banco), sys::SilentAbort);
            EXPECT_TRUE(q.FieldByName("BANCO_CREDITO").IsNull());
            // After a refusal the same edit can be left again with a bank the registry has, and
            // the name is filled from there.
            q.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(756);
            t.BancoFornecedorExit(&banco);
            EXPECT_EQ(q.FieldByName("BANCO_CREDITO").AsString(), "SICOOB");
        },
        "CODIGO_BANCO_FORNECEDOR");
    valoresExtra.clear();
    naTela(399, "01", [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        db::Query& q = modalidade();
        if (q.State() == db::DataSetState::Browse)
            q.Edit();
        auto& documento = achado<ui::TDBEdit>(t, "dbeCnpjCpfHSBC");
        q.FieldByName("FINALIDADE_DOC").Clear();
        // The handler is reached here from the document edit, while the DDA test below reaches the
        // same default by leaving the account type.
        t.Leiaute.FinalidadeHsbcExit(&documento);
        EXPECT_EQ(q.FieldByName("FINALIDADE_DOC").AsString(), "20");
        q.FieldByName("FINALIDADE_DOC").SetAsString("22");
        t.Leiaute.FinalidadeHsbcExit(&documento);
        EXPECT_EQ(q.FieldByName("FINALIDADE_DOC").AsString(), "22");
    });
}

// Follows the DOC kind (WimbelRadioGroup2) and the two purpose lists it switches between:
// WimbelRadioGroup3 is the full list and WimbelRadioGroup4 the one for the same holder.
TEST_F(LeiauteTela, FinalidadeDocPelaTitularidade)
{
    db().execute("UPDATE ZEPTA_FIN.BANCO SET LEIAUTE_PAGFOR = 'PAGFOR' WHERE CODIGO_BANCO = 237");
    // Forms that show no DOC page leave the purposes disabled.
    naTela(237, "01", [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        EXPECT_FALSE(achado<ui::TDBRadioGroup>(t, "WimbelRadioGroup3").Enabled());
        EXPECT_FALSE(achado<ui::TDBRadioGroup>(t, "WimbelRadioGroup4").Enabled());
    });
    naTela(237, "07", [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        db::Query& q = modalidade();
        if (q.State() == db::DataSetState::Browse)
            q.Edit();
        auto& tipo = achado<ui::TDBRadioGroup>(t, "WimbelRadioGroup2");
        auto& todas = achado<ui::TDBRadioGroup>(t, "WimbelRadioGroup3");
        auto& mesma = achado<ui::TDBRadioGroup>(t, "WimbelRadioGroup4");
        EXPECT_TRUE(todas.Enabled());
        EXPECT_TRUE(mesma.Enabled());
        // No kind stored: the full list.
        EXPECT_TRUE(todas.Visible());
        EXPECT_FALSE(mesma.Visible());
        // Position 1 is the same holder. UserSelect reports whether the choice was accepted, and
        // FinishEdit comes before the stored "D" is read.
        ASSERT_TRUE(tipo.UserSelect(1));
        tipo.FinishEdit();
        EXPECT_EQ(q.FieldByName("CAMPO_LIVRE").AsString(), "D");
        EXPECT_FALSE(todas.Visible());
        EXPECT_TRUE(mesma.Visible());
        // The same holder's purpose is the title's own; the row's stays as it was.
        q.FieldByName("FINALIDADE_DOC").SetAsString("5");
        // Position 1 of the short list is "12". It goes to the title's FINALIDADE_DOC, read
        // through campo(), while the row's column of the same name keeps the "5" set above.
        ASSERT_TRUE(mesma.UserSelect(1));
        mesma.DoExit();
        EXPECT_EQ(campo("FINALIDADE_DOC").AsString(), "12");
        EXPECT_EQ(q.FieldByName("FINALIDADE_DOC").AsString(), "5");
        ASSERT_TRUE(tipo.UserSelect(0));
        EXPECT_TRUE(todas.Visible());
        EXPECT_FALSE(mesma.Visible());
        // The kind left without a purpose: the first one, and on to the list that shows.
        q.FieldByName("FINALIDADE_DOC").Clear();
        // This exit does two things: it fills the empty purpose with "1" and moves the focus to
        // whichever list is visible, here the full one because position 0 was chosen.
        t.Leiaute.WimbelRadioGroup2Exit(&tipo);
        EXPECT_EQ(q.FieldByName("FINALIDADE_DOC").AsString(), "1");
        EXPECT_EQ(t.ActiveControl(), &todas);
        // The full list left: a one-digit or empty account type becomes the individual current
        // account; a DOC account type stays.
        for (const auto& [antes, depois] :
             std::vector<std::pair<const char*, const char*>> {{"", "01"}, {"2", "01"}, {"12", "12"}, {"03", "03"}}) {
            q.FieldByName("TIPO_CONTA").SetAsString(antes);
            // DoExit runs the handler attached to the group, so the check covers the wiring as
            // well as the rule. "" and "2" become "01", while "12" and "03" stay.
            todas.DoExit();
            EXPECT_EQ(q.FieldByName("TIPO_CONTA").AsString(), depois) << antes;
            if (std::string(antes) == "2") {
                EXPECT_EQ(t.ActiveControl(), t.FindComponent<ui::TDBRadioGroup>("WimbelDBRadioGroup1"));
            }
        }
        // The last case left "03" in the row, and the account type group must show that same
        // value.
        EXPECT_EQ(achado<ui::TDBRadioGroup>(t, "WimbelDBRadioGroup1").Value(), "03");
    });
    // A stored same-holder DOC opens on the two purposes; HSBC's DOC enables them as well.
    valoresExtra = "'D'";
    naTela(
        237, "03",
        [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
            EXPECT_TRUE(achado<ui::TDBRadioGroup>(t, "WimbelRadioGroup4").Visible());
            EXPECT_FALSE(achado<ui::TDBRadioGroup>(t, "WimbelRadioGroup3").Visible());
        },
        "CAMPO_LIVRE");
    valoresExtra.clear();
    naTela(399, "03", [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        EXPECT_TRUE(achado<ui::TDBRadioGroup>(t, "WimbelRadioGroup3").Enabled());
        EXPECT_TRUE(achado<ui::TDBRadioGroup>(t, "WimbelRadioGroup4").Enabled());
    });
}

// Covers the payee bank's effect on the DDA page's panel, first from a stored row and then as the
// bank is changed, followed by the defaults set when an account type is left.
TEST_F(LeiauteTela, PaginaDdaContaDocumentoEPainel)
{
    db().execute("UPDATE ZEPTA_FIN.BANCO SET LEIAUTE_PAGFOR = 'PAGFOR' WHERE CODIGO_BANCO = 237");
    for (const auto& [banco, painel] : std::vector<std::pair<const char*, bool>> {{"1", true}, {"237", false}}) {
        // The bank goes into the row as SQL text without quotes, as CODIGO_BANCO_FORNECEDOR is a
        // number. The panel must already be right when the page opens, before any edit is left.
        valoresExtra = banco;
        naTela(
            237, "30",
            [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
                ASSERT_TRUE(t.FindComponent<ui::TTabSheet>("TabDDA")->TabVisible());
                EXPECT_EQ(achado<ui::TPanel>(t, "Panel14").Visible(), painel) << banco;
            },
            "CODIGO_BANCO_FORNECEDOR");
    }
    valoresExtra.clear();
    naTela(237, "30", [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        db::Query& q = modalidade();
        if (q.State() == db::DataSetState::Browse)
            q.Edit();
        auto& painel = achado<ui::TPanel>(t, "Panel14");
        auto& banco = achado<ui::TDBEdit>(t, "dbeBancoTabDDA");
        // The payee bank left: its name, and the panel for a bank other than Bradesco.
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(399);
        // Leaving the edit looks the bank up, writes its name and then shows or hides the panel:
        // 399 shows it and 237 hides it again.
        banco.DoExit();
        EXPECT_TRUE(painel.Visible());
        EXPECT_EQ(q.FieldByName("BANCO_CREDITO").AsString(), "HSBC");
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(237);
        banco.DoExit();
        EXPECT_FALSE(painel.Visible());
        EXPECT_EQ(q.FieldByName("BANCO_CREDITO").AsString(), "BRADESCO");
        // A bank the registry lacks: no name, the panel shown (it is not Bradesco).
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(999);
        // Unlike the credit page, this page does not refuse an unknown bank. No answer is queued
        // and no exception expected; the name is emptied and the panel stays open.
        banco.DoExit();
        EXPECT_TRUE(painel.Visible());
        EXPECT_TRUE(q.FieldByName("BANCO_CREDITO").IsNull());
        q.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
        // An empty bank hides the panel, as in the pure rule MostraPainelDda, so the user sees no
        // account fields before a bank is chosen.
        banco.DoExit();
        EXPECT_FALSE(painel.Visible());
        // Leaving the account type: an empty document type becomes "01"; a chosen one stays.
        auto& conta = achado<ui::TDBRadioGroup>(t, "cxDBRadioGroup10");
        q.FieldByName("TIPO_DOCUMENTO").Clear();
        ASSERT_TRUE(conta.UserSelect(1));
        // Position 1 stores "2" as the account type. The exit then fills the empty document type
        // and moves the focus to that group.
        conta.DoExit();
        EXPECT_EQ(q.FieldByName("TIPO_CONTA").AsString(), "2");
        EXPECT_EQ(q.FieldByName("TIPO_DOCUMENTO").AsString(), "01");
        EXPECT_EQ(t.ActiveControl(), t.FindComponent<ui::TDBRadioGroup>("cxDBRadioGroup18"));
        q.FieldByName("TIPO_DOCUMENTO").SetAsString("04");
        conta.DoExit();
        EXPECT_EQ(q.FieldByName("TIPO_DOCUMENTO").AsString(), "04");
        EXPECT_EQ(achado<ui::TDBRadioGroup>(t, "cxDBRadioGroup18").Value(), "04");
    });
    // HSBC's account type left without a service type: "Pagamento de Fornecedores".
    naTela(399, "01", [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        db::Query& q = modalidade();
        if (q.State() == db::DataSetState::Browse)
            q.Edit();
        auto& conta = achado<ui::TDBRadioGroup>(t, "WimbelDBRadioGroup6");
        q.FieldByName("FINALIDADE_DOC").Clear();
        ASSERT_TRUE(conta.UserSelect(1));
        // The same exit idea on bank 399: an empty purpose becomes "20", and the "22" set
        // afterwards is kept.
        conta.DoExit();
        EXPECT_EQ(q.FieldByName("TIPO_CONTA").AsString(), "2");
        EXPECT_EQ(q.FieldByName("FINALIDADE_DOC").AsString(), "20");
        q.FieldByName("FINALIDADE_DOC").SetAsString("22");
        conta.DoExit();
        EXPECT_EQ(q.FieldByName("FINALIDADE_DOC").AsString(), "22");
    });
}

// Checks first that each boleto page's value edit is wired to the grid, then types through one of
// them and follows the value into the modality row.
TEST_F(LeiauteTela, ValorDaGradeDoBoletoEscritoNaLinha)
{
    // Every page's value edit shows the grid's value column and writes it back as it is left.
    naTela(341, "30", [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
        for (const EdicaoDaPagina& e : EdicoesCampoBoleto()) {
            auto& edicao = achado<ui::TDBEdit>(t, e.Edicao);
            EXPECT_EQ(edicao.DataSource(), &t.DS_Grid) << e.Edicao;
            EXPECT_EQ(edicao.DataField(), "VALOR_CAMPO") << e.Edicao;
            EXPECT_EQ(edicao.Parent(), t.FindComponent<ui::TTabSheet>(e.Pagina)) << e.Edicao;
            // The edit is bound to the grid's dataset, not to the modality row. The exit handler
            // is what carries the value over, so a page without one would lose what was typed.
            EXPECT_TRUE(static_cast<bool>(edicao.OnExit)) << e.Edicao;
        }
    });
    db().execute("INSERT INTO ZEPTA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO)"
                 " VALUES (5, 341, 'ITAU PADRAO', 1)");
    // Both fields belong to layout 0 and type 5, so they stand in the grid together and the test
    // can tell which one was written. The number serves as key and as order.
    for (const auto& [s, nome, descricao] : std::vector<std::tuple<int, const char*, const char*>> {
             {1, "NOSSO_NUMERO", "Nosso Número"}, {2, "VALOR_DOCUMENTO", "Valor do Documento"}})
        db().execute("INSERT INTO ZEPTA_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ORDEM, CODIGO_BANCO, NOME_CAMPO,"
                     " POSICAO, TAMANHO, DESCRICAO, TIPO, ID_TIPO_CODBAR) VALUES (:s, :s, 341, :c, 1, 3, :d, 0, 5)",
                     {{"s", s}, {"c", Value(std::string(nome))}, {"d", Value(std::string(descricao))}});
    valoresExtra = "5";
    naTela(
        341, "30",
        [&](TF_Titulo_Pagar_Detalhe_Modalidade& t) {
            db::Query& q = modalidade();
            if (q.State() == db::DataSetState::Browse)
                q.Edit();
            // Calls the click handler without moving the radio, which builds the grid for the
            // position it already has.
            t.TipoLeiauteClick(&achado<ui::TRadioGroup>(t, "rgTipoLayoutTabDupBancariaItau"));
            ASSERT_TRUE(t.Q_Grid.Active());
            auto& edicao = achado<ui::TDBEdit>(t, "dbeCampoBoletoItau");
            // Puts the grid on the row of the given field and returns with the cursor there,
            // because the exit handler writes the current grid row. FAIL ends this lambda only, so
            // the steps after it would still run.
            auto linha = [&](const char* nome) {
                for (t.Q_Grid.First(); !t.Q_Grid.Eof(); t.Q_Grid.Next())
                    if (t.Q_Grid.FieldByName("NOME_CAMPO").AsString() == nome)
                        return;
                FAIL() << nome;
            };
            linha("NOSSO_NUMERO");
            edicao.UserSetText("00123");
            edicao.DoExit();
            // The text arrives as typed, with its leading zeros, which a conversion to a number
            // would have lost.
            EXPECT_EQ(q.FieldByName("NOSSO_NUMERO").AsString(), "00123");
            // Only the current grid row is written.
            EXPECT_TRUE(q.FieldByName("VALOR_DOCUMENTO").IsNull());
            linha("VALOR_DOCUMENTO");
            // Typed with a decimal comma. The row's VALOR_DOCUMENTO is numeric, so the text is
            // converted on the way and gives 150.5.
            edicao.UserSetText("150,50");
            edicao.DoExit();
            EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_DOCUMENTO").AsFloat(), 150.5);
            // A value the column cannot take is refused; the row keeps what it had.
            edicao.UserSetText("abc");
            // The handler is called directly, so the exception comes straight to the check. Its
            // type is left open; what counts is that neither field of the row has changed
            // afterwards.
            EXPECT_ANY_THROW(t.Leiaute.CampoBoletoExit(&edicao));
            EXPECT_DOUBLE_EQ(q.FieldByName("VALOR_DOCUMENTO").AsFloat(), 150.5);
            EXPECT_EQ(q.FieldByName("NOSSO_NUMERO").AsString(), "00123");
        },
        "ID_TIPO_CODBAR");
    valoresExtra.clear();
}

} // namespace
