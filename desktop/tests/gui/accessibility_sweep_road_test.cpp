// Every page of the launcher, signed out and signed in, and every menu, drawer and dialog they open, as a screen
// reader, a keyboard player and a player at 200 % meet them in the real window: axe-core in the window's own engine
// finds no serious or critical fault, a Tab walk reaches every control and each shows its focus by more than a
// change of colour, a menu or dialog panel opened from its summary closes on Escape, the headings take no level
// they skip, the markup keeps the rules of HTML and ARIA, a screen reader hears each page arrive (a focus on a named
// object, the window named as the page, its flash spoken), and at 200 % no page scrolls sideways and no box cuts a
// control off. The window's accessibility tree, as a screen reader reads it, names every control, says what each
// is, and holds every text the page shows. The pages are found as a
// player finds them, by the links of the pages already seen, starting from every page the route table serves
// without a parameter; the sweep writes its table of findings to the test log and to the artifacts folder.
#include "desktop/tests/gui/road_launcher.h"
#include "desktop/tests/gui/axe_rules.h"
#include "desktop/tests/gui/screen_reader.h"
#include "desktop/tests/gui/tree_faults.h"

#include "html/tests/markup_rules.h"

#include "core/launcher/router.h"
#include "tools/demo_writer/shapes.h"
#include "tools/fake_cs2/install.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;
using desktop::testing::WebDriverResult;

// The largest number of addresses one sweep visits: the launcher has fewer than a hundred pages, and a crawl that
// found more would be following links it should not.
constexpr std::size_t max_pages = 160;
// Far above the size of the checker scripts.
constexpr std::uintmax_t script_limit = std::uintmax_t{4} << 20;
const std::string tab_key = "\xEE\x80\x84";   // U+E004
const std::string enter_key = "\xEE\x80\x87"; // U+E007
const std::string escape_key = "\xEE\x80\x8C"; // U+E00C

struct AxeCounts {
    int critical = 0;
    int serious = 0;
    int moderate = 0;
    int minor = 0;
};

// One line of the sweep's table: a page or a state opened on it, what axe counted, and the keyboard's and the
// 200 % view's findings (empty: none).
struct Row {
    std::string page;
    AxeCounts axe;
    std::vector<std::string> axe_faults;
    std::vector<std::string> keyboard;
    std::optional<std::vector<std::string>> reflow; // nothing: not checked (an opened state)
    std::vector<std::string> markup;                 // the faults of the page's markup as the window holds it
    std::vector<std::string> tree;                   // what the accessibility tree misses or misreads
    std::vector<std::string> heard;                  // what a screen reader missed as the page arrived
};

// The route pattern that a path of the launcher's pages matches, or nothing; a section's parameter is part of the
// page's name, as each section is a page of its own.
std::optional<std::string> page_of(std::string_view path, const std::vector<routes::Route>& table)
{
    auto split = [](std::string_view text) {
        std::vector<std::string_view> parts;
        for (std::size_t at = 1; at <= text.size();) {
            std::size_t end = std::min(text.find('/', at), text.size());
            parts.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return parts;
    };
    const auto segments = split(path);
    for (const routes::Route& route : table) {
        if (route.method != routes::Verb::Get || route.group != routes::Group::Pages)
            continue;
        const auto parts = split(route.path);
        const bool rest = !parts.empty() && parts.back().starts_with("{*");
        if (rest ? segments.size() < parts.size() : segments.size() != parts.size())
            continue;
        std::string name;
        bool match = true;
        for (std::size_t i = 0; i < parts.size() && match; ++i) {
            if (parts[i] == "{section}")
                name += "/" + std::string(segments[i]);
            else if (parts[i].starts_with("{") || parts[i] == segments[i])
                name += "/" + std::string(parts[i]);
            else
                match = false;
        }
        if (match)
            return name;
    }
    return std::nullopt;
}

std::string joined(const std::vector<std::string>& items, std::string_view between)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : std::string(between)) + item;
    return text;
}

