#include "platform/sys/Lease.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace platform::sys {

namespace {

// Why the system refused the file, as whoever looks after the folder can act on it.
std::string motivo(int erro)
{
    switch (erro) {
    case EISDIR:
        return "há uma pasta com esse nome no lugar do arquivo; remova-a ou dê a ela outro nome";
    case EACCES:
    case EPERM:
        return "este usuário não tem permissão de leitura e gravação no arquivo ou na pasta; peça a quem "
               "administra o banco de dados que dê essa permissão";
    case EROFS:
        return "a pasta está num disco ou numa montagem só de leitura";
    case ENOSPC:
    case EDQUOT:
        return "o disco da pasta está cheio; libere espaço";
    case ENOENT:
    case ENOTDIR:
        return "a pasta não existe mais; verifique a pasta do banco de dados informada";
    case EMFILE:
    case ENFILE:
        return "há arquivos demais abertos neste computador; feche outros programas e tente de novo";
    case ENOLCK:
    case EINVAL:
    case EOPNOTSUPP:
        return "o sistema de arquivos da pasta não oferece travas de arquivo; use uma pasta num disco local";
    default:
        return "o sistema recusou o arquivo (erro " + std::to_string(erro) + ")";
    }
}

// The file named by its own name and its folder's, never the whole path.
[[noreturn]] void falha(const char* oQue, const std::string& path, int erro)
{
    const std::filesystem::path p(path);
    std::string pasta = p.parent_path().filename().string();
    throw std::runtime_error(std::string("Não foi possível ") + oQue + " o arquivo de controle " +
                             p.filename().string() + (pasta.empty() ? std::string() : " da pasta " + pasta) + ": " +
                             motivo(erro) + ".");
}

bool mesmoArquivo(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

// An open-file-description lock on the key's byte: it belongs to this object's own opening of
// the file, so a second opening in the same process conflicts with it as another process does,
// and closing some other opening of the file leaves it alone. A lock is worth something only on
// the file that is at the path, which every other taker opens: when the file was removed or
// replaced between the opening and the lock, it is taken again on the one now there.
std::optional<Lease> Lease::tryTake(const std::string& path, std::uint64_t key)
{
    constexpr int kTentativas = 100;
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            falha("abrir", path, errno);
        struct flock l { };
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = static_cast<off_t>(key);
        l.l_len = 1;
        if (::fcntl(fd, F_OFD_SETLK, &l) != 0) {
            const int erro = errno;
            ::close(fd);
            if (erro == EAGAIN || erro == EACCES)
                return std::nullopt;
            falha("travar", path, erro);
        }
        struct stat aberto {
        }, noCaminho {};
        if (::fstat(fd, &aberto) != 0) {
            const int erro = errno;
            ::close(fd);
            falha("abrir", path, erro);
        }
        if (::stat(path.c_str(), &noCaminho) == 0 && mesmoArquivo(aberto, noCaminho))
            return Lease(fd);
        ::close(fd); // removed or replaced meanwhile: the lock would tell nobody
    }
    throw std::runtime_error("Não foi possível travar o arquivo de controle " +
                             std::filesystem::path(path).filename().string() +
                             ": ele é removido ou trocado a cada tentativa; verifique quem mexe na pasta do banco de "
                             "dados.");
}

Lease::Lease(Lease&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
{
}

Lease& Lease::operator=(Lease&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Lease::~Lease()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace platform::sys
