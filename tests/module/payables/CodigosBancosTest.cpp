// The codes of the modality screen per bank: bank slips of every bank the screen has, checked by
// their digits and refused with one digit changed or one leading zero too many, pasted and sent
// by the reader; the payee-bank rule of every bank tab; the PIX key types, Banrisul's PIX panel
// with its account lock, and Itaú's key emptied when its type changes.
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesTexto.h"
#include "module/payables/banks/U_CodigoBarrasBoleto.h"
#include "module/payables/modality/ModalidadePaginas.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/TituloPagarModalidades.h"

#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/Dialogs.h"
#include "tests/module/common/RecusaImpressa.h"
#include "tests/module/payables/TituloPagarFixture.h"
#include "tests/support/PseudoTerminal.h"

#include <gtest/gtest.h>

namespace codigos_bancos_test {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;
using platform::db::Value;
using namespace zepta::payables;

const std::string kCbMsgLinha = "Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!";
const std::string kCbMsgBarra =
    "Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!";
// A code refused as it is left or on Enter: an error, the focus back on the code's edit.
zepta::Recusa cbErro(const std::string& mensagem)
{
    return zepta::Recusa {mensagem, ui::MsgDlgType::Error, false, "edtCodigo"};
}

// Bank slips of the banks whose slips the other tables do not hold: the bar code and the typeable
// line of one slip, built by the federation's rules (modulus 11 general digit, modulus 10 per
// field), with factors before and after the restart of 22/02/2025. With the modality row each
// one's own bank takes, a form whose code the bank checks, and the bank's slip page.
struct CbBoleto {
    int banco;
    const char* forma;
    const char* pagina;
    std::string barra, linha;
};
const CbBoleto kCbBoletos[] = {
    {41, "31", "tabBanrisulTT", "04196992100002500002112345678901000123454010",
     "04192112304567890100501234540100699210000250000"},
    {356, "31", "TabDupBancariaReal", "35692104500000875900025410000012345678901234",
     "35690025401000001234356789012343210450000087590"},
    {399, "31", "TabSheet2", "39999970000000456781234567000000000123422223",
     "39991234526700000000901234222238997000000045678"},
    {409, "31", "TabDupBancariaUnb", "40999130000003100005012345678901234500000017",
     "40995012334567890123745000000179913000000310000"},
    {422, "COB", "tabSafraTitulo", "42294101200001999907000123456789000000987652",
     "42297000102345678900900009876525410120000199990"},
    {637, "31", "tabSofisaTT", "63795999000012345670001112345600000098765431",
     "63790001171234560000600987654316599900001234567"},
    {745, "081", "TabDupBancariaCtb", "74595111100000050003001234567890123456789012",
     "74593001203456789012334567890123511110000005000"},
};

std::string cbTroca(std::string s, std::size_t i)
{
    s[i] = s[i] == '9' ? '0' : static_cast<char>(s[i] + 1);
    return s;
}

TEST(CodigosBancos, BoletosDeCadaBancoPelosSeusDigitos)
{
    for (const CbBoleto& b : kCbBoletos) {
        SCOPED_TRACE(b.banco);
        EXPECT_EQ(std::stoi(b.barra.substr(0, 3)), b.banco);
        EXPECT_EQ(ConverteLinhaDigitavel(b.linha), b.barra);
        EXPECT_TRUE(zepta::ValidaDVCodigoBarras(b.barra));
        EXPECT_TRUE(zepta::ValidaDVLinhaDigitavel(b.linha));
        EXPECT_EQ(ConfereEntradaBoleto(b.barra, CodigoBarra, "edtCodigo"), std::nullopt);
        EXPECT_EQ(ConfereEntradaBoleto(b.linha, LinhaDigitavel, "edtCodigo"), std::nullopt);
        // Every digit of the bar code is under its general digit (none of these slips has the
        // digit 1, which stands for three remainders).
        for (std::size_t i = 0; i < 44; ++i) {
            EXPECT_FALSE(zepta::ValidaDVCodigoBarras(cbTroca(b.barra, i))) << i;
            EXPECT_EQ(ConfereEntradaBoleto(cbTroca(b.barra, i), CodigoBarra, "edtCodigo"), cbErro(kCbMsgBarra)) << i;
        }
        // Fields 1 to 3 of the line carry their own digits; the general digit and field 5 (factor
        // and amount) pass those and are caught by the general digit of the converted bar code.
        for (std::size_t i = 0; i < 47; ++i) {
            EXPECT_EQ(zepta::ValidaDVLinhaDigitavel(cbTroca(b.linha, i)), i >= 32) << i;
            EXPECT_EQ(ConfereEntradaBoleto(cbTroca(b.linha, i), LinhaDigitavel, "edtCodigo"), cbErro(kCbMsgLinha)) << i;
        }
        // A reader's leading zero too many.
        EXPECT_FALSE(zepta::ValidaDVCodigoBarras("0" + b.barra));
        EXPECT_EQ(ConfereEntradaBoleto("0" + b.barra, CodigoBarra, "edtCodigo"), cbErro(MsgQuantidadeCodigo));
        EXPECT_EQ(ConfereEntradaBoleto("0" + b.linha, LinhaDigitavel, "edtCodigo"), cbErro(MsgQuantidadeLinha));
    }
}

TEST(CodigosBancos, RegraDoBancoDoFornecedorPorBanco)
{
    const struct {
        int banco;
        bool cnab;
        bool avisaSemNome, recusaDesconhecido, vazioMantemNome, bancoUmSemCompensacao, errosDaConsulta, f3NoTipo;
        bool zeroMantemNome = false;
    } casos[] = {
        {1, false, false, false, true, true, false, true}, // Banco do Brasil
        {33, false, false, false, false, false, false, true}, // Santander
        {41, false, false, true, false, false, true, true}, // Banrisul
        {237, true, true, false, false, false, false, true}, // Bradesco, CNAB 240
        {237, false, false, false, false, false, false, true}, // Bradesco, other layout
        {341, false, false, false, false, false, false, true}, // Itaú
        {356, false, false, false, false, false, false, true}, // Real
        {399, false, false, false, true, false, false, true, true}, // HSBC: a name only for a bank set
        {409, false, false, false, false, false, false, true}, // Unibanco
        {422, false, false, true, false, false, true, true}, // Safra
        {637, false, false, true, false, false, true, true}, // Sofisa
        {745, false, false, false, false, false, false, true}, // Citibank
        {756, false, false, true, false, false, true,
         false}, // Sicoob: its credit page refuses a bank the registry lacks
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.banco) + (c.cnab ? " CNAB 240" : ""));
        const RegraBancoFornecedor r = RegraBancoFornecedorDoBanco(c.banco, c.cnab);
        EXPECT_EQ(r.AvisaSemNome, c.avisaSemNome);
        EXPECT_EQ(r.RecusaDesconhecido, c.recusaDesconhecido);
        EXPECT_EQ(r.VazioMantemNome, c.vazioMantemNome);
        EXPECT_EQ(r.BancoUmSemCompensacao, c.bancoUmSemCompensacao);
        EXPECT_EQ(r.ErrosDaConsulta, c.errosDaConsulta);
        EXPECT_EQ(r.F3NoTipo, c.f3NoTipo);
        EXPECT_EQ(r.ZeroMantemNome, c.zeroMantemNome);
    }
}

