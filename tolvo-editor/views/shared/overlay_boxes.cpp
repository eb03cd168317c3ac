/*
 * Draws the bodies of the recording box, the role popover and the steps chip, inside a window the
 * caller has already begun. Nothing is carried out here: a click is written to an out parameter
 * (`action` or `chosen`), which stays untouched in a frame without a click, so the caller has to
 * empty it before it draws. capture_box reads the recording's JSON anew at each call and passes
 * the same `chosen` and `action` through its header, take rows and buttons.
 */
#include "tolvo-editor/views/shared/overlay_boxes.h"

#include "tolvo-editor/views/shared/overlays.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/services/play/capture_status.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/document/arena_facts.h"
#include "tolvo-editor/document/objects/point.h"
#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/gui/shown_text.h"
#include "arena-format/enums.h"
#include "arena-format/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace editor::overlays {

namespace {

// Splits 0xRRGGBB into fractions of 255 with full opacity: 0xec5b62 becomes about 0.93, 0.36,
// 0.38.
ImVec4 rgb(std::uint32_t rgb24)
{
    return ImVec4(((rgb24 >> 16) & 0xff) / 255.0f, ((rgb24 >> 8) & 0xff) / 255.0f, (rgb24 & 0xff) / 255.0f, 1);
}

// Accepts either integer type the JSON value can hold. A missing member, one of another type and
// an unsigned number above INT64_MAX all give 0, so callers cannot tell these from a real 0.
std::int64_t whole_member(const base::json::Value& object, std::string_view key)
{
    const base::json::Value* value = ::arena::json::field(object, key);
    if (!value)
        return 0;
    if (const auto* i = value->get_if<std::int64_t>())
        return *i;
    if (const auto* u = value->get_if<std::uint64_t>())
        return *u <= static_cast<std::uint64_t>(INT64_MAX) ? static_cast<std::int64_t>(*u) : 0;
    return 0;
}

struct RoleRow {
    std::string_view name, description, colour;
};
using ::arena::ZoneRole;
// The size is written out: a seventh row needs it raised, and a size above the number of rows
// would add empty entries to the popover.
constexpr std::array<RoleRow, 6> zone_roles = {{
    {::arena::enum_name(ZoneRole::Fail), "Fail when the player enters", "red, hatched"},
    {::arena::enum_name(ZoneRole::Keep), "Keep the player inside (fail on leave)", "green"},
    {::arena::enum_name(ZoneRole::Checkpoint), "Checkpoint", "blue"},
    {::arena::enum_name(ZoneRole::Finish), "Finish", "white flag"},
    {::arena::enum_name(ZoneRole::Wake), "Wake up bots… (pick bots next)", "yellow"},
    {::arena::enum_name(ZoneRole::Marker), "Just a marker (events use it)", "grey"},
}};

} // namespace

std::string take_description(const base::json::Value& take)
{
    const std::int64_t frames = whole_member(take, "frames");
    if (frames <= 1)
        return "zeduva";
    // A take without a duration still gets its text: 160 frames then read "0.0 s · 160 frames".
    const double seconds = ::arena::json::number_field(take, "durationS").value_or(0.0);
    return fmt::format("{:.1f} s · {} frames", seconds, frames);
}

// Keeps 320 by 200 free towards the view's right and bottom edges. With edges at 1000 and 700, a
// point at (900, 100) gives (680, 112): x is held back by the edge, y is just moved by 12.
std::pair<float, float> popover_position(float px, float py, float right, float bottom)
{
    return {std::min(px + 12, right - 320), std::min(py + 12, bottom - 200)};
}

// A view 600 wide gives 560, one of 1000 gives 760, and one of 300 gives 360, which is wider than
// the view.
float preview_bar_width(float view_width) { return std::clamp(view_width - 40, 360.0f, 760.0f); }

std::string current_role(ObjectKind kind, const base::json::Value& object)
{
    const std::string_view role =
        kind == ObjectKind::Zone ? arena::ZoneRef(object).run_role() : arena::PointRef(object).run_role();
    return std::string(role);
}

void capture_header(const base::json::Value& capture, std::optional<std::string_view>& action)
{
    const ImVec2 at = ImGui::GetCursorScreenPos();
    icons::paint_icon(*ImGui::GetWindowDrawList(), at, ImVec2(at.x + 16, at.y + 16), 20, gui::palette::error.u32());
    // Painting into the draw list does not move the cursor, so this reserves the icon's square for
    // the title to stand beside.
    ImGui::Dummy(ImVec2(16, 16));
    ImGui::SameLine();
    {
        // The braces end `bold` before the close button is drawn.
        const gui::FontAt bold(gui::fonts().heading, 12);
        gui::text(fmt::format("Recording {}: {}", ::arena::json::str_field(capture, "kind"),
                              ::arena::json::str_field(capture, "label")));
    }
    ImGui::SameLine();
    ui::close_card_button(action);
}

