#include "replay/store/match_file.h"

#include "replay/read_only_file.h"
#include "replay/round_check.h"
#include "replay/store/little_endian.h"
#include "replay/unpack.h"

#include "base/file.h"
#include "base/overloaded.h"
#include "base/usable_cores.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>
#define ZSTD_STATIC_LINKING_ONLY // ZSTD_decompressBound, exported by the shared library too
#include <zstd.h>
#include <zstd_errors.h>

using replay::MatchFileError;
using replay::detail::ReadOnlyFile;
namespace file_error = replay::match_file_error;

std::string replay::describe_match_file_error(const MatchFileError& error)
{
    using namespace match_file_error;
    return std::visit(base::Overloaded {
                          [](const Io& e) { return "the match file could not be read: " + e.code.message(); },
                          [](const Damaged& e) { return "the match file is damaged: " + e.text; },
                          [](const Newer& e) {
                              return "the match file has version " + std::to_string(e.version) + ", newer than "
                                  + std::to_string(match_header_version);
                          },
                          [](const Older& e) {
                              return "the match file has version " + std::to_string(e.version) + ", older than "
                                  + std::to_string(match_header_version);
                          },
                          [](const NoSuchRound& e) {
                              return "the match file has no round at " + std::to_string(e.position);
                          },
                      },
        error);
}

std::string replay::store::describe_write_error(const WriteError& error)
{
    return std::visit(base::Overloaded {
                          [](const write_error::InvalidMatch& e) { return e.text; },
                          [](const write_error::EncodeFailed& e) { return e.text; },
                          [](const base::IoError& e) { return e.to_string(); },
                      },
        error);
}

namespace {

constexpr std::uint32_t skippable_magic = 0x184D2A50;
// The tag "TOLVOMF" and the layout version 1, compared as one value.
constexpr std::array<std::uint8_t, 8> layout_tag = { 'T', 'O', 'L', 'V', 'O', 'M', 'F', 0x01 };
constexpr std::uint32_t smallest_index = 20;
constexpr std::uint32_t largest_index = 20 + 8 * replay::store::most_rounds;
constexpr int frame_level = 7;

using replay::store::little_endian::get_u32;
using replay::store::little_endian::get_u64;
using replay::store::little_endian::put_u32;
using replay::store::little_endian::put_u64;

struct CompressDeleter {
    void operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
};
using CompressContext = std::unique_ptr<ZSTD_CCtx, CompressDeleter>;

struct FrameRoom {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

// One record's compact JSON and a line feed, as one zstd frame with its content checksum. The frame is packed into
// `room`, which a thread keeps from record to record and from file to file and which grows to the bound of the longest,
// and leaves it as a string of its own length: a frame made in room of its bound would hold that bound (about the
// JSON's size) until the file is written. The room is not filled first, so that only the pages the frames were
// written to are held while it is kept.
template <typename Record>
base::Result<std::string, replay::store::WriteError> encode_frame(ZSTD_CCtx* context, const Record& record,
    std::uint64_t most_bytes, FrameRoom& room)
{
    using replay::store::write_error::EncodeFailed;
    auto text = replay::to_json(record);
    if (!text)
        return base::unexpected(replay::store::WriteError(EncodeFailed { text.error().message }));
    text->push_back('\n');
    // A file its own reader refuses would lose the match later instead of now.
    if (text->size() > most_bytes)
        return base::unexpected(replay::store::WriteError(replay::store::write_error::InvalidMatch {
            "a record of " + std::to_string(text->size()) + " bytes, more than " + std::to_string(most_bytes) }));
    const std::size_t bound = ZSTD_compressBound(text->size());
    if (room.size < bound) {
        room.bytes.reset();
        room.bytes = std::make_unique_for_overwrite<char[]>(bound);
        room.size = bound;
    }
    std::size_t size = ZSTD_compress2(context, room.bytes.get(), bound, text->data(), text->size());
    if (ZSTD_isError(size))
        return base::unexpected(replay::store::WriteError(EncodeFailed { ZSTD_getErrorName(size) }));
    return std::string(room.bytes.get(), size);
}

CompressContext frame_context()
{
    CompressContext context(ZSTD_createCCtx());
    if (context) {
        ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, frame_level);
        ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);
    }
    return context;
}

