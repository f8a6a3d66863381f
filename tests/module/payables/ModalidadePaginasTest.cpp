// The modality screen's decision tables: the tab of a bank and layout, the page a form of payment
// shows with its payee panels, the reader's port from its parameter row, and which rows may write
// the payee account or PIX key back to the supplier.
#include "module/payables/modality/ModalidadePaginas.h"

#include <gtest/gtest.h>

namespace {

using namespace zepta::payables;
using S = platform::sys::SerialSettings;

// The layout changes the tab for bank 237 alone in these cases: "CNAB 240" has its own tab, and
// both "PAGFOR" and an empty layout fall to the other one. Bank 341 keeps its single tab even with
// "CNAB 240". An unknown bank or none gives no tab.
TEST(ModalidadePaginas, AbaDoBancoPeloLeiaute)
{
    const struct {
        std::optional<int> banco;
        const char* leiaute;
        const char* aba;
    } casos[] = {
        {237, "CNAB 240", "TabBradescoCNAB240"},
        {237, "PAGFOR", "TabBradesco"},
        {237, "", "TabBradesco"},
        {1, "", "TabBrasil"},
        {341, "CNAB 240", "TabItau"},
        {756, "", "TbSSicoob"},
        {999, "", nullptr},
        {std::nullopt, "", nullptr},
    };
    for (const auto& c : casos) {
        // The result is a position in AbasBanco(), so it has to be tested before it is used as an
        // index.
        const auto i = AbaDoBanco(c.banco, c.leiaute);
        if (!c.aba)
            EXPECT_FALSE(i) << c.banco.value_or(-1);
        else
            EXPECT_STREQ(i ? AbasBanco()[*i].Nome : "", c.aba) << c.banco.value_or(-1) << " " << c.leiaute;
    }
    // Pins the number of tabs, so adding or dropping one has to be a deliberate change here as
    // well.
    EXPECT_EQ(AbasBanco().size(), 13u);
}

// Checks the page and the two payee panels for a bank, layout and code. The same bank can have
// different pages per layout, which is why the layout flag is part of the key: 237 opens TabPix
// for "45" with CNAB and TabDDA for "30" without.
TEST(ModalidadePaginas, PaginaEPaineisDoFavorecidoPorForma)
{
    // The empty optional means that the panel keeps whatever state it had, which is not the same
    // as hiding it.
    const std::optional<bool> sim = true, nao = false, igual = std::nullopt;
    const struct {
        int banco;
        bool cnab;
        const char* codigo;
        const char* pagina; // none: the pages stay as they are
        // The two panels vary separately: Bradesco CNAB "16" shows the first and hides the second,
        // while Banco do Brasil "21" hides both.
        std::optional<bool> favorecido, dados;
    } casos[] = {
        {237, true, "01", "TabCreditoCCBradesco", sim, sim},
        {237, true, "11", "TabContasTributosComCodigoBarras", sim, sim},
        {237, true, "16", "TabTributoBradesco", sim, nao},
        {237, true, "45", "TabPix", igual, igual},
        {237, true, "50", nullptr, igual, igual}, // a statement: no page
        {237, false, "07", "TabSheet_doc", igual, igual},
        {237, false, "30", "TabDDA", igual, igual},
        {341, false, "13", "TabDupBancariaItau", sim, sim},
        {341, false, "47", "tbPIX", igual, igual},
        {1, false, "11", "TabDupBancariaBB", sim, nao},
        {1, false, "21", "TabTributoBB", nao, nao},
        {33, false, "35", "TabCreditoCCSantander", sim, sim},
        {33, false, "25", "TabIpvaSantander", nao, nao},
        {409, false, "", nullptr, igual, igual},
        {409, false, "07", "TabTributoUnb", sim, nao},
        {745, false, "073", "TabCreditoCCCtb", sim, sim},
        {745, false, "73", nullptr, igual, igual}, // whole codes only
        {356, false, "26", "TabIpvaReal", nao, nao},
        {399, false, "01", nullptr, igual, igual}, // HSBC sets its pages in its list handler
    };
    for (const auto& c : casos) {
        const auto p = PaginaDaFormaLancamento(c.banco, c.cnab, c.codigo);
        const std::string onde = std::to_string(c.banco) + " " + c.codigo;
        // Without a page there is no result to look into, so the panel values of such rows are not
        // compared.
        if (!c.pagina) {
            EXPECT_FALSE(p) << onde;
            continue;
        }
        ASSERT_TRUE(p) << onde;
        // The page number counts within one tab's list, so the tab must be found with the same
        // layout the page was asked for. With the other layout, the number would point into
        // another tab's pages.
        const auto aba = AbaDoBanco(c.banco, c.cnab ? kLeiauteCnab240 : "");
        ASSERT_TRUE(aba) << onde;
        // The checked lookup throws on a number beyond the tab's list instead of reading past its
        // end.
        EXPECT_STREQ(AbasBanco()[*aba].Lista.at(p->Pagina).Nome, c.pagina) << onde;
        EXPECT_EQ(p->Favorecido, c.favorecido) << onde;
        EXPECT_EQ(p->DadosFavorecido, c.dados) << onde;
    }
    // Banco do Brasil 11: the tax page joins while the row pays FGTS, "98" while it does not.
    const auto bb = PaginaDaFormaLancamento(1, false, "11");
    EXPECT_TRUE(bb->TributoComFgts);
    EXPECT_STREQ(bb->FinalidadeSemFgts, "98");
    EXPECT_STREQ(PaginaDaFormaLancamento(237, false, "05")->Titulo, "Crédito em Conta Corrente Real Time");
}

// Checks how free text and numbers from the parameter row become port settings. COM names count
// from one and devices from zero, so COM1 becomes /dev/ttyS0 and "com3" becomes /dev/ttyS2,
// whatever the case of the letters. Other names must look like a serial device, or the device
// comes back empty.
TEST(ModalidadePaginas, PortaDoLeitorPeloParametro)
{
    const struct {
        ParametroLeitor p;
        const char* dispositivo;
        // Values outside the accepted ones fall back instead of failing: speeds 57600 and 14400
        // become 9600, and 9 data bits become 8, while 19200, 2400, 7 and 5 pass through. Missing
        // values also give 9600 and 8.
        int velocidade, bits;
        // A missing count gives one stop bit, 1.5 gives one and a half, and both 2 and 3 give two.
        S::StopBits parada;
        // The rows that give only a port leave the text empty and expect Space, the same result as
        // "Espaço", so no parity text is not the same as "Nenhum".
        S::Parity paridade;
        // Hardware is also the result for empty or unknown text such as "Outro"; turning flow
        // control off takes an explicit "Nenhum".
        S::FlowControl fluxo;
    } casos[] = {
        {{"COM1", 57600, 8, 1, "Nenhum", "Nenhum"},
         "/dev/ttyS0",
         9600,
         8,
         S::StopBits::One,
         S::Parity::None,
         S::FlowControl::None},
        {{"com3", 19200, 7, 1.5, "Par", "Software"},
         "/dev/ttyS2",
         19200,
         7,
         S::StopBits::OneAndHalf,
         S::Parity::Even,
         S::FlowControl::Software},
        {{"/dev/ttyUSB0", 14400, 9, 2, "Ímpar", "Hardware"},
         "/dev/ttyUSB0",
         9600,
         8,
         S::StopBits::Two,
         S::Parity::Odd,
         S::FlowControl::Hardware},
        {{"COM2", 2400, 5, 3, "Marca", "Outro"},
         "/dev/ttyS1",
         2400,
         5,
         S::StopBits::Two,
         S::Parity::Mark,
         S::FlowControl::Hardware},
        {{"COM1", {}, {}, {}, "Espaço", ""},
         "/dev/ttyS0",
         9600,
         8,
         S::StopBits::One,
         S::Parity::Space,
         S::FlowControl::Hardware},
        // A name that is no port never becomes a path.
        {{"/etc/passwd"}, "", 9600, 8, S::StopBits::One, S::Parity::Space, S::FlowControl::Hardware},
        {{"/dev/tty/../sda"}, "", 9600, 8, S::StopBits::One, S::Parity::Space, S::FlowControl::Hardware},
        {{"COM0"}, "", 9600, 8, S::StopBits::One, S::Parity::Space, S::FlowControl::Hardware},
        {{"COMX"}, "", 9600, 8, S::StopBits::One, S::Parity::Space, S::FlowControl::Hardware},
        // Only serial devices: a console, a pseudo-terminal or the controlling terminal are not.
        {{"/dev/ttyACM1"}, "/dev/ttyACM1", 9600, 8, S::StopBits::One, S::Parity::Space, S::FlowControl::Hardware},
        {{"/dev/tty0"}, "", 9600, 8, S::StopBits::One, S::Parity::Space, S::FlowControl::Hardware},
        {{"/dev/tty"}, "", 9600, 8, S::StopBits::One, S::Parity::Space, S::FlowControl::Hardware},
        {{"/dev/pts/3"}, "", 9600, 8, S::StopBits::One, S::Parity::Space, S::FlowControl::Hardware},
        {{"/dev/ttyS1x"}, "", 9600, 8, S::StopBits::One, S::Parity::Space, S::FlowControl::Hardware},
    };
    for (const auto& c : casos) {
        const PortaLeitor r = ConfiguraLeitor(c.p);
        // An empty device is the sign of a refused name. The other settings are still filled in,
        // so a caller has to look at the device and cannot tell a refusal from the rest.
        EXPECT_EQ(r.Dispositivo, c.dispositivo) << c.p.Porta;
        EXPECT_EQ(r.Ajustes.baudRate, c.velocidade) << c.p.Porta;
        EXPECT_EQ(r.Ajustes.dataBits, c.bits) << c.p.Porta;
        EXPECT_EQ(r.Ajustes.stopBits, c.parada) << c.p.Porta;
        EXPECT_EQ(r.Ajustes.parity, c.paridade) << c.p.Porta;
        EXPECT_EQ(r.Ajustes.flowControl, c.fluxo) << c.p.Porta;
    }
}

TEST(ModalidadePaginas, PortaDoLeitorPelaVerificacaoDaTela)
{
    // The device check is the screen's: one that takes a pseudo-terminal opens it; COM names
    // stay serial ports whatever it says.
    auto pts = [](const std::string& c) { return c.rfind("/dev/pts/", 0) == 0; };
    EXPECT_EQ(ConfiguraLeitor({"/dev/pts/3"}, pts).Dispositivo, "/dev/pts/3");
    // The given check replaces the usual one instead of adding to it: /dev/ttyS0 is refused
    // because this check takes pseudo-terminals only.
    EXPECT_EQ(ConfiguraLeitor({"/dev/ttyS0"}, pts).Dispositivo, "");
    EXPECT_EQ(ConfiguraLeitor({"COM4"}, pts).Dispositivo, "/dev/ttyS3");
    // Even a check that accepts everything cannot turn a blank name into a device.
    EXPECT_EQ(ConfiguraLeitor({"  "}, [](const std::string&) { return true; }).Dispositivo, "");
}

// Finds the page whose edit receives the bar-code reader's text. Some banks split by code: for
// Santander "11" goes to the bills page, and "30" and "31" to the boleto page. For 237 the layout
// decides as well, since "11" lands on different pages with CNAB 240 and PAGFOR.
TEST(ModalidadePaginas, EdicaoQueRecebeOLeitor)
{
    const struct {
        std::optional<int> banco;
        const char* leiaute;
        const char* forma;
        const char* pagina;
    } casos[] = {
        {1, "", "11", "TabDupBancariaBB"},
        {1, "", "31", "TabDupBancariaBB"},
        {33, "", "11", "TabContasTributosComCodigoBarrasSantander"},
        {33, "", "30", "TabDupBancariaSantander"},
        {33, "", "31", "TabDupBancariaSantander"},
        {41, "", "11", "tabBanrisulContasTributosComCodigoBarras"},
        {41, "", "", "tabBanrisulTT"},
        {237, "CNAB 240", "31", "TabDupBancariaBradesco"},
        {237, "CNAB 240", "11", "TabContasTributosComCodigoBarras"},
        {237, "PAGFOR", "11", "TabSheet_terceiro"},
        {237, "", "31", "TabSheet_terceiro"},
        {341, "", "11", "TabDupBancariaItau"},
        {356, "", "31", "TabDupBancariaReal"},
        {399, "", "31", "TabSheet2"},
        {409, "", "31", "TabDupBancariaUnb"},
        {422, "", "11", "tabSafraTitulo"},
        {637, "", "11", "tabSofisaContasTributosComCodigoBarras"},
        {637, "", "30", "tabSofisaTT"},
        {745, "", "11 ", "TabDupBancariaCtb"},
        {756, "", "11", "TbSContasTributosComCodigoBarrasSicoob"},
        {756, "", "30", "TbSDupBancariaSicoob"},
        {104, "", "11", nullptr},
        {std::nullopt, "", "11", nullptr},
    };
    for (const auto& c : casos) {
        const char* p = PaginaDoLeitor(c.banco, c.leiaute, c.forma);
        const std::string onde = std::to_string(c.banco.value_or(0)) + " " + c.leiaute + " " + c.forma;
        if (!c.pagina) {
            // Bank 104 and a row without a bank have no page for the reader, so the name is null
            // and must not be read as text.
            EXPECT_EQ(p, nullptr) << onde;
            continue;
        }
        // Stops the test on null, because the name is used as a string in the lines that follow.
        ASSERT_NE(p, nullptr) << onde;
        EXPECT_STREQ(p, c.pagina) << onde;
        // Every target is a page of the bank's own tab.
        const auto aba = AbaDoBanco(c.banco, c.leiaute);
        ASSERT_TRUE(aba) << onde;
        bool achou = false;
        // Wrapping one side in a string compares the letters; comparing the two pointers would
        // depend on where each name is stored.
        for (const PaginaBanco& pg : AbasBanco()[*aba].Lista)
            achou = achou || std::string(pg.Nome) == p;
        EXPECT_TRUE(achou) << onde;
    }
    // Lamps: every bank-slip page the reader fills, and the collection-slip pages of Bradesco
    // CNAB 240, Santander and Sicoob.
    EXPECT_TRUE(PaginaComLampada("TabSheet_terceiro"));
    EXPECT_TRUE(PaginaComLampada("tabSafraTitulo"));
    EXPECT_TRUE(PaginaComLampada("TabContasTributosComCodigoBarrasSantander"));
    EXPECT_FALSE(PaginaComLampada("tabBanrisulContasTributosComCodigoBarras"));
    EXPECT_FALSE(PaginaComLampada("tabSofisaContasTributosComCodigoBarras"));
    EXPECT_FALSE(PaginaComLampada("TabCreditoCCBB"));
    // Counts over every tab, so a page that wrongly gains or loses its lamp changes the total even
    // if it is not named above. A change to the set of pages with a lamp needs a new total here.
    int lampadas = 0;
    for (const AbaBanco& a : AbasBanco())
        for (const PaginaBanco& pg : a.Lista)
            lampadas += PaginaComLampada(pg.Nome) ? 1 : 0;
    EXPECT_EQ(lampadas, 16);
}

// An update needs the right to change suppliers and a form of payment that allows it. An account
// update also needs the bank and both account texts in usable form: an empty "1234" or a dash in
// "9876-5" is enough to refuse it.
TEST(ModalidadePaginas, AtualizacaoDoFornecedor)
{
    const struct {
        EntradaAtualizaFornecedor e;
        // No value means that the supplier stays as it is and a refusal is expected.
        std::optional<AtualizaFornecedor> atualiza;
    } casos[] = {
        {{237, "45", {}, "", "", true}, AtualizaFornecedor::Pix},
        {{637, "47", {}, "", "", true}, AtualizaFornecedor::Pix},
        {{1, "45", 1, "1234", "98765", true}, std::nullopt}, // PIX only for its four banks
        {{1, "01", 1, "1234", "98765", true}, AtualizaFornecedor::Conta},
        {{745, "073", 745, "1", "2", true}, AtualizaFornecedor::Conta},
        {{1, "01", 1, "1234", "98765", false}, std::nullopt}, // no right to change suppliers
        {{1, "31", 237, "1234", "98765", true}, std::nullopt}, // a boleto's bank is the issuer's
        {{1, "16", {}, "", "", true}, std::nullopt},
        {{1, "01", 1, "", "98765", true}, std::nullopt},
        {{1, "01", 1, "1234", "9876-5", true}, std::nullopt},
        {{1, "01", {}, "1234", "98765", true}, std::nullopt},
    };
    for (const auto& c : casos) {
        const auto d = DecideAtualizaFornecedor(c.e);
        EXPECT_EQ(d.Atualiza, c.atualiza) << c.e.Banco.value_or(0) << " " << c.e.Forma;
        // Exactly one of the two must be present: an update comes without a refusal, and a row
        // that may not update says why.
        EXPECT_NE(d.Recusa.has_value(), c.atualiza.has_value());
        if (d.Recusa) {
            // A refusal is shown as a warning, not as an error.
            EXPECT_EQ(d.Recusa->Tipo, platform::ui::MsgDlgType::Warning);
        }
    }
}

} // namespace

