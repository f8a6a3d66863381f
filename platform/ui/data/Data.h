#pragma once
// Data-aware controls, grids and the planner calendar in one include.
#include "platform/ui/data/CtrlGrid.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"
#include "platform/ui/data/GridView.h"
#include "platform/ui/data/Planner.h"
