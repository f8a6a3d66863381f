/*
 * Sends reports and ready-made bytes to a printer by running the lpstat and lp programs.
 * printReport lays a report out and passes the pages to printDocument, which writes them to a
 * temporary PDF; printBytes does the same with bytes it is given. Both settle the printer through
 * choosePrinter, then submit to whatever queue printQueue() returns at that moment. That queue is
 * process-wide state kept in current(), which ScopedPrintQueue swaps for as long as it lives.
 */
#include "platform/report/Printing.h"
#include "platform/report/Render.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::report {

// The child's output and errors share one pipe, which is drained to its end before waitpid:
// waiting first could hang both processes once the child fills the pipe. Besides a failed start,
// -1 stands for an empty argv, a failed pipe and a child ended by a signal.
int runProgram(const std::vector<std::string>& argv, std::string* output)
{
    if (argv.empty())
        return -1;
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    // A program that asks a question on standard input reads end of file here instead of waiting
    // for an answer.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to close its writing end before it reads, or the pipe would still have a
    // writer and read would not report end of file.
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            out.append(buf, static_cast<std::size_t>(n));
        }
    }
    close(fds[0]);
    if (rc != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (output)
        *output = std::move(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A failing lpstat counts as having no printers. Empty lines are dropped and a last line without a
// newline is kept, so "A\n\nB" gives A and B.
std::vector<std::string> CupsPrintQueue::printers()
{
    std::string out;
    if (runProgram({"lpstat", "-e"}, &out) != 0)
        return {};
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t nl = out.find('\n', start);
        std::string line = out.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty())
            names.push_back(line);
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return names;
}

std::string CupsPrintQueue::defaultPrinter()
{
    std::string out;
    if (runProgram({"lpstat", "-d"}, &out) != 0)
        return {};
    // "system default destination: NAME"; anything else means there is none.
    auto colon = out.find("destination: ");
    if (colon == std::string::npos)
        return {};
    // 13 is the length of "destination: ", so "destination: Office\n" leaves "Office" once the
    // trailing newline is trimmed.
    std::string name = out.substr(colon + 13);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r' || name.back() == ' '))
        name.pop_back();
    return name;
}

void CupsPrintQueue::submit(const std::string& file, const PrintJob& job)
{
    std::vector<std::string> argv {"lp", "-d", job.printer, "-n", std::to_string(job.copies < 1 ? 1 : job.copies)};
    if (!job.title.empty()) {
        argv.push_back("-t");
        argv.push_back(job.title);
    }
    if (job.raw) {
        argv.push_back("-o");
        argv.push_back("raw");
    }
    // Ends the options, so that a file name starting with a dash is not read as one.
    argv.push_back("--");
    argv.push_back(file);
    std::string out;
    int rc = runProgram(argv, &out);
    // A negative result means lp did not run to a normal exit; a positive one is lp's own status,
    // and then its output explains the failure.
    if (rc != 0)
        throw ReportError("Falha ao enviar para a impressora " + job.printer + ": " +
                          (rc < 0 ? std::string("lp não está disponível") : out));
}

// Reads the content during the call, since the caller may delete the file afterwards. A file that
// does not open is still recorded, with no bytes and 0 pages.
void MemoryPrintQueue::submit(const std::string& file, const PrintJob& job)
{
    std::string bytes;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char buf[65536];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            bytes.append(buf, n);
        std::fclose(f);
    }
    const int pages = bytes.rfind("%PDF-", 0) == 0 ? pdfPageCount(bytes) : 0;
    sent.push_back({job, std::move(bytes), pages});
}

int pdfPageCount(const std::string& pdf)
{
    int pages = 0;
    for (const char* key : {"/Type /Page", "/Type/Page"})
        for (std::size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1)) {
            const std::size_t next = at + std::strlen(key);
            // The character after the key must not be a letter or digit, which keeps the page
            // tree's "/Type /Pages" out of the count.
            if (next >= pdf.size() || !std::isalnum(static_cast<unsigned char>(pdf[next])))
                ++pages;
        }
    return pages;
}

