#pragma once
// The chips over the world view that belong to the bots: the bot layout tabs, and the move chip at the end of the
// selected bot's move (its variant's kind, its chance, Roll, Play this bot, the start window and a rolled seed).
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/views/dock/frame_state.h"
#include "tolvo-editor/views/shared/actions.h"
#include "tolvo-editor/views/shared/bot_view_state.h"
#include "tolvo-editor/views/shared/timeline_view.h"
#include "tolvo-editor/views/variants/operations.h"
#include "sim/timeline/schedule.h"
#include "cs2-render/gpu/camera.h"
#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::bot_panel {

// A bot's own wait range from its Randomness "Start" (an end that is no number reads 0).
std::pair<double, double> start_range(std::span<const base::json::Value> start);
// The arena's wait range from its Pacing "Wait" (0.6 and 2.0 where an end is no number).
std::pair<double, double> arena_wait(std::span<const base::json::Value> wait);
// The range that applies to a bot: its own, else the arena's; none without either.
std::optional<std::pair<double, double>> wait_range(const base::json::Value& bot, const base::json::Value& arena);
// "start: 0.6 – 2.0 s".
std::string start_text(std::pair<double, double> range);

enum class PlayChoice : std::uint8_t { None, Play, Roll };

struct MoveChipPicks {
    std::optional<std::string> kind;
    bool mix = false;
    PlayChoice play = PlayChoice::None;
};

// The chip's row; the picks of this frame go into `picks`.
void move_chip_content(const std::string& label, const base::json::Value& variant, double chance,
                       std::pair<double, double> start, std::optional<std::uint64_t> seed, MoveChipPicks& picks);
// Carries out the chip's picks for bot `bot`; the message of a pick that changed nothing (no swing to start from).
std::optional<std::string_view> apply_move_chip(variants::VariantEditing& editing, std::size_t bot,
                                                const MoveChipPicks& picks);

// What the bot chips read and change: the open arena and its selection, the variant each bot shows, the timeline's
// playhead, the loaded map's collision world (none without a map) with its key (the loaded map's state) and the
// camera that places a chip on the screen. A pick that changed nothing says why in a toast.
struct ChipInputs {
    OpenDocument& document;
    views::BotView& bot_view;
    timeline_ui::TimelineView& timeline;
    std::uint64_t map_state = 0;
    const render::Camera& camera;
    views::Actions& actions;
    const sim::timeline::HullWorld* world = nullptr;
};

// The chip over the selected bot in the view's rectangle this frame, where they apply.
void bot_chips(ChipInputs& in, const dock::Rect& view);

} // namespace editor::bot_panel
