#pragma once
// What the showcase reads of an entry folder of its cache: the render helper's plan ("plan.json": the stills it
// draws and the poster among them) and whether a still's pictures are there.
#include "core/showcase/entry_state.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace showcase::cache {

struct PlanStill {
    std::string id;
    std::string kind;
    friend bool operator==(const PlanStill&, const PlanStill&) = default;
};

// The members the showcase reads; `gameplay` and `gameplay_refused` are kept as the JSON text they were written in.
struct Plan {
    std::vector<PlanStill> stills;
    std::optional<std::string> poster;
    std::optional<std::string> gameplay;
    std::optional<std::string> gameplay_refused;
    friend bool operator==(const Plan&, const Plan&) = default;
};

// 1 to 32 characters, each "-", 0-9 or a-z.
bool is_still_id(std::string_view id);

// The folder's plan, with stills of invalid or repeated ids left out (the first of an id stays) and a poster that
// names no kept still dropped. None when "plan.json" is missing, unreadable or no plan; nothing is logged.
std::optional<Plan> read_plan(const std::filesystem::path& folder);

// Whether "<id>.jpg" and then "<id>.thumb.jpg" are files in the folder; anything that cannot be asked is absent.
bool has_picture(const std::filesystem::path& folder, std::string_view id);

} // namespace showcase::cache
