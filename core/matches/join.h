#pragma once
// The match list's one list from two sources: the matches the web service reports the player played and the
// entries of the match library on this computer. A match both know is paired into one row: first by its id at the
// source, then a local FACEIT demo by map, score and time. Pure: no lock, no I/O, no failure.
#include "core/matches/entry.h"

#include "contract/played_matches.h"

#include "base/time.h"
#include "base/uuid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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

// An optional value held in a block of its own, copied and compared as the value: for a member most of its holders
// leave empty, where an optional one would take its whole size in each.
template <typename T> class Boxed {
public:
    Boxed() = default;
    Boxed(std::nullopt_t) {}
    Boxed(T value) : held_(std::make_unique<T>(std::move(value))) {}
    Boxed(std::optional<T> value) : held_(value ? std::make_unique<T>(std::move(*value)) : nullptr) {}
    Boxed(const Boxed& other) : held_(other.held_ ? std::make_unique<T>(*other.held_) : nullptr) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& other)
    {
        if (this != &other)
            held_ = other.held_ ? std::make_unique<T>(*other.held_) : nullptr;
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;

    bool has_value() const { return held_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return *held_; }
    const T* operator->() const { return held_.get(); }
    // The value, or none when empty.
    const T* get() const { return held_.get(); }
    friend bool operator==(const Boxed& a, const Boxed& b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }

private:
    std::unique_ptr<T> held_;
};

// One row of the list: a played match, a library entry, or both. A library of thousands has a played match beside
// a hundred of its rows at most: it is held apart.
struct ListRow {
    std::optional<Entry> entry;
    Boxed<PlayedMatch> played;
    bool operator==(const ListRow&) const = default;
};

// The row's source (the played match's, else the entry's) and map (the entry's when it has one, else the played
// match's).
replay::Source row_source(const ListRow& row);
const std::optional<std::string>& row_map(const ListRow& row);

// One row per played match (with its paired entry), then one per unpaired entry in library order, sorted newest
// first (stable) by the played time, else the entry's file time. With `order`, each row's place before the sort
// there: a played match's place among `played`, an unpaired entry's place in `entries` after them.
std::vector<ListRow> join_matches(std::vector<Entry> entries, std::vector<PlayedMatch> played,
                                  std::vector<std::uint64_t>* order = nullptr);

// Whether a row of `a_time` and `a_order` comes before one of `b_time` and `b_order` in a joined list.
inline bool comes_before(const base::Timestamp& a_time, std::uint64_t a_order, const base::Timestamp& b_time,
                         std::uint64_t b_order)
{
    return b_time < a_time || (!(a_time < b_time) && a_order < b_order);
}

// The time a row is sorted by: the played match's, else the entry's file time.
const base::Timestamp& row_time(const ListRow& row);

// Joined rows in list order, each lying in one of the blocks the list holds: a list made from the one before it after
// a change holds the rows that stayed at the same addresses, so that the lists built from either tell them apart by
// their address rather than by all they hold.
struct JoinedList {
    std::vector<const ListRow*> rows;
    std::vector<std::shared_ptr<const std::vector<ListRow>>> blocks;
};

// The rows as one list holding them in one block.
std::shared_ptr<const JoinedList> joined_list(std::vector<ListRow> rows);

// Whether the entry may be paired with one of the reported matches: by its source id, or as a FACEIT demo by its
// time. An entry that may not is an unpaired row of its own however the others change.
bool may_pair(const Entry& entry, const std::vector<PlayedMatch>& played);

// Whether the two versions of an entry pair alike: all the pairing reads of them (source, ids, map, score, state,
// ownership and file time) are the same.
bool pairs_alike(const Entry& a, const Entry& b);

// A FACEIT demo's file may be written up to this long after the match began.
inline constexpr std::int64_t faceit_pair_window_seconds = 129600;

} // namespace matches::join
