#include "module/common/U_ArquivoSeguro.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace zepta {

namespace {

bool TipoNaLista(const std::string& nome, std::initializer_list<const char*> lista)
{
    const std::size_t ponto = nome.rfind('.');
    if (ponto == std::string::npos)
        return false;
    std::string ext = nome.substr(ponto + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    for (const char* permitido : lista)
        if (ext == permitido)
            return true;
    return false;
}

} // namespace

std::string UltimoComponente(const std::string& caminho)
{
    const std::size_t corte = caminho.find_last_of("\\/:");
    return corte == std::string::npos ? caminho : caminho.substr(corte + 1);
}

std::string NomeArquivoSeguro(const std::string& nome)
{
    std::string ultimo = UltimoComponente(nome);
    for (char& c : ultimo)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f ||
            std::string_view("\"<>|?*").find(c) != std::string::npos)
            c = '_';
    while (!ultimo.empty() && (ultimo.back() == ' ' || ultimo.back() == '.'))
        ultimo.pop_back();
    return ultimo;
}

bool TipoCartaoPermitido(const std::string& nome)
{
    return TipoNaLista(nome, {"pdf", "png", "jpg", "jpeg", "gif", "bmp", "tif", "tiff"});
}

bool TipoAnexoPermitido(const std::string& nome)
{
    return TipoNaLista(
        nome,
        {"pdf", "png", "jpg", "jpeg", "gif", "bmp", "tif", "tiff", "txt", "xml", "csv", "docx", "xlsx", "odt", "ods"});
}

} // namespace zepta
