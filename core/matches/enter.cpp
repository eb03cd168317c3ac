// Demo files becoming entries: the candidate read from a file, the rules by which it enters or changes an entry,
// the reading queue, and the two presence checks taken before the library lock.
#include "core/matches/library.h"

#include "replay/name.h"

#include "base/file.h"
#include "base/utf8.h"

#include <algorithm>

namespace fs = std::filesystem;

base::Result<matches::DemoCandidate, std::error_code> matches::demo_candidate(const fs::path& path)
{
    std::error_code error;
    auto status = fs::status(path, error);
    if (error)
        return base::unexpected(error);
    auto size = fs::file_size(path, error);
    if (error && fs::is_regular_file(status))
        return base::unexpected(error);
    auto modified = base::write_time_of(path);
    if (!modified)
        return base::unexpected(modified.error());
    const auto refused = std::make_error_code(std::errc::invalid_argument);
    std::string name = path.filename().string();
    if (name.empty() || name == "." || name == ".." || !base::is_valid_utf8(name) ||
        !base::is_valid_utf8(path.string()))
        return base::unexpected(refused);
    std::error_code link_error;
    if (!fs::is_regular_file(status) || fs::is_symlink(fs::symlink_status(path, link_error)))
        return base::unexpected(refused);
    // The entry keeps both: one longer than it keeps would make an index its reader refuses.
    if (written_size(name) > most_name_bytes || written_size(path.string()) > most_path_bytes)
        return base::unexpected(std::make_error_code(std::errc::filename_too_long));
    return DemoCandidate{path, std::move(name), size, *modified};
}

void matches::queue_for_reading(LibraryData& data, const std::string& id, bool front)
{
    if (front)
        data.queue.push_front(id);
    else
        data.queue.push_back(id);
}

namespace {

// The source a demo's name tells, with a match id no longer than an entry keeps (a name may hold any number of
// digits where the id goes).
std::optional<replay::name::SourceFacts> source_of(const std::string& name)
{
    auto facts = replay::name::source_from_file_name(name);
    if (facts && matches::written_size(facts->match_id) > matches::most_source_match_id_bytes)
        return std::nullopt;
    return facts;
}

void take_source(matches::Entry& entry, const std::string& name)
{
    auto facts = source_of(name);
    if (facts) {
        entry.source = facts->source;
        entry.source_match_id = facts->match_id;
    } else {
        entry.source = replay::Source::other;
        entry.source_match_id.reset();
    }
}

} // namespace

bool matches::enter_demo(LibraryGuard& guard, const std::string& id, const DemoCandidate& candidate, bool by_user,
                         bool has_match_file, bool demo_missing)
{
    Index& index = guard->index;
    Entry* first = find_entry(*guard, id);
    if (!first) {
        if (!by_user && index.forgotten.contains(id))
            return false;
        if (index.matches.size() >= most_matches)
            return false; // a full library: its index would be more than its reader takes

        index.forgotten.erase(id);
        Entry entry;
        entry.id = id;
        entry.name = candidate.name;
        take_source(entry, candidate.name);
        // The match is back: its source's match is no longer forgotten either.
        if (entry.source_match_id)
            index.forgotten.erase(forgotten_source_id(entry.source, *entry.source_match_id));
        entry.added_at = base::Timestamp::now();
        entry.file_time = file_time_of(candidate.modified);
        entry.demo = DemoFile{candidate.path.string(), false, candidate.size, false};
        entry.state = State::queued;
        // One forgotten while a match file written brought its refused save back never ended that read: this entry's
        // own refused save is kept for the next write that works.
        guard->brought_back.erase(id);
        index.matches.push_back(std::move(entry));
        note_changed(guard, index.matches.back());
        queue_for_reading(*guard, id, by_user);
        return true;
    }

    Entry& entry = *first;
    bool replace = false;
    switch (entry.state) {
    case State::queued:
    case State::reading:
        return false;
    case State::ready:
        if (!by_user && (!demo_missing || entry.demo.ours))
            return false;
        if (by_user && !demo_missing && has_match_file)
            return false;
        replace = demo_missing;
        break;
    case State::failed:
        if (!by_user && (!demo_missing || entry.demo.ours))
            return false;
        replace = demo_missing;
        break;
    }
    if (replace) {
        entry.demo = DemoFile{candidate.path.string(), false, candidate.size, false};
        entry.file_time = file_time_of(candidate.modified);
    }
    if (!entry.source_match_id) {
        auto facts = source_of(candidate.name);
        if (facts)
            entry.source_match_id = facts->match_id;
    }
    if (!(entry.state == State::ready && has_match_file))
        entry.state = State::queued;
    entry.error.reset();
    entry.attempts = 0;
    if (by_user && demo_missing) {
        entry.added_at = base::Timestamp::now();
        Entry moved = std::move(entry);
        index.matches.erase(index.matches.begin() + (first - index.matches.data()));
        index.matches.push_back(std::move(moved));
        guard->entry_changes.unknown(); // the entries after it moved up
    } else {
        note_changed(guard, entry);
    }
    queue_for_reading(*guard, id, by_user);
    return true;
}

