// Opened match files for the pages: the two most recently used kept open with their rounds, the header shown for
// the signed-in player, the notes of a match and the overlay points of a map.
#include "core/matches/library.h"

#include "replay/round_lookup.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kept_open = 2;

// A ready match whose file cannot be read: read again from the demo when it is there (counted in `sent_back`),
// else failed.
void handle_unreadable_file(matches::Library& library, const std::string& id)
{
    std::string path;
    bool gone = false;
    {
        // The lock is held only to copy the path and the flag, so that the disk is asked about the
        // demo without holding up the library.
        auto guard = matches::lock_library(library);
        const matches::Entry* entry = find_entry(*guard, id);
        if (!entry || entry->state != matches::State::ready)
            return;
        path = entry->demo.path;
        gone = entry->demo.gone;
    }
    std::error_code error;
    bool present = !gone && fs::exists(path, error) && !error;
    auto guard = matches::lock_library(library);
    // The entry is looked up afresh, because it may have been removed or changed state while the
    // lock was free; a pointer kept from the first look could dangle.
    matches::Entry* entry = find_entry(*guard, id);
    if (!entry || entry->state != matches::State::ready)
        return;
    // A departure kept on purpose: the entry keeps "match.damaged" as its error both while it waits to be read again
    // and when its demo is gone, where the plain rule clears the error of a queued match and calls a failed one
    // "demo.unreadable". The pages then say that the saved copy was damaged, rather than nothing, or blaming the
    // demo file.
    if (present) {
        // The damage stays said while the match waits and is read again: the pages tell why it is read.
        entry->state = matches::State::queued;
        entry->error = std::string(matches::damaged_code);
        matches::queue_for_reading(*guard, id, false);
        library.sent_back.fetch_add(1);
    } else {
        entry->state = matches::State::failed;
        entry->error = std::string(matches::damaged_code);
        // With the current reader version the entry does not count as stale when the library is
        // next opened, so the failed match is not queued again on that ground.
        entry->reader = matches::READER_VERSION;
    }
    matches::mark_changed(guard);
}

} // namespace

// Drops the match from the recently used list. A caller that already holds the shared pointer
// keeps its header and rounds until it lets go.
void matches::forget_opened(Library& library, std::string_view id)
{
    auto opened = library.opened.lock();
    opened->erase(std::remove_if(opened->begin(), opened->end(), [&](const auto& match) { return match->id == id; }),
                  opened->end());
}

// Gives the match from the list of opened ones or reads its file, and null when the entry is
// unknown, not ready or unreadable. A failed read also changes the library: the entry leaves the
// ready state, so the next call stops at the first check.
std::shared_ptr<matches::OpenedMatch> matches::open_match(Library& library, const std::string& id)
{
    {
        auto guard = lock_library(library);
        const Entry* entry = find_entry(*guard, id);
        if (!entry || entry->state != State::ready)
            return nullptr;
    }
    {
        auto opened = library.opened.lock();
        auto found = std::find_if(opened->begin(), opened->end(), [&](const auto& match) { return match->id == id; });
        if (found != opened->end()) {
            // The pointer is copied before the erase, which invalidates the iterator. Putting the
            // match back at the front keeps the list ordered from most to least recently used.
            auto match = *found;
            opened->erase(found);
            opened->push_front(match);
            return match;
        }
    }
    auto folder = library.match_folder(id);
    if (!folder)
        return nullptr;
    // The file is read with neither the library nor the opened list locked, so a slow read does
    // not hold up pages of other matches.
    auto header = replay::store::open_match_file(*folder / "match.json.zst");
    if (!header) {
        spdlog::warn("matches.open: a match file could not be read error={} id={}",
                     replay::describe_match_file_error(header.error()), id);
        handle_unreadable_file(library, id);
        return nullptr;
    }
    auto match = std::make_shared<OpenedMatch>(id, std::make_shared<const replay::MatchHeader>(std::move(*header)));
    auto opened = library.opened.lock();
    opened->push_front(match);
    // The front is the newest, so the cut falls on the least recently used: with A and B open,
    // opening C gives C, A, B and then C, A. Whoever still holds B can go on using it.
    if (opened->size() > kept_open)
        opened->resize(kept_open);
    return match;
}

