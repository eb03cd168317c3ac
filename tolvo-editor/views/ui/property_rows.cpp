/*
 * Draws labelled inspector rows and turns what is typed or dragged in them into named undo steps
 * on the selected object. A field hands back a value only in the frame it was changed and
 * accepted; a refused one leaves the old value and sends a sentence saying why. Coordinates pass a
 * second check just before the write, which is where the map's limits are enforced. The writers
 * look the selection up again inside the edit and mark the edit as written even when they found
 * nothing to change.
 */
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/ui/scrub_field.h"

#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/shown_text.h"
#include "arena-format/json/access.h"
#include "base/white_space.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <limits>

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace editor::ui {

namespace {

constexpr ImU32 label_grey = gui::palette::label_text.u32();

} // namespace

void title_cell(std::string_view title)
{
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The Dummy reserves the cell in the layout, while the text is painted over it through the
    // draw list and so takes no space itself. At size 12 the text starts (22 - 12) / 2 = 5 below
    // the cell's top.
    ImGui::Dummy(ImVec2(title_width, 22));
    ImFont* font = gui::fonts().body ? gui::fonts().body : ImGui::GetFont();
    const float size = font->FontSize;
    ImGui::GetWindowDrawList()->AddText(font, size, ImVec2(at.x, at.y + (22 - size) / 2), label_grey,
                                        title.data(), title.data() + title.size());
    // The text log of the tests and of copy-outs reads the title, not only its paint.
    ImGui::LogText("%.*s ", static_cast<int>(title.size()), title.data());
    ImGui::SameLine(0, 0);
    // The body starts at the end of the title column, so the bodies of stacked rows line up; it
    // starts further right only if the cursor already stands beyond it.
    ImGui::SetCursorScreenPos(ImVec2(std::max(at.x + title_width, ImGui::GetCursorScreenPos().x), at.y));
}

void row(std::string_view title, const std::function<void()>& body)
{
    // The title is the row's ID scope: two rows may use the same widget id in their bodies, but
    // two rows of one title in the same window and scope would clash.
    ImGui::PushID(title.data(), title.data() + title.size());
    // The group makes title and body one item, so a hover or size query after the row covers both.
    ImGui::BeginGroup();
    title_cell(title);
    ImGui::AlignTextToFramePadding();
    body();
    ImGui::EndGroup();
    ImGui::PopID();
}

namespace {

// "2 s", "0.6 s", "3" (no unit): a kept or typed value as the refusals print it.
std::string amount(double value, std::string_view unit)
{
    const std::string number = rounded_text(value, 3);
    return unit.empty() ? number : fmt::format("{} {}", number, unit);
}

// Sends the text to the field's own receiver, or to the current ImGui context's refusal slot when
// it has none.
void tell(const FieldRefusal& refusal, std::string text)
{
    if (refusal.tell)
        refusal.tell(std::move(text));
    else
        post_field_refusal(*ImGui::GetCurrentContext(), std::move(text));
}

} // namespace

std::string not_a_number_refusal(std::string_view typed, std::string_view what, double kept, std::string_view unit)
{
    // Blank text gets its own sentence, as quoting it would show an empty pair of quotes.
    if (base::is_blank(typed))
        return fmt::format("An empty box is no number: {} stays {}.", what, amount(kept, unit));
    return fmt::format("\u201c{}\u201d is not a number: {} stays {}.", typed, what, amount(kept, unit));
}

std::string negative_refusal(std::string_view noun, double typed, std::string_view what, double kept,
                             std::string_view unit)
{
    return fmt::format("{} can't be negative ({}): {} stays {}.", noun, amount(typed, unit), what, amount(kept, unit));
}

std::string out_of_range_refusal(double typed, std::string_view what, double kept, std::string_view unit, double low,
                                 double high)
{
    return fmt::format("\u201c{}\u201d is outside {} \u2013 {}: {} stays {}.", typed, rounded_text(low, 3),
                       amount(high, unit), what, amount(kept, unit));
}

std::optional<std::string> number_refusal(const FieldRefusal& refusal, double typed, double kept)
{
    // The sign is tested first, so a field with a noun answers -10 with "can't be negative" even
    // when its range starts at 0 and would refuse it too.
    if (!refusal.noun.empty() && typed < 0)
        return negative_refusal(refusal.noun, typed, refusal.what, kept, refusal.unit);
    // A field that names no end of its own stops only where every number of an arena does: that bound is no range
    // of the field's, so the text says what it is instead of printing it as one.
    const bool own_low = refusal.low > -largest_field_number, own_high = refusal.high < largest_field_number;
    if (typed > refusal.high && !own_high)
        return fmt::format("\u201c{}\u201d is more than an arena holds: {} stays {}.", typed, refusal.what,
                           amount(kept, refusal.unit));
    if (typed < refusal.low && !own_low)
        return fmt::format("\u201c{}\u201d is less than an arena holds: {} stays {}.", typed, refusal.what,
                           amount(kept, refusal.unit));
    // Written as a negated "within", so that a NaN, which fails every comparison, is refused too.
    if (!(typed >= refusal.low && typed <= refusal.high))
        return out_of_range_refusal(typed, refusal.what, kept, refusal.unit, refusal.low, refusal.high);
    return std::nullopt;
}

std::optional<double> number_field(const char* id, std::string_view label, double value, float width,
                                   std::string_view hover, const FieldRefusal* refusal, const NumberRule& rule)
{
    const ScrubResult result = panel_frame(label, value, id, width, rule);
    if (!hover.empty() && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", gui::shown_text(hover).c_str());
    // Without a refusal of the caller's, the label doubles as the unit, and the default range of
    // ±largest_field_number still applies.
    const FieldRefusal unnamed {"the value", label};
    const FieldRefusal& said = refusal ? *refusal : unnamed;
    // `value` is what the field held before the typing, so the sentence names the number that
    // stays.
    if (result.kind == ScrubResult::Kind::NotANumber) {
        tell(said, not_a_number_refusal(result.typed, said.what, value, said.unit));
        return std::nullopt;
    }
    // A typed or stepped value the rule brought back to the value held is still the author's change: the row
    // writes it, so that a member the arena lacks or holds out of range takes the value the field shows.
    const bool given = result.value != value || (result.kind == ScrubResult::Kind::Final && result.brought_within);
    // A value typed or stepped beyond what the field takes (for a field with a rule, what the rule left of it) is
    // refused; a drag is the row's to keep within its range while it runs.
    if (result.kind == ScrubResult::Kind::Final && given)
        if (auto why = number_refusal(said, result.value, value)) {
            tell(said, std::move(*why));
            return std::nullopt;
        }
    // Covers both a running drag, which is passed on unchecked, and a final value that got past
    // the refusal above.
    if (result.kind != ScrubResult::Kind::Nothing && given)
        return result.value;
    return std::nullopt;
}

std::optional<double> number_field(const char* id, std::string_view label, double value, float width,
                                   std::string_view hover, const FieldRefusal& refusal, const NumberRule& rule)
{
    return number_field(id, label, value, width, hover, &refusal, rule);
}

std::optional<double> drag_number(const char* id, double value, float width, const DragStyle& style,
                                  const FieldRefusal& refusal)
{
    double edited = value;
    // ImGui takes the bounds by address, with null for an open end; both point into `style`, which
    // outlives the call.
    const double* low = style.low ? &*style.low : nullptr;
    const double* high = style.high ? &*style.high : nullptr;
    const ImGuiSliderFlags flags = low && high ? ImGuiSliderFlags_AlwaysClamp : ImGuiSliderFlags_None;
    ImGui::SetNextItemWidth(width);
    const std::string label = std::string("##") + id;
    const bool changed =
        ImGui::DragScalar(label.c_str(), ImGuiDataType_Double, &edited, style.speed, low, high, style.format, flags);
    const ImGuiID item = ImGui::GetItemID();
    ImGuiContext& context = *ImGui::GetCurrentContext();
    // The toolkit reads a typed text as it goes and drops what doesn't read: the field takes the text itself once
    // it is left, so that a slip is told and a partial number is never written.
    if (ImGui::TempInputIsActive(item)) {
        (void)left_drag_text(context, item);
        return std::nullopt;
    }
    // Reached in the frame the box is left. Blank text skips this branch, so it is not reported as
    // a refusal.
    if (const auto text = left_drag_text(context, item); text && !base::is_blank(*text)) {
        const auto typed = typed_number(*text);
        if (!typed) {
            tell(refusal, not_a_number_refusal(*text, refusal.what, value, refusal.unit));
            return std::nullopt;
        }
        // The refusal's range is tested before the style's bounds are applied. With a high of 10
        // and a refusal that keeps its default range, a typed 50 passes here and is then taken as
        // 10.
        if (auto why = number_refusal(refusal, *typed, value)) {
            tell(refusal, std::move(*why));
            return std::nullopt;
        }
        double taken = *typed;
        if (low)
            taken = std::max(taken, *low);
        if (high)
            taken = std::min(taken, *high);
        // A number equal to the held one gives none, so leaving the box unchanged causes no write.
        return taken != value ? std::optional(taken) : std::nullopt;
    }
    if (changed && edited != value)
        return edited;
    return std::nullopt;
}

std::string whole_number(double value)
{
    const double rounded = std::round(value);
    if (rounded == 0)
        return std::signbit(value) ? "-0" : "0";
    return fmt::format("{:.0f}", rounded);
}

std::string point_text(const std::optional<arena::Vec3>& point)
{
    if (!point)
        return "-";
    return whole_number(point->x) + "  " + whole_number(point->y) + "  " + whole_number(point->z);
}

base::json::Value* selected_for_write(Edit& edit)
{
    const Selection& selection = edit.document().selection;
    // The lookup runs on the read-only arena first; edit.arena() is asked for only once the object
    // is known to exist.
    const KindInfo* info = kind_info(selection.kind);
    if (!info || !selected_object(edit.document().arena, selection))
        return nullptr;
    return object_of_kind_mut(edit.arena(), selection.kind, selection.index);
}

void edit_selected(OpenDocument& document, std::string_view step, const std::function<void(arena::Value&)>& write)
{
    // The step is opened before the object is looked up, so `write` runs at most once and not at
    // all for a missing object.
    auto edit = begin_edit(document, step);
    if (arena::Value* object = selected_for_write(edit))
        write(*object);
    // A row's change is one step even when its object went in the same frame: callers count on the revision moving.
    edit.written();
}

std::optional<std::string> coordinate_refusal(int axis, double value)
{
    // The comparison is the accepting one, so NaN falls through to the refusal along with
    // infinities and numbers too large.
    if (std::abs(value) <= farthest_coordinate)
        return std::nullopt;
    return fmt::format("{} = {} is outside the map: a position stays within ±{} u.", "XYZ"[std::clamp(axis, 0, 2)],
                       value, farthest_coordinate);
}

std::optional<std::string> point_refusal(const base::json::Value& value)
{
    const base::json::Object* point = value.get_if<base::json::Object>();
    if (!point)
        return std::nullopt;
    for (int axis = 0; axis < 3; ++axis) {
        // A typed infinity reaches here as null: a member that is no number is no place on the map either.
        const base::json::Value* member = point->find(std::string_view("XYZ").substr(axis, 1));
        // An absent axis passes, while one that is present but no number turns into NaN and is
        // refused: {"X": 5, "Y": null} is refused for Y, {"X": 5} is not refused.
        if (auto refusal = member ? coordinate_refusal(axis, ::arena::json::number_of(*member).value_or(NAN))
                                  : std::nullopt)
            return refusal;
    }
    return std::nullopt;
}

std::optional<std::string> write_selected_xyz(OpenDocument& document, std::string_view step, arena::PointMember key,
                                              int axis, double value)
{
    // Checked before the edit begins, so a refused value opens no undo step.
    if (auto refusal = coordinate_refusal(axis, value))
        return refusal;
    auto edit = begin_edit(document, step);
    const std::string_view member = arena::point_member_name(key);
    if (arena::Value* object = selected_for_write(edit)) {
        // The whole point is read, one axis replaced and all three written back together. If the
        // member can't be read as a point, nothing is put in its place.
        const auto point = ::arena::json::xyz_field(*object, member);
        if (point && object->get_if<base::json::Object>()) {
            arena::Vec3 v {point->x, point->y, point->z};
            (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
            arena::set_field(*object, std::string(member), arena::xyz_value(v));
        }
    }
    edit.written();
    return std::nullopt;
}

void write_selected_yaw(OpenDocument& document, std::string_view step, double degrees)
{
    auto edit = begin_edit(document, step);
    // A selected value that is no JSON object is left alone, though the step still counts as
    // written.
    if (arena::Value* object = selected_for_write(edit); object && object->get_if<base::json::Object>())
        arena::set_yaw(*object, degrees);
    edit.written();
}

namespace {

// The three fields of a vector row over `point`.
void xyz_fields(OpenDocument& document, const char* id, arena::PointMember key, std::string_view step,
                const std::function<void(std::string)>& refused, const ::arena::V3& point)
{
    // Three equal fields share the width, never narrower than 40: 254 available gives (254 - 14) /
    // 3 - 2 = 78 each, and anything below 140 gives 40.
    const float width = std::max(40.0f, (ImGui::GetContentRegionAvail().x - 14) / 3 - 2);
    ImGui::PushID(id);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, ImGui::GetStyle().ItemSpacing.y));
    std::optional<std::pair<int, double>> change;
    const double values[3] = {point.x, point.y, point.z};
    const std::array<std::string, 3> labels = {std::string(arena::axis_names[0]), std::string(arena::axis_names[1]),
                                               std::string(arena::axis_names[2])};
    for (int axis = 0; axis < 3; ++axis) {
        if (axis > 0)
            ImGui::SameLine();
        // A number past the map is refused by the write, which says it lies outside the map.
        const FieldRefusal not_a_number {labels[axis], "u", refused, {}, -std::numeric_limits<double>::max(),
                                         std::numeric_limits<double>::max()};
        // All three fields are drawn every frame, but only the first change is kept, since one
        // frame writes one axis.
        if (auto v = number_field(labels[axis].c_str(), labels[axis], values[axis], width, {}, &not_a_number);
            v && !change)
            change = {axis, *v};
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
    // The write comes after the fields are drawn and the style and ID are popped. `refused` is
    // called directly here, without the toast that tell falls back on, so it must hold a function.
    if (change)
        if (auto refusal = write_selected_xyz(document, step, key, change->first, change->second))
            refused(std::move(*refusal));
}

} // namespace

void selected_xyz_row(OpenDocument& document, std::string_view title, const char* id, arena::PointMember key,
                      std::string_view step, const std::function<void(std::string)>& refused)
{
    const base::json::Value* object = selected_object(document.arena, document.selection);
    if (!object)
        return;
    // The point is copied out of the arena before the row is drawn, so the fields show the values
    // from before this frame's write.
    const auto point = ::arena::json::xyz_field(*object, arena::point_member_name(key));
    if (!point)
        return;
    row(title, [&] { xyz_fields(document, id, key, step, refused, *point); });
}

Columns column_layout(float left, float top, float right, float bottom, float width)
{
    float x = left + width;
    // A NaN `right` means no limit: the left column keeps its full width, and the NaN is handed on
    // as right_max_x.
    if (!std::isnan(right))
        x = std::min(x, right);
    // The gap is 9 wide with the rule 4 into it: left 0, right 500 and width 200 give a left
    // column to 200, the rule at 204 and a right column from 209 to 500.
    return {left, x, x + 9, right, top, bottom, x + 4};
}

void split_columns(const char* id, float width, const std::function<void()>& left_body,
                   const std::function<void()>& right_body)
{
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 available = ImGui::GetContentRegionAvail();
    const Columns columns = column_layout(origin.x, origin.y, origin.x + available.x, origin.y + available.y, width);
    ImGui::GetWindowDrawList()->AddLine(ImVec2(columns.rule_x, columns.top), ImVec2(columns.rule_x, columns.bottom),
                                        gui::palette::control_edge.u32(), 1);
    // The id keeps the fixed child names "left" and "right" apart from those of another split in
    // the same window.
    ImGui::PushID(id);
    ImGui::SetCursorScreenPos(origin);
    // The width is held to at least 1 because ImGui reads 0 or a negative child size as "use the
    // space left". A left column of 600 in a width of 500 would otherwise give the right one 500 -
    // 509 = -9.
    ImGui::BeginChild("left", ImVec2(std::max(1.0f, columns.left_max_x - columns.left_min_x), available.y));
    left_body();
    // ImGui wants EndChild after every BeginChild, whatever that returned, so the bodies run
    // without testing it.
    ImGui::EndChild();
    ImGui::SetCursorScreenPos(ImVec2(columns.right_min_x, origin.y));
    ImGui::BeginChild("right", ImVec2(std::max(1.0f, columns.right_max_x - columns.right_min_x), available.y));
    right_body();
    ImGui::EndChild();
    ImGui::PopID();
    // The cursor goes back to the start and one Dummy claims the whole area, so whatever the
    // window draws next lands below both columns.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(available);
}

} // namespace editor::ui
