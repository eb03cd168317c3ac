// The launcher's window as a screen reader meets it, read through the accessibility tree of the real window: a page
// that arrives (by a link or by a form that posts and loads the next page) names itself in the window's title and
// takes the focus where its content begins, and what a page says changed (a flash drawn into the next page) is
// announced.
#include "desktop/tests/gui/orca.h"
#include "desktop/tests/gui/road_launcher.h"
#include "desktop/tests/gui/screen_reader.h"
#include "desktop/tests/gui/x_window.h"

#include "core/matches/bench/made_library.h"
#include "core/matches/index.h"

#include "tools/demo_writer/shapes.h"
#include "tools/fake_cs2/install.h"
#include "tools/replay_host/server.h"

#include "base/json/value.h"

#include <gtest/gtest.h>

#include <bzlib.h>

#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;
using test_support::atspi::AccessibilityReader;
using test_support::atspi::Event;
using test_support::atspi::Object;

// The Valve match of the web API stand-in's list, whose demo the stand-in replay host serves.
const std::string valve_match = "1b2c3d4e-5f60-4172-8384-a5b6c7d8e9f0";
const std::string valve_demo_path = "/730/003598471203948712093_0817262518.dem.bz2";

std::string bzip2_packed(const std::string& plain)
{
    unsigned int size = static_cast<unsigned int>(plain.size() + plain.size() / 100 + 700);
    std::string out(size, '\0');
    if (BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(plain.data()),
                                 static_cast<unsigned int>(plain.size()), 9, 0, 0) != BZ_OK)
        return {};
    out.resize(size);
    return out;
}

class ScreenReaderRoad : public RoadLauncher {
protected:
    ScreenReaderRoad() : RoadLauncher("screen-reader-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        reader_ = desktop::testing::join_the_screen_reader(extra_env_);
        ASSERT_NE(reader_, nullptr);
        auto demo = demo_writer::full_match(3, {});
        std::string packed = bzip2_packed(std::string(reinterpret_cast<const char*>(demo.data()), demo.size()));
        ASSERT_FALSE(packed.empty());
        demo_size_ = packed.size();
        replay_host_.add_demo(valve_demo_path, std::move(packed));
        auto port = replay_host_.start(0);
        ASSERT_TRUE(port.has_value()) << port.error();
        extra_env_.push_back({"QUARRO_REPLAY_HOST_ADDRESS", "127.0.0.1:" + std::to_string(*port)});
        RoadLauncher::SetUp();
    }

    // What a screen reader hears of a page that has arrived after `act`: a focus on a named object of the new page,
    // the window's title, which follows the page's, and the page's flash; the test fails where it hears silence.
    void expect_arrival_said(Session& session, const Object& window, const std::string& what,
                             const std::function<void()>& act, std::string_view path)
    {
        reader_->clear_events();
        act();
        ASSERT_TRUE(wait_for_path(session, path).has_value()) << what;
        auto title = session.title();
        ASSERT_TRUE(title.has_value()) << what;
        std::vector<std::string> flashes;
        auto shown = session.execute("return [...document.querySelectorAll('.flash')].map((f) => f.textContent.trim());");
        ASSERT_TRUE(shown.has_value()) << shown.error().message;
        if (const auto* list = shown->get_if<base::json::Array>())
            for (const auto& item : *list)
                if (const auto* text = item.get_if<std::string>())
                    flashes.push_back(*text);
        flashes_ += flashes.size();
        auto faults = desktop::testing::arrival_faults(*reader_, window, *title, flashes);
        std::string all;
        for (const std::string& fault : faults)
            all += fault + "\n";
        EXPECT_EQ(all, "") << what << " (" << *title << "); heard:\n" << reader_->event_log();
    }

    // The map and the time the match's row `row` (a selector) shows, as its controls and its spoken end name it.
    std::pair<std::string, std::string> map_and_time(Session& session, const std::string& row)
    {
        auto part = [&](const char* which) {
            return script_text(session, "return document.querySelector(\"" + row + " .match-map " + which +
                                            "\")?.textContent.trim() ?? '';");
        };
        return {part("b"), part("span")};
    }

