#include "core/matches/reading_crew.h"

#include "platform/free_memory.h"
#include "platform/resident_size.h"

#include "base/input_file.h"
#include "base/usable_cores.h"

#include <spdlog/spdlog.h>
#define ZSTD_STATIC_LINKING_ONLY // ZSTD_getFrameHeader, exported by the shared library too
#include <zstd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What a packed demo unpacks to, when its frames all tell it: each zstd frame's header read, and its blocks stepped
// over to the next frame's; skippable frames tell nothing of the content. None for another packing, a frame that does
// not tell, one cut off or damaged, or more pieces than an honest demo is packed in.
std::optional<std::uint64_t> told_unpacked_size(const base::InputFile& file)
{
    const std::uint64_t size = file.size();
    std::uint64_t at = 0;
    std::uint64_t told = 0;
    bool content = false;
    std::size_t pieces = 0;
    while (at < size) {
        std::array<char, ZSTD_FRAMEHEADERSIZE_MAX> head{};
        auto got = file.read_at(at, head);
        if (!got)
            return std::nullopt;
        ZSTD_frameHeader header{};
        if (++pieces > matches::most_packed_pieces || ZSTD_getFrameHeader(&header, head.data(), *got) != 0)
            return std::nullopt;
        if (header.frameType == ZSTD_skippableFrame) {
            // Its magic and length, which the header it is read into does not count, then as many bytes.
            at += ZSTD_SKIPPABLEHEADERSIZE + header.frameContentSize;
            continue;
        }
        if (header.frameContentSize == ZSTD_CONTENTSIZE_UNKNOWN)
            return std::nullopt;
        told += std::min<std::uint64_t>(header.frameContentSize, matches::largest_demo);
        if (told > matches::largest_demo)
            return std::nullopt;
        content = true;
        at += header.headerSize;
        for (bool last = false; !last;) {
            std::array<unsigned char, 3> block{}; // last, type, length
            auto read = file.read_at(at, std::span(reinterpret_cast<char*>(block.data()), block.size()));
            if (!read || *read != block.size() || ++pieces > matches::most_packed_pieces)
                return std::nullopt;
            const std::uint32_t word = block[0] | block[1] << 8 | block[2] << 16;
            last = (word & 1) != 0;
            const std::uint32_t type = word >> 1 & 3;
            const std::uint32_t length = word >> 3;
            if (type == 3) // reserved: no block of a frame
                return std::nullopt;
            at += block.size() + (type == 1 ? 1 : length); // a run of one byte stores that byte
        }
        if (header.checksumFlag)
            at += 4;
    }
    if (!content || at != size)
        return std::nullopt;
    return told;
}

std::uint64_t plain_plan(std::uint64_t bytes)
{
    return bytes / 8 * matches::plain_peak_ratio + matches::plain_peak_floor;
}

} // namespace

std::size_t matches::readers_at_once()
{
    return std::min(base::usable_cores(), most_readers);
}

matches::CrewLimits matches::crew_limits()
{
    CrewLimits limits;
    limits.readers = readers_at_once();
    // The process's own pages: the libraries it maps (some hundred megabytes of the launcher's resident size) are
    // files the system drops as memory grows short, and take none of the reads' room. A system that does not tell
    // them apart has the whole resident size counted (the status's, or where it cannot be read, statm's).
    limits.resident = [] {
        auto own = platform::own_resident_bytes(::getpid());
        return own ? own : platform::resident_bytes(::getpid());
    };
    std::uint64_t held = limits.resident().value_or(0);
    limits.memory = held < limits.ceiling ? limits.ceiling - held : 0;
    return limits;
}

