// The replay and overlays pages of a read match in headless Chromium (checks in browser/replay.mjs) against the
// launcher's real router and a match library of its own, with the map-art port's radar of de_inferno, and the
// replay of a match whose notes cannot be read. Screenshots go to <build>/artifacts/replay.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/test_map_art.h"
#include "core/matches/library.h"
#include "core/matches/tests/library_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class ReplayBrowser : public matches_test::LibraryTest {};

TEST_F(ReplayBrowser, TheViewerAndItsModelInChromium)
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
    state::set_locale(server.state(), "en");
    std::string path = "/dashboard/matches/" + id;
    ::setenv("REPLAY_MATCH", path.c_str(), 1);
    std::string unreadable_path = "/dashboard/matches/" + unreadable;
    ::setenv("REPLAY_UNREADABLE_NOTES", unreadable_path.c_str(), 1);
    test::run_browser_script("replay.mjs", server.bridge().boot_url, "en", "replay");
}

} // namespace
