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
    {"js/after-frame.js", true},
    {"js/arrival.js", true},
    {"js/builder.js", true},
    {"js/copy.js", true},
    {"js/dialog.js", true},
    {"js/disclosure.js", true},
    {"js/fields.js", true},
    {"js/filters.js", true},
    {"js/follow.js", true},
    {"js/header-menus.js", true},
    {"js/kept-forms.js", true},
    {"js/later-batch.js", true},
    {"js/later-cards.js", true},
    {"js/later-rows.js", true},
    {"js/launch-ask.js", true},
    {"js/length-limits.js", true},
    {"js/matches.js", true},
    {"js/morph.js", true},
    {"js/opening.js", true},
    {"js/overlay.js", true},
    {"js/player.js", true},
    {"js/select.js", true},
    {"js/server-pill.js", true},
    {"js/showcase.js", true},
    {"js/tickets.js", true},
    {"js/titlebar.js", true},
    {"js/replay/bench.js", true},
    {"js/replay/controls.js", true},
    {"js/replay/data.js", true},
    {"js/replay/effects.js", true},
    {"js/replay/main.js", true},
    {"js/replay/marks.js", true},
    {"js/replay/moment.js", true},
    {"js/replay/notes.js", true},
    {"js/replay/overlays.js", true},
    {"js/replay/panels.js", true},
    {"js/replay/pointer.js", true},
    {"js/replay/practise.js", true},
    {"js/replay/radar.js", true},
    {"js/replay/review.js", true},
    {"js/replay/shapes.js", true},
    {"js/replay/teamview.js", true},
    {"js/replay/timeline.js", true},
    {"js/replay/wait.js", true},
    {"licences/boost.txt", true},
    {"licences/bzip2.txt", true},
    {"licences/cmark-gfm.txt", true},
    {"licences/curl.txt", true},
    {"licences/fmt.txt", true},
    {"licences/font-inter.txt", true},
    {"licences/font-jetbrains-mono.txt", true},
    {"licences/font-space-grotesk.txt", true},
    {"licences/glfw.txt", true},
    {"licences/gtk.txt", true},
    {"licences/icu.txt", true},
    {"licences/imgui.txt", true},
    {"licences/libarchive.txt", true},
    {"licences/libjpeg-turbo.txt", true},
    {"licences/libpng.txt", true},
    {"licences/libsecret.txt", true},
    {"licences/libsodium.txt", true},
    {"licences/lz4.txt", true},
    {"licences/onetbb.txt", true},
    {"licences/openssl.txt", true},
    {"licences/re2.txt", true},
    {"licences/snappy.txt", true},
    {"licences/spdlog.txt", true},
    {"licences/tailwindcss.txt", true},
    {"licences/vulkan-loader.txt", true},
    {"licences/webkitgtk.txt", true},
    {"licences/zlib.txt", true},
    {"licences/zstd.txt", true},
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
    EXPECT_EQ(std::size(listed), 105u);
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