using FrameResult = base::Result<std::string, replay::store::WriteError>;

// What a thread makes frames with, kept from record to record and from file to file: a context made afresh takes its
// megabytes of tables anew at its first frame, and a room made afresh its pages.
struct FrameTools {
    CompressContext context;
    FrameRoom room;
};

// The frames of one match file, taken record by record by its writer and the frame threads that join it. Lives on
// the writer's stack: the writer returns only once no thread may join it any more and those that did are done.
struct FrameJob {
    const replay::ConvertedMatch& match;
    std::size_t count;
    std::vector<std::optional<FrameResult>> made;
    std::atomic<std::size_t> next { 0 };
    std::atomic<bool> stop { false };
    // Guarded by the frame threads' lock.
    std::exception_ptr thrown;
    std::size_t wanted = 0; // frame threads that may still join
    std::size_t working = 0; // frame threads inside take

    FrameJob(const replay::ConvertedMatch& m, std::size_t records) : match(m), count(records), made(records) {}

    void take(FrameTools& tools)
    {
        while (!stop.load(std::memory_order_relaxed)) {
            auto k = next.fetch_add(1, std::memory_order_relaxed);
            if (k >= count)
                return;
            made[k] = k == 0
                ? encode_frame(tools.context.get(), match.header, replay::store::most_header_bytes, tools.room)
                : encode_frame(tools.context.get(), match.rounds[k - 1], replay::store::most_round_bytes, tools.room);
            if (!made[k]->has_value())
                stop = true;
        }
    }
};

std::unique_ptr<FrameTools> make_tools()
{
    auto tools = std::make_unique<FrameTools>();
    tools->context = frame_context();
    if (!tools->context)
        return nullptr;
    return tools;
}

// A room past this goes back after its file: a round that long is rare, and its pages would be held for nothing.
constexpr std::size_t most_kept_room = std::size_t { 16 } << 20;

// The few frame threads of the whole process, shared by the writers at once: each writer takes its own records too,
// so that it never waits for a thread that is busy with another file, and offers the rest to those idle. A thread
// idle for `replay::store::frame_threads_rest` ends with its context; the writers' own tools are kept beside them
// only while a frame thread lives, the last one to end freeing them.
class FrameThreads {
public:
    // The writer's tools: kept ones, or new.
    std::unique_ptr<FrameTools> borrow()
    {
        {
            std::lock_guard lock(mutex_);
            if (!shelf_.empty()) {
                auto tools = std::move(shelf_.back());
                shelf_.pop_back();
                return tools;
            }
        }
        return make_tools();
    }

    void give_back(std::unique_ptr<FrameTools> tools)
    {
        trim(*tools);
        std::lock_guard lock(mutex_);
        if (threads_ > 0 && shelf_.size() < replay::store::most_frame_threads)
            shelf_.push_back(std::move(tools));
        // else freed here: nothing would end what is kept
    }

    // Offers `job` to `helpers` frame threads: those idle, and new ones while the process has fewer than `most`.
    void offer(FrameJob& job, std::size_t helpers, std::size_t most)
    {
        std::size_t start = 0;
        {
            std::lock_guard lock(mutex_);
            ending_ = false;
            job.wanted = helpers;
            offered_.push_back(&job);
            const std::size_t woken = std::min(idle_, helpers);
            for (std::size_t i = 0; i < woken; ++i)
                wake_.notify_one();
            if (helpers > woken && threads_ < most)
                start = std::min(helpers - woken, most - threads_);
            threads_ += start;
        }
        for (std::size_t i = 0; i < start; ++i) {
            try {
                std::thread([this] { serve(); }).detach();
            } catch (const std::system_error&) {
                // No thread to be had: the writer and the threads there are take every record. Tools another
                // writer gave back while this one was counted would be kept with no thread to end them.
                std::vector<std::unique_ptr<FrameTools>> kept;
                std::lock_guard lock(mutex_);
                thread_gone(kept);
            }
        }
    }

