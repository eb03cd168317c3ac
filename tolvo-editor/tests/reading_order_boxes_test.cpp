// A text box shows a right-to-left text as the rest of the editor draws it: in the order it is read, its Arabic
// letters joined, at rest and while it is typed in, with the caret where the letter it stands at is drawn, and a
// click placing the caret at the letter clicked; what the box stores stays in the order it was typed.
#include "tolvo-editor/app/dialog_rows.h"
#include "tolvo-editor/gui/key_events.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/gui/visual_text.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/views/shared/widgets.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using editor::testing::letters_of;
namespace keys = editor::keys;

// One glyph the box's window drew: its letter and the middle of its quad.
struct DrawnGlyph {
    char32_t letter;
    float middle;
};

// What the last frame drew in the window "box": its glyphs left to right in drawn order, and where the caret stood
// (the middle of what was drawn in the text's colour that is no glyph), none without a caret.
struct DrawnBox {
    std::vector<DrawnGlyph> glyphs;
    std::optional<float> caret;
    std::u32string letters() const
    {
        std::u32string out;
        for (const DrawnGlyph& glyph : glyphs)
            out += glyph.letter;
        return out;
    }
};

DrawnBox drawn_box(const ImRect& box)
{
    std::map<std::pair<float, float>, const ImFontGlyph*> by_corner;
    for (const ImFont* font : ImGui::GetIO().Fonts->Fonts)
        for (const ImFontGlyph& glyph : font->Glyphs)
            if (glyph.Visible)
                by_corner.emplace(std::pair { glyph.U0, glyph.V0 }, &glyph);
    DrawnBox out;
    const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
    float low = 1e9f;
    float high = -1e9f;
    // The box's window and the child a box of several lines draws its text in.
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (!window->Active || !std::string_view(window->Name).starts_with("box"))
            continue;
        const ImVector<ImDrawVert>& v = window->DrawList->VtxBuffer;
        for (int i = 0; i < v.Size; ++i) {
            const auto found = by_corner.find({ v[i].uv.x, v[i].uv.y });
            if (!box.Contains(v[i].pos))
                continue;
            if (i + 3 < v.Size && found != by_corner.end() && v[i + 2].uv.x == found->second->U1
                && v[i + 2].uv.y == found->second->V1) {
                out.glyphs.push_back(
                    { static_cast<char32_t>(found->second->Codepoint), (v[i].pos.x + v[i + 2].pos.x) / 2 });
                i += 3;
            } else if (v[i].col == text) {
                low = std::min(low, v[i].pos.x);
                high = std::max(high, v[i].pos.x);
            }
        }
    }
    std::sort(out.glyphs.begin(), out.glyphs.end(),
        [](const DrawnGlyph& a, const DrawnGlyph& b) { return a.middle < b.middle; });
    if (low <= high)
        out.caret = (low + high) / 2;
    return out;
}

// A box drawn first in its window, and its size (none: one line high).
struct Box {
    float width;
    float height;
    std::function<void(std::string&)> draw;
};

class ReadingOrderBoxes : public editor::testing::HeadlessGui, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        HeadlessGui::SetUp();
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_LeftArrow] = keys::left;
        io.KeyMap[ImGuiKey_RightArrow] = keys::right;
        io.ConfigInputTextCursorBlink = false;
    }

    // One frame of a window holding the box on `text`; the box's rectangle (kept for drawn_box).
    ImRect box_frame(const Box& box, std::string& text)
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(600, 200));
        ImGui::Begin("box", nullptr, ImGuiWindowFlags_NoDecoration);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        box.draw(text);
        const ImRect rect(at, ImVec2(at.x + box.width, at.y + (box.height > 0 ? box.height : ImGui::GetFrameHeight())));
        ImGui::End();
        ImGui::Render();
        rect_ = rect;
        return rect;
    }

    // A click at `at`, the pointer resting there a frame first.
    void click_box(const Box& box, std::string& text, ImVec2 at)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        box_frame(box, text);
        io.MouseDown[0] = true;
        box_frame(box, text);
        io.MouseDown[0] = false;
        box_frame(box, text);
    }

    void type(const Box& box, std::string& text, std::string_view letters)
    {
        for (char32_t c : letters_of(letters))
            editor::gui::type_letter(ImGui::GetIO(), static_cast<unsigned int>(c));
        box_frame(box, text);
        box_frame(box, text);
    }

    void press(const Box& box, std::string& text, int key)
    {
        ImGui::GetIO().KeysDown[key] = true;
        box_frame(box, text);
        ImGui::GetIO().KeysDown[key] = false;
        box_frame(box, text);
    }

    DrawnBox drawn() const { return drawn_box(rect_); }

    ImRect rect_;
};

std::map<std::string, Box> boxes()
{
    return {
        { "name_field", { 300, 0, [](std::string& text) { editor::widgets::name_field("##name", text, 300); } } },
        { "text_field", { 300, 0, [](std::string& text) { editor::widgets::text_field("##text", text, 300); } } },
        { "arena_text_field",
            { 300, 0, [](std::string& text) { editor::widgets::arena_text_field("##tag", text, 300); } } },
        { "arena_id_field", { 300, 0, [](std::string& text) { editor::widgets::arena_id_field("##id", text, 300); } } },
        // A box of several lines (the brief's).
        { "arena_text_box",
            { 300, 60, [](std::string& text) { editor::widgets::arena_text_box("##brief", text, ImVec2(300, 60)); } } },
        // The settings' CS2 folder, a box of the toolkit's own on a path.
        { "the CS2 folder",
            { 330, 0,
                [](std::string& text) {
                    std::string error;
                    editor::settings_dialog::folder_row(text, error, {}, {});
                } } },
    };
}

