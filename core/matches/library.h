#pragma once
// The player's match library: one shared object over the matches folder ("index.json", one folder per match with
// its match file, the library's own demo copy and the notes), the reading queue that turns demos into matches, the
// most recently opened match files, and the two desktop ports it reads demos and folders through.
//
// Every piece of mutable data has its own lock, and each lock is a base::Locked: a holder that leaves by an
// exception poisons it and every later taker fails with "<name> lock poisoned". Jobs take the locks one at a time
// and for short steps only; no file is read or written while the match library lock is held. The one nesting is
// the index write of a released guard: the index writer lock, then the match library lock for the copy.
#include "core/matches/folder_looks.h"
#include "core/matches/index.h"
#include "core/matches/keyed_queue.h"
#include "core/matches/notes/notes.h"
#include "core/matches/reading_lock.h"
#include "core/matches/row_numbers.h"

#include "replay/demo_error.h"
#include "replay/match_header.h"
#include "replay/matches/overlay_points.h"
#include "replay/round_data.h"
#include "replay/store/match_file.h"
#include "replay/unpack.h"

#include "base/file.h"
#include "base/locked.h"
#include "base/log_repeats.h"
#include "base/result.h"
#include "base/run_digest.h"
#include "base/time.h"
#include "base/watch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace matches {

// A player's SteamID64.
using SteamId = std::uint64_t;

// The library's port for reading demos. The desktop's one converts the demo with the replay converter; it keeps no
// state and may be called from any thread.
class DemoReader {
public:
    virtual ~DemoReader() = default;
    virtual base::Result<replay::ConvertedMatch, replay::DemoError> read(const std::filesystem::path& demo,
                                                                        std::optional<SteamId> player) = 0;
    // A read whose tables may take at most `most_memory` bytes (below the reader's own budget, for a read run beside
    // others). A read refused for that budget alone, one the reader's own budget might take, sets `over_budget`. A
    // reader that holds no tables of its own reads as `read` does.
    virtual base::Result<replay::ConvertedMatch, replay::DemoError>
    read_within(const std::filesystem::path& demo, std::optional<SteamId> player, std::uint64_t most_memory,
                bool& over_budget)
    {
        (void)most_memory;
        over_budget = false;
        return read(demo, player);
    }
};

struct DemoCandidate {
    std::filesystem::path path;
    std::string name;
    std::uint64_t size = 0;
    // As the file system keeps it (base::write_time_of).
    base::Timestamp modified;
};

// A file whose name looks like a demo's and that was not taken, and why.
struct PassedOverFile {
    std::string reason;
    std::filesystem::path path;
};

// What a look at one folder found: whether it and its parent are folders, the demo candidates among its direct
// entries, and the entries the name test took that could make no candidate.
struct FolderListing {
    bool there = false;
    bool parent_there = false;
    std::vector<DemoCandidate> demos;
    std::vector<PassedOverFile> passed_over;
};

// The library's port for folders: the CS2 replays folders (computed once per run) and the user's downloads
// folder, and the listing of a folder's demos. All may be called from any thread.
class ReplayFolders {
public:
    virtual ~ReplayFolders() = default;
    virtual std::vector<std::filesystem::path> folders() = 0;
    virtual std::optional<std::filesystem::path> downloads_folder() = 0;
    // The folder's direct entries whose name `wanted` takes, made into candidates (no descent, links not taken; an
    // entry whose name is no UTF-8 text or that cannot be read is left out, and listed as passed over). May block as
    // long as the folder's disk does (a share that does not answer): the library calls it on a thread of its own with
    // a deadline.
    virtual FolderListing list(const std::filesystem::path& folder, const std::function<bool(const std::string&)>& wanted);
    // The demo's fingerprint (replay::fingerprint::fingerprint_demo), for the folder scan. May block as long as the
    // file's disk does; called on threads of their own, several at once.
    virtual base::Result<std::string, std::error_code> fingerprint(const std::filesystem::path& demo);
};

// How long a check of the folders waits for one folder's listing, for the demo fingerprints of one folder, and for
// the state of the demo files recorded in one folder; a folder past it is left out of that check and named.
inline constexpr std::chrono::milliseconds folder_answer_limit{5000};
// How long a check waits for one demo's fingerprint (at most its first 4 MiB and last 64 KiB read) on a folder that
// listed its entries, and so for the fingerprints of one folder read at once.
inline constexpr std::chrono::milliseconds fingerprint_answer_limit{30000};
// The demos of one folder a check fingerprints at once, each on a thread of its own, in one look waited for as long
// as one fingerprint: a folder that does not answer holds no more threads than these.
inline constexpr std::size_t fingerprints_at_once = 8;

// A reader that fails every read as unreadable with the cause "this launcher has no demo reader".
class NoDemoReader : public DemoReader {
public:
    base::Result<replay::ConvertedMatch, replay::DemoError> read(const std::filesystem::path& demo,
                                                                std::optional<SteamId> player) override;
};

// Lists no folder and names no downloads folder.
class NoReplayFolders : public ReplayFolders {
public:
    std::vector<std::filesystem::path> folders() override { return {}; }
    std::optional<std::filesystem::path> downloads_folder() override { return std::nullopt; }
};

// The match being read now.
struct CurrentRead {
    std::string id;
    std::string name;
    bool copying = false;
    std::uint64_t number = 0; // its place, from 1, among the demos read since the queue was last found empty
    bool operator==(const CurrentRead&) const = default;
};

