// The reading worker: one queued demo at a time read through the reader port into a match file, the demo copied
// into the match's folder when it lies outside the replays folders, and the entry filled from the match.
#include "core/matches/library.h"
#include "core/matches/list_filter.h"

#include "base/log_entry.h"
#include "base/overloaded.h"
#include "replay/round_lookup.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

namespace fs = std::filesystem;

namespace {

bool is_under_way(const matches::LibraryData& data, const std::string& id)
{
    return std::any_of(data.under_way.begin(), data.under_way.end(),
                       [&](const matches::CurrentRead& read) { return read.id == id; });
}

void leave_under_way(matches::LibraryData& data, const std::string& id)
{
    auto found = std::find_if(data.under_way.begin(), data.under_way.end(),
                              [&](const matches::CurrentRead& read) { return read.id == id; });
    if (found != data.under_way.end())
        data.under_way.erase(found);
}

// A match read with no other beside it: its entry counts a read that began and never ended, or its last read beside
// others was refused for its share of the memory.
bool reads_alone(matches::LibraryData& data, const std::string& id)
{
    if (data.read_alone.contains(id))
        return true;
    const matches::Entry* entry = matches::find_entry(data, id);
    return entry && entry->attempts > 0 && entry->state != matches::State::failed;
}

// Takes the next queued match under the guard: its entry marked as a read started, the change left for the guard's
// end to write, so that a read that never ends counts against its demo at the next start. A match first in the queue
// that is being read already (a ready one queued again while it is read) waits there for that read's end: the two
// reads of one match never run at once, and the later one still comes after the reads queued before it. A match whose
// entry counts a read that began and never ended waits there too while any read is under way: should it kill the
// launcher again, it takes no read beside it down with it. Without `count` the entry's `attempts` are left for the
// read's start to raise.
std::optional<matches::ReadRequest> take_next(matches::LibraryGuard& guard, bool count)
{
    while (!guard->queue.empty()) {
        if (is_under_way(*guard, guard->queue.front()))
            return std::nullopt;
        const bool alone = reads_alone(*guard, guard->queue.front());
        if (alone && !guard->under_way.empty())
            return std::nullopt;
        std::string id = guard->queue.take_front();
        matches::Entry* entry = find_entry(*guard, id);
        if (!entry || entry->state == matches::State::reading || entry->state == matches::State::failed)
            continue;
        matches::ReadRequest request{guard->player,     entry->id,    entry->demo.path,
                                     entry->demo.ours,  entry->source_match_id,
                                     entry->state == matches::State::ready, entry->source};
        request.alone = alone;
        request.counted = count;
        if (entry->state != matches::State::ready)
            entry->state = matches::State::reading;
        if (count && entry->attempts < 0xFFFFFFFFu)
            entry->attempts += 1;
        guard->run_reads += 1;
        guard->under_way.push_back(matches::CurrentRead{entry->id, entry->name, false, guard->run_reads});
        matches::note_changed(guard, *entry);
        matches::mark_noted_changed(guard);
        return request;
    }
    if (guard->under_way.empty())
        guard->run_reads = 0;
    return std::nullopt;
}

} // namespace

// The read taken with the end of the one before, while its match is still there; else the next one in the queue.
std::optional<matches::ReadRequest> matches::take_read(Library& library, bool count, bool write)
{
    auto guard = lock_library(library);
    if (auto taken = std::exchange(guard->next_read, std::nullopt)) {
        const Entry* entry = find_entry(*guard, taken->id);
        bool still_taken = entry && entry->demo.path == taken->demo_path &&
                           entry->state == (taken->was_ready ? State::ready : State::reading);
        if (still_taken)
            return taken;
        // Forgotten before its read began (its files went with it), or entered afresh and queued again.
        leave_under_way(*guard, taken->id);
        guard->revision += 1;
    }
    auto taken = take_next(guard, count);
    if (!write)
        leave_write_to_next(guard);
    return taken;
}

base::Result<void, std::string> matches::begin_reads(Library& library, const std::vector<ReadRequest*>& requests)
{
    auto guard = lock_library(library);
    bool counted = false;
    for (ReadRequest* request : requests) {
        if (request->counted)
            continue;
        request->counted = true;
        Entry* entry = find_entry(*guard, request->id);
        // Forgotten or entered afresh since its take: the read has nothing of the entry's to count against.
        if (!entry || entry->demo.path != request->demo_path)
            continue;
        if (entry->attempts < 0xFFFFFFFFu)
            entry->attempts += 1;
        note_changed(guard, *entry);
        counted = true;
    }
    if (counted)
        mark_noted_changed(guard);
    follow_pending_write(guard);
    return guard.release();
}

