/*
 * Reads and edits the arena's list of paths. PathRef is a thin view that keeps a pointer to a
 * path's JSON and reads it anew on each call, so the arena must outlive it. The free functions
 * address paths by their place in the list.
 */
#include "tolvo-editor/document/objects/path.h"

#include "tolvo-editor/document/members.h"
#include "arena-format/json/access.h"

namespace editor::arena {

namespace {

namespace json = ::arena::json;

std::span<const Value> path_list(const Value& arena) { return json::array_field(arena, "Paths"); }

} // namespace

std::vector<::arena::V3> PathRef::points() const
{
    std::vector<::arena::V3> points;
    // Skipping shifts places: if the second of three elements is unreadable, this gives two points
    // while point_count() is 3 and point(2) is still the third.
    for (const Value& point : json::array_field(*path_, "Points"))
        if (auto at = json::read_xyz(point))
            points.push_back(*at);
    return points;
}

std::size_t PathRef::point_count() const { return json::array_field(*path_, "Points").size(); }

std::optional<::arena::V3> PathRef::point(std::size_t i) const
{
    const auto points = json::array_field(*path_, "Points");
    return i < points.size() ? json::read_xyz(points[i]) : std::nullopt;
}

std::optional<::arena::V3> PathRef::first_point() const
{
    const auto points = json::array_field(*path_, "Points");
    return points.empty() ? std::nullopt : json::read_xyz(points.front());
}

std::vector<PathRef> paths_of(const Value& arena)
{
    std::vector<PathRef> paths;
    // No entry is filtered out, so places here match the index that add_path gives and
    // add_path_point takes.
    for (const Value& path : path_list(arena))
        paths.emplace_back(path);
    return paths;
}

std::size_t path_count(const Value& arena) { return path_list(arena).size(); }

std::size_t add_path(Value& arena, Value path)
{
    auto& paths = add_object(arena, "Paths");
    paths.push_back(std::move(path));
    return paths.size() - 1;
}

std::optional<std::size_t> add_path_point(Value& arena, std::size_t path, Vec3 at)
{
    base::json::Array* paths = array_at_path_mut(arena, "Paths");
    // An index past the end or an entry that is no object ends as null and so as no result; a
    // missing list is not created.
    auto* object = paths && path < paths->size() ? (*paths)[path].get_if<base::json::Object>() : nullptr;
    Value* points = object ? object->find("Points") : nullptr;
    auto* list = points ? points->get_if<base::json::Array>() : nullptr;
    if (!list)
        return std::nullopt;
    list->push_back(xyz_value(at));
    return list->size();
}

void remove_last_path_point(Value& path)
{
    auto* members = path.get_if<base::json::Object>();
    Value* points = members ? members->find("Points") : nullptr;
    // Removing the only point leaves an empty "Points" list, to which add_path_point can still
    // append.
    if (auto* list = points ? points->get_if<base::json::Array>() : nullptr; list && !list->empty())
        list->pop_back();
}
} // namespace editor::arena
