// The account pages in headless Chromium, once in each browser language: the checks are in browser/account.mjs,
// which drives the launcher's real router against the web API stand-in. The desktop's parts play along as test
// routes: the system browser's record of what it was asked to open, and the hand-over of a deep link to the
// running launcher, which works on it and shows its page. Screenshots go to <build>/artifacts/account.
#include "core/deeplink/deep_link.h"
#include "core/launcher/deep_link_handle.h"
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/sign_in_server.h"
#include "core/tests/languages.h"

#include "base/percent_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// GET /_test/opened: the last address the system browser was asked to open. GET /_test/deep-link?link=...: the
// link handed to the launcher as a later start of the program hands it over; answered with the page the launcher
// then shows in its window.
std::function<void(web::RouteSet&, const state::AppState&)> desktop_stand_ins(
    std::shared_ptr<test::RecordingBrowser> browser)
{
    return [browser](web::RouteSet& routes, const state::AppState& state) {
        routes.get("/_test/opened", [browser](web::Request&) {
            auto opened = browser->opened();
            return web::Response::text(200, opened.empty() ? "" : opened.back());
        });
        routes.get("/_test/deep-link", [state](web::Request& request) {
            for (const auto& [name, value] : base::form_urldecode(request.query())) {
                if (name != "link")
                    continue;
                auto link = deeplink::parse(value);
                if (!link)
                    return web::Response::text(400, "no link of the program");
                return web::Response::see_other(deeplink::handle(state, *link));
            }
            return web::Response::text(400, "no link");
        });
    };
}

class AccountBrowser : public testing::TestWithParam<std::string_view> {};

TEST_P(AccountBrowser, AccountPagesLoadCleanAndTheirRoadsWork)
{
    auto browser = std::make_shared<test::RecordingBrowser>();
    test::PageServerOptions options{nullptr, test::put_off_setup(), nullptr, nullptr, nullptr, browser};
    options.extra_routes = desktop_stand_ins(browser);
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), std::string(GetParam()));
    // The webview's first page is the front door, which takes the account's language: make it the test's.
    contract::client::RequestContext account;
    account.bearer_token = "marrowfin-dev-token";
    ASSERT_TRUE(contract::client::update_me(*server.state().api, account, std::string(GetParam())));
    test::run_browser_script("account.mjs", server.bridge().boot_url, GetParam(), "account");

    // One channel was connected through the browser, and its deep link used up the waiting connection.
    auto opened = browser->opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with(server.api().origin() + "/_devapi/creator/kick/authorize?state=")) << opened[0];
    EXPECT_FALSE(server.state().pending->lock()->creator_connect);
}

INSTANTIATE_TEST_SUITE_P(BrowserLanguages, AccountBrowser, testing::ValuesIn(test::browser_language_codes),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
