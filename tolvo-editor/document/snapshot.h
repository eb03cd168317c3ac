#pragma once
// Snapshots of the open arena for the undo history. A snapshot cuts the document along its id-carrying collections;
// each element that did not change since the previous snapshot is taken over by reference, and a bot's or route's
// recording is shared apart from the rest of its element, so a hundred undo steps of a large arena hold each
// unchanged object once. Shared values are never changed after they are made.
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::history {

using base::json::Value;

struct SnapshotItem {
    // The element without its recording.
    std::shared_ptr<const Value> light;
    // The element's "Recording", kept apart so that it is shared on its own; null when it has none.
    std::shared_ptr<const Value> recording;
    std::uint64_t fingerprint = 0; // of `recording`
    std::size_t recording_index = 0; // the position of "Recording" among the element's members
};

struct SnapshotPiece {
    std::string_view path; // a path of the id-carrying collections' table
    std::vector<std::shared_ptr<const SnapshotItem>> items;
};

struct Snapshot {
    std::vector<SnapshotPiece> pieces;
    // The document with every collection array emptied.
    std::shared_ptr<const Value> base;
    // The bytes this snapshot holds itself; what it shares with the snapshot before it counts nothing.
    std::uint64_t bytes = 0;
    // The name of the edit that made this state ("Move zone"); empty when it had none.
    std::string edit;
};

struct SnapshotResult {
    Snapshot snapshot;
    // True when the document's content differs from the previous snapshot (what the undo history counts: not a
    // derived member, nor the order of members), and always without one.
    bool changed = true;
    // The values copied from the document rather than taken over: items' lights, recordings and the base.
    std::size_t copied = 0;
    // The elements compared with their candidates in `previous`, bit for bit or by content (an element taken over
    // unseen, as a bot that was not written, counts nothing).
    std::size_t compared = 0;
    // The elements whose content was copied to be told from their previous item's, beside those compared where they
    // stand: what differs only in members the history does not look at (a compiled motion or an offset bound
    // written, as into every bot of an arena just opened) needs no copy.
    std::size_t compared_copies = 0;
};

// The snapshot of `arena` sharing what is bit for bit the same in `previous` (none: nothing shared). It holds the
// document exactly: restore gives back the same text, member order, derived members and doubles included.
// `written_bots` (bot indices, sorted), when given, are the only bots written since `previous` was made of the
// document: while the bots' count is the same, every other bot's item is taken over without comparing it, which is
// what keeps recording an edit of one bot in an arena of thousands from costing all of them. None compares every bot.
SnapshotResult snapshot(const Value& arena, const Snapshot* previous,
                        std::optional<std::span<const std::size_t>> written_bots = std::nullopt);

// A copy of the document with the collection arrays emptied.
Value strip_collections(const Value& arena);

// A new, independent document rebuilt from a snapshot.
Value restore(const Snapshot& snapshot);
// Turns `document`, which is exactly what `from` restores to, into what `to` restores to: only the elements whose
// items differ are made again (a collection whose count changed is made whole), and the members outside the
// collections when the bases differ; every other element stays as it is, uncopied. Returns how many elements were
// made again, the members outside the collections counting as one.
// `bots`, when given, gets the indices of the bots made again (sorted), or none when the bots were made whole.
using BotsMade = std::optional<std::vector<std::size_t>>;
std::size_t restore_over(Value& document, const Snapshot& from, const Snapshot& to, BotsMade* bots = nullptr);
// The elements of one collection rebuilt in order, each "Recording" back at its old position.
std::vector<Value> restore_elements(std::span<const std::shared_ptr<const SnapshotItem>> items);

// The estimated bytes a value holds: null and booleans 8, numbers 16, strings 24 + length, arrays 24 + elements,
// objects 48 + for each member 24 + name length + value.
std::uint64_t value_size(const Value& value);
// Appends the value's byte stream for hashing: numbers as little-endian doubles (so 2 and 2.0 agree), strings and
// member names ended by 0xFF, element and member counts as 8 bytes.
void value_hash(std::vector<std::uint8_t>& stream, const Value& value);

// Equality as the written text sees it: member order counts, and 0.0 and -0.0 (which compare equal) differ.
bool same_bits(const Value& a, const Value& b);

// JSON equality where object members are matched by name, so member order does not count.
bool same_value(const Value& a, const Value& b);

} // namespace editor::history
