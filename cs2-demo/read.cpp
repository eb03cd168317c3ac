#include "cs2-demo/read.h"

#include "cs2-demo/container.h"
#include "cs2-demo/observer/observer.h"
#include "cs2-demo/parser/messages.h"
#include "cs2-demo/parser/parser.h"

#include "platform/free_memory.h"
#include "platform/mapped_file.h"
#include "replay/unpack.h"

#include "base/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <sys/stat.h>
#include <unistd.h>

namespace cs2_demo {

namespace {

constexpr std::uint8_t magic[8] = {'P', 'B', 'D', 'E', 'M', 'S', '2', 0};

// The room a read makes in its thread's arena before its run: a long demo's read, its conversion and its match
// file take some 12-15 MiB of small blocks there, which grew the heap under them a page at a time otherwise.
constexpr std::size_t arena_room = std::size_t{32} << 20;

// What a read ended by its stop gives: nobody waits for its answer any more.
DemoError stopped() { return error::Io {std::string(parser::stopped_text)}; }

bool newer(const std::optional<Build>& build)
{
    return build && (build->build > newest_known_build.build || build->patch > newest_known_build.patch);
}

// A header without its build or protocol says nothing of its age.
bool older(const std::optional<Build>& build)
{
    return build && build->build > 0 && build->patch > 0
        && (build->build < oldest_known_build.build || build->patch < oldest_known_build.patch);
}

// The header message of the first frame, when that frame is readable, is command 1 and decodes.
std::optional<Build> read_header(DemoBytes& data, Demo& demo, base::MemoryBudget& budget)
{
    auto frame = read_frame(data, frames_start);
    if (!frame || frame->command != parser::command::file_header)
        return std::nullopt;
    const auto* bytes = data.view(frame->payload, frame->size);
    if (!bytes)
        return std::nullopt;
    std::span<const std::uint8_t> payload(bytes, frame->size);
    std::vector<std::uint8_t> plain;
    base::BudgetCharge plain_held(budget);
    if (frame->compressed) {
        if (charge_unsnappy(plain_held, payload, std::size_t(1) << 24))
            return std::nullopt;
        auto unpacked = unsnappy(payload, std::size_t(1) << 24);
        if (!unpacked)
            return std::nullopt;
        plain = std::move(*unpacked);
        payload = plain;
    }
    parser::FileHeader header;
    if (!parser::decode(payload, header))
        return std::nullopt;
    demo.map = header.map_name;
    demo.server = header.server_name;
    Build build;
    build.build = header.build_num && *header.build_num > 0 ? static_cast<std::uint32_t>(*header.build_num) : 0;
    build.patch = header.network_protocol && *header.network_protocol > 0
        ? static_cast<std::uint32_t>(*header.network_protocol)
        : 0;
    return build;
}

float tick_rate(const std::optional<parser::FileInfo>& info)
{
    if (!info || !info->playback_time || !(*info->playback_time > 0))
        return 64.0f;
    double ticks = info->playback_ticks ? std::max<double>(*info->playback_ticks, 1) : 1.0;
    auto rate = static_cast<float>(std::round(ticks / static_cast<double>(*info->playback_time)));
    if (!std::isnormal(rate) || rate <= 0)
        return 64.0f;
    return rate;
}

DemoError failed_parse(const std::optional<Build>& build, std::string detail)
{
    if (newer(build) || older(build))
        return error::UnknownBuild {*build, std::move(detail)};
    return error::Damaged {std::move(detail)};
}

// The ticks the file info frame says the demo holds, when that frame is readable there, small and plain: room for
// that many samples a player can be laid out before the frame walk has counted the frames. A file info that lies
// costs room, never a sample: too few and the samples grow as they need, too many and the room is capped by the
// frames the file can hold at all.
std::optional<std::size_t> told_ticks(DemoBytes& data)
{
    constexpr std::size_t most_info_bytes = 4096;
    const auto at = file_info_offset(data);
    if (at < frames_start || at >= data.size())
        return std::nullopt;
    Frame frame;
    if (!read_frame(data, at, frame) || frame.command != parser::command::file_info || frame.compressed
        || frame.size > most_info_bytes)
        return std::nullopt;
    const auto* bytes = data.view(frame.payload, frame.size);
    parser::FileInfo info;
    if (!bytes || !parser::decode(std::span(bytes, frame.size), info) || !info.playback_ticks
        || *info.playback_ticks < 0)
        return std::nullopt;
    // A frame takes three bytes at least; a tick's samples come at its end, and the first tick may be tick 0.
    const std::size_t most_frames = (data.size() - frames_start) / 3 + 1;
    const auto ticks = static_cast<std::size_t>(*info.playback_ticks);
    return std::min(most_frames, ticks + ticks / 16 + 64);
}

// What the frame walk's verdict makes of the read: none when the frames are whole and the read goes on.
std::optional<DemoError> walk_verdict(FrameWalk walk, bool cut_off, const std::optional<Build>& build)
{
    switch (walk) {
    case FrameWalk::whole:
        if (cut_off)
            return DemoError(error::Truncated {});
        return std::nullopt;
    case FrameWalk::broken_middle:
        return failed_parse(build, "its messages do not follow one another");
    case FrameWalk::cut_off:
        break;
    }
    return DemoError(error::Truncated {});
}

// The read past the container's first checks: the header, the frame walk and the run. `done_before`, when given,
// learns how far the run has read; `cut_off` says that the bytes are what a cut-off zstd stream gave; `stop` ends the
// read early. With `walk_in_run`, when the file info says how many ticks to make room for, the walk goes over the
// frames with the run and on from where the run stopped, so that a file is read once; its verdict is met as it is
// met before a run, once the run has ended.
base::Result<Demo, DemoError> read_frames(DemoBytes& data, const std::function<void(std::size_t)>& done_before,
                                          bool cut_off, const std::stop_token& stop, std::uint64_t most_memory,
                                          bool walk_in_run = false)
{
    platform::make_arena_room(arena_room);
    // One budget for the whole read, from the demo's size (or the read's share, when smaller): the header's frame,
    // then the run.
    base::MemoryBudget budget(std::string(memory_budget_name), std::min(memory_limit(data.size()), most_memory));
    Demo header_fields;
    auto build = read_header(data, header_fields, budget);
    // Held through the whole read: kept no longer than the Demo keeps them.
    cut_text(header_fields.map);
    cut_text(header_fields.server);

    DemoObserver observer;
    std::optional<FrameWalker> walker;
    if (auto ticks = walk_in_run ? told_ticks(data) : std::nullopt) {
        walker.emplace(data);
        observer.expect_ticks(*ticks);
    } else {
        std::size_t frames = 0;
        const FrameWalk walk = check_frames(data, &frames);
        if (stop.stop_requested())
            return base::unexpected(stopped());
        if (auto refused = walk_verdict(walk, cut_off, build))
            return base::unexpected(std::move(*refused));
        // A tick ends with a packet frame: no player has more samples than the file has frames.
        observer.expect_ticks(frames);
    }

    std::optional<parser::FileInfo> info;
    std::optional<DemoError> failed;
    try {
        auto run = parser::parse(data, observer, budget, done_before, stop, walker ? &*walker : nullptr);
        if (!run && stop.stop_requested())
            failed = stopped();
        else if (!run)
            failed = failed_parse(build, run.error());
        else
            info = run->file_info;
    } catch (const std::bad_alloc&) {
        failed = failed_parse(build, "the parser panicked: out of memory");
    } catch (const std::length_error& e) {
        failed = failed_parse(build, std::string("the parser panicked: ") + e.what());
    }
    // The walk's verdict comes before what the run made of the frames, as when it went first. A stop comes before
    // both, and before the rest of a walk that nobody waits for.
    if (walker) {
        if (stop.stop_requested())
            return base::unexpected(stopped());
        if (auto refused = walk_verdict(walker->finish(data), cut_off, build))
            return base::unexpected(std::move(*refused));
    }
    if (failed)
        return base::unexpected(std::move(*failed));

    // Putting the Demo together takes a while of its own for a long match: a stop that came by now is met first.
    if (stop.stop_requested())
        return base::unexpected(stopped());
    auto demo = observer.finish(tick_rate(info));
    demo.map = std::move(header_fields.map);
    demo.server = std::move(header_fields.server);
    // Every page, list and match file made of the Demo copies its texts: none is kept past what a text holds.
    cut_texts(demo);
    demo.build = build.value_or(Build {});
    if (newer(build) && demo.players.empty())
        return base::unexpected(DemoError(
            error::UnknownBuild {*build, "the demo was read to its end and no player was found in it"}));
    return demo;
}

// `owned`, when given, holds the bytes and may lose them as they are read.
base::Result<Demo, DemoError> read(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>* owned,
                                   const std::function<void(std::size_t)>& passed, const std::stop_token& stop,
                                   std::uint64_t most_memory)
{
    std::span<const std::uint8_t> data = bytes;
    Unpacked unpacked;
    bool cut_off = false;
    if (data.size() >= 4 && data[0] == 0x28 && data[1] == 0xB5 && data[2] == 0x2F && data[3] == 0xFD) {
        if (stop.stop_requested())
            return base::unexpected(stopped());
        auto decoded = unzstd(data);
        if (!decoded)
            return base::unexpected(DemoError(error::Damaged {"zstd: " + decoded.error()}));
        if (owned)
            std::vector<std::uint8_t>().swap(*owned); // the packed bytes are read through
        unpacked = std::move(*decoded);
        cut_off = unpacked.cut_off;
        data = unpacked.bytes;
        owned = &unpacked.bytes;
    }

    if (data.size() < 8 || std::memcmp(data.data(), magic, 8) != 0) {
        if (data.size() >= 7 && std::memcmp(data.data(), "HL2DEMO", 7) == 0)
            return base::unexpected(DemoError(error::Csgo {}));
        if (cut_off && data.size() <= 8 && (data.empty() || std::memcmp(data.data(), magic, data.size()) == 0))
            return base::unexpected(DemoError(error::Truncated {}));
        return base::unexpected(DemoError(error::NotADemo {}));
    }
    if (data.size() < 17)
        return base::unexpected(DemoError(error::Truncated {}));

    // Pages of bytes the reader owns go back in steps once the run has passed them, a mapped file's steps: each is a
    // change of the process's mappings that every core running one of its threads is interrupted for, and at 64 KiB
    // a step a demo of 88 MB interrupted the reads beside it some thirteen hundred times. What a step holds past the
    // run is a few megabytes, in a read that held the whole file at its start.
    std::optional<platform::PagesBehind> behind;
    if (owned)
        behind.emplace(owned->data(), platform::MappedFile::step);
    std::function<void(std::size_t)> done_before;
    if (owned)
        done_before = [&](std::size_t offset) {
            behind->passed(offset);
            if (passed)
                passed(offset);
        };
    BytesInMemory in_memory(data);
    return read_frames(in_memory, done_before, cut_off, stop, most_memory);
}

// A demo file read in step with the run over its frames: a window of the file that moves on as it goes, so that the
// file is never held whole (the run, and the frame walk with it, read it once, front to back).
class FileWindow final : public DemoBytes {
public:
    FileWindow(int fd, std::size_t size) : DemoBytes(size), fd_(fd) {}

