#include "module/purchase_orders/order/U_ColunasRelatorio.h"

namespace zepta::purchase_orders {

namespace rpt = platform::report;

rpt::BandRow ParRelatorio(const char* rotulo, const std::string& nomeRotulo, const char* campo, double largura,
                          const char* formato)
{
    return {.caption = rotulo,
            .field = campo,
            .width = largura,
            .displayFormat = formato,
            .captionName = nomeRotulo,
            .fieldName = std::string("fld") + campo};
}

rpt::BandRow NaMesmaLinha(rpt::BandRow r)
{
    r.sameLine = true;
    return r;
}

} // namespace zepta::purchase_orders
