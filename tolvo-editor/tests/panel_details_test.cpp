// The small panel details: the tool bar's hover text, the dock tab's frame, the Throws list's rows, the target set's
// name row, the weapon choice and the ranked difficulty list, and what they draw on a headless GUI.
#include "tolvo-editor/app/bars.h"
#include "tolvo-editor/app/new_arena_dialog.h"
#include "tolvo-editor/app/modal.h"
#include "tolvo-editor/app/keys/shortcuts.h"
#include "tolvo-editor/app/scripted_runs/runner.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/tools.h"
#include "tolvo-editor/document/user_templates.h"
#include "tolvo-editor/views/settings_window/pickers.h"
#include "tolvo-editor/views/shared/panel_details.h"
#include "tolvo-editor/views/web/panels.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/ui/targets_panel.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/tests/web_state_setup.h"
#include "tolvo-editor/services/backend/backend.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

namespace {

// How far down `text` (drawn alone) was drawn among `all` in that colour, the first time or the last; none when not.
std::optional<float> drawn_at(const std::vector<ImDrawVert>& all, const std::vector<ImDrawVert>& text, ImU32 colour,
                              bool last = false)
{
    std::optional<float> found;
    for (std::size_t start = 0; !text.empty() && start + text.size() <= all.size(); ++start)
        if (editor::testing::drawn_among({all.begin() + start, all.begin() + start + text.size()}, text, colour)) {
            found = all[start].pos.y - text[0].pos.y;
            if (!last)
                break;
        }
    return found;
}

class PanelDetails : public editor::testing::HeadlessGui {
protected:
    // The vertices of a text drawn alone in the normal style, or in `font` when one is given.
    std::vector<ImDrawVert> text_vertices(std::string_view text, ImFont* font = nullptr)
    {
        std::vector<ImDrawVert> vertices;
        drawn_text([&] {
            if (font)
                ImGui::PushFont(font);
            vertices = editor::testing::drawn_vertices(
                [&] { ImGui::TextUnformatted(text.data(), text.data() + text.size()); });
            if (font)
                ImGui::PopFont();
        });
        return vertices;
    }

    // The tool bar drawn at the window's top left for a few frames with the pointer at `pointer` (a tooltip takes
    // its size from the frame before); the tooltip's vertices, none without a tooltip.
    std::vector<ImDrawVert> tool_bar_tip(editor::app::App& app, ImVec2 pointer)
    {
        ImGui::GetIO().MousePos = pointer;
        for (int i = 0; i < 4; ++i) {
            ImGui::GetIO().DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(60, 600));
            ImGui::Begin("tools", nullptr, ImGuiWindowFlags_NoDecoration);
            editor::bars::tools_bar(app);
            ImGui::End();
            ImGui::Render();
        }
        const ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
        if (!tip || !tip->Active)
            return {};
        return {tip->DrawList->VtxBuffer.begin(), tip->DrawList->VtxBuffer.end()};
    }
};

TEST_F(PanelDetails, AToolsHoverTextIsItsNameAndGreyKeyOverItsHelp)
{
    using editor::testing::drawn_among;
    auto app = editor::testing::make_app();
    const auto entries = editor::bars::tools_bar_entries(app);
    ASSERT_FALSE(entries.first.empty());
    const editor::tools::ToolInfo* info = editor::tools::tool_info(entries.first.front());
    ASSERT_TRUE(info);
    ASSERT_FALSE(info->key.empty());
    const ImVec2 padding = ImGui::GetStyle().WindowPadding;
    const std::vector<ImDrawVert> tip = tool_bar_tip(app, ImVec2(padding.x + 16, padding.y + 16));
    ASSERT_FALSE(tip.empty()) << "hovering the first tool shows its hover text";

    const ImU32 normal = ImGui::GetColorU32(ImGuiCol_Text);
    const ImU32 grey = IM_COL32(138, 138, 138, 255);
    EXPECT_TRUE(drawn_among(tip, text_vertices(info->label), normal));
    EXPECT_TRUE(drawn_among(tip, text_vertices(info->key), grey)) << "the key follows the name in grey";
    EXPECT_FALSE(drawn_among(tip, text_vertices(std::string(info->label) + " (" + std::string(info->key) + ")"),
                             normal));
    const std::string_view help = info->help;
    const std::string_view first_word = help.substr(0, help.find(' '));
    EXPECT_TRUE(drawn_among(tip, text_vertices(first_word), normal)) << "the help follows the row";

    // The grey key sits on the name's row; the help below it.
    const std::optional<float> name_row = drawn_at(tip, text_vertices(info->label), normal);
    ASSERT_TRUE(name_row);
    EXPECT_EQ(drawn_at(tip, text_vertices(info->key), grey), name_row);
    const std::optional<float> help_row = drawn_at(tip, text_vertices(first_word), normal, true);
    ASSERT_TRUE(help_row);
    EXPECT_GT(*help_row, *name_row);

    // Away from the buttons there is no hover text.
    EXPECT_TRUE(tool_bar_tip(app, ImVec2(padding.x + 16, 590)).empty());
}

