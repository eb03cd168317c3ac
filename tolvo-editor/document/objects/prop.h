#pragma once
// Read views of the arena's props ("Props"): a model standing at a point, turned and scaled, that may fade, break
// or launch the player. Getters give the value the Props panel and the view show for a member that is missing or
// of another type; where the rows start a missing member at a default of their own, the getter gives none.
#include "arena-format/enums.h"
#include "arena-format/json/props.h"
#include "arena-format/values.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace editor::arena {

using base::json::Value;

class PropRef {
public:
    explicit PropRef(const Value& prop) : prop_(&prop) {}
    // The prop's Id, name and model ("Model", a listed model's name or a model path); empty when missing or not a
    // text.
    std::string_view id() const;
    std::string_view name() const;
    std::string_view model() const;
    // Whether the prop is in the world at the start: false only for an "Enabled" of false.
    bool enabled() const;
    // "Pos"; none unless it holds three numbers.
    std::optional<::arena::V3> position() const;
    // "Yaw" in degrees, 0, and "Scale", 1, when missing or not a number.
    double yaw() const;
    double scale() const;
    // "Kind": Normal when missing; none when present but naming no kind.
    std::optional<::arena::PropKind> kind() const;
    // The box of a model the editor does not know ("Size"); none unless it holds three numbers.
    std::optional<::arena::V3> size() const;
    // "Color" as written ("#RRGGBB"); empty when missing or not a text.
    std::string_view color_text() const;
    // A launch's push along the yaw and up (its "Force"); 0 when missing or not a number.
    double push_along() const;
    double push_up() const;
    // The seconds a touched prop waits before it fades or breaks ("T1"), and a faded block before it comes back
    // ("T2"); none when missing or not a number.
    std::optional<double> touch_seconds() const;
    std::optional<double> return_seconds() const;
    // The model's box as it stands in the world; none without a box or a position, or with a scale outside (0, 16].
    std::optional<::arena::json::PropCorners> world_box() const;
    const Value& value() const { return *prop_; }

private:
    const Value* prop_;
};

// The props in order; none when "Props" is missing or not a list.
std::vector<PropRef> props_of(const Value& arena);
std::size_t prop_count(const Value& arena);
std::optional<PropRef> prop_at(const Value& arena, std::size_t index);
// The place of the first prop whose Id is `id`; none when no prop has it.
std::optional<std::size_t> prop_index(const Value& arena, std::string_view id);

} // namespace editor::arena
