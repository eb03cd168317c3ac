// The launcher's pages and the sample pages in headless Chromium, once in each browser language: the checks are in
// browser/pages.mjs, which this test runs against a page server of its own. Screenshots go to
// <build>/artifacts/pages.
#include "core/launcher/tests/browser_script.h"
#include "core/tests/languages.h"
#include "core/launcher/tests/page_server.h"

#include "contract/client/account.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Browser : public testing::TestWithParam<std::string_view> {};

TEST_P(Browser, PagesLoadCleanAndTheirControlsWork)
{
    test::PageServer server;
    state::set_locale(server.state(), std::string(GetParam()));
    // The webview's first page is the front door, which takes the account's language: make it the test's.
    contract::client::RequestContext account;
    account.bearer_token = "marrowfin-dev-token";
    ASSERT_TRUE(contract::client::update_me(*server.state().api, account, std::string(GetParam())));
    test::run_browser_script("pages.mjs", server.bridge().boot_url, GetParam(), "pages");
}

INSTANTIATE_TEST_SUITE_P(BrowserLanguages, Browser, testing::ValuesIn(test::browser_language_codes),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
