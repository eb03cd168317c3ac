#pragma once
// Small pieces that the arena panels share with other windows: the "You play as" menu of the demo import, the
// template card of the New arena chooser, the read-only Owner and Revision rows, and the votes figure of an arena.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace editor::templates {
struct ArenaTemplate;
}

namespace editor::arena_panel {

// The menu of "You play as": "Nobody (all players are bots)", then each player by name; the highlight follows the
// position. A click on an entry that isn't chosen chooses it.
void play_as_menu(std::optional<std::size_t>& chosen, std::span<const std::string> players);

// The figure of the Votes row: "1 vote", "{n} votes" for 2 to 4, "{pct}% · {n}" from 5 on; none without votes.
std::optional<std::string> votes_figure(std::uint32_t up, std::uint32_t down);

} // namespace editor::arena_panel

namespace editor::props {
// A label cell and the text in grey at size 11.
void owner_row(std::string_view label, std::string_view text);
// A label cell and "r{n}" (0 for a negative revision).
void revision_row(std::string_view label, std::int64_t revision);
} // namespace editor::props

namespace editor::templates {

// The icon a template's card shows, by its key.
std::uint8_t card_icon(std::string_view key);
// The card's title: whole up to 18 characters, else 17 and "…".
std::string card_title(std::string_view title);

struct CardResponse {
    bool clicked = false;
    bool double_clicked = false;
    bool hovered = false;
};
// One 30-high card of the New arena chooser, as wide as the space left less `width_reduction`.
CardResponse template_card(const ArenaTemplate& from, bool selected, float width_reduction);

} // namespace editor::templates
