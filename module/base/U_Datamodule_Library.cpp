#include "module/base/U_Datamodule_Library.h"

#include "module/base/ConfiguracaoInstalacao.h"
#include "platform/ui/Application.h"

#include <charconv>
#include <iostream>
#include <stdexcept>
#include <system_error>

namespace zepta::base {

TDataModule_Library* DataModule_Library = nullptr;

namespace {

// "DEFAULT COMPANY" as a number; 1 when missing or not a number. A decimal comma is accepted.
double empresaPadrao(const std::string& texto)
{
    std::string t = texto;
    for (char& c : t)
        if (c == ',')
            c = '.';
    double v = 0;
    const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || erro != std::errc() || fim != t.data() + t.size())
        return 1;
    return v;
}

void executa(platform::db::Session& s, const std::string& sql)
{
    auto cursor = s.prepare(sql);
    cursor->step();
}

} // namespace

std::string ParametrosPadrao()
{
    ConfiguracaoInstalacao cfg;
    try {
        cfg = ConfiguracaoInstalacao::Le();
    } catch (const std::exception& e) {
        // A faulty settings file (one open to others, say) leaves the credentials out, and the
        // user is told why: on the host's standard error and through the application's error
        // handler (the module's error dialog). The message carries no value of the file.
        std::cerr << e.what() << '\n';
        platform::ui::Application().HandleException(nullptr, std::current_exception());
    }
    std::string p;
    auto linha = [&p](const std::string& nome, const std::string& valor) { p += nome + "=" + valor + "\n"; };
    if (cfg.Servidor)
        linha("SERVER NAME", *cfg.Servidor);
    linha("NET PROTOCOL", "TNS");
    linha("OPEN MODE", "READ/WRITE");
    linha("SCHEMA CACHE SIZE", "8");
    linha("LANGDRIVER", "BLLT1PT0");
    linha("SQLQRYMODE", "SERVER");
    linha("SQLPASSTHRU MODE", "SHARED AUTOCOMMIT");
    linha("SCHEMA CACHE TIME", "-1");
    linha("MAX ROWS", "-1");
    linha("BATCH COUNT", "200");
    linha("ENABLE SCHEMA CACHE", "FALSE");
    linha("SCHEMA CACHE DIR", "");
    linha("ENABLE BCD", "FALSE");
    linha("ENABLE INTEGERS", "FALSE");
    linha("LIST SYNONYMS", "NONE");
    linha("ROWSET SIZE", "20");
    linha("BLOBS TO CACHE", "6144");
    linha("BLOB SIZE", "8192");
    if (cfg.Usuario)
        linha("USER NAME", *cfg.Usuario);
    if (cfg.Senha)
        linha("PASSWORD", *cfg.Senha);
    linha("DEFAULT COMPANY", "1");
    return p;
}

TDataModule_Library::TDataModule_Library(platform::ui::Component* owner)
    : Component(owner)
    , Database1("Data_Base")
{
    SetName("DataModule_Library");
    Database1.Name = "Database1";
    Database1.Params().SetText(ParametrosPadrao());
    Database1.AfterConnect = [this](platform::db::DatabaseComponent& d) { Database1AfterConnect(d); };
    siLangDispatcher_Main = new platform::ui::TTranslationDispatcher(this);
    siLangDispatcher_Main->SetName("siLangDispatcher_Main");
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // What the data module owns goes while Database1 still exists.
    while (ComponentCount() > 0)
        Components(ComponentCount() - 1)->Free();
    siLangDispatcher_Main = nullptr;
    Database1.Close();
    // Freed by its owner rather than by LibExit: the module variable must not keep it.
    if (DataModule_Library == this)
        DataModule_Library = nullptr;
}

std::filesystem::path TDataModule_Library::ArquivoLocalizador() { return PastaExecutavel() / "traducaodevexpress.ini"; }

void TDataModule_Library::DataModuleCreate()
{
    const auto arquivo = ArquivoLocalizador();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(arquivo, ec))
        return;
    cxLocalizer.LoadFromFile(arquivo);
    cxLocalizer.SetLanguageIndex(1);
    cxLocalizer.SetActive(true);
}

void TDataModule_Library::Database1AfterConnect(platform::db::DatabaseComponent& database)
{
    auto& sessao = database.session();
    // The role's password is a setting of the installation; without one the role is expected
    // to be a default role of the login. The statement is never logged.
    const auto cfg = ConfiguracaoInstalacao::Le();
    if (cfg.SenhaPapel)
        executa(sessao, "SET ROLE ZEPTA_USER IDENTIFIED BY " + *cfg.SenhaPapel);
    executa(sessao, "BEGIN ZEPTA.SET_NLS_PARAMETERS; END;");
    auto empresa = sessao.prepare("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(:empresa); END;");
    empresa->bind("empresa", platform::db::Value(empresaPadrao(database.Params().Values("DEFAULT COMPANY"))));
    empresa->step();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    auto empresa = Database1.session().prepare("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(:empresa); END;");
    empresa->bind("empresa", platform::db::Value(codigo_empresa));
    empresa->step();
}

platform::db::DatabaseComponent& Database1DaBiblioteca()
{
    if (!DataModule_Library)
        throw std::runtime_error("O módulo de dados da biblioteca não foi criado.");
    return DataModule_Library->Database1;
}

platform::db::Connection& ConexaoDoComponente(platform::db::DatabaseComponent& database)
{
    platform::db::Connection* c = database.session().connection();
    if (!c)
        throw std::runtime_error("A conexão compartilhada não está disponível.");
    return *c;
}

} // namespace zepta::base
