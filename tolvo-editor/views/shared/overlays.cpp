/*
 * Styles and places the boxes over the 3D view and draws the contents of several of them. style_of
 * turns an overlay's name into a FrameStyle, and framed_area opens an ImGui window with it, runs
 * the given body inside and reports a click on the box. The content functions expect such a window
 * to be open already, and some repeat numbers of their style, such as the toast's margins. Flags
 * like `hide`, `start` and `done` are raised on a click and not cleared here, so the caller has to
 * reset them.
 */
#include "tolvo-editor/views/shared/overlays.h"

#include "tolvo-editor/views/shared/overlay_boxes.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/gui/shown_text.h"

#include "arena-format/json/access.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <chrono>
#include <fmt/format.h>

namespace editor::overlays {

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t rgba(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }
// The way back from ImGui's packed colour to the four floats that TextColored and PushStyleColor
// take.
ImVec4 colour(std::uint32_t packed) { return ImGui::ColorConvertU32ToFloat4(packed); }

// These two are set before main runs; that works because ImGui's colour conversion needs no
// context.
const ImVec4 grey = colour(rgba(0xb4, 0xb4, 0xb4));
const ImVec4 dim = colour(rgba(0x8a, 0x8a, 0x8a));

void small_text(const ImVec4& c, std::string_view text)
{
    ImGui::PushFont(gui::fonts().note);
    // The text is passed as an argument and not as the format, so a percent sign in a map's name
    // is drawn as it is.
    ImGui::TextColored(c, "%s", gui::shown_text(text).c_str());
    ImGui::PopFont();
}

// A square reserved in the row with an icon painted into it.
void icon_square(icons::Icon icon, float size, std::uint32_t tint)
{
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float line = ImGui::GetFrameHeight();
    // Centres the icon on a framed row: size 14 in a row of 20 starts 3 lower. An icon taller than
    // the row starts at its top, and the Dummy below then reserves the icon's height instead of
    // the row's.
    const float top = at.y + std::max(0.0f, (line - size) / 2);
    icons::paint_icon(*ImGui::GetWindowDrawList(), ImVec2(at.x, top), ImVec2(at.x + size, top + size), icon, tint);
    ImGui::Dummy(ImVec2(size, std::max(size, line)));
    // Leaves the row open, so the caller's next item stands beside the icon.
    ImGui::SameLine();
}

// A colour of the table as the premultiplied bytes the toolkit stores, turned into the painter's straight colour.
constexpr std::uint32_t stored(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
{
    return gui::from_premultiplied(r, g, b, a).u32();
}

} // namespace

// The four middle numbers of each row are the margins, in equal pairs. They have to stay equal,
// because framed_area hands ImGui just the left and the top one, and ImGui applies each to the
// opposite side too.
FrameStyle style_of(std::string_view overlay)
{
    // Colour and alpha are equal in premultiplied form, so this is pure white at 20 of 255, about
    // 8% opaque.
    const std::uint32_t white20 = stored(0x14, 0x14, 0x14, 0x14);
    const std::uint32_t chip_fill = stored(0x19, 0x19, 0x19, 0xd9);
    if (overlay == "chip" || overlay == "preview_chip")
        return {white20, 8, 8, 4, 4, chip_fill, 4};
    if (overlay == "setup")
        return {stored(0x4a, 0x4a, 0x4a), 24, 24, 20, 20, stored(0x2c, 0x2c, 0x2c), 8};
    if (overlay == "tag_suggest")
        return {stored(0x4a, 0x4a, 0x4a), 6, 6, 4, 4, stored(0x2c, 0x2c, 0x2c), 6};
    if (overlay == "capture")
        return {stored(0x3a, 0x3a, 0x3a), 12, 12, 10, 10, stored(0x2c, 0x2c, 0x2c), 6};
    if (overlay == "loading")
        return {stored(0x3a, 0x3a, 0x3a), 18, 18, 16, 16, stored(0x2c, 0x2c, 0x2c), 6};
    if (overlay == "toast")
        return {stored(0x50, 0x50, 0x50), 14, 14, 8, 8, stored(0x3a, 0x3a, 0x3a), 4};
    if (overlay == "layout_tabs")
        return {white20, 6, 6, 3, 3, chip_fill, 4};
    if (overlay == "move_chip")
        return {stored(0x1e, 0x1e, 0x1e, 0x1e), 8, 8, 4, 4, stored(0x1a, 0x1a, 0x1a, 0xe6), 4};
    if (overlay == "steps_chip")
        return {stored(0x35, 0x50, 0x6e), 8, 8, 4, 4, stored(0x1a, 0x26, 0x33, 0xe6), 4};
    if (overlay == "wake_pick")
        return {stored(0xff, 0xd2, 0x3d), 10, 10, 6, 6, stored(0x3a, 0x34, 0x20), 4};
    if (overlay == "part_popover")
        return {stored(0x4a, 0x4a, 0x4a), 12, 12, 10, 10, stored(0x2c, 0x2c, 0x2c), 6};
    if (overlay == "preview_bar")
        return {stored(0x18, 0x18, 0x18, 0x18), 10, 10, 8, 8, stored(0x1b, 0x1b, 0x1b, 0xee), 6};
    // An unlisted name gets a default FrameStyle and no message, so a new overlay needs its row
    // above.
    return {};
}

bool framed_area(const Area& area, const FrameStyle& style, const std::function<void()>& body)
{
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    // This flag also makes ImGui draw the window with the popup colours and sizes instead of the
    // window ones.
    if (area.layer == Layer::Tooltip)
        flags |= ImGuiWindowFlags_Tooltip;
    if (area.layer == Layer::Middle)
        flags |= ImGuiWindowFlags_NoBringToFrontOnFocus;
    if (!area.interactive)
        flags |= ImGuiWindowFlags_NoInputs;
    // The pivot says which point of the box lies at x, y: 0 is its left or top edge, 0.5 its
    // middle, 1 its right or bottom edge. It lets a box that sizes itself to its content stay
    // anchored at any side.
    ImGui::SetNextWindowPos(ImVec2(area.x, area.y), ImGuiCond_Always, ImVec2(area.pivot_x, area.pivot_y));
    // The pushes must come before Begin, which reads them. They stay in force while the body runs,
    // so a tooltip set inside takes the same fill, border and padding.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(style.margin_left, style.margin_top));
    // A window of the tooltip layer takes the toolkit's popup style: both are set so that every layer shows its frame.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, style.radius);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupRounding, style.radius);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 1);
    // ImGui's usual minimum window size would make the smallest chips larger than their content.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, colour(style.fill));
    ImGui::PushStyleColor(ImGuiCol_PopupBg, colour(style.fill));
    ImGui::PushStyleColor(ImGuiCol_Border, colour(style.stroke));
    bool clicked = false;
    const bool open = ImGui::Begin(area.id.c_str(), nullptr, flags);
    // The toolkit puts a window that first shows on top of all, even of an open dialog; a box over the view stays
    // under the dialog and its backdrop, as if it had been there before the dialog opened. Tooltip boxes (the
    // toast) have a layer of their own above the dialog.
    if (ImGuiWindow* dialog = ImGui::GetTopMostPopupModal(); dialog && area.layer != Layer::Tooltip)
        ImGui::BringWindowToDisplayBehind(ImGui::GetCurrentWindow(), dialog);
    if (open) {
        body();
        // Tested after the body on purpose: by default ImGui does not count a window as hovered
        // while a widget is active, so a press that a button inside has taken is not reported as a
        // click on the box as well.
        const bool hovered = area.interactive && ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
        clicked = hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
        if (hovered && !area.hover.empty())
            ImGui::SetTooltip("%s", gui::shown_text(area.hover).c_str());
    }
    // ImGui wants End after each Begin, even one that returned false. The pop counts below must
    // match the pushes above: three colours and six style variables.
    ImGui::End();
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(6);
    return clicked;
}

void chip_row(const std::function<void()>& content) { content(); }

// `second_colour` is packed in ImGui's order, as rgba makes it, and not as 0xRRGGBB like the
// colours of the role labels.
void map_chip(std::string_view main_text, std::string_view second_text, std::uint32_t second_colour)
{
    icon_square(18, 14, rgba(180, 180, 180));
    ImGui::PushFont(gui::fonts().note);
    // Lowers the text to the middle of the framed row that icon_square reserved.
    ImGui::AlignTextToFramePadding();
    gui::text(main_text);
    ImGui::SameLine();
    ImGui::TextColored(colour(second_colour), "%s", gui::shown_text(second_text).c_str());
    ImGui::PopFont();
}

void navigation_hint(bool& hide)
{
    // SameLine on both sides lets key caps and words alternate in one row; the last one keeps the
    // row open for the next cap or the closing button.
    auto word = [](const char* text) {
        ImGui::SameLine();
        ImGui::PushFont(gui::fonts().note);
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(grey, "%s", text);
        ImGui::PopFont();
        ImGui::SameLine();
    };
    ui::key_cap("RMB");
    word("look");
    // W, A, S and D side by side.
    ui::key_cap("W");
    // A gap of 2 instead of the usual spacing makes the four caps read as one group.
    ImGui::SameLine(0, 2);
    ui::key_cap("A");
    ImGui::SameLine(0, 2);
    ui::key_cap("S");
    ImGui::SameLine(0, 2);
    ui::key_cap("D");
    ImGui::SameLine(0, 2);
    word("fly");
    ui::key_cap("Shift");
    word("fast");
    ui::key_cap("Space");
    word("/");
    ui::key_cap("C");
    word("up/down");
    if (icons::icon_button(24, "Hide", 16).clicked)
        hide = true;
}

// Progress 0.25 gives 71, and anything above 1 gives the full 284. That number is also the width
// of the box, its wrap and the bar's track in loading_box, so they have to change together.
float loading_fill_width(float progress) { return 284 * std::clamp(progress, 0.0f, 1.0f); }

void loading_header(std::string_view map_name)
{
    icon_square(18, 16, rgba(0x37, 0x8e, 0xf0));
    const gui::FontAt bold(gui::fonts().heading, 13);
    const std::string text = "Loading " + map_display_name(map_name);
    gui::text(text);
}

void loading_box(std::string_view map_name, float progress)
{
    // The window sizes itself to its content: this empty item keeps it from getting narrower than
    // the bar when the name is short.
    ImGui::Dummy(ImVec2(284, 0));
    // A long name wraps: the box keeps its width.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 284);
    loading_header(map_name);
    small_text(dim, std::string(map_name) + " (from your CS2 install)");
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 6));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(at, ImVec2(at.x + 284, at.y + 4), rgba(255, 255, 255, 20), 2);
    // At no progress the fill is left out and the track alone is seen.
    if (const float fill = loading_fill_width(progress); fill > 0)
        painter.AddRectFilled(at, ImVec2(at.x + fill, at.y + 4), rgba(0x37, 0x8e, 0xf0), 2);
    // The bar was painted straight into the draw list, which takes up no room; this makes the
    // window tall enough to hold it.
    ImGui::Dummy(ImVec2(284, 4));
}

