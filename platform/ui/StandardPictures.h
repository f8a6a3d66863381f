#pragma once
// Pictures of the toolkit's own set, by name, for buttons that have no picture file of their
// own: "apply" (a step done), "cancel", "ok" (an approval), "calculate", "back" (an undo), "blank"
// (nothing to see, 16 x 16).
#include "platform/ui/Control.h"

#include <string>

namespace platform::ui {

inline constexpr const char* kPrefixoFiguraPadrao = "standard:";

inline Picture StandardPicture(const std::string& name) { return Picture {kPrefixoFiguraPadrao + name, {}}; }

} // namespace platform::ui
