#pragma once
// A list of text lines: the SQL of a query, the parameter list of a database component
// (name=value lines). Every change calls OnChange, so the owner can react (a query closes
// and rebuilds its parameters when its SQL changes).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

class StringList {
public:
    StringList() = default;
    StringList(std::initializer_list<std::string> lines)
        : lines_(lines)
    {
    }

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& operator[](int i) const;
    const std::string& Strings(int i) const { return (*this)[i]; }
    void SetStrings(int i, std::string line);

    int Add(std::string line);
    void Insert(int i, std::string line);
    void Delete(int i);
    void Clear();
    void Assign(const StringList& other);
    // Replaces every line at once: one change, however many lines.
    void SetLines(std::vector<std::string> lines);
    // The same, from a statement written as a table of literal lines.
    template <std::size_t N> void SetLines(const char* const (&lines)[N])
    {
        SetLines(std::vector<std::string>(lines, lines + N));
    }
    bool operator==(const StringList& o) const { return lines_ == o.lines_; }

    // Lines joined, each ended by a line break; SetText splits on "\n" (a "\r" before it is dropped).
    std::string Text() const;
    void SetText(std::string_view text);

    // Index of the first line equal to the text (case-insensitive, as the original list), or -1.
    int IndexOf(std::string_view line) const;
    // Index of the first (or last) line containing the text (case-sensitive), or -1.
    int IndexOfContaining(std::string_view part, int from = 0) const;
    int LastIndexOfContaining(std::string_view part) const;

    // name=value lines. Names are compared without regard to case.
    std::string Names(int i) const;
    std::string ValueFromIndex(int i) const;
    int IndexOfName(std::string_view name) const;
    std::string Values(std::string_view name) const; // "" when missing
    void SetValues(std::string_view name, std::string_view value); // "" removes the line

    const std::vector<std::string>& Lines() const { return lines_; }

    std::function<void()> OnChange;

private:
    void changed()
    {
        if (OnChange)
            OnChange();
    }
    std::vector<std::string> lines_;
};

} // namespace platform::db
