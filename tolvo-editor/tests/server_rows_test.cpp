// The Server section's rows: how a typed port or seed reads, and the password "New" makes up or refuses to.
#include "tolvo-editor/views/play/server_rows.h"

#include "tolvo-editor/tests/panel_bench.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

namespace play = editor::play;

TEST(ServerRows, APortOrSeedAsTyped)
{
    struct Case {
        const char* text;
        std::uint64_t max;
        std::optional<std::uint64_t> value;
    };
    constexpr std::uint64_t u64 = std::numeric_limits<std::uint64_t>::max();
    const Case cases[] = {
        {"27015", 65535, 27015},
        {" \t27015\n", 65535, 27015},
        {"\u00a027015\u3000", 65535, 27015},
        {"\u200327015\u2028", 65535, 27015},
        {"27\u00a0015", 65535, std::nullopt},
        {"+8", 65535, 8},
        {"0", 65535, 0},
        {"65535", 65535, 65535},
        {"65536", 65535, std::nullopt},
        {"", 65535, std::nullopt},
        {"+", 65535, std::nullopt},
        {"-", 65535, std::nullopt},
        {"-1", 65535, std::nullopt},
        {"27 015", 65535, std::nullopt},
        {"0x10", 65535, std::nullopt},
        {"18446744073709551615", u64, u64},
        {"18446744073709551616", u64, std::nullopt},
        {"99999999999999999999", u64, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(play::read_setting_number(c.text, c.max), c.value);
    }
}

TEST(ServerRows, NewMakesUpAPasswordOrSaysWhyNot)
{
    editor::testing::RecordedActions actions;
    std::string password = "old";

    // Bytes all above 227 are never usable.
    EXPECT_FALSE(play::make_up_password(password, actions, [](std::span<std::byte> bytes) -> base::Result<void, base::IoError> {
        for (std::byte& b : bytes)
            b = std::byte{0xff};
        return {};
    }));
    ASSERT_EQ(actions.toasts.size(), 1u);
    EXPECT_EQ(actions.toasts.back(), "Couldn't make up a password (the system's random source gave too few usable bytes).");
    EXPECT_EQ(actions.toast_kinds.back(), editor::ToastKind::Error);
    EXPECT_EQ(password, "old");

    EXPECT_FALSE(play::make_up_password(password, actions, [](std::span<std::byte>) -> base::Result<void, base::IoError> {
        return base::unexpected(base::IoError{"read", "/dev/urandom", std::make_error_code(std::errc::io_error)});
    }));
    ASSERT_EQ(actions.toasts.size(), 2u);
    EXPECT_EQ(actions.toasts.back().rfind("Couldn't make up a password (the system's random source failed: ", 0), 0u)
        << actions.toasts.back();
    EXPECT_EQ(password, "old");

    std::uint8_t next = 0;
    EXPECT_TRUE(play::make_up_password(password, actions, [&](std::span<std::byte> bytes) -> base::Result<void, base::IoError> {
        for (std::byte& b : bytes)
            b = std::byte{next++};
        return {};
    }));
    EXPECT_EQ(password.size(), 24u);
}

} // namespace
