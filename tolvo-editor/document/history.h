#pragma once
// The undo history of the open arena: the snapshot of the document as last recorded, the states to go back to and
// the states undone since the last change. Recording is cheap when nothing changed and bounded by entries and bytes.
#include "tolvo-editor/document/snapshot.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace editor::history {

// At most this many undo entries are kept.
inline constexpr std::size_t max_undo_entries = 100;
// The bytes of the undo entries, the redo entries and the current snapshot together stay at most this (256 MiB).
inline constexpr std::uint64_t max_history_bytes = 268'435'456;

struct History {
    std::vector<Snapshot> undo; // oldest first; the last is the most recent
    std::vector<Snapshot> redo; // oldest first; the last is the next to redo
    std::optional<Snapshot> current; // the document as last recorded
    // The elements the recordings compared with the snapshot before them, over the history's life: what recording an
    // edit of one bot in a big arena should keep small.
    std::uint64_t compared = 0;
};

// Records the document when it differs from the current snapshot: the previous current becomes the newest undo
// entry, the redo entries are dropped, and the oldest undo entries go until the limits hold. False when the
// document's content equals the current snapshot; the current snapshot then still takes what differs only in the
// text (a derived member, the order of members), so that it always holds the document as recorded, exactly. The new
// current snapshot carries `edit`, the name of the edit that made it.
// `written_bots` (sorted bot indices) are the only bots written since the current snapshot was made, when known
// (see snapshot): the others are taken over unseen.
bool record(History& history, const Value& document, std::string_view edit = {},
            std::optional<std::span<const std::size_t>> written_bots = std::nullopt);

// The steps of record after a snapshot that changed: `made` becomes current, the previous current the newest undo
// entry, redo is emptied and the limits are applied to the undo entries (never to current or redo).
void push_current(History& history, Snapshot made);

// A history whose current snapshot is `document`, with nothing to undo or redo.
History start(const Value& document);

// The sum of bytes over undo, redo and the current snapshot.
std::uint64_t total_bytes(const History& history);

// Undo (the newest undo entry made current, the current one going onto redo) and redo (the mirror; the undo entries
// are not trimmed here), made over `document`, which must be exactly the current snapshot (every edit and write
// recorded): only what the step changed is made again in it (see restore_over). False, with `document` as it was,
// when there is nothing to undo or redo. Neither records anything itself.
// `bots`, when given, gets the bots the step made again (see restore_over).
bool step_back_over(History& history, Value& document, BotsMade* bots = nullptr);
bool step_forward_over(History& history, Value& document, BotsMade* bots = nullptr);

} // namespace editor::history
