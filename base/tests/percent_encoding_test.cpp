/*
 * Pins down the encoders and decoders for form data, path segments and URL parts, mostly with
 * tables of input and exact output. The form functions treat "+" as a space and work on name and
 * value pairs, while the percent functions leave "+" alone and work on raw bytes. Decoding doesn't
 * fail on broken input: what isn't a valid escape stays as written.
 */
#include "base/percent_encoding.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using base::FormPairs;
using base::PercentEncodeSet;

TEST(PercentEncoding, FormSerializerKeepsOnlyAlphanumericsAndFourMarks)
{
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Space becomes "+", so a real plus has to become %2B. The last case passes its length, since
    // the NUL would otherwise end the string at once.
    const Case cases[] = {
        {"", ""},
        {"AZaz09*-._", "AZaz09*-._"},
        {"a b", "a+b"},
        {"~!'()", "%7E%21%27%28%29"},
        {"/?&=+%#", "%2F%3F%26%3D%2B%25%23"},
        {"\xC3\xA9", "%C3%A9"},
        {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::form_urlencode(c.text), c.encoded);
    }
    EXPECT_EQ(base::form_urlencode_pairs({}), "");
    EXPECT_EQ(base::form_urlencode_pairs({{"next", "/dashboard"}}), "next=%2Fdashboard");
    // A pair with empty name and value still writes its "=", which lets the parser tell it from an
    // empty piece.
    EXPECT_EQ(base::form_urlencode_pairs({{"source", "faceit"}, {"map", "de dust2"}, {"", ""}}),
              "source=faceit&map=de+dust2&=");
}

TEST(PercentEncoding, FormParserSplitsDecodesAndRepairs)
{
    struct Case {
        std::string text;
        FormPairs pairs;
    };
    // Empty pieces between "&" are skipped, a piece without "=" is a name with an empty value, and
    // only the first "=" splits, so "e=f=g" gives "f=g". Repeated names are kept in their order.
    const Case cases[] = {
        {"", {}},
        {"&&&", {}},
        {"a=1&&b=&c&=d&e=f=g", {{"a", "1"}, {"b", ""}, {"c", ""}, {"", "d"}, {"e", "f=g"}}},
        {"kind=x&body=y&kind=z", {{"kind", "x"}, {"body", "y"}, {"kind", "z"}}},
        // "+" is a space, and an escaped plus stays a plus.
        {"+x+=%2B%20", {{" x ", "+ "}}},
        {"n%65xt=%2Fdashboard", {{"next", "/dashboard"}}},
        {"a%3Db=c%26d", {{"a=b", "c&d"}}},
        // Broken escapes are kept as written.
        {"%zz=%4&p=100%", {{"%zz", "%4"}, {"p", "100%"}}},
        // Bytes that are not UTF-8 become U+FFFD.
        {"%FF=%E2%82&e=%E2%82%AC", {{"\xEF\xBF\xBD", "\xEF\xBF\xBD"}, {"e", "\xE2\x82\xAC"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::form_urldecode(c.text), c.pairs);
    }
}

TEST(PercentEncoding, FormPairsRoundTrip)
{
    // The pairs hold the separators themselves, an empty pair and a four-byte character, so
    // escaping must happen before joining and decoding after splitting.
    const FormPairs pairs = {
        {"next", "/dashboard?team=1&x=2"}, {"", ""}, {"a b+c", "100% =sure#"}, {"\xC3\xA9", "\xF0\x9D\x84\x9E"}};
    EXPECT_EQ(base::form_urldecode(base::form_urlencode_pairs(pairs)), pairs);
}

TEST(PercentEncoding, PathSegmentKeepsOnlyUnreserved)
{
    EXPECT_EQ(base::encode_path_segment("AZaz09-._~"), "AZaz09-._~");
    // A space is %20 here, not the "+" of form data.
    EXPECT_EQ(base::encode_path_segment("a b/\xC3\xA9?#%+"), "a%20b%2F%C3%A9%3F%23%25%2B");
    EXPECT_EQ(base::encode_path_segment(""), "");
}

TEST(PercentEncoding, DecodeTurnsValidEscapesIntoBytes)
{
    EXPECT_EQ(base::percent_decode("%41%62%c3%A9"), "Ab\xC3\xA9");
    EXPECT_EQ(base::percent_decode("%zz%4%"), "%zz%4%");
    EXPECT_EQ(base::percent_decode("100%"), "100%");
    EXPECT_EQ(base::percent_decode("a+b"), "a+b");
    // The bytes come back raw: %FF stays one byte, where form_urldecode would put U+FFFD.
    EXPECT_EQ(base::percent_decode("%00%FF"), std::string("\0\xFF", 2));
}

// Each set, listed as the printable ASCII characters it escapes.
TEST(PercentEncoding, EncodeSetsMatchTheUrlStandard)
{
    struct Case {
        PercentEncodeSet set;
        std::string escaped;
    };
    const Case cases[] = {
        {PercentEncodeSet::c0_control, ""},
        {PercentEncodeSet::fragment, " \"<>`"},
        {PercentEncodeSet::query, " \"#<>"},
        {PercentEncodeSet::special_query, " \"#'<>"},
        {PercentEncodeSet::path, " \"#<>?^`{}"},
        {PercentEncodeSet::userinfo, " \"#/:;<=>?@[\\]^`{|}"},
        {PercentEncodeSet::component, " \"#$%&+,/:;<=>?@[\\]^`{|}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escaped);
        // An escaped byte grows to three characters, as "%20", and a kept one stays a single
        // character, so the size alone tells them apart.
        auto escapes = [&](int byte) {
            return base::percent_encode(std::string(1, static_cast<char>(byte)), c.set).size() == 3;
        };
        std::string escaped;
        // Bytes are tried in ascending order, so the escaped lists in the table must be in ASCII
        // order to match.
        for (int byte = 0x20; byte <= 0x7E; ++byte)
            if (escapes(byte))
                escaped += static_cast<char>(byte);
        EXPECT_EQ(escaped, c.escaped);
        for (int byte : {0x00, 0x1F, 0x7F, 0x80, 0xFF})
            EXPECT_TRUE(escapes(byte)) << byte;
    }
    // "%" isn't in the path set, so it passes unchanged and escapes already in the text aren't
    // encoded twice.
    EXPECT_EQ(base::percent_encode("a b\x01\xC3\xA9%", PercentEncodeSet::path), "a%20b%01%C3%A9%");
}

} // namespace