// What a read copies out of its entry when it takes the match, before it lets go of the library lock.
struct ReadRequest {
    std::optional<SteamId> player;
    std::string id;
    std::string demo_path;
    bool ours = false;
    std::optional<std::string> source_match_id;
    bool was_ready = false;
    replay::Source source = replay::Source::other;
    // Its entry counted a read already begun and never ended (a read that may kill the launcher): it runs with no
    // other read beside it, so that it cannot take honest demos down with it.
    bool alone = false;
    // Its start is counted in the entry's `attempts` (on disk with the index).
    bool counted = false;
};

// A file's size and modification time (whole seconds, as `file_time` records them).
struct FileStamp {
    std::uint64_t size = 0;
    base::Timestamp modified;
    bool operator==(const FileStamp&) const = default;
};

// The stamps of the demo files fingerprinted, by this run's keyed digest of each file's path: a library of thousands
// found in the replays folders held each of their paths once more here. A plain hash let a path chosen to share
// another's be taken as known with that one's stamp, and its demo never entered.
class KnownFiles {
public:
    // The stamp the file had when it was last fingerprinted; none when it was not.
    std::optional<FileStamp> stamp_of(std::string_view path) const;
    void note(std::string_view path, const FileStamp& stamp);
    std::size_t size() const { return stamps_.size(); }

private:
    std::unordered_map<base::RunDigest, FileStamp, base::RunDigestHash> stamps_;
};

// The first place of each id in the index, so that the steps of a read and of a demo entered find their entry without
// a pass over a library of thousands. It follows entries added at the end by itself; any change it cannot follow
// (one not noted in the entry changes: an entry removed or moved, an id changed) makes it start again at the next
// lookup, as does a place that no longer holds the id it names.
class EntryPlaces {
public:
    // The first entry of the list with that id, as a pass from its start finds it; none when no entry has it.
    const Entry* find(const std::vector<Entry>& list, std::string_view id, std::uint64_t unknowns);

private:
    // Each id's first place as slots of (the id's hash, its place + 1; 0 for an empty slot) looked through from the
    // hash on, at most half of them taken: a map of the ids held a copy of each, some 100 bytes a match.
    static std::uint32_t hash_of(std::string_view id);
    void follow(const std::vector<Entry>& list);
    void grow(std::size_t count);
    void clear();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> slots_;
    std::size_t taken_ = 0;
    std::size_t followed_ = 0; // the entries before this place are in slots_
    std::optional<std::uint64_t> unknowns_; // the entry changes' count when first_ was started
};

// The places of the entries by the demo file each stands for, so that a check of the folders finds the entries of a
// file it lists without a pass over a library of thousands for each file it does not know: an entry of a demo found
// outside the library by the demo's path, one of the library's own copy by its name. Like EntryPlaces it follows
// entries added at the end by itself and starts again after a change the entry changes did not follow; an entry
// changed in place is told with `noted`.
class EntryFiles {
public:
    // The places, rising, of the entries whose demo lies at `text` outside the library (`ours` false), or whose
    // demo is the library's own copy and whose name is `text` (`ours` true).
    std::vector<std::size_t> find(const std::vector<Entry>& list, bool ours, std::string_view text,
                                  std::uint64_t unknowns);
    // The entry at `place` changed in place.
    void noted(const std::vector<Entry>& list, std::size_t place, std::uint64_t unknowns);
    // How many entries the lookups compared with the file they looked for.
    std::uint64_t compared() const { return compared_; }

private:
    // Slots of (the key's hash, the place + 1; 0 for an empty slot) looked through from the hash on, at most half of
    // them taken. An entry changed in place gets a slot for its key as it now is beside the one it had: a lookup
    // compares the entry a slot names, and passes over one whose key is no longer the one looked for.
    static std::uint32_t hash_of(bool ours, std::string_view text);
    static std::uint32_t hash_of(const Entry& entry);
    void add(const std::vector<Entry>& list, std::size_t place);
    void grow(std::size_t count);
    void clear();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> slots_;
    std::size_t taken_ = 0;
    std::size_t followed_ = 0; // the entries before this place have their slots
    std::optional<std::uint64_t> unknowns_; // the entry changes' count when the slots were started
    std::uint64_t compared_ = 0;
};

// Which entries each change of the library changed (added, changed in place or removed), by the revision it rose to:
// the match list's joined rows follow the changes made since the revision they were joined at, rather than copying
// and joining the whole library again. It reaches back only so far: past `most` names, after a change that did not
// name its every entry, and after one that may have changed every entry's view, it starts again from that revision.
class EntryLog {
public:
    static constexpr std::size_t most = 512;

    // The entry of this id changed, or went, in the change under way.
    void noted(std::string id);
    // The change under way ends at `revision`; `unknowns` is the entry changes' count of changes they did not follow.
    void ended(std::uint64_t revision, std::uint64_t unknowns);
    // The removal of a noted entry is one of the changes the entry changes do not follow (the entries after it
    // moved up): called with their count before and after it, so that it alone does not make the log start again.
    void removed(std::uint64_t unknowns_before, std::uint64_t unknowns_after);
    // Every entry may have changed in the change under way.
    void everything() { whole_ = true; }
    // The ids of the entries changed after `revision`, each once, in the order of their last change; none when the
    // log does not reach back that far.
    std::optional<std::vector<std::string>> since(std::uint64_t revision) const;

private:
    std::uint64_t from_ = 0; // every entry changed after this revision is named in changed_
    std::vector<std::pair<std::uint64_t, std::string>> changed_; // (the revision it changed at, its id), rising
    std::vector<std::string> pending_;
    std::uint64_t unknowns_ = 0; // of the entry changes, as this log accounted for them
    bool whole_ = false;
};

