/*
 * Turns a drag of a handle in the view into a change of the arena's JSON. The set_ functions take
 * an Edit and indices, and check that the target exists in edit.document() before they ask for
 * edit.arena(), the arena that is written; a miss returns false ahead of any write. Targets nested
 * deeper than the object, such as a path's point or a variant's recipe, are therefore walked
 * twice, first read-only and then for writing. move_object_by works on a value that the caller
 * already holds and needs no Edit.
 */
#include "tolvo-editor/document/handle_writers.h"

#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/document/shapes.h"
#include "tolvo-editor/document/zone_form.h"

#include "arena-format/json/access.h"

#include <algorithm>
#include <cmath>

namespace editor::writers {

namespace {

using base::json::Value;

// The object at `index` of the kind's collection, looked up without writing; the edit's own arena only once found.
Value* object_at(Edit& edit, ObjectKind kind, std::size_t index)
{
    const KindInfo* info = kind_info(kind);
    if (!info)
        return nullptr;
    const auto found = objects_of_kind(edit.document().arena, kind);
    if (index >= found.size())
        return nullptr;
    base::json::Array* list = arena::array_at_path_mut(edit.arena(), info->collection);
    // The index is checked again here, as the list written is reached by its path in the edit's
    // arena and not through `found`.
    return list && index < list->size() ? &(*list)[index] : nullptr;
}

// A member that is missing or does not read as a point counts as height 0.
double z_of(const Value& object, std::string_view member)
{
    auto p = ::arena::json::xyz_field(object, member);
    return p ? p->z : 0;
}

} // namespace

// "Height" is not rewritten. As set_wall_top measures it from the higher end, raising that end by
// 32 raises the wall's top by 32 too.
bool set_wall_end(Edit& edit, std::size_t wall, bool from, arena::Vec3 point)
{
    Value* object = object_at(edit, ObjectKind::Wall, wall);
    if (!object)
        return false;
    arena::set_field(*object, from ? "From" : "To", arena::xyz_value(point));
    return true;
}

bool set_wall_top(Edit& edit, std::size_t wall, double top)
{
    Value* object = object_at(edit, ObjectKind::Wall, wall);
    if (!object)
        return false;
    const double higher_end = std::max(z_of(*object, "From"), z_of(*object, "To"));
    // Ends at z 0 and 64 with `top` at 200.4 give 136.4, stored as 136; with `top` at 70 the 6
    // left is lifted to 16. The limit also holds when `top` is dragged below the wall.
    arena::set_field(*object, "Height", arena::number_value(std::max(16.0, std::round(top - higher_end))));
    return true;
}

bool set_path_point(Edit& edit, std::size_t path, std::size_t point, arena::Vec3 at)
{
    const Value* shown = nullptr;
    if (const auto paths = objects_of_kind(edit.document().arena, ObjectKind::Path); path < paths.size())
        shown = paths[path];
    const Value* points = shown ? ::arena::json::field(*shown, "Points") : nullptr;
    const auto* list = points ? points->get_if<base::json::Array>() : nullptr;
    // Only a point that exists can be replaced: an index equal to the size is refused, so nothing
    // is ever appended. The test comes before object_at because that call already asks for the
    // edit's arena.
    if (!list || point >= list->size())
        return false;
    Value* object = object_at(edit, ObjectKind::Path, path);
    auto* members = object ? object->get_if<base::json::Object>() : nullptr;
    // `shown` and `list` are const and serve only the check, so the array to write is found anew
    // from the edit's arena.
    Value* written = members ? members->find("Points") : nullptr;
    auto* array = written ? written->get_if<base::json::Array>() : nullptr;
    if (!array || point >= array->size())
        return false;
    (*array)[point] = arena::xyz_value(at);
    return true;
}

bool set_zone_form(Edit& edit, std::size_t zone, const zones::ZoneForm& form)
{
    Value* object = object_at(edit, ObjectKind::Zone, zone);
    if (!object)
        return false;
    zones::write_shape(*object, form);
    return true;
}

bool set_swing_point(Edit& edit, std::size_t bot, std::size_t variant, arena::Vec3 to)
{
    const auto bots = objects_of_kind(edit.document().arena, ObjectKind::Bot);
    const Value* variants = bot < bots.size() ? ::arena::json::field(*bots[bot], "Variants") : nullptr;
    const auto* shown = variants ? variants->get_if<base::json::Array>() : nullptr;
    const Value* recipe = shown && variant < shown->size() ? ::arena::json::field((*shown)[variant], "Recipe") : nullptr;
    // Without a recipe object there is no swing to aim, and none is made here. As in
    // set_path_point, this is settled before the edit's arena is asked for.
    if (!recipe || !recipe->get_if<base::json::Object>())
        return false;
    Value* object = object_at(edit, ObjectKind::Bot, bot);
    auto* members = object ? object->get_if<base::json::Object>() : nullptr;
    Value* list = members ? members->find("Variants") : nullptr;
    auto* array = list ? list->get_if<base::json::Array>() : nullptr;
    auto* variant_members = array && variant < array->size() ? (*array)[variant].get_if<base::json::Object>() : nullptr;
    Value* written = variant_members ? variant_members->find("Recipe") : nullptr;
    if (!written)
        return false;
    arena::set_field(*written, "To", arena::xyz_value(to));
    return true;
}

void move_object_by(Value& object, ObjectKind kind, arena::Vec3 by)
{
    // Each member is read and written by itself, so one unreadable point does not keep the others
    // from moving.
    auto move_in = [&](Value& holder, std::string_view member) {
        if (auto p = ::arena::json::xyz_field(holder, member))
            arena::set_field(holder, std::string(member), arena::xyz_value({p->x + by.x, p->y + by.y, p->z + by.z}));
    };
    auto move = [&](std::string_view member) { move_in(object, member); };
    switch (kind) {
    case ObjectKind::Target: {
        // A set stands where its grid starts; a set in a zone has its place in the zone and is not moved here.
        auto* members = object.get_if<base::json::Object>();
        Value* grid = members ? members->find("Grid") : nullptr;
        if (grid && grid->is<base::json::Object>())
            move_in(*grid, "Origin");
        break;
    }
    case ObjectKind::Zone:
        // Any shape other than "Cylinder", a missing one included, is moved as a box. Both corners
        // get the same offset, so the size stays as it was.
        if (::arena::json::str_field(object, "Shape") == "Cylinder") {
            move("Center");
        } else {
            move("Min");
            move("Max");
        }
        break;
    case ObjectKind::Wall:
        move("From");
        move("To");
        break;
    case ObjectKind::Zeduva:
        move("StandPos");
        break;
    case ObjectKind::Bomb:
        move("At");
        break;
    // Kinds without a case of their own move by "Pos" alone; a path's "Points", for one, are not
    // touched here.
    default:
        move("Pos");
        break;
    }
}

} // namespace editor::writers
