#pragma once
// The props' edits without the GUI: the edit records the Props panel's rows queue, the prop member order, what the
// number, yaw, colour, model and kind rows turn a change into, a new prop's Id and object, where a moved prop
// stands, and the outline's one-line summary.
#include "tolvo-editor/document/arena_edit.h"
#include "arena-format/enums.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace editor::props_panel {

using base::json::Value;

// One change the rows ask for, applied by the panel after its last row. `Set` without a value removes the member;
// `Place` with an Id moves that prop by a click in the view, without one it places new props.
struct PropEdit {
    struct Set {
        std::string_view member;
        std::optional<Value> value;
    };
    struct Delete {};
    struct Place {
        std::optional<std::string> id;
    };
    std::size_t index = 0;
    std::variant<Set, Delete, Place> what;
};

// The members the rows change; a Set edit names its member through them.
enum class PropField : std::uint8_t {
    Enabled,
    Id,
    Name,
    Model,
    Size,
    Pos,
    Yaw,
    Scale,
    Color,
    // The seconds a touched prop waits before it fades or breaks, and a faded block before it comes back.
    TouchSeconds,
    ReturnSeconds,
};
// Writes (a value) or removes (none) the member of Props[index].
PropEdit prop_member_edit(std::size_t index, PropField field, std::optional<Value> value);
// The position a Set edit writes; null for any other edit.
const Value* written_position(const PropEdit& edit);

// The texts of the Kind list, in kind order.
std::string_view kind_description(::arena::PropKind kind);
// The CS2 model file a listed model stands for.
std::string_view model_path(std::size_t listed);
// The lowest Z of a listed model's box at scale 1 (Cube -16 ... CardboardBox 0).
double model_bottom(std::size_t listed);

// What a number row's change writes: none removes the member (within 1e-9 of a given default), else the number by
// the arena number rule.
std::optional<Value> number_change(double value, std::optional<double> fallback);
// The yaw after a turn by `delta`, kept in [-180, 180) and rounded to 0.001; none (removal) for 0.
std::optional<Value> turned_yaw(double yaw, double delta);
// "#RRGGBB" in upper-case digits.
std::string colour_text(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// The six digits after "#" as 0xRRGGBB; 0xFFFFFF when they do not read.
std::uint32_t colour_digits(std::string_view colour);
// The edits of choosing `chosen` in the Kind list: nothing for the current kind; else Kind (removed for Normal),
// the members the new kind does not use removed, and a Launch's first Force.
std::vector<PropEdit> kind_change(std::size_t index, const Value& prop, std::optional<::arena::PropKind> current,
                                  ::arena::PropKind chosen);
// The edits of the Force rows: the whole Force with the changed part and the other one from the prop.
PropEdit force_change(std::size_t index, const Value& prop, bool horizontal, double value);

// Writes or removes one member of Props[index] in the prop member order; false when there is no such prop object.
bool apply_set(Value& arena, std::size_t index, std::string_view member, std::optional<Value> value);

// Appends the prop to "Props" (made at its place in the root's order when missing) and gives its place.
std::size_t add_prop_object(Value& arena, Value prop);
// Props[index] moved onto `point` (standing_position); false when there is no such prop.
bool move_prop_onto(Value& arena, std::size_t index, arena::Vec3 point);

// "pr1", "pr2" ...: the first that no object of the id-carrying collections, the target sets and the events uses.
std::string new_prop_id(const Value& arena);
// {"Id", "Model", "Pos"}: the listed model standing on `point` (its bottom offset taken off Z).
Value new_prop_object(std::string id, std::size_t listed, arena::Vec3 point);
// Where a prop moved onto `point` stands: the box's lowest Z (times the scale) taken off Z; the point itself for
// a prop without a box.
arena::Vec3 standing_position(const Value& prop, arena::Vec3 point);

// "<model> ×<scale>": a listed model's name or the part of a path after its last "/", and the scale (1 when
// missing) in its shortest form.
std::string prop_summary(const Value& prop);

} // namespace editor::props_panel
