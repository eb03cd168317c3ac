// The text a chunk of the match list carries its rows in: its characters past Latin-1 are references (the page
// tests see the chunks themselves).
#include "core/matches/list_chunks.h"

#include <gtest/gtest.h>

namespace {

TEST(ListChunks, CharactersPastLatin1BecomeReferences)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"ascii", "<b>13 / 5</b>", "<b>13 / 5</b>"},
        {"latin1", "12/30/26 \u00b7 caf\u00e9 \u00ff", "12/30/26 \u00b7 caf\u00e9 \u00ff"},
        {"twobytes", "\u0100\u0142\u0434", "&#256;&#322;&#1076;"},
        {"threebytes", "13\u20135 \u2014 \u2192", "13&#8211;5 &#8212; &#8594;"},
        {"fourbytes", "a\U0001F600b", "a&#128512;b"},
        {"references", "&#38;\u2013&#60;", "&#38;&#8211;&#60;"},
        {"nosequence", "a\x80" "b\xff", "a\x80" "b\xff"},
        {"cut", "a\xe2\x80", "a\xe2\x80"},
        {"broken", "\xe2\x41\x42", "\xe2\x41\x42"},
        // Ill-formed sequences stay bytes, which the engine shows as U+FFFD, never as a reference to what they spell.
        {"surrogate", "a\xed\xa0\x80" "b", "a\xed\xa0\x80" "b"},
        {"overlong", "\xe0\x80\xaf", "\xe0\x80\xaf"},
        // Runs of ASCII are passed over eight bytes at a time: a character at every place around a word's edge.
        {"afterwords", "0123456789abcdef\u2013", "0123456789abcdef&#8211;"},
        {"inword", "0123456\u2013789abcdefg", "0123456&#8211;789abcdefg"},
        {"latin1thenpast", "01234567\u00e9abcdefgh12345678\u2192x", "01234567\u00e9abcdefgh12345678&#8594;x"},
        {"cutatend", "01234567abcdefg\xe2", "01234567abcdefg\xe2"},
        {"longascii", std::string(1000, 'a') + "\u0142" + std::string(13, 'b'),
         std::string(1000, 'a') + "&#322;" + std::string(13, 'b')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matches::latin1_text(c.utf8), c.expected);
    }
}

} // namespace