// The sign-in panel's label is a note (11) in grey over the primary button, whose text is the buttons' 11.5 in white.
TEST_F(PanelDetails, TheSignInPanelsLabelAndButtonTextSizes)
{
    using editor::testing::drawn_among;
    // A new window takes its content's size in its first frames and clips what lies beyond.
    for (int i = 0; i < 3; ++i)
        drawn_text([] { ImGui::Dummy(ImVec2(600, 400)); });
    std::vector<ImDrawVert> panel;
    drawn_text([&] { panel = editor::testing::drawn_vertices([] { editor::backend::draw_sign_in_panel(false); }); });
    const ImU32 grey = IM_COL32(0x8a, 0x8a, 0x8a, 255);
    const ImU32 white = IM_COL32(255, 255, 255, 255);
    EXPECT_TRUE(drawn_among(panel, text_vertices("One account", editor::gui::fonts().note), grey));
    EXPECT_TRUE(drawn_among(panel, text_vertices("Sign in through Steam", editor::gui::fonts().button), white));
}

// The atlas's font of a size (the editor has one font per size); none when it has no such size.
ImFont* atlas_font(float size)
{
    for (ImFont* font : ImGui::GetIO().Fonts->Fonts)
        if (font->FontSize == size)
            return font;
    return nullptr;
}

// Whether `text` (drawn alone) was drawn among `all` in any one colour: the same glyph corners and atlas places,
// moved as a whole.
bool drawn_anywhere(const std::vector<ImDrawVert>& all, const std::vector<ImDrawVert>& text)
{
    for (const ImDrawVert& v : all)
        if (!text.empty() && editor::testing::drawn_among(all, text, v.col))
            return true;
    return false;
}

// The tool bar's key letters are drawn at 8, in a font of the basic Latin letters alone.
TEST_F(PanelDetails, TheToolKeysAreDrawnAtEight)
{
    ImFont* keys8 = atlas_font(8);
    ASSERT_TRUE(keys8) << "the atlas has the size";
    auto app = editor::testing::make_app();
    const auto entries = editor::bars::tools_bar_entries(app);
    ASSERT_FALSE(entries.first.empty());
    const editor::tools::ToolInfo* info = editor::tools::tool_info(entries.first.front());
    ASSERT_TRUE(info && !info->key.empty());
    std::vector<ImDrawVert> bar;
    for (int i = 0; i < 3; ++i)
        drawn_text([&] { bar = editor::testing::drawn_vertices([&] { editor::bars::tools_bar(app); }); });
    EXPECT_TRUE(drawn_anywhere(bar, text_vertices(info->key, keys8)));
    EXPECT_FALSE(drawn_anywhere(bar, text_vertices(info->key, editor::gui::fonts().small))) << "no longer at 10";
}

