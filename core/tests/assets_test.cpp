#include "core/assets/assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace test {
std::span<const assets::EmbeddedAsset> embedded_fixture();
}

namespace {

struct Listed {
    const char* path;
    // Whether the file is in the table yet; the page rendering adds the rest.
    bool present;
};

// Every file the pages may link under "/assets/".
constexpr Listed listed[] = {
    {"app.css", false},
    {"fonts/OFL-inter.txt", false},
    {"fonts/OFL-jetbrains-mono.txt", false},
    {"fonts/OFL-space-grotesk.txt", false},
    {"fonts/README.md", false},
    {"fonts/inter-400-cyrillic-ext.woff2", false},
    {"fonts/inter-400-cyrillic.woff2", false},
    {"fonts/inter-400-latin-ext.woff2", false},
    {"fonts/inter-400-latin.woff2", false},
    {"fonts/inter-500-cyrillic-ext.woff2", false},
    {"fonts/inter-500-cyrillic.woff2", false},
    {"fonts/inter-500-latin-ext.woff2", false},
    {"fonts/inter-500-latin.woff2", false},
    {"fonts/inter-600-cyrillic-ext.woff2", false},
    {"fonts/inter-600-cyrillic.woff2", false},
    {"fonts/inter-600-latin-ext.woff2", false},
    {"fonts/inter-600-latin.woff2", false},
    {"fonts/inter-700-cyrillic-ext.woff2", false},
    {"fonts/inter-700-cyrillic.woff2", false},
    {"fonts/jetbrains-mono-400-cyrillic-ext.woff2", false},
    {"fonts/jetbrains-mono-400-cyrillic.woff2", false},
    {"fonts/jetbrains-mono-400-latin-ext.woff2", false},
    {"fonts/jetbrains-mono-400-latin.woff2", false},
    {"fonts/jetbrains-mono-600-cyrillic-ext.woff2", false},
    {"fonts/jetbrains-mono-600-cyrillic.woff2", false},
    {"fonts/jetbrains-mono-600-latin-ext.woff2", false},
    {"fonts/jetbrains-mono-600-latin.woff2", false},
    {"fonts/space-grotesk-500-latin-ext.woff2", false},
    {"fonts/space-grotesk-500-latin.woff2", false},
    {"fonts/space-grotesk-700-latin-ext.woff2", false},
    {"fonts/space-grotesk-700-latin.woff2", false},
    {"img/mark.svg", true},
    {"img/world.svg", true},
    {"js/builder.js", false},
    {"js/copy.js", false},
    {"js/dialog.js", false},
    {"js/filters.js", false},
    {"js/header-menus.js", false},
    {"js/launch-ask.js", false},
    {"js/matches.js", false},
    {"js/overlay.js", false},
    {"js/player.js", false},
    {"js/select.js", false},
    {"js/server-pill.js", false},
    {"js/showcase.js", false},
    {"js/tickets.js", false},
    {"js/titlebar.js", false},
    {"js/replay/bench.js", false},
    {"js/replay/controls.js", false},
    {"js/replay/data.js", false},
    {"js/replay/effects.js", false},
    {"js/replay/main.js", false},
    {"js/replay/marks.js", false},
    {"js/replay/moment.js", false},
    {"js/replay/notes.js", false},
    {"js/replay/overlays.js", false},
    {"js/replay/panels.js", false},
    {"js/replay/pointer.js", false},
    {"js/replay/practise.js", false},
    {"js/replay/radar.js", false},
    {"js/replay/review.js", false},
    {"js/replay/shapes.js", false},
    {"js/replay/teamview.js", false},
    {"js/replay/timeline.js", false},
    {"js/replay/wait.js", false},
};

std::string_view extension_type(std::string_view path)
{
    if (path.ends_with(".css"))
        return "text/css";
    if (path.ends_with(".js"))
        return "text/javascript";
    if (path.ends_with(".svg"))
        return "image/svg+xml";
    if (path.ends_with(".woff2"))
        return "font/woff2";
    if (path.ends_with(".txt"))
        return "text/plain";
    return "text/markdown";
}

TEST(Assets, TheTableHoldsOnlyListedFilesAndEachListedFileItHoldsIsServed)
{
    EXPECT_EQ(std::size(listed), 65u);
    std::set<std::string_view> paths;
    for (const Listed& file : listed)
        paths.insert(file.path);
    for (const assets::EmbeddedAsset& asset : assets::embedded_assets())
        EXPECT_TRUE(paths.contains(asset.path)) << asset.path << " is not one of the pages' files";

    for (const Listed& file : listed) {
        SCOPED_TRACE(file.path);
        web::Request request(web::Method::Get, std::string("/assets/") + file.path);
        request.set_params({{"path", file.path}});
        web::Response response = assets::serve_asset(request);
        // A file added without marking it present here (or marked without adding it) fails, so the list stays true.
        if (!file.present) {
            EXPECT_EQ(response.status, 404);
            continue;
        }
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.headers.get("content-type"), extension_type(file.path));
        EXPECT_EQ(response.headers.get("cache-control"), "public, max-age=31536000, immutable");
        // The body is the table's own bytes, not a copy.
        EXPECT_EQ(response.body.view().data(), assets::get_asset(file.path)->data());
        EXPECT_FALSE(response.body.empty());
    }
}

TEST(Assets, EmbeddedFilesKeepEveryByteAndTheirSize)
{
    auto fixture = test::embedded_fixture();
    ASSERT_EQ(fixture.size(), 2u);
    EXPECT_EQ(fixture[0].path, "bytes.bin");
    EXPECT_EQ(fixture[1].path, "large.txt");

    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    std::string reversed(bytes.rbegin(), bytes.rend());
    EXPECT_EQ(fixture[0].bytes, bytes + reversed); // NUL and high bytes alike, and nothing after the last

    std::string_view large = fixture[1].bytes;
    ASSERT_EQ(large.size(), 3u * 1024 * 1024);
    EXPECT_EQ(large.substr(0, 16), "0123456789abcdef");
    EXPECT_EQ(large.substr(large.size() - 16), "0123456789abcdef");
    EXPECT_EQ(std::count(large.begin(), large.end(), 'f'), 196608);
}

} // namespace
