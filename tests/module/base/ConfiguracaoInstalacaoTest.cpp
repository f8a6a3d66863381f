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
    c = ConfiguracaoInstalacao::Le();
    EXPECT_EQ(c.Usuario.value_or(""), "OUTRO");
    EXPECT_EQ(c.SenhaPapel.value_or(""), "XYZ9");

    // A file named in the environment instead of the one beside the executable.
    const auto outro = escreve("outro.ini", "SERVER NAME=/srv/outro\n");
    ::setenv("ZEPTA_SETTINGS_FILE", outro.c_str(), 1);
    EXPECT_EQ(ConfiguracaoInstalacao::Le().Servidor.value_or(""), "/srv/outro");
}

TEST_F(Configuracao, PostalCodeServiceFromTheFileAndTheEnvironment)
{
    escreve("zepta-settings.ini",
            "CEP HOST=https://cep.suite.test:8443\nCEP HASH AUT=h4sh\nCEP INFO=planta 7\nMAIL KEY=k3y\n");
    auto c = ConfiguracaoInstalacao::Le();
    EXPECT_EQ(c.HostCep.value_or(""), "https://cep.suite.test:8443");
    EXPECT_EQ(c.HashAutCep.value_or(""), "h4sh");
    EXPECT_EQ(c.ChaveEmail.value_or(""), "k3y");
    EXPECT_EQ(c.InfoCep.value_or(""), "planta 7");
    ::setenv("ZEPTA_CEP_HASH_AUT", "outro", 1);
    ::setenv("ZEPTA_CEP_INFO", "i", 1);
    ::setenv("ZEPTA_CEP_HOST", "http://127.0.0.1:1", 1);
    c = ConfiguracaoInstalacao::Le();
    EXPECT_EQ(c.HostCep.value_or(""), "http://127.0.0.1:1");
    EXPECT_EQ(c.HashAutCep.value_or(""), "outro");
    EXPECT_EQ(c.InfoCep.value_or(""), "i");
}

TEST_F(Configuracao, FaultySettingsAreRefusedWithoutShowingValues)
{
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
        try {
            ConfiguracaoInstalacao::Le();
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).find(senha), std::string::npos);
        }
    }
}

} // namespace