void matches::drop_read(Library& library, const std::string& id)
{
    auto guard = lock_library(library);
    leave_under_way(*guard, id);
    guard->revision += 1;
}

void matches::read_again_alone(Library& library, const ReadRequest& refused)
{
    ReadRequest alone = refused;
    alone.alone = true;
    give_back_reads(library, {alone});
}

void matches::give_back_reads(Library& library, const std::vector<ReadRequest>& unbegun)
{
    auto guard = lock_library(library);
    auto give_back = [&](const ReadRequest& request) {
        leave_under_way(*guard, request.id);
        Entry* entry = find_entry(*guard, request.id);
        if (!entry || entry->demo.path != request.demo_path)
            return;
        // One that was to read alone still does when it is taken again.
        if (request.alone)
            guard->read_alone.insert(request.id);
        if (!request.was_ready && entry->state == State::reading)
            entry->state = State::queued;
        if (request.counted && entry->attempts > 0)
            entry->attempts -= 1;
        if (guard->run_reads > 0)
            guard->run_reads -= 1;
        guard->queue.push_front(request.id);
        note_changed(guard, *entry);
    };
    // The latest taken goes back first, so that each goes in front of those taken after it.
    std::optional<ReadRequest> taken = std::exchange(guard->next_read, std::nullopt);
    if (taken)
        give_back(*taken);
    for (auto it = unbegun.rbegin(); it != unbegun.rend(); ++it)
        give_back(*it);
    if (guard->under_way.empty())
        guard->run_reads = 0;
    // A pass that read all it took gives nothing back: the rows a page made since its last read stay current.
    if (taken || !unbegun.empty())
        mark_noted_changed(guard);
}