std::shared_ptr<const replay::RoundData> matches::read_round(Library& library, const std::string& id,
                                                             std::uint64_t number)
{
    auto match = open_match(library, id);
    // The number is checked before it is narrowed to 32 bits; 4294967297 would otherwise turn into
    // 1 and answer with the wrong round.
    if (!match || number > 0xFFFFFFFFULL)
        return nullptr;
    // Rounds are asked for by their number but cached and read from the file by their position in
    // the header, which this lookup gives.
    auto position = replay::round_index(*match->header, static_cast<std::uint32_t>(number));
    if (!position)
        return nullptr;
    {
        auto rounds = match->rounds.lock();
        auto found = rounds->find(*position);
        if (found != rounds->end())
            return found->second;
    }
    auto folder = library.match_folder(id);
    if (!folder)
        return nullptr;
    const fs::path file = *folder / "match.json.zst";
    // The rounds are not locked during the read, so two callers may read the same round at once;
    // the later one then replaces the cached pointer, and both results stay valid. A failure here
    // only gives null and leaves the match's state alone, unlike a header that cannot be read.
    auto round = replay::store::read_round(file, *position);
    if (!round) {
        spdlog::warn("matches.round: a round could not be read error={} file={} id={}",
                     replay::describe_match_file_error(round.error()), file.string(), id);
        return nullptr;
    }
    auto shared = std::make_shared<const replay::RoundData>(std::move(*round));
    auto rounds = match->rounds.lock();
    (*rounds)[*position] = shared;
    return shared;
}

std::shared_ptr<const replay::MatchHeader> matches::header_for_pages(Library& library, const std::string& id)
{
    auto match = open_match(library, id);
    if (!match)
        return nullptr;
    bool for_another = false;
    {
        auto guard = lock_library(library);
        const Entry* entry = find_entry(*guard, id);
        // The findings are held back only when both players are known and differ. With nobody
        // signed in, or no player recorded for the reading, the header is given as it is.
        for_another = entry && guard->player && entry->read_for && *entry->read_for != *guard->player;
    }
    if (!for_another)
        return match->header;
    // The player's own findings of a demo read for someone else would be that other player's.
    auto copy = std::make_shared<replay::MatchHeader>(*match->header);
    copy->me.reset();
    copy->markers.clear();
    copy->points = replay::Points{};
    return copy;
}

// --- notes ---

base::Result<std::vector<matches::notes::Note>, std::string> matches::load_notes(
    Library& library, std::map<std::string, std::vector<notes::Note>>& cache, const std::string& id)
{
    // With a folder the notes come from disk on each call and the map is not touched; the map
    // serves only a library without one. It is passed in by callers that hold the lock on the
    // notes cache, and an id it lacks means no notes yet.
    if (auto folder = library.match_folder(id))
        return notes::read_notes_kept(*folder);
    auto found = cache.find(id);
    return found == cache.end() ? std::vector<notes::Note>{} : found->second;
}

// Replaces all notes of the match and gives the stored list back, so that callers can answer with
// it without reading again. When the write fails, the reason is returned instead of the list.
base::Result<std::vector<matches::notes::Note>, std::string> matches::store_notes(
    Library& library, std::map<std::string, std::vector<notes::Note>>& cache, const std::string& id,
    std::vector<notes::Note> list)
{
    if (auto folder = library.match_folder(id)) {
        auto written = notes::write_notes(*folder, list);
        if (!written)
            return base::unexpected(written.error().to_string());
        return list;
    }
    cache[id] = list;
    return list;
}

namespace {

// Asks only whether the entry exists, whatever its state, so notes can be listed and deleted while
// a match is queued or failed.
bool holds_match(matches::Library& library, const std::string& id)
{
    auto guard = matches::lock_library(library);
    return find_entry(*guard, id) != nullptr;
}

} // namespace

