#pragma once
// A folder of its own in the temporary folder, removed with everything in it at the end of the
// scope: the order's PDFs stay on no shared disk place.
#include "platform/sys/Files.h"

#include <filesystem>
#include <system_error>

namespace zepta {

class PastaPrivada {
public:
    PastaPrivada()
        : caminho(platform::sys::createTempDirectory("zepta-oc-"))
    {
    }
    ~PastaPrivada()
    {
        std::error_code ignorado;
        std::filesystem::remove_all(caminho, ignorado);
    }
    PastaPrivada(const PastaPrivada&) = delete;
    PastaPrivada& operator=(const PastaPrivada&) = delete;
    const std::filesystem::path caminho;
};

} // namespace zepta
