#include "core/matches/library.h"

#include "core/matches/write_atomically.h"

#include "platform/free_memory.h"

#include "base/ascii.h"
#include "base/hex.h"
#include "base/sha256.h"
#include "base/file.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>

namespace fs = std::filesystem;

base::Result<replay::ConvertedMatch, replay::DemoError> matches::NoDemoReader::read(const fs::path&,
                                                                                   std::optional<SteamId>)
{
    return base::unexpected(replay::DemoError{replay::demo_error::Unreadable{"this launcher has no demo reader"}});
}

matches::Library::Library(std::optional<fs::path> folder, Index index, std::deque<std::string> queue,
                          std::shared_ptr<DemoReader> reader, std::shared_ptr<ReplayFolders> folders)
    : folder_(std::move(folder)), reader_(std::move(reader)), folders_(std::move(folders))
{
    auto held = data.lock();
    held->player = folder_ ? index.player : std::nullopt;
    held->index = std::move(index);
    held->queue.assign(queue.begin(), queue.end());
    seat_refused_saves(*held);
}

matches::Library::~Library()
{
    if (worker_.joinable())
        worker_.join();
    if (!folder_)
        return;
    try {
        if (!index_writer.lock()->held)
            return;
    } catch (const std::exception&) { // a write that failed poisoned it: whatever it left, the next start sweeps
        return;
    }
    std::error_code ignored;
    fs::remove(*folder_ / kept_index_name, ignored);
}

std::optional<matches::OpeningProgress> matches::Library::opening() const
{
    std::lock_guard lock(opening_mutex_);
    if (!opening_)
        return std::nullopt;
    return OpeningProgress{reading_.read.load(std::memory_order_relaxed), reading_.total.load(std::memory_order_relaxed)};
}

void matches::Library::wait_opened() const
{
    std::unique_lock lock(opening_mutex_);
    if (!opening_)
        return;
    ++blocked_waits_;
    opened_.wait(lock, [this] { return !opening_; });
    --blocked_waits_;
}

bool matches::Library::wake_when_opened(const void* key, std::function<void()> wake) const
{
    std::lock_guard lock(opening_mutex_);
    if (!opening_)
        return false;
    wakes_.emplace_back(key, std::move(wake));
    return true;
}

void matches::Library::forget_wake(const void* key) const
{
    std::lock_guard lock(opening_mutex_);
    std::erase_if(wakes_, [key](const auto& kept) { return kept.first == key; });
}

std::size_t matches::Library::waits_for_opening() const
{
    std::lock_guard lock(opening_mutex_);
    return blocked_waits_ + wakes_.size();
}

matches::IndexReading& matches::Library::begin_opening()
{
    std::lock_guard lock(opening_mutex_);
    opening_ = true;
    return reading_;
}

void matches::Library::open_with(Index index, std::deque<std::string> queue)
{
    {
        auto held = data.lock();
        held->player = folder_ ? index.player : std::nullopt;
        held->index = std::move(index);
        held->queue.assign(queue.begin(), queue.end());
        seat_refused_saves(*held);
        // A page drawn while the library opened showed none of its matches: its script sees the revision move.
        ++held->revision;
    }
    {
        std::lock_guard lock(opening_mutex_);
        opening_ = false;
        for (auto& [key, wake] : wakes_)
            wake();
        wakes_.clear();
    }
    opened_.notify_all();
}

void matches::Library::open_failed()
{
    not_read_ = true;
    open_with(Index{}, {});
}

std::optional<fs::path> matches::Library::match_folder(std::string_view id) const
{
    if (!folder_ || !is_match_id(id))
        return std::nullopt;
    return *folder_ / std::string(id);
}

matches::LibraryGuard::LibraryGuard(Library& library)
    : library_(library)
    , held_(new base::Locked<LibraryData>::Guard(library.data.lock()))
    , exceptions_at_start_(std::uncaught_exceptions())
{
}