namespace {

using namespace zepta::payables;

// Covers a PIX key from typing to the final check. The key type decides which characters are
// taken, whether "+55" is put in front, what the finished key must look like and how long it may
// be.
TEST(ModalidadePaginas, ChavePixPorTipo)
{
    // Typing: what is kept and the text the key is inserted after.
    const struct {
        int tipo;
        const char* texto;
        char32_t tecla;
        bool aceita;
        // Holds the text before the key goes in, so the key itself is not part of it. For type 0,
        // typing "1" after "1" gives "+551" here, and the field then reads "+5511". A text that
        // already has the prefix is not given a second one.
        const char* depois;
    } teclas[] = {
        {0, "", U'1', true, ""},
        {0, "1", U'1', true, "+551"}, // the second digit: the prefix before the first
        {0, "1", U'a', false, "+551"}, // a letter dropped, the prefix added all the same
        {0, "1", 8, true, "+551"}, // Backspace then leaves "+55"
        {0, "+5511", U'x', false, "+5511"},
        {2, "123", U'.', false, "123"},
        {2, "123", U'4', true, "123"},
        {1, "fazenda", U'@', true, "fazenda"},
        {3, "", U'z', true, ""},
    };
    for (const auto& t : teclas) {
        // Acceptance and text are separate results: a dropped letter can still change the text, so
        // a caller has to apply the text even when the key is refused.
        const TeclaChavePix r = TeclaDaChavePix(t.tipo, t.texto, t.tecla);
        EXPECT_EQ(r.Aceita, t.aceita) << t.tipo << " " << t.texto;
        EXPECT_EQ(r.Texto, t.depois) << t.tipo << " " << t.texto;
    }
    const struct {
        int tipo;
        const char* chave;
        // Empty text means that the key is accepted. Type 2 takes 11 or 14 digits, so those with
        // 12 and 13 are refused, and a blank e-mail passes as not filled in.
        const char* recusa;
    } chaves[] = {
        {1, "fazenda.exemplo.com.br", MsgChavePixEmail},
        {1, "joao@fazenda.com.br", ""},
        {1, "  ", ""},
        {2, "12345678909", ""},
        {2, "123456789012", MsgChavePixCpfCnpj},
        {2, "1234567890123", MsgChavePixCpfCnpj},
        {2, "12345678000195", ""},
        {0, "+5511987654321", ""},
        {3, "123e4567-e89b-12d3-a456-426614174000", ""},
    };
    // An accepted key returns no refusal; the default one put in its place has no message, which
    // lets one comparison serve both outcomes.
    for (const auto& c : chaves)
        EXPECT_EQ(ConfereChavePix(c.tipo, c.chave).value_or(zepta::Recusa {}).Mensagem, c.recusa)
            << c.tipo << " " << c.chave;
    // Fourteen characters just hold a full mobile number with its prefix, such as
    // "+5511987654321".
    EXPECT_EQ(TamanhoChavePix(0), 14);
    EXPECT_EQ(TamanhoChavePix(1), 77);
    // Fourteen is the length of a CNPJ in bare digits, the longer of the two documents this type
    // accepts.
    EXPECT_EQ(TamanhoChavePix(2), 14);
    // The 36 characters of a key in the form 123e4567-e89b-12d3-a456-426614174000 fit within this
    // limit.
    EXPECT_EQ(TamanhoChavePix(3), 40);
    EXPECT_EQ(TamanhoChavePix(4), 40);
}

} // namespace