base::Result<std::vector<matches::notes::Note>, matches::notes::NoteError> matches::notes_of(Library& library,
                                                                                             const std::string& id)
{
    if (!holds_match(library, id))
        return base::unexpected(notes::NoteError{notes::note_error::NoMatch{}});
    auto cache = library.notes_cache.lock();
    auto loaded = load_notes(library, *cache, id);
    // A failed read is kept apart from an empty list here, so that the page does not show "no
    // notes" for notes that exist.
    if (!loaded)
        return base::unexpected(notes::NoteError{notes::note_error::Unreadable{loaded.error()}});
    return std::move(*loaded);
}

bool matches::notes_kept_aside(const Library& library, const std::string& id)
{
    auto folder = library.match_folder(id);
    return folder && notes::kept_aside(*folder);
}

base::Result<std::vector<matches::notes::Note>, matches::notes::NoteError> matches::delete_note(
    Library& library, const std::string& id, std::uint32_t note_id)
{
    if (!holds_match(library, id))
        return base::unexpected(notes::NoteError{notes::note_error::NoMatch{}});
    // The lock is held from loading to storing. Two changes at the same time would otherwise start
    // from the same list, and the later write would undo the earlier one.
    auto cache = library.notes_cache.lock();
    auto loaded = load_notes(library, *cache, id);
    if (!loaded)
        return base::unexpected(notes::NoteError{notes::note_error::Io{loaded.error()}});
    auto list = std::move(*loaded);
    auto found = std::find_if(list.begin(), list.end(), [&](const notes::Note& note) { return note.id == note_id; });
    if (found == list.end())
        return base::unexpected(notes::NoteError{notes::note_error::NotFound{}});
    list.erase(found);
    auto stored = store_notes(library, *cache, id, std::move(list));
    if (!stored)
        return base::unexpected(notes::NoteError{notes::note_error::Io{stored.error()}});
    return std::move(*stored);
}

base::Result<std::vector<matches::notes::Note>, matches::notes::NoteError> matches::add_note(
    Library& library, const std::string& id, const notes::NewNote& note)
{
    // Adding needs the rounds from the match file, so unlike listing and deleting it is refused as
    // no such match until the match is ready. The file is opened before the notes are locked,
    // which keeps that read out of the lock.
    auto match = open_match(library, id);
    if (!match)
        return base::unexpected(notes::NoteError{notes::note_error::NoMatch{}});
    auto cache = library.notes_cache.lock();
    auto loaded = load_notes(library, *cache, id);
    if (!loaded)
        return base::unexpected(notes::NoteError{notes::note_error::Io{loaded.error()}});
    auto list = std::move(*loaded);
    // The note is checked against the list loaded under this same lock, so no other addition can
    // slip in between the check and the write.
    auto made = notes::make_note(match->header->rounds, list, note, base::Timestamp::now());
    if (!made)
        return base::unexpected(made.error());
    list.push_back(std::move(*made));
    auto stored = store_notes(library, *cache, id, std::move(list));
    if (!stored)
        return base::unexpected(notes::NoteError{notes::note_error::Io{stored.error()}});
    return std::move(*stored);
}

// --- overlay points ---

