#pragma once
// The record every arena check writes into, and the map through which checks resolve references by Id.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace arena::validate {

// The bytes of one problem or warning kept. A line quotes texts of the document (ids, references to them, names of
// members), and an arena may give thousands of lines: a longer one is cut, a whole character at a time, with "…".
inline constexpr std::size_t most_finding_bytes = 1024;

// `text` cut to most_finding_bytes.
std::string finding_text(std::string text);

// Problems make an arena invalid and are always collected; warnings are remarks on a valid arena, collected only
// when `warnings` is present. Checks only append; the order of the texts is the order of the checks and, within a
// check, of the objects in the document.
struct Findings {
    std::vector<std::string> problems;
    std::optional<std::vector<std::string>> warnings;

    // A record that collects problems only, or problems and warnings.
    static Findings problems_only() { return {}; }
    static Findings with_warnings() { return Findings { {}, std::vector<std::string>() }; }

    bool collects_warnings() const { return warnings.has_value(); }
    void problem(std::string text) { problems.push_back(finding_text(std::move(text))); }
    // Dropped when warnings are not collected.
    void warning(std::string text)
    {
        if (warnings)
            warnings->push_back(finding_text(std::move(text)));
    }
};

// Each Id of the arena's entities mapped to the kind word of its first holder ("spawn", "bot", "zone", "wall",
// "point", "path", "zeduva", "route", "world part", "prop", "target set", "event"). Ids are compared byte for byte;
// a blank Id is never entered. The texts refer into the arena the map was built from.
class IdMap {
public:
    // Enters `id` with `kind` unless the Id is blank or already entered; true when it was entered.
    bool enter(std::string_view id, std::string_view kind);
    // The kind word of the Id's first holder, or none.
    std::optional<std::string_view> kind_of(std::string_view id) const;
    // True when the Id is held by an entity of this kind word.
    bool is_existing(std::string_view id, std::string_view kind) const { return kind_of(id) == kind; }

private:
    std::unordered_map<std::string_view, std::string_view> kinds_;
};

} // namespace arena::validate
