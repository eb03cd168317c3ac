// The payload codec and its checksum, the request id counter, and the game-joining helpers.
#include "cs2-server-link/launch.h"
#include "cs2-server-link/payload.h"
#include "cs2-server-link/rcon.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>
#include <atomic>
#include <dlfcn.h>
#include <new>
#include <zlib.h>

namespace {

// The next start of a zlib stream a test refuses, as the library does when it gets no memory for it.
std::atomic<bool> refuse_inflate{false};
// The same for compression. With a flag for each direction, a test can refuse one while the other
// goes on working.
std::atomic<bool> refuse_deflate{false};

} // namespace

// The library's own, but for the one a test refuses.
extern "C" int inflateInit2_(z_streamp stream, int window, const char* version, int size)
{
    // The exchange reads and clears the flag in one step, so exactly one start fails and the next
    // one reaches the library again.
    if (refuse_inflate.exchange(false))
        return Z_MEM_ERROR;
    using Start = int (*)(z_streamp, int, const char*, int);
    // zlib's inflateInit2 is a macro that calls this underscored function, so defining it here
    // catches the call. RTLD_NEXT asks for the next definition after this one; a plain lookup of
    // the name could find this function again and recurse without end. The static keeps the
    // address after the first call.
    static const auto real = reinterpret_cast<Start>(::dlsym(RTLD_NEXT, "inflateInit2_"));
    return real(stream, window, version, size);
}

extern "C" int deflateInit2_(z_streamp stream, int level, int method, int window, int memory, int strategy,
                             const char* version, int size)
{
    // Returns before zlib touches the stream, so the caller holds one that was never initialised
    // and must not use it.
    if (refuse_deflate.exchange(false))
        return Z_MEM_ERROR;
    using Start = int (*)(z_streamp, int, int, int, int, int, const char*, int);
    static const auto real = reinterpret_cast<Start>(::dlsym(RTLD_NEXT, "deflateInit2_"));
    return real(stream, level, method, window, memory, strategy, version, size);
}

namespace {

namespace plugin = server_link::plugin;
namespace launch = server_link::launch;

TEST(Payload, RoundTripAndRefusals)
{
    std::string text = "{\"Map\":\"de_dust2\"} \xe2\x9c\x93";
    auto encoded = plugin::encode_payload(text);
    // The encoder leaves the padding out; the decoder in turn refuses it, as the next case shows.
    EXPECT_EQ(encoded.find('='), std::string::npos);
    auto decoded = plugin::decode_payload(encoded);
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), text);

    // Two bytes encode to three characters, so the added `=` would be correct padding in ordinary
    // base64. It is still refused, as is `+`, for which base64url writes `-`.
    auto padded = plugin::decode_payload(plugin::encode_base64url(std::string("ab")) + "=");
    ASSERT_FALSE(padded.has_value());
    EXPECT_EQ(padded.error(), "bad character '='");
    EXPECT_EQ(plugin::decode_payload("ab+c").error(), "bad character '+'");
    // Valid base64url that is no gzip stream.
    EXPECT_FALSE(plugin::decode_payload(plugin::encode_base64url(std::string("not gzip at all"))).has_value());
    // A gzip stream cut short.
    auto whole = plugin::encode_payload(std::string(2000, 'x'));
    // Twelve characters are nine bytes: the eight-byte gzip trailer and one byte of what precedes
    // it. Cutting a multiple of four keeps the base64 length valid, so the refusal comes from the
    // gzip stream.
    EXPECT_FALSE(plugin::decode_payload(whole.substr(0, whole.size() - 12)).has_value());
}

TEST(Payload, DecompressedSizeIsLimited)
{
    // A peer's few kilobytes must not grow into gigabytes: the decoder stops at its limit.
    const std::string zeros(200000, '\0');
    auto encoded = plugin::encode_payload(zeros);
    ASSERT_LT(encoded.size(), 1000u);
    // The limit is inclusive: 200000 bytes are refused at 199999 and pass at exactly 200000.
    auto refused = plugin::decode_payload(encoded, 199999);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "payload larger than 199999 bytes");
    auto fits = plugin::decode_payload(encoded, 200000);
    ASSERT_TRUE(fits.has_value()) << fits.error();
    EXPECT_EQ(fits->size(), zeros.size());
    // The default limit holds for the fetched answers too.
    auto bomb = plugin::encode_payload(std::string(plugin::max_payload_bytes + 1, 'x'));
    EXPECT_EQ(plugin::decode_payload(bomb).error(), fmt::format("payload larger than {} bytes", plugin::max_payload_bytes));
}