// The further tools, once shown, stand under the titles of their groups: each group that has one of them is headed
// by its title, and none is titled while they are folded away.
TEST_F(PanelDetails, TheFurtherToolsStandUnderTheirGroupsTitles)
{
    auto app = editor::testing::make_app();
    const auto folded = editor::bars::tools_bar_entries(app);
    ASSERT_FALSE(folded.further.empty()) << "the template leaves further tools";
    std::vector<std::string_view> titles;
    for (const editor::tools::ToolGroup& group : editor::tools::tool_groups())
        for (const editor::Tool& tool : group.tools)
            if (std::find(folded.further.begin(), folded.further.end(), tool) != folded.further.end()) {
                titles.push_back(group.title);
                break;
            }
    ASSERT_FALSE(titles.empty());
    ImGui::GetIO().MousePos = ImVec2(-100, -100);
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        app.windows.more_tools_open = open;
        std::vector<ImDrawVert> bar;
        // Tall enough to hold the whole bar unclipped.
        for (int i = 0; i < 3; ++i) {
            drawn_text([&] { bar = editor::testing::drawn_vertices([&] { editor::bars::tools_bar(app); }); });
            ImGui::SetWindowSize("drawn text", ImVec2(240, 2400));
        }
        for (std::string_view title : titles)
            EXPECT_EQ(drawn_anywhere(bar, text_vertices(title, editor::gui::fonts().small)), open) << title;
    }
}

// The tool bar's toggle of the further tools, under its separator line, is painted in the hint grey, not in the grey
// of the tools' own icons.
TEST_F(PanelDetails, TheMoreToolsToggleIsPaintedInTheHintGrey)
{
    auto app = editor::testing::make_app();
    ASSERT_FALSE(editor::bars::tools_bar_entries(app).further.empty()) << "the template leaves further tools";
    ASSERT_FALSE(editor::bars::tools_bar_entries(app).further_shown);
    ImGui::GetIO().MousePos = ImVec2(-100, -100);
    std::vector<ImDrawVert> bar;
    for (int i = 0; i < 2; ++i)
        drawn_text([&] { bar = editor::testing::drawn_vertices([&] { editor::bars::tools_bar(app); }); });
    const ImU32 line = editor::gui::palette::control_edge.u32();
    const auto separator = std::find_if(bar.begin(), bar.end(), [&](const ImDrawVert& v) { return v.col == line; });
    ASSERT_NE(separator, bar.end());
    const float below = separator->pos.y + 2;
    std::size_t hint_grey = 0, icon_grey = 0;
    for (const ImDrawVert& v : bar) {
        if (v.pos.y <= below)
            continue;
        hint_grey += v.col == IM_COL32(0x8a, 0x8a, 0x8a, 255);
        icon_grey += v.col == editor::gui::palette::icon_normal.u32();
    }
    EXPECT_GT(hint_grey, 0u);
    EXPECT_EQ(icon_grey, 0u);
}

TEST_F(PanelDetails, TheDockTabFrameHasItsMarginsAndTheDockDrawsInIt)
{
    ImVec2 first_item;
    float width = 0;
    ImGuiWindow* child = nullptr;
    for (int i = 0; i < 2; ++i)
        drawn_text([&] {
            editor::panels::dock_tab_frame("frame", ImVec2(200, 100), [&] {
                child = ImGui::GetCurrentWindow();
                first_item = ImGui::GetCursorScreenPos();
                width = ImGui::GetContentRegionAvail().x;
                ImGui::Dummy(ImVec2(50, 30));
            });
        });
    ASSERT_TRUE(child);
    EXPECT_FLOAT_EQ(first_item.x - child->Pos.x, 10);
    EXPECT_FLOAT_EQ(first_item.y - child->Pos.y, 8);
    EXPECT_FLOAT_EQ(width, 180); // 10 on each side
    EXPECT_FLOAT_EQ(child->Size.x, 200);
    // What scrolls: 8 above, the content, 10 below.
    EXPECT_FLOAT_EQ(child->ContentSize.y + 2 * child->WindowPadding.y, 8 + 30 + 10);

    // The editor's dock draws its tabs' bodies in the frame.
    auto app = editor::testing::make_app();
    app.game_files.cs2_notice.reset(); // the editor itself, not the first-run notice
    for (int i = 0; i < 2; ++i)
        frame(app);
    int bodies = 0;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->Active && std::string_view(window->Name).find("/dock_body_") != std::string_view::npos) {
            ++bodies;
            EXPECT_FLOAT_EQ(window->WindowPadding.x, 10);
            EXPECT_FLOAT_EQ(window->WindowPadding.y, 8);
        }
    EXPECT_GT(bodies, 0);
}

