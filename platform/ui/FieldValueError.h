#pragma once
// A value a person typed that a control or its field cannot take, named by the caption the screen
// shows for it.
#include <functional>
#include <stdexcept>
#include <string>

namespace platform::ui {

// A value a control cannot write into its field (too long, not a number, not a date), naming the
// field.
struct FieldValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs the reading or writing of a person's value: a value that does not convert is refused with
// its message, the value and the caption the screen shows for the field (an editor's label, a
// grid column's title): 'Número inválido: DP (campo "Valor Comissão")'. Without a caption the
// message stays as it is.
void WriteNamingCaption(const std::string& caption, const std::function<void()>& write);

} // namespace platform::ui