// What the match library lock guards.
struct LibraryData {
    Index index;
    std::optional<SteamId> player; // the signed-in player of this run
    KeyedQueue<std::string> queue; // ids to read
    // The reads taken and not yet recorded, in the order they were taken (the order their ends are recorded in):
    // the first is the one the page names, the others count as waiting until they end.
    std::vector<CurrentRead> under_way;
    // The read taken when the one before it ended, in the same change: its start is in the index already, and the
    // next call of the reading worker reads it.
    std::optional<ReadRequest> next_read;
    // Matches whose last read beside others was refused for its share of the memory: each is read next alone, with
    // the reader's whole budget.
    std::set<std::string, std::less<>> read_alone;
    // Matches whose read was left behind waiting on a file that did not answer, until that read comes back: none of
    // them is queued again for its passing cause meanwhile, which would leave one more reader waiting on the file.
    std::set<std::string> left_behind;
    std::uint64_t run_reads = 0; // demos taken for reading since the queue was last found empty and none was under way
    KnownFiles known_files; // demo path -> stamp when fingerprinted
    std::map<std::string, FileStamp> settling_files; // young files seen once
    // What the last scan said of the files it passed over; a scan that passes over the same says nothing again.
    std::vector<std::string> passed_over_said;
    std::uint64_t revision = 0;
    std::optional<base::Timestamp> last_scan;
    bool dirty = false; // changed since the last write began: the end of the guard writes the index
    // Why the last write of the index failed, while the index on disk lags behind the one held here; the next
    // change (or a save that asks again) writes the whole index once more.
    std::optional<std::string> unsaved;
    // An index write worked after one failed: room was made, or the disk came back. The next check queues again every
    // match whose save was refused.
    bool wrote_again = false;
    // The failed match queued again to see whether its cause has passed, while its read is due; and the last one so
    // queued, so that the next trial takes the one after it.
    std::optional<std::string> trial;
    std::string last_trial;
    // The matches whose save was refused, in the order refused, kept beside the index: a write that works brings them
    // back without a pass over a library of thousands at each read's end. An id stays until it is brought back; what
    // its entry has become meanwhile is looked at then.
    KeyedQueue<std::string> refused_saves;
    // Those a write brought back, until their read ends: one refused again while the disk takes the others' writes
    // has a cause of its own, and waits for the checks' trials rather than coming back after every other read.
    std::set<std::string, std::less<>> brought_back;
    std::uint64_t passing_looked_at = 0; // entries looked at for a failure that passes: what that work grows with
    EntryTexts entry_texts; // the entries' texts of the last write, reused for those that did not change
    EntryChanges entry_changes; // which entries changed since those texts were made, where that is known
    EntryPlaces entry_places;
    EntryFiles entry_files;
    EntryLog entry_log;
};

using RoundCache = std::unordered_map<std::uint64_t, std::shared_ptr<const replay::RoundData>>;

// A match file held open: its header, and the rounds read from it so far by their position in the header.
struct OpenedMatch {
    OpenedMatch(std::string id, std::shared_ptr<const replay::MatchHeader> header)
        : id(std::move(id)), header(std::move(header))
    {
    }
    const std::string id;
    const std::shared_ptr<const replay::MatchHeader> header;
    base::Locked<RoundCache> rounds{"opened rounds"};
};

struct OverlayCache {
    std::uint64_t revision = 0;
    std::shared_ptr<const OverlayPoints> points;
};

struct MadeRow; // list_view.h

// When each row of the match list last changed as the list page draws it: the page's script asks for the rows
// changed since the stamp it was drawn at, instead of loading the whole page again while demos are read.
struct ListRowStamps {
    std::uint64_t revision = 0; // rises once for every drawing in which some row changed
    // stamp_key(key) -> (digest, revision): the keys' digests rather than copies of them, some 60 bytes a row less.
    std::unordered_map<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>> rows;
    // The rows last drawn, while a list holds them: drawn again, none of them changed.
    std::weak_ptr<const void> drawn;
    // The rows last stamped, in order, each beside its stamp's revision, and what holds them. Lists built one after
    // the other share the rows that did not change, so a row found here as the very row (held, so its address names
    // no other) stands at its stamp without a look by its key.
    std::vector<const MadeRow*> drawn_rows;
    std::vector<std::uint64_t> drawn_stamps;
    std::shared_ptr<const void> drawn_held;
};

// The digest a row's stamp is kept by: 64 bits of the run's keyed digest of the key, so that two rows of a list of
// thousands share no stamp, nor a key chosen to meet another's (a demo's name, a reported match's id) takes its stamp.
inline std::uint64_t stamp_key(std::string_view key)
{
    return base::run_digest(base::ByteView(key)).low;
}

