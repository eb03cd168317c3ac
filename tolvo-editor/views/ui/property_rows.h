#pragma once
// What every labelled property row of the inspector shares: the title cell, the framed number field, the
// selected object found for a write, its writes as named undo steps, the vector row of a point member, the point
// text of the read-only rows, and the two-column split of the settings and events windows.
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/views/ui/scrub_field.h"
#include "arena-format/validate/reach.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct ImVec2;

namespace editor::ui {

// The title column's width: the panels' longest titles ("If it loses you", "Randomness", "Always plays") at size 12,
// and a gap before the row's body. The editor's texts are English only, so no other language needs more room.
inline constexpr float title_width = 78;
// The title cell: title_width by 22, the title at size 12 in b4 b4 b4, left and centred vertically.
void title_cell(std::string_view title);
// A labelled row: the title cell, then the body on the same line, centred on the row's height.
void row(std::string_view title, const std::function<void()>& body);

// What a number field tells the player when it keeps its value against what was typed: the field's name ("the
// shortest wait", "X") and unit ("s", "u") for the text, and where the text goes (none: the frame's error toast).
// A field with a `noun` ("A wait") refuses a typed negative value as "A wait can't be negative"; a field whose
// value can't be negative but is raised to 0 instead gives no noun and has a rule of at least 0.
// No number of an arena comes near this: a field takes nothing beyond it unless it names a narrower range.
inline constexpr double largest_field_number = 1e9;
// A field takes numbers within [low, high] (a time: 0 to the 300 s a run lasts); a number
// outside is refused as "outside 0 – 300 s".
struct FieldRefusal {
    std::string_view what;
    std::string_view unit;
    std::function<void(std::string)> tell = {};
    std::string_view noun = {};
    double low = -largest_field_number;
    double high = largest_field_number;
};
// The range of a time that can't be negative.
inline constexpr std::pair<double, double> time_range {0, ::arena::validate::latest_key_time};
// "“abc” is not a number: the wait stays 2 s.": why the field named `what` keeps `kept` against `typed`.
std::string not_a_number_refusal(std::string_view typed, std::string_view what, double kept, std::string_view unit);
// "“1e+30” is outside 0 – 300 s: the wait stays 2 s.": why the field named `what` keeps `kept` against `typed`, which
// lies outside [low, high].
std::string out_of_range_refusal(double typed, std::string_view what, double kept, std::string_view unit, double low,
                                 double high);
// Why a field keeps `kept` against the finite number `typed`: a negative one where it has a noun, else one outside
// its range; none when it takes it.
std::optional<std::string> number_refusal(const FieldRefusal& refusal, double typed, double kept);
// "A wait can't be negative (-10 s): the shortest wait stays 0.6 s.": why the field named `what` keeps `kept`
// against the negative `typed`.
std::string negative_refusal(std::string_view noun, double typed, std::string_view what, double kept,
                             std::string_view unit);

// A framed number field: the short label ("X", "°", "u"), then the value; the new value in the frame it changed.
// Text left in it that is no number changes nothing and is refused with why (named by `refusal`, else as "the
// value" in the label's unit); so is a typed negative value where `refusal` has a noun.
// A field with a `rule` gives only what the rule keeps of a value, however it came: a value typed or stepped past
// the rule's ends is given as the end (also where that is the value already held, so that the row writes it), a
// drag past them stops there; nothing of this is reported.
std::optional<double> number_field(const char* id, std::string_view label, double value, float width,
                                   std::string_view hover = {}, const FieldRefusal* refusal = nullptr,
                                   const NumberRule& rule = {});
// The same field with its refusal given in place.
std::optional<double> number_field(const char* id, std::string_view label, double value, float width,
                                   std::string_view hover, const FieldRefusal& refusal, const NumberRule& rule = {});

// A drag field of the toolkit's own look: `speed` per point dragged, `format` for the number ("%.2f", "%g s"), kept
// within [low, high] when both are given.
struct DragStyle {
    float speed = 1;
    const char* format = "%.3f";
    std::optional<double> low = {};
    std::optional<double> high = {};
};
// A drag field `width` wide on `value`; the new value in the frame it changed. Dragged, it changes live. Turned into
// a text box (a double click or Ctrl+click), it takes the text once it is left: text that is no number changes
// nothing and is refused with why, and so is a negative value where `refusal` has a noun; a number outside the range
// is brought within it.
std::optional<double> drag_number(const char* id, double value, float width, const DragStyle& style,
                                  const FieldRefusal& refusal);

// A coordinate as the read-only rows print it: rounded half away from zero, the sign of zero kept ("-0").
std::string whole_number(double value);
// x, y and z rounded, two spaces apart; "-" for no point.
std::string point_text(const std::optional<arena::Vec3>& point);

// The selected object in the edit's arena (the element at the selection's index of its kind's collection, the
// arena's "Bomb" object for the bomb); found without writing, so a miss leaves the edit unwritten. None when nothing
// is selected or it is gone.
base::json::Value* selected_for_write(Edit& edit);

// No map reaches past the game world's ±16384 u on any axis: a point beyond it is a slip of the keyboard, and the
// paths, views and key times made from it would cost without bound.
inline constexpr double farthest_coordinate = ::arena::validate::farthest_coordinate;

// Why `value` cannot be axis 0, 1 or 2 of a point: outside ±farthest_coordinate or not finite. None when it can.
std::optional<std::string> coordinate_refusal(int axis, double value);
// coordinate_refusal of the first axis of the point `value` ({"X","Y","Z"}) that is outside the map or no number;
// none when all three are within it or the value is no object at all.
std::optional<std::string> point_refusal(const base::json::Value& value);

// The labelled vector row `title` of the selected object's point `key` (a position, a wall's end): three fields,
// each change written back rounded to 0.001 as the undo step `step`; a value outside the map is not written and
// `refused` gets why. The whole row, title and all, is left out when nothing is selected or the member is no point.
void selected_xyz_row(OpenDocument& document, std::string_view title, const char* id, arena::PointMember key,
                      std::string_view step, const std::function<void(std::string)>& refused);
// Puts `value` into axis 0, 1 or 2 of the selected object's point `key` as the step `step`; the document counts as
// changed also when the object is gone. A value outside the map changes nothing: the answer is why.
std::optional<std::string> write_selected_xyz(OpenDocument& document, std::string_view step, arena::PointMember key,
                                              int axis, double value);
// The yaw field's edit: the selected object's "Yaw" alone, wrapped and rounded; its timeline keys keep theirs.
void write_selected_yaw(OpenDocument& document, std::string_view step, double degrees);

// Runs a named edit of the document on the selected object as the step `step`; the document counts as changed also
// when nothing was found to write.
void edit_selected(OpenDocument& document, std::string_view step, const std::function<void(arena::Value&)>& write);

struct Columns {
    float left_min_x, left_max_x;
    float right_min_x, right_max_x;
    float top, bottom;
    float rule_x;
};
// Where the columns and the rule between them go in `available` (min and max corners) for a left column `width` wide.
Columns column_layout(float left, float top, float right, float bottom, float width);
// Takes all the space left in the window, draws the rule and runs `left_body` and `right_body` in two child areas.
void split_columns(const char* id, float width, const std::function<void()>& left_body,
                   const std::function<void()>& right_body);

} // namespace editor::ui
