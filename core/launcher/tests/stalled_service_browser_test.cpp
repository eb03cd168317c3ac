// The pages while the web service hangs, in headless Chromium (browser/stalled_service.mjs): the player's own pages
// open with the account marked as unavailable, and a page of the service's own content leads to the offline page
// that says the service does not answer. Screenshots go to <build>/artifacts/stalled_service.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"

#include <gtest/gtest.h>

namespace {

TEST(StalledServiceBrowser, TheLocalPagesOpenAndTheOfflinePageSaysTheServiceDoesNotAnswer)
{
    test::PageServerOptions options;
    options.setup = test::put_off_setup();
    test::PageServer server{options};
    state::set_locale(server.state(), "en");
    server.set_me(test::MeAnswer::Stalled);
    test::run_browser_script("stalled_service.mjs", server.bridge().boot_url, "en", "stalled_service");
}

} // namespace
