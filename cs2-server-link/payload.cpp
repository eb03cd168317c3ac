#include "cs2-server-link/payload.h"

#include "base/base64.h"

#include <fmt/format.h>
#include <zlib.h>

#include <array>
#include <climits>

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
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip_window, 9, Z_DEFAULT_STRATEGY);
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

base::Result<std::vector<std::uint8_t>, std::string> gunzip(const std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    z_stream stream {};
    if (inflateInit2(&stream, gzip_window) != Z_OK)
        return base::unexpected(std::string("gzip decoder unavailable"));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, 16384> chunk {};
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk.data();
        stream.avail_out = chunk.size();
        status = inflate(&stream, Z_NO_FLUSH);
        auto produced = chunk.size() - stream.avail_out;
        if (produced > limit - out.size()) {
            inflateEnd(&stream);
            return base::unexpected(fmt::format("payload larger than {} bytes", limit));
        }
        out.insert(out.end(), chunk.data(), chunk.data() + produced);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    std::string message = stream.msg ? stream.msg : "";
    inflateEnd(&stream);
    if (status == Z_STREAM_END)
        return out;
    if (status == Z_OK || status == Z_BUF_ERROR)
        return base::unexpected(std::string("unexpected end of gzip stream"));
    return base::unexpected(message.empty() ? std::string("corrupt gzip stream") : "corrupt gzip stream: " + message);
}

} // namespace

std::string server_link::plugin::encode_payload(base::ByteView bytes)
{
    return encode_base64url(gzip(bytes));
}

base::Result<std::vector<std::uint8_t>, std::string> server_link::plugin::decode_payload(
    std::string_view text, std::size_t limit)
{
    for (char c : text)
        if (!is_base64url(c))
            return base::unexpected(fmt::format("bad character '{}'", c));
    auto bytes = base::base64url_decode(text);
    if (!bytes)
        return base::unexpected(bytes.error().to_string());
    return gunzip(*bytes, limit);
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
