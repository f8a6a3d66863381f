// Every test binary works in a temporary folder of its own, removed when the binary ends: what the
// code under test leaves in the temporary folder for another program (a card written for its
// viewer, a report for the mail program) goes with it instead of piling up in the machine's one.
// Programs the tests start inherit it through TMPDIR.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

class PastaDosTestes {
public:
    PastaDosTestes()
        : dono_(::getpid())
    {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec)
            base = "/tmp";
        std::string nome = (base / "zepta-testes-XXXXXX").string();
        if (!::mkdtemp(nome.data()))
            return; // the tests then use the machine's folder
        pasta_ = nome;
        ::setenv("TMPDIR", pasta_.c_str(), 1);
    }
    ~PastaDosTestes()
    {
        // A forked child that exits normally leaves the folder to its parent.
        if (pasta_.empty() || ::getpid() != dono_)
            return;
        std::error_code ec;
        std::filesystem::remove_all(pasta_, ec);
    }
    PastaDosTestes(const PastaDosTestes&) = delete;
    PastaDosTestes& operator=(const PastaDosTestes&) = delete;

private:
    pid_t dono_;
    std::string pasta_;
};

const PastaDosTestes pasta;

} // namespace
