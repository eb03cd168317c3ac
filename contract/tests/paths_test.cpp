/*
 * Checks how untrusted text becomes part of a request path: slugs, arena ids, invite codes and
 * creator platforms. A slug or id that cannot be used gives a not-found error before there is any
 * path, while other ids are percent-encoded into a single segment. Invite codes are trimmed by one
 * function and judged by another, which does no trimming itself. Platform names are written into
 * paths and read back by exact match.
 */
#include "contract/client/arenas.h"
#include "contract/client/paths.h"

#include <gtest/gtest.h>

namespace {

using contract::ApiError;

// Compares the whole error, so both its kind and its code must match.
void expect_not_found(const ApiError& error, std::string_view code)
{
    EXPECT_EQ(error, contract::not_found_error(code)) << error.to_string();
}

TEST(Paths, SlugsAreLowerCaseLettersDigitsAndHyphens)
{
    // A lone hyphen passes: the rule is about which characters occur, not where they stand.
    for (std::string_view slug : {"intro-2", "a", "0", "-"})
        EXPECT_TRUE(contract::client::require_slug(slug, "page.not_found").has_value()) << slug;
    // The empty slug fails as well, and "a%2F" is refused for its percent sign and capital without
    // being decoded.
    for (std::string_view slug : {"", "Intro", "a_b", "a.b", "a/b", "a b", "caf\xC3\xA9", "a%2F", ".."}) {
        SCOPED_TRACE(slug);
        // The code handed in here must come back in the error, so callers choose which page or
        // record is reported missing.
        auto result = contract::client::require_slug(slug, "course.not_found");
        ASSERT_FALSE(result.has_value());
        expect_not_found(result.error(), "course.not_found");
    }
}

TEST(Paths, ArenaIdsAreEncodedByteByByte)
{
    struct Case {
        std::string id;
        std::string suffix;
        std::string path;
    };
    // Here a space becomes %20 and the tilde stays, unlike in a query string. A slash in the id
    // becomes %2F and so cannot start a new segment, while the suffix keeps its own slash. The id
    // ".a" is fine because it is not made of dots alone.
    const Case cases[] = {
        {"a b/c", "/vote", "v1/arenas/a%20b%2Fc/vote"},
        {".a", "/copy", "v1/arenas/.a/copy"},
        {"caf\xC3\xA9", "", "v1/arenas/caf%C3%A9"},
        {"A-z_0.9~", "/reports", "v1/arenas/A-z_0.9~/reports"},
        {"?#%", "", "v1/arenas/%3F%23%25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(contract::client::arenas::arena_path("v1/arenas", c.id, c.suffix).value(), c.path);
    }
    // URL handling drops "." and resolves ".." against the segment before it, so such an id would
    // lead to another path. Three dots are refused along with them.
    for (std::string_view id : {"", ".", "..", "..."}) {
        SCOPED_TRACE(id);
        auto path = contract::client::arenas::arena_path("v1/arenas", id, "/vote");
        ASSERT_FALSE(path.has_value());
        expect_not_found(path.error(), "arena.not_found");
    }
}

TEST(Paths, ArenaDocumentPathCarriesTheRevisionAskedFor)
{
    EXPECT_EQ(contract::client::arenas::document_path("a b", 7).value(), "v1/arenas/a%20b?revision=7");
    // The revision is a signed number and is written as given, with no range check.
    EXPECT_EQ(contract::client::arenas::document_path("x", -2).value(), "v1/arenas/x?revision=-2");
    EXPECT_EQ(contract::client::arenas::document_path("x", std::nullopt).value(), "v1/arenas/x");
    // An id that arena paths refuse is refused here too, even with a revision.
    EXPECT_FALSE(contract::client::arenas::document_path("..", 1).has_value());
}

TEST(Paths, InviteCodes)
{
    using contract::client::is_invite_code;
    using contract::client::trim_invite_code;
    EXPECT_TRUE(is_invite_code("AZaz09-_AZaz09-_"));
    // The codes have 15 and 17 characters, then 16 with a plus sign. The fourth is 16 bytes long
    // only because its accented letter takes two, so the character check must catch it and not the
    // length. The last shows that a leading blank is not trimmed here.
    for (std::string_view code : {"AZaz09-_AZaz09-", "AZaz09-_AZaz09-_a", "AZaz09-_AZaz09+_", "AZaz09-_AZaz09\xC3\xA9",
                                  " Zaz09-_AZaz09-_"})
        EXPECT_FALSE(is_invite_code(code)) << code;
    EXPECT_EQ(trim_invite_code("  \t\nabc\r\n "), "abc");
    // These are the no-break space, the ideographic space and the line separator, two or three
    // bytes each, so trimming has to work on whole UTF-8 characters.
    EXPECT_EQ(trim_invite_code("\xC2\xA0\xE3\x80\x80" "abc\xE2\x80\xA8"), "abc");
    // White space between other characters stays.
    EXPECT_EQ(trim_invite_code("a\xC2\xA0" "b"), "a\xC2\xA0" "b");
    EXPECT_EQ(trim_invite_code(" \xC2\xA0 "), "");
    // A lone continuation byte at the end is not white space.
    EXPECT_EQ(trim_invite_code("abc\xA0"), "abc\xA0");
}

TEST(Paths, CreatorPlatforms)
{
    using contract::CreatorPlatform;
    // The second argument is appended after the platform's name, so an empty one gives the
    // connection itself.
    EXPECT_EQ(contract::client::creator_connection_path(CreatorPlatform::kick, "/start"),
              "v1/me/creator/connections/kick/start");
    EXPECT_EQ(contract::client::creator_connection_path(CreatorPlatform::tiktok, ""),
              "v1/me/creator/connections/tiktok");
    EXPECT_EQ(contract::parse_creator_platform("twitch"), CreatorPlatform::twitch);
    EXPECT_EQ(contract::parse_creator_platform("tiktok"), CreatorPlatform::tiktok);
    for (std::string_view text : {"Twitch", " kick", "kick ", "", "youtube"})
        EXPECT_EQ(contract::parse_creator_platform(text), std::nullopt) << text;
}

} // namespace
