#include "cs2-server-link/payload.h"

#include "base/base64.h"

#include <fmt/format.h>
#include <zlib.h>

#include <array>
#include <algorithm>
#include <climits>
#include <new>
#include <optional>

namespace {

// zlib's window bits plus 16: a gzip header and trailer instead of zlib's own.
constexpr int gzip_window = 15 + 16;

bool is_base64url(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::vector<std::uint8_t> gzip(base::ByteView bytes)
{
    z_stream stream {};
    // Its only failure with these settings: no memory for its state.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip_window, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH); // deflateBound leaves room for the whole stream in one call
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

} // namespace

std::string server_link::plugin::encode_payload(base::ByteView bytes)
{
    return encode_base64url(gzip(bytes));
}

struct server_link::plugin::PayloadDecoder::State {
    std::size_t output_limit;
    std::size_t text_limit;
    std::size_t text_seen = 0;
    std::string carry; // the characters of a base64 group not yet complete (at most three)
    z_stream stream {};
    bool inflating = false;
    bool ended = false; // the gzip stream's trailer was read; what follows it is ignored
    std::optional<std::string> failure;
    std::string out;

    State(std::size_t output, std::size_t text)
        : output_limit(output)
        , text_limit(text)
    {
        inflating = inflateInit2(&stream, gzip_window) == Z_OK;
        if (!inflating)
            failure = "out of memory";
    }
    ~State()
    {
        if (inflating)
            inflateEnd(&stream);
    }

    base::Result<void, std::string> fail(std::string text)
    {
        failure = text;
        return base::unexpected(std::move(text));
    }

    // Room for `more` bytes. Grown by hand because a string's own growth may double past the limit.
    void make_room(std::size_t more)
    {
        auto needed = out.size() + more;
        if (needed <= out.capacity())
            return;
        auto wanted = std::min(output_limit, std::max(needed, out.capacity() * 2));
        std::string bigger;
        bigger.reserve(wanted);
        bigger.append(out);
        out.swap(bigger);
    }

    base::Result<void, std::string> inflate_bytes(const std::vector<std::uint8_t>& bytes)
    {
        if (ended)
            return {};
        stream.next_in = const_cast<Bytef*>(bytes.data());
        stream.avail_in = static_cast<uInt>(bytes.size());
        std::array<std::uint8_t, 16384> piece {};
        // Also while the output came out full: zlib may hold more of it although all input is taken.
        do {
            stream.next_out = piece.data();
            stream.avail_out = piece.size();
            int status = inflate(&stream, Z_NO_FLUSH);
            auto produced = piece.size() - stream.avail_out;
            if (produced > output_limit - out.size())
                return fail(fmt::format("payload larger than {} bytes", output_limit));
            make_room(produced);
            out.append(reinterpret_cast<const char*>(piece.data()), produced);
            if (status == Z_STREAM_END) {
                ended = true;
                return {};
            }
            if (status != Z_OK && status != Z_BUF_ERROR)
                return fail(stream.msg ? fmt::format("corrupt gzip stream: {}", stream.msg) : "corrupt gzip stream");
        } while (stream.avail_in > 0 || stream.avail_out == 0);
        return {};
    }

    // Decodes `text` (whole groups only) and inflates it; a 48 KiB stretch at a time, so the decoded bytes stay small.
    base::Result<void, std::string> decode_groups(std::string_view text, std::size_t offset)
    {
        constexpr std::size_t stretch = 65536;
        for (std::size_t at = 0; at < text.size(); at += stretch) {
            auto bytes = base::base64url_decode(text.substr(at, stretch));
            if (!bytes) {
                auto error = bytes.error();
                error.offset += offset + at;
                return fail(error.to_string());
            }
            TRY(inflate_bytes(*bytes));
        }
        return {};
    }
};

server_link::plugin::PayloadDecoder::PayloadDecoder(std::size_t output_limit, std::size_t text_limit)
    : state_(std::make_unique<State>(output_limit, text_limit))
{
}
server_link::plugin::PayloadDecoder::PayloadDecoder(PayloadDecoder&&) noexcept = default;
server_link::plugin::PayloadDecoder& server_link::plugin::PayloadDecoder::operator=(PayloadDecoder&&) noexcept
    = default;
server_link::plugin::PayloadDecoder::~PayloadDecoder() = default;

base::Result<void, std::string> server_link::plugin::PayloadDecoder::feed(std::string_view text)
{
    auto& state = *state_;
    if (state.failure)
        return base::unexpected(*state.failure);
    for (char c : text)
        if (!is_base64url(c))
            return state.fail(fmt::format("bad character '{}'", c));
    if (text.size() > state.text_limit - state.text_seen)
        return state.fail(fmt::format("payload longer than {} characters", state.text_limit));
    auto offset = state.text_seen - state.carry.size();
    state.text_seen += text.size();
    if (!state.carry.empty()) {
        auto taken = std::min(text.size(), 4 - state.carry.size());
        state.carry.append(text.substr(0, taken));
        text.remove_prefix(taken);
        if (state.carry.size() < 4)
            return {};
        TRY(state.decode_groups(state.carry, offset));
        offset += 4;
        state.carry.clear();
    }
    auto whole = text.size() / 4 * 4;
    TRY(state.decode_groups(text.substr(0, whole), offset));
    state.carry = std::string(text.substr(whole));
    return {};
}

base::Result<std::string, std::string> server_link::plugin::PayloadDecoder::finish()
{
    auto& state = *state_;
    if (state.failure)
        return base::unexpected(*state.failure);
    // The last group may be cut to two or three characters; one alone is no group.
    TRY(state.decode_groups(state.carry, state.text_seen - state.carry.size()));
    state.carry.clear();
    if (!state.ended) {
        state.failure = "unexpected end of gzip stream";
        return base::unexpected(*state.failure);
    }
    return std::move(state.out);
}

std::string server_link::plugin::encode_base64url(base::ByteView bytes)
{
    return base::base64url_encode(bytes);
}

std::uint32_t server_link::fnv1a32(base::ByteView bytes)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned char b : bytes) {
        hash ^= b;
        hash *= 16777619u;
    }
    return hash;
}