// How far a library opened behind the first pages has come with its index: its entries gone through, of those it
// holds (both 0 while the file is read and parsed).
struct OpeningProgress {
    std::uint64_t read = 0;
    std::uint64_t total = 0;
    bool operator==(const OpeningProgress&) const = default;
};

struct BuiltList;  // list_chunks.h
struct JoinedRows; // joined_rows.h

class Library {
public:
    Library(std::optional<std::filesystem::path> folder, Index index, std::deque<std::string> queue,
            std::shared_ptr<DemoReader> reader, std::shared_ptr<ReplayFolders> folders);
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    // Removes the index file the last write kept as the next one's temporary: no write follows it in this run.
    ~Library();

    const std::optional<std::filesystem::path>& folder() const { return folder_; }
    DemoReader& reader() const { return *reader_; }
    ReplayFolders& replay_folders() const { return *folders_; }
    // The same port, for a look that may outlive the library (one at a folder that does not answer).
    std::shared_ptr<ReplayFolders> shared_replay_folders() const { return folders_; }

    // The folder of a match when the library has a folder and the id can name one.
    std::optional<std::filesystem::path> match_folder(std::string_view id) const;

    // While its index is read on a worker of its own (open_library_behind): how far that has come. None once the
    // library is open; nothing takes its lock before.
    std::optional<OpeningProgress> opening() const;
    // Returns once the library is open: at once for one opened in place.
    void wait_opened() const;
    // For a wait that holds no thread (library_opened): false when the library is open; else `wake` is kept under
    // `key` and called once as the library opens, under the lock forget_wake takes, so that the two never run at once.
    bool wake_when_opened(const void* key, std::function<void()> wake) const;
    void forget_wake(const void* key) const;
    // The waits for the index's read under way, of either kind.
    std::size_t waits_for_opening() const;

    base::Locked<LibraryData> data{"match library"};
    base::Locked<std::deque<std::shared_ptr<OpenedMatch>>> opened{"opened matches"};
    base::Locked<std::map<std::string, std::vector<notes::Note>>> notes_cache{"notes"};
    base::Locked<OverlayCache> overlay{"overlay"};
    base::Locked<ListRowStamps> row_stamps{"list row stamps"};
    // The numbers the list's page names its rows by.
    base::Locked<RowNumbers> row_numbers{"list row numbers"};
    // The match list as last built for a page or its changed rows: the chunks the page asks for after it are cut
    // from it while the library stays at its revision, rather than each joining the whole list again.
    base::Locked<std::shared_ptr<const BuiltList>> built_list{"built match list"};
    // The library joined with the reported matches as the last list was built from them; the lists built while
    // neither changed share it.
    base::Locked<std::shared_ptr<const JoinedRows>> joined_rows{"joined match rows"};
    // True while the list is built ahead of the first visit: a visit that comes meanwhile waits for it and takes it,
    // rather than joining and making the same thousands of rows beside it.
    base::Watch<bool> making_list_ahead{false};
    // The lists begun for a page, its changed rows or a chunk, in order; the one kept is the last begun.
    std::atomic<std::uint64_t> list_builds{0};
    // Held across a write of the index; what one write of the file passes on to the next.
    base::Locked<base::KeptFile> index_writer{"index writer"};
    // The writes of the index begun in this run (each a file written and synced to the disk).
    std::atomic<std::uint64_t> index_writes{0};
    // A disk that stays full fails every write of the index: one line for the first, a count when one works again.
    base::RepeatedEvent index_write_failures{spdlog::level::err,
                                             "matches.index: the match library's index could not be written"};
    // The checks' looks at folders that may not answer.
    FolderLooks folder_looks;
    // How long a check waits for the fingerprints of a folder's demos read at once.
    std::chrono::milliseconds fingerprint_wait{fingerprint_answer_limit};
    // Held across one reading pass (many jobs); no job takes it.
    ReadingLock reading;
    // True while a demo pick (the file dialog and the hand-over of its files) is under way: set and read with one
    // exchange, so that at most one pick runs at a time.
    std::atomic<bool> picking{false};
    // True while the folders are looked at again for demos a check found still being written; set and read with
    // one exchange, so that one such round runs at a time. The Matches page counts it as the library's work.
    std::atomic<bool> looking_again{false};
    // Set as the launcher ends (matches::end_reads): a reading pass waits only a short while for a read that does not
    // run, rather than holding the end for as long as a disk that does not answer.
    std::atomic<bool> ending{false};
    // Counts the matches whose file was found damaged when opened and that were sent back to be read from their
    // demo: the page that met the damage starts the reading pass at once when the count moved under its job.
    std::atomic<std::uint64_t> sent_back{0};

    // For open_library_behind: the library is opening from here on, the counts of its index's read in `reading`;
    // then the index read and the queue made of it take the place of the empty ones, and the library is open.
    IndexReading& begin_opening();
    void open_with(Index index, std::deque<std::string> queue);
    // The opening failed: the library is open and empty for this run, and never writes its index over the one on
    // disk, which it did not read.
    void open_failed();
    bool writes_index() const { return folder_ && !not_read_.load(); }
    // The worker that opens the library: the library's end waits for it, so that it never runs past what it uses
    // (the library, the log) at the end of a run.
    void keep_worker(std::thread worker) { worker_ = std::move(worker); }

private:
    std::thread worker_;
    mutable std::mutex opening_mutex_;
    mutable std::condition_variable opened_;
    bool opening_ = false;
    mutable std::size_t blocked_waits_ = 0;                                     // under opening_mutex_
    mutable std::vector<std::pair<const void*, std::function<void()>>> wakes_; // under opening_mutex_
    IndexReading reading_;
    std::atomic<bool> not_read_{false};

