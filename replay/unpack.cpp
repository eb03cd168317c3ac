#include "replay/unpack.h"

#include "replay/read_only_file.h"

#include <algorithm>
#include <array>
#include <bzlib.h>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <zlib.h>
#define ZSTD_STATIC_LINKING_ONLY // ZSTD_getFrameHeader, exported by the shared library too
#include <zstd.h>
#include <zstd_errors.h>

using replay::DemoError;
using replay::detail::ReadOnlyFile;
namespace demo_error = replay::demo_error;

namespace {

constexpr std::size_t recognition_bytes = 18; // the largest zstd frame header
constexpr std::size_t chunk_bytes = 65536;
constexpr std::size_t gzip_input_bytes = 32768;
constexpr std::string_view cs2_magic { "PBDEMS2\0", 8 };
constexpr std::string_view csgo_magic = "HL2DEMO";
constexpr std::string_view limit_text = "it unpacks to more than any demo holds";

enum class Packing { zstd, gzip, bzip2, plain };

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view magic)
{
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// What the first bytes say: a packing, or the refusal they already decide.
enum class FirstBytes { zstd, gzip, bzip2, plain, csgo, not_a_demo };

FirstBytes recognise(std::span<const std::uint8_t> head)
{
    static constexpr std::uint8_t zstd_magic[] = { 0x28, 0xB5, 0x2F, 0xFD };
    static constexpr std::uint8_t gzip_magic[] = { 0x1F, 0x8B };
    if (head.size() >= 4 && std::equal(std::begin(zstd_magic), std::end(zstd_magic), head.begin()))
        return FirstBytes::zstd;
    if (head.size() >= 2 && std::equal(std::begin(gzip_magic), std::end(gzip_magic), head.begin()))
        return FirstBytes::gzip;
    if (starts_with(head, "BZh"))
        return FirstBytes::bzip2;
    if (starts_with(head, cs2_magic))
        return FirstBytes::plain;
    if (starts_with(head, csgo_magic))
        return FirstBytes::csgo;
    return FirstBytes::not_a_demo;
}

Packing packing_of(FirstBytes first)
{
    switch (first) {
    case FirstBytes::zstd:
        return Packing::zstd;
    case FirstBytes::gzip:
        return Packing::gzip;
    case FirstBytes::bzip2:
        return Packing::bzip2;
    default:
        return Packing::plain;
    }
}

DemoError over_limit()
{
    return demo_error::Unreadable { "the file could not be unpacked: " + std::string(limit_text) };
}

DemoError over_window()
{
    return demo_error::Unreadable { "the file could not be unpacked: "
        + std::string(replay::unpack::zstd_window_refusal) };
}

// How a decoder's read went wrong.
struct Failure {
    enum class Kind {
        source, // reading the file failed
        unexpected_end, // the packed stream stops before its end
        data, // damaged data, a checksum, the limit, memory
    };
    Kind kind;
    std::string text;
};

// The bytes under every decoder: the recognised first bytes again, then the rest of the file. Interrupted reads are
// repeated; `failed` and `ended` tell afterwards whether the file itself gave out.
class SourceReader {
public:
    SourceReader(std::span<const std::uint8_t> prefix, ReadOnlyFile& file)
        : prefix_(prefix.begin(), prefix.end())
        , file_(file)
    {
    }

    // Bytes read into `into`: 0 at the end of the file, none on a failure (then `failure` is set).
    std::optional<std::size_t> read(std::span<std::uint8_t> into, Failure& failure)
    {
        if (!prefix_done_) {
            std::size_t n = std::min(into.size(), prefix_.size() - prefix_used_);
            std::memcpy(into.data(), prefix_.data() + prefix_used_, n);
            prefix_used_ += n;
            prefix_done_ = prefix_used_ == prefix_.size();
            if (n > 0)
                return n;
        }
        while (true) {
            std::error_code error;
            auto got = file_.read_some(into, error);
            if (got >= 0) {
                if (got == 0 && !into.empty())
                    ended = true;
                return static_cast<std::size_t>(got);
            }
            if (error == std::errc::interrupted)
                continue;
            failed = true;
            failure = { Failure::Kind::source, error.message() };
            return std::nullopt;
        }
    }

    bool failed = false;
    bool ended = false;

private:
    std::vector<std::uint8_t> prefix_;
    std::size_t prefix_used_ = 0;
    bool prefix_done_ = false;
    ReadOnlyFile& file_;
};

// A decoder fills `out` with the next unpacked bytes: the count (0 at the end of the content), or none on failure.
class Decoder {
public:
    virtual ~Decoder() = default;
    virtual std::optional<std::size_t> read(std::span<std::uint8_t> out, Failure& failure) = 0;
};

class PlainDecoder final : public Decoder {
public:
    explicit PlainDecoder(SourceReader& source) : source_(source) {}
    std::optional<std::size_t> read(std::span<std::uint8_t> out, Failure& failure) override
    {
        return source_.read(out, failure);
    }

private:
    SourceReader& source_;
};

// Every frame of the file in turn; skippable frames are passed over by the library.
class ZstdDecoder final : public Decoder {
public:
    explicit ZstdDecoder(SourceReader& source)
        : source_(source)
        , context_(ZSTD_createDCtx())
        , buffer_(ZSTD_DStreamInSize())
    {
        // Every frame's header meets the limit before its window is made; zstd's own cap is 16 times more.
        if (context_
            && ZSTD_isError(
                ZSTD_DCtx_setParameter(context_.get(), ZSTD_d_windowLogMax, replay::unpack::zstd_window_log)))
            context_.reset();
    }

    std::optional<std::size_t> read(std::span<std::uint8_t> out, Failure& failure) override
    {
        if (!context_) {
            failure = { Failure::Kind::data, "out of memory" };
            return std::nullopt;
        }
        ZSTD_outBuffer output { out.data(), out.size(), 0 };
        while (true) {
            // Output the library still holds counts as work even when no input is left.
            if (input_.pos < input_.size || pending_) {
                std::size_t hint = ZSTD_decompressStream(context_.get(), &output, &input_);
                if (ZSTD_getErrorCode(hint) == ZSTD_error_frameParameter_windowTooLarge) {
                    failure = { Failure::Kind::data, std::string(replay::unpack::zstd_window_refusal) };
                    return std::nullopt;
                }
                if (ZSTD_isError(hint)) {
                    failure = { Failure::Kind::data, ZSTD_getErrorName(hint) };
                    return std::nullopt;
                }
                in_frame_ = hint != 0;
                // A frame done says so once: called again without input, the decoder begins the next frame.
                pending_ = in_frame_ && output.pos == output.size;
                if (output.pos == output.size)
                    return output.pos;
                if (input_.pos < input_.size)
                    continue;
            }
            if (output.pos > 0)
                return output.pos;
            if (source_done_) {
                if (!in_frame_)
                    return 0;
                failure = { Failure::Kind::unexpected_end, "the zstd stream ends early" };
                return std::nullopt;
            }
            auto got = source_.read(buffer_, failure);
            if (!got)
                return std::nullopt;
            source_done_ = *got == 0;
            input_ = { buffer_.data(), *got, 0 };
        }
    }

private:
    struct ContextDeleter {
        void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
    };
    SourceReader& source_;
    std::unique_ptr<ZSTD_DCtx, ContextDeleter> context_;
    std::vector<std::uint8_t> buffer_;
    ZSTD_inBuffer input_ { nullptr, 0, 0 };
    bool in_frame_ = true; // the first bytes are a frame's magic
    bool pending_ = false;
    bool source_done_ = false;
};

// Every member of the file in turn, each one's CRC and length tested, as one stream.
class GzipDecoder final : public Decoder {
public:
    explicit GzipDecoder(SourceReader& source)
        : source_(source)
        , buffer_(gzip_input_bytes)
    {
        ready_ = inflateInit2(&stream_, 16 + MAX_WBITS) == Z_OK;
    }
    ~GzipDecoder() override
    {
        if (ready_)
            inflateEnd(&stream_);
    }

    std::optional<std::size_t> read(std::span<std::uint8_t> out, Failure& failure) override
    {
        if (!ready_) {
            failure = { Failure::Kind::data, "out of memory" };
            return std::nullopt;
        }
        stream_.next_out = out.data();
        stream_.avail_out = static_cast<uInt>(out.size());
        while (stream_.avail_out == out.size()) {
            if (stream_.avail_in == 0 && !pending_) {
                if (source_done_) {
                    if (member_done_)
                        return 0;
                    failure = { Failure::Kind::unexpected_end, "the gzip stream ends early" };
                    return std::nullopt;
                }
                auto got = source_.read(buffer_, failure);
                if (!got)
                    return std::nullopt;
                source_done_ = *got == 0;
                stream_.next_in = buffer_.data();
                stream_.avail_in = static_cast<uInt>(*got);
                continue;
            }
            if (member_done_) {
                pending_ = false;
                if (stream_.avail_in == 0)
                    continue;
                // More bytes after a member's trailer begin the next member.
                inflateReset(&stream_);
                member_done_ = false;
            }
            int status = inflate(&stream_, Z_NO_FLUSH);
            pending_ = stream_.avail_out == 0;
            if (status == Z_STREAM_END) {
                member_done_ = true;
            } else if (status == Z_BUF_ERROR) {
                pending_ = false; // nothing more to give without input
            } else if (status != Z_OK) {
                failure = { Failure::Kind::data, stream_.msg ? stream_.msg : zError(status) };
                return std::nullopt;
            }
        }
        return out.size() - stream_.avail_out;
    }

private:
    SourceReader& source_;
    std::vector<std::uint8_t> buffer_;
    z_stream stream_ {};
    bool ready_ = false;
    bool member_done_ = false;
    bool pending_ = false;
    bool source_done_ = false;
};

std::string bzip2_text(int status)
{
    switch (status) {
    case BZ_DATA_ERROR_MAGIC:
        return "the data is not a bzip2 stream";
    case BZ_DATA_ERROR:
        return "the bzip2 data is damaged";
    case BZ_MEM_ERROR:
        return "out of memory";
    default:
        return "bzip2 error " + std::to_string(status);
    }
}

// Streams that follow one another are read as one, as the command-line tool does.
class Bzip2Decoder final : public Decoder {
public:
    explicit Bzip2Decoder(SourceReader& source)
        : source_(source)
        , buffer_(chunk_bytes)
    {
        ready_ = BZ2_bzDecompressInit(&stream_, 0, 0) == BZ_OK;
    }
    ~Bzip2Decoder() override
    {
        if (ready_)
            BZ2_bzDecompressEnd(&stream_);
    }

    std::optional<std::size_t> read(std::span<std::uint8_t> out, Failure& failure) override
    {
        if (!ready_) {
            failure = { Failure::Kind::data, "out of memory" };
            return std::nullopt;
        }
        stream_.next_out = reinterpret_cast<char*>(out.data());
        stream_.avail_out = static_cast<unsigned>(out.size());
        while (stream_.avail_out == out.size()) {
            if (stream_.avail_in == 0 && !pending_) {
                if (source_done_) {
                    if (stream_done_)
                        return 0;
                    failure = { Failure::Kind::unexpected_end, "the bzip2 stream ends early" };
                    return std::nullopt;
                }
                auto got = source_.read(buffer_, failure);
                if (!got)
                    return std::nullopt;
                source_done_ = *got == 0;
                stream_.next_in = reinterpret_cast<char*>(buffer_.data());
                stream_.avail_in = static_cast<unsigned>(*got);
                continue;
            }
            if (stream_done_) {
                pending_ = false;
                if (stream_.avail_in == 0)
                    continue;
                if (!restart(failure))
                    return std::nullopt;
            }
            int status = BZ2_bzDecompress(&stream_);
            pending_ = stream_.avail_out == 0;
            if (status == BZ_STREAM_END) {
                stream_done_ = true;
            } else if (status != BZ_OK) {
                failure = { Failure::Kind::data, bzip2_text(status) };
                return std::nullopt;
            }
        }
        return out.size() - stream_.avail_out;
    }

private:
    bool restart(Failure& failure)
    {
        // A fresh stream state, carrying over where the input and the output stand.
        bz_stream carried {};
        carried.next_in = stream_.next_in;
        carried.avail_in = stream_.avail_in;
        carried.next_out = stream_.next_out;
        carried.avail_out = stream_.avail_out;
        BZ2_bzDecompressEnd(&stream_);
        stream_ = {};
        ready_ = BZ2_bzDecompressInit(&stream_, 0, 0) == BZ_OK;
        if (!ready_) {
            failure = { Failure::Kind::data, "out of memory" };
            return false;
        }
        stream_.next_in = carried.next_in;
        stream_.avail_in = carried.avail_in;
        stream_.next_out = carried.next_out;
        stream_.avail_out = carried.avail_out;
        stream_done_ = false;
        return true;
    }

    SourceReader& source_;
    std::vector<std::uint8_t> buffer_;
    bz_stream stream_ {};
    bool ready_ = false;
    bool stream_done_ = false;
    bool pending_ = false;
    bool source_done_ = false;
};

std::unique_ptr<Decoder> make_decoder(Packing packing, SourceReader& source)
{
    switch (packing) {
    case Packing::zstd:
        return std::make_unique<ZstdDecoder>(source);
    case Packing::gzip:
        return std::make_unique<GzipDecoder>(source);
    case Packing::bzip2:
        return std::make_unique<Bzip2Decoder>(source);
    case Packing::plain:
        return std::make_unique<PlainDecoder>(source);
    }
    return nullptr;
}

// Whether the first zstd frame's header asks for a window past the limit (a frame of one segment asks for its
// content's size).
bool window_past_limit(Packing packing, std::span<const std::uint8_t> head)
{
    ZSTD_frameHeader header {};
    return packing == Packing::zstd && ZSTD_getFrameHeader(&header, head.data(), head.size()) == 0
        && header.frameType == ZSTD_frame && header.windowSize > replay::unpack::zstd_window_limit;
}

// The content size the first zstd frame announces, when its header holds one.
std::optional<std::uint64_t> announced_size(Packing packing, std::span<const std::uint8_t> head)
{
    if (packing != Packing::zstd)
        return std::nullopt;
    unsigned long long declared = ZSTD_getFrameContentSize(head.data(), head.size());
    if (declared == ZSTD_CONTENTSIZE_UNKNOWN || declared == ZSTD_CONTENTSIZE_ERROR)
        return std::nullopt;
    return declared;
}

DemoError classify(const Failure& failure, const SourceReader& source, Packing packing)
{
    if (source.failed)
        return demo_error::FileUnreadable { failure.text };
    if (failure.kind == Failure::Kind::unexpected_end || (packing == Packing::bzip2 && source.ended))
        return demo_error::CutOff {};
    return demo_error::Unreadable { "the file could not be unpacked: " + failure.text };
}

// The refusal of unpacked content that is no CS2 demo.
DemoError judge_content(std::span<const std::uint8_t> content)
{
    if (starts_with(content, csgo_magic))
        return demo_error::Csgo {};
    return demo_error::NotADemo {};
}

// An open demo file with what its first bytes and its size decided.
struct Opened {
    ReadOnlyFile file;
    std::uint64_t size = 0;
    std::array<std::uint8_t, recognition_bytes> head_buffer {};
    std::size_t head_size = 0;
    Packing packing = Packing::plain;

    std::span<const std::uint8_t> head() const { return { head_buffer.data(), head_size }; }
};

// Opens the file and reads its first bytes: the refusals they and the file's size decide alone come here, before
// anything is unpacked.
base::Result<Opened, DemoError> open_demo(const std::filesystem::path& path,
    const replay::unpack::UnpackOptions& options)
{
    std::error_code error;
    Opened opened;
    opened.file = ReadOnlyFile::open(path, error);
    if (!opened.file.is_open())
        return base::unexpected(DemoError(demo_error::FileUnreadable { error.message() }));
    opened.size = opened.file.size(error);
    if (error)
        return base::unexpected(DemoError(demo_error::FileUnreadable { error.message() }));

    while (opened.head_size < opened.head_buffer.size()) {
        auto got = opened.file.read_some(std::span(opened.head_buffer).subspan(opened.head_size), error);
        if (got < 0 && error == std::errc::interrupted)
            continue;
        if (got < 0)
            return base::unexpected(DemoError(demo_error::FileUnreadable { error.message() }));
        if (got == 0)
            break;
        opened.head_size += static_cast<std::size_t>(got);
    }
    const auto first = recognise(opened.head());
    if (first == FirstBytes::csgo)
        return base::unexpected(DemoError(demo_error::Csgo {}));
    if (first == FirstBytes::not_a_demo)
        return base::unexpected(DemoError(demo_error::NotADemo {}));
    opened.packing = packing_of(first);
    if (opened.packing == Packing::plain && opened.size > options.limit)
        return base::unexpected(over_limit());
    if (auto announced = announced_size(opened.packing, opened.head()); announced && *announced > options.limit)
        return base::unexpected(over_limit());
    if (window_past_limit(opened.packing, opened.head()))
        return base::unexpected(over_window());
    return opened;
}

} // namespace