    void TearDown() override
    {
        RoadLauncher::TearDown();
        replay_host_.stop();
    }

    // A demo download asked for by the Valve match's "Download demo", with `faults` injected into the replay host
    // first: the page that arrives is said, and the download's end is then spoken once, in words that name the match
    // as its row does and, for a download that failed, say why as the row does (`reason`).
    void expect_download_end_said(const std::vector<std::string>& faults, const std::optional<std::string>& reason)
    {
        auto session = start_launcher();
        ASSERT_TRUE(session.has_value()) << session.error().message;
        ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session));
        ASSERT_NO_FATAL_FAILURE(open(*session, "/dashboard/matches"));
        ASSERT_TRUE(wait_for_path(*session, "/dashboard/matches").has_value());
        auto window = desktop::testing::launcher_window(*reader_, *driver_);
        ASSERT_TRUE(window.has_value()) << "the launcher's window is not on the accessibility bus\n" << diagnostics();
        // A reported match's row is named by the match for good (its map's cell); its download form goes once the
        // demo is in.
        const std::string row = ".match-row:has([id='match-" + valve_match + "'])";
        const auto [map, when] = map_and_time(*session, row);
        ASSERT_FALSE(map.empty() || when.empty()) << "the Valve match's row names no map or time";
        ASSERT_TRUE(replay_host_.inject_all(faults).has_value());

        ASSERT_NO_FATAL_FAILURE(expect_arrival_said(
            *session, *window, "Download demo",
            [&] {
                submit(*session, row + " form[action$='/dashboard/matches/download'] button",
                       "/dashboard/matches/download");
            },
            "/dashboard/matches"));
        const std::string expected = reason ? "Demo download failed: " + map + ", " + when + ". " + *reason
                                            : "Demo downloaded: " + map + ", " + when;
        auto about_the_download = [](const Event& event) {
            auto text = event.announcement();
            return text && text->starts_with("Demo download");
        };
        auto heard = reader_->wait_for(about_the_download, 120s);
        ASSERT_TRUE(heard.has_value()) << "the download's end was not spoken; the row says \""
                                       << script_text(*session, "return document.querySelector(\"" + row +
                                                                    "\")?.textContent ?? 'nothing';")
                                       << "\"; heard:\n" << reader_->event_log() << diagnostics();
        EXPECT_EQ(heard->announcement(), expected) << reader_->event_log();
        // A demo that came is read into the library, its row the library's once the read is over; the download's
        // end is not spoken again meanwhile.
        if (!reason) {
            EXPECT_TRUE(wait_for_text(*session,
                                      "const row = document.querySelector(\"" + row + "\");"
                                      "return row?.hasAttribute('data-match') && "
                                      "!['queued', 'reading'].includes(row.dataset.state) ? 'read' : '';",
                                      "read", 90s))
                << diagnostics();
        }
        std::size_t said = 0;
        for (const Event& event : reader_->events())
            said += about_the_download(event) ? 1 : 0;
        EXPECT_EQ(said, 1u) << reader_->event_log();

        ASSERT_TRUE(session->end().has_value());
        EXPECT_TRUE(wait_for_launcher_exit());
    }

    // The player signed in by a launcher that has ended, and a library of `count` matches read for the player the
    // web service stand-in signs in, for the launcher started next.
    void sign_in_with_a_library_of(int count)
    {
        {
            auto first = start_launcher();
            ASSERT_TRUE(first.has_value()) << first.error().message;
            ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*first));
            (void)first->end();
            ASSERT_TRUE(wait_for_launcher_exit()) << diagnostics();
        }
        const fs::path folder = home_.root() / "local" / "app.tolvo.launcher" / "matches";
        const matches::Index library = matches::bench::library_of(count, folder, matches::bench::stand_in_player);
        ASSERT_TRUE(matches::save_index(folder, library).has_value());
    }

    std::size_t flashes_ = 0;
    std::size_t demo_size_ = 0;
    AccessibilityReader* reader_ = nullptr;
    replay_host::Server replay_host_;
};

