#pragma once
// The silent abort: ends the current event or step without a message. The event boundary of the
// form layer swallows it; every other exception reaches the application's exception handler.
#include <exception>

namespace platform::sys {

struct SilentAbort : std::exception {
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Raises the silent abort, as the module's rules do after showing their refusal message.
[[noreturn]] inline void Abort() { throw SilentAbort(); }

} // namespace platform::sys
