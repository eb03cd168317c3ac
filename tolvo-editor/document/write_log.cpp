/*
 * Keeps a bounded log of which bots each revision wrote and merges a range of it on request. Both
 * functions lean on the entries rising by revision, with each bot list sorted. Whenever the log
 * cannot prove its answer, it reports none rather than a partial list.
 */
#include "tolvo-editor/document/write_log.h"

#include <algorithm>

namespace editor {

void log_writes(WriteLog& log, std::uint64_t revision, std::optional<std::span<const std::size_t>> bots)
{
    if (log.entries.empty() || log.entries.back().revision != revision) {
        // Revisions only rise within one document; a lower one is another document's, which the notes before it
        // say nothing of.
        if (!log.entries.empty() && log.entries.back().revision > revision)
            log.entries.clear();
        // Pushed even when the bot list is empty, since a missing revision would read as unknown.
        log.entries.push_back(WriteLog::Entry {.revision = revision, .any_bot = false, .bots = {}});
        while (log.entries.size() > max_logged_revisions)
            log.entries.pop_front();
    }
    WriteLog::Entry& entry = log.entries.back();
    if (entry.any_bot)
        return;
    // The sum is taken before duplicates are dropped, so 3000 bots noted twice exceed 4096 and
    // become "any bot".
    if (!bots || entry.bots.size() + bots->size() > max_logged_bots) {
        entry.any_bot = true;
        entry.bots.clear();
        return;
    }
    // The insert returns the start of the new part, where the two sorted runs meet for the merge.
    const auto middle = entry.bots.insert(entry.bots.end(), bots->begin(), bots->end());
    std::inplace_merge(entry.bots.begin(), middle, entry.bots.end());
    entry.bots.erase(std::unique(entry.bots.begin(), entry.bots.end()), entry.bots.end());
}

std::optional<std::vector<std::size_t>> bots_written_between(const WriteLog& log, std::uint64_t since,
                                                             std::uint64_t now)
{
    if (now < since)
        return std::nullopt;
    std::vector<std::size_t> bots;
    // From since 4 to now 7 the entries must be 5, 6, 7, which leaves expected at 8. When since
    // equals now, the result is an empty list, not none.
    std::uint64_t expected = since + 1;
    for (const WriteLog::Entry& entry : log.entries) {
        if (entry.revision <= since)
            continue;
        if (entry.revision > now)
            break;
        // Every revision in between must be there: one raised without a note may have written anything.
        if (entry.revision != expected || entry.any_bot)
            return std::nullopt;
        bots.insert(bots.end(), entry.bots.begin(), entry.bots.end());
        ++expected;
    }
    // Catches a log that ends before now.
    if (expected != now + 1)
        return std::nullopt;
    std::sort(bots.begin(), bots.end());
    bots.erase(std::unique(bots.begin(), bots.end()), bots.end());
    return bots;
}

} // namespace editor
