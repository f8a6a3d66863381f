#pragma once
// The offscreen platform on one screen of a given size, as on the desktop a person works on; set
// before the process's Qt application is made.
#include <QByteArray>

#include <filesystem>
#include <fstream>
#include <string>

namespace zepta::test {

// The smallest screen a buyer works on: a form larger than it cannot be seen whole.
constexpr int kTelaLargura = 1366, kTelaAltura = 768;

// The screen's description written in `pasta`, and the offscreen platform pointed at it; without
// `moldura` its windows get no frame of their own.
inline void TelaOffscreen(const std::filesystem::path& pasta, int largura, int altura, bool moldura = true)
{
    const std::string config =
        (pasta / ("tela-" + std::to_string(largura) + "x" + std::to_string(altura) + ".json")).string();
    std::ofstream(config) << "{\"screens\": [{\"name\": \"Tela\", \"x\": 0, \"y\": 0, \"width\": " << largura
                          << ", \"height\": " << altura
                          << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}], "
                          << "\"windowFrameMargins\": " << (moldura ? "true" : "false") << "}";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(config));
}

} // namespace zepta::test