// A link of the navigation, a form that posts and loads the next page (sign-out), and the flash the next page
// brings: each arrival is said, the flash announced.
TEST_F(ScreenReaderRoad, APageThatArrivesIsSaidAndItsFlashAnnounced)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session));
    auto window = desktop::testing::launcher_window(*reader_, *driver_);
    ASSERT_TRUE(window.has_value()) << "the launcher's window is not on the accessibility bus\n" << diagnostics();

    ASSERT_NO_FATAL_FAILURE(expect_arrival_said(
        *session, *window, "a link of the navigation",
        [&] { press(*session, "a.nav-item[href$='/dashboard/arenas']"); }, "/dashboard/arenas"));
    ASSERT_NO_FATAL_FAILURE(expect_arrival_said(
        *session, *window, "a link of the navigation",
        [&] { press(*session, "a.nav-item[href$='/dashboard/matches']"); }, "/dashboard/matches"));
    ASSERT_NO_FATAL_FAILURE(expect_arrival_said(
        *session, *window, "sign-out",
        [&] {
            click(*session, "details[data-header-menu]:has(form[action$='/logout']) > summary");
            submit(*session, "details[data-header-menu] form[action$='/logout'] button", "/logout");
        },
        "/login"));
    EXPECT_GT(flashes_, 0u) << "sign-out brings its flash to the sign-in page";

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// Going from page to page by the navigation, Orca says each page's title as it arrives, and never the window's own
// name between two pages (the window is titled as its page, and keeps the last page's title while the next loads).
TEST_F(ScreenReaderRoad, OrcaSaysEachArrivingPagesTitleAndNotTheWindowsOwnName)
{
    auto orca = desktop::testing::Orca::start(home_.root() / "orca");
    ASSERT_TRUE(orca.has_value()) << orca.error();
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session));
    auto window = desktop::testing::launcher_window(*reader_, *driver_);
    ASSERT_TRUE(window.has_value()) << "the launcher's window is not on the accessibility bus\n" << diagnostics();
    const std::string own = "Marrowfin";
    for (const std::string path : {"/dashboard/arenas", "/dashboard/matches", "/dashboard/arenas"}) {
        SCOPED_TRACE(path);
        const std::size_t from = orca->spoken().size();
        press(*session, "a.nav-item[href$='" + path + "']");
        ASSERT_TRUE(wait_for_path(*session, path).has_value());
        auto title = session->title();
        ASSERT_TRUE(title.has_value() && !title->empty());
        ASSERT_TRUE(orca->wait_for([&](const std::string& words) { return words.find(*title) != std::string::npos; },
                                   from, 15s))
            << "Orca did not say the page's title \"" << *title << "\"; it said:\n" << orca->log();
        // What the page's arrival still brings (its focus, its heading).
        std::this_thread::sleep_for(2s);
        const auto said = orca->spoken();
        for (std::size_t at = from; at < said.size(); ++at) {
            std::string words = said[at];
            for (std::size_t found; (found = words.find(*title)) != std::string::npos;)
                words.erase(found, title->size());
            EXPECT_EQ(words.find(own), std::string::npos)
                << "Orca said the window's own name in \"" << said[at] << "\"; it said:\n" << orca->log();
        }
    }

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// A disclosure opened and closed from its summary with Return is heard at once: Orca says that it is expanded, then
// collapsed, where the web view tells no screen reader of the summary's changed state and it was silent until the
// next Tab.
TEST_F(ScreenReaderRoad, ADisclosureOpenedAndClosedWithReturnIsSaidExpandedThenCollapsed)
{
    auto orca = desktop::testing::Orca::start(home_.root() / "orca");
    ASSERT_TRUE(orca.has_value()) << orca.error();
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session));
    // Each kind of disclosure: a panel's summary and a header menu's summary. `open` reads whether it is open.
    struct Disclosure {
        std::string page;
        std::string control;
        std::string open;
    };
    const std::vector<Disclosure> disclosures = {
        {"/licences", "details.licence > summary", "return String(document.activeElement.parentElement.open);"},
        {"/dashboard", "details[data-header-menu]:has(form[action$='/logout']) > summary",
         "return String(document.querySelector(\"details[data-header-menu]:has(form[action$='/logout'])\").open);"},
    };
    const std::string return_key = "\xEE\x80\x86"; // U+E006
    for (const Disclosure& disclosure : disclosures) {
        SCOPED_TRACE(disclosure.control);
        ASSERT_NO_FATAL_FAILURE(open(*session, disclosure.page));
        ASSERT_TRUE(wait_for_path(*session, disclosure.page).has_value());
        ASSERT_TRUE(session->wait_for_element(disclosure.control, 30s).has_value());
        std::size_t from = orca->spoken().size();
        (void)script_text(*session, "document.querySelector(\"" + disclosure.control + "\").focus(); return '';");
        // The control is said as it takes the focus, before it is pressed.
        ASSERT_TRUE(orca->wait_for([](const std::string&) { return true; }, from, 15s))
            << "Orca said nothing as the focus came to the control; it said:\n" << orca->log();
        std::this_thread::sleep_for(1s);
        for (const auto& [state, open] : {std::pair<std::string, bool>{"expanded", true}, {"collapsed", false}}) {
            SCOPED_TRACE(state);
            from = orca->spoken().size();
            ASSERT_TRUE(session->press_key(return_key, 1).has_value());
            ASSERT_TRUE(wait_for_text(*session, disclosure.open, open ? "true" : "false"));
            EXPECT_TRUE(orca->wait_for([&, state = state](const std::string& words) {
                return words.find(state) != std::string::npos;
            }, from, 10s)) << "Orca did not say \"" << state << "\" after Return; it said:\n" << orca->log();
            // The focus back on the control, for the next Return.
            (void)script_text(*session, "document.querySelector(\"" + disclosure.control + "\").focus(); return '';");
        }
    }

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// "Download demo" posts and brings the match list again, which is said as any page that arrives; the download,
// which the replay host holds half-way for a while, is followed by the page's polls until it ends, and its end is
// spoken with the match it brought.
TEST_F(ScreenReaderRoad, TheEndOfADemoDownloadIsSpokenWithItsMatch)
{
    expect_download_end_said({"stall_body:" + std::to_string(demo_size_ / 2) + ":3000"}, std::nullopt);
}

