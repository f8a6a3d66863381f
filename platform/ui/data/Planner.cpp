#include "platform/ui/data/RowAccess.h"
