/*
 * Checks how a launcher state is put together and what it holds before and after its services are
 * swapped in. The tests build a state from a fixed config with in-memory or silent ports, then
 * read its parts directly. Copies of a state, and states returned by the `with_` functions, share
 * the same cells, so a value set through one is seen through another. Services such as the editor,
 * the library or the showcase are replaced in the returned state. A cell whose guard was dropped
 * by an exception refuses later use.
 */
#include "core/launcher/launcher_state.h"

#include "core/game_art/game_art_cache.h"
#include "core/matches/download/downloader.h"
#include "core/matches/library.h"
#include "core/ports/map_art.h"
#include "core/ports/render_helper.h"
#include "core/showcase/showcase.h"

#include "core/tests/test_state.h"

#include "base/runtime.h"

#include "base/file.h"
#include "contract/client/api_client.h"
#include "net/http_client.h"
#include "core/ports/cs2.h"
#include "core/ports/desktop_services.h"
#include "core/ports/editor.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Unwraps the result, so it suits only configs that must build. A test that expects the build to
// fail has to call `new_app_state` itself.
state::AppState make_state(base::Runtime& runtime, std::optional<std::string> locale)
{
    config::CoreConfig config;
    config.api_url = "https://api.example.test";
    config.version = "0.2.0-test";
    return launcher::new_app_state({config, std::make_shared<test::MemorySessionStore>(),
                                 std::make_shared<test::QuietBrowser>(), std::make_shared<test::NoUpdates>(), runtime,
                                 std::move(locale)})
        .value();
}

// The language and the country are derived separately from one tag. "pt-BR" has no supported
// language here and falls back to "pl", yet still gives the country "BR". "en-419" keeps "en" but
// has no country, because its region is a number. In "zh-Hans-CN" the script part is passed over
// and "CN" is found behind it. With no locale the language is "pl" and the country stays empty.
TEST(AppState, LanguageAndCountryComeFromThePreferredLocale)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    struct Case {
        std::optional<std::string> locale;
        const char* language;
        std::optional<std::string> country;
    };
    const Case cases[] = {
        {"de-DE", "de", "DE"}, {"pt-BR", "pl", "BR"}, {"en-419", "en", std::nullopt},
        {"zh-Hans-CN", "pl", "CN"}, {std::nullopt, "pl", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.value_or("(none)"));
        auto state = make_state(runtime, c.locale);
        EXPECT_EQ(state::locale(state), c.language);
        EXPECT_EQ(state.visitor_country, c.country);
    }
}

TEST(AppState, OneShotCellsAreSharedByCopiesAndTakenOnce)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto state = make_state(runtime, "en-US");
    // Copies the state, not what its cells hold. The second `set_flash` below therefore overwrites
    // the first one, and taking the flash through either state empties it for both.
    auto copy = state;
    state::set_flash(state, {"first", false});
    state::set_flash(copy, {"second", true});
    EXPECT_EQ(state::take_flash(state), (state::Flash{"second", true}));
    EXPECT_EQ(state::take_flash(copy), std::nullopt);

    state::set_launch_ask(copy, state::AskZeduva{"a", "z"});
    EXPECT_EQ(state::take_launch_ask(state), state::LaunchAsk(state::AskZeduva{"a", "z"}));
    EXPECT_EQ(state::take_launch_ask(state), std::nullopt);

    state::set_pending_flag(state, true);
    EXPECT_TRUE(state::pending_flag(copy));
    state::set_locale(copy, "fr");
    EXPECT_EQ(state::locale(state), "fr");
}

