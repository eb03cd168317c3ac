// The toast's lifetime: set, replaced, visible until its expiry and then gone from the slot.
#include "tolvo-editor/toast.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using editor::Toast;
using editor::ToastKind;
using clock_type = std::chrono::steady_clock;

// Drives set_toast and toast_visible on a slot that each test owns, with the time passed in, so no
// test has to sleep: the clock is read once and later moments are made by adding nanoseconds to
// that reading. toast_visible can empty the slot it is given, so the order of the calls within a
// test matters.
TEST(Toasts, AToastIsVisibleUntilItsExpiryAndThenCleared)
{
    std::optional<Toast> slot;
    const auto now = clock_type::now();
    editor::set_toast(slot, "Saved.", 1.2f, ToastKind::Success, now);
    ASSERT_TRUE(slot);
    // 1.2 as a 32-bit float is 1.2000000476837158 seconds.
    EXPECT_EQ(slot->expires_at - now, 1200000048ns);
    EXPECT_TRUE(editor::toast_visible(slot, now + 1200000048ns)); // not later than the expiry
    EXPECT_TRUE(slot);
    EXPECT_FALSE(editor::toast_visible(slot, now + 1200000049ns));
    EXPECT_FALSE(slot); // cleared, not hidden
    // Asked with the earlier time, at which the toast was still showing: the false now comes from
    // the empty slot, not from the clock.
    EXPECT_FALSE(editor::toast_visible(slot, now));
}

TEST(Toasts, TheLaterToastWinsAndZeroSecondsExpiresAtOnce)
{
    std::optional<Toast> slot;
    const auto now = clock_type::now();
    editor::set_toast(slot, "first", 4, ToastKind::Info, now);
    editor::set_toast(slot, "", 0, ToastKind::Error, now);
    EXPECT_EQ(slot->text, "");
    EXPECT_EQ(slot->kind, ToastKind::Error);
    EXPECT_TRUE(editor::toast_visible(slot, now));
    EXPECT_FALSE(editor::toast_visible(slot, now + 1ns));
}

TEST(Toasts, DurationsRoundToTheNanosecond)
{
    std::optional<Toast> slot;
    const auto now = clock_type::now();
    editor::set_toast(slot, "t", 2.5f, ToastKind::Info, now);
    EXPECT_EQ(slot->expires_at - now, 2500ms);
    // Here 100000001.49 ns rounds down. The 1.2 s of the first test are 1200000047.68 ns and round
    // up to 1200000048, so cutting off the fraction would pass here but fail there.
    editor::set_toast(slot, "t", 0.1f, ToastKind::Info, now);
    // 0.1 as a 32-bit float is 0.100000001490116...
    EXPECT_EQ(slot->expires_at - now, 100000001ns);
}

TEST(Toasts, EachKindHasItsColour)
{
    EXPECT_EQ(editor::toast_colour(ToastKind::Info), (editor::Rgb{55, 142, 240}));
    EXPECT_EQ(editor::toast_colour(ToastKind::Success), (editor::Rgb{47, 179, 107}));
    EXPECT_EQ(editor::toast_colour(ToastKind::Error), (editor::Rgb{236, 91, 98}));
}

TEST(ToastsDeathTest, ANegativeDurationStopsTheProgram)
{
    std::optional<Toast> slot;
    EXPECT_DEATH(editor::set_toast(slot, "t", -1, ToastKind::Info, clock_type::now()), "finite and not negative");
}

} // namespace