TEST(Payload, DecodedInPiecesAsWhole)
{
    // Pieces that cut base64 groups anywhere give the bytes and the errors of the whole text.
    auto text = plugin::encode_payload(std::string(300000, 'x') + "end");
    for (std::size_t piece : { 1u, 3u, 5u, 4097u, 70000u }) {
        SCOPED_TRACE(piece);
        // A decoder carries state from piece to piece, so each piece size gets a fresh one.
        plugin::PayloadDecoder decoder;
        for (std::size_t at = 0; at < text.size(); at += piece)
            ASSERT_TRUE(decoder.feed(std::string_view(text).substr(at, piece)).has_value());
        auto bytes = decoder.finish();
        ASSERT_TRUE(bytes.has_value()) << bytes.error();
        EXPECT_EQ(*bytes, std::string(300000, 'x') + "end");
    }
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::string error;
    };
    // "hello\n" as the gzip tool writes it, 35 characters; and a stream of noise that does not compress.
    const std::string hello = "H4sIAAAAAAACA8tIzcnJ5wIAIDA6NgYAAAA";
    std::string noise;
    for (std::uint32_t state = 1; noise.size() < 2000;) {
        // A fixed seed and wrapping 32-bit arithmetic give the same noise on every run. The byte
        // is taken from bit 16 up because the low bits of such a generator repeat after a short
        // period.
        state = state * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(state >> 16));
    }
    auto noisy = plugin::encode_payload(noise);
    // The length is counted over both pieces: 35 + 2 = 37 leaves one character past nine full
    // groups, and its six bits cannot make a byte. CutStream keeps 16 characters, or 12 bytes: the
    // ten-byte gzip header and two bytes of data. The last row feeds 600 + 500 = 1100 characters
    // against a limit of 1000.
    const Case cases[] = {
        { "LoneLastCharacter", { hello.substr(0, 10), hello.substr(10) + "AB" }, "invalid base64 length 37" },
        { "CutStream", { hello.substr(0, 4), hello.substr(4, 12) }, "unexpected end of gzip stream" },
        { "BadCharacterLater", { hello.substr(0, 6), "ab=c" }, "bad character '='" },
        { "TextOverItsLimit", { noisy.substr(0, 600), noisy.substr(600, 500) }, "payload longer than 1000 characters" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first limit is on the decompressed bytes, the second on the encoded text.
        plugin::PayloadDecoder decoder(plugin::max_payload_bytes, 1000);
        std::optional<std::string> error;
        // Feeding goes on after an error, but the first one is kept.
        for (const auto& piece : c.pieces)
            if (auto fed = decoder.feed(piece); !fed && !error)
                error = fed.error();
        // A text that merely stops too early can't be told from one still arriving, so such an
        // error shows up only at finish.
        if (!error)
            error = decoder.finish().error();
        EXPECT_EQ(*error, c.error);
    }
}

TEST(Payload, ReadsGzipWrittenElsewhere)
{
    // "hello\n" as the gzip tool writes it (no name, mtime 0), in base64url.
    auto decoded = plugin::decode_payload("H4sIAAAAAAACA8tIzcnJ5wIAIDA6NgYAAAA");
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), "hello\n");
}

TEST(Payload, Base64urlAndFnv)
{
    // The bits of fb ff fall into groups of six as 62, 63 and, filled up with two zero bits, 60:
    // the characters `-`, `_` and `8`. The first two are where base64url differs from base64.
    EXPECT_EQ(plugin::encode_base64url(std::string("\xfb\xff")), "-_8");
    EXPECT_EQ(plugin::encode_base64url(std::string("abcd")).size(), 6u); // ceil(4 * 4 / 3)
    // Empty input gives the FNV-1a starting value unchanged.
    EXPECT_EQ(server_link::fnv1a32(std::string()), 0x811c9dc5u);
    EXPECT_EQ(server_link::fnv1a32(std::string("a")), 0xe40c292cu);
    EXPECT_EQ(server_link::fnv1a32(std::string("foobar")), 0xbf9cf968u);
}

// After the largest 32-bit id the count goes on at 10, so it neither overflows nor turns negative.
// The packet size is the body's length plus 10: a body of max - 10 just fits, and max - 9 would
// overflow and gives nothing.
TEST(Rcon, RequestIdsWrapToTen)
{
    EXPECT_EQ(server_link::rcon::following_id(10), 11);
    EXPECT_EQ(server_link::rcon::following_id(std::numeric_limits<std::int32_t>::max()), 10);
    EXPECT_EQ(server_link::rcon::packet_size_for(0), 10);
    EXPECT_FALSE(server_link::rcon::packet_size_for(std::numeric_limits<std::int32_t>::max() - 9).has_value());
    EXPECT_EQ(server_link::rcon::packet_size_for(std::numeric_limits<std::int32_t>::max() - 10),
        std::numeric_limits<std::int32_t>::max());
}

