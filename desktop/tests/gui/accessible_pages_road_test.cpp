// The training pages and the frame as a screen reader and a keyboard player meet them in the real window: axe-core,
// run in the window's own engine, finds no serious or critical fault on the pages with vote results, the set
// builder and the zeduvas radar; the texts and field borders stand out from what lies behind them; and every kind
// of control the frame and the forms share shows the keyboard focus as a ring, not only as a change of colour.
#include "desktop/tests/gui/road_launcher.h"
#include "desktop/tests/gui/axe_rules.h"

#include "base/file.h"
#include "tools/fake_cs2/install.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

// Colour helpers the page checks share: the effective colour behind an element (its ancestors' backgrounds laid
// over each other) and the contrast ratio of two colours.
constexpr std::string_view colour_script = R"js(
const parse = (text) => {
  const m = /^rgba?\(([^)]*)\)$/.exec(text.trim());
  if (!m) throw new Error('unreadable colour ' + text);
  const p = m[1].split(/[\s,\/]+/).filter(Boolean).map(Number);
  return [p[0], p[1], p[2], p.length > 3 ? p[3] : 1];
};
const over = (top, below) => [0, 1, 2].map((i) => top[i] * top[3] + below[i] * (1 - top[3])).concat(1);
const behind = (element) => {
  const layers = [];
  for (let e = element; e; e = e.parentElement) layers.push(parse(getComputedStyle(e).backgroundColor));
  return layers.reverse().reduce((below, top) => over(top, below), [255, 255, 255, 1]);
};
const luminance = (c) => {
  const [r, g, b] = c.slice(0, 3).map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
const ratio = (a, b) => { const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };
)js";

class AccessiblePagesRoad : public RoadLauncher {
protected:
    AccessiblePagesRoad() : RoadLauncher("accessible-pages-road-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", "/bin/true");
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        auto axe = base::read_file(AXE_CORE_SCRIPT, 4 * 1024 * 1024);
        ASSERT_TRUE(axe.has_value()) << AXE_CORE_SCRIPT;
        axe_ = std::move(*axe);
        DrivenLauncher::SetUp();
    }

    void visit(Session& session, std::string_view path)
    {
        open(session, path);
        std::string_view bare = path.substr(0, path.find('?'));
        ASSERT_TRUE(wait_for_path(session, bare).has_value()) << diagnostics();
    }

    // The serious and critical axe-core findings of the page (WCAG 2.1 A and AA, and best practice), one line each
    // with the rule, its impact and the first nodes; the other findings' counts go to the test's output.
    std::string axe_faults(Session& session, std::string_view page)
    {
        auto found = desktop::testing::run_axe(session, axe_);
        if (!found)
            return "axe did not run: " + found.error().message;
        std::cout << "axe " << page << " critical " << found->critical << " serious " << found->serious
                  << " moderate " << found->moderate << " minor " << found->minor << "\n";
        std::string serious;
        for (const std::string& fault : found->faults)
            if (fault.starts_with("serious ") || fault.starts_with("critical "))
                serious += fault + "\n";
        return serious;
    }

    std::string axe_;
};

