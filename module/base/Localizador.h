#pragma once
// The grid localizer: the grids' own texts (group-by box, filter captions, ...) in the
// languages of a localizer file. The file is an INI text: each section is one language, in file
// order, holding name=text lines. Inactive until a file is loaded and a language chosen.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zepta::base {

class TcxLocalizer {
public:
    // Reads the file (throws std::runtime_error when it cannot be opened).
    void LoadFromFile(const std::filesystem::path& file);
    int LanguageCount() const { return static_cast<int>(languages_.size()); }
    const std::string& LanguageName(int index) const { return languages_.at(std::size_t(index)).name; }
    // 0-based; -1 when none is chosen.
    int LanguageIndex() const { return index_; }
    // Chooses a language; an index past the last chooses the last one.
    void SetLanguageIndex(int index);
    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active && index_ >= 0; }
    // The text of a name in the chosen language while active; `fallback` otherwise.
    std::string Text(const std::string& name, const std::string& fallback) const;

private:
    struct Language {
        std::string name;
        std::map<std::string, std::string> texts;
    };
    std::vector<Language> languages_;
    int index_ = -1;
    bool active_ = false;
};

} // namespace zepta::base
