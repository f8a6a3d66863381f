/*
 * Gathers the installation's settings from a text file and from environment variables into one
 * structure. A single table ties each setting to its two names and to the function that stores it,
 * so both sources go through the same conversions. The file is applied first and the environment
 * second, which is what lets the environment win. The only state kept between calls is an optional
 * override of the executable's folder, where the default settings file is looked for.
 */
#include "module/base/ConfiguracaoInstalacao.h"

#include "platform/sys/Text.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace zepta::base {

namespace fs = std::filesystem;
using platform::sys::trim;

namespace {

// DefinePastaExecutavel assigns through the returned reference; an empty path means no override.
fs::path& pastaDefinida()
{
    static fs::path p;
    return p;
}

std::optional<std::string> ambiente(const char* nome)
{
    const char* v = std::getenv(nome);
    if (v == nullptr || *v == '\0')
        return std::nullopt;
    return std::string(v);
}

// The role password is later joined unquoted into a SET ROLE statement, so admitting nothing but
// A-Z and 0-9 keeps spaces, quotes and semicolons out of that SQL.
bool senhaPapelValida(const std::string& s)
{
    if (s.empty() || s.size() > 30)
        return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

platform::sys::SecretKey chave(const std::string& hex)
{
    if (auto k = platform::sys::SecretKeyFromHex(hex))
        return *k;
    throw std::runtime_error("the credential key setting must be 64 hexadecimal digits");
}

std::chrono::milliseconds segundos(const std::string& valor, const char* nome)
{
    int s = 0;
    for (char ch : valor) {
        // Testing s before the multiplication keeps it from overflowing: for "360000" s is 36000
        // after five digits, and the sixth ends the loop with 0, which the range check below
        // refuses.
        if (ch < '0' || ch > '9' || s > 3600) {
            s = 0;
            break;
        }
        s = s * 10 + (ch - '0');
    }
    if (s < 1 || s > 3600)
        throw std::runtime_error(std::string("the ") + nome + " setting must be whole seconds from 1 to 3600");
    return std::chrono::seconds(s);
}

// The settings: each one's name in the settings file, its environment variable (which wins over
// the file) and how its text is taken. An empty value is no setting.
struct Ajuste {
    const char* arquivo;
    const char* ambiente;
    void (*define)(ConfiguracaoInstalacao& c, std::string valor);
};
constexpr Ajuste kAjustes[] = {
    {"ROLE PASSWORD", "ZEPTA_ROLE_PASSWORD",
     [](ConfiguracaoInstalacao& c, std::string v) { c.SenhaPapel = std::move(v); }},
    {"SERVER NAME", "ZEPTA_SERVER_NAME", [](ConfiguracaoInstalacao& c, std::string v) { c.Servidor = std::move(v); }},
    {"USER NAME", "ZEPTA_USER_NAME", [](ConfiguracaoInstalacao& c, std::string v) { c.Usuario = std::move(v); }},
    {"PASSWORD", "ZEPTA_PASSWORD", [](ConfiguracaoInstalacao& c, std::string v) { c.Senha = std::move(v); }},
    {"CEP HOST", "ZEPTA_CEP_HOST", [](ConfiguracaoInstalacao& c, std::string v) { c.HostCep = std::move(v); }},
    {"CEP HASH AUT", "ZEPTA_CEP_HASH_AUT",
     [](ConfiguracaoInstalacao& c, std::string v) { c.HashAutCep = std::move(v); }},
    {"CEP INFO", "ZEPTA_CEP_INFO", [](ConfiguracaoInstalacao& c, std::string v) { c.InfoCep = std::move(v); }},
    {"CREDENTIAL KEY", "ZEPTA_CREDENTIAL_KEY",
     [](ConfiguracaoInstalacao& c, std::string v) { c.ChaveCredenciais = chave(v); }},
    {"WEBHOOK CONNECT TIMEOUT", "ZEPTA_WEBHOOK_CONNECT_TIMEOUT",
     [](ConfiguracaoInstalacao& c, std::string v) { c.TempoConexaoWebhook = segundos(v, "webhook connect timeout"); }},
    {"WEBHOOK TIMEOUT", "ZEPTA_WEBHOOK_TIMEOUT",
     [](ConfiguracaoInstalacao& c, std::string v) { c.TempoLimiteWebhook = segundos(v, "webhook timeout"); }},
};

void leArquivo(const fs::path& arquivo, ConfiguracaoInstalacao& c)
{
    std::error_code ec;
    const auto estado = fs::status(arquivo, ec);
    if (ec || !fs::exists(estado))
        return;
    const auto abertas = fs::perms::group_all | fs::perms::others_all;
    // One group or other bit is enough to refuse the file, write and execute included: 0640 leaves
    // 0040 and throws, 0600 leaves nothing and passes.
    if ((estado.permissions() & abertas) != fs::perms::none)
        throw std::runtime_error("settings file " + arquivo.string() + " must be readable by its owner only");
    std::ifstream in(arquivo);
    if (!in)
        throw std::runtime_error("settings file " + arquivo.string() + " cannot be read");
    std::string linha;
    while (std::getline(in, linha)) {
        const std::string t = trim(linha);
        if (t.empty() || t[0] == '#' || t[0] == ';')
            continue;
        // The first '=' splits the line, so "PASSWORD = a=b" gives the value "a=b".
        const auto eq = t.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string nome = trim(std::string_view(t).substr(0, eq));
        std::string valor = trim(std::string_view(t).substr(eq + 1));
        if (valor.empty())
            continue;
        // The table's names are distinct, so valor is moved from at most once; a name repeated in
        // the file keeps its last non-empty value, and an unknown name is ignored.
        for (const Ajuste& a : kAjustes)
            if (nome == a.arquivo)
                a.define(c, std::move(valor));
    }
}

} // namespace

ConfiguracaoInstalacao ConfiguracaoInstalacao::Le()
{
    const auto nomeado = ambiente("ZEPTA_SETTINGS_FILE");
    return Le(nomeado ? fs::path(*nomeado) : PastaExecutavel() / "zepta-settings.ini");
}

ConfiguracaoInstalacao ConfiguracaoInstalacao::Le(const fs::path& arquivo)
{
    ConfiguracaoInstalacao c;
    leArquivo(arquivo, c);
    // Conversions run as each value is stored, so a malformed key or time limit in the file throws
    // even when the environment holds a good one.
    for (const Ajuste& a : kAjustes)
        if (auto v = ambiente(a.ambiente))
            a.define(c, std::move(*v));
    // Checked after both passes, so only the role password that won is judged.
    if (c.SenhaPapel && !senhaPapelValida(*c.SenhaPapel))
        throw std::runtime_error("the role password setting must be upper-case letters and digits");
    return c;
}

fs::path PastaExecutavel()
{
    if (!pastaDefinida().empty())
        return pastaDefinida();
    std::error_code ec;
    // On Linux this link points to the running binary.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path();
    return exe.parent_path();
}

void DefinePastaExecutavel(const fs::path& pasta) { pastaDefinida() = pasta; }

} // namespace zepta::base
