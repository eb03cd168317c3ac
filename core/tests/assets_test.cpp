#include "core/assets/assets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Listed {
    const char* path;
    // Whether the file is in the table yet; the page rendering adds the rest.
    bool present;
};

// Every file the pages may link under "/assets/".
constexpr Listed listed[] = {
    {"app.css", true},
    {"fonts/OFL-inter.txt", true},
    {"fonts/OFL-jetbrains-mono.txt", true},
    {"fonts/OFL-space-grotesk.txt", true},
    {"fonts/README.md", true},
    {"fonts/inter-400-cyrillic-ext.woff2", true},
    {"fonts/inter-400-cyrillic.woff2", true},
    {"fonts/inter-400-latin-ext.woff2", true},
    {"fonts/inter-400-latin.woff2", true},
    {"fonts/inter-500-cyrillic-ext.woff2", true},
    {"fonts/inter-500-cyrillic.woff2", true},
    {"fonts/inter-500-latin-ext.woff2", true},
    {"fonts/inter-500-latin.woff2", true},
    {"fonts/inter-600-cyrillic-ext.woff2", true},
    {"fonts/inter-600-cyrillic.woff2", true},
    {"fonts/inter-600-latin-ext.woff2", true},
    {"fonts/inter-600-latin.woff2", true},
    {"fonts/inter-700-cyrillic-ext.woff2", true},
    {"fonts/inter-700-cyrillic.woff2", true},
    {"fonts/jetbrains-mono-400-cyrillic-ext.woff2", true},
    {"fonts/jetbrains-mono-400-cyrillic.woff2", true},
    {"fonts/jetbrains-mono-400-latin-ext.woff2", true},
    {"fonts/jetbrains-mono-400-latin.woff2", true},
    {"fonts/jetbrains-mono-600-cyrillic-ext.woff2", true},
    {"fonts/jetbrains-mono-600-cyrillic.woff2", true},
    {"fonts/jetbrains-mono-600-latin-ext.woff2", true},
    {"fonts/jetbrains-mono-600-latin.woff2", true},
    {"fonts/space-grotesk-500-latin-ext.woff2", true},
    {"fonts/space-grotesk-500-latin.woff2", true},
    {"fonts/space-grotesk-700-latin-ext.woff2", true},
    {"fonts/space-grotesk-700-latin.woff2", true},
    {"img/mark.svg", true},
    {"img/world.svg", true},
    {"js/builder.js", true},
    {"js/copy.js", true},
    {"js/dialog.js", true},
    {"js/filters.js", true},
    {"js/header-menus.js", true},
    {"js/launch-ask.js", true},
    {"js/matches.js", true},
    {"js/overlay.js", true},
    {"js/player.js", true},
    {"js/select.js", true},
    {"js/server-pill.js", true},
    {"js/showcase.js", false},
    {"js/tickets.js", true},
    {"js/titlebar.js", true},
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
    for (const base::EmbeddedFile& asset : assets::embedded_assets())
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

} // namespace