    // Whether a read of the file failed or found it shorter than it was at the start.
    bool failed() const { return failed_; }

private:
    // The window's usual size: one read brings this much, and a frame longer than it widens the window.
    static constexpr std::size_t step = std::size_t(256) << 10;
    // Bytes of the window's room after the most it holds, never read from the file: a view that ends where the
    // window ends may still be loaded by words.
    static constexpr std::size_t slack = 64;

    // The window moved to `at`.
    const std::uint8_t* bring(std::size_t at, std::size_t count) override
    {
        // A frame longer than any demo's makes the file go to the whole read, whose size limit then holds: the
        // window never takes a claimed length's worth of memory.
        if (failed_ || count > parser::max_frame_bytes) {
            failed_ = true;
            held_ = 0;
            hold(window_.data(), start_, 0, 0);
            return nullptr;
        }
        auto want = std::min(size() - at, std::max(count, step));
        if (window_.size() < want + slack)
            window_.resize(want + slack);
        // What the window holds from `at` on stays; the rest is read.
        std::size_t kept = 0;
        if (at >= start_ && at - start_ < held_) {
            kept = held_ - (at - start_);
            std::memmove(window_.data(), window_.data() + (at - start_), kept);
        }
        start_ = at;
        held_ = kept;
        while (held_ < want) {
            auto got = ::pread(fd_, window_.data() + held_, want - held_, static_cast<off_t>(start_ + held_));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                failed_ = true;
                held_ = 0;
                hold(window_.data(), start_, 0, 0);
                return nullptr;
            }
            held_ += static_cast<std::size_t>(got);
        }
        hold(window_.data(), start_, held_, window_.size());
        return window_.data();
    }

