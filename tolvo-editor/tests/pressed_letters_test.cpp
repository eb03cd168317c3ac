// The letters of key presses as the watcher saw them come, handed to the frames as the window system hands the same
// presses on: a spare key that a typing tool sets for each letter types what it carried when pressed, every other key
// keeps the window system's own lookup.
#include "tolvo-editor/gui/pressed_letters.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using editor::gui::PressedLetterLog;
using Taken = std::optional<std::optional<char32_t>>;

constexpr int spare = 8;
constexpr int key_a = 38;

TEST(PressedLetters, ASpareKeyTypesWhatItCarriedWhenPressedAndOtherKeysKeepTheirOwnLookup)
{
    PressedLetterLog log;
    // The tool sets the spare key for Ω, presses it, then sets it for 本 and presses it again, between the presses
    // an ordinary key: all three come before the frame looks any of them up.
    log.note_keymap_change(spare, 1);
    log.note_press(spare, U'\u03A9');
    log.note_keymap_change(spare, 1);
    log.note_press(key_a, U'a');
    log.note_press(spare, U'\u672C');
    log.note_keymap_change(spare, 1); // taken back
    EXPECT_EQ(log.take(spare), Taken(U'\u03A9'));
    EXPECT_EQ(log.take(key_a), Taken()) << "an ordinary key keeps the window system's lookup";
    EXPECT_EQ(log.take(spare), Taken(U'\u672C'));

    // Nothing is left over from those presses: the next press, whose entry held no letter, types none.
    log.note_press(spare, std::nullopt);
    EXPECT_EQ(log.take(spare), Taken(std::optional<char32_t>()));
}

TEST(PressedLetters, PressesThatNeverReachTheFramesAndPressesTakenBeforeTheWatcherSawThemLeaveNoTrace)
{
    PressedLetterLog log;
    log.note_keymap_change(spare, 1);
    // An input method kept the first press from the frames: the next press of the spare key takes its own letter.
    log.note_press(spare, U'x');
    log.note_press(key_a, U'a');
    log.note_press(spare, U'\u00E9');
    EXPECT_EQ(log.take(key_a), Taken());
    EXPECT_EQ(log.take(spare), Taken(U'\u00E9'));
    // The frames take a press before the watcher sees it: the window system's lookup, made at once, stands, and the
    // watcher's late note of it is not taken for the next press.
    EXPECT_EQ(log.take(spare), Taken());
    log.note_press(spare, U'\u00DF');
    log.note_press(spare, U'\u05E9');
    EXPECT_EQ(log.take(spare), Taken(U'\u05E9'));
}

TEST(PressedLetters, AWholeLayoutLoadedIsNoSpareKeyAndTheLogStaysWithinItsLimit)
{
    PressedLetterLog log;
    log.note_keymap_change(8, 248); // another layout: every key at once
    log.note_press(key_a, U'q');
    EXPECT_EQ(log.take(key_a), Taken());

    // Presses the frames never take (the window lost the keyboard to an input method) are kept to the limit: the
    // oldest go first, so the first press the frames take now is the first of the last ones kept.
    log.note_keymap_change(spare, 1);
    for (std::size_t i = 0; i < editor::gui::most_watched_presses + 10; ++i)
        log.note_press(spare, static_cast<char32_t>(0x4E00 + i));
    EXPECT_EQ(log.take(spare), Taken(static_cast<char32_t>(0x4E00 + 10)));
}

} // namespace
