#pragma once
// The view of the replay page of one library match: a waiting view while its demo is queued or read, a failure
// view with the reason in words, or the replay of a ready match (teams, result, the rounds bar by halves, the
// follow lists, the scripts' texts and the addresses of the match's data).
#include "core/matches/entry.h"

#include "contract/training_filters.h"

#include "replay/match_header.h"

#include "i18n/localizer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace matches::replay_view {

struct ReplayTeam {
    std::string label;
    std::string name; // may be empty
    std::uint64_t index = 0; // the team's roster in the match file
};

struct RoundCell {
    std::string tooltip; // lines joined by "\n"
    std::string css_class; // "won", "lost" or empty
    std::string glyph; // "gone", "bomb", "bomb-cut", "hourglass" or "dots"
    std::uint32_t number = 0;
};

struct RoundHalf {
    std::vector<RoundCell> cells;
    std::optional<std::string> overtime_label;
    std::string side; // the left team's side in these rounds: "ct" or "t"
    std::uint32_t overtime = 0;
};

struct FollowPlayer {
    std::string name; // the key, " · " and the name; " · " and "you" for the signed-in player
    std::size_t index = 0; // position in the match file's player list
};

struct ReadyView {
    std::array<ReplayTeam, 2> teams; // left first
    std::string result_text; // empty when the signed-in player is not in the match
    std::string score_text; // "13–9", the left team first
    std::vector<RoundHalf> halves;
    std::array<std::vector<FollowPlayer>, 2> players;
    std::string texts; // the scripts' texts as one JSON object
    std::string match_url;
    std::string rounds_url;
    std::string notes_url;
    std::string practise_url;
    std::optional<std::string> game_path; // filled by the page handler
    std::optional<std::pair<std::string, std::string>> radar; // description and picture; filled by the handler
    std::string result_class; // "won", "lost", "draw" or "teams"
};

struct ReplayView {
    std::string match_id;
    std::string title;
    std::string date;
    std::string source;
    std::string status_url;
    std::string back_url;
    std::optional<std::string> state_title; // absent for the replay
    std::string state_note;
    std::optional<ReadyView> ready;
    std::string state_word; // "waiting", "ready" or "failed"
    std::uint64_t revision = 0;
};

// The view of the entry with the match file's header (none when it could not be opened, or the entry is not
// ready). Never fails: a ready entry without a header gives the failure view.
ReplayView replay_view(const i18n::Localizer& localizer, const Entry& entry,
                       const ::replay::MatchHeader* header, std::span<const contract::MapFilter> maps,
                       std::uint64_t revision);

// "replay-overtime" for the overtime's number.
std::string overtime_label(const i18n::Localizer& localizer, std::uint32_t overtime);

// The scripts' texts: 47 plain texts, then 8 with "{name}" holes, as one compact JSON object keyed by the ids
// without "replay-".
std::string replay_texts(const i18n::Localizer& localizer);

} // namespace matches::replay_view
