#include "cs2-demo/container.h"

#include <snappy-sinksource.h>
#include <snappy.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// A snappy payload that claims more than this many bytes per byte of its own is checked whole before its buffer is
// made.
constexpr std::size_t checked_claim_ratio = 16;

// A frame varint: LEB128 of at most five bytes, of whose fifth byte only the low four bits count.
bool read_frame_varint(std::span<const std::uint8_t> data, std::size_t& at, std::uint32_t& value)
{
    value = 0;
    for (unsigned i = 0; i < 5; ++i) {
        if (at >= data.size())
            return false;
        auto byte = data[at++];
        if (i == 4) {
            value |= static_cast<std::uint32_t>(byte & 0x0F) << 28;
            return true;
        }
        value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80))
            return true;
    }
    return true;
}

} // namespace

bool cs2_demo::detail::read_frame_near_end(DemoBytes& data, std::size_t at, Frame& frame)
{
    if (at >= data.size())
        return false;
    const auto count = data.size() - at;
    const auto* bytes = data.view(at, count);
    if (!bytes)
        return false;
    std::span<const std::uint8_t> head(bytes, count);
    std::uint32_t command = 0;
    std::uint32_t tick = 0;
    std::uint32_t size = 0;
    std::size_t read = 0;
    if (!read_frame_varint(head, read, command) || !read_frame_varint(head, read, tick)
        || !read_frame_varint(head, read, size))
        return false;
    return header_read(data, command, tick, size, at + read, frame);
}

std::optional<cs2_demo::Frame> cs2_demo::read_frame(DemoBytes& data, std::size_t at)
{
    Frame frame;
    if (!read_frame(data, at, frame))
        return std::nullopt;
    return frame;
}

std::uint32_t cs2_demo::file_info_offset(DemoBytes& data)
{
    std::uint32_t offset = 0;
    if (const auto* bytes = data.view(8, 4))
        std::memcpy(&offset, bytes, 4);
    return offset; // the files are little-endian, as is every machine this runs on
}


cs2_demo::FrameWalk cs2_demo::check_frames(DemoBytes& data, std::size_t* frames)
{
    return FrameWalker(data).finish(data, frames);
}

cs2_demo::FrameWalk cs2_demo::FrameWalker::finish(DemoBytes& data, std::size_t* frames)
{
    bool whole = true;
    Frame frame;
    while (next_ < data.size()) {
        if (!read_frame(data, next_, frame)) {
            whole = false;
            break;
        }
        passed(frame);
    }
    if (frames)
        *frames = frames_;
    if (whole && info_seen_ && next_ == data.size())
        return FrameWalk::whole;
    if (info_at_ >= frames_start && info_at_ < data.size()) {
        auto info = read_frame(data, info_at_);
        if (info && info->command == 2 && info->end == data.size())
            return FrameWalk::broken_middle;
    }
    return FrameWalk::cut_off;
}

base::Result<cs2_demo::Unpacked, std::string> cs2_demo::unzstd(std::span<const std::uint8_t> data, std::uint64_t limit)
{
    const std::string over_limit = "it unpacks to more than any demo holds";
    // A frame that declares more content than the limit is refused before anything is decoded.
    auto declared = ZSTD_getFrameContentSize(data.data(), data.size());
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared != ZSTD_CONTENTSIZE_ERROR && declared > limit)
        return base::unexpected(over_limit);
    std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
    if (!stream)
        return base::unexpected(std::string("out of memory"));
    // Every frame's header is met by the limit before its window is made; zstd's own cap is 16 times more.
    if (ZSTD_isError(ZSTD_DCtx_setParameter(stream.get(), ZSTD_d_windowLogMax, replay::unpack::zstd_window_log)))
        return base::unexpected(std::string("the decoder could not be created"));
    Unpacked out;
    // Room for what the frame says it holds, made once, but never more than an honest demo packs into its bytes: a
    // claim alone takes nothing.
    constexpr std::uint64_t most_packing = 64;
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared != ZSTD_CONTENTSIZE_ERROR)
        out.bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(declared, data.size() * most_packing)));
    std::vector<std::uint8_t> chunk(ZSTD_DStreamOutSize());
    ZSTD_inBuffer in { data.data(), data.size(), 0 };
    std::size_t last = 0;
    while (true) {
        ZSTD_outBuffer buffer { chunk.data(), chunk.size(), 0 };
        last = ZSTD_decompressStream(stream.get(), &buffer, &in);
        if (ZSTD_getErrorCode(last) == ZSTD_error_frameParameter_windowTooLarge)
            return base::unexpected(std::string(replay::unpack::zstd_window_refusal));
        if (ZSTD_isError(last))
            return base::unexpected(std::string(ZSTD_getErrorName(last)));
        // Counted while the content streams in: a frame need not declare its size, and several frames may follow.
        if (buffer.pos > limit - out.bytes.size())
            return base::unexpected(over_limit);
        out.bytes.insert(out.bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(buffer.pos));
        // A frame done says so once: called again without input, the decoder begins the next frame.
        if (in.pos == in.size && (buffer.pos < buffer.size || last == 0))
            break;
    }
    // A frame not finished when the input ran out is a cut-off file: what was decoded stays.
    out.cut_off = last != 0;
    // Content that grew by doubling would hold up to twice itself for the whole read: it moves to room of its size.
    if (out.bytes.capacity() - out.bytes.size() > out.bytes.size() / 4)
        out.bytes.shrink_to_fit();
    return out;
}