void toast_box(std::string_view text, Rgb accent)
{
    // Taken before the text moves the cursor, as the stripe is measured from the text's top-left
    // corner.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 520);
    ImGui::PushStyleColor(ImGuiCol_Text, colour(rgba(0xe3, 0xe3, 0xe3)));
    gui::wrapped_text(text);
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
    // This is the rectangle of the last item drawn, so it has to be read before anything is added
    // after the text. It makes the stripe grow with the number of wrapped lines.
    const float bottom = ImGui::GetItemRectMax().y;
    // The stripe lies in the box's margin, which the toolkit clips away from what a window's content draws: it is
    // clipped to the box's outer rectangle instead, so that it shows along the box's left edge.
    const ImVec2 box = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // The false keeps ImGui from intersecting this rectangle with the narrower clip already set.
    painter.PushClipRect(box, ImVec2(box.x + size.x, box.y + size.y), false);
    // 14 and 8 are the margins of the "toast" style, so the stripe starts at the box's edge and is
    // 3 wide, from 14 to 11 left of the text.
    painter.AddRectFilled(ImVec2(at.x - 14, at.y - 8), ImVec2(at.x - 11, bottom + 8),
                          rgba(accent.r, accent.g, accent.b));
    painter.PopClipRect();
}

void preview_chip(bool& start)
{
    ImGui::PushFont(gui::fonts().note);
    // Clears just the resting fill: the button looks like plain text until the mouse is over it.
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    if (ImGui::SmallButton("Preview arena (F5)"))
        start = true;
    // Refers to the last item, so it must directly follow the button. F5 is just named in the
    // texts; the key is not read here.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Play the arena from a seed with its pacing: bots come out, peek the player spawn; click one "
                          "to kill it. F5: through the player's eyes.");
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void cs2_folder_prompt_header()
{
    icon_square(25, 22, rgba(0x37, 0x8e, 0xf0));
    ImGui::PushFont(gui::fonts().title);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Welcome to the Marrowfin Arena Editor");
    ImGui::PopFont();
}