    // No frame thread joins `job` any more; returns once those that did have left it.
    void withdraw(FrameJob& job)
    {
        std::unique_lock lock(mutex_);
        job.wanted = 0;
        offered_.erase(std::remove(offered_.begin(), offered_.end(), &job), offered_.end());
        gone_.wait(lock, [&] { return job.working == 0; });
    }

    void record_thrown(FrameJob& job, std::exception_ptr thrown)
    {
        job.stop = true;
        std::lock_guard lock(mutex_);
        if (!job.thrown)
            job.thrown = std::move(thrown);
    }

    // Ends the idle frame threads, and the others as their files are done, and frees the tools kept; returns once
    // every frame thread not making frames has ended and freed its tools.
    void end()
    {
        std::vector<std::unique_ptr<FrameTools>> kept;
        std::unique_lock lock(mutex_);
        ending_ = true;
        kept.swap(shelf_);
        wake_.notify_all();
        gone_.wait(lock, [&] { return threads_ == busy_ || !ending_; });
    }

private:
    static void trim(FrameTools& tools)
    {
        if (tools.room.size > most_kept_room)
            tools.room = {};
    }

    // A job offered that still wants a thread, now joined; null when none.
    FrameJob* join_offered()
    {
        for (FrameJob* job : offered_) {
            if (job->wanted == 0)
                continue;
            --job->wanted;
            ++job->working;
            return job;
        }
        return nullptr;
    }

    bool offered() const
    {
        return std::any_of(offered_.begin(), offered_.end(), [](const FrameJob* job) { return job->wanted > 0; });
    }

    void serve()
    {
        ::pthread_setname_np(::pthread_self(), "match-frames");
        // A thread without memory for its context leaves the records to the others.
        std::unique_ptr<FrameTools> tools = make_tools();
        std::unique_lock lock(mutex_);
        while (tools) {
            ++idle_;
            wake_.wait_for(lock, replay::store::frame_threads_rest, [&] { return ending_ || offered(); });
            --idle_;
            FrameJob* job = join_offered();
            if (!job)
                break; // rested long enough, or told to end
            ++busy_;
            lock.unlock();
            try {
                job->take(*tools);
            } catch (...) {
                record_thrown(*job, std::current_exception());
            }
            trim(*tools);
            lock.lock();
            --busy_;
            if (--job->working == 0)
                gone_.notify_all();
        }
        lock.unlock();
        tools.reset();
        std::vector<std::unique_ptr<FrameTools>> kept;
        lock.lock();
        thread_gone(kept);
        lock.unlock();
    }

