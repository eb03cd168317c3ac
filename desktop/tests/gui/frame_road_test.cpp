// The dashboard's frame in the real window, as WebKitGTK draws it at the window's smallest size and at a device
// scale of 2: the navigation drawer opens whole below the top bar, the keyboard gets past the frame to the content
// and out of the drawer again, the "cut" note of a long paste leaves the field and the buttons where they were, and
// the buttons below it where they were.
#include "desktop/tests/gui/road_launcher.h"

#include "tools/fake_cs2/install.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

const std::string escape = "\xEE\x80\x8C"; // U+E00C
const std::string enter = "\xEE\x80\x87";  // U+E007

// The window sizes the frame is walked at: the window's smallest, and the test display at twice the scale (where
// the window takes what the display's logical size leaves it).
struct Scale {
    std::string_view name;
    int gdk_scale;
};

class FrameRoad : public RoadLauncher, public ::testing::WithParamInterface<Scale> {
protected:
    FrameRoad() : RoadLauncher("frame-road-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", "/bin/true");
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        if (GetParam().gdk_scale != 1)
            extra_env_.push_back({"GDK_SCALE", std::to_string(GetParam().gdk_scale)});
        DrivenLauncher::SetUp();
    }

    void named_shot(Session& session, std::string_view what)
    {
        shot(session, std::string(GetParam().name) + "-" + std::string(what));
    }
};

// Every point of the drawer's panel that a player looks at: where it lies, and whether its first entry and the
// My team entry are the topmost paint at their centres.
constexpr std::string_view drawer_geometry =
    "const drawer = document.querySelector('details.app-drawer');"
    "const panel = drawer.querySelector(':scope > div');"
    "const bar = document.querySelector('header.top-bar').getBoundingClientRect();"
    "const r = panel.getBoundingClientRect();"
    "const seen = (e) => { if (!e) return 'missing'; const b = e.getBoundingClientRect();"
    "  const top = document.elementFromPoint(b.x + b.width / 2, b.y + b.height / 2);"
    "  return top && e.contains(top) ? 'seen' : 'covered'; };"
    "const entry = panel.querySelector('nav a');"
    "const team = [...panel.querySelectorAll('a')].find((a) => a.getAttribute('href').endsWith('/dashboard/team'));"
    "return [String(Math.round(r.top - bar.bottom)), String(Math.round(innerHeight - r.bottom)),"
    " String(Math.round(innerWidth - r.width)), seen(entry), seen(team)].join(' ');";

// Pastes `arguments[1]` into the field `arguments[0]` finds, as the engine does: the paste event, then the field
// holding what its limit lets in. Answers where the field, the form's submit control and the "cut" note lie
// before and after, and whether the note is the topmost paint at its centre.
constexpr std::string_view paste_geometry =
    "const field = document.querySelector(arguments[0]);"
    "const submit = field.form && field.form.querySelector('[type=submit]');"
    "const before = field.getBoundingClientRect(); const sent = submit && submit.getBoundingClientRect().top;"
    "const paste = new Event('paste', {bubbles: true, cancelable: true});"
    "Object.defineProperty(paste, 'clipboardData', {value: {getData: () => arguments[1]}});"
    "field.focus(); field.dispatchEvent(paste); field.value = arguments[1].slice(0, field.maxLength);"
    "return new Promise((done) => setTimeout(() => {"
    "  const note = field.parentElement.querySelector('[data-field-cut]');"
    "  if (!note) return done('no note');"
    "  const after = field.getBoundingClientRect(); const n = note.getBoundingClientRect();"
    "  const top = document.elementFromPoint(n.x + n.width / 2, n.y + n.height / 2);"
    "  done([after.width >= before.width - 1 ? 'width kept' : 'field shrank ' + before.width + '>' + after.width,"
    "        submit === null || submit.getBoundingClientRect().top === sent ? 'submit stays' : 'submit moved',"
    "        n.top >= before.bottom - 1 ? 'note below' : 'note beside',"
    "        top && note.contains(top) ? 'note seen' : 'note covered'].join(', '));"
    "}, 100));";