std::uint64_t matches::planned_peak(const fs::path& demo)
{
    auto file = base::open_input_file(demo);
    if (!file)
        return plain_peak_floor; // its read fails at once
    static constexpr char magic[8] = {'P', 'B', 'D', 'E', 'M', 'S', '2', '\0'};
    std::array<char, 8> head{};
    auto got = file->read_at(0, head);
    if (got && *got == head.size() && std::memcmp(head.data(), magic, head.size()) == 0)
        return plain_plan(file->size());
    std::uint64_t unpacked = told_unpacked_size(*file).value_or(largest_demo);
    unpacked = std::min(unpacked, largest_demo);
    // The decoder keeps its window while the demo is unpacked, whatever the first frame tells of its content.
    return unpacked + plain_plan(unpacked) + replay::unpack::most_decoder_bytes;
}

matches::ReadingCrew::ReadingCrew(std::shared_ptr<Library> library, CrewLimits limits)
    : library_(std::move(library)), limits_(std::move(limits))
{
    limits_.readers = std::clamp<std::size_t>(limits_.readers, 1, most_readers);
}

void matches::end_reads(Library& library)
{
    library.ending = true;
}

namespace {

// How often a wait for a read looks whether it still runs.
std::chrono::milliseconds look_period(const matches::CrewLimits& limits)
{
    return std::clamp<std::chrono::milliseconds>(std::min(limits.stuck_after, limits.stuck_at_end) / 4,
                                                  std::chrono::milliseconds(1), std::chrono::milliseconds(250));
}

} // namespace

matches::ReadingCrew::~ReadingCrew()
{
    // What was read is recorded. A read taken but never begun goes back to the queue for the pass after this one, and
    // so does one that died after the read that ended the pass: one at a time it would not have begun.
    std::vector<ReadRequest> unbegun;
    while (!reads_.empty()) {
        std::shared_ptr<Read> read = finish_oldest();
        if (read->left_behind) {
            try {
                if (library_->ending) {
                    drop_read(*library_, read->request.id);
                } else {
                    note_left_behind(*read);
                    record_read(*library_, read->request, read->outcome, false);
                }
            } catch (...) { // a poisoned library lock: nothing more can be recorded in this run
            }
            continue;
        }
        if (read->started && !read->failure && read->outcome.over_budget)
            read->request.alone = true; // read again alone, with the reader's whole budget
        if (!read->started || read->failure || read->outcome.over_budget) {
            unbegun.push_back(std::move(read->request));
            continue;
        }
        try {
            record_read(*library_, read->request, read->outcome, false);
        } catch (...) { // a poisoned library lock: nothing more can be recorded in this run
        }
    }
    try {
        give_back_reads(*library_, unbegun);
    } catch (...) {
    }
    // Told for a look at what a pass held beside its reads' plans; they go back as the crew's last member goes.
    spdlog::debug("matches.read: the pass ends with pose rooms kept count={} resident_bytes={}",
                  cs2_demo::pose_rooms::kept_count(), cs2_demo::pose_rooms::kept_memory());
}

bool matches::ReadingCrew::fits(std::uint64_t plan) const
{
    const bool alone = shared_->planned == 0;
    if (!alone && shared_->planned + plan > limits_.memory)
        return false;
    std::optional<std::uint64_t> now;
    if (limits_.resident)
        now = limits_.resident();
    if (now && *now + plan > limits_.ceiling && cs2_demo::pose_rooms::kept_memory() > 0) {
        // The rooms the pass kept for its next reads' columns give way to a read that would not fit beside them, one
        // alone too: they are memory the reads one after another never held.
        cs2_demo::pose_rooms::give_back_kept();
        now = limits_.resident();
    }
    // A read alone always starts, as when demos are read one after another.
    return alone || !now || *now + plan <= limits_.ceiling;
}

std::size_t matches::ReadingCrew::places_held() const
{
    // One reader's core saves a match as busily as it reads the next demo: alone, a read keeps its place until its
    // end, so that its end goes to the disk with the next read's start and one match is held at a time.
    const bool save_beside = limits_.readers > 1;
    return static_cast<std::size_t>(
        std::count_if(reads_.begin(), reads_.end(), [save_beside](const std::shared_ptr<Read>& read) {
            return !read->done && !(save_beside && read->demo_read);
        }));
}

