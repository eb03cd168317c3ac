#pragma once
// The shortcut table's keys column: a key text split into key caps and small grey words ("drag", "+", "/", and
// words too long for a cap), and the table's rows of keys and descriptions.
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::ui {

// One word of a key text and whether it is drawn as a key cap.
struct KeyWord {
    std::string text;
    bool cap = false;
    bool operator==(const KeyWord&) const = default;
};
// The words of a key text (split at each single space; an empty piece stays a word of its own); "drag", "+" and "/"
// and words of 7 or more characters (counted as characters, not bytes) are grey words, every other word a cap.
std::vector<KeyWord> key_words(std::string_view keys);

// Draws the words of a key text left to right on one line.
void shortcut_keys(std::string_view keys);
// One grid row per (keys, description) pair: the keys, then the description in grey; each row ends its grid row.
void shortcut_rows(std::span<const std::pair<std::string, std::string>> rows);

} // namespace editor::ui
