// The training lists in WebKitGTK, the engine of the launcher's window: the checks are in
// browser/training_lists_webkit.mjs, browser/later_cards_webkit.mjs, browser/later_cards_signed_out_webkit.mjs and
// browser/arena_rows_webkit.mjs, run against the launcher's real router and the web API stand-in, whose arenas carry
// their add-to-set and report menus, where the scripts make the player a long grid of sets and where a test adds a
// full page of arenas. Screenshots go to <build>/artifacts/training-lists, <build>/artifacts/later-cards-* and
// <build>/artifacts/arena-rows.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/published_arenas.h"
#include "core/training/my_sets_page.h"
#include "i18n/texts.h"
#include "web/response.h"
#include "web/router.h"
#include "web/web_error.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

TEST(TrainingListsWebKit, ClosedPanelsAndCardsOutOfViewStayReachable)
{
    test::PageServer server(test::PageServerOptions{nullptr, test::put_off_setup()});
    state::set_locale(server.state(), "en");
    test::run_webkit_script("training_lists_webkit.mjs", server.bridge().boot_url, "en", "training-lists");
}

TEST(TrainingListsWebKit, ArenaRowsPastTheFirstScreenComeOnceThePageIsDrawn)
{
    test::PageServer server(test::PageServerOptions { nullptr, test::put_off_setup() });
    state::set_locale(server.state(), "en");
    test::add_published_arenas(server, {"0c0c0c0c-0000-4000-8000-", "Long list drill ", "de_nuke", "duels"}, 30);
    test::run_webkit_script("arena_rows_webkit.mjs", server.bridge().boot_url, "en", "arena-rows");
}

// How the built list's later batches fail: a plain 502, the service down, which the pages' error layer answers with
// the way to the offline page, or the player's session refused, answered with the way to the sign-in page.
enum class Failure { bad_gateway, service_down, session_ended };

struct HeldCase {
    const char* name;
    Failure failure;
};

void PrintTo(const HeldCase& c, std::ostream* out)
{
    *out << c.name;
}

// The built list's later batches fail until the script lets them come; the asks are counted so that the script sees
// the page ask again.
struct HeldBatches {
    Failure failure = Failure::bad_gateway;
    std::atomic<bool> come{false};
    std::atomic<int> asks{0};
};

web::Response failed(Failure failure)
{
    switch (failure) {
    case Failure::bad_gateway:
        return web::Response::text(502, "");
    case Failure::service_down:
        return web::into_response(web::ApiUnreachable{});
    case Failure::session_ended:
        return web::into_response(web::Unauthorized{});
    }
    return web::Response::text(500, "");
}

std::function<void(web::RouteSet&, const state::AppState&)> held_batches(std::shared_ptr<HeldBatches> held)
{
    return [held](web::RouteSet& routes, const state::AppState& state) {
        // A written-out segment beats the batch route's parameter, so this answers the built list's batches.
        routes.get("/dashboard/my-sets/cards/built/{page}", [held, state](web::Request& request) {
            ++held->asks;
            if (!held->come)
                return failed(held->failure);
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

class HeldBatchWebKit : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldBatchWebKit, ABatchThatDidNotComeIsMarkedUntilItComes)
{
    auto held = std::make_shared<HeldBatches>();
    held->failure = GetParam().failure;
    test::PageServerOptions options{nullptr, test::put_off_setup()};
    options.extra_routes = held_batches(held);
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), "en");
    test::run_webkit_script("later_cards_webkit.mjs", server.bridge().boot_url, "en",
                            std::string("later-cards-") + GetParam().name);
    EXPECT_GE(held->asks.load(), 3) << "failed twice or more, then came";
}

constexpr HeldCase held_cases[] = {
    {"BadGateway", Failure::bad_gateway},
    {"ServiceDown", Failure::service_down},
};

INSTANTIATE_TEST_SUITE_P(TrainingListsWebKit, HeldBatchWebKit, ::testing::ValuesIn(held_cases),
                         [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// A batch that finds the session ended has the page loaded again, which leads to the sign-in, where the player reads
// that the session expired; the page the player comes back to after signing in is then the list, not the batch's
// address.
TEST(TrainingListsWebKit, ABatchThatFindsTheSessionEndedLeadsToTheSignIn)
{
    auto held = std::make_shared<HeldBatches>();
    held->failure = Failure::session_ended;
    test::PageServerOptions options{nullptr, test::put_off_setup()};
    options.extra_routes = held_batches(held);
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), "en");
    auto texts = i18n::texts::current_texts(*server.state().texts);
    ::setenv("SIGNED_OUT_NOTICE",
             i18n::localizer::text(*i18n::texts::localizer_for(*texts, "en"), "flash-session-expired").c_str(), 1);
    test::run_webkit_script("later_cards_signed_out_webkit.mjs", server.bridge().boot_url, "en",
                            "later-cards-signed-out");
    EXPECT_EQ(held->asks.load(), 1);
    EXPECT_EQ(server.state().pending->lock()->after_sign_in, std::optional<std::string>("/dashboard/my-sets"));
}

} // namespace