bool matches::demo_missing(Library& library, const std::string& id)
{
    std::string path;
    {
        auto guard = lock_library(library);
        const Entry* found = find_entry(*guard, id);
        if (!found)
            return false;
        if (found->demo.gone)
            return true;
        path = found->demo.path;
    }
    std::error_code error;
    auto status = fs::status(path, error);
    return error || !fs::exists(status);
}

bool matches::has_match_file(Library& library, const std::string& id)
{
    if (auto folder = library.match_folder(id)) {
        std::error_code error;
        auto status = fs::status(*folder / "match.json.zst", error);
        return !error && fs::exists(status);
    }
    auto opened = library.opened.lock();
    return std::any_of(opened->begin(), opened->end(), [&](const auto& match) { return match->id == id; });
}

std::uint64_t matches::set_player(Library& library, std::optional<SteamId> player)
{
    std::vector<std::pair<std::string, std::string>> candidates;
    {
        auto guard = lock_library(library);
        if (guard->player == player)
            return 0;
        if (player) {
            guard->player = player;
            guard->index.player = player;
        } else {
            guard->player.reset();
        }
        // The player is the index's own field, not an entry's: the entries' kept texts are written again as they are.
        // What pages see of every entry read for a player may have changed with it.
        guard->entry_log.everything();
        mark_noted_changed(guard);
        candidates = reread_candidates(guard, player);
    }
    std::vector<std::string> kept;
    for (const auto& [id, path] : candidates) {
        std::error_code error;
        auto status = fs::status(path, error);
        if (!error && fs::exists(status))
            kept.push_back(id);
    }
    if (kept.empty())
        return 0;
    auto guard = lock_library(library);
    if (guard->player != player)
        return 0;
    for (const std::string& id : kept)
        queue_for_reading(*guard, id, false);
    return kept.size();
}

bool matches::failed_for_a_passing_cause(const Entry& entry)
{
    return entry.state == State::failed &&
           (entry.error == not_saved_code || entry.error == no_memory_code || entry.error == "demo.io");
}

namespace {

bool refused_save(const matches::Entry& entry)
{
    return entry.state == matches::State::failed && entry.error == matches::not_saved_code;
}

void queue_again(matches::LibraryGuard& guard, matches::Entry& entry)
{
    entry.state = matches::State::queued;
    entry.error.reset();
    entry.attempts = 0;
    matches::queue_for_reading(*guard, entry.id, false);
    matches::note_changed(guard, entry);
}

} // namespace

void matches::note_save_outcome(LibraryData& data, const Entry& entry)
{
    const bool brought = data.brought_back.erase(entry.id) > 0;
    if (refused_save(entry) && !brought)
        data.refused_saves.push_back(entry.id);
}

void matches::note_demo_back(LibraryData& data, const Entry& entry)
{
    if (refused_save(entry))
        data.refused_saves.push_back(entry.id);
}

void matches::seat_refused_saves(LibraryData& data)
{
    data.refused_saves.clear();
    data.brought_back.clear();
    for (const Entry& entry : data.index.matches)
        if (refused_save(entry))
            data.refused_saves.push_back(entry.id);
}

std::uint64_t matches::read_again_passing(LibraryGuard& guard, ReadAgain how)
{
    LibraryData& data = *guard;
    if (how == ReadAgain::refused_saves) {
        std::uint64_t queued = 0;
        std::vector<std::string> waiting;
        while (!data.refused_saves.empty()) {
            std::string id = data.refused_saves.take_front();
            ++data.passing_looked_at;
            Entry* entry = find_entry(data, id);
            // Read again, saved or forgotten since; one whose demo is gone comes back to these once it is found.
            if (!entry || !refused_save(*entry) || entry->demo.gone)
                continue;
            if (data.left_behind.contains(id)) {
                waiting.push_back(std::move(id));
                continue;
            }
            if (data.trial == id)
                data.trial.reset();
            data.brought_back.insert(id);
            queue_again(guard, *entry);
            ++queued;
        }
        for (std::string& id : waiting)
            data.refused_saves.push_back(std::move(id));
        return queued;
    }
    if (data.trial) {
        const Entry* on_trial = find_entry(data, *data.trial);
        if (on_trial && (on_trial->state == State::queued || on_trial->state == State::reading))
            return 0;
    }
    data.trial.reset();
    // A check and a start look through every match anyway: their trial may go through them as well.
    Entry* next = nullptr;
    Entry* first = nullptr;
    bool after_last = false;
    for (Entry& entry : data.index.matches) {
        ++data.passing_looked_at;
        if (!failed_for_a_passing_cause(entry) || entry.demo.gone || data.left_behind.contains(entry.id)) {
            after_last = after_last || entry.id == data.last_trial;
            continue;
        }
        if (!first)
            first = &entry;
        if (after_last) {
            next = &entry;
            break;
        }
        after_last = entry.id == data.last_trial;
    }
    if (!next)
        next = first;
    if (!next)
        return 0;
    // The one after the last trial: a demo whose file stays unreadable does not hold the others back.
    data.trial = next->id;
    data.last_trial = next->id;
    queue_again(guard, *next);
    return 1;
}