    const std::optional<std::filesystem::path> folder_;
    const std::shared_ptr<DemoReader> reader_;
    const std::shared_ptr<ReplayFolders> folders_;
};

// The match library lock held for one short step. Its release ends the operation: when this guard changed the data
// and the library has a folder, "index.json" is written outside the lock (with every change made since the last
// write began), writes following each other in the order their copies were taken. A guard that changed nothing (a
// look-up, the page's status) writes nothing: a change it finds pending is written by the guard that made it, whose
// end waits for the write under way, and the look-up does not wait with it.
class LibraryGuard {
public:
    LibraryGuard(const LibraryGuard&) = delete;
    LibraryGuard& operator=(const LibraryGuard&) = delete;
    ~LibraryGuard();

    LibraryData& operator*() const { return **held_; }
    LibraryData* operator->() const { return &**held_; }
    Library& library() const { return library_; }
    bool held() const { return held_ != nullptr; }

    // Releases now, writing the index when due. Fails with the reason when the index on disk does not hold what
    // the guard saw (this write or an earlier one failed); later releases do nothing and succeed.
    base::Result<void, std::string> release();

private:
    friend LibraryGuard lock_library(Library& library);
    friend void mark_noted_changed(LibraryGuard& guard);
    friend bool write_again(LibraryGuard& guard);
    friend void follow_pending_write(LibraryGuard& guard);
    friend void leave_write_to_next(LibraryGuard& guard);
    LibraryGuard(Library& library);

    Library& library_;
    std::unique_ptr<base::Locked<LibraryData>::Guard> held_;
    int exceptions_at_start_;
    bool changed_ = false; // this guard asked for the index to be written
};

// Waits for the match library lock; throws base::PoisonedLock on a poisoned one.
LibraryGuard lock_library(Library& library);

// After a change under the guard: the revision rises, and the index is due to be written when there is a folder.
// Any entry may have changed: the write compares them all.
void mark_changed(LibraryGuard& guard);
// The same after a change whose every changed entry was noted with note_changed (entries added at the end need no
// note): the write compares only those.
void mark_noted_changed(LibraryGuard& guard);
// The entry, one of the index's, changed where it stands or was added at the end.
void note_changed(LibraryGuard& guard, const Entry& entry);
// The entry of the id is about to be taken out of the index (the caller takes it out): the entries after it move up.
void note_removed(LibraryGuard& guard, std::string id);
// The first entry of the id in the index (the caller holds the guard), none when there is none.
Entry* find_entry(LibraryData& data, std::string_view id);
// When the last write of the index failed: the guard's end writes it again although nothing changed. True then.
bool write_again(LibraryGuard& guard);
// For a step that must follow on disk a change another guard made: the guard's end writes that change when it is
// still pending, as a guard that changed the data does.
void follow_pending_write(LibraryGuard& guard);
// The guard's end leaves its change unwritten, for a guard that follows in the same step to write with its own
// (follow_pending_write): several changes of one step then cost one write of the index.
void leave_write_to_next(LibraryGuard& guard);

// The index write of a released guard's step (public for the guard and for the start-up's first save). Fails with
// the reason when the index on disk lags behind the one held: this write failed, or the one that took the changes
// before it did.
base::Result<void, std::string> write_index(Library& library);

// The entries' texts made ahead of the index's first write since the start, from a copy and off the library lock,
// for that write to serialise only the entries that differ from them. Without it the first change after a start
// (the player noted at the first visit of a page) serialises every entry of the library under its lock. Kept only
// while no write made texts meanwhile.
void make_entry_texts_ahead(Library& library);

// --- lookups (short steps under the guard; none changes the library) ---

struct CopyUsage {
    std::uint64_t used_bytes = 0;
    std::uint64_t budget_bytes = 0;
    std::uint64_t copies = 0;
    bool operator==(const CopyUsage&) const = default;
};

struct LibraryStatus {
    std::optional<CurrentRead> current;
    std::uint64_t queued = 0;
    std::uint64_t revision = 0;
    std::optional<base::Timestamp> last_scan;
};

std::optional<SteamId> last_player(Library& library);
bool is_source_gone(Library& library, replay::Source source, std::string_view source_match_id);
// Whether the player forgot the match `source_match_id` of `source`: forgetting an entry whose source is known also
// lists `forgotten_source_id` of it among the forgotten ids, so that a download can be refused before anything of
// the demo is fetched, and so that this outlives the run.
bool is_forgotten(Library& library, replay::Source source, std::string_view source_match_id);
// A match id that stands for a source's match: the first 16 bytes of the SHA-256 digest of the source's wire name,
// a line feed and the source's match id, in lower-case hexadecimal. A digest of other input than a demo's
// fingerprint, so it names no match folder.
std::string forgotten_source_id(replay::Source source, std::string_view source_match_id);
// (map, count of the player's own ready matches on it), highest count first, then by name.
std::vector<std::pair<std::string, std::uint64_t>> maps_in_library(Library& library);
std::optional<Entry> entry_view(Library& library, std::string_view id);
CopyUsage copy_usage(Library& library);
LibraryStatus library_status(Library& library);
Settings settings(Library& library);
// The demo's path below the first replays folder it lies in, with "/" separators.
std::optional<std::string> demo_found_in(Library& library, std::string_view id);

