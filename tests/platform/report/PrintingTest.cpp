#include "platform/report/Printing.h"
#include "platform/report/TextPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace platform::report;

TEST(ReportPrinting, ChoosesThePrinterOrSaysThereIsNone) {
    MemoryPrintQueue q;
    EXPECT_THROW(choosePrinter(q, ""), ReportError);
    try {
        choosePrinter(q, "");
    } catch (const ReportError &e) { EXPECT_STREQ(e.what(), "Nenhuma impressora está configurada neste computador."); }
    q.names = {"Epson", "Laser"};
    EXPECT_EQ(choosePrinter(q, ""), "Epson");
    q.fallback = "Laser";
    EXPECT_EQ(choosePrinter(q, ""), "Laser");
    EXPECT_EQ(choosePrinter(q, "Epson"), "Epson");
    EXPECT_THROW(choosePrinter(q, "Outra"), ReportError);
}

TEST(ReportPrinting, ReportsGoAsPdfAndSlipsRaw) {
    MemoryPrintQueue q;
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
    EXPECT_EQ(q.sent[0].job.printer, "Laser");
    EXPECT_EQ(q.sent[0].bytes.substr(0, 5), "%PDF-");
    EXPECT_EQ(q.sent[0].pages, 1);
    EXPECT_EQ(q.sent[0].job.copies, 2);
    EXPECT_EQ(q.sent[0].job.title, "Ordem de Compra");
    EXPECT_FALSE(q.sent[0].job.raw);
    EXPECT_EQ(q.sent[1].job.printer, "Matricial");
    EXPECT_TRUE(q.sent[1].job.raw);
    EXPECT_EQ(q.sent[1].bytes.substr(0, 5), "\x1B@\x1B"
                                            "2\x1B");
    EXPECT_EQ(q.sent[1].pages, 0);
}

TEST(ReportPrinting, RunsProgramsWithoutAShell) {
    std::string out;
    EXPECT_EQ(runProgram({"printf", "%s|", "a b", "$(x);"}, &out), 0);
    EXPECT_EQ(out, "a b|$(x);|");
    EXPECT_EQ(runProgram({"no-such-program-here"}, &out), -1);
}
