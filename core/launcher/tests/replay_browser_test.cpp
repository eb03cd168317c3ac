// The replay and overlays pages of a read match in headless Chromium (checks in browser/replay.mjs) and in WebKitGTK
// (browser/replay_webkit.mjs) against the launcher's real router and a match library of its own, with the map-art
// port's radar of de_inferno, and the replay of a match whose notes cannot be read. In Chromium once in every
// language: the page's bars and panel heads are narrow, and whether a text fits them depends on the language it is
// in. Screenshots go to <build>/artifacts/replay.
#include "contract/client/account.h"
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/test_map_art.h"
#include "core/matches/library.h"
#include "core/matches/tests/library_fixture.h"
#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class ReplayBrowser : public matches_test::LibraryTest, public testing::WithParamInterface<std::string_view> {
protected:
    using Runner = void (*)(std::string_view, std::string_view, std::string_view, std::string_view);
    // Serves the replay of a read match (REPLAY_MATCH) and one whose notes cannot be read (REPLAY_UNREADABLE_NOTES)
    // in the test's language and runs `script` on them with `run`.
    void run_on_the_replay(std::string_view script, Runner run);
};

void ReplayBrowser::run_on_the_replay(std::string_view script, Runner run)
{
    reader->match = matches_test::converted("de_inferno", 3, true, {2, 1});
    reader->match.header.players[0].steam_id = "76561198012345678"; // the web API stand-in's account
    auto library = open();
    auto file = write_file(replays / "inferno.dem", std::string("PBDEMS2\0", 8) + "inferno");
    std::string id = matches::add_demo_file(*library, file, 76561198012345678ULL).value();
    // A second match whose notes cannot be read: a folder stands where its notes file should be.
    auto other = write_file(replays / "other.dem", std::string("PBDEMS2\0", 8) + "other");
    std::string unreadable = matches::add_demo_file(*library, other, 76561198012345678ULL).value();
    while (matches::read_next_demo(*library)) {
    }
    std::filesystem::create_directories(folder / unreadable / "notes.json" / "in the way");
    test::PageServerOptions options;
    options.setup = test::put_off_setup();
    options.matches = library;
    options.map_art = std::make_shared<test::TestMapArt>();
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), std::string(GetParam()));
    // The webview's first page is the front door, which takes the account's language: make it the test's.
    contract::client::RequestContext account;
    account.bearer_token = "marrowfin-dev-token";
    ASSERT_TRUE(contract::client::update_me(*server.state().api, account, std::string(GetParam())));
    std::string path = "/dashboard/matches/" + id;
    ::setenv("REPLAY_MATCH", path.c_str(), 1);
    std::string unreadable_path = "/dashboard/matches/" + unreadable;
    ::setenv("REPLAY_UNREADABLE_NOTES", unreadable_path.c_str(), 1);
    run(script, server.bridge().boot_url, GetParam(), "replay");
}

TEST_P(ReplayBrowser, TheViewerAndItsModel)
{
    run_on_the_replay("replay.mjs", test::run_browser_script);
}

class ReplayWebKit : public ReplayBrowser {};

// In the window's own engine, at 200 % and at the window's sizes; in English and in German, whose texts are the
// longest the bars hold.
TEST_P(ReplayWebKit, TheViewerReflowsAndIsNamedInWebKit)
{
    run_on_the_replay("replay_webkit.mjs", test::run_webkit_script);
}

INSTANTIATE_TEST_SUITE_P(Languages, ReplayBrowser, testing::ValuesIn(test::language_codes),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Languages, ReplayWebKit, testing::Values("en", "de"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