// The file's path below the folder with "/" separators; none when it does not lie below it.
std::optional<std::string> path_below_folder(std::string_view file, std::string_view folder);

// --- selections (the caller holds the guard) ---

// The copy of an entry that pages see: a match read for another player than the signed-in one shows no findings.
Entry entry_view_of(const Entry& entry, std::optional<SteamId> player);
// The views of every entry, in library order.
std::vector<Entry> entry_views(const LibraryGuard& guard);
// The copy of an entry the match list's rows are made of: its view without the demo's path, which no row shows and
// which a library of thousands held once more in every row.
Entry row_entry_of(const Entry& entry, std::optional<SteamId> player);
std::vector<Entry> row_entries(const LibraryGuard& guard);
std::vector<std::pair<std::string, std::string>> reread_candidates(const LibraryGuard& guard,
                                                                   std::optional<SteamId> player);
struct OverlayCandidate {
    std::string id;
    base::Timestamp file_time;
    bool own = false;
};
std::vector<OverlayCandidate> overlay_candidates(const LibraryGuard& guard, std::string_view map);

// --- adding demos ---

// Fails with the metadata's error, or with invalid input "not a file with a readable name".
base::Result<DemoCandidate, std::error_code> demo_candidate(const std::filesystem::path& path);
// Records the candidate under the id (the caller holds the guard); true when the index changed.
bool enter_demo(LibraryGuard& guard, const std::string& id, const DemoCandidate& candidate, bool by_user,
                bool has_match_file, bool demo_missing);
void queue_for_reading(LibraryData& data, const std::string& id, bool front);
bool demo_missing(Library& library, const std::string& id);
bool has_match_file(Library& library, const std::string& id);

// --- the signed-in player ---

// Notes the player; gives the number of matches queued again because they were read for someone else.
std::uint64_t set_player(Library& library, std::optional<SteamId> player);

// --- opened matches, rounds and notes ---

void forget_opened(Library& library, std::string_view id);
std::shared_ptr<OpenedMatch> open_match(Library& library, const std::string& id);
std::shared_ptr<const replay::RoundData> read_round(Library& library, const std::string& id, std::uint64_t number);
std::shared_ptr<const replay::MatchHeader> header_for_pages(Library& library, const std::string& id);

// The match's notes; NoMatch when the library holds no such match, Unreadable while its notes on disk could not be
// read (they are left where they are).
base::Result<std::vector<notes::Note>, notes::NoteError> notes_of(Library& library, const std::string& id);
// Whether the match's notes were once found broken and lie aside (notes::kept_aside of its folder).
bool notes_kept_aside(const Library& library, const std::string& id);
base::Result<std::vector<notes::Note>, notes::NoteError> add_note(Library& library, const std::string& id,
                                                                  const notes::NewNote& note);
base::Result<std::vector<notes::Note>, notes::NoteError> delete_note(Library& library, const std::string& id,
                                                                     std::uint32_t note_id);
// With the notes lock held. Fails, with the reason, while the match's notes on disk could not be read (see
// notes::read_notes_kept): a change would replace notes that were never read, and a list would hide that they exist.
base::Result<std::vector<notes::Note>, std::string> load_notes(
    Library& library, std::map<std::string, std::vector<notes::Note>>& cache, const std::string& id);
base::Result<std::vector<notes::Note>, std::string> store_notes(
    Library& library, std::map<std::string, std::vector<notes::Note>>& cache, const std::string& id,
    std::vector<notes::Note> list);

inline constexpr std::size_t overlay_match_limit = 200;
std::shared_ptr<const OverlayPoints> overlay_points(Library& library, const std::string& map);

// --- copies, budget, forgetting ---

// No file of fewer bytes than a demo's magic ("PBDEMS2\0") or a packed stream's header is a demo.
inline constexpr std::uint64_t smallest_demo = 8;
// No demo file, packed or not, is larger than any demo unpacks to.
inline constexpr std::uint64_t largest_demo = replay::unpack::unpacked_limit;

// Copies the demo into the match's folder ("demo.dem.zst" compressed, or a packed demo byte for byte); the
// finished copy's record, or the error's text (logged by the caller's step).
base::Result<DemoFile, std::string> copy_demo_in(Library& library, const std::string& id,
                                                   const std::filesystem::path& demo);
using CopyDrops = std::vector<std::pair<std::string, std::string>>; // (match id, copy path)
CopyDrops plan_budget_drops(LibraryGuard& guard);
void drop_copies(Library& library, const CopyDrops& drops);
// The end of a plan, once the guard that made it is released: the copies go when the index that marks them gone
// is on disk (`written`); otherwise they stay and count again, so that the index on disk never names a copy that
// is not there.
void drop_planned_copies(Library& library, const CopyDrops& drops, const base::Result<void, std::string>& written);
// Fails with the reason when the index holding the settings could not be written; the settings stay in effect for
// this run, no copy is dropped for them, and the next change (or the same save again) writes them once more.
base::Result<void, std::string> save_settings(Library& library, std::uint64_t budget_bytes, bool watch_downloads);