// Spaces around the host are trimmed, and both `localhost` and an empty host become 127.0.0.1. A
// host may have 253 characters; the refusal hands back the text as it was given.
TEST(Launch, SteamLinkAndConsoleCommand)
{
    EXPECT_EQ(launch::steam_url("  localhost ", 27015).value(), "steam://connect/127.0.0.1:27015");
    EXPECT_EQ(launch::steam_url("", 1).value(), "steam://connect/127.0.0.1:1");
    EXPECT_TRUE(launch::steam_url(std::string(253, 'a'), 1).has_value());
    for (std::string bad :
        { std::string("-host"), std::string("a_b"), std::string(254, 'a'), std::string("::1"), std::string("a b") }) {
        SCOPED_TRACE(bad);
        auto refused = launch::steam_url(bad, 1);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().host, bad);
    }
    EXPECT_EQ(launch::console_connect("127.0.0.1", 27015, std::string()).value(), "connect 127.0.0.1:27015");
    EXPECT_EQ(
        launch::console_connect("example.org", 5, std::string("pw")).value(), "password pw; connect example.org:5");
    // The password goes unquoted into a console line in which a semicolon starts the next command,
    // so a separator, space, quote or control character would change what is run. The last one is
    // U+0085, a control character outside ASCII.
    for (std::string bad : { "a;b", "a b", "a\"b", "a\x01", "a\xc2\x85" }) {
        SCOPED_TRACE(bad);
        auto refused = launch::console_connect("h", 1, bad);
        ASSERT_FALSE(refused.has_value());
        EXPECT_TRUE(std::holds_alternative<launch::BadPassword>(refused.error()));
    }
}

TEST(Launch, PasswordMaker)
{
    // Makes a fake random source that repeats the given values for as many bytes as are asked for.
    auto bytes_of = [](std::vector<unsigned> values) {
        return [values](std::span<std::byte> out) -> base::Result<void, base::IoError> {
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = static_cast<std::byte>(values[i % values.size()]);
            return {};
        };
    };
    // Bytes 0 and 57 give the same letter, as a remainder by 57 does; 227 has remainder 56 and
    // gives `9`. 228 is 4 * 57, so 228 to 255 are dropped: taking them too would make the first 28
    // characters more likely than the rest.
    EXPECT_EQ(launch::make_password(bytes_of({ 0, 57 })).value(), std::string(24, 'A'));
    EXPECT_EQ(launch::make_password(bytes_of({ 227 })).value(), std::string(24, '9'));
    auto too_few = launch::make_password(bytes_of({ 228, 255 }));
    ASSERT_FALSE(too_few.has_value());
    EXPECT_TRUE(std::holds_alternative<launch::TooFewBytes>(too_few.error()));
    auto failing = launch::make_password([](std::span<std::byte>) -> base::Result<void, base::IoError> {
        return base::unexpected(base::IoError { "read", "/dev/urandom", std::make_error_code(std::errc::io_error) });
    });
    EXPECT_TRUE(std::holds_alternative<base::IoError>(failing.error()));
    // 37 is odd, so i * 37 + 11 runs through all 256 byte values before repeating, and usable ones
    // come up among those dropped.
    auto real = launch::make_password([](std::span<std::byte> out) -> base::Result<void, base::IoError> {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::byte>((i * 37 + 11) % 256);
        return {};
    });
    ASSERT_TRUE(real.has_value());
    EXPECT_TRUE(launch::is_plain_token(*real));
}

TEST(Launch, NamesAndMasking)
{
    EXPECT_TRUE(launch::is_map_name("de_dust2"));
    EXPECT_FALSE(launch::is_map_name("De_dust2"));
    EXPECT_FALSE(launch::is_map_name("de-dust2"));
    EXPECT_FALSE(launch::is_plain_token(std::string(65, 'a')));
    EXPECT_FALSE(launch::is_plain_token("a b"));
    // An argument with a space is quoted, and the empty one shows as two spaces in a row. The
    // password is hidden by its value.
    EXPECT_EQ(
        launch::masked_command_line("/g/cs2", { "-port", "27015", "", "a b", "+rcon_password", "s3cret" }, "s3cret"),
        "/g/cs2 -port 27015  \"a b\" +rcon_password ********");
    // An empty secret must leave the text alone, though an empty string is found at every
    // position.
    EXPECT_EQ(launch::mask_secret("xx", ""), "xx");
}

// A zlib stream that cannot start is said as what it is: no memory, to the decoder's caller and as the packer's
// bad_alloc, where the packer went on with a stream never started.
TEST(Payload, AStreamThatCannotStartIsOutOfMemory)
{
    const std::string encoded = plugin::encode_payload(std::string(2000, 'x'));
    refuse_inflate = true;
    auto refused = plugin::decode_payload(encoded);
    // Cleared before the assertion, which leaves the test when it fails; a flag still set would
    // refuse a stream in a later test.
    refuse_inflate = false;
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "out of memory");
    // The same text decodes now, so the refused start was the cause and not the payload.
    EXPECT_TRUE(plugin::decode_payload(encoded));
    refuse_deflate = true;
    EXPECT_THROW(plugin::encode_payload(std::string(10, 'y')), std::bad_alloc);
    refuse_deflate = false;
}

} // namespace
