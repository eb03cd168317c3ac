// The small panel details: the target set's name row, the weapon choice and the ranked difficulty list, and what they
// draw on a headless GUI.
#include "tolvo-editor/app/new_arena_dialog.h"
#include "tolvo-editor/app/modal.h"
#include "tolvo-editor/document/user_templates.h"
#include "tolvo-editor/views/shared/panel_details.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/ui/targets_panel.h"

#include "base/json/writer.h"

#include "tolvo-editor/tests/headless_gui.h"

#include <set>

namespace {

class PanelDetails : public editor::testing::HeadlessGui {};

TEST_F(PanelDetails, TheTargetSetNameRow)
{
    std::vector<editor::targets_panel::TargetEdit> edits;
    const std::string text = drawn_text([&] { editor::targets_panel::name_row("", "t3", 0, edits); });
    EXPECT_NE(text.find("Name"), std::string::npos);
    // The id itself is the empty field's hint, not the set's label in messages.
    EXPECT_NE(text.find("{ t3 }"), std::string::npos) << text;
    EXPECT_EQ(text.find("Targets t3"), std::string::npos) << text;
    EXPECT_TRUE(edits.empty()); // nothing typed, nothing queued
}

// The heading paints its title in capitals with the grey rule after it, on the row below 6 points of space.
TEST_F(PanelDetails, ASectionHeadingInCapitalsWithItsRule)
{
    EXPECT_EQ(editor::ui::heading_text("Comes out"), "COMES OUT");
    EXPECT_EQ(editor::ui::heading_text("Crème brûlée 2, ok?"), "CRÈME BRÛLÉE 2, OK?");
    EXPECT_EQ(editor::ui::heading_text("Straße"), "STRASSE");

    ImGui::GetIO().DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(300, 200));
    ImGui::Begin("heading");
    const float top = ImGui::GetCursorScreenPos().y;
    editor::ui::section_heading("Skill");
    const float below = ImGui::GetCursorScreenPos().y;
    const ImDrawList& painted = *ImGui::GetWindowDrawList();
    ImGui::End();
    ImGui::Render();
    EXPECT_GE(below - top, 6 + ImGui::GetFrameHeight());
    std::set<ImU32> colours;
    for (const ImDrawVert& vertex : painted.VtxBuffer)
        colours.insert(vertex.col);
    EXPECT_TRUE(colours.contains(IM_COL32(0x3a, 0x3a, 0x3a, 0xff)));
    EXPECT_TRUE(colours.contains(IM_COL32(0x8a, 0x8a, 0x8a, 0xff)));
}

// A small button at rest paints its text only: no fill of the framed buttons behind it.
TEST_F(PanelDetails, ASmallButtonHasNoFrameAtRest)
{
    ImGui::GetIO().MousePos = ImVec2(-100, -100);
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(300, 200));
    ImGui::Begin("small");
    const std::size_t before = static_cast<std::size_t>(ImGui::GetWindowDrawList()->VtxBuffer.Size);
    editor::ui::small_button("Face camera");
    const float height = ImGui::GetItemRectSize().y;
    const ImDrawList& painted = *ImGui::GetWindowDrawList();
    ImGui::End();
    ImGui::Render();
    EXPECT_GE(height, 22);
    bool filled = false;
    for (std::size_t i = before; i < static_cast<std::size_t>(painted.VtxBuffer.Size); ++i)
        filled = filled || painted.VtxBuffer[static_cast<int>(i)].col == ImGui::GetColorU32(ImGuiCol_Button);
    EXPECT_FALSE(filled);
}

TEST_F(PanelDetails, TheWeaponChoiceAndTheDifficultyList)
{
    EXPECT_EQ(editor::panels::event_weapons().size(), 14u);
    EXPECT_EQ(editor::panels::event_weapons()[7], "weapon_knife");
    EXPECT_EQ(editor::panels::weapon_combo_label(""), "weapon");
    EXPECT_EQ(editor::panels::weapon_combo_label("weapon_p90"), "weapon_p90");
    std::optional<std::string> picked;
    const std::string text = drawn_text([&] { picked = editor::panels::weapon_combo("##w", ""); });
    EXPECT_NE(text.find("weapon"), std::string::npos);
    EXPECT_FALSE(picked);

    using editor::panels::pick_difficulty;
    using Pick = std::optional<std::optional<std::string>>;
    EXPECT_EQ(pick_difficulty("", std::nullopt), std::nullopt); // "(any)" already selected
    EXPECT_EQ(pick_difficulty("Hard", std::string_view("Hard")), std::nullopt);
    EXPECT_EQ(pick_difficulty("Hard", std::string_view("Smart")), Pick(std::optional<std::string>("Smart")));
    EXPECT_EQ(pick_difficulty("Hard", std::nullopt), Pick(std::optional<std::string>()));
    EXPECT_EQ(pick_difficulty("Other", std::string_view("Easy")), Pick(std::optional<std::string>("Easy")));
}

} // namespace

