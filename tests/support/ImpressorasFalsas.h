#pragma once
// Stand-ins for the system's print commands: `lpstat` and `lp` written into a folder put first
// on the PATH while the object lives, so the real print queue runs as it does on a desktop. The
// printers listed, the default one and every job handed over (its arguments and the file's bytes)
// live in that folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zepta::test {

class ImpressorasFalsas {
public:
    struct Trabalho {
        std::string argumentos; // lp's arguments, one a line
        std::string bytes; // the file handed over
    };

    // `pasta` is made when missing; `impressoras` are listed by `lpstat -e`, `padrao` by `lpstat -d`.
    ImpressorasFalsas(const std::filesystem::path& pasta, const std::vector<std::string>& impressoras,
                      const std::string& padrao)
        : pasta_(pasta)
    {
        std::filesystem::create_directories(pasta_ / "trabalhos");
        Define(impressoras, padrao);
        const std::string p = pasta_.string();
        Escreve("lpstat",
                "#!/bin/sh\n"
                "case \"$1\" in\n"
                "  -e) cat '" +
                    p +
                    "/impressoras' ;;\n"
                    "  -d) if [ -s '" +
                    p + "/padrao' ]; then echo \"system default destination: $(cat '" + p +
                    "/padrao')\"; else echo 'no system default destination'; fi ;;\n"
                    "esac\n");
        Escreve("lp",
                "#!/bin/sh\n"
                "n=$(ls '" +
                    p +
                    "/trabalhos' | wc -l)\n"
                    "printf '%s\\n' \"$@\" > '" +
                    p +
                    "/trabalhos/'$n.args\n"
                    "for a in \"$@\"; do f=\"$a\"; done\n"
                    "cp \"$f\" '" +
                    p + "/trabalhos/'$n.prn\n");
        const char* antes = std::getenv("PATH");
        caminhoAntes_ = antes ? antes : "";
        ::setenv("PATH", (p + ":" + caminhoAntes_).c_str(), 1);
    }
    ~ImpressorasFalsas() { ::setenv("PATH", caminhoAntes_.c_str(), 1); }
    ImpressorasFalsas(const ImpressorasFalsas&) = delete;
    ImpressorasFalsas& operator=(const ImpressorasFalsas&) = delete;

    void Define(const std::vector<std::string>& impressoras, const std::string& padrao)
    {
        std::ofstream lista(pasta_ / "impressoras", std::ios::trunc);
        for (const std::string& i : impressoras)
            lista << i << "\n";
        std::ofstream(pasta_ / "padrao", std::ios::trunc) << padrao;
    }

    // The jobs handed to `lp`, in order.
    std::vector<Trabalho> Trabalhos() const
    {
        std::vector<Trabalho> lista;
        for (int n = 0;; ++n) {
            const auto base = pasta_ / "trabalhos" / std::to_string(n);
            if (!std::filesystem::exists(base.string() + ".args"))
                return lista;
            lista.push_back({Le(base.string() + ".args"), Le(base.string() + ".prn")});
        }
    }

private:
    static std::string Le(const std::string& arquivo)
    {
        std::ifstream in(arquivo, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Escreve(const char* nome, const std::string& texto)
    {
        const auto arquivo = pasta_ / nome;
        std::ofstream(arquivo, std::ios::trunc) << texto;
        std::filesystem::permissions(arquivo, std::filesystem::perms::owner_all);
    }
    std::filesystem::path pasta_;
    std::string caminhoAntes_;
};

} // namespace zepta::test