TEST(CodigosBancos, TiposDeChavePixETravaDaContaDoBanrisul)
{
    const auto quatro = TiposChavePix(false), cinco = TiposChavePix(true);
    ASSERT_EQ(quatro.size(), 4u);
    ASSERT_EQ(cinco.size(), 5u);
    EXPECT_STREQ(quatro[3].Titulo, "Chave Aleatória");
    EXPECT_STREQ(quatro[3].Codigo, "04");
    EXPECT_STREQ(cinco[4].Titulo, "Dados Bancários");
    EXPECT_STREQ(cinco[4].Codigo, "05");
    const struct {
        bool habilitado;
        int tipo;
        bool trava;
    } casos[] = {{true, 0, true},  {true, 1, true},   {true, 2, true},   {true, 3, true},
                 {true, 4, false}, {true, -1, false}, {false, 0, false}, {false, 4, false}};
    for (const auto& c : casos)
        EXPECT_EQ(TravaContaPixBanrisul(c.habilitado, c.tipo), c.trava) << c.habilitado << " " << c.tipo;
}

// The modality screen on a stored title's row.
class CodigosBancosTela : public zepta::test::TituloPagarTeste {
protected:
    void SetUp() override
    {
        TituloPagarTeste::SetUp();
        chave = novaChave();
        tituloGravado(chave, "D", 1000);
        for (const char* b :
             {"(1, 'BANCO DO BRASIL', 'CNAB 240')", "(41, 'BANRISUL', 'CNAB 240')", "(237, 'BRADESCO', 'CNAB 240')",
              "(341, 'ITAU', 'CNAB 240')", "(356, 'REAL', 'CNAB 240')", "(399, 'HSBC', 'CNAB 240')",
              "(409, 'UNIBANCO', 'CNAB 240')", "(422, 'SAFRA', 'CNAB 240')", "(637, 'SOFISA', 'CNAB 240')",
              "(745, 'CITIBANK', 'CNAB 240')"})
            db().execute(std::string("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES ") + b);
        db().execute("UPDATE ZEPTA_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = 'REMESSA'");
    }
    // The row of the title, of modality bank `banco` and form `forma`, with what `colunas` adds.
    void linha(int banco, const char* forma, const std::string& colunas = "", const std::string& valores = "")
    {
        db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE,"
                     " SEQUENCIAL_TITULO_PAGAR, VALOR, MODALIDADE_PAGAMENTO, CODIGO_BANCO_MODALIDADE" +
                         colunas + ") VALUES (1, :k, 100, :f, :b" + valores + ")",
                     {{"k", Value(chave)}, {"f", Value(std::string(forma))}, {"b", Value(banco)}});
    }
    TModalidadesTitulo& abre()
    {
        lista().AbreTitulo(chave);
        titulos().Edit();
        auto& m = detalhe().Modalidades.Linhas();
        m.Reabre();
        return m;
    }
    TF_Titulo_Pagar_Detalhe_Modalidade& tela() { return detalhe().Modalidades.Linhas().Tela(); }
    db::Field& coluna(const char* c) { return detalhe().Modalidades.Linhas().Q_Titulo_Modalidade.FieldByName(c); }
    // A bar-code type of the bank, its default, whose layout cuts the amount and the free field.
    void tipoCodBar(int banco)
    {
        db().execute("INSERT INTO ZEPTA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO)"
                     " VALUES (:b, :b, 'PADRAO', 1)",
                     {{"b", Value(banco)}});
        const struct {
            const char* campo;
            int posicao, tamanho, tipo;
        } leiaute[] = {{"VALOR_DOCUMENTO", 10, 10, 0}, {"CAMPO_LIVRE", 20, 25, 0}, {"CAMPO_LIVRE", 5, 5, 1},
                       {"CAMPO_LIVRE", 11, 10, 1},     {"CAMPO_LIVRE", 22, 10, 1}, {"VALOR_DOCUMENTO", 38, 10, 1}};
        int ordem = 0;
        for (const auto& l : leiaute)
            db().execute("INSERT INTO ZEPTA_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ORDEM, CODIGO_BANCO,"
                         " NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO, TIPO, ID_TIPO_CODBAR)"
                         " VALUES (ZEPTA_FIN.SQ_CONFIG_BOLETO.NEXTVAL, :o, :b, :c, :p, :t, :c, :y, :b)",
                         {{"o", Value(++ordem)},
                          {"b", Value(banco)},
                          {"c", Value(std::string(l.campo))},
                          {"p", Value(l.posicao)},
                          {"t", Value(l.tamanho)},
                          {"y", Value(l.tipo)}});
    }

    double chave = 0;
};