matches::LibraryGuard matches::lock_library(Library& library)
{
    library.wait_opened();
    return LibraryGuard(library);
}

matches::LibraryGuard::~LibraryGuard()
{
    if (!held_)
        return;
    if (std::uncaught_exceptions() > exceptions_at_start_) {
        // The job is failing: the lock is left poisoned (the inner guard sees the same exception) and nothing is
        // written from a state the failure may have left half changed.
        held_.reset();
        return;
    }
    try {
        // A failed write is logged by the write; whoever needs its outcome releases the guard itself.
        static_cast<void>(release());
    } catch (const std::exception& error) {
        spdlog::error("matches.index: the match library's index could not be written error={}", error.what());
    }
}

base::Result<void, std::string> matches::LibraryGuard::release()
{
    if (!held_)
        return {};
    bool dirty = (*held_)->dirty && changed_;
    std::optional<std::string> unsaved = (*held_)->unsaved;
    held_.reset();
    if (dirty && library_.folder())
        return write_index(library_);
    if (unsaved)
        return base::unexpected(std::move(*unsaved));
    return {};
}

void matches::mark_changed(LibraryGuard& guard)
{
    guard->entry_changes.unknown();
    mark_noted_changed(guard);
}

void matches::EntryLog::noted(std::string id)
{
    if (whole_)
        return;
    // A change of more entries than the log keeps takes the library whole: its names are not kept meanwhile.
    if (pending_.size() >= most) {
        whole_ = true;
        pending_.clear();
        return;
    }
    pending_.push_back(std::move(id));
}

void matches::EntryLog::ended(std::uint64_t revision, std::uint64_t unknowns)
{
    const bool whole = whole_ || unknowns != unknowns_;
    whole_ = false;
    unknowns_ = unknowns;
    if (!whole) {
        for (std::string& id : pending_)
            changed_.emplace_back(revision, std::move(id));
    }
    pending_.clear();
    if (whole || changed_.size() > most) {
        changed_.clear();
        from_ = revision;
    }
}

void matches::EntryLog::removed(std::uint64_t unknowns_before, std::uint64_t unknowns_after)
{
    if (unknowns_ == unknowns_before)
        unknowns_ = unknowns_after;
}

std::optional<std::vector<std::string>> matches::EntryLog::since(std::uint64_t revision) const
{
    if (revision < from_)
        return std::nullopt;
    auto first = std::upper_bound(changed_.begin(), changed_.end(), revision,
                                  [](std::uint64_t at, const auto& change) { return at < change.first; });
    std::vector<std::string> ids;
    for (auto at = changed_.end(); at != first;) {
        --at;
        if (std::find(ids.begin(), ids.end(), at->second) == ids.end())
            ids.push_back(at->second);
    }
    std::reverse(ids.begin(), ids.end());
    return ids;
}

void matches::mark_noted_changed(LibraryGuard& guard)
{
    guard->revision += 1;
    guard->entry_log.ended(guard->revision, guard->entry_changes.unknowns);
    if (guard.library().folder()) {
        guard->dirty = true;
        guard.changed_ = true;
    }
}

void matches::note_changed(LibraryGuard& guard, const Entry& entry)
{
    const auto& list = guard->index.matches;
    if (list.empty() || &entry < list.data() || &entry >= list.data() + list.size())
        throw std::logic_error("note_changed needs an entry of the library's index");
    const auto place = static_cast<std::size_t>(&entry - list.data());
    guard->entry_changes.changed(place);
    guard->entry_files.noted(list, place, guard->entry_changes.unknowns);
    guard->entry_log.noted(entry.id);
}

void matches::note_removed(LibraryGuard& guard, std::string id)
{
    const std::uint64_t before = guard->entry_changes.unknowns;
    guard->entry_changes.unknown();
    guard->entry_log.removed(before, guard->entry_changes.unknowns);
    guard->entry_log.noted(std::move(id));
}

