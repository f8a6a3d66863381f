#pragma once
// Printing through the system's print queue (CUPS): `lpstat` to find the printers and `lp` to
// hand a file over, both run with an argument list, never through a shell. Tests install a
// queue of their own with ScopedPrintQueue.
#include "platform/report/Layout.h"
#include <memory>
#include <string>
#include <vector>

namespace platform::report {

struct PrintJob {
    std::string printer; // empty: the system's default printer
    int copies = 1;
    std::string title;
    bool raw = false; // bytes for the printer as they are (text printers)
};

class PrintQueue {
public:
    virtual ~PrintQueue() = default;
    virtual std::vector<std::string> printers() = 0;
    virtual std::string defaultPrinter() = 0; // empty: none
    // Hands the file to the queue; the file may be deleted once this returns.
    virtual void submit(const std::string& file, const PrintJob& job) = 0;
};

class CupsPrintQueue : public PrintQueue {
public:
    std::vector<std::string> printers() override;
    std::string defaultPrinter() override;
    void submit(const std::string& file, const PrintJob& job) override;
};

// A queue in memory, for tests: the printers it is given, and every job handed to it with the
// file's bytes and, for a PDF, its number of pages.
class MemoryPrintQueue : public PrintQueue {
public:
    MemoryPrintQueue() = default;
    MemoryPrintQueue(std::vector<std::string> printers, std::string defaultPrinter)
        : names(std::move(printers))
        , fallback(std::move(defaultPrinter))
    {
    }
    std::vector<std::string> names;
    std::string fallback;
    struct Sent {
        PrintJob job;
        std::string bytes;
        int pages = 0;
    };
    std::vector<Sent> sent;
    std::vector<std::string> printers() override { return names; }
    std::string defaultPrinter() override { return fallback; }
    void submit(const std::string& file, const PrintJob& job) override;
};

// The page objects of a PDF file's bytes.
int pdfPageCount(const std::string& pdf);

PrintQueue& printQueue();
class ScopedPrintQueue {
public:
    explicit ScopedPrintQueue(PrintQueue& queue);
    ~ScopedPrintQueue();
    ScopedPrintQueue(const ScopedPrintQueue&) = delete;
    ScopedPrintQueue& operator=(const ScopedPrintQueue&) = delete;

private:
    PrintQueue* previous_;
};

// The printer a job goes to: the one asked for when the queue knows it, else the default.
// Throws ReportError with a message for the user when there is none.
std::string choosePrinter(PrintQueue& queue, const std::string& wanted);

// What a print dialog offers and then holds the person's choice: the queue's printers, the
// printer proposed (then chosen) and the number of copies.
struct PrinterChoice {
    std::vector<std::string> printers;
    std::string printer;
    int copies = 1;
};
// The queue's printers with `wanted` proposed (else the default, else the first). Throws
// ReportError with a message for the user when the queue has no printer.
PrinterChoice offerPrinters(PrintQueue& queue, const std::string& wanted, int copies = 1);

// Lays the report out, writes it as a temporary PDF and hands it to the queue. A report that
// prints nothing sends nothing and returns false.
bool printReport(Report& report, const PrintJob& job, const LayoutOptions& options = {});
void printDocument(const Document& document, const PrintJob& job);
// Hands bytes to the queue through a temporary file.
void printBytes(const std::string& bytes, const PrintJob& job, const std::string& suffix);

// Runs a program found on the PATH with the given arguments (argv[0] is the program), without
// a shell; collects its standard output and error. Returns the exit status, -1 when it could not start.
int runProgram(const std::vector<std::string>& argv, std::string* output);

} // namespace platform::report
