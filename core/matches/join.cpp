/*
 * Joins the reported matches with the library's entries in two passes, then lays the result out
 * newest first. The first pass pairs by source id and the second gives entries without such an id
 * a match still free, so the order of the passes decides who gets a match. Both passes work on
 * places in the two input vectors and share the pairing and the marks of taken entries; rows are
 * made only after sorting. The pairing predicates offered to callers rest on the same conditions
 * as the passes, and must change with them.
 */
#include "core/matches/join.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace {

// A negative number has to go before the cast, which would turn -1 into 4294967295.
std::optional<std::uint32_t> count_of(const std::optional<std::int16_t>& value)
{
    if (!value || *value < 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

// The first candidate on the played match's map, else the first candidate; none without a candidate. The candidates
// are the entries of the played match's source id, in library order.
std::optional<std::size_t> pick_by_id(const std::vector<matches::Entry>& entries, const std::vector<bool>& taken,
                                      const std::vector<std::size_t>& candidates,
                                      const matches::join::PlayedMatch& played)
{
    // Kept as a fallback: an entry with the right id but another map, or none, still pairs when no
    // free candidate has the map.
    std::optional<std::size_t> first;
    for (std::size_t i : candidates) {
        const matches::Entry& entry = entries[i];
        if (taken[i])
            continue;
        if (!played.map)
            return i;
        if (entry.map && *entry.map == *played.map)
            return i;
        if (!first)
            first = i;
    }
    return first;
}

// An entry with a source id is refused even when the id pass found it no match. The checks of map
// and score also let pick_by_time dereference both unasked.
bool pairs_by_time(const matches::Entry& entry)
{
    return !entry.source_match_id && entry.state == matches::State::ready && entry.mine &&
           entry.source == replay::Source::faceit && entry.map && entry.score;
}

// The latest qualifying unpaired FACEIT match at most 36 hours before the demo's file time.
std::optional<std::size_t> pick_by_time(const matches::Entry& entry, const std::vector<matches::join::PlayedMatch>& played,
                                        const std::vector<std::optional<std::size_t>>& pairing)
{
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < played.size(); ++i) {
        const auto& match = played[i];
        if (pairing[i] || match.source != replay::Source::faceit || !match.map || *match.map != *entry.map ||
            !match.score || *match.score != *entry.score)
            continue;
        // Both ends of the window count: for a match played Monday 12:00, file times from then up
        // to Wednesday 00:00 pass.
        if (entry.file_time < match.played_at ||
            match.played_at + std::chrono::seconds(matches::join::faceit_pair_window_seconds) < entry.file_time)
            continue;
        // With equal played times the later place in the list wins.
        if (!best || played[*best].played_at <= match.played_at)
            best = i;
    }
    return best;
}

} // namespace

std::optional<matches::join::PlayedMatch> matches::join::from_player_match(const contract::PlayerMatch& match)
{
    PlayedMatch out;
    switch (match.source) {
    case contract::MatchSource::faceit:
        out.source = replay::Source::faceit;
        break;
    case contract::MatchSource::valve:
        out.source = replay::Source::valve;
        break;
    case contract::MatchSource::unknown:
        return std::nullopt;
    }
    out.id = match.id;
    out.source_match_id = match.source_match_id;
    out.played_at = match.played_at;
    out.played_at_exact = match.played_at_exact;
    out.map = match.map;
    out.share_code = match.share_code;
    out.room_url = match.room_url;
    out.demo_state = match.demo_state;
    out.result = match.result;
    auto team = count_of(match.team_score);
    auto opponents = count_of(match.opponent_score);
    // A team score of 13 beside an opponents' score of -1 leaves no score, and the match can then
    // pair by source id only.
    if (team && opponents)
        out.score = std::array<std::uint32_t, 2>{*team, *opponents};
    out.kills = count_of(match.kills);
    out.deaths = count_of(match.deaths);
    out.assists = count_of(match.assists);
    return out;
}

std::shared_ptr<const matches::join::JoinedList> matches::join::joined_list(std::vector<ListRow> rows)
{
    // The block is complete and const before addresses are taken, so no reallocation can move a
    // row; handing the pointer to the list leaves the rows where they are.
    auto block = std::make_shared<const std::vector<ListRow>>(std::move(rows));
    auto list = std::make_shared<JoinedList>();
    list->rows.reserve(block->size());
    for (const ListRow& row : *block)
        list->rows.push_back(&row);
    list->blocks.push_back(std::move(block));
    return list;
}