void matches::follow_pending_write(LibraryGuard& guard)
{
    if (guard->dirty)
        guard.changed_ = true;
}

void matches::leave_write_to_next(LibraryGuard& guard)
{
    guard.changed_ = false;
}

bool matches::write_again(LibraryGuard& guard)
{
    if (!guard->unsaved)
        return false;
    guard->dirty = true;
    guard.changed_ = true;
    return true;
}

namespace {

base::Result<void, std::string> write_text(const fs::path& folder, const matches::IndexText& text,
                                          base::KeptFile& kept)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return base::unexpected(base::IoError{"create", folder, error}.to_string());
    // The index is rewritten whole at every change of a library that may hold thousands of matches: the file it
    // replaces is kept under a name of its own and filled in place by the next write (the library's end removes it).
    // Its pieces go to the disk as they are, the entries' kept texts among them, without a joined copy; what the
    // text shares with the one that file holds is neither read back nor compared.
    auto pieces = text.pieces();
    auto written = base::write_file_atomic(folder / "index.json", pieces, matches::temporary_name("index.json"),
                                           {.keep_replaced_as = matches::kept_index_name, .kept = &kept,
                                            .lineage = text.lineage});
    if (!written)
        return base::unexpected(written.error().to_string());
    return {};
}

} // namespace

base::Result<void, std::string> matches::write_index(Library& library)
{
    if (!library.folder())
        return {};
    // The empty index of a library still opening is never the one on disk.
    library.wait_opened();
    if (!library.writes_index())
        return base::unexpected(std::string("the library's index could not be read at start and is left as it is"));
    auto writer = library.index_writer.lock();
    base::Result<IndexText, SerializeError> serialized = base::unexpected(SerializeError{});
    {
        auto held = library.data.lock();
        if (!held->dirty) {
            // Another guard's end wrote the index meanwhile, this guard's changes with it; that write's outcome is
            // this one's.
            if (held->unsaved)
                return base::unexpected(*held->unsaved);
            return {};
        }
        held->dirty = false;
        // The text points into the kept entry texts, which only this writer changes, under the index writer lock
        // that it holds until the file is written.
        serialized = serialize_index_text(held->index, held->entry_texts, &held->entry_changes);
        // The file holds these very bytes since the last write, which worked: a change undone, or one of what the
        // index does not keep, is no change of the file.
        if (serialized && held->entry_texts.repeats_last() && !held->unsaved)
            return {};
    }
    // Written with the library lock released: other jobs go on while the disk works.
    library.index_writes += 1;
    base::Result<void, std::string> written = serialized ? write_text(*library.folder(), *serialized, *writer)
                                                         : base::unexpected(serialized.error().to_string());
    // Under the index writer lock still, so that no later write's outcome is overwritten by this one's.
    {
        auto held = library.data.lock();
        if (written && held->unsaved)
            held->wrote_again = true;
        held->unsaved = written ? std::nullopt : std::optional<std::string>(written.error());
    }
    if (written)
        library.index_write_failures.end();
    else
        library.index_write_failures.add("error=" + written.error());
    return written;
}

void matches::make_entry_texts_ahead(Library& library)
{
    if (!library.folder())
        return;
    library.wait_opened();
    std::vector<Entry> entries;
    {
        auto held = library.data.lock();
        if (!held->entry_texts.holds_none())
            return;
        entries = held->index.matches;
    }
    EntryTexts texts;
    std::size_t total = 0;
    // A text that cannot be made fails the write as well: that write tells it.
    if (!texts.texts_of(entries, total))
        return;
    // The index writer's lock first, as a write takes them: its text points into the kept texts. An entry changed
    // since the copy differs from its kept one, and the write's comparison of all of them makes its text anew.
    {
        auto writer = library.index_writer.lock();
        auto held = library.data.lock();
        if (held->entry_texts.holds_none())
            held->entry_texts = std::move(texts);
    }
    // The copy of the library's entries, freed between the texts made of it, goes back to the system.
    entries = {};
    platform::give_back_free_memory();
}

