// The sign-in road's pages in headless Chromium, once in each browser language: the checks are in browser/sign_in.mjs,
// which this test runs against the launcher's real router. Screenshots go to <build>/artifacts/sign-in.
#include "core/launcher/tests/browser_script.h"
#include "core/tests/languages.h"
#include "core/launcher/tests/sign_in_server.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SignInBrowser : public testing::TestWithParam<std::string_view> {};

TEST_P(SignInBrowser, PagesLoadCleanAndTheSignInButtonsWork)
{
    test::SignInServer server;
    state::set_locale(server.state(), std::string(GetParam()));
    state::set_flash(server.state(), {"launcher-browser-failed", false});
    server.updates().set(ports::UpdateDownloading{40, 100});
    test::run_browser_script("sign_in.mjs", server.bridge().boot_url, GetParam(), "sign-in");

    // The two presses of the Steam button opened the service's sign-in page in the system browser, and the
    // cancel dropped the attempt.
    auto opened = server.browser().opened();
    ASSERT_EQ(opened.size(), 2u);
    for (const auto& address : opened)
        EXPECT_TRUE(address.starts_with(server.api().origin() + "/launcher/auth?challenge=")) << address;
    EXPECT_FALSE(server.state().pending->lock()->steam_sign_in);
}

INSTANTIATE_TEST_SUITE_P(BrowserLanguages, SignInBrowser, testing::ValuesIn(test::browser_language_codes),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
