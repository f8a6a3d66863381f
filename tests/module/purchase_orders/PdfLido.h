#pragma once
// The reports' PDF read back: a report written as a PDF file, or a PDF's bytes, turned into text
// by pdftotext in a folder of the test's own ("" when pdftotext is not installed).
#include "platform/report/Render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace zepta::test {

inline bool TemPdfToText() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

inline std::string TextoDoPdf(const std::string& bytes)
{
    namespace fs = std::filesystem;
    if (!TemPdfToText())
        return "";
    const fs::path dir = fs::temp_directory_path() / ("pdf-lido-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "lido.pdf", std::ios::binary) << bytes;
    EXPECT_EQ(
        std::system(
            ("pdftotext -layout '" + (dir / "lido.pdf").string() + "' '" + (dir / "lido.txt").string() + "'").c_str()),
        0);
    std::stringstream t;
    t << std::ifstream(dir / "lido.txt").rdbuf();
    fs::remove_all(dir);
    return t.str();
}

inline std::string TextoDoPdf(platform::report::Report& relatorio)
{
    namespace fs = std::filesystem;
    const fs::path pdf = fs::temp_directory_path() / ("relatorio-" + std::to_string(::getpid()) + ".pdf");
    EXPECT_TRUE(platform::report::exportPdf(relatorio, pdf.string()));
    std::stringstream bytes;
    bytes << std::ifstream(pdf, std::ios::binary).rdbuf();
    fs::remove(pdf);
    return TextoDoPdf(bytes.str());
}

} // namespace zepta::test