std::optional<matches::FileStamp> matches::KnownFiles::stamp_of(std::string_view path) const
{
    auto known = stamps_.find(base::run_digest(base::ByteView(path)));
    if (known == stamps_.end())
        return std::nullopt;
    return known->second;
}

void matches::KnownFiles::note(std::string_view path, const FileStamp& stamp)
{
    stamps_[base::run_digest(base::ByteView(path))] = stamp;
}

std::uint32_t matches::EntryPlaces::hash_of(std::string_view id)
{
    const std::size_t hash = std::hash<std::string_view>{}(id);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

void matches::EntryPlaces::clear()
{
    slots_.clear();
    taken_ = 0;
    followed_ = 0;
}

namespace {

// Slots of (a hash, a place + 1; 0 for an empty one) made room for `count` taken, at most half of them, each moved to
// where a lookup from its hash finds it.
void grow_slots(std::vector<std::pair<std::uint32_t, std::uint32_t>>& slots, std::size_t count)
{
    std::size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    if (size <= slots.size())
        return;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> was(size, {0, 0});
    was.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (const auto& slot : was) {
        if (slot.second == 0)
            continue;
        std::size_t at = slot.first & mask;
        while (slots[at].second != 0)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
}

} // namespace

void matches::EntryPlaces::grow(std::size_t count)
{
    grow_slots(slots_, count);
}

void matches::EntryPlaces::follow(const std::vector<Entry>& list)
{
    if (list.size() > std::numeric_limits<std::uint32_t>::max() - 1)
        throw std::length_error("the index holds more entries than their places are kept for");
    if (followed_ < list.size())
        grow(taken_ + (list.size() - followed_));
    const std::size_t mask = slots_.size() - 1;
    for (; followed_ < list.size(); ++followed_) {
        const std::string& id = list[followed_].id;
        const std::uint32_t hash = hash_of(id);
        std::size_t at = hash & mask;
        bool known = false;
        for (; slots_[at].second != 0; at = (at + 1) & mask)
            if (slots_[at].first == hash && list[slots_[at].second - 1].id == id) {
                known = true; // an id's first place is the one kept
                break;
            }
        if (known)
            continue;
        slots_[at] = {hash, static_cast<std::uint32_t>(followed_ + 1)};
        ++taken_;
    }
}

const matches::Entry* matches::EntryPlaces::find(const std::vector<Entry>& list, std::string_view id,
                                                 std::uint64_t unknowns)
{
    const std::uint32_t hash = hash_of(id);
    for (int pass = 0; pass < 2; ++pass) {
        if (unknowns_ != unknowns || followed_ > list.size() || pass == 1) {
            clear();
            unknowns_ = unknowns;
        }
        follow(list);
        if (slots_.empty())
            return nullptr;
        // A place that no longer holds an id of the hash it was kept for holds another entry than it did: the places
        // start again. One that holds another id of the same hash is another id's.
        bool moved = false;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask; slots_[at].second != 0; at = (at + 1) & mask) {
            if (slots_[at].first != hash)
                continue;
            const Entry& entry = list[slots_[at].second - 1];
            if (entry.id == id)
                return &entry;
            if (hash_of(entry.id) != hash)
                moved = true;
        }
        if (!moved)
            return nullptr;
    }
    throw std::logic_error("the places of the index's entries were made afresh and still name another entry");
}

std::uint32_t matches::EntryFiles::hash_of(bool ours, std::string_view text)
{
    // A copy's name and a demo's path are told apart: the same text of each is another file.
    const std::size_t hash = std::hash<std::string_view>{}(text) ^ (ours ? 0x9e3779b97f4a7c15ULL : 0);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::uint32_t matches::EntryFiles::hash_of(const Entry& entry)
{
    return hash_of(entry.demo.ours, entry.demo.ours ? entry.name : entry.demo.path);
}

void matches::EntryFiles::clear()
{
    slots_.clear();
    taken_ = 0;
    followed_ = 0;
}

void matches::EntryFiles::grow(std::size_t count)
{
    grow_slots(slots_, count);
}

void matches::EntryFiles::add(const std::vector<Entry>& list, std::size_t place)
{
    grow(taken_ + 1);
    const std::uint32_t hash = hash_of(list[place]);
    const auto named = static_cast<std::uint32_t>(place + 1);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (; slots_[at].second != 0; at = (at + 1) & mask)
        if (slots_[at] == std::pair{hash, named})
            return;
    slots_[at] = {hash, named};
    ++taken_;
}

std::vector<std::size_t> matches::EntryFiles::find(const std::vector<Entry>& list, bool ours, std::string_view text,
                                                   std::uint64_t unknowns)
{
    if (list.size() > std::numeric_limits<std::uint32_t>::max() - 1)
        throw std::length_error("the index holds more entries than their places are kept for");
    if (unknowns_ != unknowns || followed_ > list.size()) {
        clear();
        unknowns_ = unknowns;
    }
    // Slots left by entries changed since outnumber the entries: the slots start again.
    if (taken_ > 2 * list.size() + 16)
        clear();
    if (followed_ < list.size())
        grow(taken_ + (list.size() - followed_));
    for (; followed_ < list.size(); ++followed_)
        add(list, followed_);
    std::vector<std::size_t> places;
    if (slots_.empty())
        return places;
    const std::uint32_t hash = hash_of(ours, text);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask; slots_[at].second != 0; at = (at + 1) & mask) {
        if (slots_[at].first != hash)
            continue;
        const std::size_t place = slots_[at].second - 1;
        ++compared_;
        const Entry& entry = list[place];
        if (entry.demo.ours == ours && (ours ? entry.name : entry.demo.path) == text)
            places.push_back(place);
    }
    std::sort(places.begin(), places.end());
    return places;
}

void matches::EntryFiles::noted(const std::vector<Entry>& list, std::size_t place, std::uint64_t unknowns)
{
    // Slots not yet made, or made before a change they could not follow, are made afresh at the next lookup.
    if (unknowns_ != unknowns || place >= followed_ || followed_ > list.size())
        return;
    add(list, place);
}

matches::Entry* matches::find_entry(LibraryData& data, std::string_view id)
{
    const Entry* found = data.entry_places.find(data.index.matches, id, data.entry_changes.unknowns);
    return const_cast<Entry*>(found);
}

// --- lookups ---

std::optional<matches::SteamId> matches::last_player(Library& library)
{
    auto guard = lock_library(library);
    return guard->index.player;
}

bool matches::is_source_gone(Library& library, replay::Source source, std::string_view source_match_id)
{
    auto guard = lock_library(library);
    return std::any_of(guard->index.source_gone.begin(), guard->index.source_gone.end(), [&](const SourceGone& gone) {
        return gone.source == source && gone.source_match_id == source_match_id;
    });
}

bool matches::is_forgotten(Library& library, replay::Source source, std::string_view source_match_id)
{
    auto id = forgotten_source_id(source, source_match_id);
    auto guard = lock_library(library);
    return guard->index.forgotten.contains(id);
}

std::string matches::forgotten_source_id(replay::Source source, std::string_view source_match_id)
{
    std::string key = std::string(replay::wire_name(source)) + '\n' + std::string(source_match_id);
    auto digest = base::sha256(base::ByteView(key));
    return base::hex_encode(base::ByteView(digest.data(), 16));
}

namespace {

bool is_own(const matches::Entry& entry, std::optional<matches::SteamId> player)
{
    return entry.mine && (!player || !entry.read_for || *entry.read_for == *player);
}

bool read_for_another(const matches::Entry& entry, std::optional<matches::SteamId> player)
{
    return player && entry.read_for && *entry.read_for != *player;
}

} // namespace

std::vector<std::pair<std::string, std::uint64_t>> matches::maps_in_library(Library& library)
{
    std::vector<std::pair<std::string, std::uint64_t>> maps;
    {
        auto guard = lock_library(library);
        for (const Entry& entry : guard->index.matches) {
            if (entry.state != State::ready || !entry.map)
                continue;
            std::uint64_t add = is_own(entry, guard->player) ? 1 : 0;
            auto found = std::find_if(maps.begin(), maps.end(), [&](const auto& map) { return map.first == *entry.map; });
            if (found == maps.end())
                maps.emplace_back(*entry.map, add);
            else
                found->second += add;
        }
    }
    std::stable_sort(maps.begin(), maps.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return maps;
}

matches::Entry matches::entry_view_of(const Entry& entry, std::optional<SteamId> player)
{
    Entry view = entry;
    if (read_for_another(entry, player)) {
        view.mine = false;
        view.won.reset();
        view.kills.reset();
        view.deaths.reset();
        view.assists.reset();
    }
    return view;
}

std::optional<matches::Entry> matches::entry_view(Library& library, std::string_view id)
{
    auto guard = lock_library(library);
    if (const Entry* entry = find_entry(*guard, id))
        return entry_view_of(*entry, guard->player);
    return std::nullopt;
}

matches::Entry matches::row_entry_of(const Entry& entry, std::optional<SteamId> player)
{
    Entry row = entry_view_of(entry, player);
    std::string().swap(row.demo.path);
    return row;
}

std::vector<matches::Entry> matches::entry_views(const LibraryGuard& guard)
{
    if (!guard.held())
        throw std::logic_error("entry_views needs a held library guard");
    std::vector<Entry> views;
    views.reserve(guard->index.matches.size());
    for (const Entry& entry : guard->index.matches)
        views.push_back(entry_view_of(entry, guard->player));
    return views;
}

std::vector<matches::Entry> matches::row_entries(const LibraryGuard& guard)
{
    if (!guard.held())
        throw std::logic_error("row_entries needs a held library guard");
    std::vector<Entry> rows = entry_views(guard);
    for (Entry& row : rows)
        std::string().swap(row.demo.path);
    return rows;
}

matches::CopyUsage matches::copy_usage(Library& library)
{
    auto guard = lock_library(library);
    CopyUsage usage;
    usage.budget_bytes = guard->index.settings.budget_bytes;
    for (const Entry& entry : guard->index.matches)
        if (entry.demo.ours && !entry.demo.gone) {
            // Held at the largest value: recorded sizes come from the index file and may add up beyond 64 bits.
            if (__builtin_add_overflow(usage.used_bytes, entry.demo.bytes, &usage.used_bytes))
                usage.used_bytes = std::numeric_limits<std::uint64_t>::max();
            usage.copies += 1;
        }
    return usage;
}

matches::LibraryStatus matches::library_status(Library& library)
{
    auto guard = lock_library(library);
    LibraryStatus status{std::nullopt, guard->queue.size(), guard->revision, guard->last_scan};
    // The page names the oldest read under way; those taken after it wait for their ends as the queue does, so that
    // the count moves as reads finish.
    if (!guard->under_way.empty()) {
        status.current = guard->under_way.front();
        status.queued += guard->under_way.size() - 1;
    }
    return status;
}

matches::Settings matches::settings(Library& library)
{
    auto guard = lock_library(library);
    return guard->index.settings;
}

std::optional<std::string> matches::demo_found_in(Library& library, std::string_view id)
{
    std::string path;
    {
        auto guard = lock_library(library);
        auto found = std::find_if(guard->index.matches.begin(), guard->index.matches.end(), [&](const Entry& entry) {
            return entry.id == id && !entry.demo.ours && !entry.demo.gone;
        });
        if (found == guard->index.matches.end())
            return std::nullopt;
        path = found->demo.path;
    }
    for (const fs::path& folder : library.replay_folders().folders()) {
        auto below = path_below_folder(path, folder.string());
        if (below)
            return below;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> matches::reread_candidates(const LibraryGuard& guard,
                                                                            std::optional<SteamId> player)
{
    if (!guard.held())
        throw std::logic_error("reread_candidates needs a held library guard");
    std::vector<std::pair<std::string, std::string>> candidates;
    if (!player)
        return candidates;
    for (const Entry& entry : guard->index.matches)
        if (entry.state == State::ready && entry.read_for && *entry.read_for != *player && !entry.demo.gone &&
            entry.attempts < 2)
            candidates.emplace_back(entry.id, entry.demo.path);
    return candidates;
}

std::vector<matches::OverlayCandidate> matches::overlay_candidates(const LibraryGuard& guard, std::string_view map)
{
    if (!guard.held())
        throw std::logic_error("overlay_candidates needs a held library guard");
    std::vector<OverlayCandidate> candidates;
    for (const Entry& entry : guard->index.matches)
        if (entry.state == State::ready && entry.map && *entry.map == map)
            candidates.push_back({entry.id, entry.file_time, is_own(entry, guard->player)});
    return candidates;
}

// --- paths below a folder ---

namespace {

bool has_drive(std::string_view text)
{
    return text.size() > 1 && text[1] == ':';
}

bool refused_remainder(std::string_view rest)
{
    for (std::size_t i = 0; i < rest.size(); ++i) {
        auto byte = static_cast<unsigned char>(rest[i]);
        if (byte < 0x20 || byte == '"' || byte == ';' || byte == 0x7F)
            return true;
        if (byte == 0xC2 && i + 1 < rest.size()) {
            auto next = static_cast<unsigned char>(rest[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return true;
        }
        if (byte == 0xEF && i + 2 < rest.size() && static_cast<unsigned char>(rest[i + 1]) == 0xBF &&
            static_cast<unsigned char>(rest[i + 2]) == 0xBD)
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> matches::path_below_folder(std::string_view file, std::string_view folder)
{
    std::string file_copy(file);
    std::string folder_copy(folder);
    std::replace(file_copy.begin(), file_copy.end(), '\\', '/');
    std::replace(folder_copy.begin(), folder_copy.end(), '\\', '/');
    while (!folder_copy.empty() && folder_copy.back() == '/')
        folder_copy.pop_back();
    if (folder_copy.empty())
        return std::nullopt;
    const std::size_t k = folder_copy.size();
    if (file_copy.size() <= k || (static_cast<unsigned char>(file_copy[k]) & 0xC0) == 0x80)
        return std::nullopt;
    bool fold_case = file.find('\\') != std::string_view::npos || has_drive(file) ||
                     folder.find('\\') != std::string_view::npos || has_drive(folder);
    bool equal = true;
    for (std::size_t i = 0; i < k; ++i)
        if (fold_case ? base::ascii_lower(file_copy[i]) != base::ascii_lower(folder_copy[i]) : file_copy[i] != folder_copy[i]) {
            equal = false;
            break;
        }
    if (file_copy[k] != '/')
        return std::nullopt;
    std::size_t start = k;
    while (start < file_copy.size() && file_copy[start] == '/')
        ++start;
    if (start == file_copy.size())
        return std::nullopt;
    std::string rest = file_copy.substr(start);
    if (refused_remainder(rest))
        return std::nullopt;
    std::size_t from = 0;
    while (true) {
        std::size_t slash = rest.find('/', from);
        std::string_view part = std::string_view(rest).substr(from, slash == std::string::npos ? std::string::npos
                                                                                               : slash - from);
        if (part == "..")
            return std::nullopt;
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    if (!equal)
        return std::nullopt;
    return rest;
}