std::optional<base::Result<void, std::string>> matches::ReadingCrew::give_out(bool pending)
{
    std::vector<std::shared_ptr<Read>> chosen = choose_starts();
    bool took = false;
    // A read that waits for memory holds its place: the ones after it would overtake it only to wait for its end. A
    // read that ended holds none: its end waits for the older reads' ends to be recorded, the next read runs
    // meanwhile. A read that may kill the launcher runs with none beside it (and is taken only when none is under
    // way). The launcher ends: no read is taken any more.
    auto free = [this] {
        std::lock_guard<std::mutex> held(shared_->mutex);
        return places_held() < limits_.readers && reads_.size() < limits_.readers * taken_per_reader;
    };
    try {
        while (!library_->ending && free() &&
               (reads_.empty() || (reads_.back()->started && !reads_.back()->request.alone))) {
            // Its start is counted as it begins: one that waits for memory when the launcher stops never began. Its
            // take is written with the starts of the reads given out with it.
            auto taken = take_read(*library_, false, false);
            if (!taken)
                break;
            took = true;
            auto read = std::make_shared<Read>();
            read->request = std::move(*taken);
            read->plan = planned_peak(read->request.demo_path);
            reads_.push_back(std::move(read));
            auto fitting = choose_starts();
            chosen.insert(chosen.end(), fitting.begin(), fitting.end());
        }
    } catch (...) {
        unchoose(chosen);
        throw;
    }
    if (!chosen.empty() || took || pending)
        return begin_chosen(chosen);
    return std::nullopt;
}

std::vector<std::shared_ptr<matches::ReadingCrew::Read>> matches::ReadingCrew::choose_starts()
{
    std::vector<std::shared_ptr<Read>> chosen;
    std::lock_guard<std::mutex> held(shared_->mutex);
    for (auto& read : reads_) {
        if (read->started)
            continue;
        if (!fits(read->plan))
            break;
        shared_->planned += read->plan;
        read->started = true;
        chosen.push_back(read);
    }
    return chosen;
}

void matches::ReadingCrew::unchoose(const std::vector<std::shared_ptr<Read>>& chosen)
{
    std::lock_guard<std::mutex> held(shared_->mutex);
    for (const auto& read : chosen) {
        if (read->thread.joinable())
            continue;
        shared_->planned -= read->plan;
        read->started = false;
    }
}

base::Result<void, std::string> matches::ReadingCrew::begin_chosen(const std::vector<std::shared_ptr<Read>>& chosen)
{
    // The starts are on disk, with the takes, before the first of them begins.
    base::Result<void, std::string> written;
    try {
        std::vector<ReadRequest*> requests;
        for (const auto& read : chosen)
            requests.push_back(&read->request);
        written = begin_reads(*library_, requests);
    } catch (...) {
        unchoose(chosen);
        throw;
    }
    for (const auto& read : chosen) {
        // Beside others a read's tables keep to its share of the memory, so that a hostile demo cannot take the
        // ceiling's room from the reads beside it; a read alone has the reader's whole budget.
        std::optional<std::uint64_t> share;
        if (limits_.readers > 1 && !read->request.alone)
            share = read->plan;
        try {
            read->thread = std::thread([shared = shared_, library = library_, running = read, share] {
                run(shared, library, running, share);
            });
        } catch (...) { // no thread to be had: the reads wait, given back when the pass ends
            unchoose(chosen);
            throw;
        }
        std::lock_guard<std::mutex> held(shared_->mutex);
        if (clockid_t clock{}; pthread_getcpuclockid(read->thread.native_handle(), &clock) == 0)
            read->clock = clock;
        read->moved = std::chrono::steady_clock::now();
    }
    return written;
}