TEST_F(PanelDetails, TheThrowsRowsComeFromACopyEachWithItsOwnId)
{
    std::vector<std::string> entries = {"a", "b", "c"};
    std::vector<std::string> seen;
    std::vector<ImGuiID> ids;
    drawn_text([&] {
        editor::panels::throws_rows(entries, [&](const std::string& entry) {
            seen.push_back(entry);
            ids.push_back(ImGui::GetID("Record in game"));
            entries.clear(); // as a row's button may change the list it came from
        });
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
}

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

class NewArena : public editor::testing::HeadlessGui {
protected:
    static void sign_in(editor::app::App& app)
    {
        editor::backend::set_token(app.backend, "session");
        editor::backend::set_account_state(app.backend, contract::Me{}, false);
    }
};

// One step of a script run on `app`, whose echo is checked.
void run_one_step(editor::app::App& app, std::string_view step)
{
    editor::testing::FakeHost host;
    std::ostringstream out;
    editor::debug::run_script(app, host, out);
    EXPECT_EQ(out.str(), "script: " + std::string(step) + "\n");
}

// The dialog opens with a template and a name filled in, so that Create at once makes a Peek duels arena named after
// the map's arenas, whether the menu's command or a script opens it (the step "create" is the command; "newarena"
// names the first Mirage arena).
TEST_F(NewArena, CreateAtOnceMakesAPeekDuelsArenaNamedAfterTheMapsArenas)
{
    struct Case {
        const char* name;
        const char* script;
        std::function<void(editor::app::App&)> open;
        const char* arena_name;
    };
    const std::vector<Case> cases = {
        {"Command", "", [](editor::app::App& app) { editor::keys::new_arena_command(app); }, "Mirage arena 2"},
        {"CreateStep", "create", [](editor::app::App& app) { run_one_step(app, "create"); }, "Mirage arena 2"},
        {"NewarenaStep", "newarena", [](editor::app::App& app) { run_one_step(app, "newarena"); }, "Mirage arena 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = editor::testing::make_app({{"TOLVO_EDITOR_SCRIPT", c.script}});
        app.game_files.cs2_notice.reset();
        sign_in(app);
        // One arena of the map counts; an old-format one and one of another map do not.
        std::vector<editor::backend::ArenaRow> rows(3);
        rows[0].id = "a1", rows[0].map = "de_mirage";
        rows[1].id = "a2", rows[1].map = "de_mirage", rows[1].old_format = true;
        rows[2].id = "a3", rows[2].map = "de_dust2";
        editor::backend::set_rows(app.backend, rows);
        c.open(app);
        app.scripted.script.reset();
        ASSERT_TRUE(app.modal);
        for (int i = 0; i < 3; ++i)
            frame(app);
        const std::optional<ImVec2> create = editor::testing::drawn_word(U"Create", "modal");
        ASSERT_TRUE(create) << "no Create button drawn";
        click(app, *create);
        EXPECT_FALSE(app.modal);
        EXPECT_EQ(editor::testing::text_at(app.document.arena, "Template"), R"("peek-duels")");
        EXPECT_EQ(editor::testing::text_at(app.document.arena, "Name"), "\"" + std::string(c.arena_name) + "\"");
        EXPECT_EQ(editor::testing::text_at(app.document.arena, "Map"), R"("de_mirage")");
    }
}

// Signed out the command, from the menu or a script's "create", opens nothing, leaves the open arena as it is and
// says so for the usual while of a notice.
TEST_F(NewArena, SignedOutTheCommandSaysSignInFirstForFourSeconds)
{
    for (const bool scripted : {false, true}) {
        SCOPED_TRACE(scripted ? "create step" : "command");
        auto app = editor::testing::make_app({{"TOLVO_EDITOR_SCRIPT", scripted ? "create" : ""}});
        const std::string arena = *base::json::to_text(app.document.arena);
        const auto before = std::chrono::steady_clock::now();
        if (scripted)
            run_one_step(app, "create");
        else
            editor::keys::new_arena_command(app);
        const auto after = std::chrono::steady_clock::now();
        EXPECT_FALSE(app.modal);
        EXPECT_EQ(*base::json::to_text(app.document.arena), arena);
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->text, "Sign in first.");
        EXPECT_GE(app.toast->expires_at - before, std::chrono::seconds(4));
        EXPECT_LE(app.toast->expires_at - after, std::chrono::seconds(4));
    }
}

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

// A name saved again and again makes copies the list tells apart, and the dialog keeps within the window however
// many there are: the list scrolls, and the name row and the buttons below it stay on the display.
TEST_F(NewArena, ManyTemplatesOfOneNameScrollInsideTheWindow)
{
    auto app = editor::testing::make_app();
    for (int i = 0; i < 99; ++i)
        ASSERT_TRUE(editor::templates::save_as_template(*app.templates, app.document.arena, "Mine"));
    app.templates->reload_user_templates();
    const auto mine = app.templates->user_templates();
    ASSERT_EQ(mine.size(), 99u);
    std::set<std::string> titles;
    for (const auto& made : mine)
        titles.insert(editor::templates::card_title(made->title));
    EXPECT_EQ(titles.size(), 99u) << "every card shows a title of its own";

    app.modal = editor::app::NewArenaModal{std::make_shared<editor::app::NewArenaDialog>()};
    for (int i = 0; i < 4; ++i)
        frame(app);
    ImGuiWindow* dialog = ImGui::FindWindowByName("modal");
    ASSERT_TRUE(dialog != nullptr && dialog->Active);
    const float display = ImGui::GetIO().DisplaySize.y;
    EXPECT_GE(dialog->Pos.y, 0.0f);
    EXPECT_LE(dialog->Pos.y + dialog->Size.y, display) << "the dialog is " << dialog->Size.y << " high";
    // The toolkit keeps a window within the display by cutting off what does not fit: the name row and the buttons
    // at the bottom of the dialog would be gone.
    EXPECT_EQ(dialog->ScrollMax.y, 0.0f) << "the dialog's rows are " << dialog->ContentSize.y << " high";
    ImGuiWindow* list = nullptr;
    for (ImGuiWindow* child : dialog->DC.ChildWindows)
        if (std::string_view(child->Name).find("my_templates") != std::string_view::npos)
            list = child;
    ASSERT_TRUE(list != nullptr) << "the templates stand in a list of their own";
    EXPECT_GT(list->ScrollMax.y, 0.0f) << "the list scrolls";
}

// "See an example" of one's own template opens the example of the kind it was made from: the template's key names
// no example, and the dialog would close with nothing opened.
TEST_F(NewArena, SeeAnExampleOpensTheExampleTheTemplateNames)
{
    auto app = editor::testing::make_app();
    const auto made_from = base::json::parse(R"({"Template":"peek-duels","Name":"Mine"})").value();
    const auto saved = editor::templates::save_as_template(
        *app.templates, base::json::read_json_value(made_from.root()).value(), "Mine");
    ASSERT_TRUE(saved) << saved.error();
    app.templates->reload_user_templates();
    for (const std::string& key : {std::string("peek-duels"), saved->key}) {
        SCOPED_TRACE(key);
        editor::app::replace_document(app, base::json::Object {});
        app.outline.open_example.reset();
        editor::app::NewArenaDialog dialog;
        dialog.selected = key;
        bool keep_open = true;
        editor::testing::click_last_widget([&] { editor::app::draw_new_arena(app, dialog, keep_open); },
                                           ImGui::GetIO().DisplaySize);
        EXPECT_FALSE(keep_open);
        ASSERT_TRUE(app.outline.open_example) << "no example opened";
        EXPECT_EQ(editor::templates::example_keys()[*app.outline.open_example], "peek-duels");
    }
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
