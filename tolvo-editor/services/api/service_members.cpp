/*
 * Erases the listed members from the top level of a copy of the arena; a value that isn't an
 * object comes back unchanged.
 */
#include "tolvo-editor/services/api/service_members.h"
#include "tolvo-editor/services/api/service_member_names.h"

namespace editor::api {

base::json::Value without_service_members(const base::json::Value& arena)
{
    base::json::Value copy = arena;
    if (auto* object = copy.get_if<base::json::Object>()) {
        for (std::string_view name : service_member_names)
            object->erase(name);
    }
    return copy;
}

} // namespace editor::api