TEST(AppState, DefaultPortsAnswerEmptyOrFalseUntilReplaced)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto state = make_state(runtime, std::nullopt);
    // The config gives the address without a final slash; the client adds it.
    EXPECT_EQ(state.api->base_url(), "https://api.example.test/");
    EXPECT_FALSE(state.editor->can_install());
    EXPECT_EQ(state.editor->start(), ports::EditorStart::NotInstalled);
    // `install_job()` only hands back the job, and the second pair of parentheses runs it. The
    // `ASSERT` that follows must stop the test on success, since `error()` is read next.
    auto installed = state.editor->install_job()();
    ASSERT_FALSE(installed);
    EXPECT_TRUE(std::holds_alternative<ports::EditorInstallFailed>(installed.error()));
    EXPECT_EQ(ports::to_string(installed.error()), "this launcher cannot install the editor");
    EXPECT_FALSE(state.server_play->supported());
    EXPECT_EQ(state.server_play->play({ports::PlaySet{"s"}, false, std::nullopt}), std::nullopt);
    EXPECT_FALSE(state.setup->current().cs2_root.has_value());
    EXPECT_EQ(state.cs2->look().outcome, ports::Cs2Outcome::NoSteam);
    EXPECT_EQ(state.folder_dialog->pick_folder(), std::nullopt);
    EXPECT_EQ(state.cs2->check_folder("/games/cs2").error(), ports::FolderProblem::NoPak);
    // The default port gives the same path two answers: a newly checked folder is refused with
    // `NoPak`, while a remembered one counts as `Ready`.
    EXPECT_EQ(state.cs2->check_remembered("/games/cs2"), ports::Cs2Readiness::Ready);
    EXPECT_EQ(state.server->status(), ports::ServerStatus::NoServer);
    EXPECT_TRUE(state.demo_dialog->pick_demo().empty());
    EXPECT_TRUE(state.support_sources->secrets().empty());
    EXPECT_FALSE(state.editor_installing->load());

    EXPECT_EQ(state.game_art->folder(), std::nullopt);
    EXPECT_EQ(game_art::cache_stamp(*state.game_art), std::nullopt);
    EXPECT_EQ(state.game_art->port().artwork("de_dust2"), std::nullopt);
    EXPECT_EQ(state.showcase->folder(), std::nullopt);
    // Rendering is on even with no folder to read settings from, the same default that a missing
    // settings file gives.
    EXPECT_TRUE(state.showcase->render_on());
    EXPECT_EQ(state.showcase->helper_port().renderer_version(), std::nullopt);
    EXPECT_EQ(state.showcase->helper_port().spawn_helper(), nullptr);
    // The first library lives in memory and its reader reads nothing.
    EXPECT_EQ(state.matches->folder(), std::nullopt);
    auto read = state.matches->reader().read("/tmp/x.dem", 7);
    ASSERT_FALSE(read);
    EXPECT_EQ(replay::describe_demo_error(read.error()),
              "the demo could not be read: this launcher has no demo reader");
    EXPECT_TRUE(state.matches->replay_folders().folders().empty());
    EXPECT_EQ(state.matches->replay_folders().downloads_folder(), std::nullopt);
    // The returned 0 is not the player: the id 7 is stored all the same, as `last_player` shows.
    EXPECT_EQ(matches::set_player(*state.matches, 7), 0u);
    EXPECT_EQ(matches::last_player(*state.matches), 7u);
    EXPECT_EQ(state.downloads->folder(), std::nullopt);
    EXPECT_FALSE(state.downloads->resolver().resolve("replay1.valve.net").has_value());

    // The two plain clients: neither follows redirects (see the client); these are their own settings.
    const auto& downloads = state.downloads->client().options();
    // The version part comes from `config.version`, so this text changes with the value set in
    // `make_state`.
    EXPECT_EQ(downloads.user_agent, "tolvo-launcher/0.2.0-test (windows)");
    EXPECT_EQ(downloads.proxy, net::ProxyUse::none);
    EXPECT_EQ(downloads.connect_timeout, std::chrono::seconds(10));
    EXPECT_EQ(downloads.timeout, std::chrono::milliseconds(0)); // a demo takes as long as its own limits allow
    EXPECT_EQ(state.http->options().user_agent, std::nullopt);
    EXPECT_EQ(state.http->options().timeout, std::chrono::seconds(30));

    // Overrides `start` alone; the other answers are still those of `NoEditor`.
    class Installed : public ports::NoEditor {
    public:
        ports::EditorStart start() override { return ports::EditorStart::Started; }
    };
    auto replaced = state::with_editor(state, std::make_shared<Installed>());
    EXPECT_EQ(replaced.editor->start(), ports::EditorStart::Started);
    EXPECT_EQ(replaced.flash, state.flash); // the cells stay shared
}

// A folder below the system's temporary folder, removed with everything in it at the end of the test.
struct TempFolder {
    test_support::TempFolder made{"app-state"};
    // Must stay below `made`: members are initialised in the order they are declared, and this one
    // reads the other.
    std::filesystem::path path = made.path();
};

class StampedArt : public ports::NoMapArt {
public:
    // Holds a space, a slash and a non-ASCII letter on purpose, to show how a stamp becomes a name
    // fit for a folder. "1.40 b/cé" turns into "1.40_b_c_": the dot stays, and é gives one
    // underscore although it takes two bytes in UTF-8.
    std::optional<std::string> package_stamp() override { return "1.40 b/c\u00e9"; }
};

