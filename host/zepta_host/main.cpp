// zepta-host: the stand-in for the suite's host application.
//   zepta-host [--db DIR] [--user NAME] [--company N] [--language N] [--modeless]
//              [--screenshot FILE [--order N]]
// Opens the database folder (created from the suite's scripts with the demo data when it does not
// exist; by default in the user's data folder), signs in, writes the session rows the module
// reads and opens the purchase-order workspace through the module's entry points. The program
// is linked with the module library and takes the platform layers from it. The password comes
// from ZEPTA_PASSWORD or from a prompt, never from the command line. With --screenshot
// the workspace is drawn offscreen into a PNG file and the program exits; with --order as well,
// the order detail of that order, opened as Alter opens it. A dialog that would wait for a person
// there prints its text on standard error and ends the program with 1.
#include "platform/db/engine/Connection.h"
#include "platform/qt/FrontEnd.h"
#include "platform/qt/Screen.h"
#include "platform/sys/Password.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "suitedb/SuiteDb.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

int usage()
{
    std::cerr << "usage: zepta-host [--db DIR] [--user NAME] [--company N] [--language N] [--modeless]\n"
                 "                  [--screenshot FILE [--order N]]\n"
                 "The password comes from ZEPTA_PASSWORD or is asked for.\n";
    return 2;
}

fs::path defaultFolder()
{
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return fs::path(x) / "zepta" / "db";
    if (const char* h = std::getenv("HOME"); h && *h)
        return fs::path(h) / ".local" / "share" / "zepta" / "db";
    return fs::current_path() / "zepta-db";
}

bool isInteger(const std::string& s)
{
    if (s.empty() || s.size() > 9)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The session rows the suite's host writes before it hands the connection to a module: its
// connection parameters as "*BDE*<name>", in order. They live in the session only and the
// module deletes them once read.
void writeSessionRows(db::Connection& c, const fs::path& folder, const std::string& user, const std::string& password,
                      const std::string& company, const std::string& language)
{
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"SERVER NAME", folder.string()}, {"USER NAME", user},    {"PASSWORD", password},
        {"DEFAULT COMPANY", company},     {"LANGUAGE", language},
    };
    int n = 0;
    for (const auto& [name, value] : rows)
        c.execute("INSERT INTO ZEPTA.ZEPTA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:NAME, :C_VALUE, :N_VALUE)",
                  {{"NAME", db::Value("*BDE*" + name)}, {"C_VALUE", db::Value(value)}, {"N_VALUE", db::Value(++n)}});
}

// The suite's host keeps its session on the company the person works in; the module, handed the
// connection through DBSync, reads it from there and sets none itself.
void setSessionCompany(db::Connection& c, const std::string& company)
{
    c.execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(:EMPRESA); END;", {{"EMPRESA", db::Value(std::stod(company))}});
}

// The module's entry points, found by their C names in the module library this program is
// linked with: the one copy of the module and of the platform layers that the program and the
// module share.
struct Module {
    void* handle = nullptr;
    void (*DBSync)(void*, void*, void*) = nullptr;
    void (*Ex_F_OrdemCompra)(void*, bool) = nullptr;
    void (*LibExit)() = nullptr;
    bool (*Ex_F_OrdemCompraDetalhe)(void*, double) = nullptr;

