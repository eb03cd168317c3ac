#pragma once
// A happening of a running drill (a zone entered, a bot died, a target hit, a timer fired) as the event processing
// matches it against the arena's event triggers, and the one-line text that names it.
#include "arena-format/enums.h"
#include "arena-format/event_row.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sim::events {

struct Occurrence {
    std::optional<double> value;
    std::optional<double> number;
    // The position of the player's shot in its tick that a Fired event stands for.
    std::optional<std::uint64_t> shot;
    std::optional<std::string> zone;
    std::optional<std::string> wall;
    std::optional<std::string> point;
    std::optional<std::string> bot;
    std::optional<std::string> zeduva;
    std::optional<std::string> variant;
    std::optional<std::string> counter;
    std::optional<std::string> weapon;
    std::optional<std::string> target;
    std::optional<std::int32_t> layout;
    std::optional<bool> headshot;
    std::optional<bool> by_player;
    arena::EventKind kind = arena::EventKind::Start;
    bool operator==(const Occurrence&) const = default;
};

bool trigger_matches(const Occurrence& occurrence, const arena::EventWhen& trigger);
// The short name of a happening: its kind, the first object it involves, its layout's letter and its amount
// rounded to a whole number ("Every 5", "BotDied bot_2 B").
std::string occurrence_label(const Occurrence& occurrence);
// The same name as the run's trace writes it, the amount in its shortest decimal form like every number of the
// trace ("Damaged b 12.5").
std::string describe_event(const Occurrence& occurrence);

} // namespace sim::events