    // A frame thread ended, or was never started: the last one takes the writers' kept tools along into `kept`, to be
    // freed once the lock is let go. Called under the lock.
    void thread_gone(std::vector<std::unique_ptr<FrameTools>>& kept)
    {
        if (--threads_ == 0)
            kept.swap(shelf_);
        gone_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable gone_;
    std::vector<FrameJob*> offered_;
    std::vector<std::unique_ptr<FrameTools>> shelf_;
    std::size_t threads_ = 0; // alive or being started
    std::size_t idle_ = 0;
    std::size_t busy_ = 0; // making frames
    bool ending_ = false; // until the next offer
};

// The frame threads of this process. Never destroyed: a frame thread may still be ending as the program does. A child
// forked from a process with frame threads has none of them, and a lock one of them held stays held there: the child
// starts frame threads of its own, and what the parent's were leaves it alone.
FrameThreads& frame_threads()
{
    struct Owned {
        FrameThreads* threads;
        ::pid_t owner;
        Owned* inherited; // the parent's, left as they were
    };
    static std::atomic<Owned*> current { nullptr };
    const ::pid_t self = ::getpid();
    Owned* seen = current.load(std::memory_order_acquire);
    while (!seen || seen->owner != self) {
        auto* mine = new Owned { new FrameThreads, self, seen };
        if (current.compare_exchange_strong(seen, mine, std::memory_order_acq_rel, std::memory_order_acquire))
            return *mine->threads;
        delete mine->threads; // another thread of this process made them first: `seen` is theirs now
        delete mine;
    }
    return *seen->threads;
}

// Every record's frame, header first. The JSON text and the level-7 packing of the records are most of a match
// file's write, and each frame stands alone: the writer and the frame threads idle now each take the next record not
// yet taken, so the frames come out as one thread would make them, in less time. The first record that fails, in
// record order, gives the error, as if they were made one after the other: every record before it was taken
// earlier and is finished. An exception in a frame thread is rethrown here. A writer held to one core takes every
// record itself.
base::Result<std::vector<std::string>, replay::store::WriteError> encode_frames(const replay::ConvertedMatch& match)
{
    using replay::store::WriteError;
    using replay::store::write_error::EncodeFailed;
    FrameJob job(match, match.rounds.size() + 1);
    FrameThreads& threads = frame_threads();
    std::unique_ptr<FrameTools> own = threads.borrow();
    if (!own)
        return base::unexpected(WriteError(EncodeFailed { "out of memory" }));
    const std::size_t most = std::min(base::usable_cores(), replay::store::most_frame_threads) - 1;
    const std::size_t helpers = std::min(most, job.count - 1);
    if (helpers > 0)
        threads.offer(job, helpers, most);
    try {
        job.take(*own);
    } catch (...) {
        job.stop = true;
        threads.withdraw(job);
        throw;
    }
    threads.withdraw(job);
    threads.give_back(std::move(own));
    if (job.thrown)
        std::rethrow_exception(job.thrown);

    std::vector<std::string> frames;
    frames.reserve(job.count);
    for (auto& frame : job.made) {
        if (!frame->has_value())
            return base::unexpected(frame->release_error());
        frames.push_back(frame->release_value());
    }
    return frames;
}

} // namespace

void replay::store::end_frame_threads()
{
    frame_threads().end();
}

base::Result<void, replay::store::WriteError> replay::store::write_match_file(const std::filesystem::path& path,
    const ConvertedMatch& match)
{
    using write_error::EncodeFailed;
    using write_error::InvalidMatch;
    if (match.header.rounds.size() != match.rounds.size())
        return base::unexpected(WriteError(InvalidMatch { std::to_string(match.header.rounds.size())
            + " rounds but " + std::to_string(match.rounds.size()) + " entries of round data" }));
    if (match.rounds.size() > most_rounds)
        return base::unexpected(WriteError(InvalidMatch { "too many rounds" }));
    // A round its own reader refuses would lose the match later instead of now.
    for (std::size_t k = 0; k < match.rounds.size(); ++k) {
        if (auto mismatch = round_mismatch(match.header, match.rounds[k], k))
            return base::unexpected(WriteError(InvalidMatch { std::move(*mismatch) }));
    }

    auto frames = TRY(encode_frames(match));

    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..")
        return base::unexpected(WriteError(InvalidMatch { "the path names no file" }));

    std::string bytes;
    std::size_t total = 8 + 20 + 8 * frames.size();
    for (const auto& frame : frames)
        total += frame.size();
    bytes.reserve(total);
    put_u32(bytes, skippable_magic);
    put_u32(bytes, static_cast<std::uint32_t>(20 + 8 * match.rounds.size()));
    bytes.append(reinterpret_cast<const char*>(layout_tag.data()), layout_tag.size());
    put_u32(bytes, static_cast<std::uint32_t>(match.rounds.size()));
    for (const auto& frame : frames)
        put_u64(bytes, frame.size());
    for (const auto& frame : frames)
        bytes += frame;

    auto written = base::write_file_atomic(path, bytes, name + ".tmp-" + std::to_string(::getpid()));
    if (!written)
        return base::unexpected(WriteError(written.release_error()));
    return {};
}

