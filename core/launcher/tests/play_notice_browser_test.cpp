// The play notice in headless Chromium: a page that opens with "Starting the server and the game…" after the play
// is over. The checks are in browser/play_notice.mjs; screenshots go to <build>/artifacts/play-notice. Beside it,
// the waits of the server pill's script between its turns (browser/server_pill_wait.mjs).
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"

#include "core/state/app_state.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayNoticeBrowser, ANoticeOfAPlayThatIsOverGoesWithoutLeavingABand)
{
    test::PageServerOptions options;
    options.setup = test::put_off_setup();
    test::PageServer server{options};
    state::set_locale(server.state(), "en");
    state::set_flash(server.state(), {"play-starting", false});
    test::run_browser_script("play_notice.mjs", server.bridge().boot_url, "en", "play-notice");
}

TEST(PlayNoticeBrowser, ThePillsScriptWaitsAsThePillSaysAndNeverUnderASecond)
{
    test::PageServerOptions options;
    options.setup = test::put_off_setup();
    test::PageServer server{options};
    state::set_locale(server.state(), "en");
    test::run_browser_script("server_pill_wait.mjs", server.bridge().boot_url, "en", "server-pill-wait");
}

} // namespace
