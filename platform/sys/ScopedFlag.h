#pragma once
// A value held for the length of a scope: set on entry, set to its value after when the scope is
// left, by a return or an exception alike (a step that must not run again inside itself, a state
// other steps read while it lasts, a dialog known while it shows).

namespace platform::sys {

template <class T> class ScopedValue {
public:
    ScopedValue(T& value, T during, T after)
        : value_(value)
        , after_(after)
    {
        value_ = during;
    }
    ~ScopedValue() { value_ = after_; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& value_;
    T after_;
};

// A flag raised for the length of a scope: true from here, false again when the scope is left.
class ScopedFlag : public ScopedValue<bool> {
public:
    explicit ScopedFlag(bool& flag)
        : ScopedValue<bool>(flag, true, false)
    {
    }
};

} // namespace platform::sys
