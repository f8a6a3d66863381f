#pragma once
// A refusal as a failed comparison prints it: its message and how it is shown.
#include "module/common/U_Recusa.h"

#include <ostream>

namespace zepta {

inline void PrintTo(const Recusa& r, std::ostream* os)
{
    *os << '"' << r.Mensagem << "\" (tipo " << static_cast<int>(r.Tipo);
    if (r.Caixa)
        *os << ", caixa \"" << r.Titulo << '"';
    *os << ", foco \"" << r.Foco << "\")";
}

} // namespace zepta
