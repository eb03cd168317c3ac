#pragma once
// The reading pass's crew: several queued demos read at once, each on a thread of its own set below the threads that
// answer the pages, as many as the cores the process may use and the memory left under the launcher's ceiling take.
// Beside others, a read whose demo is read gives its place to the next read while it saves its match, its memory
// still counted against the reads started beside it.
// Each read's end is recorded in the order the reads were taken, so that the index on disk, the entries, the copies
// the budget drops and the pages go through the states they go through when the demos are read one after another;
// only the starts of the reads under way come earlier.
#include "core/matches/library.h"
#include "replay/demo/player_samples.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <time.h>

namespace matches {

// The most resident memory the launcher keeps to while it reads.
inline constexpr std::uint64_t launcher_memory_ceiling = std::uint64_t{1} << 30;
// Reads at once at most, whatever the machine: past this the disk, not the cores, sets the pace.
inline constexpr std::size_t most_readers = 16;
// How much lower than the pages the readers run (added to the process's niceness, up to the lowest there is).
inline constexpr int reader_lowering = 10;
// The reads taken and not yet recorded at most, per reader: a read that ended after a younger one waits for the
// older ones' ends to be recorded, and one whose demo is read saves its match, while its place goes to the next read.
// Bounded, so that a long read does not leave every demo behind it read and unrecorded (each of which a kill would
// leave to be read alone at the next start). It bounds the reads' threads too: one a reader reads its demo, and with
// those saving beside them, `taken_per_reader` a reader run at most (each save's compression has helpers of its own).
inline constexpr std::size_t taken_per_reader = 2;

// What a read takes at its peak beyond the launcher's own memory: a plain demo is read in step with the walk over its
// frames and never held whole, so its peak grows with what it makes (the match and its file's text), at most
// `plain_peak_ratio` parts of the demo's size in 8, and `plain_peak_floor` for the reader's tables, buffers and the
// packer's window (the whole road, read, conversion and match file, peaked 28, 41 and 75 MB over the launcher's own for
// writer-made demos of 19, 44 and 88 MB; planned 62, 79 and 114 MiB). A packed demo is unpacked whole first: the bytes
// its zstd frames say they unpack to, every one of them (the decoder holds each frame to what it said), are held
// besides, with what its decoder keeps while it unpacks (`replay::unpack::most_decoder_bytes`: a zstd window at its
// limit, whatever the frames say), and one that does not say (another packing, a frame that does not tell, a frame
// cut off, more than `most_packed_pieces` frames and blocks to step over) is planned at the most any demo unpacks
// to, so that it is read with no other read. The plan is a measure of
// honest demos; a hostile one could take its reader's whole budget (`cs2_demo::memory_ceiling`), so a read beside
// others holds its reader's tables to its plan, and one refused for that alone is read again alone, with the whole
// budget, once the reads beside it ended. The resident size a read is started beside holds the next ones back besides.
inline constexpr std::uint64_t plain_peak_ratio = 6;
// The frames and blocks of a packed demo stepped over to add up what its frames tell, each a read of its header: a
// demo at the most any demo unpacks to is some 8,200 blocks of zstd's 128 KiB.
inline constexpr std::size_t most_packed_pieces = 65536;
inline constexpr std::uint64_t plain_peak_floor = std::uint64_t{48} << 20;

// How long a read may go without running (its thread used no processor time: it waits on a disk or a share that does
// not answer) before the pass leaves it behind: its entry fails for a cause that passes (its demo's file unreadable,
// or, its demo read already, its match unsaved), and the reads after it go on. The fingerprint's limit, which a read that waits on its disk meets first.
inline constexpr std::chrono::milliseconds stuck_read_limit = fingerprint_answer_limit;
// The same once the launcher ends (end_reads): a read that does not run holds the end no longer than this; its entry
// stays as read begun, for the next start to read it again.
inline constexpr std::chrono::milliseconds stuck_read_limit_at_end{2000};

struct CrewLimits {
    std::size_t readers = 1;
    // stuck_read_limit, and stuck_read_limit_at_end.
    std::chrono::milliseconds stuck_after = stuck_read_limit;
    std::chrono::milliseconds stuck_at_end = stuck_read_limit_at_end;
    // What the reads under way may take together beside what the process held when the pass began.
    std::uint64_t memory = 0;
    // The process's own resident bytes now, not the files it maps (none when not known): a read starts only while
    // they and its plan stay under the ceiling, so that memory the reads before it kept (or a demo that took more
    // than planned) holds it back.
    std::function<std::optional<std::uint64_t>()> resident;
    std::uint64_t ceiling = launcher_memory_ceiling;
};

// The reads at once of a pass on this machine at most: one per usable core (base::usable_cores), up to
// `most_readers`.
std::size_t readers_at_once();
// The limits of a pass that begins now: a reader per usable core, and the ceiling less what the process holds of its
// own now.
CrewLimits crew_limits();
// What a read of `demo` plans to take at its peak.
std::uint64_t planned_peak(const std::filesystem::path& demo);

// The launcher ends: the reading passes wait no longer than stuck_read_limit_at_end for a read that does not run.
void end_reads(Library& library);

class ReadingCrew {
public:
    ReadingCrew(std::shared_ptr<Library> library, CrewLimits limits);
    // Waits for the reads under way and records each (the last ones of a pass a failure or a stop ended).
    ~ReadingCrew();
    ReadingCrew(const ReadingCrew&) = delete;
    ReadingCrew& operator=(const ReadingCrew&) = delete;

