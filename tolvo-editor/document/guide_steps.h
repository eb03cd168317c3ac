#pragma once
// The guided checklist of an arena made from a template: each step the template names judged against the open
// arena, its problems and the steps ticked by hand, with its title, count, done mark and the button that helps.
#include "tolvo-editor/document/lookup.h"
#include "tolvo-editor/document/problem_entry.h"
#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::guide {

struct GuideContext {
    const base::json::Value& arena;
    std::uint32_t min_bots = 0; // the template's
    std::span<const validate::ProblemEntry> problems;
    const GuideTicks& ticks;
};

using GuideButton = std::pair<std::string, HintAction>; // (label, action)

struct GuideItem {
    std::string key;
    std::string title;
    std::string detail; // empty with nothing to count
    std::vector<GuideButton> more_actions;
    std::optional<GuideButton> action;
    bool done = false;
    bool manual = false; // ticked by hand: "play" and "preview"
};

// One item per step key, in order; an unknown key is its own title and never done.
std::vector<GuideItem> evaluate_steps(std::span<const std::string> steps, const GuideContext& context);

} // namespace editor::guide
