#pragma once
// The library's one data module: the database component "Data_Base" through which every query
// of the module reaches the suite's database, the translation dispatcher that switches the
// language of every form at once, and the grids' localizer.
#include "module/base/Localizador.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/ui/Component.h"
#include "platform/ui/Translation.h"

#include <string>

namespace zepta::base {

class TDataModule_Library : public platform::ui::Component {
public:
    ZEPTA_UI_CLASS(TDataModule_Library, platform::ui::Component)
    // Creates the components and runs the create step (the localizer's file).
    explicit TDataModule_Library(platform::ui::Component* owner);
    ~TDataModule_Library() override;

    platform::db::DatabaseComponent Database1;
    platform::ui::TTranslationDispatcher* siLangDispatcher_Main = nullptr;
    TcxLocalizer cxLocalizer;

    // Makes the given company the session's current company.
    void SetEmpresa(double codigo_empresa);

    // The localizer file looked for by the create step.
    static std::filesystem::path ArquivoLocalizador();

    // Create step: loads the grid localizer's texts when its file exists.
    void DataModuleCreate();
    // After-connect step of Database1: role, session language settings, current company.
    void Database1AfterConnect(platform::db::DatabaseComponent& database);
};

// The instance created by the library's load step and freed by LibExit.
extern TDataModule_Library* DataModule_Library;

// Database1 of the library's data module; raises when the data module has not been created.
platform::db::DatabaseComponent& Database1DaBiblioteca();
// The open connection of a database component; raises when it has none.
platform::db::Connection& ConexaoDoComponente(platform::db::DatabaseComponent& database);

// The design parameter list of Database1: the connection defaults, with the server, login and
// password taken from the installation settings when they are set there. A settings file that
// is refused (open to others, unreadable) is reported on standard error and to the
// application's error handler, and its values are left out.
std::string ParametrosPadrao();

} // namespace zepta::base
