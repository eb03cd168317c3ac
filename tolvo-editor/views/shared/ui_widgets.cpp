/*
 * Draws small widgets in ImGui's immediate mode: a call lays out, paints and reports its click in
 * the same frame. The buttons funnel into styled_button, which takes optional colours and falls
 * back to the current style for those left out. Shapes painted straight into the window's draw
 * list take no layout space, so those widgets also submit an item or a Dummy of the same extent.
 * Fonts, colours and style variables sit on ImGui's stacks, so a function that pushes must pop the
 * same number before it returns, on every path.
 */
#include "tolvo-editor/views/shared/ui_widgets.h"

#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/document/tools.h"
#include "i18n/case_mapping.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace editor::ui {

namespace {

// Channels run from 0 to 255 and become ImGui's 0 to 1 floats: 0x37 is 55, so 55 / 255 gives about
// 0.216. Values outside that range are not clamped here.
ImVec4 rgb(int r, int g, int b, int a = 255) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

// A null colour pointer leaves that part as the style stack has it, which lets a caller push its
// own colour first, as small_button does with its resting fill.
bool styled_button(std::string_view text, float min_height, const ImVec4* fill, const ImVec4* label,
                   const ImVec4* border)
{
    const std::string caption(text);
    ImGui::PushFont(gui::fonts().button);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4);
    const float text_height = ImGui::GetTextLineHeight();
    // A button is as high as its text plus the padding above and below, so a 14-point line in a
    // 22-point button gets (22 - 14) / 2 = 4. The style's own padding wins when larger, which
    // makes min_height a floor and not a fixed height. The line height must be read after the font
    // is pushed.
    const float padding_y = std::max(ImGui::GetStyle().FramePadding.y, (min_height - text_height) / 2);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, padding_y));
    // Counts the colours pushed below, since fill adds three and label and border one each; the
    // single pop at the end must match it.
    int colours = 0;
    if (fill) {
        ImGui::PushStyleColor(ImGuiCol_Button, *fill);
        // Brightening can pass 1: the accent's blue, 240 / 255 = 0.94, becomes 1.035. ImGui
        // saturates channels when it packs a colour, so this shows as full blue.
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(fill->x * 1.1f, fill->y * 1.1f, fill->z * 1.1f, fill->w));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(fill->x * 0.9f, fill->y * 0.9f, fill->z * 0.9f, fill->w));
        colours += 3;
    }
    if (label) {
        ImGui::PushStyleColor(ImGuiCol_Text, *label);
        ++colours;
    }
    if (border) {
        ImGui::PushStyleColor(ImGuiCol_Border, *border);
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
        ++colours;
    }
    // ImGui derives the button's identity from its label, so an empty caption gets a hidden
    // "##empty" one. Two buttons with the same caption in one ID scope would share an identity;
    // callers that repeat a caption need their own PushID.
    const bool clicked = ImGui::Button(caption.empty() ? "##empty" : caption.c_str());
    ImGui::PopStyleColor(colours);
    // Rounding and padding are pushed in every case, the border size only with a border colour.
    ImGui::PopStyleVar(border ? 3 : 2);
    ImGui::PopFont();
    return clicked;
}

} // namespace

bool text_button(std::string_view text) { return styled_button(text, 22, nullptr, nullptr, nullptr); }

bool primary_button(std::string_view text)
{
    const ImVec4 accent = rgb(0x37, 0x8e, 0xf0);
    const ImVec4 white = rgb(255, 255, 255);
    return styled_button(text, 22, &accent, &white, &accent);
}

bool small_button(std::string_view text)
{
    const ImVec4 grey = rgb(0xb4, 0xb4, 0xb4);
    // Frameless: no fill at rest, the usual one under the pointer and while pressed.
    ImGui::PushStyleColor(ImGuiCol_Button, gui::palette::transparent.vec4());
    const bool clicked = styled_button(text, 22, nullptr, &grey, nullptr);
    ImGui::PopStyleColor();
    return clicked;
}

bool compact_button(std::string_view text) { return text_button(text); }

bool filled_button(std::string_view text, unsigned char r, unsigned char g, unsigned char b)
{
    const ImVec4 fill = rgb(r, g, b);
    const ImVec4 white = rgb(255, 255, 255);
    return styled_button(text, 24, &fill, &white, nullptr);
}

