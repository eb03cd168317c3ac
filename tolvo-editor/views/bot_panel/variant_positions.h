#pragma once
// Where a bot goes in one of its variants, as the places the frame's sight lines are tested from.
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace editor::app {
struct App;
}

namespace editor::bot_panel {

// The bot's places along the variant's motion (about 32 a second), or its own spot when the variant has none to
// play; empty for a bot that isn't there.
std::vector<std::array<float, 3>> variant_positions(const app::App& app, std::size_t bot,
                                                    std::optional<std::size_t> variant);

} // namespace editor::bot_panel
