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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matches::latin1_text(c.utf8), c.expected);
    }
}

} // namespace