    int fd_;
    std::vector<std::uint8_t> window_;
    std::size_t start_ = 0; // the file offset of the window's first byte
    std::size_t held_ = 0; // the bytes of the file the window holds
    bool failed_ = false;
};

// A demo file mapped into memory, for the same walks: no copy of the file is made, and what the read holds of it
// moves on with the run. A file cut short while it is read reads as zeros from there on, and the read is then
// failed() as a window's would be.
class MappedWindow final : public DemoBytes {
public:
    MappedWindow(std::unique_ptr<platform::MappedFile> map, int fd)
        : DemoBytes(map->size()), map_(std::move(map)), fd_(fd)
    {
    }

    // A file cut inside a page gives no fault in that page, whose bytes past the new end read as zeros: a file
    // shorter now than when it was mapped fails the read as well.
    bool failed() const
    {
        if (failed_ || map_->changed())
            return true;
        struct stat now {};
        return ::fstat(fd_, &now) != 0 || static_cast<std::uint64_t>(now.st_size) < size();
    }

private:
    // The bytes at hand reach a step past a view, so that the run comes here once a step: the pages behind it are
    // then given back.
    static constexpr std::size_t step = platform::MappedFile::step;

    const std::uint8_t* bring(std::size_t at, std::size_t count) override
    {
        // As a window's: a frame longer than any demo's goes to the whole read, whose size limit then holds. Nothing
        // read after the file changed counts.
        if (failed_ || count > parser::max_frame_bytes || map_->changed()) {
            failed_ = true;
            hold(map_->data(), 0, 0, 0);
            return nullptr;
        }
        map_->passed(at);
        hold(map_->data() + at, at, std::min(size() - at, std::max(count, step)), map_->room() - at);
        return map_->data() + at;
    }

