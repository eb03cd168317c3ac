// The controls of the launcher's pages as a screen reader reads them in the window's accessibility tree: each
// disclosure is a button that says whether it is open and opens by its action, each drop-down says what it chooses
// and the choice, the desktop's dialogs are named, a match row's parts are read apart and its kills, deaths and
// assists by their words, the licences' toggles name their library, and the replay's shortcuts say their name.
#include "desktop/tests/gui/road_launcher.h"
#include "desktop/tests/gui/screen_reader.h"
#include "desktop/tests/gui/tree_faults.h"

#include "tools/demo_writer/shapes.h"
#include "tools/fake_cs2/install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;
using test_support::atspi::AccessibilityReader;
using test_support::atspi::Node;
using test_support::atspi::Object;

std::vector<std::string> strings_of(const base::json::Value& value)
{
    std::vector<std::string> items;
    if (const auto* list = value.get_if<base::json::Array>())
        for (const auto& item : *list)
            if (const auto* text = item.get_if<std::string>())
                items.push_back(*text);
    return items;
}

// The spaces of a text folded to one and trimmed, as the tree's texts are compared with the page's.
std::string spaced(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        if (space && (out.empty() || out.back() == ' '))
            continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The page's script that names an element as a screen reader does: by its aria-label, else by its text without what
// is hidden from a screen reader.
constexpr const char* said_script =
    "const said = (e) => e.getAttribute('aria-label') || [...e.childNodes].map((n) => n.nodeType === 3 ? "
    "n.data : n.nodeType === 1 && n.getAttribute('aria-hidden') !== 'true' ? said(n) : '').join('');";

class AccessibleTreeRoad : public RoadLauncher {
protected:
    AccessibleTreeRoad() : RoadLauncher("accessible-tree-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        install_ = *install;
        reader_ = desktop::testing::join_the_screen_reader(extra_env_);
        ASSERT_NE(reader_, nullptr);
        RoadLauncher::SetUp();
    }

    // Starts the launcher, signs in with the fake install and finds its window on the bus.
    void start_signed_in()
    {
        auto session = start_launcher();
        ASSERT_TRUE(session.has_value()) << session.error().message;
        session_.emplace(std::move(*session));
        ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session_));
        window_ = desktop::testing::launcher_window(*reader_, *driver_);
        ASSERT_TRUE(window_.has_value()) << "the launcher's window is not on the accessibility bus\n" << diagnostics();
    }

    // A new set of the player's named `name`, made on My sets: `builder` is the path of its builder, where the
    // page lands.
    void make_a_set(const std::string& name, std::string& builder)
    {
        open(*session_, "/dashboard/my-sets");
        fill(*session_, "form[action='/dashboard/my-sets'] input[name=name]", name);
        submit(*session_, "form[action='/dashboard/my-sets'] button[type=submit]", "/dashboard/my-sets");
        ASSERT_TRUE(wait_for_text(*session_,
                                  "return String(/^\\/dashboard\\/my-sets\\/[0-9a-f-]{36}$/.test(location.pathname));",
                                  "true"))
            << diagnostics();
        builder = script_text(*session_, "return location.pathname;");
    }

    // Opens `path` and gives the page's document in the tree once the tree holds it.
    std::optional<Node> page(const std::string& path)
    {
        open(*session_, path);
        (void)wait_for_text(*session_, "return document.readyState;", "complete");
        return shown_page();
    }

    // The document the window shows now, once the tree holds it.
    std::optional<Node> shown_page()
    {
        const std::string title = script_text(*session_, "return document.title;");
        std::optional<Node> found;
        (void)reader_->pump_until([&] {
            const Node tree = reader_->tree(*window_);
            const Node* document = desktop::testing::page_document(tree);
            if (document && document->name == title)
                found = *document;
            return found.has_value();
        }, 15s);
        return found;
    }

    // The live object of the window's document that `match` accepts.
    std::optional<Object> live(const std::function<bool(const Node&)>& match)
    {
        return window_->find(match);
    }

    std::vector<std::string> page_strings(const std::string& script)
    {
        auto value = session_->execute(script);
        return value ? strings_of(*value) : std::vector<std::string>{"error: " + value.error().message};
    }

    // Every status, region and timer of the page that shows a text: each run of its text (without what is hidden
    // from a screen reader) must be read in the tree inside one object of its kind.
    void expect_containers_read(const Node& document)
    {
        auto value = session_->execute(
            "const runs = (box) => { const found = []; const walker = document.createTreeWalker(box, "
            "NodeFilter.SHOW_TEXT); for (let n = walker.nextNode(); n; n = walker.nextNode()) { const t = "
            "n.data.replace(/\\s+/g, ' ').trim(); if (t && !n.parentElement.closest('[aria-hidden=true], svg') && "
            "n.parentElement.checkVisibility({visibilityProperty: true})) found.push(t); } return found; };"
            "return [...document.querySelectorAll('[role=status], [role=timer], [role=region], "
            "section[aria-label], section[aria-labelledby]')].filter((e) => e.checkVisibility({visibilityProperty: "
            "true}) && !e.closest('[aria-hidden=true]')).map(runs).filter((r) => r.length);");
        ASSERT_TRUE(value.has_value()) << value.error().message;
        // Spaces and case aside: the tree joins a box's parts in its own way, a style may draw them in capitals.
        auto squeezed = [](const std::string& text) {
            std::string out;
            for (char c : text)
                if (c != ' ' && c != '\n' && c != '\t')
                    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return out;
        };
        std::vector<std::string> read;
        document.each([&](const Node& node) {
            if (node.role == "status bar" || node.role == "timer" || node.role == "landmark") {
                std::string heard;
                node.each([&](const Node& inner) {
                    heard += squeezed(inner.name) + "\n" + squeezed(inner.text) + "\n";
                    return true;
                });
                read.push_back(std::move(heard));
            }
            return true;
        });
        for (const auto& box : *value->get_if<base::json::Array>()) {
            const auto shown = strings_of(box);
            // The object of its kind that misses the fewest of the box's texts, and what it misses.
            std::vector<std::string> least = shown;
            for (const std::string& heard : read) {
                std::vector<std::string> missed;
                for (const std::string& text : shown)
                    if (heard.find(squeezed(text)) == std::string::npos)
                        missed.push_back(text);
                if (missed.size() < least.size())
                    least = std::move(missed);
            }
            std::string joined;
            for (const std::string& text : least)
                joined += (joined.empty() ? "\"" : ", \"") + text.substr(0, 80) + "\"";
            EXPECT_TRUE(least.empty()) << "shown in a status, region or timer (\"" << shown.front()
                                       << "\"...) and read in none: " << joined << "\n"
                                       << desktop::testing::tree_outline(document);
        }
    }

    // Each of `titles` (the titles of buttons that show a sign or a number) names a push button of `document`, and
    // no push button is named by one of `signs` or by a bare number, nor shows any other fault of its tree.
    void expect_named_by_their_titles(const Node& document, std::vector<std::string> titles,
                                      const std::vector<std::string>& signs)
    {
        // Spaces as the tree folds them: a title's line break is a space of the name.
        for (std::string& title : titles)
            title = spaced(title);
        std::vector<std::string> named;
        document.each([&](const Node& node) {
            if (node.role != "push button")
                return true;
            const bool sign = std::find(signs.begin(), signs.end(), node.name) != signs.end();
            const bool number = !node.name.empty() && std::all_of(node.name.begin(), node.name.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            });
            if (sign || number || std::find(titles.begin(), titles.end(), spaced(node.name)) != titles.end())
                named.push_back(spaced(node.name));
            return true;
        });
        std::sort(named.begin(), named.end());
        std::sort(titles.begin(), titles.end());
        EXPECT_EQ(named, titles) << desktop::testing::tree_outline(document);
        for (const std::string& fault : desktop::testing::tree_faults(document, {}))
            ADD_FAILURE() << fault;
    }

    AccessibilityReader* reader_ = nullptr;
    fs::path install_;
    std::optional<Session> session_;
    std::optional<Object> window_;
};

