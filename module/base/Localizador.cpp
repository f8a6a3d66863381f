/*
 * Parses an INI text into a list of languages, each with its name-to-text map, and answers lookups
 * from the chosen one. A load leaves no language chosen and the localizer inactive, so a caller
 * picks an index and then activates it, in that order, because activation needs a chosen index.
 * Until then a lookup returns the caller's fallback.
 */
#include "module/base/Localizador.h"

#include "platform/sys/Text.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace zepta::base {

using platform::sys::trim;

void TcxLocalizer::LoadFromFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + file.string());
    std::vector<Language> languages;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        // A byte-order mark may open the file.
        if (std::exchange(first, false) && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        const std::string t = trim(line);
        if (t.empty() || t[0] == ';')
            continue;
        if (t.front() == '[' && t.back() == ']') {
            languages.push_back({trim(t.substr(1, t.size() - 2)), {}});
            continue;
        }
        const auto eq = t.find('=');
        if (eq == std::string::npos || languages.empty())
            continue;
        languages.back().texts[trim(t.substr(0, eq))] = trim(t.substr(eq + 1));
    }
    // Replaced only once the whole file is parsed, so a failed open keeps the previous languages
    // and choice.
    languages_ = std::move(languages);
    index_ = -1;
    active_ = false;
}

void TcxLocalizer::SetLanguageIndex(int index)
{
    if (languages_.empty()) {
        index_ = -1;
        active_ = false;
        return;
    }
    // With three languages, 7 becomes 2 and -4 becomes 0.
    index_ = std::min(std::max(index, 0), LanguageCount() - 1);
}

std::string TcxLocalizer::Text(const std::string& name, const std::string& fallback) const
{
    if (!active_ || index_ < 0)
        return fallback;
    const auto& texts = languages_[std::size_t(index_)].texts;
    const auto it = texts.find(name);
    return it == texts.end() ? fallback : it->second;
}

} // namespace zepta::base