// The whole text at once into the edit, as a paste (Ctrl+V) puts it there.
void cbCola(ui::TEdit& e, const std::string& texto)
{
    e.SetText("");
    ui::Clipboard().SetAsText(texto);
    char32_t colar = 22;
    e.KeyPress(colar);
}

TEST_F(CodigosBancosTela, CodigoColadoOuLidoPeloLeitorEmCadaBanco)
{
    zepta::test::PseudoTerminal leitor;
    linha(1, "31");
    // No parity: a pseudo-terminal set once to space parity refuses being set again.
    db().execute("INSERT INTO ZEPTA_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, PORTA_LEITOR,"
                 " BITS_SEGUNDOS_LEITOR, PARIDADE_LEITOR, CONTROLE_FLUXO_LEITOR)"
                 " VALUES (1, :e, :p, 9600, 'Nenhum', 'Nenhum')",
                 {{"e", Value(sys::upperCase(zepta::NomeComputadorCliente()))}, {"p", Value(leitor.name)}});
    auto& m = abre();
    for (const CbBoleto& b : kCbBoletos) {
        SCOPED_TRACE(b.banco);
        tipoCodBar(b.banco);
        db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR_MODALIDADE SET CODIGO_BANCO_MODALIDADE = :b,"
                     " MODALIDADE_PAGAMENTO = :f, CODIGO_BANCO_FORNECEDOR = :b, ID_TIPO_CODBAR = :b",
                     {{"b", Value(b.banco)}, {"f", Value(std::string(b.forma))}});
        m.Reabre();
        tela().AceitaDispositivoLeitor = [&](const std::string& c) { return c == leitor.name; };
        driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
            auto& t = tela();
            ASSERT_TRUE(t.FindComponent<ui::TTabSheet>(b.pagina)->TabVisible());
            ASSERT_TRUE(t.ComPortLeitor->isOpen());
            auto* codigo = t.FindComponent<ui::TEdit>(std::string("edtCodigoBarras") + b.pagina);
            auto* leiaute = t.FindComponent<ui::TRadioGroup>(std::string("rgTipoLayout") + b.pagina);
            ASSERT_TRUE(codigo && leiaute);
            ui::Key enter = ui::VK_RETURN;
            const std::string livre = b.barra.substr(19);
            const double valor = std::stod(b.barra.substr(9, 10)) / 100;
            auto recusa = [&](const std::string& msg, bool noEnter) {
                driver.Answer(ui::mrOk, msg);
                if (noEnter)
                    EXPECT_THROW(t.CodigoBarrasKeyDown(codigo, enter, {}), sys::SilentAbort);
                else
                    EXPECT_THROW(t.CodigoBarrasExit(codigo), sys::SilentAbort);
            };

            // Pasted bar code: leaving checks it, Enter splits it into the row.
            leiaute->UserSelect(0);
            cbCola(*codigo, b.barra);
            EXPECT_EQ(codigo->Text(), b.barra);
            t.CodigoBarrasExit(codigo);
            EXPECT_TRUE(coluna("CAMPO_LIVRE").IsNull());
            t.CodigoBarrasKeyDown(codigo, enter, {});
            EXPECT_EQ(coluna("CAMPO_LIVRE").AsString(), livre);
            EXPECT_DOUBLE_EQ(coluna("VALOR_DOCUMENTO").AsFloat(), valor);
            coluna("CAMPO_LIVRE").Clear();
            // Pasted with one digit changed, or with 45 digits: refused as it is left, on Enter too,
            // and the row keeps nothing of it.
            cbCola(*codigo, cbTroca(b.barra, 25));
            recusa(kCbMsgBarra, false);
            recusa(kCbMsgBarra, true);
            cbCola(*codigo, "0" + b.barra);
            EXPECT_EQ(codigo->Text().size(), 45u);
            recusa(MsgQuantidadeCodigo, false);
            EXPECT_TRUE(coluna("CAMPO_LIVRE").IsNull());

            // The reader, CR LF after each code: the text lands unchecked, Enter refuses it.
            leitor.send(cbTroca(b.barra, 12) + "\r\n");
            t.TimerLeitor->Fire();
            EXPECT_EQ(codigo->Text(), cbTroca(b.barra, 12));
            recusa(kCbMsgBarra, true);
            leitor.send("0" + b.barra + "\r\n");
            t.TimerLeitor->Fire();
            EXPECT_EQ(codigo->Text(), "0" + b.barra);
            recusa(MsgQuantidadeCodigo, true);
            EXPECT_TRUE(coluna("CAMPO_LIVRE").IsNull());
            leitor.send(b.barra + "\r\n");
            t.TimerLeitor->Fire();
            t.CodigoBarrasKeyDown(codigo, enter, {});
            EXPECT_EQ(coluna("CAMPO_LIVRE").AsString(), livre);

            // The typeable line, read: a field digit or an amount digit changed is refused as it
            // is left; the right line is split on leaving into the same pieces.
            coluna("CAMPO_LIVRE").Clear();
            coluna("VALOR_DOCUMENTO").Clear();
            leiaute->UserSelect(1);
            for (std::size_t i : {15u, 44u}) {
                leitor.send(cbTroca(b.linha, i) + "\r\n");
                t.TimerLeitor->Fire();
                recusa(kCbMsgLinha, false);
            }
            leitor.send(b.linha + "0\r\n");
            t.TimerLeitor->Fire();
            recusa(MsgQuantidadeLinha, false);
            EXPECT_TRUE(coluna("CAMPO_LIVRE").IsNull());
            leitor.send(b.linha + "\r\n");
            t.TimerLeitor->Fire();
            t.CodigoBarrasExit(codigo);
            EXPECT_EQ(coluna("CAMPO_LIVRE").AsString(), livre);
            EXPECT_DOUBLE_EQ(coluna("VALOR_DOCUMENTO").AsFloat(), valor);
            detalhe().Modalidades.Linhas().Q_Titulo_Modalidade.Cancel();
            t.B_Sair->Click();
        });
        m.AlteraModalidade();
    }
}

