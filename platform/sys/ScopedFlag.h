#pragma once
// A flag raised for the length of a scope: true from here, false again when the scope is left,
// by a return or an exception alike (a step that must not run again inside itself, a state
// other steps read while it lasts).

namespace platform::sys {

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
};

} // namespace platform::sys
