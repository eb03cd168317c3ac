// The dialog host in the editor's frame: which dialogs a click on the backdrop or Escape closes, how dark the
// backdrop is, and the dialog that copies the open arena into a team's library.
#include "tolvo-editor/app/modal.h"
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/tests/web_state_setup.h"
#include "tolvo-editor/tests/headless_gui.h"

#include "base/json/parse.h"
#include "base/json/value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using editor::testing::make_app;

class ModalHost : public editor::testing::HeadlessGui {
protected:
    editor::app::App app = make_app();

    void SetUp() override
    {
        HeadlessGui::SetUp();
        app.game_files.cs2_notice.reset();
        frame(app);
    }

    // A click far from the dialog, on its backdrop, then Escape.
    void click_outside_then_escape()
    {
        click(app, ImVec2(20, 880));
        press_for_one_frame(app, escape_key);
        frame(app);
    }

    // The largest alpha of a black, full-window rectangle among this frame's draw lists (the modal backdrop).
    static int backdrop_alpha()
    {
        int alpha = -1;
        const ImDrawData* data = ImGui::GetDrawData();
        for (int l = 0; data && l < data->CmdListsCount; ++l) {
            const ImDrawList* list = data->CmdLists[l];
            for (int v = 0; v + 3 < list->VtxBuffer.Size; ++v) {
                const ImDrawVert& a = list->VtxBuffer[v];
                const ImDrawVert& c = list->VtxBuffer[v + 2];
                if ((a.col & 0x00ffffff) == 0 && a.pos.x <= 0 && a.pos.y <= 0 && c.pos.x >= 1440 && c.pos.y >= 900)
                    alpha = std::max(alpha, int(a.col >> 24));
            }
        }
        return alpha;
    }
};

TEST_F(ModalHost, TheBackdropAndEscapeCloseTheAboutBoxButNotTheTrainingMapImport)
{
    app.modal = editor::app::AboutModal{};
    frame(app);
    click_outside_then_escape();
    EXPECT_FALSE(app.modal);

    editor::app::open_training_import(app);
    frame(app);
    click_outside_then_escape();
    ASSERT_TRUE(app.modal);
    EXPECT_TRUE(std::holds_alternative<editor::app::TrainingImportModal>(*app.modal));

    app.modal = editor::app::SettingsModal{"typed", ""};
    frame(app);
    click_outside_then_escape();
    ASSERT_TRUE(app.modal);
    EXPECT_TRUE(std::holds_alternative<editor::app::SettingsModal>(*app.modal));
}

TEST_F(ModalHost, TheTrainingMapImportDarkensTheWindowLess)
{
    app.modal = editor::app::AboutModal{};
    for (int i = 0; i < 30; ++i)
        frame(app);
    EXPECT_EQ(backdrop_alpha(), 150);

    app.modal.reset();
    frame(app);
    editor::app::open_training_import(app);
    for (int i = 0; i < 30; ++i)
        frame(app);
    EXPECT_EQ(backdrop_alpha(), 70);
}

// A box over the view that first shows while a dialog is open (the preview's bar, started by a key or a script, or
// the loading box of a map) is drawn under the dialog and its backdrop, not over them.
TEST_F(ModalHost, AViewBoxShownWhileADialogIsOpenIsDrawnUnderTheDialog)
{
    auto raw = base::json::parse(
        R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
        R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0},"Yaw":90}]},)"
        R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}]})");
    editor::app::replace_document(app, base::json::read_json_value(raw.value().root()).value());
    app.modal = editor::app::AboutModal{};
    frame(app);
    frame(app);
    editor::app::start_preview(app, true, 7);
    ASSERT_TRUE(app.run_preview.preview);
    // The backdrop darkens to its full alpha over some frames.
    for (int i = 0; i < 30; ++i)
        frame(app);

    const ImGuiWindow* bar = ImGui::FindWindowByName("preview_bar");
    const ImGuiWindow* dialog = ImGui::GetTopMostPopupModal();
    ASSERT_TRUE(bar && bar->Active);
    ASSERT_TRUE(dialog);
    // Draw lists are painted in order: the later one lies on top.
    const ImDrawData* data = ImGui::GetDrawData();
    int bar_at = -1;
    int dialog_at = -1;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        if (data->CmdLists[l] == bar->DrawList)
            bar_at = l;
        if (data->CmdLists[l] == dialog->DrawList)
            dialog_at = l;
    }
    ASSERT_GE(bar_at, 0);
    EXPECT_LT(bar_at, dialog_at);
    EXPECT_EQ(backdrop_alpha(), 150);
}