// The texts inside a status, a region or a timer (the Server card's status line, the referral code and its discount,
// the creator's numbers) are in the tree, inside the object of their kind.
TEST_F(AccessibleTreeRoad, EveryStatusRegionAndTimerHoldsItsText)
{
    ASSERT_NO_FATAL_FAILURE(start_signed_in());
    for (const std::string path : {"/dashboard", "/dashboard/game", "/dashboard/creator"}) {
        SCOPED_TRACE(path);
        auto document = page(path);
        ASSERT_TRUE(document.has_value()) << "the tree holds no page for " << path;
        expect_containers_read(*document);
    }
    ASSERT_TRUE(session_->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// Every disclosure of the pages that have them (the header's menus, "More filters", the questions of the help
// page): a button, collapsed while closed, whose action opens it, and then expanded.
TEST_F(AccessibleTreeRoad, EachDisclosureIsAButtonThatSaysItIsOpenAndOpensByItsAction)
{
    ASSERT_NO_FATAL_FAILURE(start_signed_in());
    std::set<std::string> seen;
    for (const std::string path : {"/dashboard", "/dashboard/sets", "/dashboard/arenas", "/dashboard/support"}) {
        SCOPED_TRACE(path);
        auto document = page(path);
        ASSERT_TRUE(document.has_value()) << "the tree holds no page for " << path;
        const auto names = page_strings(
            std::string(said_script) +
            "return [...document.querySelectorAll('details:not([open]) > summary')].filter((s) => "
            "s.checkVisibility({visibilityProperty: true})).map((s) => said(s).replace(/\\s+/g, ' ').trim());");
        ASSERT_FALSE(names.empty()) << path << " has no disclosure";
        for (const std::string& name : names) {
            if (!seen.insert(name).second)
                continue;
            SCOPED_TRACE(name);
            auto named = [&](const Node& node) { return spaced(node.name) == name && node.has_state("focusable"); };
            const Node* summary = document->find(named);
            ASSERT_NE(summary, nullptr) << "no control \"" << name << "\" in\n" << desktop::testing::tree_outline(*document);
            EXPECT_EQ(summary->role, "push button");
            EXPECT_TRUE(summary->has_state("expandable"));
            EXPECT_FALSE(summary->has_state("expanded"));
            ASSERT_FALSE(summary->actions.empty()) << "it has no action";
            auto control = live(named);
            ASSERT_TRUE(control.has_value());
            // The summary of that name marked in the page, to see its details open.
            base::json::Array args;
            args.push_back(base::json::Value(name));
            auto marked = session_->execute(
                std::string(said_script) +
                    "const s = [...document.querySelectorAll('details > summary')].find((s) => "
                    "said(s).replace(/\\s+/g, ' ').trim() === arguments[0]);"
                    "document.querySelector('[data-tree-probe]')?.removeAttribute('data-tree-probe');"
                    "s?.setAttribute('data-tree-probe', ''); return !!s;",
                std::move(args));
            ASSERT_TRUE(marked && marked->get_if<bool>() && *marked->get_if<bool>());
            ASSERT_TRUE(control->do_action(summary->actions.front()).has_value());
            EXPECT_TRUE(wait_for_text(*session_,
                                      "return document.querySelector('[data-tree-probe]').parentElement.open ? "
                                      "'open' : 'closed';",
                                      "open", 5s))
                << "its action did not open it";
            EXPECT_TRUE(reader_->pump_until([&] { return control->read().has_state("expanded"); }, 5s))
                << "open, it does not say so";
            (void)session_->execute("for (const d of document.querySelectorAll('details[open]')) d.open = false; "
                                    "return true;");
        }
    }
    ASSERT_TRUE(session_->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// Every drop-down of the Arenas filters and the Profile's currency: named by what it chooses and then the choice.
TEST_F(AccessibleTreeRoad, EachDropDownSaysWhatItChoosesAndTheChoice)
{
    ASSERT_NO_FATAL_FAILURE(start_signed_in());
    for (const std::string path : {"/dashboard/arenas", "/dashboard/profile"}) {
        SCOPED_TRACE(path);
        auto document = page(path);
        ASSERT_TRUE(document.has_value()) << "the tree holds no page for " << path;
        // What a sighted player reads for each: the label beside it (or the heading that names it) and the choice.
        const auto wanted = page_strings(
            "return [...document.querySelectorAll('select.combo-native')].map((s) => {"
            "  const by = (s.getAttribute('aria-labelledby') || '').split(/\\s+/).filter(Boolean)"
            "    .map((id) => document.getElementById(id));"
            "  const label = s.labels.length ? s.labels[0].firstElementChild : by[0];"
            "  const what = label ? label.textContent : (s.getAttribute('aria-label') || '');"
            "  return (what + ' ' + s.selectedOptions[0].textContent).replace(/\\s+/g, ' ').trim(); });");
        ASSERT_FALSE(wanted.empty()) << path << " has no drop-down";
        std::vector<std::string> heard;
        document->each([&](const Node& node) {
            if (node.role == "combo box" && node.has_state("focusable"))
                heard.push_back(spaced(node.name));
            return true;
        });
        EXPECT_EQ(heard, wanted) << "the triggers point at: "
                                 << script_text(*session_,
                                                "return [...document.querySelectorAll('.combo-trigger')].map((t) => "
                                                "(t.getAttribute('aria-labelledby') || '').split(' ').map((id) => id + '=' + "
                                                "(document.getElementById(id)?.textContent ?? '-')).join(',')).join(' | ');");
    }
    ASSERT_TRUE(session_->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// The desktop's dialogs that a page opens (the CS2 folder, the demo files) are named when they open, in the
// page's language, and close by their own Cancel.
TEST_F(AccessibleTreeRoad, TheDesktopsDialogsAreNamed)
{
    ASSERT_NO_FATAL_FAILURE(start_signed_in());
    struct Case {
        std::string page;
        std::string button;
        std::string name;
    };
    for (const Case& c : {Case{"/dashboard/game", "form[action$='/dashboard/game/cs2/pick'] button",
                               "Choose your Counter-Strike 2 folder"},
                          Case{"/dashboard/matches", "form[action$='/dashboard/matches/pick'] button", "Open demos"}}) {
        SCOPED_TRACE(c.page);
        open(*session_, c.page);
        (void)wait_for_text(*session_, "return document.readyState;", "complete");
        reader_->clear_events();
        press(*session_, c.button);
        std::optional<Object> dialog;
        const bool opened = reader_->pump_until([&] {
            for (auto& [frame, pid] : reader_->frames()) {
                const Node node = frame.read();
                if (node.role == "file chooser" || node.role == "dialog") {
                    dialog = frame;
                    return true;
                }
            }
            return false;
        }, 20s);
        ASSERT_TRUE(opened) << "no dialog opened";
        EXPECT_EQ(dialog->read().name, c.name);
        auto cancel = dialog->find([](const Node& node) { return node.role == "push button" && node.name == "_Cancel"; });
        if (!cancel)
            cancel = dialog->find([](const Node& node) { return node.role == "push button" && node.name == "Cancel"; });
        ASSERT_TRUE(cancel.has_value()) << desktop::testing::tree_outline(dialog->read());
        ASSERT_TRUE(cancel->do_action(cancel->read().actions.front()).has_value());
        EXPECT_TRUE(reader_->pump_until([&] {
            for (auto& [frame, pid] : reader_->frames()) {
                const std::string role = frame.read().role;
                if (role == "file chooser" || role == "dialog")
                    return false;
            }
            return true;
        }, 20s)) << "the dialog stayed open";
        ASSERT_TRUE(wait_for_path(*session_, c.page).has_value());
    }
    ASSERT_TRUE(session_->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// What a page draws only to be seen stays out of the tree, and what a reader meets there is named: the native
// selects that a page's own lists stand in for (the set builder's filters) keep their values in their forms but show
// no unnamed menu beside their lists, and the lines and rings of the zeduvas' radar, which draw a throw whose link
// names it, are no unnamed images.
TEST_F(AccessibleTreeRoad, NoPageShowsAReaderAnUnnamedMenuOrPicture)
{
    ASSERT_NO_FATAL_FAILURE(start_signed_in());
    std::string builder;
    ASSERT_NO_FATAL_FAILURE(make_a_set("Filters", builder));
    struct Page {
        std::string path;
        std::string shown; // what the page must show for the check to mean something
    };
    for (const Page& at : {Page{builder, "select.combo-native"}, Page{"/dashboard/zeduvas?map=de_mirage",
                                                                     "figure a[data-throw] circle"}}) {
        SCOPED_TRACE(at.path);
        auto shown = page(at.path);
        ASSERT_TRUE(shown.has_value());
        ASSERT_NE(script_text(*session_, "return String(document.querySelectorAll('" + at.shown + "').length);"), "0")
            << "the page shows no " << at.shown;
        std::vector<std::string> unnamed;
        shown->each([&](const Node& node) {
            if ((node.role == "menu" || node.role == "menu item" || node.role == "image") && spaced(node.name).empty())
                unnamed.push_back(node.role);
            return true;
        });
        EXPECT_TRUE(unnamed.empty()) << unnamed.size() << " unnamed objects, the first a "
                                     << (unnamed.empty() ? "" : unnamed.front()) << "\n"
                                     << desktop::testing::tree_outline(*shown);
    }

    ASSERT_TRUE(session_->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// The buttons that show a sign or a number for what they do are named by what they do, as their titles say it: the
// set builder's arrows, and on the replay the zoom's minus and plus and the rounds bar's cells. A screen reader
// says "Move up, button", not the arrow's name with the words left to the description.
TEST_F(AccessibleTreeRoad, AButtonShowingASignIsNamedByWhatItDoes)
{
    ASSERT_NO_FATAL_FAILURE(start_signed_in());
    std::string builder;
    ASSERT_NO_FATAL_FAILURE(make_a_set("Arrows", builder));
    for (int added = 0; added < 2; ++added)
        submit(*session_, "[data-found] form[action$='/add'] button", builder + "/add");

    auto shown = page(builder);
    ASSERT_TRUE(shown.has_value());
    const auto titles = page_strings("return [...document.querySelectorAll(\"form[action$='/move'] button[title]\")]"
                                     ".map((b) => b.title);");
    ASSERT_EQ(titles.size(), 2u) << "of two rows, the first moves down and the second up";
    expect_named_by_their_titles(*shown, titles, {"\xE2\x86\x91", "\xE2\x86\x93"});

    ASSERT_TRUE(session_->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// The licences' toggles each name their library, the Arenas search is named once, and the replay's shortcuts
// dialog is named by its heading when it opens.
TEST_F(AccessibleTreeRoad, TogglesSearchAndShortcutsAreNamedByWhatTheyAre)
{
    ASSERT_NO_FATAL_FAILURE(start_signed_in());

    auto licences = page("/licences");
    ASSERT_TRUE(licences.has_value());
    const auto libraries = page_strings(
        "return [...document.querySelectorAll('details.licence > summary')].map((s) => "
        "s.closest('section')?.querySelector('h2')?.textContent.trim() ?? '');");
    // What each toggle shows, without what it holds for a screen reader alone.
    const std::string show = script_text(
        *session_, "return document.querySelector('details.licence > summary').firstChild.textContent.trim();");
    ASSERT_FALSE(show.empty());
    std::vector<std::string> toggles;
    licences->each([&](const Node& node) {
        if (node.has_state("focusable") && spaced(node.name).starts_with(show))
            toggles.push_back(spaced(node.name));
        return true;
    });
    ASSERT_EQ(toggles.size(), libraries.size());
    ASSERT_GT(toggles.size(), 1u);
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        EXPECT_FALSE(libraries[i].empty());
        EXPECT_NE(toggles[i].find(libraries[i]), std::string::npos) << toggles[i] << " names not " << libraries[i];
    }
    EXPECT_EQ(std::set<std::string>(toggles.begin(), toggles.end()).size(), toggles.size());

    // Each search field is named by its label alone: not by its placeholder, nor by the cancel button inside it.
    auto arenas = page("/dashboard/arenas");
    ASSERT_TRUE(arenas.has_value());
    const auto labels = page_strings(
        "return [...document.querySelectorAll('input[type=search]')].filter((i) => "
        "i.checkVisibility({visibilityProperty: true})).map((i) => {"
        "  const label = i.labels[0];"
        "  const text = label && label.htmlFor ? label : label?.querySelector('.sr-only') ?? label;"
        "  return (text?.textContent ?? '').replace(/\\s+/g, ' ').trim(); });");
    ASSERT_FALSE(labels.empty());
    std::vector<std::string> fields;
    arenas->each([&](const Node& node) {
        if (node.role == "entry" && node.has_state("focusable"))
            fields.push_back(spaced(node.name));
        return true;
    });
    EXPECT_EQ(fields, labels);

    ASSERT_TRUE(session_->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// A match row of the list: its source, map, time, result and score are read apart, and its kills, deaths and
// assists by their words; the replay's shortcuts dialog says its name as it takes the focus.
TEST_F(AccessibleTreeRoad, AMatchRowIsReadInWordsAndTheShortcutsSayTheirName)
{
    demo_writer::Options options;
    options.map = "de_mirage";
    auto demo = demo_writer::full_match(3, options);
    fs::path replays = install_ / "game" / "csgo" / "replays";
    fs::create_directories(replays);
    std::ofstream(replays / "match730_003598471203948712093_0817262518_183.dem", std::ios::binary)
        .write(reinterpret_cast<const char*>(demo.data()), static_cast<std::streamsize>(demo.size()));
    ASSERT_NO_FATAL_FAILURE(start_signed_in());
    open(*session_, "/dashboard/matches");
    submit(*session_, "form[action$='/dashboard/matches/scan'] button", "/dashboard/matches/scan");
    ASSERT_TRUE(desktop::testing::wait_until("the replay link", 60s, [&]() -> desktop::testing::WebDriverResult<bool> {
        open(*session_, "/dashboard/matches");
        return session_->find("a[href*='/dashboard/matches/']:not([href*='overlays'])").has_value();
    }).has_value());

    auto list = page("/dashboard/matches");
    ASSERT_TRUE(list.has_value());
    // The parts a sighted player sees apart, each a box of its own.
    const auto parts = page_strings(
        "const row = document.querySelector('.match-row');"
        "return [row.querySelector('.badge'), row.querySelector('.match-map b'), row.querySelector('.match-map span'),"
        "  row.querySelector('.match-res')].filter(Boolean).map((e) => e.textContent.replace(/\\s+/g, ' ').trim());");
    ASSERT_GE(parts.size(), 3u);
    const std::string kda = script_text(*session_, "return document.querySelector('.match-row .match-kda')"
                                                   ".textContent.replace(/\\s+/g, ' ').trim();");
    // The row is the smallest list item that holds its map.
    const Node* row = nullptr;
    list->each([&](const Node& node) {
        if (node.role == "list item" && node.spoken().find(parts[1]) != std::string::npos &&
            (!row || node.spoken().size() < row->spoken().size()))
            row = &node;
        return true;
    });
    ASSERT_NE(row, nullptr) << desktop::testing::tree_outline(*list);
    const std::string said = spaced(row->spoken());
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        EXPECT_EQ(said.find(parts[i] + parts[i + 1]), std::string::npos)
            << "\"" << parts[i] << "\" and \"" << parts[i + 1] << "\" run together in \"" << said << "\"";
    for (const std::string word : {"kills", "deaths", "assists"})
        EXPECT_NE(said.find(word), std::string::npos) << "the K/D/A \"" << kda << "\" is read as \"" << said << "\"";

    const std::string replay = script_text(
        *session_, "return document.querySelector(\"a[href*='/dashboard/matches/']:not([href*='overlays'])\")"
                   "?.getAttribute('href') ?? '';");
    ASSERT_FALSE(replay.empty());
    ASSERT_TRUE(page(replay).has_value());
    ASSERT_TRUE(session_->wait_for_element("[data-replay-act=keys]", 30s).has_value());
    // The round clock, once the replay has drawn its first moment.
    (void)wait_for_text(*session_, "return document.querySelector('[data-replay-clock-text]')?.textContent.trim() "
                                   "? 'drawn' : 'no';", "drawn");
    auto drawn = shown_page();
    ASSERT_TRUE(drawn.has_value());
    expect_containers_read(*drawn);
    // The replay's header holds the account menu as every page's does: Support is one step away, not only through
    // another page.
    const std::string support = "details[data-header-menu] a[href$='/dashboard/support']";
    const std::string support_name =
        script_text(*session_, "return document.querySelector(\"" + support + "\")?.textContent.trim() ?? '';");
    ASSERT_FALSE(support_name.empty()) << "the replay page has no account menu with Support";
    press(*session_, "details[data-header-menu]:has(a[href$='/dashboard/support']) > summary");
    EXPECT_TRUE(reader_->pump_until([&] {
        auto opened = shown_page();
        return opened && opened->find([&](const Node& node) {
            return node.role == "link" && spaced(node.name) == support_name && node.has_state("showing");
        }) != nullptr;
    }, 10s)) << "the opened account menu shows no link \"" << support_name << "\"";
    press(*session_, "details[data-header-menu]:has(a[href$='/dashboard/support']) > summary");
    // A player's button is named by its parts with a pause between each: its money is not run into its health.
    const std::string player = script_text(*session_, "return document.querySelector('.rp-pl .rp-pl-name')"
                                                      "?.textContent.trim() ?? '';");
    ASSERT_FALSE(player.empty()) << "the replay shows no player";
    const Node* button = drawn->find([&](const Node& node) {
        return (node.role == "push button" || node.role == "toggle button") &&
               node.name.find(player) != std::string::npos;
    });
    ASSERT_NE(button, nullptr) << desktop::testing::tree_outline(*drawn);
    const std::regex money_then_health(",\\s*\\$[0-9][0-9,.]*\\s*,\\s*[0-9]+ HP");
    EXPECT_TRUE(std::regex_search(button->name, money_then_health))
        << "the player's button is named \"" << button->name << "\"";
    // The zoom's minus and plus and each round's cell are named by their titles, not by the sign or number shown.
    expect_named_by_their_titles(
        *drawn,
        page_strings("return [...document.querySelectorAll('[data-replay-act=zoom-out], [data-replay-act=zoom-in], "
                     "[data-replay-round]')].map((b) => b.title);"),
        {"\xE2\x88\x92", "+"});
    const std::string heading = script_text(*session_, "return document.getElementById('rp-keys-title').textContent.trim();");
    reader_->clear_events();
    press(*session_, "[data-replay-act=keys]");
    // Said as it opens: the focus moves onto a named control inside a dialog that bears the heading's name.
    std::optional<Object> dialog;
    std::string focused;
    const bool inside = reader_->pump_until([&] {
        dialog = live([](const Node& node) { return node.role == "dialog" && node.has_state("showing"); });
        if (!dialog)
            return false;
        const Node now = dialog->read();
        const Node* holder = now.find([](const Node& node) { return node.has_state("focused"); });
        focused = holder ? holder->role + " \"" + holder->name + "\"" : "";
        return holder && !holder->name.empty();
    }, 10s);
    ASSERT_TRUE(dialog.has_value()) << "no dialog opened\n" << reader_->event_log();
    EXPECT_TRUE(inside) << "the focus is not on a named control of the dialog (" << focused << ")\n"
                        << desktop::testing::tree_outline(dialog->read());
    EXPECT_EQ(dialog->read().name, heading);
    EXPECT_TRUE(reader_->wait_for([](const test_support::atspi::Event& event) {
        return event.is_focus() && !event.source.name.empty() && event.source.role != "frame";
    }, 5s).has_value()) << "no focus event as it opened\n" << reader_->event_log();
    // The dialog holds the keyboard until it is closed: Tab goes round its own controls.
    const std::string tab_key = "\xEE\x80\x84";   // U+E004
    const std::string in_dialog = "return String(!!document.activeElement?.closest('dialog[open]'));";
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(session_->press_key(tab_key, 1).has_value());
        EXPECT_EQ(script_text(*session_, in_dialog), "true")
            << "Tab " << i + 1 << " took the focus out of the dialog to "
            << script_text(*session_, "return document.activeElement?.outerHTML.slice(0, 160) ?? 'nothing';");
    }

    ASSERT_TRUE(session_->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

} // namespace
