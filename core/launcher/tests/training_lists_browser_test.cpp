// The training lists in WebKitGTK, the engine of the launcher's window: the checks are in
// browser/training_lists_webkit.mjs and browser/later_cards_webkit.mjs, run against the launcher's real router and the
// web API stand-in, whose arenas carry their add-to-set and report menus and where the scripts make the player a long
// grid of sets. Screenshots go to <build>/artifacts/training-lists and <build>/artifacts/later-cards.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"
#include "core/training/my_sets_page.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

TEST(TrainingListsWebKit, ClosedPanelsAndCardsOutOfViewStayReachable)
{
    test::PageServer server(test::PageServerOptions{nullptr, test::put_off_setup()});
    state::set_locale(server.state(), "en");
    test::run_webkit_script("training_lists_webkit.mjs", server.bridge().boot_url, "en", "training-lists");
}

// The built list's later batches fail (a 502, as a service in trouble answers) until the script lets them come; the
// asks are counted so that the script sees the page ask again.
struct HeldBatches {
    std::atomic<bool> come{false};
    std::atomic<int> asks{0};
};

std::function<void(web::RouteSet&, const state::AppState&)> held_batches(std::shared_ptr<HeldBatches> held)
{
    return [held](web::RouteSet& routes, const state::AppState& state) {
        // A written-out segment beats the batch route's parameter, so this answers the built list's batches.
        routes.get("/dashboard/my-sets/cards/built/{page}", [held, state](web::Request& request) {
            ++held->asks;
            if (!held->come)
                return web::Response::text(502, "");
            std::vector<web::PathParam> params = request.params();
            params.push_back(web::PathParam{"list", "built"});
            request.set_params(std::move(params));
            return routes::training::my_sets::later_cards(state, request);
        });
        routes.post("/test/later-cards/come", [held](web::Request&) {
            held->come = true;
            return web::Response::text(200, "");
        });
        routes.get("/test/later-cards/asks",
                   [held](web::Request&) { return web::Response::text(200, std::to_string(held->asks.load())); });
    };
}

TEST(TrainingListsWebKit, ABatchThatDidNotComeIsMarkedUntilItComes)
{
    auto held = std::make_shared<HeldBatches>();
    test::PageServerOptions options{nullptr, test::put_off_setup()};
    options.extra_routes = held_batches(held);
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), "en");
    test::run_webkit_script("later_cards_webkit.mjs", server.bridge().boot_url, "en", "later-cards");
    EXPECT_GE(held->asks.load(), 3) << "failed twice or more, then came";
}

} // namespace