    Module()
    {
        handle = dlopen(ZEPTA_MODULE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        if (!handle)
            throw std::runtime_error(std::string("the module library is not loaded: ") + dlerror());
        DBSync = reinterpret_cast<decltype(DBSync)>(dlsym(handle, "DBSync"));
        Ex_F_OrdemCompra = reinterpret_cast<decltype(Ex_F_OrdemCompra)>(dlsym(handle, "Ex_F_OrdemCompra"));
        LibExit = reinterpret_cast<decltype(LibExit)>(dlsym(handle, "LibExit"));
        Ex_F_OrdemCompraDetalhe =
            reinterpret_cast<decltype(Ex_F_OrdemCompraDetalhe)>(dlsym(handle, "Ex_F_OrdemCompraDetalhe"));
        if (!DBSync || !Ex_F_OrdemCompra || !LibExit)
            throw std::runtime_error("the module does not export DBSync, Ex_F_OrdemCompra and LibExit");
    }
};

// Under --screenshot nobody is there to answer a dialog: what one would show goes to standard
// error and the program ends with 1 at once, rather than wait for a person. The rest (forms
// shown, drawn, freed) is the front end's.
class HeadlessDriver : public platform::ui::Driver {
public:
    HeadlessDriver()
        : inner_(platform::ui::Application().GetDriver())
    {
        platform::ui::Application().SetDriver(this);
    }
    ~HeadlessDriver() override { platform::ui::Application().SetDriver(&inner_); }
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    platform::ui::ModalResult Message(const platform::ui::MessageRequest& r) override { stop(r.text); }
    std::optional<std::string> Input(const platform::ui::InputRequest& r) override { stop(r.prompt); }
    std::optional<std::string> FileDialog(const platform::ui::FileDialogRequest& r) override { stop(r.title); }
    bool PrintDialog(platform::ui::PrintDialogRequest&) override { stop("the print dialog"); }
    void RunModal(platform::ui::TForm& form) override { stop(form.Caption()); }
    void EndModal(platform::ui::TForm& form) override { inner_.EndModal(form); }
    void FormShown(platform::ui::TForm& form) override { inner_.FormShown(form); }
    void FormHidden(platform::ui::TForm& form) override { inner_.FormHidden(form); }
    void FormDestroying(platform::ui::TForm& form) override { inner_.FormDestroying(form); }
    void LanguageChanged(int language) override { inner_.LanguageChanged(language); }
    void ProcessMessages() override { inner_.ProcessMessages(); }
    void CursorChanged(int cursor) override { inner_.CursorChanged(cursor); }
    void TimerChanged(platform::ui::TTimer& timer) override { inner_.TimerChanged(timer); }

private:
    [[noreturn]] static void stop(const std::string& shown)
    {
        std::cerr << "zepta-host: " << shown << '\n' << std::flush;
        std::_Exit(1);
    }
    platform::ui::Driver& inner_;
};

// The main purchase-order screen, when the module opened one.
platform::ui::TForm* workspaceForm()
{
    const auto& forms = platform::ui::Application().Forms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if ((*it)->Name() == "F_OrdemCompra")
            return *it;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if ((*it)->Visible())
            return *it;
    return nullptr;
}

// The order detail the module opened.
platform::ui::TForm* detailForm()
{
    for (platform::ui::TForm* f : platform::ui::Application().Forms())
        if (f->Name() == "F_OrdemCompraDetalhe")
            return f;
    throw std::runtime_error("the module opened no order detail");
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    fs::path folder;
    std::string user = "DEMO", company = "1", language = "1", screenshot, order;
    bool modal = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (args[i] == "--db" && value(v))
            folder = v;
        else if (args[i] == "--user" && value(user)) {
        } else if (args[i] == "--company" && value(company)) {
        } else if (args[i] == "--language" && value(language)) {
        } else if (args[i] == "--screenshot" && value(screenshot)) {
        } else if (args[i] == "--order" && value(order)) {
        } else if (args[i] == "--modeless")
            modal = false;
        else
            return usage();
    }
    if (user.empty() || !isInteger(company) || !isInteger(language))
        return usage();
    if (!order.empty() && (screenshot.empty() || !isInteger(order)))
        return usage();
    if (folder.empty())
        folder = defaultFolder();
    folder = fs::absolute(folder); // a folder given relative to here has no parent to create

    try {
        suitedb::registerRoutines();
        if (!fs::exists(folder / ".")) {
            fs::create_directories(folder.parent_path());
            suitedb::createDemoDatabase(folder);
            std::cerr << "zepta-host: created the demo database in " << folder.string() << '\n';
        }
        std::string password = platform::sys::passwordFor(user);

        db::Connection connection = db::Connection::open(folder, user, password);
        writeSessionRows(connection, folder, user, password, company, language);
        setSessionCompany(connection, company);
        password.assign(password.size(), '\0');

        Module module;
        if (!screenshot.empty()) {
            platform::qt::FrontEnd fe(/*offscreen=*/true);
            HeadlessDriver headless;
            module.DBSync(nullptr, &connection, nullptr);
            module.Ex_F_OrdemCompra(nullptr, false);
            platform::ui::TForm* form = workspaceForm();
            if (!form) {
                module.LibExit();
                throw std::runtime_error("the module opened no workspace");
            }
            if (!order.empty()) {
                if (!module.Ex_F_OrdemCompraDetalhe || !module.Ex_F_OrdemCompraDetalhe(nullptr, std::stod(order))) {
                    module.LibExit();
                    throw std::runtime_error("no purchase order " + order + " in company " + company);
                }
                form = detailForm();
            }
            fe.RenderToPng(*form, screenshot);
            module.LibExit();
            return 0;
        }
        platform::qt::FrontEnd fe(/*offscreen=*/false);
        module.DBSync(nullptr, &connection, nullptr);
        module.Ex_F_OrdemCompra(nullptr, modal);
        if (!modal)
            fe.Run();
        module.LibExit();
        return 0;
    } catch (const platform::qt::NoDisplay& e) {
        std::cerr << "zepta-host: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "zepta-host: " << e.what() << '\n';
        return 1;
    }
}
