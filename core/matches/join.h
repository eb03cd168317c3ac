#pragma once
// The match list's one list from two sources: the matches the web service reports the player played and the
// entries of the match library on this computer. A match both know is paired into one row: first by its id at the
// source, then a local FACEIT demo by map, score and time. Pure: no lock, no I/O, no failure.
#include "core/matches/entry.h"

#include "contract/played_matches.h"

#include "base/time.h"
#include "base/uuid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace matches::join {

// One match the service reported, as the join and the rows read it.
struct PlayedMatch {
    base::Uuid id;
    replay::Source source = replay::Source::faceit; // faceit or valve
    std::string source_match_id;
    base::Timestamp played_at;
    bool played_at_exact = false; // false: only the day the service found the match is known
    std::optional<std::string> map;
    std::optional<std::string> share_code;
    std::optional<std::string> room_url;
    std::optional<contract::MatchDemoState> demo_state;
    std::optional<contract::MatchResult> result; // none when the service gives no result
    std::optional<std::array<std::uint32_t, 2>> score; // the player's team, then the opponents
    std::optional<std::uint32_t> kills;
    std::optional<std::uint32_t> deaths;
    std::optional<std::uint32_t> assists;
    bool operator==(const PlayedMatch&) const = default;
};

// The record of a reported match; none for a source other than faceit and valve. Negative counts and scores are
// left out, and a score only stands when both halves do.
std::optional<PlayedMatch> from_player_match(const contract::PlayerMatch& match);

// One row of the list: a played match, a library entry, or both.
struct ListRow {
    std::optional<Entry> entry;
    std::optional<PlayedMatch> played;
    bool operator==(const ListRow&) const = default;
};

// The row's source (the played match's, else the entry's) and map (the entry's when it has one, else the played
// match's).
replay::Source row_source(const ListRow& row);
const std::optional<std::string>& row_map(const ListRow& row);

// One row per played match (with its paired entry), then one per unpaired entry in library order, sorted newest
// first (stable) by the played time, else the entry's file time.
std::vector<ListRow> join_matches(std::vector<Entry> entries, std::vector<PlayedMatch> played);

// A FACEIT demo's file may be written up to this long after the match began.
inline constexpr std::int64_t faceit_pair_window_seconds = 129600;

} // namespace matches::join
