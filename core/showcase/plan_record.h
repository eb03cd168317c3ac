#pragma once
// The render helper's plan of one job as the launcher reads it: from the helper's "plan" line and from the entry
// folder's "plan.json" (which holds that line's value as received).
#include "cs2-render/helper/protocol.h"

#include "base/json/raw_value.h"
#include "base/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace showcase {

struct PlanRecord {
    std::vector<render::helper::PlanStill> stills; // empty when missing
    std::optional<std::string> poster;
    std::optional<render::helper::PlanGameplay> gameplay; // the gameplay clip, when the job makes one
    std::optional<std::string> gameplay_refused;
    friend bool operator==(const PlanRecord&, const PlanRecord&) = default;
};

// The plan from its JSON value. Refused with the reader's message: a value that is not an object, a null `stills`
// or `marks`, a still without `id` or `kind`, a clip without one of its required members, a member of the wrong
// type or range, or a member named twice. Unknown members are skipped.
base::Result<PlanRecord, std::string> read_plan_record(const base::json::RawValue& value);

// The gameplay clip alone, from the JSON text the lenient plan reader keeps it as.
std::optional<render::helper::PlanGameplay> read_gameplay_text(std::string_view text);

} // namespace showcase
