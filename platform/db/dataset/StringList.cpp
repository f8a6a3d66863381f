#include "platform/db/dataset/StringList.h"
#include "platform/db/dataset/Text.h"
#include <stdexcept>

namespace platform::db {

const std::string& StringList::operator[](int i) const
{
    if (i < 0 || i >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    return lines_[static_cast<size_t>(i)];
}

void StringList::SetStrings(int i, std::string line)
{
    (void)(*this)[i];
    lines_[static_cast<size_t>(i)] = std::move(line);
    changed();
}

int StringList::Add(std::string line)
{
    lines_.push_back(std::move(line));
    changed();
    return Count() - 1;
}

void StringList::Insert(int i, std::string line)
{
    if (i < 0 || i > Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    lines_.insert(lines_.begin() + i, std::move(line));
    changed();
}

void StringList::Delete(int i)
{
    (void)(*this)[i];
    lines_.erase(lines_.begin() + i);
    changed();
}

void StringList::Clear()
{
    lines_.clear();
    changed();
}

void StringList::Assign(const StringList& other)
{
    lines_ = other.lines_;
    changed();
}

void StringList::SetLines(std::vector<std::string> lines)
{
    lines_ = std::move(lines);
    changed();
}

std::string StringList::Text() const
{
    std::string out;
    for (const auto& l : lines_) {
        out += l;
        out += '\n';
    }
    return out;
}

void StringList::SetText(std::string_view text)
{
    lines_.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines_.emplace_back(line);
        start = end + 1;
    }
    changed();
}

int StringList::IndexOf(std::string_view line) const
{
    for (int i = 0; i < Count(); ++i)
        if (detail::equalsNoCase(lines_[static_cast<size_t>(i)], line))
            return i;
    return -1;
}

int StringList::IndexOfContaining(std::string_view part, int from) const
{
    for (int i = std::max(from, 0); i < Count(); ++i)
        if (lines_[static_cast<size_t>(i)].find(part) != std::string::npos)
            return i;
    return -1;
}

int StringList::LastIndexOfContaining(std::string_view part) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (lines_[static_cast<size_t>(i)].find(part) != std::string::npos)
            return i;
    return -1;
}

std::string StringList::Names(int i) const
{
    const std::string& l = (*this)[i];
    size_t eq = l.find('=');
    return eq == std::string::npos ? std::string() : l.substr(0, eq);
}

std::string StringList::ValueFromIndex(int i) const
{
    const std::string& l = (*this)[i];
    size_t eq = l.find('=');
    return eq == std::string::npos ? std::string() : l.substr(eq + 1);
}

int StringList::IndexOfName(std::string_view name) const
{
    for (int i = 0; i < Count(); ++i) {
        const std::string& l = lines_[static_cast<size_t>(i)];
        size_t eq = l.find('=');
        if (eq != std::string::npos && detail::equalsNoCase(std::string_view(l).substr(0, eq), name))
            return i;
    }
    return -1;
}

std::string StringList::Values(std::string_view name) const
{
    int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void StringList::SetValues(std::string_view name, std::string_view value)
{
    int i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    std::string line = std::string(name) + "=" + std::string(value);
    if (i >= 0)
        SetStrings(i, std::move(line));
    else
        Add(std::move(line));
}

} // namespace platform::db