namespace {

// Turns a row of the header into a mark. `of` is the position of the match in the overlay's list
// of matches, which spares each mark a copy of the id.
matches::OverlayMark overlay_mark(const replay::PointRow& row, std::uint64_t of, const replay::MatchHeader& header)
{
    matches::OverlayMark mark;
    mark.x = row.x;
    mark.y = row.y;
    mark.z = row.z;
    mark.side = row.side;
    mark.of = of;
    mark.round = row.round;
    // A tick of 0 is one the demo did not give, even in a round that starts at tick 0.
    if (auto position = replay::round_index(header, row.round); position && header.tick_rate > 0 && row.tick != 0 &&
                                                                 row.tick >= header.rounds[*position].from) {
        // Seconds since the round began, to one decimal: tick 1000 in a round from tick 300 at 64
        // ticks a second is 700 / 64 = 10.9375, kept as 10.9. The condition above rules out a
        // division by zero and a negative time.
        double seconds = static_cast<double>(row.tick - header.rounds[*position].from) / header.tick_rate;
        mark.t = std::round(seconds * 10.0) / 10.0;
    }
    return mark;
}

void add_match(matches::OverlayPoints& points, const std::string& id, const replay::MatchHeader& header)
{
    // Taken before the id is appended, so it is the index the id is about to get: the third match
    // added has 2.
    std::uint64_t of = points.matches.size();
    points.matches.push_back(id);
    for (const auto& row : header.points.deaths)
        points.deaths.push_back(overlay_mark(row, of, header));
    for (const auto& row : header.points.kills)
        points.kills.push_back(overlay_mark(row, of, header));
    for (const auto& row : header.points.grenades) {
        // Grenade rows carry a kind besides the common values, so they go through a plain row to
        // get the same time calculation, and the kind is put back afterwards.
        replay::PointRow plain{row.x, row.y, row.z, row.side, row.round, row.tick};
        auto mark = overlay_mark(plain, of, header);
        points.grenades.push_back({row.kind, mark.x, mark.y, mark.z, mark.side, mark.of, mark.round, mark.t});
    }
}

} // namespace

std::shared_ptr<const matches::OverlayPoints> matches::overlay_points(Library& library, const std::string& map)
{
    std::vector<OverlayCandidate> candidates;
    std::uint64_t revision = 0;
    {
        auto guard = lock_library(library);
        candidates = overlay_candidates(guard, map);
        // The revision is read under the same lock as the candidates, so the two belong together.
        // If the library's revision moves on during the build, the result is stored under the
        // older one and the next call builds again.
        revision = guard->revision;
    }
    // Held until the points are stored, so a second request for the same map waits and can take
    // the finished result instead of reading the files too.
    auto cache = library.overlay.lock();
    // One result is cached at a time: asking for another map replaces it.
    if (cache->points && cache->revision == revision && cache->points->map == map)
        return cache->points;
    // Newest first, so that the limit below leaves out the oldest matches; those with equal times
    // keep their order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const OverlayCandidate& a, const OverlayCandidate& b) { return a.file_time > b.file_time; });
    auto points = std::make_shared<OverlayPoints>();
    points->map = map;
    for (const OverlayCandidate& candidate : candidates) {
        if (!candidate.own) {
            points->skipped += 1;
            continue;
        }
        std::shared_ptr<const replay::MatchHeader> header;
        {
            auto opened = library.opened.lock();
            // The list is only looked through, and headers read below are not added to it.
            // Building an overlay over many matches therefore does not push out the ones the pages
            // have open.
            for (const auto& match : *opened)
                if (match->id == candidate.id) {
                    header = match->header;
                    break;
                }
        }
        if (!header) {
            if (auto folder = library.match_folder(candidate.id)) {
                auto read = replay::store::open_match_file(*folder / "match.json.zst");
                if (read)
                    header = std::make_shared<const replay::MatchHeader>(std::move(*read));
                else
                    spdlog::warn("matches.overlay: a match file could not be read error={} id={}",
                                 replay::describe_match_file_error(read.error()), candidate.id);
            }
        }
        // A match that cannot be read or has no findings of the player counts as skipped; its
        // entry in the library is not changed.
        if (!header || !header->me) {
            points->skipped += 1;
            continue;
        }
        // Checked only after the header proved usable, so `left_out` counts matches that would
        // have been shown. That is also why the loop goes on past the limit instead of stopping.
        if (points->matches.size() >= overlay_match_limit) {
            points->left_out += 1;
            continue;
        }
        add_match(*points, candidate.id, *header);
    }
    cache->revision = revision;
    cache->points = points;
    return points;
}
