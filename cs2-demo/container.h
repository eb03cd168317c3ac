#pragma once
// The demo container: the "PBDEMS2" magic, the offsets behind it and the frames (command, tick, payload) that make
// up the rest of the file, with the checks that tell a cut-off file from a damaged one.
#include "cs2-demo/wire/proto_reader.h"
#include "replay/demo/demo.h"
#include "replay/unpack.h"

#include "base/memory_budget.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cs2_demo {

inline constexpr std::size_t frames_start = 16;

struct Frame {
    std::uint32_t command = 0; // without the compression flag
    bool compressed = false; // the payload is snappy-compressed
    std::uint32_t tick = 0;
    std::size_t payload = 0; // offset of the payload in the data
    std::size_t size = 0;
    std::size_t end = 0; // offset just after the payload
};

// Where the walks over the frames find a demo's bytes: all of them in memory, or a file read in step with the walk,
// so that a long demo is never held whole.
class DemoBytes {
public:
    virtual ~DemoBytes() = default;

    std::size_t size() const { return size_; }
    // The `count` bytes at `at` (`count` at most `size() - at`), valid until the next call; null when they could
    // not be read. Inline where the bytes at hand hold them: every frame's header and payload, mostly.
    const std::uint8_t* view(std::size_t at, std::size_t count)
    {
        if (at >= held_at_ && count <= held_ && at - held_at_ <= held_ - count)
            return held_bytes_ + (at - held_at_);
        return bring(at, count);
    }
    // The bytes at hand from `at` on in `bytes`, and how many: none where they do not hold `at`. What they hold may
    // be read without a view.
    std::size_t at_hand(std::size_t at, const std::uint8_t*& bytes) const
    {
        const auto from = at - held_at_; // past the held bytes where `at` lies before them
        if (at < held_at_ || from >= held_)
            return 0;
        bytes = held_bytes_ + from;
        return held_ - from;
    }
    // How many bytes after offset `end` of the last view (inside it or at its end) may be loaded from memory as well,
    // though they are no bytes of that view: a reader of whole words near a view's end loads them.
    std::size_t loadable_after(std::size_t end) const { return held_room_ - (end - held_at_); }

protected:
    explicit DemoBytes(std::size_t size) : size_(size) {}
    // The view of bytes that those at hand do not hold: brought within reach, and held() told of them.
    virtual const std::uint8_t* bring(std::size_t at, std::size_t count) = 0;
    // The bytes at hand: `held` of the data from offset `at` at `bytes`, in `room` bytes of memory that may be loaded.
    void hold(const std::uint8_t* bytes, std::size_t at, std::size_t held, std::size_t room)
    {
        held_bytes_ = bytes;
        held_at_ = at;
        held_ = held;
        held_room_ = room;
    }

private:
    std::size_t size_;
    const std::uint8_t* held_bytes_ = nullptr;
    std::size_t held_at_ = 0;
    std::size_t held_ = 0;
    std::size_t held_room_ = 0;
};

class BytesInMemory final : public DemoBytes {
public:
    explicit BytesInMemory(std::span<const std::uint8_t> data) : DemoBytes(data.size()), data_(data)
    {
        hold(data_.data(), 0, data_.size(), data_.size());
    }

private:
    // Every view lies in the bytes at hand.
    const std::uint8_t* bring(std::size_t at, std::size_t) override { return data_.data() + at; }

    std::span<const std::uint8_t> data_;
};

// The frame at `at`, or none when its header runs past the end of the data or its payload does not fit (or the
// bytes could not be read).
std::optional<Frame> read_frame(DemoBytes& data, std::size_t at);

namespace detail {

// A frame header is three varints of at most five bytes each.
inline constexpr std::size_t most_header_bytes = 15;

// A frame varint where the data holds all five bytes: of the fifth only the low four bits count and its high bit is
// not looked at.
[[gnu::always_inline]] inline std::uint32_t frame_varint_at(const std::uint8_t* bytes, std::size_t& at)
{
    std::uint32_t value = 0;
    if (const auto used = wire::varint_of_four(bytes + at, value)) {
        at += used;
        return value;
    }
    const auto fifth = bytes[at + 4];
    at += 5;
    return (value - (0x80u << 21)) | (std::uint32_t(fifth & 0x0F) << 28);
}

// The frame of a header's three numbers, whose payload of `size` bytes begins at `at`.
[[gnu::always_inline]] inline void set_frame(
    std::uint32_t command, std::uint32_t tick, std::uint32_t size, std::size_t at, Frame& frame)
{
    frame.command = command & ~0x40u;
    frame.compressed = (command & 0x40) != 0;
    frame.tick = tick;
    frame.payload = at;
    frame.size = size;
    frame.end = at + size;
}

// The frame of a header read, whose payload begins at `at`; false when the payload runs past the data's end.
[[gnu::always_inline]] inline bool header_read(DemoBytes& data, std::uint32_t command, std::uint32_t tick,
                                               std::uint32_t size, std::size_t at, Frame& frame)
{
    if (size > data.size() - at)
        return false;
    set_frame(command, tick, size, at, frame);
    return true;
}

// read_frame for a header that may run into the data's end, each byte looked at against it.
bool read_frame_near_end(DemoBytes& data, std::size_t at, Frame& frame);

} // namespace detail

