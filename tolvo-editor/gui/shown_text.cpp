#include "tolvo-editor/gui/shown_text.h"

#include "tolvo-editor/gui/far_glyphs.h"
#include "tolvo-editor/gui/far_letters.h"
#include "tolvo-editor/gui/visual_text.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <utility>
#include <vector>

namespace editor::gui {

namespace {

// The clipboard the toolkit's backend set, which the carrier's own functions hand on to.
struct Carrier {
    const char* (*get)(void*) = nullptr;
    void (*set)(void*, const char*) = nullptr;
    void* user_data = nullptr;
    std::string pasted; // what the last get gave, in the held form, kept while the toolkit reads it
};

std::vector<std::unique_ptr<Carrier>>& carriers()
{
    static std::vector<std::unique_ptr<Carrier>> kept;
    return kept;
}

const char* carried_get(void* data)
{
    auto& carrier = *static_cast<Carrier*>(data);
    const char* text = carrier.get ? carrier.get(carrier.user_data) : nullptr;
    if (!text)
        return nullptr;
    // A pasted text with a letter no stand-in is left for comes in with U+FFFD there, as the toolkit itself would.
    std::string held = stand_ins().drawn_form(text);
    draw_far_glyphs(held);
    carrier.pasted = std::move(held);
    return carrier.pasted.c_str();
}

// Whether a text box is being typed in: what it copies is in the held form.
bool in_a_box()
{
    const ImGuiContext* g = ImGui::GetCurrentContext();
    return g && g->ActiveId != 0 && g->InputTextState.ID == g->ActiveId;
}

void carried_set(void* data, const char* text)
{
    auto& carrier = *static_cast<Carrier*>(data);
    if (!carrier.set)
        return;
    if (text && in_a_box()) {
        const std::string stored = stand_ins().stored_form(text);
        carrier.set(carrier.user_data, stored.c_str());
        return;
    }
    carrier.set(carrier.user_data, text);
}

} // namespace

namespace {

// A text in visual order held for the toolkit, with the glyphs of its far letters drawn.
std::string held_for_drawing(std::string_view visual)
{
    std::string shown = stand_ins().drawn_form(visual);
    draw_far_glyphs(shown);
    return shown;
}

} // namespace

std::string shown_text(std::string_view stored)
{
    // Ordered and shaped on the letters themselves (a far letter's direction is its own), then held for the toolkit.
    return held_for_drawing(visual_text(stored));
}

void text(std::string_view stored)
{
    const std::string shown = shown_text(stored);
    ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
}

std::string wrapped_shown_text(std::string_view stored, float width)
{
    if (!has_right_to_left(stored) || width <= 0)
        return shown_text(stored);
    // Broken into lines in the order the text is read, then each line ordered: a right-to-left run that the
    // toolkit wrapped after ordering would have its last words on the first line. Each line takes words while the
    // line, as drawn (joined letters are narrower than the letters one by one), fits the width.
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    std::string out;
    std::size_t at = 0;
    while (at <= stored.size()) {
        const std::size_t line_end = std::min(stored.find('\n', at), stored.size());
        const std::string_view paragraph = stored.substr(at, line_end - at);
        std::size_t from = 0;
        do {
            std::string line;
            std::size_t taken = from;
            // The next word's end: past the blanks after `from`, then to the next blank.
            for (std::size_t next = from; next < paragraph.size();) {
                std::size_t end = next;
                while (end < paragraph.size() && paragraph[end] == ' ')
                    ++end;
                while (end < paragraph.size() && paragraph[end] != ' ')
                    ++end;
                std::string candidate = visual_text_within(paragraph.substr(from, end - from), paragraph);
                const float wide = font->CalcTextSizeA(size, FLT_MAX, 0, candidate.c_str()).x;
                if (wide > width && taken > from)
                    break;
                line = std::move(candidate);
                taken = end;
                next = end;
                if (wide > width) // one word wider than the line: the toolkit breaks it within
                    break;
            }
            if (!out.empty() && out.back() != '\n')
                out += '\n';
            out += held_for_drawing(line);
            from = taken;
            // The blanks the line was broken at start no line.
            while (from < paragraph.size() && paragraph[from] == ' ')
                ++from;
        } while (from < paragraph.size());
        if (line_end == stored.size())
            break;
        out += '\n';
        at = line_end + 1;
    }
    return out;
}

void wrapped_text(std::string_view stored)
{
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const bool no_wrap = window->DC.TextWrapPos < 0.0f;
    if (no_wrap)
        ImGui::PushTextWrapPos(0.0f);
    const float width = ImGui::CalcWrapWidthForPos(window->DC.CursorPos, window->DC.TextWrapPos);
    const std::string shown = wrapped_shown_text(stored, width);
    ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
    if (no_wrap)
        ImGui::PopTextWrapPos();
}

std::optional<std::string> box_text(std::string_view stored)
{
    std::optional<std::string> held = stand_ins().held_form(stored);
    if (held)
        draw_far_glyphs(*held);
    return held;
}

std::string stored_text(std::string_view box) { return stand_ins().stored_form(box); }

namespace {

// The box that was last drawn in reading order while typed in: how far its text is scrolled, and where a drag of
// the pointer started.
struct ReadingBox {
    ImGuiID id = 0;
    float scroll = 0;
    std::optional<std::size_t> anchor;
};

ReadingBox& reading_box()
{
    static ReadingBox kept;
    return kept;
}

} // namespace

bool begin_box_in_reading_order(std::string_view held)
{
    if (!has_right_to_left(stand_ins().stored_form(held)))
        return false;
    ImVec4 text = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    ImVec4 selection = ImGui::GetStyleColorVec4(ImGuiCol_TextSelectedBg);
    text.w = selection.w = 0;
    ImGui::PushStyleColor(ImGuiCol_Text, text);
    ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, selection);
    return true;
}

