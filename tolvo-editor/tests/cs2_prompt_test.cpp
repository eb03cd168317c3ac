// The CS2 folder prompt that stands in for the window while no install is known, driven through the pointer in the
// editor's frame: it lies over its backdrop, and each of its three buttons does its own thing.
#include "tolvo-editor/app/choosers.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/views/ui/cs2_prompt.h"

#include "platform/shell/tests/recording_file_chooser.h"
#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;
using editor::testing::make_app;

class Cs2FolderPrompt : public editor::testing::HeadlessGui {
protected:
    platform::testing::ScopedEnv env;
    editor::app::App app = make_app();
    std::shared_ptr<platform::shell::testing::RecordingFileChooser> chooser =
        std::make_shared<platform::shell::testing::RecordingFileChooser>();

    void SetUp() override
    {
        HeadlessGui::SetUp();
        // "Search again" looks at this machine's Steam folders unless detection is off.
        env.set("TOLVO_EDITOR_NO_DETECT", "1");
        app.choosers.file_chooser = chooser;
        app.choosers.window_handle = "x11:4a0000b";
        ASSERT_TRUE(app.game_files.cs2_notice);
        // The prompt sizes itself to its content in its first frames.
        for (int i = 0; i < 3; ++i)
            frame(app);
    }

    // Where the prompt's button of that label takes the pointer: its last row swept from left to right until the
    // toolkit hovers that button (none when no point of the row reaches it).
    std::optional<ImVec2> button(const char* label)
    {
        ImGuiWindow* prompt = ImGui::FindWindowByName("setup");
        if (!prompt)
            return std::nullopt;
        const ImGuiID id = ImHashStr(label, 0, prompt->ID);
        const float y = prompt->Pos.y + prompt->Size.y - 20 - 11;
        for (float x = prompt->Pos.x + 4; x < prompt->Pos.x + prompt->Size.x; x += 6) {
            ImGui::GetIO().MousePos = ImVec2(x, y);
            frame(app);
            if (ImGui::GetCurrentContext()->HoveredId == id)
                return ImVec2(x, y);
        }
        return std::nullopt;
    }
};

TEST_F(Cs2FolderPrompt, ThePromptLiesOverItsBackdrop)
{
    ImGuiWindow* prompt = ImGui::FindWindowByName("setup");
    ASSERT_TRUE(prompt);
    ImGui::GetIO().MousePos = ImVec2(prompt->Pos.x + prompt->Size.x / 2, prompt->Pos.y + prompt->Size.y / 2);
    frame(app);
    ImGuiWindow* hovered = ImGui::GetCurrentContext()->HoveredWindow;
    ASSERT_TRUE(hovered);
    EXPECT_STREQ(hovered->Name, "setup");
}

// While the prompt stands in for the window the editor's shortcuts are off: they would act on an arena nobody sees.
TEST_F(Cs2FolderPrompt, TheShortcutsWaitForTheEditor)
{
    app.scripted.script_keys.push_back({'B'});
    frame(app);
    EXPECT_EQ(app.tool, editor::Tool(editor::BasicTool::Select));
    app.game_files.cs2_notice.reset();
    app.scripted.script_keys.push_back({'B'});
    frame(app);
    EXPECT_EQ(app.tool, editor::Tool(editor::BasicTool::Bot));
}

TEST_F(Cs2FolderPrompt, ContinueWithoutCs2OpensTheEditor)
{
    const std::optional<ImVec2> at = button("Continue without CS2");
    ASSERT_TRUE(at);
    click(app, *at);
    EXPECT_FALSE(app.game_files.cs2_notice);
    frame(app);
    EXPECT_TRUE(shown("menubar"));
}

TEST_F(Cs2FolderPrompt, SearchAgainSaysWhenItStillFindsNothing)
{
    const std::optional<ImVec2> at = button("Search again");
    ASSERT_TRUE(at);
    click(app, *at);
    EXPECT_EQ(app.game_files.cs2_notice, "Still not found. Choose the folder by hand.");
}

TEST_F(Cs2FolderPrompt, ChooseCs2FolderTakesTheChosenInstall)
{
    platform::testing::TempFolder folder;
    const fs::path game = folder.path() / "Counter-Strike Global Offensive";
    fs::create_directories(game / "game" / "csgo" / "maps");
    std::ofstream(game / "game" / "csgo" / "pak01_dir.vpk") << "vpk";
    chooser->prepare(std::optional<fs::path>(game));
    const std::optional<ImVec2> at = button("Choose CS2 folder…");
    ASSERT_TRUE(at);
    click(app, *at);
    for (int i = 0; i < 3 && app.game_files.cs2_notice; ++i)
        frame(app);
    ASSERT_EQ(chooser->requests().size(), 1u);
    EXPECT_FALSE(app.game_files.cs2_notice);
    ASSERT_TRUE(app.game_files.cs2_install);
    EXPECT_EQ(app.game_files.cs2_install->root, game);
}

} // namespace

namespace {

// The prompt's column is 472 wide from where its content starts, and "Continue without CS2" ends at its right edge.
TEST_F(Cs2FolderPrompt, ContinueWithoutCs2EndsAtTheColumnsRightEdge)
{
    for (const ImVec2 padding : {ImVec2(8, 8), ImVec2(20, 12)}) {
        ImVec2 start, end;
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
        ImGui::SetNextWindowPos(ImVec2(30, 30));
        ImGui::SetNextWindowSize(ImVec2(700, 500));
        ImGui::Begin("prompt body", nullptr, ImGuiWindowFlags_NoDecoration);
        start = ImGui::GetCursorScreenPos();
        editor::ui::Cs2Prompt prompt;
        editor::ui::cs2_prompt_body(prompt);
        end = ImGui::GetItemRectMax();
        ImGui::End();
        ImGui::PopStyleVar();
        ImGui::Render();
        EXPECT_NEAR(end.x, start.x + 472, 0.5) << "with a window padding of " << padding.x;
    }
}

} // namespace