namespace replay::store {
namespace {

// The index of an open match file: each frame's compressed length, header frame first, and where frame 0 begins.
struct MatchFileIndex {
    std::vector<std::uint64_t> frame_lengths;
    ReadOnlyFile file;
    std::uint64_t data_start = 0;
};

MatchFileError damaged(std::string text)
{
    return file_error::Damaged { std::move(text) };
}

base::Result<MatchFileIndex, MatchFileError> read_index(const std::filesystem::path& path)
{
    std::error_code error;
    MatchFileIndex index;
    index.file = ReadOnlyFile::open(path, error);
    if (!index.file.is_open())
        return base::unexpected(MatchFileError(file_error::Io { error }));
    const std::uint64_t size = index.file.size(error);
    if (error)
        return base::unexpected(MatchFileError(file_error::Io { error }));

    std::array<std::uint8_t, 8> frame_head {};
    if (!index.file.read_exact(frame_head, error))
        return base::unexpected(damaged("shorter than an index"));
    if (get_u32(frame_head.data()) != skippable_magic)
        return base::unexpected(damaged("no index frame"));
    const std::uint32_t length = get_u32(frame_head.data() + 4);
    if (length < smallest_index || length > largest_index || size < 8 + static_cast<std::uint64_t>(length))
        return base::unexpected(damaged("an index of an impossible length"));
    std::vector<std::uint8_t> payload(length);
    if (!index.file.read_exact(payload, error))
        return base::unexpected(damaged(error ? error.message() : "the index ends early"));
    if (!std::equal(layout_tag.begin(), layout_tag.end(), payload.begin()))
        return base::unexpected(damaged("not a match file of this layout"));
    const std::uint32_t rounds = get_u32(payload.data() + 8);
    if (20 + 8 * static_cast<std::uint64_t>(rounds) != length)
        return base::unexpected(damaged("the index does not fit its number of rounds"));

    index.data_start = 8 + static_cast<std::uint64_t>(length);
    std::uint64_t end = index.data_start;
    index.frame_lengths.reserve(rounds + 1);
    for (std::uint32_t k = 0; k <= rounds; ++k) {
        std::uint64_t frame = get_u64(payload.data() + 12 + 8 * static_cast<std::size_t>(k));
        if (frame > UINT64_MAX - end)
            return base::unexpected(damaged("the frames do not fill the file"));
        end += frame;
        index.frame_lengths.push_back(frame);
    }
    if (end != size)
        return base::unexpected(damaged("the frames do not fill the file"));
    return index;
}

struct DecompressDeleter {
    void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

// The decoded text of frame k, read with a seek straight to it; a frame that unpacks to more than `most_bytes` is
// refused, before decoding when its header announces its size.
base::Result<std::string, MatchFileError> read_frame(MatchFileIndex& index, std::size_t k, std::uint64_t most_bytes)
{
    std::uint64_t offset = index.data_start;
    for (std::size_t i = 0; i < k; ++i)
        offset += index.frame_lengths[i];
    // The writer stores a frame in at most what zstd makes of the longest text: a frame the index says is longer (a
    // file grown or replaced under its name, sparse or not) is refused before its room is made.
    const auto frame_name = [&] { return k == 0 ? std::string("the header") : "round " + std::to_string(k - 1); };
    const std::uint64_t most_stored = ZSTD_compressBound(most_bytes);
    if (index.frame_lengths[k] > most_stored)
        return base::unexpected(
            damaged(frame_name() + " is stored in more than " + std::to_string(most_stored) + " bytes"));
    std::vector<std::uint8_t> packed(index.frame_lengths[k]);
    std::error_code error;
    if (!index.file.seek(offset, error))
        return base::unexpected(MatchFileError(file_error::Io { error }));
    if (!index.file.read_exact(packed, error)) {
        // The index was checked against the file's size, so a short read means the file changed under us.
        if (!error)
            error = std::make_error_code(std::errc::io_error);
        return base::unexpected(MatchFileError(file_error::Io { error }));
    }

    const auto too_large = [&] {
        return damaged(frame_name() + " unpacks to more than " + std::to_string(most_bytes) + " bytes");
    };
    const unsigned long long announced = ZSTD_getFrameContentSize(packed.data(), packed.size());
    if (announced != ZSTD_CONTENTSIZE_UNKNOWN && announced != ZSTD_CONTENTSIZE_ERROR && announced > most_bytes)
        return base::unexpected(too_large());

    // No memory for the decoder is no fault of the file: it is not taken for a damaged one.
    std::unique_ptr<ZSTD_DCtx, DecompressDeleter> context(ZSTD_createDCtx());
    if (!context)
        return base::unexpected(MatchFileError(file_error::Io { std::make_error_code(std::errc::not_enough_memory) }));
    // The writer's frames ask for 2 MiB at most; a header that asks for more than any zstd reader of ours keeps to
    // is refused before its window is made.
    if (ZSTD_isError(ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, unpack::zstd_window_log)))
        return base::unexpected(MatchFileError(file_error::Io { std::make_error_code(std::errc::not_enough_memory) }));
    // Room for all the frame can hold, once: a text that grew by doubling would take half as much again.
    const unsigned long long bound = ZSTD_decompressBound(packed.data(), packed.size());
    std::string text;
    if (bound != ZSTD_CONTENTSIZE_ERROR)
        text.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(bound, most_bytes)));
    std::vector<char> out(ZSTD_DStreamOutSize());
    ZSTD_inBuffer input { packed.data(), packed.size(), 0 };
    std::size_t hint = 1;
    while (input.pos < input.size || hint != 0) {
        ZSTD_outBuffer output { out.data(), out.size(), 0 };
        hint = ZSTD_decompressStream(context.get(), &output, &input);
        if (ZSTD_getErrorCode(hint) == ZSTD_error_frameParameter_windowTooLarge)
            return base::unexpected(damaged(frame_name() + " needs a zstd window of more than "
                + std::to_string(unpack::zstd_window_limit) + " bytes"));
        if (ZSTD_isError(hint))
            return base::unexpected(damaged(ZSTD_getErrorName(hint)));
        if (output.pos > most_bytes - text.size())
            return base::unexpected(too_large());
        text.append(out.data(), output.pos);
        if (output.pos == 0 && input.pos == input.size && hint != 0)
            return base::unexpected(damaged("the frame ends early"));
    }
    return text;
}

