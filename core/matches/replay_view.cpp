/*
 * Turns a library entry, and the match header when there is one, into the record the replay page's
 * template draws. replay_view fills the fields common to all states, then either returns early
 * with a waiting or failure text or goes on to ready_view. ready_view first settles which roster
 * stands on the left; the teams, score, round cells, halves and follow lists all depend on that
 * choice. Texts are localized here, and replay_texts packs those the scripts need into one JSON
 * object. Nothing is kept between calls: the tables shared by the functions are constant.
 */
#include "core/matches/replay_view.h"

#include "core/cards/map_label.h"
#include "core/matches/list_view.h"
#include "core/matches/player_keys.h"

#include "base/json/writer.h"
#include "replay/round_lookup.h"

#include <chrono>

namespace {

using i18n::localizer::text;
using i18n::localizer::text_with_args;

// Each key is looked up with "replay-" in front and written to the JSON without it, so a key added
// here needs a "replay-" text in the resources.
constexpr std::string_view plain_texts[] = {
    "you", "play", "pause", "freeze", "bomb-planted", "round-over", "paused", "away", "kind-smoke", "kind-flash",
    "kind-he", "kind-fire", "kind-decoy", "armor", "armor-helmet", "kit", "kit-title", "bomb-carried", "headshot",
    "wallbang", "through-smoke", "noscope", "attacker-blind", "tl-planted", "tl-defuse", "tl-defused", "tl-exploded",
    "copied", "copy-failed", "marker-untraded_death", "marker-team_flash", "marker-died_with_grenades",
    "marker-lost_advantage", "note", "note-delete", "note-delete-sure", "note-delete-failed", "note-error",
    "note-error-empty", "note-error-text", "note-error-too_many", "note-error-strokes", "practise-starting",
    "practise-started", "practise-error", "level-upper", "level-lower",
};

// An initializer_list only points at its elements. The arrays behind these live as long as
// hole_texts because its entries are brace-initialised in place; a Template copied from a
// temporary would be left with dangling holes.
struct Template {
    std::string_view key;
    std::initializer_list<std::string_view> holes;
};

const Template hole_texts[] = {
    {"round-n", {"n"}}, {"alive", {"alive", "total"}}, {"died-at", {"time"}}, {"steered-by", {"name"}},
    {"canvas", {"n"}}, {"health", {"hp"}}, {"moment-at", {"n", "time"}}, {"note-at", {"n", "time"}},
};

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new reason; until it gets a case, it reads as "other".
std::string_view reason_id(replay::RoundEndReason reason)
{
    switch (reason) {
    case replay::RoundEndReason::elimination:
        return "replay-reason-elimination";
    case replay::RoundEndReason::bomb:
        return "replay-reason-bomb";
    case replay::RoundEndReason::defuse:
        return "replay-reason-defuse";
    case replay::RoundEndReason::time:
        return "replay-reason-time";
    case replay::RoundEndReason::other:
        break;
    }
    return "replay-reason-other";
}

std::string_view reason_glyph(replay::RoundEndReason reason)
{
    switch (reason) {
    case replay::RoundEndReason::elimination:
        return "gone";
    case replay::RoundEndReason::bomb:
        return "bomb";
    case replay::RoundEndReason::defuse:
        return "bomb-cut";
    case replay::RoundEndReason::time:
        return "hourglass";
    case replay::RoundEndReason::other:
        break;
    }
    return "dots";
}

std::string_view buy_id(replay::BuyKind buy)
{
    switch (buy) {
    case replay::BuyKind::eco:
        return "replay-buy-eco";
    case replay::BuyKind::force:
        return "replay-buy-force";
    case replay::BuyKind::full:
        return "replay-buy-full";
    case replay::BuyKind::pistol:
        break;
    }
    return "replay-buy-pistol";
}

std::string formatted_date(const i18n::Localizer& localizer, const base::Timestamp& time)
{
    auto since = std::chrono::duration_cast<std::chrono::milliseconds>(time.seconds().time_since_epoch());
    return i18n::localizer::format_date(localizer, i18n::Instant(since));
}

// The left side is the signed-in player's roster, or roster 0 when that player is not in the
// match. With the player on roster 1 and a score of {9, 13}, left is 1, the score text reads 13
// before 9 and the result is "won".
matches::replay_view::ReadyView ready_view(const i18n::Localizer& localizer, const std::string& id,
                                      const replay::MatchHeader& header)
{
    matches::replay_view::ReadyView view;
    bool known = header.me.has_value();
    std::uint64_t left = 0;
    // The index is checked against the player list before it is used. Any roster other than 0
    // counts as 1, so left is 0 or 1 and the unsigned 1 - left below cannot wrap.
    if (known && *header.me < header.players.size() && header.players[*header.me].roster != 0)
        left = 1;
    std::uint64_t right = 1 - left;
    view.teams[0] = {text(localizer, known ? "replay-your-team" : "replay-team-a"), header.rosters[left].name, left};
    view.teams[1] = {text(localizer, known ? "replay-opponents" : "replay-team-b"), header.rosters[right].name,
                     right};

    std::array<std::uint32_t, 2> score = replay::final_score(header);
    std::uint32_t ours = score[left];
    std::uint32_t theirs = score[right];
    view.score_text = std::to_string(ours) + "\u2013" + std::to_string(theirs);
    // Without a signed-in player there is no side to win or lose for, so the result text stays
    // empty and only the score is given.
    if (!known) {
        view.result_class = "teams";
    } else if (ours == theirs) {
        view.result_class = "draw";
        view.result_text = text(localizer, "matches-result-draw");
    } else if (theirs > ours) {
        view.result_class = "lost";
        view.result_text = text(localizer, "matches-result-lost");
    } else {
        view.result_class = "won";
        view.result_text = text(localizer, "matches-result-won");
    }

    for (const replay::RoundHeader& round : header.rounds) {
        std::string n = std::to_string(round.number);
        std::string reason = text(localizer, reason_id(round.reason));
        matches::replay_view::RoundCell cell;
        // A round without a winner keeps an empty css_class, so it is coloured for neither team;
        // its glyph, number and buys are still filled in below.
        if (!round.winner) {
            cell.tooltip = text_with_args(localizer, "replay-cell-unknown", {{"n", n}, {"reason", reason}});
        } else {
            // The winner is a roster index, so it is compared with left and not with 0. For an
            // unknown player "ours" just means the left team, and the tooltip then names the
            // winning team by its label.
            bool ours_won = *round.winner == left;
            cell.css_class = ours_won ? "won" : "lost";
            if (known)
                cell.tooltip = text_with_args(localizer, ours_won ? "replay-cell-won" : "replay-cell-lost",
                                              {{"n", n}, {"reason", reason}});
            else
                cell.tooltip = text_with_args(localizer, "replay-cell-team",
                                              {{"n", n}, {"team", view.teams[ours_won ? 0 : 1].label},
                                               {"reason", reason}});
        }
        std::string left_buy = text(localizer, buy_id(round.buy[left]));
        std::string right_buy = text(localizer, buy_id(round.buy[right]));
        cell.tooltip += "\n" + text_with_args(localizer, "replay-cell-buys",
                                              {{"left", view.teams[0].label}, {"left_buy", left_buy},
                                               {"right", view.teams[1].label}, {"right_buy", right_buy}});
        if (round.overtime != 0)
            cell.tooltip += "\n" + matches::replay_view::overtime_label(localizer, round.overtime);
        cell.glyph = reason_glyph(round.reason);
        cell.number = round.number;

        std::string side = round.sides[left] == replay::Side::ct ? "ct" : "t";
        // A new half starts when the left team's side or the overtime number changes, which relies
        // on the rounds coming in playing order. Left sides ct, ct, t, all in overtime 0, give
        // halves of 2 cells and 1 cell. The overtime test also splits an overtime that begins on
        // the side the left team has just played.
        if (view.halves.empty() || view.halves.back().side != side || view.halves.back().overtime != round.overtime) {
            matches::replay_view::RoundHalf half;
            half.side = side;
            half.overtime = round.overtime;
            // Read before the new half is pushed, while back() is still the half before it. Only
            // the first half of an overtime gets the label: for side and overtime t/0, t/1, ct/1
            // the second half is labelled and the third is not, as its previous overtime is
            // already 1.
            std::uint32_t previous = view.halves.empty() ? 0 : view.halves.back().overtime;
            if (round.overtime != 0 && (view.halves.empty() || round.overtime != previous))
                half.overtime_label = matches::replay_view::overtime_label(localizer, round.overtime);
            view.halves.push_back(std::move(half));
        }
        view.halves.back().cells.push_back(std::move(cell));
    }

    std::optional<std::size_t> me;
    if (header.me)
        me = static_cast<std::size_t>(*header.me);
    // The order {left, right} makes team 0 the left one here too, so players[0] belongs to
    // teams[0]. The index kept beside each label is the player's place in the match file's list,
    // not in this one.
    for (std::size_t team = 0; team < 2; ++team)
        for (auto& [label, index] :
             matches::replay_view::player_keys(header.players, {left, right}, team, me, localizer))
            view.players[team].push_back({std::move(label), index});

    view.texts = matches::replay_view::replay_texts(localizer);
    std::string path = "/dashboard/matches/" + id;
    view.match_url = path + "/match.json";
    // Ends in a slash because a round's file name follows it: round 7 is fetched from
    // ".../rounds/7.json".
    view.rounds_url = path + "/rounds/";
    view.notes_url = path + "/notes";
    view.practise_url = path + "/practise";
    return view;
}

} // namespace