namespace {

class NewArena : public editor::testing::HeadlessGui {};

TEST_F(NewArena, TheDialogOffersTheTemplatesAndTheDemoTemplateImports)
{
    auto app = editor::testing::make_app();
    auto draw = [&](std::string selected) {
        return drawn_text([&] {
            bool keep_open = true;
            std::optional<editor::app::Modal> put_back;
            auto dialog = std::make_shared<editor::app::NewArenaDialog>();
            dialog->selected = std::move(selected);
            editor::app::show_modal(editor::app::NewArenaModal{dialog}, keep_open, app, put_back);
            EXPECT_TRUE(put_back);
        });
    };
    std::string text = draw("zeduvas");
    EXPECT_NE(text.find("New arena on Mirage"), std::string::npos) << text;
    EXPECT_NE(text.find("What will the player practise?"), std::string::npos);
    EXPECT_NE(text.find("Start from a training map"), std::string::npos);
    EXPECT_NE(text.find("Create"), std::string::npos);
    EXPECT_EQ(text.find("Import demo"), std::string::npos);
    EXPECT_EQ(text.find("MY TEMPLATES"), std::string::npos); // none saved yet

    text = draw("execute-vs-you");
    EXPECT_NE(text.find("Import demo\u2026"), std::string::npos) << text;
    EXPECT_NE(text.find("Its bots come from a demo round"), std::string::npos);

    // Signed out, confirming creates nothing and says why.
    editor::app::NewArenaDialog dialog;
    dialog.selected = "zeduvas";
    const std::string before = *base::json::to_text(app.document.arena);
    editor::app::confirm_new_arena(app, dialog);
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "Sign in first.");
    EXPECT_EQ(*base::json::to_text(app.document.arena), before);
}

// The rows of one's own templates: the delete question names the template and says what stays; Escape while one is
// renamed ends only the rename, and without a rename it closes the dialog.
TEST_F(NewArena, MyTemplateRowsAskBeforeDeletingAndEscapeEndsARenameOnly)
{
    auto app = editor::testing::make_app();
    const auto saved = editor::templates::save_as_template(*app.templates, app.document.arena, "Mine");
    ASSERT_TRUE(saved) << saved.error();
    app.templates->reload_user_templates();
    auto draw = [&](editor::app::NewArenaDialog state) {
        return drawn_text([&] {
            bool keep_open = true;
            std::optional<editor::app::Modal> put_back;
            auto dialog = std::make_shared<editor::app::NewArenaDialog>(std::move(state));
            editor::app::show_modal(editor::app::NewArenaModal{dialog}, keep_open, app, put_back);
        });
    };
    editor::app::NewArenaDialog asking;
    asking.confirm_delete = saved->key;
    std::string text = draw(asking);
    EXPECT_NE(text.find("Delete your template \u201cMine\u201d? Arenas made from it stay."), std::string::npos) << text;
    EXPECT_NE(text.find("Keep"), std::string::npos);

    // Only a template with an example offers one.
    editor::app::NewArenaDialog chosen;
    chosen.selected = "peek-duels";
    EXPECT_NE(draw(chosen).find("See an example"), std::string::npos);
    for (const char* key : { "waves", "blank" }) {
        chosen.selected = key;
        EXPECT_EQ(draw(chosen).find("See an example"), std::string::npos) << key;
    }

    auto renaming = std::make_shared<editor::app::NewArenaDialog>();
    renaming->renaming = saved->key;
    renaming->rename_text = "Other";
    app.modal = editor::app::NewArenaModal{renaming};
    frame(app);
    press_for_one_frame(app, escape_key);
    frame(app);
    ASSERT_TRUE(app.modal);
    EXPECT_TRUE(std::holds_alternative<editor::app::NewArenaModal>(*app.modal));
    EXPECT_FALSE(renaming->renaming);
    press_for_one_frame(app, escape_key);
    frame(app);
    EXPECT_FALSE(app.modal);
    // Nothing was renamed.
    app.templates->reload_user_templates();
    ASSERT_EQ(app.templates->user_templates().size(), 1u);
    EXPECT_EQ(app.templates->user_templates()[0]->title, "Mine");
}

} // namespace