    std::unique_ptr<platform::MappedFile> map_;
    int fd_; // the file mapped, open for as long as the window is
    bool failed_ = false;
};

// Reads the whole file and continues as read_bytes. The bytes come in pieces, so that a stop is met between two of
// them. Room for the size the file had when opened is made once, and only a file that grew since grows the bytes.
base::Result<Demo, DemoError> read_whole_file(const base::InputFile& file, std::stop_token stop,
                                              std::uint64_t most_memory)
{
    constexpr std::size_t piece = std::size_t(1) << 20;
    std::vector<std::uint8_t> bytes;
    // What a demo unpacks to bounds what it is packed in too: a file meets it by its size before any room is made
    // for it, and one that grows as its bytes come.
    const auto too_long = [] { return DemoError(error::Damaged {"it unpacks to more than any demo holds"}); };
    if (file.size() > replay::unpack::unpacked_limit)
        return base::unexpected(too_long());
    bytes.reserve(static_cast<std::size_t>(file.size()));
    // What a file longer than the room made brings, before it joins the bytes: the end of a file that did not grow
    // is found without growing the room.
    std::vector<std::uint8_t> beyond;
    for (;;) {
        if (stop.stop_requested())
            return base::unexpected(stopped());
        const std::size_t at = bytes.size();
        const std::size_t room = bytes.capacity() - at;
        if (room == 0)
            beyond.resize(piece);
        else
            bytes.resize(at + std::min(room, piece));
        std::uint8_t* into = room == 0 ? beyond.data() : bytes.data() + at;
        const std::size_t want = room == 0 ? piece : bytes.size() - at;
        auto got = file.read_at(at, std::span(reinterpret_cast<char*>(into), want));
        if (!got)
            return base::unexpected(DemoError(error::Io {got.error().code.message()}));
        if (room == 0)
            bytes.insert(bytes.end(), beyond.begin(), beyond.begin() + static_cast<std::ptrdiff_t>(*got));
        else
            bytes.resize(at + *got);
        if (*got == 0)
            break;
        if (bytes.size() > replay::unpack::unpacked_limit)
            return base::unexpected(too_long());
    }
    return read_bytes(std::move(bytes), std::move(stop), most_memory);
}

} // namespace

