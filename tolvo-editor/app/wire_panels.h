#pragma once
// The shell's wiring of the panels of the bot, its variants, the timeline, the arena settings, the events and the
// game tabs: what each reads and the actions it raises, made from the App where the shell calls them.
#include "tolvo-editor/views/variants/operations.h"

#include <optional>
#include <string_view>

namespace editor::app {

struct App;

// The variant operations on the App's open arena, bot view and timeline.
variants::VariantEditing variant_editing(App& app);
// Shows the message of an operation that changed nothing, as the 4-second information toast.
void toast_refusal(App& app, std::optional<std::string_view> message);

} // namespace editor::app