// Only version 1 is read; any other is reported by its number before the rest of the header is looked at.
base::Result<void, MatchFileError> check_version(std::string_view text)
{
    auto versioned = parse_versioned(text);
    if (!versioned)
        return base::unexpected(damaged(versioned.error().to_string()));
    if (versioned->version == match_header_version)
        return {};
    if (versioned->version < match_header_version)
        return base::unexpected(MatchFileError(file_error::Older { versioned->version }));
    return base::unexpected(MatchFileError(file_error::Newer { versioned->version }));
}

base::Result<MatchHeader, MatchFileError> read_header_frame(MatchFileIndex& index)
{
    auto text = TRY(read_frame(index, 0, most_header_bytes));
    TRY(check_version(text));
    auto header = parse_match_header(text);
    if (!header)
        return base::unexpected(damaged(header.error().to_string()));
    if (index.frame_lengths.size() != header->rounds.size() + 1)
        return base::unexpected(damaged("the header lists other rounds than the file holds"));
    return header.release_value();
}

base::Result<RoundData, MatchFileError> read_round_frame(MatchFileIndex& index, const MatchHeader& header,
    std::size_t k)
{
    auto text = TRY(read_frame(index, k, most_round_bytes));
    auto round = parse_round_data(text);
    if (!round)
        return base::unexpected(damaged(round.error().to_string()));
    if (auto mismatch = round_mismatch(header, *round, k - 1))
        return base::unexpected(damaged(std::move(*mismatch)));
    return round.release_value();
}

} // namespace
} // namespace replay::store

base::Result<replay::MatchHeader, MatchFileError> replay::store::open_match_file(const std::filesystem::path& path)
{
    auto index = TRY(read_index(path));
    return read_header_frame(index);
}

base::Result<replay::RoundData, MatchFileError> replay::store::read_round(const std::filesystem::path& path,
    std::uint64_t position)
{
    auto index = TRY(read_index(path));
    if (position >= index.frame_lengths.size() - 1)
        return base::unexpected(MatchFileError(file_error::NoSuchRound { position }));
    auto header = TRY(read_header_frame(index));
    return read_round_frame(index, header, static_cast<std::size_t>(position) + 1);
}
