#pragma once
// The small HTML subset that planner notes are written in, turned into lines of styled runs the
// front end paints: <P align="center|left|right" bgcolor=...> paragraphs, <B> <I> <U>,
// <FONT color=... bgcolor=...> with colour names ("clRed", "red") or "#RRGGBB", <BR> line breaks
// and the entities &amp; &lt; &gt; &quot; &nbsp;. Unknown tags are skipped. A text without any
// tag is plain: its CR LF (or LF) ends a line.
#include "platform/ui/Control.h"
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

struct NoteRun {
    std::string text;
    bool bold = false, italic = false, underline = false;
    std::optional<Color> color; // the item's font colour when absent
    std::optional<Color> background;
    bool operator==(const NoteRun&) const = default;
};

struct NoteLine {
    Alignment alignment = Alignment::LeftJustify;
    std::optional<Color> background; // the paragraph's
    std::vector<NoteRun> runs;
    std::string Text() const; // the runs' texts joined
};

std::vector<NoteLine> ParseNoteText(const std::string& text);
// The lines' texts joined with "\n".
std::string NotePlainText(const std::string& text);
// "clRed", "red", "#FF0000" -> colour; nullopt when not a colour.
std::optional<Color> ParseNoteColor(const std::string& text);

} // namespace platform::ui
