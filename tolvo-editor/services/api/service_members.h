#pragma once
// The members of an arena that the web service keeps itself: they never travel in what the editor saves.
#include "base/json/value.h"

namespace editor::api {

// A copy without the service's own members "Revision", "Owner" and "RulesRevision".
base::json::Value without_service_members(const base::json::Value& arena);

} // namespace editor::api
