// The dashboard layout in headless Chromium: the top bar over the page scrolling under it
// (browser/top_bar.mjs) and emoji in the pages' text (browser/emoji.mjs); and in WebKitGTK, the window's engine,
// the top search with a query longer than the field (browser/top_search_webkit.mjs). Screenshots go to
// <build>/artifacts/layout.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"

#include <gtest/gtest.h>

namespace {

class LayoutBrowser : public ::testing::Test {
protected:
    using Runner = void (*)(std::string_view, std::string_view, std::string_view, std::string_view);
    void run(const char* script, Runner runner = test::run_browser_script)
    {
        test::PageServerOptions options;
        options.setup = test::put_off_setup();
        test::PageServer server{options};
        state::set_locale(server.state(), "en");
        runner(script, server.bridge().boot_url, "en", "layout");
    }
};

TEST_F(LayoutBrowser, ThePageDoesNotShowThroughTheTopBar)
{
    run("top_bar.mjs");
}

TEST_F(LayoutBrowser, EmojiAreDrawnInColourInThePagesFonts)
{
    run("emoji.mjs");
}

TEST_F(LayoutBrowser, TheTopSearchShowsALongQuerysEndBesideItsClearButtonInWebKit)
{
    run("top_search_webkit.mjs", test::run_webkit_script);
}

} // namespace
