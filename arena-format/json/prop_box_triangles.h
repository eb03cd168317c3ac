#pragma once
// The solid faces that a run's enabled props add to the world, as triangles.
#include "arena-format/json/props.h"

#include "base/json/value.h"

#include <span>
#include <vector>

namespace arena::json {

// Twelve triangles, two per face, for each prop in order that is enabled and whose placed box reads; other props
// add nothing.
std::vector<arena::json::PropTriangle> prop_box_triangles(std::span<const base::json::Value> props);

} // namespace arena::json