TEST(AppState, SettersBuildTheServicesOverTheDesktopsPortsAndDataFolder)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    // Declared before the states, so it is destroyed after them and the folder outlives the
    // services that point into it.
    TempFolder data;
    auto state = make_state(runtime, std::nullopt);

    auto with_art = state::with_game_art(state, std::make_shared<StampedArt>(), data.path);
    EXPECT_EQ(with_art.game_art->folder(), data.path / "game-cache");
    EXPECT_EQ(game_art::cache_stamp(*with_art.game_art), "1.40_b_c_");
    EXPECT_FALSE(std::filesystem::exists(data.path / "game-cache")); // made by the first write
    EXPECT_EQ(state::with_game_art(state, std::make_shared<StampedArt>(), std::nullopt).game_art->folder(),
              std::nullopt);

    auto library = matches::open_library(std::nullopt, std::make_shared<matches::NoDemoReader>(),
                                         std::make_shared<matches::NoReplayFolders>());
    // Compares pointers: the state must hold this very library, not one opened anew.
    EXPECT_EQ(state::with_matches(state, library).matches, library);
    auto attached = launcher::attach_match_library(state, data.path, std::make_shared<matches::NoDemoReader>(),
                                                   std::make_shared<matches::NoReplayFolders>());
    EXPECT_EQ(attached.matches->folder(), data.path / "matches");
    EXPECT_NE(attached.matches, state.matches);
    auto downloads = matches::download::new_downloader(data.path / "downloads", state.downloads->client(),
                                                       std::make_shared<matches::download::SystemResolver>());
    EXPECT_EQ(state::with_downloads(state, downloads).downloads->folder(), data.path / "downloads");

    struct Case {
        std::string name;
        std::optional<std::string> settings; // nothing: no settings file
        bool render_on;
    };
    // Only a file that parses and has a single `render` member equal to `false` turns rendering
    // off. The number 0 does not count as `false`, and a member written twice spoils the file even
    // when both values agree, so both cases fall back to on.
    const Case cases[] = {
        {"NoFile", std::nullopt, true},
        {"Off", R"({"render":false})", false},
        {"On", R"({"render":true})", true},
        {"OtherMembersIgnored", R"({"budget":1,"render":false})", false},
        {"MemberMissing", "{}", true},
        {"NotABoolean", R"({"render":0})", true},
        {"WrittenTwice", R"({"render":false,"render":false})", true},
        {"NotJson", "render=false", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one data folder, so each starts without the settings of the case before
        // it.
        std::filesystem::remove_all(data.path / "showcase");
        if (c.settings) {
            std::filesystem::create_directories(data.path / "showcase");
            auto written = base::write_file_atomic(data.path / "showcase" / "settings.json", *c.settings, "s.tmp");
            // Without this stop, a failed write would leave no file, and the cases that expect
            // `true` would pass for the wrong reason.
            ASSERT_TRUE(written.has_value());
        }
        auto with_showcase = launcher::with_showcase(state, std::make_shared<ports::NoRenderHelper>(),
                                                     std::make_shared<ports::NoGameWatch>(), data.path);
        EXPECT_EQ(with_showcase.showcase->folder(), data.path / "showcase");
        EXPECT_EQ(with_showcase.showcase->render_on(), c.render_on);
        EXPECT_EQ(with_showcase.flash, state.flash); // the cells stay shared
    }
}

// The bad address comes back as a failed result when the state is built, rather than at the first
// request.
TEST(AppState, AnUnusableServiceAddressFailsTheStart)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    config::CoreConfig config;
    config.api_url = "not a url";
    config.version = "0.2.0";
    auto state = launcher::new_app_state({config, std::make_shared<test::MemorySessionStore>(),
                                       std::make_shared<test::QuietBrowser>(), std::make_shared<test::NoUpdates>(),
                                       runtime, std::nullopt});
    EXPECT_FALSE(state.has_value());
}

TEST(AppState, APoisonedCellStopsEveryLaterUseWithItsName)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto state = make_state(runtime, std::nullopt);
    try {
        // The guard has to be alive when the exception leaves the block. Its destructor then runs
        // during unwinding, and that is what marks the cell as poisoned.
        auto guard = state.flash->lock();
        throw std::runtime_error("failed while holding the flash");
    } catch (const std::runtime_error&) {
    }
    try {
        state::take_flash(state);
        // Reached only if `take_flash` returned normally. The expected path jumps to the handler,
        // where the message must name the cell, here "flash".
        FAIL() << "a poisoned cell was used";
    } catch (const base::PoisonedLock& e) {
        EXPECT_STREQ(e.what(), "flash lock poisoned");
    }
}

} // namespace
