/*
 * Checks the escaping of text for a desktop entry: exec_argument for one argument of a command
 * line, entry_string for a plain value.
 */
#include "platform/desktop_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntry, QuotesAnExecArgumentOnlyWhenItMust)
{
    struct Case {
        const char* name;
        const char* text;
        const char* written;
    };
    // Two layers of escaping show here: inside quotes a backslash becomes two, and the second
    // layer doubles both, so one in the input ends as four. The tab is escaped by the second layer
    // alone, so its backslash stays single.
    const Case cases[] = {
        {"a plain install path stays bare", "/home/nova/marrowfin/quarro_launcher", "/home/nova/marrowfin/quarro_launcher"},
        {"characters the format leaves alone", "/opt/a+b@c,d=e_é-1.2/x", "/opt/a+b@c,d=e_é-1.2/x"},
        {"a percent sign is doubled, bare", "/opt/100%/x", "/opt/100%%/x"},
        {"a space", "/home/Nova Player/x", R"("/home/Nova Player/x")"},
        {"a single quote", "/home/o'hara/x", R"("/home/o'hara/x")"},
        {"the four escaped inside quotes, the backslash then doubled again",
         R"(/a "b"/`c`/$d/e\f)", R"("/a \\"b\\"/\\`c\\`/\\$d/e\\\\f")"},
        {"the other reserved characters", "/a/<>~|&;*?#()", R"x("/a/<>~|&;*?#()")x"},
        {"a tab is quoted and escaped", "/a\tb", R"("/a\tb")"},
        {"quoted with a percent sign", "/my games/100%", R"("/my games/100%%")"},
        {"nothing at all", "", R"("")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::exec_argument(c.text), c.written);
    }
}

TEST(DesktopEntry, EscapesAStringValue)
{
    EXPECT_EQ(platform::entry_string("Marrowfin"), "Marrowfin");
    // The input holds real control characters, while the raw string expects each as a backslash
    // and a letter.
    EXPECT_EQ(platform::entry_string("a\\b\nc\td\re"), R"(a\\b\nc\td\re)");
}

} // namespace