std::vector<std::string> strings_of(const base::json::Value* value)
{
    std::vector<std::string> items;
    const auto* list = value ? value->get_if<base::json::Array>() : nullptr;
    if (!list)
        return {"the check gave no list"};
    for (const auto& item : *list)
        if (const auto* text = item.get_if<std::string>())
            items.push_back(*text);
    return items;
}

class AccessibilitySweepRoad : public RoadLauncher {
protected:
    AccessibilitySweepRoad() : RoadLauncher("accessibility-sweep-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        // A match in the replays folder, for the replay page and the match list's rows.
        demo_writer::Options options;
        options.map = "de_mirage";
        auto demo = demo_writer::full_match(3, options);
        fs::path replays = *install / "game" / "csgo" / "replays";
        fs::create_directories(replays);
        fs::path file = replays / "match730_003598471203948712093_0817262518_183.dem";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(demo.data()), static_cast<std::streamsize>(demo.size()));
        fs::last_write_time(file, fs::file_time_type::clock::now() - 1h);
        auto axe = base::read_file(AXE_CORE_SCRIPT, script_limit);
        ASSERT_TRUE(axe.has_value()) << AXE_CORE_SCRIPT;
        axe_ = std::move(*axe);
        auto checks = base::read_file(PAGE_SWEEP_SCRIPT, script_limit);
        ASSERT_TRUE(checks.has_value()) << PAGE_SWEEP_SCRIPT;
        checks_ = std::move(*checks);
        table_ = routes::route_table();
        reader_ = desktop::testing::join_the_screen_reader(extra_env_);
        ASSERT_NE(reader_, nullptr);
        RoadLauncher::SetUp();
    }

    WebDriverResult<base::json::Value> run(Session& session, const std::string& call, base::json::Array args = {})
    {
        return session.execute(checks_ + "\n;return " + call + ";", std::move(args));
    }

    // Waits until the page has loaded and its scripts have drawn a frame.
    void settle(Session& session)
    {
        (void)wait_for_text(session,
                            "return document.readyState === 'complete' && !!document.body ? 'ready' : 'no';", "ready");
        (void)session.execute("return document.fonts.ready.then(() => new Promise((done) => "
                              "requestAnimationFrame(() => requestAnimationFrame(() => done(true)))));");
    }

    // What a screen reader hears of the page that has just arrived: a focus on a named object of it, the window
    // named as the page, and its flashes spoken.
    void check_heard(Session& session, Row& row)
    {
        if (!reader_)
            return;
        if (!window_)
            window_ = desktop::testing::launcher_window(*reader_, *driver_);
        if (!window_) {
            row.heard.push_back("the window is not on the accessibility bus");
            return;
        }
        auto title = session.title();
        auto shown = session.execute("return [...document.querySelectorAll('.flash')].map((f) => f.textContent.trim());");
        row.heard = desktop::testing::arrival_faults(*reader_, *window_, title.value_or(""),
                                                     shown ? strings_of(&*shown) : std::vector<std::string>{});
    }

    void check_axe(Session& session, Row& row)
    {
        auto found = desktop::testing::run_axe(session, axe_);
        if (!found) {
            row.axe.critical = 1;
            row.axe_faults.push_back("critical axe did not run: " + found.error().message);
            return;
        }
        row.axe = {found->critical, found->serious, found->moderate, found->minor};
        row.axe_faults = std::move(found->faults);
    }

    // Tabs through the page (or, with `scope`, from the opened state's summary through its controls) and keeps
    // what the walk missed and where the focus did not show.
    void check_keyboard(Session& session, Row& row, const std::string& scope = {})
    {
        base::json::Array args;
        args.push_back(base::json::Value(scope));
        auto started = run(session, "sweep.walk_start(arguments[0])", std::move(args));
        const auto stops = started ? desktop::testing::page_count(*started) : std::nullopt;
        if (!stops || *stops < 0) {
            row.keyboard.push_back("the walk did not start: " + (started ? std::string("no count") : started.error().message));
            return;
        }
        auto pressed = session.press_key(tab_key, static_cast<int>(*stops) + 2);
        if (!pressed) {
            row.keyboard.push_back("Tab was not pressed: " + pressed.error().message);
            return;
        }
        auto ended = run(session, "sweep.walk_end()");
        const auto* result = ended ? ended->get_if<base::json::Object>() : nullptr;
        if (!result) {
            row.keyboard.push_back("the walk gave no result");
            return;
        }
        for (const std::string& missed : strings_of(result->find("missed")))
            row.keyboard.push_back("not reached: " + missed);
        for (const std::string& unseen : strings_of(result->find("unseen")))
            row.keyboard.push_back("no visible focus: " + unseen);
        if (!row.keyboard.empty()) {
            const auto* last = result->find("last");
            std::cout << "keyboard " << row.page << ": the focus went " << joined(strings_of(result->find("order")), " > ")
                      << " and ended on " << (last && last->get_if<std::string>() ? *last->get_if<std::string>() : "?")
                      << "\n";
        }
    }

    // Reads the page in the window's accessibility tree, once the tree holds the page the window shows, against
    // the texts the page draws.
    void check_tree(Session& session, Row& row)
    {
        if (!window_) {
            row.tree.push_back("the window is not on the accessibility bus");
            return;
        }
        auto shown = run(session, "sweep.shown_texts()");
        if (!shown) {
            row.tree.push_back("the page's texts were not read: " + shown.error().message);
            return;
        }
        const std::string title = script_text(session, "return document.title;");
        std::optional<test_support::atspi::Node> page;
        (void)reader_->pump_until([&] {
            const auto tree = reader_->tree(*window_);
            const auto* document = desktop::testing::page_document(tree);
            if (document && document->name == title)
                page = *document;
            return page.has_value();
        }, 10s);
        if (!page) {
            row.tree.push_back("the tree holds no document \"" + title + "\"");
            return;
        }
        row.tree = desktop::testing::tree_faults(*page, strings_of(&*shown));
        // The tree as it was read, beside the table, to see where a fault lies.
        if (!row.tree.empty()) {
            fs::create_directories(DESKTOP_ARTIFACTS);
            std::ofstream(fs::path(DESKTOP_ARTIFACTS) / ("accessibility-sweep-tree-" + std::to_string(rows_.size()) + ".txt"))
                << row.page << "\n" << desktop::testing::tree_outline(*page);
        }
    }

    void check_reflow(Session& session, Row& row)
    {
        auto faults = run(session, "sweep.reflow(2)");
        row.reflow = faults ? strings_of(&*faults) : std::vector<std::string>{"not measured: " + faults.error().message};
    }

    // Focuses `control` and presses Enter; true once `opened` is there.
    bool open_by_keyboard(Session& session, const std::string& control, const std::string& opened)
    {
        base::json::Array args;
        args.push_back(base::json::Value(control));
        auto focused = session.execute("const e = document.querySelector(arguments[0]); e?.focus();"
                                       "return document.activeElement === e;",
                                       std::move(args));
        if (!focused || !focused->get_if<bool>() || !*focused->get_if<bool>())
            return false;
        if (!session.press_key(enter_key, 1))
            return false;
        return session.wait_for_element(opened, 5s).has_value();
    }

    // Opens each menu, drawer and dialog of the page that no earlier page had, checks it open, and closes it.
    void check_opened_states(Session& session, const std::string& page)
    {
        auto openers = run(session, "sweep.openers()");
        std::vector<std::string> names = openers ? strings_of(&*openers) : std::vector<std::string>{};
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!states_seen_.insert(names[i]).second)
                continue;
            const std::string scope = "details[data-sweep-opener='" + std::to_string(i) + "']";
            Row row{page + " ▸ " + names[i], {}, {}, {}, std::nullopt, {}, {}, {}};
            // Opened as the keyboard opens it: the summary focused, then Enter.
            if (!open_by_keyboard(session, scope + " > summary", scope + "[open]")) {
                row.keyboard.push_back("Enter on the summary does not open it");
                rows_.push_back(std::move(row));
                continue;
            }
            settle(session);
            check_axe(session, row);
            check_tree(session, row);
            check_keyboard(session, row, scope);
            shot(session, "state-" + std::to_string(rows_.size()));
            // A menu or a dialog panel closes on Escape while the focus is still on the summary that opened it.
            base::json::Array focus;
            focus.push_back(base::json::Value(scope));
            auto panel = session.execute("const d = document.querySelector(arguments[0]);"
                                         "if (!d || !(d.matches('.dialog, [data-header-menu], .app-drawer'))) return false;"
                                         "d.querySelector(':scope > summary').focus(); return true;",
                                         std::move(focus));
            if (panel && panel->get_if<bool>() && *panel->get_if<bool>()) {
                const bool pressed = session.press_key(escape_key, 1).has_value();
                base::json::Array open;
                open.push_back(base::json::Value(scope));
                auto still = session.execute("return document.querySelector(arguments[0])?.open === true;",
                                             std::move(open));
                if (!pressed || !still || !still->get_if<bool>() || *still->get_if<bool>())
                    row.keyboard.push_back("Escape on its summary does not close it");
            }
            rows_.push_back(std::move(row));
            base::json::Array args;
            args.push_back(base::json::Value(scope));
            (void)session.execute("const d = document.querySelector(arguments[0]); if (d) d.open = false; return true;",
                                  std::move(args));
        }
    }

    // The dialogs that a button opens (the replay's shortcuts, a match's forget question, the list of a select), each
    // on the first page that has its button.
    void check_dialogs(Session& session, const std::string& page)
    {
        struct Press {
            std::string_view name;
            std::string_view control;
            std::string_view opened;
        };
        for (const Press& press : {Press{"dialog.rp-keys", "[data-replay-act=keys]", "dialog.rp-keys[open]"},
                                   Press{"details.match-forget-menu", "button[data-forget]",
                                         "details.match-forget-menu[open]"},
                                   Press{"combo-panel", ".combo-trigger[aria-expanded=false]",
                                         ".combo-panel:not([hidden])"}}) {
            if (!session.find(press.control) || states_seen_.contains(std::string(press.name)))
                continue;
            states_seen_.insert(std::string(press.name));
            Row row{page + " ▸ " + std::string(press.name), {}, {}, {}, std::nullopt, {}, {}, {}};
            if (!open_by_keyboard(session, std::string(press.control), std::string(press.opened))) {
                row.keyboard.push_back("Enter on " + std::string(press.control) + " does not open it");
                rows_.push_back(std::move(row));
                open(session, page.substr(page.find('/')));
                settle(session);
                continue;
            }
            settle(session);
            check_axe(session, row);
            check_tree(session, row);
            check_keyboard(session, row, std::string(press.opened));
            shot(session, "state-" + std::to_string(rows_.size()));
            rows_.push_back(std::move(row));
            // The page again as it was: a press may have posted a form or moved a part of the page.
            open(session, page.substr(page.find('/')));
            settle(session);
        }
    }

    // Visits `start` and every page their links lead to, one address per page, each checked whole.
    void sweep(Session& session, const std::string& label, std::vector<std::string> start)
    {
        std::vector<std::string> queue = std::move(start);
        std::set<std::string> queued(queue.begin(), queue.end());
        for (std::size_t at = 0; at < queue.size(); ++at) {
            ASSERT_LT(visited_, max_pages) << "the crawl goes on past " << max_pages << " addresses";
            ++visited_;
            if (reader_)
                reader_->clear_events();
            open(session, queue[at]);
            settle(session);
            const std::string shown = script_text(session, "return location.pathname + location.search;");
            const std::string path = shown.substr(0, shown.find('?'));
            auto page = page_of(path, table_);
            if (!page || !pages_seen_.insert(label + *page).second)
                continue;
            // A part of a page that a page's script fetches (a status, a preview) is checked inside its page.
            if (script_text(session, checks_ + "\n;return sweep.whole();") == "part") {
                std::cout << "sweep: " << shown << " is a part of a page\n";
                continue;
            }
            Row row{label + shown, {}, {}, {}, std::nullopt, {}, {}, {}};
            check_heard(session, row);
            check_axe(session, row);
            row.markup = html_test::markup_faults(script_text(session, "return document.documentElement.outerHTML;"));
            check_tree(session, row);
            check_keyboard(session, row);
            rows_.push_back(std::move(row));
            const std::size_t page_row = rows_.size() - 1;
            auto links = session.execute("return [...document.querySelectorAll('a[href]')].filter((a) => "
                                         "a.origin === location.origin && !a.hasAttribute('download') && "
                                         "a.target !== '_blank').map((a) => a.pathname + a.search);");
            check_opened_states(session, label + shown);
            check_dialogs(session, label + shown);
            open(session, shown);
            settle(session);
            check_reflow(session, rows_[page_row]);
            shot(session, "reflow-" + std::to_string(page_row));
            for (const std::string& link : links ? strings_of(&*links) : std::vector<std::string>{}) {
                auto linked = page_of(link.substr(0, link.find('?')), table_);
                if (!linked || pages_seen_.contains(label + *linked) || !queued.insert(*linked).second)
                    continue;
                queue.push_back(link);
            }
        }
    }

    // Every page the route table serves without a parameter.
    std::vector<std::string> plain_pages() const
    {
        std::vector<std::string> paths;
        for (const routes::Route& route : table_)
            if (route.method == routes::Verb::Get && route.group == routes::Group::Pages &&
                route.path.find('{') == route.path.npos)
                paths.emplace_back(route.path);
        return paths;
    }

    // The table, the findings of each row below it, and `note` at the end.
    void write_table(const std::string& note)
    {
        std::ostringstream out;
        out << "| page | critical | serious | moderate | minor | keyboard | tree | 200 % |\n"
               "| --- | ---: | ---: | ---: | ---: | --- | --- | --- |\n";
        for (const Row& row : rows_) {
            out << "| " << row.page << " | " << row.axe.critical << " | " << row.axe.serious << " | "
                << row.axe.moderate << " | " << row.axe.minor << " | "
                << (row.keyboard.empty() ? "ok" : std::to_string(row.keyboard.size()) + " faults") << " | "
                << (row.tree.empty() ? "ok" : std::to_string(row.tree.size()) + " faults") << " | "
                << (!row.reflow ? "-" : row.reflow->empty() ? "ok" : joined(*row.reflow, "; ")) << " |\n";
        }
        out << "\n";
        for (const Row& row : rows_) {
            if (row.axe_faults.empty() && row.keyboard.empty() && (!row.reflow || row.reflow->empty()) &&
                row.markup.empty() && row.tree.empty() && row.heard.empty())
                continue;
            out << "### " << row.page << "\n";
            for (const std::string& fault : row.axe_faults)
                out << "- axe " << fault << "\n";
            for (const std::string& fault : row.markup)
                out << "- markup " << fault << "\n";
            for (const std::string& fault : row.keyboard)
                out << "- keyboard " << fault << "\n";
            for (const std::string& fault : row.tree)
                out << "- tree " << fault << "\n";
            for (const std::string& fault : row.heard)
                out << "- screen reader " << fault << "\n";
            for (const std::string& fault : row.reflow.value_or(std::vector<std::string>{}))
                out << "- 200 % " << fault << "\n";
        }
        out << "\n" << note << "\n";
        std::cout << out.str();
        fs::create_directories(DESKTOP_ARTIFACTS);
        std::ofstream(fs::path(DESKTOP_ARTIFACTS) / "accessibility-sweep.md") << out.str();
    }

    void expect_rows_clean()
    {
        for (const Row& row : rows_) {
            SCOPED_TRACE(row.page);
            // A heading that skips a level is only a moderate finding to axe, but a screen reader's list of
            // headings loses its outline by it.
            for (const std::string& fault : row.axe_faults)
                EXPECT_FALSE(fault.starts_with("critical") || fault.starts_with("serious") ||
                             fault.starts_with("moderate heading-order "))
                    << fault;
            EXPECT_EQ(joined(row.markup, "\n"), "");
            EXPECT_EQ(joined(row.keyboard, "\n"), "");
            EXPECT_EQ(joined(row.tree, "\n"), "");
            EXPECT_EQ(joined(row.heard, "\n"), "");
            EXPECT_EQ(joined(row.reflow.value_or(std::vector<std::string>{}), "\n"), "");
        }
    }

    std::string axe_;
    std::string checks_;
    test_support::atspi::AccessibilityReader* reader_ = nullptr;
    std::optional<test_support::atspi::Object> window_;
    std::vector<routes::Route> table_;
    std::vector<Row> rows_;
    std::set<std::string> pages_seen_;
    std::set<std::string> states_seen_;
    std::size_t visited_ = 0;
};