// A download that fails after a while (the replay host says nothing at first, then that the demo is gone) is
// spoken as failed, with why as its row says it; while it is under way, or waits for its turn, nothing is said.
TEST_F(ScreenReaderRoad, AFailedDemoDownloadIsSpokenWithWhy)
{
    expect_download_end_said({"stall_head:3000", "status:410"},
                             "Valve no longer keeps this demo. If you have the file, open it yourself.");
}

// The controls of a match's row, met one by one with Tab away from the row's other cells, each say which match
// they are for: Orca says the control and then the match's map and time.
TEST_F(ScreenReaderRoad, EachControlOfAMatchRowSaysWhichMatchItIsFor)
{
    auto orca = desktop::testing::Orca::start(home_.root() / "orca");
    ASSERT_TRUE(orca.has_value()) << orca.error();
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session));
    ASSERT_NO_FATAL_FAILURE(open(*session, "/dashboard/matches"));
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/matches").has_value());
    auto window = desktop::testing::launcher_window(*reader_, *driver_);
    ASSERT_TRUE(window.has_value()) << "the launcher's window is not on the accessibility bus\n" << diagnostics();
    const std::string row = ".match-row:has([id='match-" + valve_match + "'])";
    const auto [map, when] = map_and_time(*session, row);
    ASSERT_FALSE(map.empty() || when.empty()) << "the Valve match's row names no map or time";
    const std::string controls = row + " .match-actions :is(a[href], button, summary)";
    const std::string count =
        script_text(*session, "return String(document.querySelectorAll(\"" + controls + "\").length);");
    ASSERT_NE(count, "0") << "the Valve match's row has no controls";
    for (int i = 0; i < std::stoi(count); ++i) {
        const std::string name = script_text(*session, "const c = document.querySelectorAll(\"" + controls + "\")[" +
                                                           std::to_string(i) + "]; c.focus();"
                                                           "return (c.getAttribute('aria-label') || c.title || "
                                                           "c.textContent).trim();");
        SCOPED_TRACE(name);
        const std::size_t from = orca->spoken().size();
        auto said = orca->wait_for([&](const std::string& words) { return words.find(name) != std::string::npos; },
                                   from, 15s);
        ASSERT_TRUE(said.has_value()) << "Orca did not say the control \"" << name << "\"; it said:\n" << orca->log();
        // The match may be said in the same utterance or in the next one.
        auto heard_since = [&] {
            const auto all = orca->spoken();
            std::string heard;
            for (std::size_t at = from; at < all.size(); ++at)
                heard += all[at] + " ";
            return heard;
        };
        (void)orca->wait_for([&](const std::string& words) { return words.find(when) != std::string::npos; }, from,
                             3s);
        const std::string heard = heard_since();
        EXPECT_NE(heard.find(map), std::string::npos) << "Orca said \"" << heard << "\" for a control of the " << map
                                                      << " match";
        EXPECT_NE(heard.find(when), std::string::npos) << "Orca said \"" << heard << "\" without the match's time";
    }

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// A page that puts the focus on a control itself keeps it there as it arrives: the search page's field, which takes
// the focus as the page loads so that the player can type at once, is where the screen reader finds the focus.
TEST_F(ScreenReaderRoad, APageThatFocusesAControlItselfKeepsTheFocusThere)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session));
    auto window = desktop::testing::launcher_window(*reader_, *driver_);
    ASSERT_TRUE(window.has_value()) << "the launcher's window is not on the accessibility bus\n" << diagnostics();

    reader_->clear_events();
    ASSERT_NO_FATAL_FAILURE(open(*session, "/dashboard/search"));
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/search").has_value());
    // Once the page has loaded, the scripts that run as it arrives have all run.
    ASSERT_TRUE(wait_for_text(*session, "return document.readyState;", "complete"));
    (void)session->execute("return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => "
                           "done(true))));");
    EXPECT_EQ(script_text(*session, "return document.activeElement?.matches('input[name=q][autofocus]') ? 'field' : "
                                    "document.activeElement?.outerHTML.slice(0, 80);"),
              "field");
    std::optional<test_support::atspi::Node> focused;
    EXPECT_TRUE(reader_->pump_until([&] {
        focused = reader_->focused(*window);
        return focused && focused->name == "Search the catalogue";
    })) << "the screen reader finds the focus on "
        << (focused ? focused->role + " \"" + focused->name + "\"" : std::string("nothing"));

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// Things a page says one right after the other (two flashes of one page, a flash beside the state a Stop brings
// back) are each heard: a line that comes after another does not take the place of one the screen reader has not
// met yet.
TEST_F(ScreenReaderRoad, LinesSaidOneAfterTheOtherAreEachHeard)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session));
    auto window = desktop::testing::launcher_window(*reader_, *driver_);
    ASSERT_TRUE(window.has_value()) << "the launcher's window is not on the accessibility bus\n" << diagnostics();
    (void)reader_->tree(*window);

    const std::vector<std::string> lines{"The first of three lines", "The second of three lines",
                                         "The third of three lines"};
    base::json::Array args;
    for (const std::string& line : lines)
        args.push_back(base::json::Value(line));
    reader_->clear_events();
    auto said = session->execute("return import('/assets/js/arrival.js').then((page) => {"
                                 "  for (const line of arguments) page.announce(line);"
                                 "  return true;"
                                 "});",
                                 std::move(args));
    ASSERT_TRUE(said.has_value()) << said.error().message;
    for (const std::string& line : lines)
        EXPECT_TRUE(reader_->wait_for([&](const Event& event) { return event.announcement() == line; }, 10s))
            << "\"" << line << "\" was not spoken; heard:\n" << reader_->event_log();

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// A library of many matches, read as the launcher starts again with the player signed in: the Matches page opened
// meanwhile says how far the read has come, and Orca beside the window says the reading line as the page arrives, its
// steps never the same words twice in a row, why its open-demos and check-folders buttons do nothing yet as the
// focus reaches them, and what the list came to once the index is read and the page has loaded again by itself.
TEST_F(ScreenReaderRoad, ALibraryReadAsTheLauncherStartsIsSpokenAsItGoesAndWhenItIsRead)
{
    auto orca = desktop::testing::Orca::start(home_.root() / "orca");
    ASSERT_TRUE(orca.has_value()) << orca.error();
    // The most matches a library keeps.
    ASSERT_NO_FATAL_FAILURE(sign_in_with_a_library_of(100000));

    const std::size_t from = orca->spoken().size();
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(open(*session, "/dashboard/matches"));
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/matches").has_value());
    const std::string drawn = script_text(*session, "const line = document.querySelector('[data-opening] .match-progress');"
                                                    "return line ? line.textContent.trim() : 'the library was read';");
    ASSERT_TRUE(drawn.starts_with("Reading the library")) << "the Matches page was drawn as " << drawn << diagnostics();
    auto reading = [](const std::string& words) { return words.find("Reading the library") != std::string::npos; };
    ASSERT_TRUE(orca->wait_for(reading, from, 30s)) << "Orca did not say the read; it said:\n" << orca->log();
    // The buttons that would take demos into the library, reached meanwhile, say why they do nothing yet.
    for (const char* button : {"pick", "scan"}) {
        const std::size_t reached = orca->spoken().size();
        const std::string name = script_text(
            *session, std::string("const button = document.querySelector(\".page-actions form[action$='/dashboard/matches/") +
                          button + "'] button\"); button?.focus(); return button?.textContent.trim() ?? '';");
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty()) << diagnostics();
        auto said = [&](const std::string& words) {
            return orca->wait_for([&](const std::string& spoken) { return spoken.find(words) != std::string::npos; },
                                  reached, 15s);
        };
        EXPECT_TRUE(said(name)) << "Orca did not say the button; it said:\n" << orca->log();
        EXPECT_TRUE(said("Available once the library is read.")) << "Orca did not say why; it said:\n" << orca->log();
    }

    ASSERT_TRUE(wait_for_text(*session,
                              "const page = document.querySelector('[data-matches]');"
                              "return page && !page.hasAttribute('data-opening') && "
                              "document.readyState === 'complete' ? 'read' : '';",
                              "read", 300s))
        << diagnostics();
    const std::string summary = script_text(*session, "return document.querySelector('.match-summary')"
                                                      "?.textContent.replace(/\\s+/g, ' ').trim() ?? '';");
    // Its first part ("100,002 matches"): Orca may speak the dots between the parts in words of its own.
    const std::string counted = summary.substr(0, summary.find(" · "));
    ASSERT_TRUE(counted.ends_with(" matches")) << summary;
    EXPECT_TRUE(orca->wait_for([&](const std::string& words) { return words.find(counted) != std::string::npos; },
                               from, 30s))
        << "Orca did not say what the list came to (\"" << summary << "\"); it said:\n" << orca->log();

    // Each step of the read once, however often the page asked meanwhile.
    std::vector<std::string> steps;
    const auto said = orca->spoken();
    for (std::size_t at = from; at < said.size(); ++at)
        if (reading(said[at]))
            steps.push_back(said[at]);
    for (std::size_t at = 1; at < steps.size(); ++at)
        EXPECT_NE(steps[at], steps[at - 1]) << "the same step said twice in a row; Orca said:\n" << orca->log();

    // The launcher's end waits for its start's check of every demo of the library, minutes for 100,000 in this
    // build: the test's end stops it.
    (void)session->end();
}

