/*
 * Checks how file URLs become local paths, first one by one from a table and then as a uri-list
 * with several lines.
 */
#include "platform/shell/file_url.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(FileUrl, TakesLocalFilesOnly)
{
    struct Case {
        const char* url;
        std::optional<fs::path> expected;
    };
    // An empty host or "localhost" counts as local, and the scheme may be in capitals. Escapes are
    // decoded once, so 100%25 gives 100%. An escaped zero byte is refused, since a path can't hold
    // one.
    const Case cases[] = {
        {"file:///home/p/match%20one.dem", fs::path("/home/p/match one.dem")},
        {"file://localhost/tmp/a.dem", fs::path("/tmp/a.dem")},
        {"FILE:///tmp/%C5%BC%C3%B3%C5%82w.dem", fs::path("/tmp/\xC5\xBC\xC3\xB3\xC5\x82w.dem")},
        {"file:///tmp/100%25.dem", fs::path("/tmp/100%.dem")},
        {"file://fileserver/share/a.dem", std::nullopt},
        {"file:///tmp/nul%00byte", std::nullopt},
        {"https://example.com/a.dem", std::nullopt},
        {"/tmp/a.dem", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(platform::shell::path_from_file_url(c.url), c.expected);
    }
}

TEST(FileUrl, ReadsAUriListInOrder)
{
    // Mixes CRLF and LF endings, a comment, a blank line, a web address and a last line without an
    // ending; only the three file lines give paths.
    const std::string list = "# dropped by the file manager\r\n"
                             "file:///tmp/b.dem\r\n"
                             "https://example.com/not-a-file\r\n"
                             "\r\n"
                             "file:///tmp/a%20b.dem.zst\n"
                             "file:///tmp/last.dem";
    EXPECT_EQ(platform::shell::paths_from_uri_list(list),
              (std::vector<fs::path>{"/tmp/b.dem", "/tmp/a b.dem.zst", "/tmp/last.dem"}));
    EXPECT_TRUE(platform::shell::paths_from_uri_list("").empty());
}

} // namespace