enum class Forgetting {
    forgotten,
    not_found,
    // Off the list for this run, but the index could not be written: its files stay, and the next change (or the
    // same forget again) writes the index once more.
    not_saved,
};
Forgetting forget_match(Library& library, const std::string& id);
void remove_match_files(Library& library, const std::string& id);
void mark_source_gone(Library& library, replay::Source source, const std::string& source_match_id);

// --- reading ---

struct MatchSummary {
    std::string map;
    std::optional<std::string> source_match_id;
    replay::Source source = replay::Source::other;
    bool mine = false;
    std::array<std::uint32_t, 2> score{};
    std::optional<bool> won;
    std::uint32_t rounds = 0;
    std::optional<std::uint32_t> kills;
    std::optional<std::uint32_t> deaths;
    std::optional<std::uint32_t> assists;
};
MatchSummary summarize_match(const replay::MatchHeader& header);
// The error codes of a match whose demo was not at fault: its saved match file is damaged and its demo gone, or it
// was read but its match could not be saved (a full disk).
inline constexpr std::string_view damaged_code = "match.damaged";
// A match waiting to be read, or being read, because its saved file was found damaged.
inline bool read_again_damaged(const Entry& entry)
{
    return (entry.state == State::queued || entry.state == State::reading) && entry.error == damaged_code;
}
inline constexpr std::string_view not_saved_code = "match.not_written";
// A read refused the memory it asked for (the system's refusal, not a budget the demo went past).
inline constexpr std::string_view no_memory_code = "match.no_memory";
// A failed match whose cause was not its demo's and passes: its match could not be saved (a full, read-only or failing
// disk), its demo file could not be read (a failing disk, a share gone a moment), or the memory was refused. A demo
// that is damaged, cut off or of another game stays failed.
bool failed_for_a_passing_cause(const Entry& entry);
enum class ReadAgain {
    trial,         // one, in turn, while nothing says the cause has passed: a disk that stays full costs one read a check
    refused_saves, // every match whose save was refused: a write worked again. It says nothing of a demo's file that
                   // could not be read, nor of the memory.
};
// Queues again the matches failed for a passing cause whose demo is there (the caller holds the guard and marks the
// change noted); gives how many were queued.
std::uint64_t read_again_passing(LibraryGuard& guard, ReadAgain how);
// The end of a read of this match, with its entry as the end left it: a save refused is kept for the next write that
// works, unless a write brought it back.
void note_save_outcome(LibraryData& data, const Entry& entry);
// The entry's demo, gone, is there again: a refused save passed over meanwhile is kept for the next write that works.
void note_demo_back(LibraryData& data, const Entry& entry);
// The refused saves kept beside the index, from the index as it was read.
void seat_refused_saves(LibraryData& data);
// The entry's error code of a failed read ("demo.unreadable", ...).
std::string demo_error_code(const replay::DemoError& error);

// One read in three steps, so that several can be under way at once with their ends recorded in the order they were
// taken. The take marks the entry as read (its start written with the index) and puts it among the reads under way;
// none when the queue holds nothing to take now (empty, or its first match is being read already). The read runs
// the reader with no lock held, writes the match file and makes the copy. The record fills the entry from what the
// read came to; with `take_after` it takes the next read in the same write of the index. A take with `count` counts
// the read's start in the entry's `attempts` at once; one without leaves that to `begin_read`, for a read that may
// wait before it begins: only a read that began counts against its demo at the next start. A match whose entry
// counts a read begun already is taken only while no other read is under way.
struct ReadOutcome {
    std::optional<MatchSummary> summary;
    std::optional<replay::DemoError> reason;
    std::optional<std::string> unsaved; // read, but its match could not be saved: why
    bool no_memory = false; // the reader was refused the memory it asked for
    std::optional<DemoFile> copy;
    // Refused for the share of the memory it was read with alone: it is read again, alone.
    bool over_budget = false;
};
// Without `write` the take's change is left for the next guard of the step to write with its own (begin_reads), so
// that the reads a pass gives out at once cost one write of the index, not one each.
std::optional<ReadRequest> take_read(Library& library, bool count = true, bool write = true);
// Counts the starts of reads taken without counting, in one change written with the index (and with the takes and ends
// left for it to write) before the reads begin; the write's outcome.
base::Result<void, std::string> begin_reads(Library& library, const std::vector<ReadRequest*>& requests);
// With `most_memory` the read's tables are held to that many bytes; a read refused for it alone comes back
// `over_budget` with nothing else done (no match file, no copy, no note). `demo_read` is told once the reader is done
// with the demo, whatever it came to (the memory refused included), before its match is saved and the demo copied;
// `copying` is told what the read came to, its match saved, just before the demo is copied in (a read with no copy
// to make does not tell it).
ReadOutcome read_taken(Library& library, const ReadRequest& request,
                       std::optional<std::uint64_t> most_memory = std::nullopt,
                       const std::function<void()>& demo_read = {},
                       const std::function<void(const ReadOutcome&)>& copying = {});
void record_read(Library& library, const ReadRequest& request, const ReadOutcome& outcome, bool take_after,
                 bool count_next = true);
// The ends of several reads, in the order they were taken, recorded as record_read records each, in one write of the
// index (and the next read taken with them when `take_after`).
void record_reads(Library& library, const std::vector<std::pair<const ReadRequest*, const ReadOutcome*>>& ends,
                  bool take_after, bool count_next = true);