// A library of some hundreds of matches, whose list the page sends in chunks: Orca beside the window, the keyboard
// at the display moving the focus from control to control, meets the rows one after the other across the first
// chunk's end into the rows of the next, each control said with its own match, the chunks filled meanwhile moving it
// nowhere; and a map's choice, which loads the list again with the rows it lets through, is said with their count.
TEST_F(ScreenReaderRoad, OrcaWalksTheChunkedMatchListRowByRowAndHearsAFiltersCount)
{
    auto orca = desktop::testing::Orca::start(home_.root() / "orca");
    ASSERT_TRUE(orca.has_value()) << orca.error();
    ASSERT_NO_FATAL_FAILURE(sign_in_with_a_library_of(300));
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(open(*session, "/dashboard/matches"));
    ASSERT_TRUE(wait_for_text(*session,
                              "const page = document.querySelector('[data-matches]');"
                              "return page && !page.hasAttribute('data-opening') && document.readyState === 'complete' "
                              "&& page.querySelector('.match-chunk[data-keys]') ? 'drawn' : '';",
                              "drawn", 120s))
        << diagnostics();
    // Orca's words from the `from`th utterance on.
    auto heard_since = [&](std::size_t from) {
        const auto all = orca->spoken();
        std::string heard;
        for (std::size_t at = from; at < all.size(); ++at)
            heard += (heard.empty() ? "" : " | ") + all[at];
        return heard;
    };
    // The row that holds the focus, by its place in the list's order, with the file its match's cell names.
    auto focused_row = [&] {
        return script_text(*session, "const row = document.activeElement?.closest('.match-row');"
                                     "return row ? [...document.querySelectorAll('.match-row')].indexOf(row) + 1 + ' ' + "
                                     "row.querySelector('.match-file').textContent.trim() : 'none';");
    };
    std::this_thread::sleep_for(2s);
    int last_row = 0;
    for (int step = 0; last_row <= 27; ++step) {
        ASSERT_LT(step, 80) << "Tab did not reach the 28th row; Orca said:\n" << orca->log();
        const std::size_t from = orca->spoken().size();
        if (step == 0)
            (void)script_text(*session, "document.querySelector('.match-row .match-actions a[href]').focus(); return '';");
        else
            ASSERT_TRUE(desktop::testing::press_keys_at_display({"Tab"}));
        std::this_thread::sleep_for(300ms);
        const std::string at = focused_row();
        ASSERT_NE(at, "none") << "the focus left the list at step " << step << "; Orca said \"" << heard_since(from)
                              << "\"";
        const int row = std::stoi(at);
        const std::string file = at.substr(at.find(' ') + 1);
        EXPECT_TRUE(row == last_row || row == last_row + 1)
            << "Tab went from row " << last_row << " to row " << row << "; Orca said \"" << heard_since(from) << "\"";
        last_row = row;
        EXPECT_TRUE(orca->wait_for([&](const std::string& words) { return words.find(file) != std::string::npos; },
                                   from, 10s))
            << "Orca said \"" << heard_since(from) << "\" on row " << row << ", whose match is " << file;
    }

    // Mirage, the map of half the library.
    const std::size_t before_filter = orca->spoken().size();
    press(*session, ".match-filters a[href$='map=de_mirage']");
    ASSERT_TRUE(wait_for_text(*session, "return document.readyState === 'complete' && "
                                        "location.search.includes('map=') ? 'in' : '';", "in", 30s));
    const std::string count = script_text(*session, "return String(document.querySelectorAll('.match-row').length + "
                                                    "[...document.querySelectorAll('.match-chunk[data-keys]')]"
                                                    ".reduce((n, c) => n + c.getAttribute('data-keys').split(',')"
                                                    ".reduce((m, k) => { const [a, b = a] = k.split('-').map(Number);"
                                                    " return m + b - a + 1; }, 0), 0));");
    ASSERT_GT(std::stoi(count), 1);
    EXPECT_TRUE(orca->wait_for([&](const std::string& words) { return words.find(count + " matches") != std::string::npos; },
                               before_filter, 15s))
        << "Orca did not say the " << count << " matches the map lets through; it said:\n" << orca->log();

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// The server pill, the header's play button and the game card are brought up to date at every poll of the server's
// status; a control among them that holds the focus keeps it across the poll, as the screen reader and the next Tab
// find it.
TEST_F(ScreenReaderRoad, TheFocusStaysOnTheHeaderAndTheCardAcrossThePolls)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session));
    ASSERT_NO_FATAL_FAILURE(open(*session, "/dashboard/game"));
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/game").has_value());
    ASSERT_TRUE(session->wait_for_element("[data-game-card]", 30s).has_value());
    auto window = desktop::testing::launcher_window(*reader_, *driver_);
    ASSERT_TRUE(window.has_value()) << "the launcher's window is not on the accessibility bus\n" << diagnostics();

    // The page's status answers, counted once each has been drawn: the count moves in a task after the one that
    // handed the answer's text to the page's script, which brings the page up to date as it takes the text.
    auto counted = session->execute(
        "if (window.statusAnswersDrawn === undefined) {"
        "  window.statusAnswersDrawn = 0;"
        "  const fetched = window.fetch;"
        "  window.fetch = async (...asked) => {"
        "    const answer = await fetched(...asked);"
        "    if (String(asked[0]).includes('/dashboard/game/status')) {"
        "      const read = answer.text.bind(answer);"
        "      answer.text = async () => {"
        "        const text = await read();"
        "        setTimeout(() => { window.statusAnswersDrawn += 1; }, 0);"
        "        return text;"
        "      };"
        "    }"
        "    return answer;"
        "  };"
        "}"
        "return true;");
    ASSERT_TRUE(counted.has_value()) << counted.error().message;
    for (const char* control : {"[data-server-pill]", "[data-play-button] button:not([disabled])",
                                "[data-game-card] a[href], [data-game-card] button"}) {
        SCOPED_TRACE(control);
        base::json::Array args;
        args.push_back(base::json::Value(std::string(control)));
        reader_->clear_events();
        auto focused_here = session->execute("const e = document.querySelector(arguments[0]); if (!e) return false;"
                                             "e.focus(); return document.activeElement === e;",
                                             std::move(args));
        ASSERT_TRUE(focused_here && focused_here->get_if<bool>()) << "no such control";
        if (!*focused_here->get_if<bool>())
            continue; // a control the page shows but does not let take the focus (a play button held)
        // The focus the screen reader finds is the control's once the engine has said it moved there: until then
        // it may still read the object that held it before.
        auto moved =
            reader_->wait_for([](const Event& event) { return event.is_focus() && !event.source.name.empty(); });
        ASSERT_TRUE(moved.has_value()) << "no focus event for " << control << "; heard:\n" << reader_->event_log();
        std::optional<test_support::atspi::Node> before;
        ASSERT_TRUE(reader_->pump_until([&] {
            before = reader_->focused(*window);
            return before && before->role == moved->source.role && before->name == moved->source.name;
        })) << "the screen reader finds the focus on "
            << (before ? before->role + " \"" + before->name + "\"" : std::string("nothing")) << ", not on "
            << moved->source.role << " \"" << moved->source.name << "\"";
        const std::string drawn = script_text(*session, "return String(window.statusAnswersDrawn);");
        ASSERT_FALSE(drawn.empty()) << "the page's status answers are not counted";
        ASSERT_TRUE(wait_for_text(*session, "return String(window.statusAnswersDrawn > " + drawn + ");", "true", 90s))
            << "no answer of the server's status was drawn";
        // The engine tells the screen reader of the page's changes after they are made; a focus that went stays
        // gone, one that stayed reads as it did, or by the name the control took at the poll (the pill names the
        // game's state, which may change meanwhile: "No server chosen yet" becomes "CS2 is running.").
        const std::string renamed = script_text(
            *session, "const e = document.activeElement; if (!e) return '';"
                      "return (e.getAttribute('aria-label') || e.getAttribute('title') || e.textContent).trim();");
        std::optional<test_support::atspi::Node> after;
        const bool stayed = reader_->pump_until(
            [&] {
                after = reader_->focused(*window);
                return after && after->role == before->role
                    && (after->name == before->name || (!renamed.empty() && after->name == renamed));
            },
            5s);
        EXPECT_TRUE(stayed) << before->role << " \"" << before->name << "\" lost the focus at a poll; it went to "
                            << (after ? after->role + " \"" + after->name + "\"" : "nothing");
        auto still = script_text(*session, "return String(document.activeElement?.matches(" +
                                               std::string("'") + control + "'));");
        EXPECT_EQ(still, "true") << "the page's focus left " << control << " at a poll";
    }

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

} // namespace