void matches::ReadingCrew::run(std::shared_ptr<Shared> shared, std::shared_ptr<Library> library,
                               std::shared_ptr<Read> read, std::optional<std::uint64_t> share)
{
    // The pages come first: on a machine whose cores are all busy a read waits rather than a page. Only this thread
    // is lowered, from the niceness it started with; a refusal leaves it as it was.
    const auto self = static_cast<id_t>(gettid());
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, self);
    if (errno == 0)
        (void)setpriority(PRIO_PROCESS, self, std::min(own + reader_lowering, 19));
    ReadOutcome outcome;
    std::exception_ptr failure;
    // Saving the match is mostly the compression of its frames, which has helpers of its own, and its file's sync:
    // beside others the next read starts meanwhile, as far as the memory checks let it beside this read's plan. What
    // the read is at tells too what a read that stops running waits on.
    auto demo_read = [&shared, &read] {
        std::lock_guard<std::mutex> held(shared->mutex);
        if (read->left_behind)
            return;
        read->demo_read = true;
        shared->ends += 1;
        shared->ended.notify_all();
    };
    auto copying = [&shared, &read](const ReadOutcome& before) {
        std::lock_guard<std::mutex> held(shared->mutex);
        if (!read->left_behind)
            read->before_copy = before;
    };
    try {
        outcome = read_taken(*library, read->request, share, demo_read, copying);
    } catch (...) {
        failure = std::current_exception();
    }
    // The arena this thread read in keeps the read's peak at its top until it is given back; the next reader may
    // take another arena.
    platform::give_back_arena_top();
    {
        std::lock_guard<std::mutex> held(shared->mutex);
        if (!read->left_behind) {
            read->outcome = std::move(outcome);
            read->failure = failure;
            read->done = true;
            shared->planned -= read->plan;
            shared->ends += 1;
            shared->ended.notify_all();
            return;
        }
    }
    // Its place and its plan were given up when the pass left it, and its entry was recorded then; its file answers
    // again, and its match may be queued again for its cause.
    spdlog::info("matches.read: a read left behind came to its end; what it read is not recorded id={}",
                 read->request.id);
    try {
        matches::lock_library(*library)->left_behind.erase(read->request.id);
    } catch (const std::exception&) { // a poisoned lock: nothing more is recorded in this run
    }
}

void matches::ReadingCrew::note_left_behind(const Read& read)
{
    lock_library(*library_)->left_behind.insert(read.request.id);
}

bool matches::ReadingCrew::stuck(Read& read) const
{
    // Without its thread's clock nothing tells a read that waits from one that works: it is waited for.
    if (!read.clock)
        return false;
    const auto now = std::chrono::steady_clock::now();
    timespec used{};
    if (clock_gettime(*read.clock, &used) != 0) {
        // Its thread is ending: it is done in a moment.
        read.moved = now;
        return false;
    }
    const std::chrono::nanoseconds total = std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
    if (total != read.used) {
        read.used = total;
        read.moved = now;
        return false;
    }
    return now - read.moved >= (library_->ending ? limits_.stuck_at_end : limits_.stuck_after);
}

std::shared_ptr<matches::ReadingCrew::Read> matches::ReadingCrew::finish_oldest()
{
    std::shared_ptr<Read> read = std::move(reads_.front());
    reads_.pop_front();
    if (!read->started)
        return read;
    bool saving = false;
    std::optional<ReadOutcome> before_copy;
    {
        std::unique_lock<std::mutex> held(shared_->mutex);
        while (!read->done) {
            shared_->ended.wait_for(held, look_period(limits_));
            if (read->done || !stuck(*read))
                continue;
            read->left_behind = true;
            saving = read->demo_read;
            before_copy = std::move(read->before_copy);
            shared_->planned -= read->plan;
            shared_->ends += 1;
            break;
        }
    }
    if (!read->left_behind) {
        read->thread.join();
        return read;
    }
    // Its thread waits in the system for a disk that does not answer: it is let go, holding what it needs, and ends
    // with the process if it never comes back.
    read->thread.detach();
    if (library_->ending) {
        spdlog::warn("matches.read: a demo's read does not end and the launcher ends without it; it is read again at "
                     "the next start id={} path={}",
                     read->request.id, read->request.demo_path);
        return read;
    }
    read->outcome = ReadOutcome{};
    if (before_copy) {
        // Its match file is written: the match is kept as read, its demo left where the player has it.
        spdlog::warn("matches.read: a read has not run within its limit since its demo was read; its demo's copy "
                     "does not answer, and the reads after it go on id={} path={} limit_ms={}",
                     read->request.id, read->request.demo_path, limits_.stuck_after.count());
        read->outcome = std::move(*before_copy);
        return read;
    }
    if (saving) {
        // Its demo answered: what does not is the library's own folder, which the match is saved into. Failed as a
        // save refused, it is read again once a write works.
        spdlog::warn("matches.read: a read has not run within its limit since its demo was read; its match's save "
                     "does not answer, and the reads after it go on id={} path={} limit_ms={}",
                     read->request.id, read->request.demo_path, limits_.stuck_after.count());
        read->outcome.unsaved = "the library's folder did not answer";
        return read;
    }
    spdlog::warn("matches.read: a demo's read has not run within its limit; its file does not answer, and the reads "
                 "after it go on id={} path={} limit_ms={}",
                 read->request.id, read->request.demo_path, limits_.stuck_after.count());
    read->outcome.reason = replay::DemoError{replay::demo_error::FileUnreadable{"the demo's file did not answer"}};
    return read;
}

