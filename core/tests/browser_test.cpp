// The launcher's pages and the sample pages in headless Chromium, one language per test: the checks are in
// browser/pages.mjs, which this test runs against a page server of its own. Screenshots go to
// <build>/artifacts/pages.
#include "core/tests/languages.h"
#include "core/tests/page_server.h"

#include "contract/client/account.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string shell_quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

class Browser : public testing::TestWithParam<std::string_view> {};

TEST_P(Browser, PagesLoadCleanAndTheirControlsWork)
{
    if (!std::filesystem::exists("/usr/bin/chromium"))
        GTEST_FAIL() << "/usr/bin/chromium is missing: run scripts/setup";
    std::string source = MARROWFIN_SOURCE_DIR;
    std::string web = source + "/core/assets/web";
    ASSERT_TRUE(std::filesystem::exists(web + "/node_modules/playwright-core")) << "run scripts/setup";

    test::PageServer server;
    state::set_locale(server.state(), std::string(GetParam()));
    // The webview's first page is the front door, which takes the account's language: make it the test's.
    contract::client::RequestContext account;
    account.bearer_token = "marrowfin-dev-token";
    ASSERT_TRUE(contract::client::update_me(*server.state().api, account, std::string(GetParam())));
    std::string shots = std::string(MARROWFIN_BINARY_DIR) + "/artifacts/pages";
    std::string command = "node " + shell_quoted(source + "/core/tests/browser/pages.mjs") + " " + shell_quoted(web) + " " +
                          shell_quoted(server.bridge().boot_url) + " " + shell_quoted(std::string(GetParam())) + " " +
                          shell_quoted(shots);
    // The sanitizer runtime of this test must not be preloaded into node and Chromium.
    ::unsetenv("LD_PRELOAD");
    int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, Browser, testing::ValuesIn(test::language_codes),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
