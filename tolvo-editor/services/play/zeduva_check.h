#pragma once
// A zeduva check over one arena or several: which zeduvas the game server's bot throws, which the player throws by
// hand, and the one request arena that carries them; why a check can't start now; and the JSON comparison that
// tells whether a zeduva still is what was sent. Starting a check is the shell's (app/play_frame.h).
#include "tolvo-editor/services/play/game.h"

#include "base/json/value.h"

#include <optional>
#include <string>
#include <vector>

namespace editor::play {

struct BuiltCheck {
    std::vector<ZeduvaCheck> entries;
    std::vector<ThrowNote> by_hand;
    base::json::Value request;
};

// Over `arenas` in order and their zeduvas in order: without `flights` those with no landing spot, with it those
// with one; a zeduva with a note is thrown by hand (listed without flights, skipped with). The entries are numbered
// from 1 across every arena and sent as "c1", "c2"…; the request is `open_arena` without its service members and
// with those copies as its zeduvas.
BuiltCheck build_check(const base::json::Value& open_arena, const std::vector<base::json::Value>& arenas,
                       bool flights);

// Equal JSON values: numbers by their value (1 equals 1.0), objects whatever the order of their members.
bool json_equal(const base::json::Value& a, const base::json::Value& b);

// Removes the "Flight" of each zeduva whose throw changed while the flight stayed what it was in `previous` (the
// zeduvas before the edit): such a flight no longer shows this throw. Returns how many were removed.
std::size_t drop_stale_flights(base::json::Value& arena, const std::vector<base::json::Value>& previous);

// Why the game server can't take a zeduva check now (not connected, its plugin throws nothing, a job or an earlier
// check under way, the last results still being written on the web service: `writing`), or none when it can.
std::optional<std::string> not_ready_reason(const GameState& state, bool writing);
// Whether the linked server's plugin records the flights of its bot's throws.
bool records_flights(const GameState& state);

// The progress of a zeduva check as the Play tab shows it: "Checking 2 of 5: Window" while the server throws one,
// "Checking: 2 of 5 thrown" without its name, and "Sending the zeduvas to your game server…" before it runs.
std::string check_progress_text(const std::optional<local_server::CheckStatus>& status);

} // namespace editor::play
