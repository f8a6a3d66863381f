#include "module/common/U_TextoSQL.h"

namespace zepta {

std::string NomeEntreAspas(const std::string& nome)
{
    std::string r = "\"";
    for (char c : nome) {
        r += c;
        if (c == '"')
            r += '"';
    }
    return r + "\"";
}

std::string PadraoLike(const std::string& texto, PosicaoLike posicao)
{
    switch (posicao) {
    case PosicaoLike::Iniciado:
        return texto + "%";
    case PosicaoLike::Finalizado:
        return "%" + texto;
    case PosicaoLike::Contendo:
        break;
    }
    return "%" + texto + "%";
}

} // namespace zepta
