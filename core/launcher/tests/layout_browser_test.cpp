// The dashboard layout in headless Chromium: the top bar drawn as by an engine without backdrop-filter
// (browser/top_bar.mjs) and emoji in the pages' text (browser/emoji.mjs). Screenshots go to
// <build>/artifacts/layout.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"

#include <gtest/gtest.h>

namespace {

class LayoutBrowser : public ::testing::Test {
protected:
    void run(const char* script)
    {
        test::PageServerOptions options;
        options.setup = test::put_off_setup();
        test::PageServer server{options};
        state::set_locale(server.state(), "en");
        test::run_browser_script(script, server.bridge().boot_url, "en", "layout");
    }
};

TEST_F(LayoutBrowser, TheTopBarIsOpaqueWhereItsBlurIsNotDrawn)
{
    run("top_bar.mjs");
}

TEST_F(LayoutBrowser, EmojiAreDrawnInColourInThePagesFonts)
{
    run("emoji.mjs");
}

} // namespace
