// The shortcut table's key texts: which words become key caps and which stay small grey words.
#include "tolvo-editor/views/ui/shortcut_keys.h"

#include <gtest/gtest.h>

namespace {

using editor::ui::KeyWord;

TEST(ShortcutKeys, WordsAndCaps)
{
    struct Case {
        std::string keys;
        std::vector<KeyWord> words;
    };
    const std::vector<Case> cases = {
        {"Ctrl + S", {{"Ctrl", true}, {"+", false}, {"S", true}}},
        {"RMB drag", {{"RMB", true}, {"drag", false}}},
        {"Space / C", {{"Space", true}, {"/", false}, {"C", true}}},
        {"Escape Delete1", {{"Escape", true}, {"Delete1", false}}}, // 6 characters a cap, 7 grey text
        {"Entrée", {{"Entrée", true}}},                                // 6 characters in 7 bytes
        {"Drag", {{"Drag", true}}},                                    // only the word "drag" itself is grey
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor::ui::key_words(c.keys), c.words) << c.keys;
}

} // namespace