TEST_F(CodigosBancosTela, BancoDesconhecidoNaContaDeCadaBanco)
{
    linha(1, "01", ", CODIGO_COMPENSACAO", ", '018'");
    auto& m = abre();
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        for (std::size_t i = 0; i < t.Abas.size(); ++i) {
            const AbaBanco& aba = AbasBanco()[i];
            const RegraBancoFornecedor regra =
                RegraBancoFornecedorDoBanco(aba.Banco, aba.Leiaute == LeiauteAba::Cnab240);
            for (auto& p : t.Abas[i].Lista) {
                if (!p.BancoFornecedor || p.TipoCodBar)
                    continue; // account-credit pages only
                SCOPED_TRACE(p.Pagina->Name());
                // A number no bank has.
                coluna("BANCO_CREDITO").SetAsString("X");
                coluna("CODIGO_BANCO_FORNECEDOR").SetAsInteger(999);
                if (regra.RecusaDesconhecido) {
                    driver.Answer(ui::mrOk, "Banco do Fornecedor não Localizado! Por favor, verifique!");
                    EXPECT_THROW(t.BancoFornecedorExit(p.BancoFornecedor), sys::SilentAbort);
                    EXPECT_TRUE(coluna("BANCO_CREDITO").IsNull());
                } else {
                    if (regra.AvisaSemNome)
                        driver.Answer(ui::mrOk, "Banco não encontrado. Verifique!");
                    t.BancoFornecedorExit(p.BancoFornecedor);
                    EXPECT_EQ(coluna("BANCO_CREDITO").AsString(), "");
                }
                EXPECT_EQ(coluna("CODIGO_COMPENSACAO").AsString(), "018");
                // Bank 1: its name; Banco do Brasil's page alone empties the clearing house.
                coluna("CODIGO_BANCO_FORNECEDOR").SetAsInteger(1);
                t.BancoFornecedorExit(p.BancoFornecedor);
                EXPECT_EQ(coluna("BANCO_CREDITO").AsString(), "BANCO DO BRASIL");
                EXPECT_EQ(coluna("CODIGO_COMPENSACAO").AsString(), aba.Banco == 1 ? "" : "018");
                coluna("CODIGO_COMPENSACAO").SetAsString("018");
            }
        }
        detalhe().Modalidades.Linhas().Q_Titulo_Modalidade.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

// Banrisul's form of payment chosen in its list by its caption, as the user picks it.
bool cbEscolhe(TF_Titulo_Pagar_Detalhe_Modalidade& t, const std::string& forma)
{
    auto* lista = t.FindComponent<ui::TDBLookupComboBox>("cmbBanrisulModalidade");
    for (int i = 0; i < lista->ItemCount(); ++i)
        if (lista->ItemText(i) == forma) {
            lista->UserSelect(i);
            return true;
        }
    return false;
}

TEST_F(CodigosBancosTela, PixDoBanrisulTravaAContaPeloTipoDaChave)
{
    linha(41, "45", ", TIPO_CHAVE, CHAVE_PIX, CODIGO_COMPENSACAO", ", '01', '+5551999998888', '009'");
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        ASSERT_TRUE(t.FindComponent<ui::TTabSheet>("tabBanrisulContaCorrente")->TabVisible());
        auto* tipo = t.FindComponent<ui::TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix");
        auto* conta = t.FindComponent<ui::TDBRadioGroup>("ckb_Banrisul_tipo_conta_pix");
        auto* chave = t.FindComponent<ui::TDBEdit>("edt_Banrisul_chave_pix");
        auto* pesquisa = t.FindComponent<ui::TSpeedButton>("psqBancotabBanrisulContaCorrente");
        ASSERT_TRUE(tipo && conta && chave && pesquisa);
        std::vector<ui::TDBEdit*> contas;
        for (const char* c : {"dbeBanco", "dbAgForn", "dbDigAgForn", "dbCcForn", "dbDigCcForn"})
            contas.push_back(t.FindComponent<ui::TDBEdit>(c + std::string("tabBanrisulContaCorrente")));
        auto travada = [&](bool sim) {
            for (ui::TDBEdit* e : contas)
                EXPECT_EQ(e->ReadOnly(), sim) << e->Name();
            EXPECT_EQ(pesquisa->Enabled(), !sim);
        };
        // "Dados Bancários" is Banrisul's alone.
        EXPECT_EQ(tipo->ItemCount(), 5);
        EXPECT_EQ(tipo->Items()[4], "Dados Bancários");
        for (const char* outro : {"rgTipoChaveTabPix", "rgTipoChavetbPIX", "rgTipoChavetabSofisaPIX"})
            EXPECT_EQ(t.FindComponent<ui::TDBRadioGroup>(outro)->ItemCount(), 4) << outro;
        // A PIX transfer with a telephone key: the panel open, the account locked.
        EXPECT_TRUE(tipo->Enabled());
        EXPECT_TRUE(conta->Enabled());
        EXPECT_FALSE(chave->ReadOnly());
        EXPECT_EQ(tipo->ItemIndex(), 0);
        EXPECT_EQ(chave->Text(), "+5551999998888");
        travada(true);
        tipo->UserSelect(4);
        EXPECT_EQ(tipo->Value(), "05");
        travada(false);
        EXPECT_EQ(chave->MaxLength(), 40);
        tipo->UserSelect(2);
        travada(true);
        EXPECT_EQ(chave->MaxLength(), 14);
        // Its key follows the same rules as the other panels': digits only, 11 or 14 of them.
        char32_t letra = U'x';
        t.ChavePixKeyPress(chave, letra);
        EXPECT_EQ(letra, 0u);
        q.FieldByName("CHAVE_PIX").SetAsString("123456789012");
        driver.Answer(ui::mrOk, "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!");
        EXPECT_THROW(t.ChavePixExit(chave), sys::SilentAbort);
        tipo->UserSelect(1);
        q.FieldByName("CHAVE_PIX").SetAsString("joao@fazenda.com.br");
        t.ChavePixExit(chave);
        EXPECT_EQ(q.FieldByName("CHAVE_PIX").AsString(), "JOAO@FAZENDA.COM.BR");
        tipo->UserSelect(0);
        travada(true);

        // Another form of payment: the panel closed and the account open.
        ASSERT_TRUE(cbEscolhe(t, "TED - Outra Titularidade"));
        EXPECT_EQ(q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "41");
        EXPECT_FALSE(tipo->Enabled());
        EXPECT_FALSE(conta->Enabled());
        EXPECT_TRUE(chave->ReadOnly());
        travada(false);
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();

    // A title with a payee of its own keeps that account locked, "Dados Bancários" or not.
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET CODIGO_FAVORECIDO = 1002");
    lista().AbreTitulo(chave);
    titulos().Edit();
    m.Reabre();
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        auto* tipo = t.FindComponent<ui::TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix");
        tipo->UserSelect(4);
        EXPECT_TRUE(t.FindComponent<ui::TDBEdit>("dbCcForntabBanrisulContaCorrente")->ReadOnly());
        EXPECT_FALSE(t.FindComponent<ui::TSpeedButton>("psqBancotabBanrisulContaCorrente")->Enabled());
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

TEST_F(CodigosBancosTela, NovaLinhaPixDoBanrisulComAChaveDoFornecedor)
{
    db().execute("UPDATE ZEPTA_MAT.FORNECEDOR SET TIPO_CHAVE = '03', CHAVE_PIX = '12345678909'"
                 " WHERE CODIGO_FORNECEDOR = 1001");
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        q.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(41);
        t.DBEdit2Exit(t.DBEdit2);
        ASSERT_TRUE(t.Aba("tabBanrisul")->TabVisible());
        ASSERT_TRUE(cbEscolhe(t, "Pix Transferência"));
        EXPECT_EQ(q.FieldByName("CODIGO_COMPENSACAO").AsString(), "009");
        EXPECT_EQ(q.FieldByName("TIPO_CHAVE").AsString(), "03");
        EXPECT_EQ(q.FieldByName("CHAVE_PIX").AsString(), "12345678909");
        auto* tipo = t.FindComponent<ui::TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix");
        EXPECT_TRUE(tipo->Enabled());
        EXPECT_EQ(tipo->ItemIndex(), 2);
        EXPECT_TRUE(t.FindComponent<ui::TDBEdit>("dbAgForntabBanrisulContaCorrente")->ReadOnly());
        EXPECT_EQ(t.FindComponent<ui::TDBEdit>("edt_Banrisul_chave_pix")->MaxLength(), 14);
        q.Cancel();
        t.B_Sair->Click();
    });
    m.NovaModalidade();
}