TEST_P(FrameRoad, DrawerKeyboardAndNotesAtTheSmallestWindow)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    sign_in_with_the_install(*session);
    if (HasFatalFailure())
        return;
    // The smallest the window lets itself be; at scale 2 the display leaves it less than that.
    ASSERT_TRUE(session->set_window_size(1024, 680).has_value());
    ASSERT_TRUE(wait_for_text(*session, "return String(innerWidth <= 1024);", "true"))
        << script_text(*session, "return innerWidth + 'x' + innerHeight;");
    open(*session, "/dashboard/arenas");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/arenas").has_value()) << diagnostics();

    // The drawer's panel fills the window from the top bar's lower edge down, its entries in sight.
    click(*session, "details.app-drawer > summary");
    ASSERT_TRUE(wait_for_text(*session, "return String(document.querySelector('details.app-drawer').open);", "true"));
    EXPECT_EQ(script_text(*session, std::string(drawer_geometry)), "0 0 0 seen seen")
        << "gap to the bar, gap to the bottom, width short of the window, first entry, My team; "
        << script_text(*session, "return innerWidth + 'x' + innerHeight + ' scale ' + devicePixelRatio;");
    named_shot(*session, "drawer-open");

    // Escape closes the drawer, as it does the header menus, and the focus goes back to its button.
    auto summary = session->find("details.app-drawer > summary");
    ASSERT_TRUE(summary.has_value());
    ASSERT_TRUE(session->send_keys(*summary, escape).has_value());
    EXPECT_TRUE(wait_for_text(*session, "const d = document.querySelector('details.app-drawer');"
                                        "return String(!d.open && document.activeElement === d.querySelector('summary'));",
                              "true", 5s))
        << script_text(*session, "return String(document.querySelector('details.app-drawer').open) + ' ' +"
                                 " document.activeElement.outerHTML.slice(0, 120);");

    // The keyboard's way past the frame: the first stop is a link to the content, which takes the focus; the title
    // bar lies in a landmark of its own, and each navigation landmark has a name of its own.
    EXPECT_EQ(script_text(*session,
                          "const first = [...document.querySelectorAll('a[href], button, input, select, textarea,"
                          " summary, [tabindex]')].find((e) => e.tabIndex >= 0);"
                          "const target = first && first.hash && document.getElementById(first.hash.slice(1));"
                          "return String(Boolean(target && target.tagName === 'MAIN'));"),
              "true")
        << "the first stop is a link to the content";
    auto skip = session->find("a[href='#content']");
    ASSERT_TRUE(skip.has_value());
    ASSERT_TRUE(session->send_keys(*skip, enter).has_value());
    EXPECT_TRUE(wait_for_text(*session, "return document.activeElement.tagName;", "MAIN", 5s));
    EXPECT_EQ(script_text(*session, "const bar = document.querySelector('.titlebar');"
                                    "const mark = bar.closest('header, nav, main, footer, aside, [role=region][aria-label]');"
                                    "return String(Boolean(mark));"),
              "true")
        << "the title bar in a landmark";
    EXPECT_EQ(script_text(*session, "const labels = [...document.querySelectorAll('nav')].map((n) =>"
                                    " n.getAttribute('aria-label'));"
                                    "return String(labels.every((l) => l) && new Set(labels).size === labels.length) +"
                                    " ' ' + labels.join('|');"),
              "true " + script_text(*session, "return [...document.querySelectorAll('nav')].map((n) =>"
                                              " n.getAttribute('aria-label')).join('|');"))
        << "each navigation landmark named apart";

    // The set-up's CS2 folder wraps only between its parts: each line of it starts after a "/", a space or a dash.
    // The window is made narrower for the test's short folder to need more than one line. A character's box is the
    // one with a width: WebKit gives the first character of a line an empty box at the end of the line before.
    open(*session, "/setup/cs2");
    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
    ASSERT_TRUE(session->wait_for_element("[data-folder]", 30s).has_value()) << diagnostics();
    EXPECT_EQ(script_text(*session,
                          "const folder = document.querySelector('[data-folder]');"
                          "folder.style.maxWidth = '16rem';"
                          "const range = document.createRange(); let top = null; let all = ''; const starts = [];"
                          "for (const text of [...folder.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE)) {"
                          "  for (let i = 0; i < text.length; ++i) {"
                          "    range.setStart(text, i); range.setEnd(text, i + 1);"
                          "    const r = [...range.getClientRects()].find((rect) => rect.width > 0);"
                          "    if (r && top !== null && r.top > top + 2) starts.push(all.length);"
                          "    if (r) top = r.top;"
                          "    all += text.data[i];"
                          "  }"
                          "}"
                          "const bad = starts.filter((i) => !'/ -'.includes(all[i - 1]) && all[i] !== '/' && all[i] !== ' ');"
                          "return (starts.length > 0 ? 'wrapped' : 'one line') + ' ' + JSON.stringify(bad.map((i) =>"
                          " all.slice(Math.max(0, i - 6), i) + '|' + all.slice(i, i + 6)));"),
              "wrapped []");
    named_shot(*session, "setup-cs2-folder");

    // A lesson whose text opens with its own title shows the title once, as the page's heading.
    open(*session, "/dashboard/academy/utility-basics/smoke-lineups");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/academy/utility-basics/smoke-lineups").has_value()) << diagnostics();
    EXPECT_EQ(script_text(*session, "const title = document.querySelector('main h1').textContent.trim();"
                                    "return String([...document.querySelectorAll('main h1, main h2, main h3')]"
                                    ".filter((h) => h.textContent.trim() === title).length);"),
              "1");

    // On the team page the drawer's My team entry is marked as the current page, to the eye as to a screen reader.
    open(*session, "/dashboard/team");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/team").has_value()) << diagnostics();
    press(*session, "details.app-drawer > summary");
    EXPECT_EQ(script_text(*session, "const team = document.querySelector('details.app-drawer a[href$=\"/dashboard/team\"]');"
                                    "const look = getComputedStyle(team);"
                                    "return [team.getAttribute('aria-current'), look.backgroundColor !== 'rgba(0, 0, 0, 0)',"
                                    " look.boxShadow !== 'none'].join(' ');"),
              "page true true");
    named_shot(*session, "drawer-on-team-page");
    press(*session, "details.app-drawer > summary");

    // A paste longer than the limit: the note says it was cut without taking the field's room or moving the
    // controls below it under the pointer.
    const std::string long_text(200, 'x');
    for (std::string_view path : {"/dashboard/arenas", "/dashboard/tickets/new"}) {
        SCOPED_TRACE(path);
        open(*session, path);
        ASSERT_TRUE(wait_for_path(*session, path).has_value()) << diagnostics();
        const std::string field = path.ends_with("new") ? "form input[name=title]" : "#top-search";
        ASSERT_TRUE(session->wait_for_element(field, 30s).has_value());
        base::json::Array args;
        args.push_back(base::json::Value(field));
        args.push_back(base::json::Value(long_text));
        auto pasted = session->execute(paste_geometry, std::move(args));
        ASSERT_TRUE(pasted.has_value()) << pasted.error().message;
        const auto* placed = pasted->get_if<std::string>();
        EXPECT_EQ(placed ? *placed : "?", "width kept, submit stays, note below, note seen");
        named_shot(*session, path.ends_with("new") ? "ticket-title-paste" : "top-search-paste");
    }
    // The new ticket's checkboxes are drawn in the page's dark colours, not as the engine's own light boxes (a
    // ticked one is the accent's).
    EXPECT_EQ(script_text(*session,
                          "return [...document.querySelectorAll('form input[type=checkbox]')].map((box) => {"
                          "  box.checked = false;"
                          "  const look = getComputedStyle(box);"
                          "  const [r, g, b] = look.backgroundColor.match(/[0-9.]+/g).map(Number);"
                          "  return (look.appearance || look.webkitAppearance) + ' ' + (r + g + b < 3 * 80 ? 'dark' : 'light');"
                          "}).join(', ');"),
              "none dark, none dark");
    (void)session->execute("const box = document.querySelector('form input[type=checkbox]'); box.checked = true;"
                           "box.scrollIntoView({block: 'center', behavior: 'instant'}); return true;");
    named_shot(*session, "ticket-checkboxes");

}

INSTANTIATE_TEST_SUITE_P(Scales, FrameRoad, ::testing::Values(Scale{"1x", 1}, Scale{"2x", 2}),
                         [](const ::testing::TestParamInfo<Scale>& info) {
                             return "Scale" + std::to_string(info.param.gdk_scale);
                         });

} // namespace