TEST_F(AccessibilitySweepRoad, EveryPageAndOpenedStateSignedOutAndIn)
{
    const auto began = std::chrono::steady_clock::now();
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
    window_ = desktop::testing::launcher_window(*reader_, *driver_);
    ASSERT_TRUE(session->set_window_size(1280, 800).has_value());

    std::vector<std::string> start{"/login"};
    for (const std::string& path : plain_pages())
        start.push_back(path);
    sweep(*session, "(signed out) ", start);
    if (HasFatalFailure())
        return;

    open(*session, "/login");
    sign_in_with_the_install(*session);
    if (HasFatalFailure())
        return;
    // The match list's scan reads the demo in the install's replays folder, so that the list links the replay.
    open(*session, "/dashboard/matches");
    submit(*session, "form[action$='/dashboard/matches/scan'] button", "/dashboard/matches/scan");
    (void)desktop::testing::wait_until("the replay link", 60s, [&]() -> WebDriverResult<bool> {
        open(*session, "/dashboard/matches");
        return session->find("a[href*='/dashboard/matches/']:not([href*='overlays'])").has_value();
    });

    start.front() = "/dashboard";
    sweep(*session, "", start);
    if (HasFatalFailure())
        return;

    // Below the widest layout the navigation moves into a drawer: the window at its smallest, with the drawer open.
    ASSERT_TRUE(session->set_window_size(1024, 680).has_value());
    open(*session, "/dashboard");
    settle(*session);
    check_opened_states(*session, "/dashboard at 1024x680");

    // The pages no link and no plain address led to, for the table's note: the ones behind a parameter nothing
    // links, and the addresses that always lead on to another page.
    std::set<std::string> left;
    for (const routes::Route& route : table_) {
        if (route.method != routes::Verb::Get || route.group != routes::Group::Pages)
            continue;
        const std::string name(route.path);
        bool seen = false;
        for (const std::string& page : pages_seen_)
            seen = seen || page.ends_with(name) || (name.find("{section}") != name.npos && page.find("/dashboard/") != page.npos);
        if (!seen)
            left.insert(name);
    }
    write_table("No page was seen for " + joined(std::vector<std::string>(left.begin(), left.end()), ", ") + ".");
    std::cout << "sweep: " << rows_.size() << " rows from " << visited_ << " addresses in "
              << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count()
              << " s\n";
    expect_rows_clean();
    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

} // namespace
