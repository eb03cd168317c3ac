// Right-to-left text turned into what the GUI draws from left to right: runs in their visual order, Arabic letters
// in their joined presentation forms, everything else as it was.
#include "tolvo-editor/gui/visual_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VisualText, RightToLeftRunsAreJoinedAndReversedAndTheRestKeptAsTyped)
{
    struct Case {
        const char* what;
        std::string logical;
        std::string visual;
    };
    const Case cases[] = {
        { "Latin", "Omar Ali", "Omar Ali" },
        { "Cyrillic and Greek", "Жанна Αλέξης", "Жанна Αλέξης" },
        { "empty", "", "" },
        // ع م ر: initial, medial and final forms, the last letter leftmost.
        { "an Arabic word", "عمر", "\uFEAE\uFEE4\uFECB" },
        // س ل ا م: lam and alef become one ligature; meem after alef stands alone.
        { "lam with alef", "سلام", "\uFEE1\uFEFC\uFEB3" },
        { "letters that do not join", "دار", "\uFEAD\uFE8D\uFEA9" },
        { "Hebrew, reversed without shaping", "שלום", "\u05DD\u05D5\u05DC\u05E9" },
        // A Latin first letter makes the line left to right: the Latin runs keep their places and order, and a number
        // after an Arabic word is read with it, on its left.
        { "Arabic inside a Latin line", "Bot عمر 2", "Bot 2 \uFEAE\uFEE4\uFECB" },
        { "Latin after Arabic in a Latin line", "Bot عمر Ali", "Bot \uFEAE\uFEE4\uFECB Ali" },
        // An Arabic first letter makes it right to left: the Latin run moves to the left, still read forwards.
        { "Latin inside an Arabic line", "عمر Bot", "Bot \uFEAE\uFEE4\uFECB" },
        { "brackets in an Arabic line turn", "(عمر)", "(\uFEAE\uFEE4\uFECB)" },
        { "each line on its own", "عمر\nOmar", "\uFEAE\uFEE4\uFECB\nOmar" },
        // A cut sequence stands for one replacement sign, as the atlas draws it.
        { "a broken byte", "ع\xD9", "\uFFFD\uFEC9" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editor::gui::visual_text(c.logical), c.visual) << c.what;
        EXPECT_EQ(editor::gui::has_right_to_left(c.logical), c.logical != c.visual) << c.what;
    }
}

} // namespace
