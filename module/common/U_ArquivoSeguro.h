#pragma once
// Opening a file stored in the database safely: its stored name cut to a safe last component, and
// the short lists of document and picture types that may be handed to the program the desktop
// associates with them.
#include <string>

namespace zepta {

// A chosen file's name without its folders: everything up to the last "\", "/" or ":" dropped.
std::string UltimoComponente(const std::string& caminho);
// The stored name reduced to its last component (everything up to the last "\", "/" or ":"
// dropped), each character a file name cannot hold (control characters, the double quote,
// < > | ? *) replaced by "_", trailing blanks and dots dropped; empty when nothing safe is left
// (an empty name or one of dots only).
std::string NomeArquivoSeguro(const std::string& nome);
// A PDF or a picture.
bool TipoCartaoPermitido(const std::string& nome);
// A document or picture an attachment may be: PDF, pictures, plain text, XML and CSV, and the
// office formats without macros.
bool TipoAnexoPermitido(const std::string& nome);

} // namespace zepta