// The same in three steps, so that the ends go to the disk in the write that also holds the starts of the reads given
// out after them: the ends recorded in memory with their write left pending, what must wait for that write (the
// copies the budget drops, the files of matches forgotten while they were read), then, once the write that took them
// is done (write_recorded where nothing else writes), what waited for it.
struct RecordedEnds {
    CopyDrops drops;
    std::vector<std::string> forgotten;
    bool recorded = false;
};
RecordedEnds record_reads_unwritten(Library& library,
                                    const std::vector<std::pair<const ReadRequest*, const ReadOutcome*>>& ends,
                                    bool take_after, bool count_next = true);
base::Result<void, std::string> write_recorded(Library& library);
void finish_recorded(Library& library, const RecordedEnds& ends, const base::Result<void, std::string>& written);
// A read that died between its take and its record leaves the reads under way; its entry stays as its take left it,
// as after a stop, for the next start to read it again.
void drop_read(Library& library, const std::string& id);
// Reads taken but never begun (those given in the order they were taken, and the one an end took for the next read)
// go back to the front of the queue in their order, their entries as they were before the take.
void give_back_reads(Library& library, const std::vector<ReadRequest>& unbegun);
// A read refused for its share of the memory goes back to the front of the queue, its entry as before its take, to be
// read next alone.
void read_again_alone(Library& library, const ReadRequest& refused);

// Reads the next queued demo; false when the queue held nothing to read.
inline bool read_next_demo(Library& library)
{
    auto taken = take_read(library);
    if (!taken)
        return false;
    try {
        record_read(library, *taken, read_taken(library, *taken), true);
    } catch (...) {
        // Left among the reads under way, it would hold its match back should the match be queued again.
        drop_read(library, taken->id);
        throw;
    }
    return true;
}

// --- scans and added files ---

struct AddNotADemo {
    std::string to_string() const { return "the file's name is not a demo's"; }
};
// Shorter than a demo's first bytes: an empty file, or one cut off at its start.
struct AddTooShort {
    std::string to_string() const { return "the file is too short to be a demo"; }
};
struct AddFailed {
    std::string text;
    std::string to_string() const { return "the file could not be opened: " + text; }
};
// The library holds `most_matches` already; nothing was changed.
struct AddLibraryFull {
    std::string to_string() const
    {
        return "the library holds " + std::to_string(most_matches) + " matches, the most it keeps";
    }
};
using AddError = std::variant<AddNotADemo, AddTooShort, AddFailed, AddLibraryFull>;
std::string to_string(const AddError& error);

// What one look at the folders found: the matches it entered, and the demos it left for a later look because they
// are still being written (changed a moment ago, or since the look before).
struct FolderCheck {
    std::uint64_t entered = 0;
    std::uint64_t settling = 0;
    std::uint64_t left_out = 0; // new demos not entered because the library is full
    bool full = false; // the library held the most matches it keeps as the check ended
    // Replays folders whose game folder is gone as well (CS2 uninstalled, its drive unplugged): no demo can be there,
    // and a check that found nothing says so rather than that there was nothing new.
    std::uint64_t games_gone = 0;
    // Matches whose read failed for a cause that passes, queued again.
    std::uint64_t read_again = 0;
    // The folders that did not answer within their limit (or still had not since an earlier check), left out.
    std::vector<std::string> not_answering;
};
// Scans the replays folders and, when allowed, the downloads folder.
FolderCheck check_folders(Library& library, std::optional<SteamId> player);
// check_folders' number of matches entered.
std::uint64_t scan_folders(Library& library, std::optional<SteamId> player);
// Takes one file the user gave; the match id (also for a file the library holds already).
base::Result<std::string, AddError> add_demo_file(Library& library, const std::filesystem::path& path,
                                                  std::optional<SteamId> player);

// --- opening ---

// Reads the index, tidies and reconciles the folder, queues what must be read and saves what changed. Without a
// folder: an empty library in memory. Never fails.
std::shared_ptr<Library> open_library(std::optional<std::filesystem::path> folder,
                                      std::shared_ptr<DemoReader> reader, std::shared_ptr<ReplayFolders> folders);
// The same with the file work on a worker of its own: the library comes back at once, empty and opening, and every
// taker of its lock waits until the index is read and in place, while the pages that can say so show how far that
// has come. `hold`, when given, runs on the worker before the index is read (a test's way to keep it unread). The
// library owns the worker and its end waits for it. A worker that cannot be started (`start`, which starts the
// thread, fails; a test's way to refuse it) leaves the library to open in place, before this returns.
using WorkerStart = std::function<std::thread(std::function<void()>)>;
std::shared_ptr<Library> open_library_behind(std::optional<std::filesystem::path> folder,
                                             std::shared_ptr<DemoReader> reader, std::shared_ptr<ReplayFolders> folders,
                                             std::function<void()> hold = {}, WorkerStart start = {});
// Removes "<name>.tmp-<digits>" leftovers of the library's own files, and the replaced index a run that was
// stopped before its end kept for its next write.
void sweep_temp_files(const std::filesystem::path& folder);
// Where the match's own copy lies now, when the recorded name is a copy's name.
std::optional<std::filesystem::path> own_copy_path(const std::filesystem::path& folder, std::string_view id,
                                                   const std::string& recorded);

} // namespace matches
