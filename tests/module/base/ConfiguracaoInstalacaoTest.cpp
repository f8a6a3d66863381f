// The installation settings: role password and connection defaults from the settings file and
// the environment, and what is refused.
#include "tests/module/base/Instalacao.h"

namespace {

namespace fs = std::filesystem;
using zepta::base::ConfiguracaoInstalacao;
using Configuracao = zepta::test::Instalacao;

TEST_F(Configuracao, FromTheFileBesideTheExecutableAndTheEnvironment)
{
    EXPECT_FALSE(ConfiguracaoInstalacao::Le().SenhaPapel); // no file: nothing set, no error

    // The text mixes what the reader has to cope with: a comment line, blanks around the equals
    // sign and a key it has no field for (OUTRA). "SERVER NAME = /srv/zepta" must come out as
    // "/srv/zepta", without the blank.
    escreve("zepta-settings.ini",
            "# installation\nROLE PASSWORD=ABC123\nSERVER NAME = /srv/zepta\nUSER NAME=ZEPTA\n"
            "PASSWORD=segredo\nOUTRA=1\n");
    auto c = ConfiguracaoInstalacao::Le();
    EXPECT_EQ(c.SenhaPapel.value_or(""), "ABC123");
    EXPECT_EQ(c.Servidor.value_or(""), "/srv/zepta");
    EXPECT_EQ(c.Usuario.value_or(""), "ZEPTA");
    EXPECT_EQ(c.Senha.value_or(""), "segredo");

    ::setenv("ZEPTA_USER_NAME", "OUTRO", 1);
    ::setenv("ZEPTA_ROLE_PASSWORD", "XYZ9", 1);
    // Le reads file and environment again on each call, so a variable set after the first call
    // counts. The file still says ZEPTA and ABC123 here; the environment wins over both.
    c = ConfiguracaoInstalacao::Le();
    EXPECT_EQ(c.Usuario.value_or(""), "OUTRO");
    EXPECT_EQ(c.SenhaPapel.value_or(""), "XYZ9");

    // A file named in the environment instead of the one beside the executable.
    const auto outro = escreve("outro.ini", "SERVER NAME=/srv/outro\n");
    ::setenv("ZEPTA_SETTINGS_FILE", outro.c_str(), 1);
    // The file beside the executable still exists and names /srv/zepta, and ZEPTA_SERVER_NAME is
    // unset, so /srv/outro can only come from the file the variable points to.
    EXPECT_EQ(ConfiguracaoInstalacao::Le().Servidor.value_or(""), "/srv/outro");
}

TEST_F(Configuracao, PostalCodeServiceFromTheFileAndTheEnvironment)
{
    // The values hold characters a careless split would lose: the colons and slashes of the
    // address and the blank inside "planta 7".
    escreve("zepta-settings.ini", "CEP HOST=https://cep.suite.test:8443\nCEP HASH AUT=h4sh\nCEP INFO=planta 7\n");
    auto c = ConfiguracaoInstalacao::Le();
    EXPECT_EQ(c.HostCep.value_or(""), "https://cep.suite.test:8443");
    EXPECT_EQ(c.HashAutCep.value_or(""), "h4sh");
    EXPECT_EQ(c.InfoCep.value_or(""), "planta 7");
    ::setenv("ZEPTA_CEP_HASH_AUT", "outro", 1);
    ::setenv("ZEPTA_CEP_INFO", "i", 1);
    ::setenv("ZEPTA_CEP_HOST", "http://127.0.0.1:1", 1);
    c = ConfiguracaoInstalacao::Le();
    EXPECT_EQ(c.HostCep.value_or(""), "http://127.0.0.1:1");
    EXPECT_EQ(c.HashAutCep.value_or(""), "outro");
    EXPECT_EQ(c.InfoCep.value_or(""), "i");
}

TEST_F(Configuracao, CredentialKeyAndWebhookTimeLimits)
{
    auto c = ConfiguracaoInstalacao::Le();
    EXPECT_FALSE(c.ChaveCredenciais);
    EXPECT_EQ(c.TempoConexaoWebhook, std::chrono::seconds(10)); // the limits in use before the settings
    EXPECT_EQ(c.TempoLimiteWebhook, std::chrono::seconds(30));
    // Two hexadecimal digits make one byte, so 64 times 'a' gives a key whose first byte is 0xaa.
    const std::string hex(64, 'a');
    escreve("zepta-settings.ini", "CREDENTIAL KEY=" + hex + "\nWEBHOOK CONNECT TIMEOUT=3\nWEBHOOK TIMEOUT = 90\n");
    c = ConfiguracaoInstalacao::Le();
    // The next check dereferences the optional, so an absent key has to end the test here.
    ASSERT_TRUE(c.ChaveCredenciais);
    EXPECT_EQ((*c.ChaveCredenciais)[0], 0xaa);
    EXPECT_EQ(c.TempoConexaoWebhook, std::chrono::seconds(3));
    EXPECT_EQ(c.TempoLimiteWebhook, std::chrono::seconds(90));
    ::setenv("ZEPTA_WEBHOOK_TIMEOUT", "5", 1);
    // The file's 90 seconds are still in place; the variable's 5 replace them, as with the text
    // settings.
    EXPECT_EQ(ConfiguracaoInstalacao::Le().TempoLimiteWebhook, std::chrono::seconds(5));
    // a key that is not one and a limit that is not whole seconds are refused, without the value
    for (const auto& [variavel, valor] : std::initializer_list<std::pair<const char*, const char*>> {
             {"ZEPTA_CREDENTIAL_KEY", "abc123"},
             {"ZEPTA_CREDENTIAL_KEY", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdeZ"},
             {"ZEPTA_WEBHOOK_TIMEOUT", "9999"},
             {"ZEPTA_WEBHOOK_TIMEOUT", "1.5"},
             {"ZEPTA_WEBHOOK_CONNECT_TIMEOUT", "99999999999"},
             {"ZEPTA_WEBHOOK_CONNECT_TIMEOUT", "-3"}}) {
        // The rounds cover a key that is too short, one of 64 characters whose last is no
        // hexadecimal digit, a limit above the accepted range, a fraction, a number beyond 32 bits
        // and a negative one.
        SCOPED_TRACE(valor);
        ::setenv(variavel, valor, 1);
        // The variable is unset after each round. Left in place, the first bad key would make the
        // later rounds throw for the wrong reason.
        try {
            ConfiguracaoInstalacao::Le();
            // ADD_FAILURE lets the loop go on to the remaining values, where FAIL would leave the
            // test at once.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // The message may end up on a screen or in a log, so it must not quote the refused
            // value.
            EXPECT_EQ(std::string(e.what()).find(valor), std::string::npos);
        }
        ::unsetenv(variavel);
    }
}

TEST_F(Configuracao, FaultySettingsAreRefusedWithoutShowingValues)
{
    // One extra bit, read for the group, is enough for a refusal. The path goes straight to Le, so
    // neither the variable nor the default file name plays a part.
    const auto aberto = escreve("aberto.ini", "ROLE PASSWORD=ABC123\n",
                                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    try {
        ConfiguracaoInstalacao::Le(aberto);
        FAIL() << "a file others can read was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).find("ABC123"), std::string::npos);
    }
    // Role passwords that would change the statement they go into, or are not the suite's form.
    for (const char* senha : {"X; DROP USER DEMO", "abc123", "ABC 123", "ABC'1"}) {
        SCOPED_TRACE(senha);
        ::setenv("ZEPTA_ROLE_PASSWORD", senha, 1);
        // Each round overwrites the same variable and the fixture's TearDown removes the last
        // value. "abc123" is refused for its small letters alone: ABC123 passes in the first test.
        try {
            ConfiguracaoInstalacao::Le();
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).find(senha), std::string::npos);
        }
    }
}

} // namespace