void waiting_row() { small_text(dim, "This closes by itself once you're in."); }

void take_row(std::string description, std::optional<std::int64_t>& chosen, std::int64_t take,
              std::optional<std::string_view>& action)
{
    // capture_box passes 0 for a take without a number, which then reads "Take 0".
    const std::string label = fmt::format("Take {}", take);
    ImGui::PushID(static_cast<int>(take));
    // An empty `chosen` equals no number, so no row is marked before the first pick. The width is
    // that of the label, since a Selectable otherwise fills the row and leaves no place for the
    // description.
    if (ImGui::Selectable(label.c_str(), chosen == take, 0, ImVec2(ImGui::CalcTextSize(label.c_str()).x, 0))) {
        // capture_box draws the rows before the buttons, so "Use take" shows the new number in the
        // same frame.
        chosen = take;
        action = "pick";
    }
    ImGui::PopID();
    ImGui::SameLine();
    small_text(dim, description);
}

void wake_prompt_row(std::string_view name, std::size_t picked, bool& done)
{
    {
        // Limited to this block, so that the count and the Done button after it are drawn in the
        // note font.
        const gui::FontAt bold(gui::fonts().heading, 11.5f);
        ImGui::AlignTextToFramePadding();
        gui::text(fmt::format("Pick the bots {} wakes up", name));
    }
    ImGui::SameLine();
    small_text(grey, fmt::format("· {} picked", picked));
    ImGui::SameLine();
    ImGui::PushFont(gui::fonts().note);
    if (ImGui::Button("Done"))
        done = true;
    ImGui::PopFont();
}

} // namespace editor::overlays
