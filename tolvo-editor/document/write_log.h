#pragma once
// Which bots each of the open arena's latest edit revisions wrote, for what keeps something made of each bot at a
// revision (the saved text): it makes again only the bots written since, not every bot of a big arena.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace editor {

// At most this many revisions are held: what asks is at most a few frames behind the document.
inline constexpr std::size_t max_logged_revisions = 64;
// A revision that wrote more bots than this is held as a write of any bot.
inline constexpr std::size_t max_logged_bots = 4096;

struct WriteLog {
    struct Entry {
        std::uint64_t revision = 0;
        bool any_bot = false; // the write may have reached any bot (or added, removed or moved one)
        std::vector<std::size_t> bots; // else the bots written, sorted, each once
    };
    std::deque<Entry> entries; // by revision, oldest first
};

// Notes that `revision` wrote the bots `bots` (sorted, each once) alone of the bots, or any bot when none are given.
// Notes for the same revision add up.
void log_writes(WriteLog& log, std::uint64_t revision, std::optional<std::span<const std::size_t>> bots);

// The bots written by the revisions after `since` up to `now` (sorted, each once): none when the log can't tell (a
// revision in between wrote any bot, or is not in the log: it was raised without a note, or is too old).
std::optional<std::vector<std::size_t>> bots_written_between(const WriteLog& log, std::uint64_t since,
                                                             std::uint64_t now);

} // namespace editor
