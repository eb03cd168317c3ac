// A stored text is drawn one way wherever the editor draws it: an Arabic or a Hebrew arena name, put in the
// Properties title, the Arena settings header and Name box, a toast and the Reload question all at once, is drawn in
// each as the same glyphs in the same order: its right-to-left letters ordered and the Arabic ones joined.
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/gui/visual_text.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/web_state_setup.h"

#include "arena-format/json/access.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <set>
#include <string>
#include <vector>

namespace {

using editor::testing::letters_of;

// The windows of the last frame whose glyphs hold `word` (spaces aside), by name.
std::set<std::string> windows_drawing(std::u32string_view word)
{
    std::set<std::string> found;
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->Active && editor::testing::drawn_word(word, window->Name))
            found.insert(window->Name);
    return found;
}

class StoredTextDrawing : public editor::testing::HeadlessGui, public ::testing::WithParamInterface<const char*> {};
class StoredTextDrawingWrapped : public editor::testing::HeadlessGui {};

TEST_P(StoredTextDrawing, EveryPlaceDrawsTheNameInItsVisualOrder)
{
    const std::string name = GetParam();
    editor::app::App app = editor::testing::make_app();
    app.game_files.cs2_notice.reset();
    const auto& from = editor::templates::builtins()[1]; // peek-duels
    editor::app::replace_document(app, editor::templates::instantiate_with_id(*from, "a1", "de_mirage", name));
    // A save the service refused as a newer revision moved on: the Reload question names the arena.
    editor::backend::ArenaOrigin origin;
    origin.id = "a1";
    origin.revision = 2;
    origin.saved_text = "{}";
    origin.may_change = true;
    editor::backend::set_origin(app.backend, origin);
    editor::backend::set_conflict(app.backend, true);
    // The General section, whose Name box holds the name too.
    app.windows.arena_settings_section = 0;
    editor::app::show_toast_owned(app, "Saving “" + name + "” in your library.", 60, editor::ToastKind::Info);
    editor::app::save_indicator_clicked(app);
    ASSERT_TRUE(app.modal);
    for (int i = 0; i < 6; ++i)
        frame(app);

    const std::u32string drawn = letters_of(editor::gui::visual_text(name));
    const std::u32string stored = letters_of(name);
    ASSERT_NE(drawn, stored) << "the name has right-to-left letters to order";
    const std::set<std::string> visual = windows_drawing(drawn);
    const std::set<std::string> logical = windows_drawing(stored);
    std::string all;
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->Active)
            all += std::string(window->Name) + "; ";
    // Each place by the window it is drawn in: the Properties panel (the one that draws the arena's origin line
    // under its title), the Arena settings window, the toast and the modal question.
    const std::set<std::string> properties = windows_drawing(U"Peek duels · Mirage");
    ASSERT_EQ(properties.size(), 1u);
    for (const std::string& place : {*properties.begin(), std::string("Arena settings"), std::string("toast"),
                                    std::string("modal")}) {
        bool seen = false;
        for (const std::string& window : visual)
            seen = seen || window.find(place) != std::string::npos;
        EXPECT_TRUE(seen) << place << " does not draw the name in visual order; windows: " << all;
    }
    for (const std::string& window : logical)
        ADD_FAILURE() << window << " draws the name letter by letter in the stored order";
}

// A wrapped text is broken where it is read and each line ordered in the paragraph's direction: a name cut over
// two lines has its first word at the end of the first line, and the English around it keeps its order.
TEST_F(StoredTextDrawingWrapped, ANameWrappedOverTwoLinesReadsOnFromTheFirst)
{
    const std::string first = "\u0645\u0631\u062d\u0628\u0627";
    const std::string second = "\u0628\u0627\u0644\u0639\u0627\u0644\u0645";
    const std::string text = "Someone saved \u201c" + first + " " + second + "\u201d, so it is kept.";
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    const float width = ImGui::CalcTextSize(editor::gui::shown_text("Someone saved \u201c" + first).c_str()).x + 2;
    const std::string wrapped = editor::gui::wrapped_shown_text(text, width);
    ImGui::EndFrame();

    const auto cut = wrapped.find('\n');
    ASSERT_NE(cut, std::string::npos) << wrapped;
    const std::string line_one = wrapped.substr(0, cut);
    const std::string line_two = wrapped.substr(cut + 1);
    EXPECT_EQ(line_one, "Someone saved \u201c" + editor::gui::visual_text(first));
    EXPECT_TRUE(line_two.starts_with(editor::gui::visual_text(second) + "\u201d,")) << line_two;
}

INSTANTIATE_TEST_SUITE_P(Names, StoredTextDrawing,
                         ::testing::Values("مرحبا بالعالم", "שלום עולם"));

} // namespace