namespace {
// Returns a reference to the pointer itself, so ScopedPrintQueue can replace the queue through it.
// The CUPS queue is the one in place at the start.
PrintQueue*& current()
{
    static CupsPrintQueue cups;
    static PrintQueue* queue = &cups;
    return queue;
}

// Owns a file on disk for the length of a scope. The destructor uses the error_code form of
// remove, so a file already gone does not raise an exception.
class TempFile {
public:
    explicit TempFile(const std::string& suffix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zepta-print-XXXXXX").string() + suffix;
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        // mkstemps fills in the X's inside the buffer, hence the writable copy, and needs the
        // suffix length to find them. It also creates the file, which reserves the name after the
        // descriptor is closed.
        int fd = mkstemps(buf.data(), static_cast<int>(suffix.size()));
        if (fd < 0)
            throw ReportError("cannot create a temporary file for printing");
        close(fd);
        path_ = buf.data();
    }
    ~TempFile()
    {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
} // namespace

PrintQueue& printQueue() { return *current(); }
// The queue is kept by address and must outlive this object. Nested scopes have to end in reverse
// order, as each puts back the queue it found.
ScopedPrintQueue::ScopedPrintQueue(PrintQueue& queue)
    : previous_(current())
{
    current() = &queue;
}
ScopedPrintQueue::~ScopedPrintQueue() { current() = previous_; }

// A printer asked for by name must be in the queue's list: an unknown name throws and does not
// fall back to the default. With no name given, the default comes first, then the first printer
// listed.
std::string choosePrinter(PrintQueue& queue, const std::string& wanted)
{
    auto names = queue.printers();
    if (!wanted.empty()) {
        for (auto& n : names)
            if (n == wanted)
                return n;
        if (names.empty())
            throw ReportError("Nenhuma impressora está configurada neste computador.");
        throw ReportError("A impressora \"" + wanted + "\" não está configurada neste computador.");
    }
    std::string d = queue.defaultPrinter();
    if (!d.empty())
        return d;
    if (!names.empty())
        return names.front();
    throw ReportError("Nenhuma impressora está configurada neste computador.");
}

// More lenient than choosePrinter: with printers A and B, default B and C wanted, it proposes B
// and does not throw.
PrinterChoice offerPrinters(PrintQueue& queue, const std::string& wanted, int copies)
{
    PrinterChoice c;
    c.printers = queue.printers();
    c.copies = copies < 1 ? 1 : copies;
    bool known = false;
    for (auto& n : c.printers)
        known = known || n == wanted;
    c.printer = known ? wanted : queue.defaultPrinter();
    if (c.printer.empty() && !c.printers.empty())
        c.printer = c.printers.front();
    if (c.printer.empty())
        throw ReportError("Nenhuma impressora está configurada neste computador.");
    // The default may be missing from the list, so it is put in front; the proposed printer is
    // then among those offered.
    if (std::find(c.printers.begin(), c.printers.end(), c.printer) == c.printers.end())
        c.printers.insert(c.printers.begin(), c.printer);
    return c;
}

void printBytes(const std::string& bytes, const PrintJob& job, const std::string& suffix)
{
    PrintQueue& queue = printQueue();
    PrintJob j = job;
    j.printer = choosePrinter(queue, job.printer);
    TempFile tmp(suffix);
    FILE* f = std::fopen(tmp.path().c_str(), "wb");
    if (!f)
        throw ReportError("cannot write the print file");
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose writes out what is still buffered, so its result counts too. It stands before ok in
    // the condition so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        throw ReportError("cannot write the print file");
    queue.submit(tmp.path(), j);
}

void printDocument(const Document& document, const PrintJob& job)
{
    PrintQueue& queue = printQueue();
    PrintJob j = job;
    j.printer = choosePrinter(queue, job.printer);
    if (j.title.empty())
        j.title = document.title;
    TempFile tmp(".pdf");
    writePdf(document, tmp.path());
    queue.submit(tmp.path(), j);
}

bool printReport(Report& report, const PrintJob& job, const LayoutOptions& options)
{
    choosePrinter(printQueue(), job.printer); // no printer: say so before laying anything out
    auto measurer = makeCairoMeasurer();
    Document doc = layout(report, *measurer, options);
    if (doc.pages.empty())
        return false;
    printDocument(doc, job);
    return true;
}

} // namespace platform::report
