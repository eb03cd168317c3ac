/*
 * Splits a change to a prop into two steps: kind_change, force_change and prop_member_edit only
 * read and return PropEdit records, and apply_set later writes one Set into the arena. The records
 * hold a place in "Props", not an Id, so they must be applied before the list is reordered or
 * shortened. A new prop goes through new_prop_id, new_prop_object and add_prop_object in turn. New
 * and moved props are both placed by the bottom of their model, so that they stand on the given
 * point and don't sink into it.
 */
#include "tolvo-editor/document/prop_edits.h"

#include "tolvo-editor/document/members.h"
#include "arena-format/props/models.h"
#include "arena-format/json/access.h"
#include "arena-format/json/props.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

namespace editor::props_panel {

namespace {

namespace json = ::arena::json;
using ::arena::PropKind;

// The order apply_set passes on when it writes a member.
constexpr std::array<std::string_view, 13> members = {"Id", "Name", "Enabled", "Model", "Size", "Pos", "Yaw",
                                                       "Scale", "Color", "Kind", "T1", "T2", "Force"};

// Shares its index with `bottoms` and the library's builtin_models, so the three must keep the
// same order: index 4 is inferno_crate_wood_02, whose bottom is 0.4.
constexpr std::array<std::string_view, 10> paths = {
    "models/dev/dev_cube.vmdl",
    "models/dev/dev_cylinder.vmdl",
    "models/cs_italy/crate/italy_wood_crate_1.vmdl",
    "models/de_inferno/wood_crate_01/inferno_crate_wood_01.vmdl",
    "models/de_inferno/wood_crate_01/inferno_crate_wood_02.vmdl",
    "models/de_overpass/construction/wood_pallet/wood_pallet.vmdl",
    "models/de_overpass/industrial/concrete_block/concrete_block_004.vmdl",
    "models/de_overpass/construction/cinderblock_1/cinderblock_1.vmdl",
    "models/de_overpass/decorations/milk_crate/plastic_milk_crate_1.vmdl",
    "models/de_overpass/junk/cardboard_box/cardboard_box_4.vmdl",
};

// The bottoms as decimals: the listed boxes hold the game's 32-bit values, whose 0.4 is not 0.4.
constexpr std::array<double, 10> bottoms = {-16, -24, -20, 0, 0.4, 0, 0.1, -5, 0, 0};

// The members of the fields of PropField, in its order.
constexpr std::array<std::string_view, 11> field_members = {"Enabled", "Id",  "Name",  "Model", "Size", "Pos",
                                                            "Yaw",     "Scale", "Color", "T1",    "T2"};
// Indexed by the number of a PropKind; kind_change writes these texts as the value of Kind.
constexpr std::array<std::string_view, 4> kind_names = {"Normal", "Bhop", "Launch", "Break"};

// A member that gives false here is removed when this kind is chosen.
bool uses(PropKind kind, std::string_view member)
{
    switch (kind) {
    case PropKind::Normal:
        return false;
    case PropKind::Bhop:
        return member == "T1" || member == "T2";
    case PropKind::Launch:
        return member == "Force";
    case PropKind::Break:
        return member == "T1";
    }
    return false;
}

bool has(const Value& object, std::string_view member)
{
    const auto* members = object.get_if<base::json::Object>();
    return members && members->find(member);
}

// The object ids a new prop must not take, in the order the collections are searched.
constexpr std::array<std::string_view, 12> id_holders = {"Player.Spawns", "Bots",  "Zones", "Walls",
                                                          "Points",        "Paths", "Zeduvas", "Routes",
                                                          "World",         "Props", "Targets", "Events"};

// Compares the exact text, upper and lower case apart. An Id that isn't a string matches nothing.
bool id_taken(const Value& arena, std::string_view id)
{
    for (std::string_view path : id_holders)
        for (const Value& object : json::array_at_path(arena, path)) {
            const Value* own = json::field(object, "Id");
            if (const auto* text = own ? own->get_if<std::string>() : nullptr; text && *text == id)
                return true;
        }
    return false;
}

} // namespace

std::string_view kind_description(PropKind kind)
{
    switch (kind) {
    case PropKind::Normal:
        return "solid, does nothing";
    case PropKind::Bhop:
        return "fades after landing (bhop block)";
    case PropKind::Launch:
        return "launches the player";
    case PropKind::Break:
        return "breaks after landing";
    }
    return "?";
}

std::string_view model_path(std::size_t listed) { return listed < paths.size() ? paths[listed] : std::string_view(); }
// An index past the list gives 0, which leaves a height as it is.
double model_bottom(std::size_t listed) { return listed < bottoms.size() ? bottoms[listed] : 0; }

std::optional<Value> number_change(double value, std::optional<double> fallback)
{
    // With a fallback of 1, a value of 1.0000000001 removes the member and 1.001 is written.
    // Without a fallback even 0 is written.
    if (fallback && std::abs(value - *fallback) < 1e-9)
        return std::nullopt;
    return arena::number_value(value);
}

std::optional<Value> turned_yaw(double yaw, double delta)
{
    // fmod keeps the sign of its first operand, so the inner result can be negative; adding 360
    // and wrapping again brings it to 0 or more. Yaw 170 turned by 20: 370, 10, 370, 10, then
    // -170. Yaw -170 turned by -20: -10, -10, 350, 350, then 170.
    const double turned = std::fmod(std::fmod(yaw + delta + 180, 360) + 360, 360) - 180;
    Value written = arena::number_value(turned);
    // Tests the number as it will be written, after rounding, so a tiny remainder of a turn back
    // to 0 also removes the member.
    if (const auto* whole = written.get_if<std::uint64_t>(); whole && *whole == 0)
        return std::nullopt;
    return written;
}

std::string colour_text(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return fmt::format("#{:02X}{:02X}{:02X}", r, g, b); }

std::uint32_t colour_digits(std::string_view colour)
{
    std::uint32_t value = 0;
    // The first character is dropped without a look at it; a text of one character or none leaves
    // no digits and ends as white.
    const std::string_view digits = colour.size() > 1 ? colour.substr(1) : std::string_view();
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // The digits must be read to their end: "#FF80zz" stops at the first z and gives white.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || digits.front() == '-')
        return 0xFFFFFF;
    // Keeps the last six digits of a longer text: "#12FF8000" gives 0xFF8000.
    return value & 0xFFFFFF;
}

std::vector<PropEdit> kind_change(std::size_t index, const Value& prop, std::optional<PropKind> current, PropKind chosen)
{
    std::vector<PropEdit> edits;
    // An empty `current` equals no kind, so when the prop's Kind doesn't read, choosing Normal
    // still returns the edit that removes it.
    if (current == chosen)
        return edits;
    // The edits keep only a view of the member name, so it must outlive them; the names given here
    // are literals.
    const auto set = [&](std::string_view member, std::optional<Value> value) {
        edits.push_back(PropEdit{index, PropEdit::Set{member, std::move(value)}});
    };
    set("Kind", chosen == PropKind::Normal ? std::nullopt
                                           : std::optional<Value>(std::string(kind_names[static_cast<std::size_t>(chosen)])));
    // Only members that are present get an edit. From Bhop with T1 and T2 to Break: Kind is set,
    // T2 removed, T1 kept.
    for (std::string_view member : {"T1", "T2", "Force"})
        if (!uses(chosen, member) && has(prop, member))
            set(member, std::nullopt);
    // check_props reports a Launch without a Force as an error and one of 0, 0 as a warning, so a
    // first Force with both parts above 0 is added. An existing Force is left alone.
    if (chosen == PropKind::Launch && !has(prop, "Force")) {
        Value force = base::json::Object{};
        arena::set_field(force, "H", Value(300));
        arena::set_field(force, "V", Value(400));
        set("Force", std::move(force));
    }
    return edits;
}

// A Set edit replaces a whole member of the prop, so the part that didn't change has to be written
// along. From H 300, V 400, a horizontal 500 gives H 500, V 400; a part that is missing counts as
// 0.
PropEdit force_change(std::size_t index, const Value& prop, bool horizontal, double value)
{
    const Value* force = json::field(prop, "Force");
    const double h = force ? json::number_field(*force, "H").value_or(0) : 0;
    const double v = force ? json::number_field(*force, "V").value_or(0) : 0;
    Value written = base::json::Object{};
    arena::set_field(written, "H", arena::number_value(horizontal ? value : h));
    arena::set_field(written, "V", arena::number_value(horizontal ? v : value));
    return PropEdit{index, PropEdit::Set{"Force", std::move(written)}};
}

PropEdit prop_member_edit(std::size_t index, PropField field, std::optional<Value> value)
{
    // The number of the field is the index: TouchSeconds is 9 and gives "T1", ReturnSeconds is 10
    // and gives "T2".
    return PropEdit{index, PropEdit::Set{field_members[static_cast<std::size_t>(field)], std::move(value)}};
}

// Points into the edit, so it holds only while the edit lives unchanged. A Set that removes "Pos"
// gives null too.
const Value* written_position(const PropEdit& edit)
{
    const auto* set = std::get_if<PropEdit::Set>(&edit.what);
    return set && set->member == "Pos" && set->value ? &*set->value : nullptr;
}

std::size_t add_prop_object(Value& arena, Value prop)
{
    auto* root = arena.get_if<base::json::Object>();
    // Made before add_object is called, so that a new list takes its place in the order of
    // known_members("").
    if (root && !root->find("Props"))
        arena::set_field_in_order(arena, "Props", Value(base::json::Array{}), arena::known_members(""));
    base::json::Array& list = arena::add_object(arena, "Props");
    list.push_back(std::move(prop));
    return list.size() - 1;
}

bool move_prop_onto(Value& arena, std::size_t index, arena::Vec3 point)
{
    base::json::Array* props = arena::array_at_path_mut(arena, "Props");
    if (!props || index >= props->size())
        return false;
    Value& prop = (*props)[index];
    // Only Pos changes; the height comes from the model and scale the prop already has.
    arena::set_field(prop, "Pos", arena::xyz_value(standing_position(prop, point)));
    return true;
}

bool apply_set(Value& arena, std::size_t index, std::string_view member, std::optional<Value> value)
{
    base::json::Array* props = arena::array_at_path_mut(arena, "Props");
    if (!props || index >= props->size())
        return false;
    Value& prop = (*props)[index];
    if (value)
        arena::set_field_in_order(prop, std::string(member), std::move(*value), members);
    else if (auto* object = prop.get_if<base::json::Object>())
        object->erase(member);
    return true;
}

// Fills gaps: with pr1 and pr3 in use it gives pr2. A zone or a bot called pr1 blocks that name as
// well.
std::string new_prop_id(const Value& arena)
{
    for (std::uint64_t n = 1;; ++n) {
        std::string id = fmt::format("pr{}", n);
        if (!id_taken(arena, id))
            return id;
    }
}

Value new_prop_object(std::string id, std::size_t listed, arena::Vec3 point)
{
    Value prop = base::json::Object{};
    arena::set_field(prop, "Id", Value(std::move(id)));
    // Set right before both uses below, so the model and the bottom belong to the same entry.
    if (listed >= ::arena::props::builtin_models.size())
        listed = 0;
    arena::set_field(prop, "Model", Value(std::string(::arena::props::builtin_models[listed])));
    // No Scale is written, so the bottom counts once: a Cube (-16) on a point at Z 100 gets Z 116.
    point.z -= model_bottom(listed);
    arena::set_field(prop, "Pos", arena::xyz_value(point));
    return prop;
}

arena::Vec3 standing_position(const Value& prop, arena::Vec3 point)
{
    if (auto box = json::prop_model_box(prop)) {
        // A listed model's bottom is exact in decimals; the box's 32-bit value would leave a trace after rounding.
        const auto listed = ::arena::props::builtin_model(json::str_field(prop, "Model"));
        const double bottom = listed ? model_bottom(*listed) : static_cast<double>(box->min[2]);
        // The box grows about the prop's origin, so the bottom is scaled too: a Cube at scale 2 on
        // Z 100 stands at 100 + 32 = 132.
        point.z -= bottom * json::scale_of(prop);
    }
    return point;
}

std::string prop_summary(const Value& prop)
{
    const std::string_view model = json::str_field(prop, "Model");
    std::string_view shown = model;
    // Only unlisted models are cut: "models/a/b.vmdl" at scale 2 reads "b.vmdl ×2". Without a
    // slash the text is shown whole.
    if (!::arena::props::builtin_model(model))
        if (const auto slash = model.rfind('/'); slash != std::string_view::npos)
            shown = model.substr(slash + 1);
    return fmt::format("{} ×{}", shown, json::scale_of(prop));
}

} // namespace editor::props_panel