// True promises no pair: an entry fit for pairing by time passes even when nothing was reported,
// and another entry may take the match first.
bool matches::join::may_pair(const Entry& entry, const std::vector<PlayedMatch>& played)
{
    if (pairs_by_time(entry))
        return true;
    if (!entry.source_match_id)
        return false;
    return std::any_of(played.begin(), played.end(),
                       [&](const PlayedMatch& match) { return match.source_match_id == *entry.source_match_id; });
}

// A field that pick_by_id, pairs_by_time or pick_by_time starts to read must be compared here too,
// or a change that alters the pairing would go unnoticed.
bool matches::join::pairs_alike(const Entry& a, const Entry& b)
{
    return a.source == b.source && a.source_match_id == b.source_match_id && a.map == b.map && a.score == b.score &&
           a.state == b.state && a.mine == b.mine && a.file_time == b.file_time;
}

// The row must hold a played match or an entry; with neither, the empty entry would be
// dereferenced.
replay::Source matches::join::row_source(const ListRow& row)
{
    return row.played ? row.played->source : row.entry->source;
}

const std::optional<std::string>& matches::join::row_map(const ListRow& row)
{
    if (row.entry && row.entry->map)
        return row.entry->map;
    if (row.played)
        return row.played->map;
    // Reached only without a played match; the entry's empty map is returned, as a reference needs
    // an object that outlives the call.
    return row.entry->map;
}

const base::Timestamp& matches::join::row_time(const ListRow& row)
{
    return row.played ? row.played->played_at : row.entry->file_time;
}

std::vector<matches::join::ListRow> matches::join::join_matches(std::vector<Entry> entries,
                                                                std::vector<PlayedMatch> played,
                                                                std::vector<std::uint64_t>* order)
{
    // The entries each reported match may pair with by its source id, found in one pass over the library: a library
    // of thousands is joined with a page of reported matches at every visit of the list.
    std::unordered_map<std::string_view, std::vector<std::size_t>> by_source_id;
    // Every reported id gets a list, even an empty one, so the lookup by at() below cannot throw.
    // The keys view the strings in `played`, which must stay unmoved until the pairing is done.
    for (const PlayedMatch& match : played)
        by_source_id.try_emplace(match.source_match_id);
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (!entries[e].source_match_id)
            continue;
        if (auto at = by_source_id.find(*entries[e].source_match_id); at != by_source_id.end())
            at->second.push_back(e);
    }
    std::vector<bool> taken(entries.size(), false);
    std::vector<std::optional<std::size_t>> pairing(played.size());
    // Two reported matches with one id share the candidates: the second gets what the first left
    // free.
    for (std::size_t i = 0; i < played.size(); ++i) {
        pairing[i] = pick_by_id(entries, taken, by_source_id.at(played[i].source_match_id), played[i]);
        if (pairing[i])
            taken[*pairing[i]] = true;
    }
    // Library order decides here: of two alike demos written at 13:00, with matches at 10:00 and
    // 12:00, the first entry takes 12:00 and the second 10:00.
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (taken[e] || !pairs_by_time(entries[e]))
            continue;
        if (auto chosen = pick_by_time(entries[e], played, pairing)) {
            pairing[*chosen] = e;
            taken[e] = true;
        }
    }

    // The rows' places first, then each row made once in its place, as a row is a few hundred bytes to move. Every
    // row has a time here (the service's records and the library's entries both carry one).
    struct Place {
        // Points into `played` or `entries`, so neither may be moved from before the sort ends.
        const base::Timestamp* time;
        std::size_t played; // played.size() for an unpaired entry
        std::size_t entry;  // entries.size() for a played match without one
    };
    std::vector<Place> places;
    places.reserve(played.size() + entries.size());
    for (std::size_t i = 0; i < played.size(); ++i)
        places.push_back({&played[i].played_at, i, pairing[i].value_or(entries.size())});
    for (std::size_t e = 0; e < entries.size(); ++e)
        if (!taken[e])
            places.push_back({&entries[e].file_time, played.size(), e});
    // At equal times the order of insertion stands, played matches before unpaired entries, which
    // agrees with the numbers in `order` and with comes_before.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return *b.time < *a.time; });
    std::vector<ListRow> rows(places.size());
    if (order)
        order->resize(places.size());
    for (std::size_t at = 0; at < places.size(); ++at) {
        const Place& place = places[at];
        // With 3 played matches, the unpaired entry at place 2 gets 5; a paired row carries its
        // played match's place.
        if (order)
            (*order)[at] = place.played < played.size() ? place.played : played.size() + place.entry;
        ListRow& row = rows[at];
        if (place.played < played.size()) {
            if (place.entry < entries.size())
                row.entry = entries[place.entry];
            row.played = std::move(played[place.played]);
        } else {
            row.entry = std::move(entries[place.entry]);
        }
    }
    return rows;
}
