// The Server section's rows: how a typed port or seed reads, and the password "New" makes up or refuses to.
#include "tolvo-editor/views/play/server_rows.h"

#include "tolvo-editor/views/play/tabs.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/panel_bench.h"

#include <gtest/gtest.h>

#include <algorithm>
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

class ServerRowsDrawn : public editor::testing::HeadlessGui {
protected:
    // One frame of `draw` in a window of its own.
    template <typename Draw> void one_frame(Draw&& draw)
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(900, 400));
        ImGui::Begin("server rows");
        draw();
        ImGui::End();
        ImGui::Render();
    }
    // Whether `text` at the note size (11) in `colour` is among what `draw` drew.
    template <typename Draw> bool drawn_as_note(Draw&& draw, const char* text, ImU32 colour)
    {
        bool found = false;
        one_frame([&] {
            const auto all = editor::testing::drawn_vertices(draw);
            const auto alone = editor::testing::drawn_vertices([&] {
                ImGui::PushFont(editor::gui::fonts().note);
                ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(colour), "%s", text);
                ImGui::PopFont();
            });
            found = editor::testing::drawn_among(all, alone, colour);
        });
        return found;
    }
};

// Every row opens with its name, small (11) and grey; the driver's two captions are small too.
TEST_F(ServerRowsDrawn, TheRowNamesAndTheDriverCaptionsAreSmall)
{
    constexpr ImU32 grey = IM_COL32(0x8a, 0x8a, 0x8a, 0xff);
    constexpr ImU32 text = IM_COL32(0xe3, 0xe3, 0xe3, 0xff);
    bool changed = false;
    std::string host = "127.0.0.1";
    std::uint16_t port = 27015;
    std::string password;
    std::string driver = "input";
    std::uint64_t seed = 1;
    editor::testing::RecordedActions actions;
    const auto random = [](std::span<std::byte>) -> base::Result<void, base::IoError> { return {}; };
    EXPECT_TRUE(drawn_as_note([&] { play::address_row(changed, host, port); }, "Address", grey));
    EXPECT_TRUE(drawn_as_note([&] { play::password_row(changed, password, actions, random); }, "RCON password", grey));
    EXPECT_TRUE(drawn_as_note([&] { play::driver_row(driver, changed); }, "Bot driver", grey));
    EXPECT_TRUE(drawn_as_note([&] { play::check_seed_row(seed, changed); }, "Check seed", grey));
    EXPECT_TRUE(drawn_as_note([&] { play::driver_row(driver, changed); }, "Real inputs", text));
    EXPECT_TRUE(drawn_as_note([&] { play::driver_row(driver, changed); }, "Teleport", text));
    EXPECT_FALSE(changed);
}

// A click on a driver caption stores its value and marks the settings changed, also when it was the one chosen.
TEST_F(ServerRowsDrawn, ADriverCaptionClickedStoresItsValue)
{
    struct Case {
        const char* before;
        const char* caption;
        const char* after;
    };
    for (const Case& c : {Case{"input", "Real inputs", "input"}, Case{"input", "Teleport", "teleport"},
                          Case{"Teleport", "Real inputs", "input"}, Case{"", "Teleport", "teleport"}}) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.caption);
        std::string driver = c.before;
        bool changed = false;
        ImGuiID id = 0;
        for (int frame = 0; frame < 3; ++frame) {
            one_frame([&] {
                if (frame == 0)
                    id = ImGui::GetID(c.caption);
                if (frame == 1)
                    ImGui::ActivateItem(id);
                play::driver_row(driver, changed);
            });
        }
        EXPECT_EQ(driver, c.after);
        EXPECT_TRUE(changed);
    }
}

// A password longer than the field's old 255-byte buffer survives an edit: a letter typed into it is added, nothing is
// cut off.
TEST_F(ServerRowsDrawn, ALongPasswordKeepsItsEndWhenEdited)
{
    std::string password(300, 'p');
    bool changed = false;
    editor::testing::RecordedActions actions;
    const auto random = [](std::span<std::byte>) -> base::Result<void, base::IoError> { return {}; };
    const auto row = [&] { play::password_row(changed, password, actions, random); };
    ImGuiID field = 0;
    one_frame([&] {
        field = ImGui::GetID("##local_server_password");
        row();
    });
    // The field lies right of the row's name: the pointer is moved along the row until it is over it.
    std::optional<ImVec2> over;
    for (float x = 0; x < 400 && !over; x += 4) {
        ImGui::GetIO().MousePos = ImVec2(x, 30);
        one_frame(row);
        one_frame(row);
        if (ImGui::GetCurrentContext()->HoveredId == field)
            over = ImVec2(x, 30);
    }
    ASSERT_TRUE(over);
    ImGui::GetIO().MouseDown[0] = true;
    one_frame(row);
    ImGui::GetIO().MouseDown[0] = false;
    one_frame(row);
    ImGui::GetIO().AddInputCharacter('x');
    one_frame(row);
    one_frame(row);
    EXPECT_TRUE(changed);
    EXPECT_EQ(password.size(), 301u);
    EXPECT_EQ(std::count(password.begin(), password.end(), 'x'), 1);
}

} // namespace

namespace {

// A row's name stands level with its field, as in any row: the name's letters and the field's text share their
// middle height.
TEST_F(ServerRowsDrawn, ARowsNameStandsLevelWithItsField)
{
    bool changed = false;
    std::string host = "127.0.0.1";
    std::uint16_t port = 27015;
    for (int i = 0; i < 2; ++i)
        one_frame([&] { play::address_row(changed, host, port); });
    const auto name = editor::testing::drawn_word(U"Address", "server rows");
    const auto field = editor::testing::drawn_word(U"127.0.0.1", "server rows");
    ASSERT_TRUE(name && field);
    EXPECT_NEAR(name->y, field->y, 1.5);
}

} // namespace