bool matches::ReadingCrew::step()
{
    // The ends counted before the room is looked at: one after it is waited for no longer than it takes to end.
    std::uint64_t seen = 0;
    {
        std::lock_guard<std::mutex> held(shared_->mutex);
        seen = shared_->ends;
    }
    give_out();
    if (reads_.empty())
        return false;
    // Until the oldest read ends, each read that ends makes room: for the reads that waited for memory (the oldest
    // among them, which once the reads after it ended starts alone) and for the next ones taken into its place. An
    // oldest read that does not run is left behind.
    while (true) {
        std::unique_lock<std::mutex> held(shared_->mutex);
        shared_->ended.wait_for(held, look_period(limits_),
                                [&] { return reads_.front()->done || shared_->ends != seen; });
        if (reads_.front()->done || (reads_.front()->started && stuck(*reads_.front())))
            break;
        if (shared_->ends == seen)
            continue;
        seen = shared_->ends;
        held.unlock();
        give_out();
    }
    std::shared_ptr<Read> read = finish_oldest();
    if (read->left_behind) {
        if (library_->ending) {
            drop_read(*library_, read->request.id);
        } else {
            note_left_behind(*read);
            record_read(*library_, read->request, read->outcome, true, false);
        }
        give_out();
        return !library_->ending;
    }
    if (read->failure) {
        drop_read(*library_, read->request.id);
        std::rethrow_exception(read->failure);
    }
    if (read->outcome.over_budget) {
        // Its share was too small for its tables: the reads after it end first, then it is read alone.
        read_again_alone(*library_, read->request);
        give_out();
        return true;
    }
    // The reads after it that ended meanwhile are recorded with it, in their order: one write of the index for the
    // ends of a round rather than one each, while the next reads wait for it to start.
    std::vector<std::shared_ptr<Read>> ended{read};
    while (!reads_.empty()) {
        const std::shared_ptr<Read>& next = reads_.front();
        {
            std::lock_guard<std::mutex> held(shared_->mutex);
            if (!next->started || !next->done || next->left_behind)
                break;
        }
        if (next->failure || next->outcome.over_budget)
            break;
        ended.push_back(finish_oldest());
    }
    std::vector<std::pair<const ReadRequest*, const ReadOutcome*>> ends;
    for (const auto& done : ended)
        ends.emplace_back(&done->request, &done->outcome);
    // Their write is the one that starts the reads given out into their places.
    RecordedEnds recorded = record_reads_unwritten(*library_, ends, true, false);
    std::optional<base::Result<void, std::string>> written;
    try {
        written = give_out(true);
    } catch (...) {
        finish_recorded(*library_, recorded, write_recorded(*library_));
        throw;
    }
    finish_recorded(*library_, recorded, written ? *written : write_recorded(*library_));
    return true;
}