void key_cap(std::string_view key)
{
    ImGui::PushFont(gui::fonts().note);
    // A string_view need not end in a null byte, so both its ends are passed here and when the
    // text is drawn.
    const ImVec2 size = ImGui::CalcTextSize(key.data(), key.data() + key.size());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const auto [width, height] = tools::key_chip_size(size.x);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(at, ImVec2(at.x + width, at.y + height), gui::palette::key_cap_fill.u32(), 3);
    painter.AddRect(at, ImVec2(at.x + width, at.y + height), gui::palette::key_cap_edge.u32(), 3);
    painter.AddText(ImVec2(at.x + (width - size.x) / 2, at.y + (height - size.y) / 2), gui::palette::bright_text.u32(),
                    key.data(), key.data() + key.size());
    // Reserves the badge's area in the layout; the draw-list calls above leave the cursor where it
    // was.
    ImGui::Dummy(ImVec2(width, height));
    // The key's name also goes to the text log, so a list of keys reads as text.
    if (ImGui::GetCurrentContext()->LogEnabled)
        ImGui::LogText("[%.*s]", static_cast<int>(key.size()), key.data());
    ImGui::PopFont();
}

std::string heading_text(std::string_view title) { return i18n::upper_case(title); }

void section_heading(std::string_view title)
{
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::AlignTextToFramePadding();
    section_label(heading_text(title));
    // The rectangle is that of the last submitted item, the label, so no other item may come
    // between the label and these reads.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    // The content region's maximum is relative to the window, while the draw list works in screen
    // coordinates, hence the added window position.
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    const float y = (min.y + max.y) / 2;
    // No rule is drawn when the title leaves no room: with the title ending at 396 and the edge at
    // 400, 400 < 400 fails.
    if (max.x + 4 < right)
        ImGui::GetWindowDrawList()->AddLine(ImVec2(max.x + 4, y), ImVec2(right, y), gui::palette::section_rule.u32());
}