TEST_P(ReadingOrderBoxes, ARightToLeftTextIsDrawnAsReadAtRestAndWhileTyped)
{
    const std::string name = GetParam();
    for (const auto& [what, box] : boxes()) {
        SCOPED_TRACE(what);
        std::string text = name;
        ImGui::GetIO().MousePos = ImVec2(-100, -100);
        box_frame(box, text);
        box_frame(box, text);
        const std::u32string visual = letters_of(editor::gui::visual_text(name));
        ASSERT_NE(visual, letters_of(name)) << "the name has right-to-left letters to order";
        // At rest: the glyphs of the visual form, left to right, no caret.
        DrawnBox rest = drawn();
        EXPECT_EQ(rest.letters(), [&] {
            std::u32string without = visual;
            std::erase(without, U' ');
            return without;
        }()) << "the box draws the name in stored order";
        EXPECT_FALSE(rest.caret);

        // Cleared and typed again, letter by letter as the window hands them on: stored as typed, drawn as read.
        text.clear();
        const ImRect rect = box_frame(box, text);
        click_box(box, text, ImVec2(rect.Max.x - 4, (rect.Min.y + rect.Max.y) / 2));
        type(box, text, name);
        EXPECT_EQ(text, name);
        DrawnBox typed = drawn();
        std::u32string visual_glyphs = visual;
        std::erase(visual_glyphs, U' ');
        EXPECT_EQ(typed.letters(), visual_glyphs);
        ASSERT_TRUE(typed.caret) << "no caret drawn while typing";
        ASSERT_GE(typed.glyphs.size(), 2u);
        // The caret behind the last letter typed: at the end of reading, the left of a right-to-left line.
        EXPECT_LT(*typed.caret, typed.glyphs.front().middle);

        // Left arrow moves one letter back in the stored order: the caret stands before the last letter, which is
        // drawn leftmost.
        press(box, text, keys::left);
        DrawnBox moved = drawn();
        ASSERT_TRUE(moved.caret);
        EXPECT_GT(*moved.caret, moved.glyphs[0].middle);
        EXPECT_LT(*moved.caret, moved.glyphs[1].middle);

        // A click at the right end of the line puts the caret before its first letter: a letter typed there goes
        // first in the stored text, and is drawn at the right.
        click_box(box, text, ImVec2(typed.glyphs.back().middle + 2, (rect.Min.y + rect.Max.y) / 2));
        type(box, text, "\u0628");
        EXPECT_EQ(text, "\u0628" + name);
        DrawnBox first = drawn();
        ASSERT_TRUE(first.caret);
        EXPECT_LT(*first.caret, first.glyphs.back().middle);
        EXPECT_GT(*first.caret, first.glyphs[first.glyphs.size() - 2].middle);

        // Let go (the pointer clicks outside), the box draws it as read again.
        click_box(box, text, ImVec2(500, 150));
        EXPECT_EQ(drawn().letters().size(), first.glyphs.size());
        EXPECT_FALSE(drawn().caret);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, ReadingOrderBoxes, ::testing::Values("مرحبا", "שלום"),
    [](const auto& info) { return info.index == 0 ? "Arabic" : "Hebrew"; });

TEST(LaidOutLine, EachGlyphKnowsTheLettersItDrawsAndTheCaretFollowsTheReading)
{
    // س ل ا م: the lam-alef ligature draws two letters; the line is right to left.
    const std::u32string salam = U"\u0633\u0644\u0627\u0645";
    const editor::gui::LaidOutLine line = editor::gui::lay_out_line(salam);
    ASSERT_EQ(line.glyphs.size(), 3u);
    EXPECT_TRUE(line.right_to_left);
    EXPECT_EQ(line.glyphs[0].first, 3u); // meem, leftmost
    EXPECT_EQ(line.glyphs[1].first, 1u);
    EXPECT_EQ(line.glyphs[1].count, 2u);
    EXPECT_EQ(line.glyphs[2].first, 0u); // seen, rightmost
    const std::vector<float> x = { 0, 10, 20, 30 };
    EXPECT_EQ(editor::gui::caret_x(line, x, 0), 30); // before seen: its right
    EXPECT_EQ(editor::gui::caret_x(line, x, 1), 20); // before lam: the ligature's right
    EXPECT_EQ(editor::gui::caret_x(line, x, 2), 15); // between lam and alef: the ligature's middle
    EXPECT_EQ(editor::gui::caret_x(line, x, 4), 0); // the end: the left
    EXPECT_EQ(editor::gui::caret_at(line, x, 29), 0u);
    EXPECT_EQ(editor::gui::caret_at(line, x, 1), 4u);
    EXPECT_EQ(editor::gui::caret_at(line, x, 11), 3u);

    // Latin before Arabic: a left-to-right line whose Arabic run is reversed within it.
    const editor::gui::LaidOutLine mixed = editor::gui::lay_out_line(U"ab \u0639\u0645\u0631");
    EXPECT_FALSE(mixed.right_to_left);
    const std::vector<float> y = { 0, 1, 2, 3, 4, 5, 6 };
    EXPECT_EQ(editor::gui::caret_x(mixed, y, 0), 0);
    EXPECT_EQ(editor::gui::caret_x(mixed, y, 3), 6); // before ain, drawn rightmost
    EXPECT_EQ(editor::gui::caret_x(mixed, y, 6), 3); // after reh, drawn left of the run
}

} // namespace