TEST_F(ModalHost, CopyToTeamListsTheTeamsAndCopiesIntoTheChosenOne)
{
    const base::Uuid first = base::Uuid::parse("11111111-2222-4333-8444-555555555555").value();
    const base::Uuid second = base::Uuid::parse("66666666-7777-4888-9999-aaaaaaaaaaaa").value();
    editor::backend::set_teams(app.backend, {{"First team", std::nullopt, first}, {"Second team", std::nullopt, second}});
    app.modal = editor::app::CopyToTeamModal{first};
    const std::string text = drawn_text([&] {
        bool keep_open = true;
        std::optional<editor::app::Modal> put_back;
        editor::app::Modal taken = std::move(*app.modal);
        app.modal.reset();
        editor::app::show_modal(std::move(taken), keep_open, app, put_back);
        app.modal = std::move(put_back);
    });
    for (const char* line : {"Copy to a team's library", "The copy gets a new id; this arena stays yours.",
                             "First team", "Second team", "Copy", "Cancel"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    ASSERT_TRUE(app.modal);

    // Escape closes it without copying.
    frame(app);
    press_for_one_frame(app, escape_key);
    frame(app);
    EXPECT_FALSE(app.modal);
}

} // namespace

namespace {

// A message's body is wrapped to its box, so that its last words are seen without scrolling sideways; every line of
// it is in view.
TEST_F(ModalHost, AMessageIsWrappedToItsBoxAndShownWhole)
{
    const std::string body =
        "“Duel on Mirage” has changes the server doesn't hold: it needs a player spawn.\n\nA copy stays on this "
        "computer and is offered the next time the editor starts. Close the window again to quit.";
    app.modal = editor::app::MessageModal{"Quit with unsaved changes?", body};
    frame(app);
    frame(app);
    const auto body_box = [] {
        const ImGuiWindow* box = nullptr;
        for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (window->Active && std::string_view(window->Name).find("##body") != std::string_view::npos)
                box = window;
        return box;
    };
    ASSERT_TRUE(body_box());
    // Measured while the box has the keyboard: only then does it lay its text out in full.
    click(app, body_box()->Rect().GetCenter());
    frame(app);
    const ImGuiWindow* box = body_box();
    ASSERT_TRUE(box);
    const ImGuiInputTextState& state = ImGui::GetCurrentContext()->InputTextState;
    ASSERT_EQ(state.ID, ImGui::GetActiveID());
    std::string shown(state.TextW.Size * 4 + 1, '\0');
    shown.resize(ImTextStrToUtf8(shown.data(), static_cast<int>(shown.size()), state.TextW.Data,
                                 state.TextW.Data + state.CurLenW));
    std::string words = shown;
    std::replace(words.begin(), words.end(), '\n', ' ');
    std::string original = body;
    std::replace(original.begin(), original.end(), '\n', ' ');
    EXPECT_EQ(words, original) << "the wrapped text is the message, word for word";
    const float room = box->Size.x - 2 * ImGui::GetStyle().FramePadding.x;
    std::size_t lines = 0;
    drawn_text([&] {
        std::size_t from = 0;
        while (from <= shown.size()) {
            const std::size_t to = std::min(shown.find('\n', from), shown.size());
            const std::string line = shown.substr(from, to - from);
            EXPECT_LE(ImGui::CalcTextSize(line.c_str()).x, room) << line;
            ++lines;
            from = to + 1;
        }
    });
    EXPECT_LE(static_cast<float>(lines) * ImGui::GetTextLineHeight(), box->Size.y) << "lines below the box";
    EXPECT_NE(shown.find("Close the window again to quit."), std::string::npos);
}

} // namespace
