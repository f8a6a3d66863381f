/*
 * Checks how reports and text slips reach a print queue: which printer is picked, what bytes are
 * sent and which job details travel with them. A ScopedPrintQueue puts a queue in use while it
 * lives, so calls that take no queue argument still reach the one the test inspects. The in-memory
 * queue keeps its jobs in sent, in order of arrival. The last test goes through CupsPrintQueue
 * instead and reads back the arguments and bytes that a fake lp received.
 */
#include "platform/report/Printing.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextPrinter.h"
#include "tests/support/ImpressorasFalsas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace platform::report;

TEST(ReportPrinting, ChoosesThePrinterOrSaysThereIsNone)
{
    MemoryPrintQueue q;
    EXPECT_THROW(choosePrinter(q, ""), ReportError);
    // EXPECT_THROW discards the exception, so a second call is needed to read its message.
    try {
        choosePrinter(q, "");
    } catch (const ReportError& e) {
        EXPECT_STREQ(e.what(), "Nenhuma impressora está configurada neste computador.");
    }
    // With no default set, an empty request takes the first name; a default goes before list
    // order, and a name asked for goes before both.
    q.names = {"Epson", "Laser"};
    EXPECT_EQ(choosePrinter(q, ""), "Epson");
    q.fallback = "Laser";
    EXPECT_EQ(choosePrinter(q, ""), "Laser");
    EXPECT_EQ(choosePrinter(q, "Epson"), "Epson");
    EXPECT_THROW(choosePrinter(q, "Outra"), ReportError);
}

TEST(ReportPrinting, ReportsGoAsPdfAndSlipsRaw)
{
    MemoryPrintQueue q;
    q.names = {"Laser", "Matricial"};
    q.fallback = "Laser";
    ScopedPrintQueue use(q);
    Report r;
    r.title = "Ordem de Compra";
    r.detail().height = 5;
    r.detail().addLabel("x", 0, 0, 5, 5);
    // The empty printer and title are filled in on the way: the job arrives with the default
    // "Laser" and the report's own title.
    EXPECT_TRUE(printReport(r, PrintJob {"", 2, "", false}));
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
    // The literal is split before the 2 because "\x1B2" would be read as a single hex escape.
    EXPECT_EQ(q.sent[1].bytes.substr(0, 5),
              "\x1B@\x1B"
              "2\x1B");
    EXPECT_EQ(q.sent[1].pages, 0);
}

TEST(ReportPrinting, RunsProgramsWithoutAShell)
{
    std::string out;
    // printf reuses its format for each further argument, so the bars show where each one ended. A
    // shell would have split "a b" and expanded "$(x);".
    EXPECT_EQ(runProgram({"printf", "%s|", "a b", "$(x);"}, &out), 0);
    EXPECT_EQ(out, "a b|$(x);|");
    EXPECT_EQ(runProgram({"no-such-program-here"}, &out), -1);
}

TEST(ReportPrinting, ASlipsSetUpOffersThePrintersAndSendsOnlyWhenConfirmed)
{
    MemoryPrintQueue q({"Laser", "Matricial"}, "Laser");
    ScopedPrintQueue use(q);
    TextDocument slip;
    slip.open();
    slip.print(1, 1, "ROMANEIO");
    PrinterChoice offered;
    // Returning false cancels, but the proposal has already been copied out for the checks below.
    EXPECT_FALSE(slip.setup([&](PrinterChoice& c) {
        offered = c;
        return false;
    }));
    EXPECT_TRUE(q.sent.empty()) << "cancelled: nothing sent";
    EXPECT_EQ(offered.printers, (std::vector<std::string> {"Laser", "Matricial"}));
    EXPECT_EQ(offered.printer, "Laser") << "the default proposed";
    EXPECT_EQ(offered.copies, 1);

    EXPECT_TRUE(slip.setup([](PrinterChoice& c) {
        c.printer = "Matricial";
        c.copies = 3;
        return true;
    }));
    ASSERT_EQ(q.sent.size(), 1u);
    EXPECT_EQ(q.sent[0].job.printer, "Matricial");
    EXPECT_EQ(q.sent[0].job.copies, 3);
    EXPECT_TRUE(q.sent[0].job.raw);
    EXPECT_NE(q.sent[0].bytes.find("ROMANEIO"), std::string::npos);
    // the next set-up proposes the printer and copies chosen
    slip.setup([&](PrinterChoice& c) {
        offered = c;
        return false;
    });
    EXPECT_EQ(offered.printer, "Matricial");
    EXPECT_EQ(offered.copies, 3);

    q.names.clear();
    q.fallback.clear();
    bool asked = false;
    try {
        // The assignment inside the return records that the callback ran; the error must come
        // before the user is asked.
        slip.setup([&](PrinterChoice&) { return asked = true; });
        ADD_FAILURE() << "no printer: no set-up";
    } catch (const ReportError& e) {
        EXPECT_STREQ(e.what(), "Nenhuma impressora está configurada neste computador.");
    }
    EXPECT_FALSE(asked);
    EXPECT_EQ(q.sent.size(), 1u);
}

TEST(ReportPrinting, TheSystemQueueHandsARawSlipToLpWithThePrinterAndCopies)
{
    const auto dir = std::filesystem::temp_directory_path() / ("zepta-lp-" + std::to_string(::getpid()));
    {
        zepta::test::ImpressorasFalsas lp(dir, {"Laser", "Matricial"}, "Laser");
        CupsPrintQueue cups;
        EXPECT_EQ(cups.printers(), (std::vector<std::string> {"Laser", "Matricial"}));
        EXPECT_EQ(cups.defaultPrinter(), "Laser");
        ScopedPrintQueue use(cups);
        TextDocument slip;
        slip.title = "Romaneio de Abate";
        slip.open();
        slip.print(1, 1, "ROMANEIO");
        ASSERT_TRUE(slip.setup([](PrinterChoice& c) {
            c.printer = "Matricial";
            c.copies = 2;
            return true;
        }));
        const auto jobs = lp.Trabalhos();
        ASSERT_EQ(jobs.size(), 1u);
        // Arguments are recorded one to a line. Cutting at the last "--" leaves the options alone,
        // so what follows it is not compared.
        EXPECT_EQ(jobs[0].argumentos.substr(0, jobs[0].argumentos.rfind("--\n")),
                  "-d\nMatricial\n-n\n2\n-t\nRomaneio de Abate\n-o\nraw\n");
        EXPECT_EQ(jobs[0].bytes, slip.printerBytes());

        lp.Define({}, "");
        EXPECT_TRUE(cups.printers().empty());
        EXPECT_THROW(slip.setup([](PrinterChoice&) { return true; }), ReportError);
        EXPECT_EQ(lp.Trabalhos().size(), 1u);
    }
    std::filesystem::remove_all(dir);
}
