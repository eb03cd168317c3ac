/*
 * Checks both Base64 forms, the standard one with padding and the URL one without, in each
 * direction. Known texts fix the exact encoding, and random bytes show that decoding undoes
 * encoding at different lengths. Texts that are not the one canonical encoding must be refused,
 * with the kind of error and the byte offset both checked through a shared helper.
 */
#include "base/base64.h"

#include "base/random.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Kind = base::Base64Error::Kind;

// Copies by range, so NULs and high bytes survive for the comparison with a case's string.
std::string as_text(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST(Base64, KnownVectorsInBothForms)
{
    struct Case {
        std::string bytes;
        const char* standard;
        const char* url;
    };
    // The bytes fb ff split into the six-bit values 62, 63 and 60, which gives "+/8" or "-_8". The
    // zero bytes need an explicit length, since a plain literal would end at the first NUL.
    const Case cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
        // The two symbols where the alphabets differ.
        {"\xfb\xff", "+/8=", "-_8"},
        {std::string("\0\0\0", 3), "AAAA", "AAAA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        EXPECT_EQ(base::base64_encode(c.bytes), c.standard);
        EXPECT_EQ(base::base64url_encode(c.bytes), c.url);
        auto standard = base::base64_decode(c.standard);
        ASSERT_TRUE(standard.has_value()) << standard.error().to_string();
        EXPECT_EQ(as_text(*standard), c.bytes);
        auto url = base::base64url_decode(c.url);
        ASSERT_TRUE(url.has_value()) << url.error().to_string();
        EXPECT_EQ(as_text(*url), c.bytes);
    }
}

TEST(Base64, RandomBytesRoundTripAtEveryTailLength)
{
    // Lengths 0 to 39 go many times through the three possible tails: no byte, one byte or two
    // bytes after the last whole group of three.
    for (std::size_t length = 0; length < 40; ++length) {
        SCOPED_TRACE(length);
        auto bytes = base::random_bytes(length);
        ASSERT_TRUE(bytes.has_value());
        std::vector<std::uint8_t> expected;
        for (std::byte b : *bytes)
            expected.push_back(std::to_integer<std::uint8_t>(b));
        EXPECT_EQ(base::base64_decode(base::base64_encode(*bytes)).value(), expected);
        EXPECT_EQ(base::base64url_decode(base::base64url_encode(*bytes)).value(), expected);
    }
}

// A text to refuse, with the error expected. The offset is that of the offending byte, or the
// text's length when the length itself is wrong.
struct Refusal {
    const char* text;
    Kind kind;
    std::size_t offset;
};

// Takes the decoder as a function pointer so that both forms go through the same checks. The error
// may be read only after the fatal check that decoding failed.
void expect_refusals(base::Result<std::vector<std::uint8_t>, base::Base64Error> (*decode)(std::string_view),
                     std::initializer_list<Refusal> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = decode(c.text);
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_EQ(decoded.error().offset, c.offset);
    }
}

TEST(Base64, StandardDecodingRefusesEveryNonCanonicalText)
{
    // The length is judged first: "Zm9v\n" reports length 5, not the line feed at 4. "Zh==" is
    // refused because "h" is 33, binary 100001, and only its top two bits belong to the byte; the
    // low four must be zero, as in "g" (32). In "Zm9=" the low two bits of "9" (61) are at fault
    // in the same way.
    expect_refusals(base::base64_decode, {
                                             {"Zg", Kind::InvalidLength, 2},
                                             {"Zm9vY", Kind::InvalidLength, 5},
                                             {"Zg=", Kind::InvalidLength, 3},
                                             {"Z===", Kind::InvalidPadding, 1},
                                             {"====", Kind::InvalidPadding, 1},
                                             {"Zg=A", Kind::InvalidPadding, 2},
                                             {"Zg==Zm8=", Kind::InvalidPadding, 2},
                                             {"Zm9v\n", Kind::InvalidLength, 5},
                                             {"Zm 9", Kind::InvalidCharacter, 2},
                                             {"Zm9v\nZm9", Kind::InvalidCharacter, 4},
                                             {"-_8=", Kind::InvalidCharacter, 0},
                                             {"Zh==", Kind::TrailingBits, 1},
                                             {"Zm9=", Kind::TrailingBits, 2},
                                         });
}

TEST(Base64, UrlDecodingRefusesPaddingAndTheOtherAlphabet)
{
    // Padding is just a character outside this alphabet, so "Zg==" gives InvalidCharacter and not
    // InvalidPadding. A single symbol left over, as in "Z" or "Zm9vY", carries six bits and cannot
    // make a byte.
    expect_refusals(base::base64url_decode, {
                                                {"Zg==", Kind::InvalidCharacter, 2},
                                                {"Z", Kind::InvalidLength, 1},
                                                {"Zm9vY", Kind::InvalidLength, 5},
                                                {"+/8", Kind::InvalidCharacter, 0},
                                                {"Zh", Kind::TrailingBits, 1},
                                            });
}

} // namespace