std::string matches::replay_view::overtime_label(const i18n::Localizer& localizer, std::uint32_t overtime)
{
    return text_with_args(localizer, "replay-overtime", {{"n", std::to_string(overtime)}});
}

// Each hole is filled with its own name in braces, so the localized text keeps a mark that the
// scripts can replace later: "alive" is formatted with alive = "{alive}" and total = "{total}".
std::string matches::replay_view::replay_texts(const i18n::Localizer& localizer)
{
    base::json::Writer out;
    out.begin_object();
    for (std::string_view key : plain_texts)
        out.key(key).string(text(localizer, "replay-" + std::string(key)));
    for (const Template& entry : hole_texts) {
        std::vector<std::string> values;
        for (std::string_view hole : entry.holes)
            values.push_back("{" + std::string(hole) + "}");
        // All values are in place before the first argument is made, so no growth of the vector
        // can move a string that an argument may point at.
        std::vector<i18n::StringArg> args;
        std::size_t at = 0;
        for (std::string_view hole : entry.holes)
            args.push_back({hole, values[at++]});
        out.key(entry.key).string(text_with_args(localizer, "replay-" + std::string(entry.key), args));
    }
    out.end_object();
    auto json = std::move(out).finish();
    // The texts come from the bundled resources, which are UTF-8.
    return json ? std::move(*json) : std::string("{}");
}