namespace {

// One line of a box's text as drawn: where it starts among the box's letters, its glyphs, the left edges of its
// glyphs and the right edge of its last, and the letters to draw (as the toolkit holds them).
struct BoxLine {
    std::size_t start = 0;
    std::size_t length = 0;
    LaidOutLine laid;
    std::vector<float> x;
    std::string drawn;
};

std::vector<BoxLine> box_lines(const std::u32string& box, const ImFont& font, float size)
{
    const float scale = size / font.FontSize;
    std::vector<BoxLine> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(box.find(U'\n', start), box.size());
        BoxLine line;
        line.start = start;
        line.length = end - start;
        std::u32string read = box.substr(start, end - start);
        for (char32_t& c : read)
            c = stand_ins().stood_for(c);
        line.laid = lay_out_line(read);
        line.x.push_back(0.0f);
        for (const LaidOutLine::Glyph& glyph : line.laid.glyphs) {
            // The toolkit draws a far letter through its stand-in, the letter the box holds.
            const char32_t c = needs_stand_in(glyph.glyph) ? box[start + glyph.first] : glyph.glyph;
            append_utf8(c, line.drawn);
            line.x.push_back(line.x.back() + font.GetCharAdvance(static_cast<ImWchar>(c)) * scale);
        }
        lines.push_back(std::move(line));
        if (end == box.size())
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

void end_box_in_reading_order(std::string_view held, const char* label, bool several_lines)
{
    ImGui::PopStyleColor(2);
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImVec2 padding = g.Style.FramePadding;
    // Where the toolkit would have drawn the text: in the box's frame, or in the child window a box of several
    // lines scrolls its lines in; nowhere when the box was not laid out in this frame (scrolled out of sight).
    const ImGuiID id = ImGui::GetID(label);
    ImRect clip;
    ImVec2 origin;
    float room = 0;
    ImDrawList* list = nullptr;
    if (several_lines) {
        const ImVector<ImGuiWindow*>& children = ImGui::GetCurrentWindow()->DC.ChildWindows;
        ImGuiWindow* child = nullptr;
        for (int i = children.Size - 1; i >= 0 && !child; --i)
            if (children[i]->ChildId == id && children[i]->Active)
                child = children[i];
        if (!child)
            return;
        clip = child->InnerClipRect;
        origin = ImVec2(child->Pos.x + padding.x, child->Pos.y + padding.y - child->Scroll.y);
        room = std::max(0.0f, child->InnerRect.GetWidth() - 2 * padding.x);
        list = child->DrawList;
    } else {
        if (g.LastItemData.ID != id)
            return;
        clip = g.LastItemData.Rect;
        origin = ImVec2(clip.Min.x + padding.x, clip.Min.y + padding.y);
        room = std::max(0.0f, clip.GetWidth() - 2 * padding.x);
        list = ImGui::GetWindowDrawList();
    }
    ImGuiInputTextState* state = g.ActiveId == id && g.InputTextState.ID == id ? &g.InputTextState : nullptr;

    // The letters as the toolkit holds them (a far letter as its stand-in); ordered as the letters they stand for.
    std::u32string box;
    if (state) {
        for (int i = 0; i < state->CurLenW; ++i)
            box += static_cast<char32_t>(state->TextW[i]);
    } else {
        for (std::size_t i = 0; i < held.size();) {
            const std::optional<Letter> letter = letter_at(held, i);
            box += letter ? letter->letter : U'\uFFFD';
            i += letter ? letter->length : 1;
        }
    }
    ImFont* font = g.Font;
    const std::vector<BoxLine> lines = box_lines(box, *font, g.FontSize);
    float wide = 0;
    for (const BoxLine& line : lines)
        wide = std::max(wide, line.x.back());
    // The line a place among the letters is on.
    const auto line_of = [&](std::size_t at) {
        std::size_t found = 0;
        for (std::size_t l = 0; l < lines.size(); ++l)
            if (lines[l].start <= at)
                found = l;
        return found;
    };

    // At rest a right-to-left text too long for the box shows where it starts to be read, at its right; the box
    // typed in keeps its own scroll from frame to frame, whatever other boxes are drawn at rest meanwhile.
    const float rest_scroll = lines.front().laid.right_to_left ? std::max(0.0f, wide - room) : 0.0f;
    ReadingBox& kept = reading_box();
    if (state && (kept.id != id || g.ActiveIdIsJustActivated))
        kept = ReadingBox{id, rest_scroll, std::nullopt};
    float scroll = rest_scroll;
    if (state) {
        // A click puts the caret at the letter drawn there; a drag from it selects up to the pointer.
        const ImGuiIO& io = g.IO;
        const auto pointed = [&] {
            const float down = (io.MousePos.y - origin.y) / g.FontSize;
            const std::size_t l =
                down <= 0 ? 0 : std::min(lines.size() - 1, static_cast<std::size_t>(down));
            const BoxLine& line = lines[l];
            return static_cast<int>(line.start + caret_at(line.laid, line.x, io.MousePos.x - origin.x + kept.scroll));
        };
        const bool over = clip.Contains(io.MousePos);
        if (io.MouseClicked[0] && !io.MouseDoubleClicked[0] && over && !io.KeyShift) {
            const int at = pointed();
            state->Stb.cursor = state->Stb.select_start = state->Stb.select_end = at;
            kept.anchor = static_cast<std::size_t>(at);
            state->CursorAnimReset();
        } else if (io.MouseDown[0] && kept.anchor && !state->SelectedAllMouseLock) {
            const int at = pointed();
            state->Stb.select_start = static_cast<int>(*kept.anchor);
            state->Stb.cursor = state->Stb.select_end = at;
        } else if (!io.MouseDown[0]) {
            kept.anchor.reset();
        }
        // The caret stays in sight.
        const auto cursor = static_cast<std::size_t>(state->Stb.cursor);
        const BoxLine& line = lines[line_of(cursor)];
        const float caret = caret_x(line.laid, line.x, cursor - line.start);
        if (caret - kept.scroll > room)
            kept.scroll = caret - room;
        if (caret < kept.scroll)
            kept.scroll = caret;
        kept.scroll = std::clamp(kept.scroll, 0.0f, std::max(0.0f, std::max(wide, caret + 1) - room));
        scroll = kept.scroll;
    }

    list->PushClipRect(clip.Min, clip.Max, true);
    const ImVec4 clip_box(clip.Min.x, clip.Min.y, clip.Max.x, clip.Max.y);
    const float left = origin.x - scroll;
    const ImU32 text_colour = ImGui::GetColorU32(ImGuiCol_Text);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const BoxLine& line = lines[l];
        const float top = origin.y + static_cast<float>(l) * g.FontSize;
        if (state && state->HasSelection()) {
            const auto from = static_cast<std::size_t>(std::min(state->Stb.select_start, state->Stb.select_end));
            const auto to = static_cast<std::size_t>(std::max(state->Stb.select_start, state->Stb.select_end));
            const ImU32 colour = ImGui::GetColorU32(ImGuiCol_TextSelectedBg);
            for (std::size_t v = 0; v < line.laid.glyphs.size(); ++v) {
                const std::size_t first = line.start + line.laid.glyphs[v].first;
                if (first < to && first + line.laid.glyphs[v].count > from)
                    list->AddRectFilled(ImVec2(left + line.x[v], top - 1),
                                        ImVec2(left + line.x[v + 1], top + g.FontSize + 2), colour);
            }
        }
        list->AddText(font, g.FontSize, ImVec2(left, top), text_colour, line.drawn.c_str(),
                      line.drawn.c_str() + line.drawn.size(), 0.0f, &clip_box);
    }
    if (state) {
        const bool blink_on = !g.IO.ConfigInputTextCursorBlink || state->CursorAnim <= 0.0f ||
                              ImFmod(state->CursorAnim, 1.20f) <= 0.80f;
        if (blink_on) {
            const auto cursor = static_cast<std::size_t>(state->Stb.cursor);
            const std::size_t l = line_of(cursor);
            const float caret = left + caret_x(lines[l].laid, lines[l].x, cursor - lines[l].start);
            const float top = origin.y + static_cast<float>(l) * g.FontSize;
            list->AddLine(ImVec2(caret, top + 0.5f), ImVec2(caret, top + g.FontSize - 1.5f), text_colour);
        }
    }
    list->PopClipRect();
}

namespace {

// Letters typed since the last frame that go into the box being typed in through its callback, in the held form:
// the toolkit drops a typed private-use letter (some systems send them for arrow keys), and a stand-in is one. Once
// one is waiting, the letters typed after it wait too, so that they go in in the order they were typed.
struct Waiting {
    std::string letters;
    int frame = -1; // the frame count when they were typed: the frame after it takes them
};

Waiting& waiting()
{
    static Waiting kept;
    return kept;
}

} // namespace

void type_letter(ImGuiIO& io, unsigned int code_point)
{
    const std::optional<char32_t> given = stand_ins().stand_in_of(static_cast<char32_t>(code_point));
    if (!given) {
        io.AddInputCharacter(0xFFFD);
        return;
    }
    Waiting& queue = waiting();
    const int frame = ImGui::GetCurrentContext() ? ImGui::GetFrameCount() : -1;
    // Letters that no box took in the frame after they were typed are gone, as the toolkit's own are.
    if (queue.frame != frame)
        queue.letters.clear();
    const bool held = *given != code_point;
    if (!held && queue.letters.empty()) {
        io.AddInputCharacter(code_point);
        return;
    }
    // Control characters are the toolkit's keys, never letters of a box.
    if (code_point < 0x20 || code_point == 0x7F)
        return;
    queue.frame = frame;
    const std::size_t from = queue.letters.size();
    append_utf8(*given, queue.letters);
    if (held)
        draw_far_glyphs(std::string_view(queue.letters).substr(from));
}

std::string take_typed_letters()
{
    Waiting& queue = waiting();
    if (queue.letters.empty() || queue.frame + 1 != ImGui::GetFrameCount())
        return {};
    return std::exchange(queue.letters, {});
}

void carry_far_letters_on_clipboard(ImGuiIO& io)
{
    auto carrier = std::make_unique<Carrier>();
    carrier->get = io.GetClipboardTextFn;
    carrier->set = io.SetClipboardTextFn;
    carrier->user_data = io.ClipboardUserData;
    io.GetClipboardTextFn = carried_get;
    io.SetClipboardTextFn = carried_set;
    io.ClipboardUserData = carrier.get();
    carriers().push_back(std::move(carrier));
}

} // namespace editor::gui
