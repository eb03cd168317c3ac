#pragma once
// The way into the web service's own state, for the service's functions alone: a private header of
// services/backend/, included by nothing outside it.
#include "tolvo-editor/services/backend/state.h"

namespace editor::backend {

struct ServiceAccess {
    static State& state(Service& service) { return service.state_; }
};

inline State& state_of(Service& service) { return ServiceAccess::state(service); }

} // namespace editor::backend
