#pragma once
// The props an arena places in the map: built-in models or models of the map, solid or with a behaviour of their own.
#include "arena-format/enums.h"
#include "arena-format/values.h"

#include <optional>
#include <string>

namespace arena {

// The push of a Launch prop.
struct PropForce {
    // Along the prop's Yaw.
    double h = 0;
    // Upward.
    double v = 0;
    KeptMembers extra_members;
    bool operator==(const PropForce&) const = default;
};

struct Prop {
    std::string id;
    std::optional<std::string> name;
    std::optional<bool> enabled;
    // A built-in model name or a model path.
    std::string model;
    // The box of a map model at scale 1.
    std::optional<V3> size;
    V3 pos;
    std::optional<double> yaw;
    std::optional<double> scale;
    std::optional<std::string> color;
    std::optional<PropKind> kind;
    std::optional<double> t1;
    std::optional<double> t2;
    std::optional<PropForce> force;
    KeptMembers extra_members;
    bool operator==(const Prop&) const = default;
};

} // namespace arena
