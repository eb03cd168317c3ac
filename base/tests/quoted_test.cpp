/*
 * Runs one text holding every kind of character through each control style of quoted(). Quotes and
 * backslashes are escaped in all styles and UTF-8 passes through; only the treatment of controls
 * differs.
 */
#include "base/quoted.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Quoted, EscapesQuotesBackslashesAndTheChosenControls)
{
    using enum base::QuotedControls;
    struct Case {
        std::string name;
        std::string text;
        base::QuotedControls controls;
        std::string quoted;
    };
    // Every form: a quote, a backslash, the three common controls, another control (ESC), DEL and UTF-8 ("é").
    const std::string text = "a\"b\\c\n\r\t\x1b\x7f\xC3\xA9";
    const Case cases[] = {
        {"Kept", text, kept, "\"a\\\"b\\\\c\n\r\t\x1b\x7f\xC3\xA9\""},
        {"CommonEscapes", text, common_escapes, "\"a\\\"b\\\\c\\n\\r\\t\x1b\x7f\xC3\xA9\""},
        {"BracedHex", text, common_escapes_and_braced_hex, "\"a\\\"b\\\\c\\n\\r\\t\\u{1b}\\u{7f}\xC3\xA9\""},
        {"Hex", text, hex, "\"a\\\"b\\\\c\\x0A\\x0D\\x09\\x1B\\x7F\xC3\xA9\""},
        {"BracedHexOfNul", std::string("\0", 1), common_escapes_and_braced_hex, "\"\\u{0}\""},
        {"HexOfNul", std::string("\0", 1), hex, "\"\\x00\""},
        {"Empty", "", hex, "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::quoted(c.text, c.controls), c.quoted);
    }
}

} // namespace
