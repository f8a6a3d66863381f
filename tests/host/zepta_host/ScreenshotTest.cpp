// zepta-host --screenshot on a demo database it creates: a PNG of the workspace whose calendar
// shows the orders' items (pale yellow, grey where the forecast is closed).
#include <QImage>
#include <gtest/gtest.h>

#include "tests/support/CaminhosTeste.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path pastaTemporaria()
{
    std::string modelo = (fs::temp_directory_path() / "zepta-host-XXXXXX").string();
    char* p = ::mkdtemp(modelo.data());
    if (!p)
        throw std::runtime_error("mkdtemp failed");
    return fs::path(p);
}

int roda(const std::string& argumentos)
{
    const std::string comando = "ZEPTA_PASSWORD=demo QT_QPA_PLATFORM=offscreen '" + std::string(ZEPTA_HOST_PATH) +
        "' " + argumentos + " </dev/null >/dev/null 2>&1";
    return std::system(comando.c_str());
}

// Pixels in the planner's items' pale yellow (BGR 8454143 = RGB 255, 255, 128).
long amarelos(const QImage& imagem)
{
    long n = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QRgb c = imagem.pixel(x, y);
            n += qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 128;
        }
    return n;
}

TEST(ZeptaHost, ScreenshotOfTheWorkspaceShowsTheCalendar)
{
    const fs::path pasta = pastaTemporaria();
    const fs::path png = pasta / "workspace.png";
    ASSERT_EQ(roda("--db '" + (pasta / "db").string() + "' --screenshot '" + png.string() + "'"), 0);
    ASSERT_TRUE(fs::exists(pasta / "db")) << "the demo database is created on first run";
    QImage imagem(QString::fromStdString(png.string()));
    ASSERT_FALSE(imagem.isNull());
    EXPECT_GE(imagem.width(), 800);
    EXPECT_GE(imagem.height(), 500);
    const long empresa1 = amarelos(imagem);
    EXPECT_GT(empresa1, 2000) << "no calendar items in the picture";

    // A second run opens the existing database. --company 2 puts the host's session on the
    // branch, whose few orders are the ones the calendar shows.
    const fs::path png2 = pasta / "workspace-2.png";
    EXPECT_EQ(roda("--db '" + (pasta / "db").string() + "' --company 2 --screenshot '" + png2.string() + "'"), 0);
    const long empresa2 = amarelos(QImage(QString::fromStdString(png2.string())));
    EXPECT_GT(empresa2, 0);
    EXPECT_LT(empresa2, empresa1 / 2);

    // A wrong password is refused.
    const std::string errada = "ZEPTA_PASSWORD=errada QT_QPA_PLATFORM=offscreen '" + std::string(ZEPTA_HOST_PATH) +
        "' --db '" + (pasta / "db").string() + "' --screenshot '" + png.string() + "' </dev/null >/dev/null 2>&1";
    EXPECT_NE(std::system(errada.c_str()), 0);
    fs::remove_all(pasta);
}

TEST(ZeptaHost, CreatesADatabaseFolderGivenRelativeToTheWorkingFolder)
{
    const fs::path pasta = pastaTemporaria();
    const std::string comando = "cd '" + pasta.string() + "' && ZEPTA_PASSWORD=demo QT_QPA_PLATFORM=offscreen '" +
        std::string(ZEPTA_HOST_PATH) + "' --db demo-db --screenshot w.png </dev/null >/dev/null 2>&1";
    EXPECT_EQ(std::system(comando.c_str()), 0);
    EXPECT_TRUE(fs::exists(pasta / "demo-db"));
    EXPECT_TRUE(fs::exists(pasta / "w.png"));
    fs::remove_all(pasta);
}

// A settings file open to others is refused; with --screenshot the refusal that a dialog would
// show is printed and the program ends with 1 instead of waiting for a person.
TEST(ZeptaHost, AScreenshotRunNeverWaitsForAPersonInADialog)
{
    const fs::path pasta = pastaTemporaria();
    const fs::path ini = pasta / "zepta-settings.ini";
    {
        std::ofstream out(ini);
        out << "USER NAME=DEMO\n";
    }
    fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const fs::path saida = pasta / "stderr.txt";
    const std::string comando = "ZEPTA_PASSWORD=demo QT_QPA_PLATFORM=offscreen ZEPTA_SETTINGS_FILE='" + ini.string() +
        "' timeout 120 '" + std::string(ZEPTA_HOST_PATH) + "' --db '" + (pasta / "db").string() + "' --screenshot '" +
        (pasta / "w.png").string() + "' </dev/null >/dev/null 2>'" + saida.string() + "'";
    const int estado = std::system(comando.c_str());
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 1) << "124 is the timeout: the run waited";
    std::ifstream in(saida);
    const std::string erro {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(erro.find("must be readable by its owner only"), std::string::npos) << erro;
    EXPECT_FALSE(fs::exists(pasta / "w.png"));
    fs::remove_all(pasta);
}

} // namespace