TEST_F(CodigosBancosTela, ItauEsvaziaAChaveQuandoOTipoMuda)
{
    linha(341, "45", ", TIPO_CHAVE, CHAVE_PIX", ", '02', 'joao@fazenda.com.br'");
    auto& m = abre();
    db::Query& q = m.Q_Titulo_Modalidade;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::TForm&) {
        auto& t = tela();
        ASSERT_TRUE(t.FindComponent<ui::TTabSheet>("tbPIX")->TabVisible());
        auto* itau = t.FindComponent<ui::TDBRadioGroup>("rgTipoChavetbPIX");
        EXPECT_EQ(itau->ItemIndex(), 1);
        itau->UserSelect(2);
        EXPECT_EQ(itau->Value(), "03");
        EXPECT_TRUE(q.FieldByName("CHAVE_PIX").AsString().empty());
        EXPECT_EQ(t.FindComponent<ui::TDBEdit>("dbeChavePixtbPIX")->MaxLength(), 14);
        // The other panels keep the key (the same column) when their type changes.
        for (const char* outro : {"TabPix", "tabSofisaPIX", "tabBanrisulContaCorrente"}) {
            SCOPED_TRACE(outro);
            q.FieldByName("CHAVE_PIX").SetAsString("joao@fazenda.com.br");
            auto* r = std::string(outro) == "tabBanrisulContaCorrente"
                ? t.FindComponent<ui::TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix")
                : t.FindComponent<ui::TDBRadioGroup>(std::string("rgTipoChave") + outro);
            r->SetItemIndex(0);
            if (std::string(outro) == "tabBanrisulContaCorrente")
                t.ckb_Banrisul_tipo_chave_pixClick(r);
            else
                t.TipoChavePixClick(r);
            EXPECT_EQ(q.FieldByName("CHAVE_PIX").AsString(), "joao@fazenda.com.br");
        }
        q.Cancel();
        t.B_Sair->Click();
    });
    m.AlteraModalidade();
}

} // namespace codigos_bancos_test