base::Result<bool, DemoError> replay::unpack::is_plain_demo(const std::filesystem::path& path, UnpackOptions options)
{
    auto opened = TRY(open_demo(path, options));
    return opened.packing == Packing::plain;
}

base::Result<std::vector<std::uint8_t>, DemoError> replay::unpack::unpack_demo(const std::filesystem::path& path,
    UnpackOptions options)
{
    auto opened = TRY(open_demo(path, options));
    const Packing packing = opened.packing;
    const std::uint64_t file_size = opened.size;
    const std::span<const std::uint8_t> head = opened.head();
    ReadOnlyFile& file = opened.file;

    // Address room for the whole limit: pages are taken only as the content reaches them, and the content never
    // moves, so the peak stays at what was unpacked instead of half as much again while a doubled buffer is filled.
    std::vector<std::uint8_t> content;
    try {
        content.reserve(packing == Packing::plain ? file_size : options.limit);
    } catch (const std::bad_alloc&) {
        // Only a head start: the content grows as it comes.
    } catch (const std::length_error&) {
    }

    SourceReader source(head, file);
    auto decoder = make_decoder(packing, source);
    std::vector<std::uint8_t> chunk(chunk_bytes);
    std::uint64_t total = 0;
    while (true) {
        if (options.stop.stop_requested())
            return base::unexpected(
                DemoError(demo_error::Unreadable { "the file could not be unpacked: the unpacking was stopped" }));
        Failure failure { Failure::Kind::data, {} };
        auto got = decoder->read(chunk, failure);
        if (!got)
            return base::unexpected(classify(failure, source, packing));
        if (*got == 0)
            break;
        total += *got;
        if (total > options.limit)
            return base::unexpected(over_limit());
        try {
            content.insert(content.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(*got));
        } catch (const std::bad_alloc&) {
            return base::unexpected(
                DemoError(demo_error::Unreadable { "the file could not be unpacked: out of memory" }));
        }
    }
    if (content.size() > 7 && starts_with(content, cs2_magic))
        return content;
    return base::unexpected(judge_content(content));
}
