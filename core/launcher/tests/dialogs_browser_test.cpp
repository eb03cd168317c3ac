// The pages' menus, panels and dialogs on the keyboard in headless Chromium (and, as the .WebKit tests, in
// WebKitGTK): the checks are in browser/dialogs.mjs, and those of the replay's dialogs in browser/replay.mjs.
// Screenshots go to <build>/artifacts/dialogs.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"

#include "core/state/app_state.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogsBrowser, EveryPopUpClosesOnEscapeAndAModalOneKeepsTheFocus)
{
    test::PageServerOptions options;
    options.setup = test::put_off_setup();
    test::PageServer server{options};
    state::set_locale(server.state(), "en");
    test::run_browser_script("dialogs.mjs", server.bridge().boot_url, "en", "dialogs");
}

} // namespace
