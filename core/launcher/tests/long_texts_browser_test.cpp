// The pages with every free text of the service at the longest the launcher keeps of it, in headless Chromium (and
// WebKitGTK at the window's smallest size and at a device scale of 2): one word of letters without a space, Latin
// words, and Arabic words. The checks are in browser/long_texts.mjs: no page scrolls sideways, no control lies past
// the window's edge or outside its card, and no text from outside runs out of its card or wraps a letter a line.
// Screenshots go to <build>/artifacts/long-texts.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"
#include "core/tests/languages.h"

#include "base/tests/temp_folder.h"
#include "contract/client/account.h"
#include "test-support/long_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::long_texts::Filler;

// A page language and what every free text grows by.
struct LongTexts {
    std::string_view language;
    Filler filler;
    const char* name;

    friend void PrintTo(const LongTexts& texts, std::ostream* out) { *out << texts.name << " in " << texts.language; }
};

class LongTextsBrowser : public testing::TestWithParam<LongTexts> {};

TEST_P(LongTextsBrowser, EveryPageKeepsTheLongestTextsWithinTheWindowAndTheirCards)
{
    const LongTexts& texts = GetParam();
    base::testing::TempFolder temp("long-texts-browser");
    const fs::path fixtures = temp.path() / "fixtures";
    test_support::long_texts::write_long_fixtures(DEVAPI_FIXTURES_DIR, fixtures, texts.filler);
    test::PageServerOptions options{nullptr, test::put_off_setup()};
    options.fixtures = fixtures;
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), std::string(texts.language));
    contract::client::RequestContext account;
    account.bearer_token = "marrowfin-dev-token";
    ASSERT_TRUE(contract::client::update_me(*server.state().api, account, std::string(texts.language)));
    ::setenv("LONG_TEXT_FILLER", texts.name, 1);
    test::run_browser_script("long_texts.mjs", server.bridge().boot_url, texts.language, "long-texts");
    ::unsetenv("LONG_TEXT_FILLER");
}

std::vector<LongTexts> every_long_text()
{
    std::vector<LongTexts> all;
    for (std::string_view language : test::browser_language_codes)
        for (const auto& [filler, name] : {std::pair{Filler::letters, "letters"}, std::pair{Filler::words, "words"},
                                           std::pair{Filler::arabic, "arabic"}})
            all.push_back({language, filler, name});
    return all;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndFillers, LongTextsBrowser, testing::ValuesIn(every_long_text()),
                         [](const auto& info) { return info.param.name + std::string("_") + std::string(info.param.language); });

} // namespace