// The same into `frame`, false for none: the walks over every frame take it so, as a frame built apart and copied
// out is stored in parts and read back whole, which stalls. Inline where the three numbers at their longest lie in
// the data: every frame's header but the last few.
inline bool read_frame(DemoBytes& data, std::size_t at, Frame& frame)
{
    if (at >= data.size() || data.size() - at < detail::most_header_bytes)
        return detail::read_frame_near_end(data, at, frame);
    const auto* bytes = data.view(at, detail::most_header_bytes);
    if (!bytes)
        return false;
    std::size_t read = 0;
    const auto command = detail::frame_varint_at(bytes, read);
    const auto tick = detail::frame_varint_at(bytes, read);
    const auto size = detail::frame_varint_at(bytes, read);
    return detail::header_read(data, command, tick, size, at + read, frame);
}

// The frame at `at` and its payload's bytes in `payload`, where the bytes at hand hold the header's three numbers at
// their longest and the payload: false where they do not, and read_frame and a view of the payload then tell. The
// walk over every frame takes it so, each frame's bytes looked at once.
[[gnu::always_inline]] inline bool read_frame_at_hand(const DemoBytes& data, std::size_t at, Frame& frame,
                                                      const std::uint8_t*& payload)
{
    const std::uint8_t* bytes = nullptr;
    const auto have = data.at_hand(at, bytes);
    if (have < detail::most_header_bytes)
        return false;
    std::size_t read = 0;
    const auto command = detail::frame_varint_at(bytes, read);
    const auto tick = detail::frame_varint_at(bytes, read);
    const auto size = detail::frame_varint_at(bytes, read);
    if (size > have - read)
        return false;
    detail::set_frame(command, tick, size, at + read, frame);
    payload = bytes + read;
    return true;
}

// The file-info offset stored at byte 8 (the data must hold at least 16 bytes).
std::uint32_t file_info_offset(DemoBytes& data);

enum class FrameWalk { whole, broken_middle, cut_off };

// Walks every frame from byte 16: whole when they follow one another to the end and one with command 2 begins at
// the file-info offset; broken_middle when that walk fails but an intact file-info frame ends the data; else cut_off.
// `frames`, when given, learns how many frames the walk passed.
FrameWalk check_frames(DemoBytes& data, std::size_t* frames = nullptr);

// The same walk, taken in steps by a reader that goes over the frames in their order anyway (the run), and finished
// on its own from where that reader stopped: a file is then read once, not once by the walk and once by the run.
class FrameWalker {
public:
    explicit FrameWalker(DemoBytes& data) : info_at_(file_info_offset(data)) {}

    // Where the next frame begins.
    std::size_t next() const { return next_; }
    // The frame read at next() (as read_frame read it) is passed. Inline: called for every frame of the run.
    void passed(const Frame& frame)
    {
        ++frames_;
        if (next_ == info_at_ && frame.command == 2)
            info_seen_ = true;
        next_ = frame.end;
    }
    // Walks the frames from next() to the end and gives the verdict check_frames gives; `frames`, when given,
    // learns how many frames the whole walk passed.
    FrameWalk finish(DemoBytes& data, std::size_t* frames = nullptr);

private:
    std::uint32_t info_at_;
    std::size_t next_ = frames_start;
    std::size_t frames_ = 0;
    bool info_seen_ = false;
};

struct Unpacked {
    std::vector<std::uint8_t> bytes;
    bool cut_off = false; // the zstd stream ended early; what was decoded is kept
};

// Decodes a whole zstd stream (the data begins with 28 B5 2F FD). Fails with the decoder's message, with "it unpacks
// to more than any demo holds" as soon as more than `limit` bytes come out (exactly `limit` is accepted), or with
// `replay::unpack::zstd_window_refusal` for a frame whose window passes `replay::unpack::zstd_window_limit`, before
// that window is made.
base::Result<Unpacked, std::string> unzstd(std::span<const std::uint8_t> data,
                                           std::uint64_t limit = replay::unpack::unpacked_limit);

// Uncompresses a snappy payload, refusing results above `limit` bytes. Fails with a text.
base::Result<std::vector<std::uint8_t>, std::string> unsnappy(std::span<const std::uint8_t> data, std::size_t limit);
// Charges `held` with what a snappy payload claims to unpack to, before unsnappy makes room for it: the budget's
// refusal, or none. A claim unsnappy refuses (no valid length, over `limit`) is charged nothing.
std::optional<std::string> charge_unsnappy(base::BudgetCharge& held, std::span<const std::uint8_t> data,
                                           std::size_t limit);

} // namespace cs2_demo
