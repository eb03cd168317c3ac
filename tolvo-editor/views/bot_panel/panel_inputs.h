#pragma once
// What the bot panel draws from and what it may ask of the editor: the open arena with the bot view and the
// timeline it changes, the settings and the texts the panel keeps between frames, what the game's files and server
// gave, and the actions carried out elsewhere (the game server's record and check, the view's pick of a release
// target, and the editor's own). The shell builds it each time it draws the panel (app/wire_panels.cpp).
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/views/shared/actions.h"
#include "tolvo-editor/views/shared/bot_view_state.h"
#include "tolvo-editor/views/shared/timeline_view.h"
#include "tolvo-editor/views/variants/operations.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::bot_panel {

// The bot panel's requests that other parts of the editor carry out.
class PanelActions {
public:
    virtual ~PanelActions() = default;

    // Records a take on the game server for bot `bot`: into variant `variant` (by id), or a new one with none.
    virtual void record_variant(std::size_t bot, std::optional<std::string> variant) = 0;
    // Has the game server play the motions `ids` ("<bot>" or "<bot>.<variant>") and send back the paths taken.
    virtual void check_in_game(std::vector<std::string> ids, std::string label) = 0;
    // Whether the view's next click picks the release target of kind `kind` ("Zone", "Point", "Bot") for `bot`.
    virtual bool picking_target(std::size_t bot, std::string_view kind) const = 0;
    // Starts that pick, or ends it when it is the one in progress.
    virtual void toggle_target_pick(std::size_t bot, std::string_view kind) = 0;
};

struct PanelInputs {
    OpenDocument& document;
    views::BotView& bot_view;
    timeline_ui::TimelineView& timeline;
    Settings& settings;
    // The texts the panel keeps between frames by id (the agent filter, the name of a variant being renamed).
    std::map<std::string, std::string, std::less<>>& memory;
    bool read_only = false; // a built-in example is open, or an arena with members of a wrong type
    // The game's agent models once the editor has read them (empty until then), and the text of each that failed.
    std::span<const std::string> agent_models;
    const std::map<std::string, std::string>& agent_model_errors;
    bool can_record = false; // the game server said it records
    views::Actions& actions;
    PanelActions& panel_actions;
    // The variant operations on the same arena, bot view and timeline.
    variants::VariantEditing editing{document, bot_view, timeline};
    // The other bots' names made for the "Copy movement to…" menu, over the inputs' life: what a frame of the panel
    // costs in an arena of many bots.
    std::size_t copy_names_built = 0;
};

} // namespace editor::bot_panel
