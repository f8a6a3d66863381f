#pragma once
// Settings of the installation that must not live in the code: the password of the suite's
// database role, the design defaults of the connection (server, login and its password), the
// postal-code service's address and the two values it checks on every call, the key that the
// outside APIs' passwords are kept encrypted with, and the time limits of the webhook service.
//
// They are read from the environment and from a settings file:
//   ZEPTA_ROLE_PASSWORD, ZEPTA_SERVER_NAME, ZEPTA_USER_NAME, ZEPTA_PASSWORD,
//   ZEPTA_CEP_HOST, ZEPTA_CEP_HASH_AUT, ZEPTA_CEP_INFO, ZEPTA_CREDENTIAL_KEY,
//   ZEPTA_WEBHOOK_CONNECT_TIMEOUT, ZEPTA_WEBHOOK_TIMEOUT                      (environment)
//   ROLE PASSWORD=, SERVER NAME=, USER NAME=, PASSWORD=,
//   CEP HOST=, CEP HASH AUT=, CEP INFO=, CREDENTIAL KEY=,
//   WEBHOOK CONNECT TIMEOUT=, WEBHOOK TIMEOUT=                               (file lines)
// The file is the one named by ZEPTA_SETTINGS_FILE, else "zepta-settings.ini" in the host
// executable's folder; a missing file is no error. A value in the environment wins over the
// file. The file must not be readable by group or others. Values are never written anywhere.
#include "platform/sys/Secret.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace zepta::base {

struct ConfiguracaoInstalacao {
    std::optional<std::string> SenhaPapel; // role password: upper-case letters and digits
    std::optional<std::string> Servidor; // "SERVER NAME"
    std::optional<std::string> Usuario; // "USER NAME"
    std::optional<std::string> Senha; // "PASSWORD"
    std::optional<std::string> HostCep; // "CEP HOST": scheme, host and port of the postal-code service
    std::optional<std::string> HashAutCep; // "CEP HASH AUT": its authentication value (pHashAut)
    std::optional<std::string> InfoCep; // "CEP INFO": the client identification it expects (pInfo)
    // "CREDENTIAL KEY": 64 hexadecimal digits; the outside APIs' passwords are kept sealed with it
    std::optional<platform::sys::SecretKey> ChaveCredenciais;
    // "WEBHOOK CONNECT TIMEOUT" and "WEBHOOK TIMEOUT", in seconds: the webhook service's time to
    // connect and for a whole request
    std::chrono::milliseconds TempoConexaoWebhook {10'000};
    std::chrono::milliseconds TempoLimiteWebhook {30'000};

    // Reads the settings now (nothing is cached). Throws std::runtime_error for a settings file
    // that cannot be read, is open to group or others, or holds a role password that is not
    // upper-case letters and digits, a credential key that is not 64 hexadecimal digits, or a
    // time limit that is not a whole number of seconds from 1 to 3600; the message never
    // carries a value.
    static ConfiguracaoInstalacao Le();
    // The same from a given file (absent: environment only).
    static ConfiguracaoInstalacao Le(const std::filesystem::path& arquivo);
};

// The folder of the running executable (the host application). Tests may set another one;
// an empty path puts the real one back.
std::filesystem::path PastaExecutavel();
void DefinePastaExecutavel(const std::filesystem::path& pasta);

} // namespace zepta::base