// The header may be null in any state. The title starts as the entry's name, which the waiting and
// failure views keep; a ready match with a known map takes the map's label instead.
matches::replay_view::ReplayView matches::replay_view::replay_view(const i18n::Localizer& localizer, const Entry& entry,
                                                         const ::replay::MatchHeader* header,
                                                         std::span<const contract::MapFilter> maps,
                                                         std::uint64_t revision)
{
    ReplayView view;
    view.match_id = entry.id;
    view.date = formatted_date(localizer, entry.file_time);
    view.source = source_label(localizer, entry.source);
    view.status_url = "/dashboard/matches/status";
    view.back_url = "/dashboard/matches";
    view.revision = revision;
    view.title = entry.name;
    // Of the states handled here, only ready with a header leaves the switch, and the code after
    // it dereferences the header on that ground. A new state needs its own return or a header
    // check.
    switch (entry.state) {
    case State::queued:
    case State::reading:
        view.state_word = "waiting";
        view.state_title = text(localizer, entry.state == State::queued ? "replay-queued-title" : "replay-reading-title");
        // A queued and a reading entry differ in title only; the note depends on whether the match
        // is being read again because its file was damaged.
        view.state_note = text(localizer, read_again_damaged(entry) ? "replay-damaged-note" : "replay-reading-note");
        return view;
    case State::ready:
        if (header)
            break;
        // A ready entry whose file gave no header is shown as failed, with the reason taken from
        // whatever error the entry holds.
        [[fallthrough]];
    case State::failed:
        view.state_word = "failed";
        view.state_title = text(localizer, "replay-failed-title");
        view.state_note = text(localizer, failure_id(entry.error));
        return view;
    }
    view.state_word = "ready";
    if (entry.map)
        view.title = training::map_label(maps, *entry.map);
    view.ready = ready_view(localizer, entry.id, *header);
    return view;
}