namespace {

// A payload with its first bytes, where its claimed length is, served from a copy. The bytes of a mapped file may
// change while they are read (another program writes into it), and the uncompressing reads the length again and
// writes as many bytes as it finds then: read from the copy, that is the length the room was made for.
class HeldClaim final : public snappy::Source {
public:
    explicit HeldClaim(std::span<const std::uint8_t> data)
        : data_(data), held_(std::min(data.size(), sizeof claim_))
    {
        std::memcpy(claim_, data.data(), held_);
    }
    const char* claim() const { return claim_; }
    std::size_t claim_bytes() const { return held_; }

    std::size_t Available() const override { return data_.size() - at_; }
    const char* Peek(std::size_t* length) override
    {
        if (at_ < held_) {
            *length = held_ - at_;
            return claim_ + at_;
        }
        *length = data_.size() - at_;
        return reinterpret_cast<const char*>(data_.data()) + at_;
    }
    void Skip(std::size_t n) override { at_ += n; }

private:
    std::span<const std::uint8_t> data_;
    char claim_[5]; // a length below 2^32, five bytes at most
    std::size_t held_;
    std::size_t at_ = 0;
};

} // namespace

base::Result<std::vector<std::uint8_t>, std::string> cs2_demo::unsnappy(
    std::span<const std::uint8_t> data, std::size_t limit)
{
    std::size_t length = 0;
    auto input = reinterpret_cast<const char*>(data.data());
    HeldClaim source(data);
    if (!snappy::GetUncompressedLength(source.claim(), source.claim_bytes(), &length))
        return base::unexpected(std::string("a compressed frame has no valid length"));
    if (length > limit)
        return base::unexpected(std::string("a compressed frame claims more bytes than a demo frame holds"));
    // A claim far beyond the payload's own size is checked before the buffer is made, so that a few damaged bytes
    // cannot claim a large one. Below that the buffer costs no more than the check's own pass over the payload,
    // and the uncompressing, which checks every tag as it goes, refuses damaged bytes alike: most frames are not
    // gone over twice.
    if (length / checked_claim_ratio > data.size() && !snappy::IsValidCompressedBuffer(input, data.size()))
        return base::unexpected(std::string("a compressed frame does not uncompress"));
    std::vector<std::uint8_t> out(length);
    if (!snappy::RawUncompress(&source, reinterpret_cast<char*>(out.data())))
        return base::unexpected(std::string("a compressed frame does not uncompress"));
    return out;
}

std::optional<std::string> cs2_demo::charge_unsnappy(base::BudgetCharge& held, std::span<const std::uint8_t> data,
                                                     std::size_t limit)
{
    std::size_t length = 0;
    if (!snappy::GetUncompressedLength(reinterpret_cast<const char*>(data.data()), data.size(), &length)
        || length > limit)
        return std::nullopt;
    if (auto charged = held.grow(length); !charged)
        return charged.error().to_string();
    return std::nullopt;
}
