#include "module/base/Localizador.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace zepta::base {

namespace {
std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\xEF\xBB\xBF");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
} // namespace

void TcxLocalizer::LoadFromFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + file.string());
    std::vector<Language> languages;
    std::string line;
    while (std::getline(in, line)) {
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