void capture_box(float width, std::string_view caption, bool caption_is_error, const base::json::Value& status,
                 const base::json::Value& takes, std::optional<std::int64_t>& chosen,
                 std::optional<std::string_view>& action)
{
    // The 12 used here and for the line matches the side margin of the "capture" style in
    // style_of: a width of 300 leaves 276 for the content. A change of that margin has to be made
    // in both places.
    const float content = width - 24;
    ImGui::Dummy(ImVec2(content, 0));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddLine(ImVec2(at.x - 12, at.y - 10), ImVec2(at.x - 12 + width, at.y - 10),
                                        gui::palette::accent.u32(), 2);
    capture_header(status, action);
    // ImGui takes the wrap position in window coordinates, hence the cursor's x and not the screen
    // position used for the line.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + content);
    ImGui::TextColored(caption_is_error ? rgb(0xec5b62) : rgb(0xb4b4b4), "%s", gui::shown_text(caption).c_str());
    ImGui::PopTextWrapPos();
    if (::arena::json::str_field(status, "status") == "waiting_for_player")
        waiting_row();
    // Takes that are no array count as none: no rows are drawn, and a recording in progress offers
    // just Cancel.
    const auto* list = takes.get_if<base::json::Array>();
    if (list)
        for (const base::json::Value& take : *list)
            take_row(take_description(take), chosen, whole_member(take, "takeNo"), action);
    take_buttons(play::is_in_progress(status), list ? list->size() : 0, chosen, action);
}

// The texts put in `action` are literals, so the view stays valid after the call.
void take_buttons(bool in_progress, std::size_t takes, std::optional<std::int64_t> chosen,
                  std::optional<std::string_view>& action)
{
    if (!in_progress) {
        if (ui::text_button("Try again"))
            action = "retry";
        return;
    }
    if (takes > 0) {
        if (ui::primary_button(fmt::format("Use take {}", chosen.value_or(0))))
            action = "apply";
        // Inside the branch, so that Cancel starts the row itself when there are no takes.
        ImGui::SameLine();
    }
    if (ui::text_button("Cancel"))
        action = "cancel";
}

void role_row(std::string_view current, std::string_view role, std::string_view description,
              std::string_view colour_word, std::optional<std::string>& chosen)
{
    const std::string label(description);
    // The row's id comes from its role, so two rows with the same description would still be
    // separate. The copies into std::string give ImGui the terminated text that a string_view does
    // not promise.
    ImGui::PushID(std::string(role).c_str());
    if (ImGui::Selectable(label.c_str(), current == role, 0, ImVec2(200, 0)))
        chosen = std::string(role);
    ImGui::SameLine();
    // The argument order turns round here: the colour word is the text shown, the role just picks
    // its colour.
    zones::role_label(colour_word, role);
    ImGui::PopID();
}

void role_popover(ObjectKind kind, const base::json::Value& object, std::optional<std::string>& chosen)
{
    ImGui::Dummy(ImVec2(300, 0));
    const std::string current = current_role(kind, object);
    // Any kind other than Zone is treated as a point, the same split as in current_role, so the
    // marked row and the question agree.
    if (kind == ObjectKind::Zone) {
        ImGui::TextUnformatted("What does this zone do?");
        for (const RoleRow& row : zone_roles)
            role_row(current, row.name, row.description, row.colour, chosen);
    } else {
        ImGui::TextUnformatted("What does this point do?");
        if (ImGui::Selectable("Wake up bots when the player sees it (pick bots next)", current == "Wake"))
            chosen = "Wake";
        if (ImGui::Selectable("Just a marker", current == "Marker"))
            chosen = "Marker";
    }
    zones::done_button(chosen);
}

// The total comes before the number done in the parameters but after it in the text: count 5 and
// done 2 read "Next steps 2 / 5".
void steps_chip_content(std::size_t count, std::size_t done, std::string_view next)
{
    {
        const gui::FontAt bold(gui::fonts().heading, 11);
        ImGui::Text("Next steps %zu / %zu", done, count);
    }
    ImGui::SameLine();
    ImGui::PushFont(gui::fonts().note);
    ImGui::TextColored(rgb(0xb4b4b4), "· %.*s", static_cast<int>(next.size()), next.data());
    ImGui::PopFont();
}

} // namespace editor::overlays

namespace editor::ui {

void close_card_button(std::optional<std::string_view>& action)
{
    if (icons::icon_button(24, "Hide", 24).clicked)
        action = "close";
}

} // namespace editor::ui

namespace editor::zones {

void role_label(std::string_view text, std::string_view role)
{
    const std::uint32_t c = role_style(role).rgb;
    ImGui::TextColored(ImVec4(((c >> 16) & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, (c & 0xff) / 255.0f, 1), "%.*s",
                       static_cast<int>(text.size()), text.data());
}

void done_button(std::optional<std::string>& chosen)
{
    // An empty text rather than an empty optional, so that the caller can tell Done from a frame
    // without a click.
    if (ui::small_button("Done"))
        chosen = std::string();
}

} // namespace editor::zones