std::uint64_t memory_limit(std::uint64_t demo_bytes)
{
    return base::MemoryBudget::for_input(demo_bytes, memory_ratio, memory_floor, memory_ceiling);
}

base::Result<Demo, DemoError> read_file(const std::filesystem::path& path, std::stop_token stop,
                                        std::uint64_t most_memory)
{
    return detail::read_file(path, {}, std::move(stop), most_memory);
}

base::Result<Demo, DemoError> detail::read_file(const std::filesystem::path& path,
                                                const std::function<void(std::size_t)>& passed, std::stop_token stop,
                                                std::uint64_t most_memory)
{
    // A plain demo is read in step with the walks over it: mapped, or through a window where it cannot be. Anything
    // else (a packed demo, a file too short to be a demo, or one that changes or fails while it is read) is read
    // whole, as bytes handed over. A pipe or a device is refused without waiting on it: no demo comes that way.
    auto file = base::open_input_file(path);
    if (!file)
        return base::unexpected(DemoError(error::Io {file.error().code.message()}));
    const auto in_step = [&](auto& window) -> std::optional<base::Result<Demo, DemoError>> {
        const auto* head = window.view(0, 8);
        if (!head || std::memcmp(head, magic, 8) != 0)
            return std::nullopt;
        auto demo = read_frames(window, passed, false, stop, most_memory, true);
        if (window.failed())
            return std::nullopt;
        return demo;
    };
    if (file->size() >= 17) {
        const auto size = static_cast<std::size_t>(file->size());
        std::optional<base::Result<Demo, DemoError>> demo;
        if (auto map = platform::MappedFile::map(file->fd(), size, 64)) {
            MappedWindow window(std::move(map), file->fd());
            demo = in_step(window);
        } else {
            FileWindow window(file->fd(), size);
            demo = in_step(window);
        }
        if (demo)
            return std::move(*demo);
    }
    return read_whole_file(*file, std::move(stop), most_memory);
}

base::Result<Demo, DemoError> read_bytes(std::vector<std::uint8_t>&& bytes, std::stop_token stop,
                                         std::uint64_t most_memory)
{
    return detail::read_bytes(std::move(bytes), {}, std::move(stop), most_memory);
}

base::Result<Demo, DemoError> detail::read_bytes(std::vector<std::uint8_t>&& bytes,
                                                 const std::function<void(std::size_t)>& passed, std::stop_token stop,
                                                 std::uint64_t most_memory)
{
    auto owned = std::move(bytes);
    return read(owned, &owned, passed, stop, most_memory);
}

} // namespace cs2_demo
