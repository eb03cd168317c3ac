// The training lists in WebKitGTK, the engine of the launcher's window: the checks are in
// browser/training_lists_webkit.mjs, run against the launcher's real router and the web API stand-in, whose arenas
// carry their add-to-set and report menus and where the script makes the player a long grid of sets. Screenshots
// go to <build>/artifacts/training-lists.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"

#include <gtest/gtest.h>

namespace {

TEST(TrainingListsWebKit, ClosedPanelsAndCardsOutOfViewStayReachable)
{
    test::PageServer server(test::PageServerOptions{nullptr, test::put_off_setup()});
    state::set_locale(server.state(), "en");
    test::run_webkit_script("training_lists_webkit.mjs", server.bridge().boot_url, "en", "training-lists");
}

} // namespace
