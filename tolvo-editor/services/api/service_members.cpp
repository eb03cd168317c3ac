#include "tolvo-editor/services/api/service_members.h"

namespace editor::api {

base::json::Value without_service_members(const base::json::Value& arena)
{
    base::json::Value copy = arena;
    if (auto* object = copy.get_if<base::json::Object>()) {
        object->erase("Revision");
        object->erase("Owner");
        object->erase("RulesRevision");
    }
    return copy;
}

} // namespace editor::api
