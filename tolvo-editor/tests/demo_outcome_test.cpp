// What the frame loop tells once a demo was read: the summary of a read demo (with its notes, if any), a demo that
// could not be read, and one that the import refuses.
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/app/demo_window.h"
#include "tolvo-editor/app/modal.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

using editor::testing::make_app;

class DemoOutcome : public editor::testing::HeadlessGui {
protected:
    editor::app::App app = make_app();

    // The read's answer as the worker sends it, taken by one poll of the frame loop.
    void answer(base::Result<cs2_demo::Demo, std::string> read, std::optional<editor::imports::DemoRequest> request = {})
    {
        auto reading = std::make_shared<editor::app::DemoReading>();
        reading->answer = std::make_shared<editor::imports::Answer<base::Result<cs2_demo::Demo, std::string>>>();
        reading->name = "final.dem";
        reading->request = request;
        reading->answer->send(std::move(read));
        app.import_reads.demo_reading = reading;
        editor::app::poll_demo_import(app);
    }
    double seconds_left() const
    {
        return std::chrono::duration<double>(app.toast->expires_at - std::chrono::steady_clock::now()).count();
    }
};

cs2_demo::Demo demo(std::size_t players, std::size_t rounds)
{
    cs2_demo::Demo made;
    made.map = "de_mirage";
    for (std::size_t p = 0; p < players; ++p)
        made.players.push_back(cs2_demo::DemoPlayer{.name = "P" + std::to_string(p)});
    for (std::size_t r = 0; r < rounds; ++r)
        made.rounds.push_back(cs2_demo::DemoRound{.number = std::uint32_t(r + 1)});
    return made;
}

TEST_F(DemoOutcome, AReadDemoIsSummedUpForThreeSecondsOrWithItsNotesForEight)
{
    struct Case {
        std::size_t players;
        std::size_t rounds;
        std::optional<editor::imports::DemoRequest> request;
        std::string text;
        double seconds;
        editor::ToastKind kind;
    };
    editor::imports::DemoRequest no_round;
    no_round.round = 40;
    const std::vector<Case> cases = {
        {10, 24, {}, "final.dem: 10 players on Mirage, 24 rounds.", 3, editor::ToastKind::Success},
        {1, 1, {}, "final.dem: 1 player on Mirage, 1 round.", 3, editor::ToastKind::Success},
        {10, 24, no_round, "final.dem: 10 players on Mirage, 24 rounds. It has no round 40.", 8, editor::ToastKind::Info},
    };
    for (const Case& c : cases) {
        app.toast.reset();
        app.modal.reset();
        answer(demo(c.players, c.rounds), c.request);
        ASSERT_TRUE(app.toast) << c.text;
        EXPECT_EQ(app.toast->text, c.text);
        EXPECT_EQ(app.toast->kind, c.kind) << c.text;
        EXPECT_NEAR(seconds_left(), c.seconds, 0.5) << c.text;
        ASSERT_TRUE(app.modal) << c.text;
        EXPECT_TRUE(std::holds_alternative<editor::app::DemoImportModal>(*app.modal));
    }
}

TEST_F(DemoOutcome, AFailedReadAndARefusalShowForFiveSeconds)
{
    answer(base::unexpected(std::string("the file ends inside a packet")));
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "Couldn't read final.dem: the file ends inside a packet");
    EXPECT_EQ(app.toast->kind, editor::ToastKind::Error);
    EXPECT_NEAR(seconds_left(), 5, 0.5);
    EXPECT_FALSE(app.modal);

    answer(demo(10, 0));
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "final.dem has no rounds to import.");
    EXPECT_EQ(app.toast->kind, editor::ToastKind::Error);
    EXPECT_NEAR(seconds_left(), 5, 0.5);
    EXPECT_FALSE(app.modal);
    // The map the editor shows meanwhile, not installed, is said by the view's chip: its note gives way to the
    // refusal on screen instead of replacing it.
    editor::app::show_map_of_arena(app, "de_nuke", "markers");
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "final.dem has no rounds to import.");
}

// The dialog's buttons end at the right edge: "Import" at the end of the last row with "Cancel" just left of it, and
// "None" at the end of the ROUNDS row with "All" left of it.
TEST_F(DemoOutcome, TheDialogsButtonsEndAtTheRightEdge)
{
    answer(demo(10, 3));
    ASSERT_TRUE(app.modal);
    auto* dialog = std::get_if<editor::app::DemoImportModal>(&*app.modal);
    ASSERT_TRUE(dialog);
    dialog->state->ticked.assign(3, true);

    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(600, 880));
    ImGui::Begin("demo dialog", nullptr, ImGuiWindowFlags_NoDecoration);
    bool keep_open = true;
    editor::app::draw_demo_import(app, *dialog->state, keep_open);
    const ImVec2 import_low = ImGui::GetItemRectMin(), import_high = ImGui::GetItemRectMax();
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float cancel_half = ImGui::CalcTextSize("Cancel").x / 2 + style.FramePadding.x;
    const float none_half = ImGui::CalcTextSize("None").x / 2 + style.FramePadding.x;
    const float all_half = ImGui::CalcTextSize("All").x / 2 + style.FramePadding.x;
    ImGui::End();
    ImGui::Render();

    EXPECT_NEAR(import_high.x, right, 1);
    EXPECT_TRUE(editor::testing::drawn_word(U"Import 3 rounds", "demo dialog"));
    const auto cancel = editor::testing::drawn_word(U"Cancel", "demo dialog");
    ASSERT_TRUE(cancel);
    EXPECT_NEAR(cancel->x + cancel_half, import_low.x - style.ItemSpacing.x, 1.5);
    EXPECT_NEAR(cancel->y, (import_low.y + import_high.y) / 2, 2);

    const auto rounds = editor::testing::drawn_word(U"ROUNDS", "demo dialog");
    const auto none = editor::testing::drawn_word(U"None", "demo dialog");
    const auto all = editor::testing::drawn_word(U"All", "demo dialog");
    ASSERT_TRUE(rounds && none && all);
    EXPECT_NEAR(none->x + none_half, right, 1);
    EXPECT_NEAR(all->x + all_half, none->x - none_half - style.ItemSpacing.x, 1.5);
    EXPECT_NEAR(none->y, rounds->y, 3);
}

} // namespace