void wrapped_tooltip(std::string_view text)
{
    ImGui::BeginTooltip();
    // A name of hundreds of letters would otherwise make the tooltip as wide as the window.
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

void ellipsis_text(std::string_view text, float width)
{
    ImGuiWindow& window = *ImGui::GetCurrentWindow();
    const std::string shown_text = gui::shown_text(text);
    const char* begin = shown_text.data();
    const char* end = begin + shown_text.size();
    const ImVec2 size = ImGui::CalcTextSize(begin, end, true);
    // Lowers the text to the baseline of framed widgets already on the same line.
    const float offset = window.DC.CurrLineTextBaseOffset;
    const ImVec2 at(window.DC.CursorPos.x, window.DC.CursorPos.y + offset);
    // Takes the text's own width up to the limit, which is at least 1: an 80-point text in 50
    // takes 50, a 30-point one takes 30.
    const float shown = std::min(size.x, std::max(width, 1.0f));
    const ImRect box(at, ImVec2(at.x + shown, at.y + size.y));
    // ItemSize advances the layout even when ItemAdd then finds the box clipped away, so scrolling
    // a line out of view does not move its neighbours.
    ImGui::ItemSize(box.GetSize(), offset);
    if (!ImGui::ItemAdd(box, 0))
        return;
    // A whole text is clipped only at the width it may take: a last letter's stroke that reaches past its advance
    // (the text's measured width) is not cut off.
    const float clip = size.x > shown ? box.Max.x : at.x + std::max(width, 1.0f);
    ImGui::RenderTextEllipsis(window.DrawList, box.Min, box.Max, clip, box.Max.x, begin, end, &size);
    // The hover shows the whole text when it is cut, and why letters show as "\uFFFD" when some do.
    const std::optional<std::string> undrawn = gui::undrawn_letters_note(text);
    if ((size.x > shown || undrawn) && ImGui::IsItemHovered())
        wrapped_tooltip(undrawn ? shown_text + "\n" + *undrawn : shown_text);
}

std::string clipped_text(std::string_view text, float width, ImFont* font, float size)
{
    // Without a font the size argument is ignored too, so both come from the current font.
    if (!font) {
        font = ImGui::GetFont();
        size = ImGui::GetFontSize();
    }
    auto measure = [&](std::string_view part) {
        return font->CalcTextSizeA(size, FLT_MAX, 0, part.data(), part.data() + part.size()).x;
    };
    // Measured and cut as drawn: right-to-left letters joined and in visual order, the cut made in the order the
    // text is read, so that a right-to-left name keeps its first letters and has the "…" on its left.
    std::string whole = gui::shown_text(text);
    if (measure(whole) <= width)
        return whole;
    const std::string_view ellipsis = "\u2026";
    const float room = width - measure(ellipsis);
    // The widths only grow with the letters taken, so the cut is searched over the letters' boundaries.
    std::vector<std::size_t> boundaries{0};
    // A byte of the form 10xxxxxx continues a UTF-8 character, so no cut is offered before it:
    // "aé", three bytes, gives the boundaries 0, 1 and 3.
    for (std::size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            boundaries.push_back(i);
    std::size_t low = 0;
    std::size_t high = boundaries.size() - 1;
    // Finds the last boundary whose text fits beside the ellipsis. Rounding the middle up matters:
    // with low 0 and high 1 it tries 1, whereas rounding down would try 0 again and never end. If
    // not even one character fits, low stays 0 and the ellipsis is returned alone.
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (measure(gui::shown_text(text.substr(0, boundaries[middle]))) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    return gui::shown_text(std::string(text.substr(0, boundaries[low])) + std::string(ellipsis));
}

void hint(std::string_view text)
{
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, rgb(0x8a, 0x8a, 0x8a));
    gui::wrapped_text(text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void spinner(float size, unsigned int colour)
{
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(size, size));
    const ImVec2 centre(at.x + size / 2, at.y + size / 2);
    // The inset of 3 keeps the 2.5-point stroke inside the square: size 20 gives radius 7. Very
    // small sizes stop at radius 2.
    const float radius = std::max(size / 2 - 3, 2.0f);
    // The remainder is taken in double precision before the cast, so the turn stays smooth however
    // long the clock has run. At 2.25 seconds the arc starts a quarter turn round.
    const float start = static_cast<float>(std::fmod(ImGui::GetTime(), 1.0)) * 2 * IM_PI;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.PathArcTo(centre, radius, start, start + 1.5f * IM_PI, 24);
    painter.PathStroke(colour, 0, 2.5f);
}

void busy_line(std::string_view text, ImFont* font)
{
    const float size = ImGui::GetFrameHeight();
    // Kept from before the spinner moves the cursor, as the text's height is worked out from the
    // spinner's top.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    spinner(size, IM_COL32(0xb4, 0xb4, 0xb4, 0xff));
    ImGui::SameLine();
    if (font)
        ImGui::PushFont(font);
    // Only the vertical position changes; a 12-point font beside a 22-point spinner starts 5
    // points down. The font is pushed after the spinner is sized, so it affects the text alone.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, at.y + (size - ImGui::GetFontSize()) / 2));
    ImGui::TextColored(rgb(0xb4, 0xb4, 0xb4), "%s", gui::shown_text(text).c_str());
    if (font)
        ImGui::PopFont();
}

void busy_note(std::string_view text, unsigned int colour)
{
    ImGui::PushFont(gui::fonts().note);
    // Measured with the note font already pushed, so the spinner follows the small text and not
    // the caller's font.
    const float size = ImGui::GetTextLineHeight() + 4;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    spinner(size, colour);
    ImGui::SameLine(0, 4);
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, at.y + (size - ImGui::GetFontSize()) / 2));
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    gui::text(text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void reading_map_line() { busy_line("Reading the map\u2026"); }

void section_label(std::string_view text)
{
    ImGui::PushFont(gui::fonts().strong);
    ImGui::PushStyleColor(ImGuiCol_Text, rgb(0x8a, 0x8a, 0x8a));
    gui::text(text);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void empty_note(icons::Icon icon, std::string_view text)
{
    ImGui::Dummy(ImVec2(0, 8));
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float left = at.x + (width - 22) / 2;
    icons::paint_icon(*ImGui::GetWindowDrawList(), ImVec2(left, at.y), ImVec2(left + 22, at.y + 22), icon,
                      gui::palette::icon_disabled.u32());
    ImGui::Dummy(ImVec2(22, 22));
    ImGui::PushStyleColor(ImGuiCol_Text, rgb(138, 138, 138));
    // The wrap edge is set before the cursor moves right for centring, so it stays at the region's
    // right edge.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size(), false, width);
    // The measured width is that of the widest wrapped line, so the text is centred as a block:
    // 200 points in 300 shift by 50.
    if (size.x < width)
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (width - size.x) / 2);
    gui::wrapped_text(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(0, 6));
}

void pick_list(std::span<const PickItem> items, std::optional<std::string>& pending)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The index keeps items with equal labels apart, since a Selectable is identified by its
        // label.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(items[i].label.c_str())) {
            // Written only on a click, so an earlier choice stays in pending until the caller
            // takes it out.
            pending = items[i].value;
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
}

void close_footer(bool& keep_open)
{
    if (text_button("Close"))
        keep_open = false;
}

// The flags are only written on a click and never reset. Save leaves keep_open alone, so closing
// after a save is up to the caller.
void save_cancel_footer(bool& save, bool& keep_open)
{
    if (primary_button("Save"))
        save = true;
    ImGui::SameLine();
    if (text_button("Cancel"))
        keep_open = false;
}

} // namespace editor::ui
