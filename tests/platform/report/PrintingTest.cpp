#include "platform/report/Printing.h"
#include "platform/report/TextPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace platform::report;

namespace {
struct FakeQueue : PrintQueue {
    std::vector<std::string> names;
    std::string fallback;
    struct Sent { std::string printer, head; int copies; bool raw; std::string title; };
    std::vector<Sent> sent;
    std::vector<std::string> printers() override { return names; }
    std::string defaultPrinter() override { return fallback; }
    void submit(const std::string& file, const PrintJob& job) override {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        sent.push_back({job.printer, ss.str().substr(0, 5), job.copies, job.raw, job.title});
    }
};
} // namespace

TEST(ReportPrinting, ChoosesThePrinterOrSaysThereIsNone) {
    FakeQueue q;
    EXPECT_THROW(choosePrinter(q, ""), ReportError);
    try { choosePrinter(q, ""); } catch (const ReportError& e) {
        EXPECT_STREQ(e.what(), "Nenhuma impressora está configurada neste computador.");
    }
    q.names = {"Epson", "Laser"};
    EXPECT_EQ(choosePrinter(q, ""), "Epson");
    q.fallback = "Laser";
    EXPECT_EQ(choosePrinter(q, ""), "Laser");
    EXPECT_EQ(choosePrinter(q, "Epson"), "Epson");
    EXPECT_THROW(choosePrinter(q, "Outra"), ReportError);
}

TEST(ReportPrinting, ReportsGoAsPdfAndSlipsRaw) {
    FakeQueue q;
    q.names = {"Laser", "Matricial"};
    q.fallback = "Laser";
    ScopedPrintQueue use(q);
    Report r;
    r.title = "Ordem de Compra";
    r.detail().height = 5;
    r.detail().addLabel("x", 0, 0, 5, 5);
    EXPECT_TRUE(printReport(r, PrintJob{"", 2, "", false}));
    TextDocument slip;
    slip.printer = "Matricial";
    slip.open();
    slip.print(1, 1, "ROMANEIO");
    slip.printRaw();
    ASSERT_EQ(q.sent.size(), 2u);
    EXPECT_EQ(q.sent[0].printer, "Laser");
    EXPECT_EQ(q.sent[0].head, "%PDF-");
    EXPECT_EQ(q.sent[0].copies, 2);
    EXPECT_EQ(q.sent[0].title, "Ordem de Compra");
    EXPECT_FALSE(q.sent[0].raw);
    EXPECT_EQ(q.sent[1].printer, "Matricial");
    EXPECT_TRUE(q.sent[1].raw);
    EXPECT_EQ(q.sent[1].head, "\x1B@\x1B" "2\x1B");
}

TEST(ReportPrinting, RunsProgramsWithoutAShell) {
    std::string out;
    EXPECT_EQ(runProgram({"printf", "%s|", "a b", "$(x);"}, &out), 0);
    EXPECT_EQ(out, "a b|$(x);|");
    EXPECT_EQ(runProgram({"no-such-program-here"}, &out), -1);
}
