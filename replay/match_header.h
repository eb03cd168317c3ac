#pragma once
// The header of a read match: everything about the match except each round's samples and events, which sit in one
// RoundData per round. Its JSON text is the first record of a match file and the body of the replay page's
// match.json; the reader takes that text back, plus the array form of the records and rows without a tick that
// earlier versions wrote.
#include "replay/enums.h"
#include "replay/point_rows.h"
#include "replay/rows.h"

#include "base/json/parse_error.h"
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// The form of the header this system writes; the match file refuses other versions before reading the rest.
inline constexpr std::uint32_t match_header_version = 1;

// Two values, the first for roster 0 (the team that began the first round as counter-terrorists), then roster 1.
template <typename T> using RosterPair = std::array<T, 2>;

struct Player {
    std::string name;
    // The SteamID64 in decimal digits; kept as text so that no reader rounds it through a double.
    std::string steam_id;
    std::uint64_t roster = 0; // index into the header's rosters
    std::vector<TickSpan> away; // spans in which the player was not connected; left out of the text when empty
    bool operator==(const Player&) const = default;
};

struct Roster {
    std::string name; // empty when the demo names no team
    bool operator==(const Roster&) const = default;
};

struct RoundHeader {
    std::uint32_t number = 0;
    std::uint32_t from = 0; // first tick
    std::uint32_t live = 0; // the freeze time ends
    std::uint32_t decided = 0;
    std::uint32_t to = 0; // last tick
    RosterPair<Side> sides {};
    std::optional<std::uint64_t> winner; // roster index
    RoundEndReason reason = RoundEndReason::other;
    RosterPair<std::uint32_t> score {}; // once the round is decided
    std::uint32_t time_limit = 0; // seconds of the round clock
    RosterPair<BuyKind> buy {};
    std::uint32_t overtime = 0; // 0 in regulation time, and then left out of the text
    std::vector<TickSpan> paused; // left out of the text when empty
    bool operator==(const RoundHeader&) const = default;
};

struct ScoreRow {
    std::uint64_t player = 0;
    std::uint32_t kills = 0;
    std::uint32_t deaths = 0;
    std::uint32_t assists = 0;
    std::uint32_t damage = 0;
    std::uint32_t headshots = 0;
    bool operator==(const ScoreRow&) const = default;
};

struct Marker {
    MarkerKind kind = MarkerKind::untraded_death;
    std::uint32_t round = 0; // the round's number
    std::uint32_t tick = 0;
    std::uint64_t player = 0;
    bool operator==(const Marker&) const = default;
};

// The places of the owner (`me`) across the match; empty lists without an owner.
struct Points {
    std::vector<PointRow> kills; // where the players they killed were
    std::vector<PointRow> deaths; // where they died
    std::vector<GrenadePointRow> grenades; // where their grenades went off
    bool operator==(const Points&) const = default;
};

struct MatchHeader {
    std::uint32_t version = match_header_version;
    std::string map;
    std::string server;
    Source source = Source::other;
    std::optional<std::string> source_match_id;
    std::uint32_t tick_rate = 0;
    std::uint32_t step = 0; // ticks between two samples of a track
    std::optional<std::uint64_t> me; // the signed-in player among `players`
    std::vector<Player> players; // a player's place here is their player index everywhere
    RosterPair<Roster> rosters {};
    std::vector<std::string> weapons; // PlayerTrack::w points into it; entry 0 is no weapon
    std::uint32_t bomb_seconds = 0;
    std::vector<RoundHeader> rounds; // in the order played; entry k is the round of match file frame k + 1
    std::vector<ScoreRow> scoreboard;
    std::vector<Marker> markers;
    Points points;
    std::vector<TakeoverRow> takeovers; // left out of the text when empty
    bool operator==(const MatchHeader&) const = default;
};

// Only the version of a header, read before the rest so that a header of another version is told by its version
// whatever else it holds.
struct Versioned {
    std::uint32_t version = 0;
};

// Each record as one compact JSON object, members in their fixed order.
void write_json(base::json::Writer& out, const Player& player);
void write_json(base::json::Writer& out, const Roster& roster);
void write_json(base::json::Writer& out, const RoundHeader& round);
void write_json(base::json::Writer& out, const ScoreRow& row);
void write_json(base::json::Writer& out, const Marker& marker);
void write_json(base::json::Writer& out, const Points& points);
void write_json(base::json::Writer& out, const MatchHeader& header);

// The compact text of a header; fails only on a text member that is not UTF-8.
base::Result<std::string, base::json::WriteError> to_json(const MatchHeader& header);

// A header from a value: members in any order, unknown ones skipped, a known one given twice refused, every member
// required but `source_match_id`, `me` (absent or null: none), `takeovers`, `away`, `overtime` and `paused` (absent:
// empty or 0). Fails with the first error, naming the member's path.
base::Result<MatchHeader, base::json::RawError> read_match_header(const base::json::RawValue& value);
base::Result<Versioned, base::json::RawError> read_versioned(const base::json::RawValue& value);

// The same from a whole text (white space may follow the value); a failure tells its line and column.
base::Result<MatchHeader, base::json::ParseError> parse_match_header(std::string_view text);
base::Result<Versioned, base::json::ParseError> parse_versioned(std::string_view text);

} // namespace replay