TEST_F(AccessiblePagesRoad, VoteResultsRadarContrastAndFocusRingsInTheRealWindow)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    sign_in_with_the_install(*session);
    if (HasFatalFailure())
        return;

    // A set of the player's own, for the builder's find rows with their vote results.
    visit(*session, "/dashboard/my-sets");
    fill(*session, "form[action='/dashboard/my-sets'] input[name=name]", "Mirage warm-up");
    submit(*session, "form[action='/dashboard/my-sets'] button[type=submit]", "/dashboard/my-sets");
    ASSERT_TRUE(wait_for_text(*session, "return String(/^\\/dashboard\\/my-sets\\/[0-9a-f-]{36}$/.test(location.pathname));",
                              "true"))
        << diagnostics();
    const std::string builder = script_text(*session, "return location.pathname;");

    // Pages with set cards, arena cards and the builder's rows (each with its vote result), the radar with its
    // throw links, and a page whose current navigation entry holds a badge.
    struct Page {
        std::string path;
        std::string ready; // an element the page shows once it is drawn
    };
    for (const Page& page : {Page{"/dashboard/sets", ".vote-result"}, Page{"/dashboard/arenas", ".vote-result"},
                             Page{builder + "?q=Mirage", "[data-found] .vote-result"},
                             Page{"/dashboard/zeduvas?map=de_mirage", "figure a[data-throw]"},
                             Page{"/dashboard/sessions", ".nav-item[aria-current=page] .badge"},
                             Page{"/dashboard/my-sets", "form .input"}}) {
        SCOPED_TRACE(page.path);
        visit(*session, page.path);
        ASSERT_TRUE(session->wait_for_element(page.ready, 30s).has_value()) << page.ready << "\n" << diagnostics();
        EXPECT_EQ(axe_faults(*session, page.path), "");
    }
    shot(*session, "1-new-set-field");

    // Contrast of what a player must tell apart from what lies behind it: a text 4.5:1; a field's edge as strong as
    // the theme's outline colour, the one the theme gives input outlines, makes it on the same ground.
    struct Contrast {
        std::string_view path;
        std::string_view css;
        std::string_view what; // "text" or "border"
    };
    for (const Contrast& c : {Contrast{"/dashboard/sessions", ".nav-item[aria-current=page] .badge-beta", "text"},
                              Contrast{"/dashboard/my-sets", "form[action='/dashboard/my-sets'] .input", "border"},
                              Contrast{"/dashboard/sets", ".filter-search", "border"},
                              Contrast{"/dashboard/sets", ".combo-trigger", "border"}}) {
        SCOPED_TRACE(std::string(c.path) + " " + std::string(c.css));
        visit(*session, c.path);
        ASSERT_TRUE(session->wait_for_element(c.css, 30s).has_value()) << diagnostics();
        base::json::Array args;
        args.push_back(base::json::Value(std::string(c.css)));
        args.push_back(base::json::Value(std::string(c.what)));
        auto measured = session->execute(std::string(colour_script) +
                                             "const e = document.querySelector(arguments[0]);"
                                             "const look = getComputedStyle(e);"
                                             "if (arguments[1] === 'text')"
                                             "  return [ratio(over(parse(look.color), behind(e)), behind(e)), 4.5];"
                                             "const back = behind(e.parentElement);"
                                             "const probe = document.createElement('span');"
                                             "probe.style.color = 'var(--color-outline)'; document.body.append(probe);"
                                             "const outline = parse(getComputedStyle(probe).color); probe.remove();"
                                             "return [ratio(over(parse(look.borderTopColor), back), back),"
                                             "        ratio(outline, back) - 0.005];",
                                         std::move(args));
        ASSERT_TRUE(measured.has_value()) << measured.error().message;
        const auto* pair = measured->get_if<base::json::Array>();
        ASSERT_TRUE(pair && pair->size() == 2);
        const auto* value = (*pair)[0].get_if<double>();
        const auto* least = (*pair)[1].get_if<double>();
        ASSERT_TRUE(value && least);
        std::cout << "contrast " << c.css << " " << *value << ":1\n";
        EXPECT_GE(*value, *least) << c.what << " at " << *value << ":1";
    }
    shot(*session, "2-filter-fields");

    // The keyboard focus of each kind of control: reached by a key, it wears a ring of at least 2 pixels around the
    // control (or around the box the field sits in).
    struct Ring {
        std::string_view path;
        std::string_view focus; // the control the keyboard reaches
        std::string_view ring;  // the box that shows it
    };
    int rings = 0;
    for (const Ring& r : {Ring{"/dashboard/sets", ".titlebar-btn[data-window=minimize]", ".titlebar-btn[data-window=minimize]"},
                          Ring{"/dashboard/sets", ".titlebar-close", ".titlebar-close"},
                          Ring{"/dashboard/sets", ".combo-trigger", ".combo-trigger"},
                          Ring{"/dashboard/sets", ".filter-search__input", ".filter-search"},
                          Ring{"/dashboard/sets", ".top-search__input", ".top-search"},
                          Ring{"/dashboard/my-sets", "form[action='/dashboard/my-sets'] .input",
                               "form[action='/dashboard/my-sets'] .input"}}) {
        SCOPED_TRACE(std::string(r.path) + " " + std::string(r.focus));
        visit(*session, r.path);
        auto control = session->wait_for_element(r.focus, 30s);
        ASSERT_TRUE(control.has_value()) << diagnostics();
        // Shift reaches the control as a key does and types nothing.
        ASSERT_TRUE(session->send_keys(*control, "\xee\x80\x88").has_value());
        base::json::Array args;
        args.push_back(base::json::Value(std::string(r.focus)));
        args.push_back(base::json::Value(std::string(r.ring)));
        auto worn = session->execute("const e = document.querySelector(arguments[0]);"
                                        "if (document.activeElement !== e) return 'not focused';"
                                        "const look = getComputedStyle(document.querySelector(arguments[1]));"
                                        "const width = parseFloat(look.outlineWidth);"
                                        "return look.outlineStyle !== 'none' && width >= 2 ? 'ring' :"
                                        " 'outline ' + look.outlineStyle + ' ' + look.outlineWidth;",
                                     std::move(args));
        ASSERT_TRUE(worn.has_value()) << worn.error().message;
        const auto* seen = worn->get_if<std::string>();
        EXPECT_EQ(seen ? *seen : "?", "ring");
        shot(*session, "3-focus-" + std::to_string(++rings));
    }

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// A list of more of the player's sets than the page sends at first: once the later cards are in, every card stands
// in the grid once, in the service's order, the Tab key goes from one card to the next to the last, the page search
// finds the last, and End scrolls to the end of the list.
TEST_F(AccessiblePagesRoad, ALongListOfSetsIsReachedWholeByTheKeyboardAndThePageSearch)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    sign_in_with_the_install(*session);
    if (HasFatalFailure())
        return;

    visit(*session, "/dashboard/my-sets");
    // Made by the page's own form, as the player would one by one.
    EXPECT_EQ(script_text(*session, "return (async () => { for (let i = 0; i < 60; ++i) {"
                                    " const body = new URLSearchParams({ name: 'Drill ' + String(i).padStart(2, '0') });"
                                    " const made = await fetch('/dashboard/my-sets', { method: 'POST', body });"
                                    " if (!made.ok) return 'refused ' + made.status; } return 'made'; })();"),
              "made");
    visit(*session, "/dashboard/my-sets");
    ASSERT_TRUE(wait_for_text(*session,
                              "return String(performance.getEntriesByName('later-cards-in', 'mark').length);", "1"))
        << diagnostics();
    EXPECT_EQ(script_text(*session, "return String(document.querySelectorAll('[data-later-cards]').length);"), "0");
    std::string names;
    for (int i = 0; i < 60; ++i)
        names += std::string(names.empty() ? "" : ",") + "Drill " + (i < 10 ? "0" : "") + std::to_string(i);
    EXPECT_EQ(script_text(*session, "return [...document.querySelectorAll('.set-grid .card-title a')]"
                                    ".map((a) => a.textContent).filter((t) => t.startsWith('Drill ')).join(',');"),
              names);

    // From the title of the last card but one, through its Play and Edit, to the last card's title.
    const std::string tab_key = "\xEE\x80\x84";
    EXPECT_EQ(script_text(*session, "const titles = [...document.querySelectorAll('.set-grid .card-title a')]"
                                    ".filter((a) => a.textContent.startsWith('Drill '));"
                                    "titles[titles.length - 2].focus();"
                                    "return String(document.activeElement === titles[titles.length - 2]);"),
              "true");
    ASSERT_TRUE(session->press_key(tab_key, 3).has_value());
    EXPECT_EQ(script_text(*session, "return document.activeElement.textContent;"), "Drill 59");

    EXPECT_EQ(script_text(*session, "getSelection().removeAllRanges(); return String(window.find('Drill 59'));"),
              "true");

    const std::string end_key = "\xEE\x80\x90";
    // From the card the keyboard is on, as the player would go on from there.
    ASSERT_TRUE(session->press_key(end_key, 1).has_value());
    EXPECT_TRUE(wait_for_text(*session,
                              "const last = [...document.querySelectorAll('.set-grid .set-card')].at(-1);"
                              "const r = last.getBoundingClientRect();"
                              "return String(r.bottom <= innerHeight + 1 && r.bottom > 0);",
                              "true"))
        << script_text(*session, "const last = [...document.querySelectorAll('.set-grid .set-card')].at(-1);"
                                 "let s = last; while (s && !(s.scrollHeight > s.clientHeight &&"
                                 " /auto|scroll/.test(getComputedStyle(s).overflowY))) s = s.parentElement;"
                                 "s = s || document.scrollingElement;"
                                 "return [s.tagName, s.className, s.scrollTop, s.clientHeight, s.scrollHeight,"
                                 " last.getBoundingClientRect().bottom, innerHeight,"
                                 " document.activeElement.tagName].join(' ');");

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

} // namespace
