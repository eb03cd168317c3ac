#pragma once
// The links of one card of the arena's next-steps guide: a button per link while the step isn't done, the step's
// main link, and its note.
#include "tolvo-editor/document/guide_steps.h"

#include <optional>
#include <string>
#include <utility>

namespace editor::next_steps {

struct StepCard {
    const guide::GuideItem& item;
    std::optional<std::string> note;
    // The chosen link: (step key, action); written only on a click.
    std::optional<std::pair<std::string, guide::HintAction>>& chosen;
};

void step_links(const StepCard& card);
// How wide the link buttons of `item` are together, as step_links draws them: 0 when it draws none.
float step_links_width(const guide::GuideItem& item);

} // namespace editor::next_steps