namespace {

bool inside(const fs::path& path, const fs::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue; // a trailing separator
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

fs::path canonical_or_same(const fs::path& path)
{
    std::error_code error;
    auto canonical = fs::canonical(path, error);
    return error ? path : canonical;
}

bool in_replays_folder(matches::Library& library, const fs::path& demo)
{
    fs::path canonical = canonical_or_same(demo);
    for (const fs::path& folder : library.replay_folders().folders())
        if (inside(canonical, canonical_or_same(folder)))
            return true;
    return false;
}

bool copies_after(const replay::DemoError& error)
{
    return std::holds_alternative<replay::demo_error::Unreadable>(error) ||
           std::holds_alternative<replay::demo_error::Message>(error);
}

} // namespace

std::string matches::demo_error_code(const replay::DemoError& error)
{
    using namespace replay::demo_error;
    return std::visit(base::Overloaded{
                          [](const NotADemo&) { return std::string("demo.not_a_demo"); },
                          [](const Csgo&) { return std::string("demo.csgo"); },
                          [](const NoRound&) { return std::string("demo.no_rounds"); },
                          [](const NoPlayer&) { return std::string("demo.no_players"); },
                          [](const Unreadable&) { return std::string("demo.unreadable"); },
                          [](const Message&) { return std::string("demo.unknown_build"); },
                          [](const CutOff&) { return std::string("demo.truncated"); },
                          [](const FileUnreadable&) { return std::string("demo.io"); },
                      },
                      error);
}

matches::MatchSummary matches::summarize_match(const replay::MatchHeader& header)
{
    MatchSummary summary;
    // The demo names them: a text longer than an entry keeps is no map's or match's, and is left out.
    if (written_size(header.map) <= most_map_bytes)
        summary.map = header.map;
    if (header.source_match_id && written_size(*header.source_match_id) <= most_source_match_id_bytes)
        summary.source_match_id = header.source_match_id;
    summary.source = header.source;
    std::optional<std::uint64_t> roster;
    if (header.me && *header.me < header.players.size() && header.players[*header.me].roster <= 1) {
        summary.mine = true;
        roster = header.players[*header.me].roster;
    }
    std::array<std::uint32_t, 2> score = replay::final_score(header);
    if (roster)
        summary.score = {score[*roster], score[1 - *roster]};
    else
        summary.score = score;
    if (summary.mine && summary.score[0] != summary.score[1])
        summary.won = summary.score[0] > summary.score[1];
    summary.rounds = static_cast<std::uint32_t>(std::min<std::size_t>(header.rounds.size(), 0xFFFFFFFFu));
    if (summary.mine)
        for (const replay::ScoreRow& row : header.scoreboard)
            if (row.player == *header.me) {
                summary.kills = row.kills;
                summary.deaths = row.deaths;
                summary.assists = row.assists;
                break;
            }
    return summary;
}

matches::ReadOutcome matches::read_taken(Library& library, const ReadRequest& request,
                                         std::optional<std::uint64_t> most_memory,
                                         const std::function<void()>& demo_read,
                                         const std::function<void(const ReadOutcome&)>& copying)
{
    base::Result<replay::ConvertedMatch, replay::DemoError> read =
        base::unexpected(replay::DemoError{replay::demo_error::Unreadable{"the reader panicked"}});
    bool over_budget = false;
    bool no_memory = false;
    try {
        if (most_memory)
            read = library.reader().read_within(request.demo_path, request.player, *most_memory, over_budget);
        else
            read = library.reader().read(request.demo_path, request.player);
    } catch (const std::bad_alloc&) {
        no_memory = true;
    } catch (...) {
        read = base::unexpected(replay::DemoError{replay::demo_error::Unreadable{"the reader panicked"}});
    }
    // Whatever the read came to: a read whose crew is never told holds its place to its end.
    if (demo_read)
        demo_read();
    if (no_memory) {
        // The system's refusal, not the demo's fault: said as such, and read again once memory is there.
        spdlog::warn("matches.read: a demo could not be read for want of memory id={}", request.id);
        ReadOutcome refused;
        refused.no_memory = true;
        return refused;
    }
    if (!read && over_budget) {
        ReadOutcome refused;
        refused.over_budget = true;
        return refused;
    }

    std::optional<MatchSummary> summary;
    std::optional<replay::DemoError> reason;
    // The demo was read, but its match could not be saved: no fault of the demo's, and said as such.
    std::optional<std::string> unsaved;
    if (read) {
        replay::ConvertedMatch& match = *read;
        if (!match.header.source_match_id)
            match.header.source_match_id = request.source_match_id;
        if (match.header.source == replay::Source::other)
            match.header.source = request.source;
        MatchSummary drawn = summarize_match(match.header);
        forget_opened(library, request.id);
        if (auto folder = library.match_folder(request.id)) {
            std::error_code error;
            fs::create_directories(*folder, error);
            std::string failure;
            if (error) {
                failure = error.message();
            } else {
                auto written = replay::store::write_match_file(*folder / "match.json.zst", match);
                if (!written)
                    failure = replay::store::describe_write_error(written.error());
            }
            if (!failure.empty())
                unsaved = std::move(failure);
        } else {
            auto header = std::make_shared<const replay::MatchHeader>(std::move(match.header));
            auto opened = std::make_shared<OpenedMatch>(request.id, header);
            {
                auto rounds = opened->rounds.lock();
                for (std::size_t i = 0; i < match.rounds.size(); ++i)
                    (*rounds)[i] = std::make_shared<const replay::RoundData>(std::move(match.rounds[i]));
            }
            library.opened.lock()->push_front(opened);
        }
        if (!unsaved)
            summary = drawn;
    } else {
        reason = read.error();
    }
    if (reason)
        spdlog::warn("matches.read: a demo was not read error={} id={}",
                     base::log_quoted(replay::describe_demo_error(*reason)), request.id);
    if (unsaved)
        spdlog::warn("matches.read: a demo was read but its match could not be saved error={} id={}", *unsaved,
                     request.id);

    // The copy: only for a library with folders, a demo that may still be one, not ours, outside the replays folders.
    std::optional<DemoFile> copy;
    bool wants_copy = library.match_folder(request.id) && !unsaved && (!reason || copies_after(*reason)) &&
                      !request.ours && !in_replays_folder(library, request.demo_path);
    if (wants_copy) {
        if (copying)
            copying(ReadOutcome{summary, reason, unsaved, false, std::nullopt});
        {
            auto guard = lock_library(library);
            for (CurrentRead& read : guard->under_way)
                if (read.id == request.id) {
                    read.copying = true;
                    guard->revision += 1;
                }
        }
        auto copied = copy_demo_in(library, request.id, request.demo_path);
        if (copied)
            copy = std::move(*copied);
        else
            spdlog::warn("matches.copy: a demo could not be copied in error={} id={}", copied.error(), request.id);
    }

    return ReadOutcome{std::move(summary), std::move(reason), std::move(unsaved), false, std::move(copy)};
}

void matches::record_read(Library& library, const ReadRequest& request, const ReadOutcome& outcome, bool take_after,
                          bool count_next)
{
    record_reads(library, {{&request, &outcome}}, take_after, count_next);
}

void matches::record_reads(Library& library, const std::vector<std::pair<const ReadRequest*, const ReadOutcome*>>& ends,
                           bool take_after, bool count_next)
{
    RecordedEnds recorded = record_reads_unwritten(library, ends, take_after, count_next);
    base::Result<void, std::string> written = write_recorded(library);
    finish_recorded(library, recorded, written);
}

base::Result<void, std::string> matches::write_recorded(Library& library)
{
    auto guard = lock_library(library);
    follow_pending_write(guard);
    return guard.release();
}

void matches::finish_recorded(Library& library, const RecordedEnds& ends, const base::Result<void, std::string>& written)
{
    // The write that took the forgetting may still be at the disk (its copy taken, nothing left pending): the files go
    // once it has ended, never while the index on disk lists the match.
    if (written && !ends.forgotten.empty() && write_index(library))
        for (const std::string& id : ends.forgotten)
            remove_match_files(library, id);
    if (ends.recorded)
        drop_planned_copies(library, ends.drops, written);
}

matches::RecordedEnds matches::record_reads_unwritten(
    Library& library, const std::vector<std::pair<const ReadRequest*, const ReadOutcome*>>& ends, bool take_after,
    bool count_next)
{
    RecordedEnds done;
    auto& drops = done.drops;
    auto& forgotten = done.forgotten;
    bool& recorded = done.recorded;
    {
        auto guard = lock_library(library);
        for (const auto& [request_of, outcome_of] : ends) {
            const ReadRequest& request = *request_of;
            const ReadOutcome& outcome = *outcome_of;
            const std::optional<MatchSummary>& summary = outcome.summary;
            const std::optional<replay::DemoError>& reason = outcome.reason;
            const std::optional<std::string>& unsaved = outcome.unsaved;
            const std::optional<DemoFile>& copy = outcome.copy;
            leave_under_way(*guard, request.id);
            guard->read_alone.erase(request.id);
            Entry* entry = find_entry(*guard, request.id);
            if (!entry) {
                guard->revision += 1;
                // Forgotten while it was read: its files go once the index on disk no longer lists it.
                follow_pending_write(guard);
                forgotten.push_back(request.id);
                continue;
            }
            recorded = true;
            entry->attempts = 0;
            if (summary) {
                entry->reader = READER_VERSION;
                entry->state = State::ready;
                entry->error.reset();
                entry->read_for = request.player;
                entry->map = summary->map;
                entry->source = summary->source;
                if (summary->source_match_id)
                    entry->source_match_id = summary->source_match_id;
                entry->mine = summary->mine;
                entry->won = summary->won;
                entry->score = summary->score;
                entry->rounds = summary->rounds;
                entry->kills = summary->kills;
                entry->deaths = summary->deaths;
                entry->assists = summary->assists;
            } else if (request.was_ready) {
                // Its match file stays as it was; one that failed to read its file, to save or for memory is tried
                // again later.
                if (!unsaved && !outcome.no_memory &&
                    !std::holds_alternative<replay::demo_error::FileUnreadable>(*reason))
                    entry->reader = READER_VERSION;
            } else if (unsaved || outcome.no_memory) {
                entry->reader = READER_VERSION;
                entry->state = State::failed;
                entry->error = std::string(unsaved ? not_saved_code : no_memory_code);
            } else {
                entry->reader = READER_VERSION;
                entry->state = State::failed;
                entry->error = demo_error_code(*reason);
                // The map a refused demo names comes from the file: it is kept only when it is a map name.
                if (auto map = replay::refused_map(*reason); map && is_map_name(*map))
                    entry->map = std::move(*map);
            }
            if (copy)
                entry->demo = *copy;
            note_save_outcome(*guard, *entry);
            note_changed(guard, *entry);
            if (entry->state == State::ready && entry->read_for && guard->player && *guard->player != *entry->read_for)
                queue_for_reading(*guard, request.id, false);
            // A match file written: the disk takes writes again, and the matches whose save it refused before are
            // read again.
            if (summary && library.match_folder(request.id))
                read_again_passing(guard, ReadAgain::refused_saves);
            auto planned = plan_budget_drops(guard);
            drops.insert(drops.end(), planned.begin(), planned.end());
            // Each end is a change of its own, as when the demos are read one after another; the ends recorded
            // together go to the disk in one write.
            mark_noted_changed(guard);
        }
        // The next read starts in the same write as these ends: one write of the index for them, not two.
        if (recorded && take_after && !guard->next_read)
            guard->next_read = take_next(guard, count_next);
        leave_write_to_next(guard);
    }
    return done;
}