    // Takes reads while places are free, starts those whose plan fits, in their order, then waits for the oldest
    // read under way and records its end; a read that ends meanwhile (beside others, one whose demo is read) frees
    // its place at once, for the next read to start in. False when nothing was under way and nothing could be taken. A read that
    // died (a poisoned lock) leaves the pass: the reads after it are waited for and recorded, and its failure is
    // thrown on.
    bool step();

private:
    struct Read {
        ReadRequest request;
        std::uint64_t plan = 0;
        bool started = false;
        bool done = false; // under the crew's mutex
        // Its demo read, its match still being saved: beside others its place goes to the next read while its plan
        // still counts (under the crew's mutex).
        bool demo_read = false;
        // What it came to, its match saved, once its demo's copy began (under the crew's mutex).
        std::optional<ReadOutcome> before_copy;
        // Left behind by the pass, its thread let go: what it comes to, should it ever end, is dropped.
        bool left_behind = false; // under the crew's mutex
        ReadOutcome outcome;
        std::exception_ptr failure;
        std::thread thread;
        // The processor time its thread had used when it was last seen to have moved, and when that was.
        std::optional<clockid_t> clock;
        std::chrono::nanoseconds used{0};
        std::chrono::steady_clock::time_point moved;
    };
    // What a read's thread touches: a thread left behind may outlive the crew.
    struct Shared {
        std::uint64_t planned = 0; // the plans of the reads started and not yet ended
        // The reads that ended or gave up their place so far, for the crew's wait to tell that one did.
        std::uint64_t ends = 0;
        std::mutex mutex;
        std::condition_variable ended;
    };

    // Starts the reads taken that fit, in their order, and takes more while places are free, starting each that
    // fits: their takes and starts go to the disk in one write of the index, before any of them begins.
    // With `pending`, ends recorded without their write are among what the write holds; none is due otherwise. The
    // write's outcome, when one was made.
    std::optional<base::Result<void, std::string>> give_out(bool pending = false);
    // Marks as started the reads taken that fit, in their order, up to the first that does not.
    std::vector<std::shared_ptr<Read>> choose_starts();
    // Those of them whose thread did not start are waiting again.
    void unchoose(const std::vector<std::shared_ptr<Read>>& chosen);
    // Counts their starts (written with the takes before it) and starts their threads.
    base::Result<void, std::string> begin_chosen(const std::vector<std::shared_ptr<Read>>& chosen);
    bool fits(std::uint64_t plan) const;
    // The reads taken that hold a reader's place: those still reading their demo and those waiting to start (under
    // the mutex). Beside others, one that saves its match holds only its plan of the memory.
    std::size_t places_held() const;
    static void run(std::shared_ptr<Shared> shared, std::shared_ptr<Library> library, std::shared_ptr<Read> read,
                    std::optional<std::uint64_t> share);
    // Its match is not queued again for its cause while the read stays left behind.
    void note_left_behind(const Read& read);
    // Whether the read has not run for its limit (the mutex held); notes when it last ran.
    bool stuck(Read& read) const;
    // Waits for the oldest read and takes it off the list; one that does not run for its limit is left behind (its
    // thread let go), failed with the cause "the demo's file did not answer"; its demo read already, as a match
    // whose save was refused, or, its match saved, as what it came to without its demo's copy.
    std::shared_ptr<Read> finish_oldest();

    // The pose columns' rooms one read gives back are kept for the reads after it while the pass lasts, and given
    // back with it: first among the members, so that they go after every read the crew waited for.
    cs2_demo::KeepPoseRooms kept_rooms_;
    std::shared_ptr<Library> library_;
    CrewLimits limits_;
    std::deque<std::shared_ptr<Read>> reads_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

} // namespace matches
