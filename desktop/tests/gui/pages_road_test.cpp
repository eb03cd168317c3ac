// The launcher's own pages walked in its real window, signed in against the web API stand-in with a fake CS2 install
// whose radar pictures the map art service reads: the guide and the contact page of the help, whose links stay in
// the window; a lesson whose MP4 video WebKitGTK plays; the zeduvas page's radar with every throw on the picture; the
// team join results that cannot join, each with its way back; and the licence notices.
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/road_launcher.h"

#include "tools/fake_cs2/install.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

class PagesRoad : public RoadLauncher {
protected:
    PagesRoad() : RoadLauncher("pages-road-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", "/bin/true");
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        DrivenLauncher::SetUp();
    }

    // Signs in through the browser stand-in, keeps the install the set-up found and puts the server off.
    void sign_in(Session& session)
    {
        ASSERT_TRUE(wait_for_path(session, "/login").has_value());
        click(session, "form[action$='/login/steam'] button");
        ASSERT_TRUE(browser_->wait_for_log("handed over status=0")) << browser_->log();
        ASSERT_TRUE(wait_for_path(session, "/setup/cs2").has_value()) << diagnostics();
        click(session, "form[action$='/setup/cs2'] button[type=submit]");
        ASSERT_TRUE(wait_for_path(session, "/setup/server").has_value()) << diagnostics();
        click(session, "form[action$='/setup/later'] button");
        ASSERT_TRUE(wait_for_path(session, "/dashboard").has_value()) << diagnostics();
    }

    // Opens `path` and waits until the window shows it.
    void visit(Session& session, std::string_view path)
    {
        open(session, path);
        std::string_view bare = path.substr(0, path.find('?'));
        ASSERT_TRUE(wait_for_path(session, bare).has_value()) << diagnostics();
    }

    // Clicks a control of the page's smoothly scrolling column from the page's own script (the driver's pointer
    // comes before the scroll ends and finds the control out of view), after making sure a player sees it there:
    // scrolled into view at once, the topmost element at its centre is the control itself.
    void press_seen(Session& session, std::string_view css)
    {
        ASSERT_TRUE(session.wait_for_element(css, 30s).has_value()) << css << "\n" << diagnostics();
        base::json::Array args;
        args.push_back(base::json::Value(std::string(css)));
        auto seen = session.execute("const e = document.querySelector(arguments[0]);"
                                    "e.scrollIntoView({block: 'center', behavior: 'instant'});"
                                    "const r = e.getBoundingClientRect();"
                                    "const top = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);"
                                    "return e.contains(top) ? 'true' : JSON.stringify([r.x, r.y, r.width, r.height,"
                                    " innerWidth, innerHeight, top ? top.outerHTML.slice(0, 300) : null]);",
                                    std::move(args));
        ASSERT_TRUE(seen.has_value()) << seen.error().message;
        const auto* answer = seen->get_if<std::string>();
        EXPECT_EQ(answer ? *answer : "?", "true") << css << " is covered or out of sight";
        press(session, css);
    }

    // The window's origin, as the page sees it.
    std::string origin(Session& session) { return script_text(session, "return location.origin;"); }
};

TEST_F(PagesRoad, HelpLessonRadarTeamJoinAndLicencesInTheRealWindow)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    sign_in(*session);
    if (HasFatalFailure())
        return;
    const std::string here = origin(*session);
    ASSERT_TRUE(here.starts_with("http://127.0.0.1:")) << here;

    // Help: the guide's button is drawn as a button and leads to the launcher's arenas page in this window.
    visit(*session, "/dashboard/guide/getting-started");
    ASSERT_TRUE(session->wait_for_element("a.cms-button", 30s).has_value()) << diagnostics();
    EXPECT_EQ(script_text(*session, "const a = document.querySelector('a.cms-button');"
                                    "const look = getComputedStyle(a);"
                                    "return [a.getAttribute('href'), String(a.target), look.textDecorationLine,"
                                    " String(look.backgroundColor !== 'rgba(0, 0, 0, 0)')].join(' ');"),
              "/dashboard/arenas  none true");
    shot(*session, "1-guide");
    press_seen(*session, "a.cms-button");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/arenas").has_value()) << diagnostics();
    EXPECT_EQ(origin(*session), here);
    EXPECT_EQ(browser_->log().find("/dashboard/arenas"), std::string::npos) << "no system browser: " << browser_->log();
    // The contact page's "Open a ticket" opens the launcher's ticket form.
    visit(*session, "/dashboard/support/contact");
    shot(*session, "2-contact");
    press_seen(*session, "a.cms-button");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/tickets/new").has_value()) << diagnostics();
    EXPECT_EQ(origin(*session), here);
    shot(*session, "3-open-a-ticket");

    // A lesson: its MP4 video plays in WebKitGTK (the page policy lets its media in), and no codec notice shows.
    visit(*session, "/dashboard/academy/utility-basics/smoke-lineups");
    ASSERT_TRUE(session->wait_for_element("video[data-player]", 30s).has_value()) << diagnostics();
    auto played = session->execute(
        "const video = document.querySelector('video[data-player]'); video.muted = true;"
        "return new Promise((done) => {"
        "  const end = (what) => done(what + ' ' + video.currentSrc + ' ready=' + video.readyState);"
        "  video.addEventListener('timeupdate', () => { if (video.currentTime > 0.2) end('played'); });"
        "  video.addEventListener('error', () => end('error ' + (video.error && video.error.code)));"
        "  setTimeout(() => end('timeout'), 40000);"
        "  video.play().catch((e) => end('refused ' + e.name));"
        "});");
    ASSERT_TRUE(played.has_value()) << played.error().message;
    const auto* outcome = played->get_if<std::string>();
    ASSERT_NE(outcome, nullptr);
    EXPECT_TRUE(outcome->starts_with("played http://127.0.0.1:")) << *outcome << "\n" << diagnostics();
    EXPECT_EQ(script_text(*session, "return String(document.body.innerText.includes('gstreamer'));"), "false");
    (void)session->execute("document.querySelector('video[data-player]').pause(); return true;");
    shot(*session, "4-lesson-video");

    // The radar of the zeduvas on de_mirage: the install's pictures, every throw's point on its picture, those that
    // lie beyond it held at the edge and marked.
    visit(*session, "/dashboard/zeduvas?map=de_mirage");
    ASSERT_TRUE(wait_for_text(*session,
                              "return String([...document.querySelectorAll('figure svg image')].length > 0 &&"
                              " [...document.querySelectorAll('figure svg image')].every((i) => "
                              "i.getBBox().width > 0));",
                              "true"))
        << diagnostics();
    auto radar = session->execute(
        "const out = [];"
        "for (const level of document.querySelectorAll('figure [data-level]')) {"
        "  const [, , w, h] = level.querySelector('svg').getAttribute('viewBox').split(' ').map(Number);"
        "  const points = [...level.querySelectorAll('a[data-throw] circle')].map((c) => "
        "    [Number(c.getAttribute('cx')), Number(c.getAttribute('cy'))]);"
        "  const off = points.filter(([x, y]) => !(x >= 0 && x <= w && y >= 0 && y <= h));"
        "  const src = level.querySelector('svg image').getAttribute('href');"
        "  const probe = new Image(); probe.src = src;"
        "  out.push(probe.decode().then(() => level.dataset.level + ':' + probe.naturalWidth + ':' + points.length +"
        "    ':' + off.length + ':' + level.querySelectorAll('a[data-throw][data-outside]').length)"
        "    .catch(() => level.dataset.level + ':unloaded'));"
        "}"
        "return Promise.all(out).then((all) => all.join(' ') + ' rows=' +"
        "  document.querySelectorAll('li[data-zeduva]').length);");
    ASSERT_TRUE(radar.has_value()) << radar.error().message;
    const auto* levels = radar->get_if<std::string>();
    ASSERT_NE(levels, nullptr);
    // default:<width>:<marks>:<off the picture>:<held at the edge>; both levels' pictures are the install's 512s.
    EXPECT_TRUE(levels->starts_with("default:512:") && levels->find(" lower:512:") != std::string::npos) << *levels;
    EXPECT_EQ(levels->find(":unloaded"), std::string::npos) << *levels;
    for (std::string_view level : {"default:", "lower:"}) {
        auto at = levels->find(level);
        ASSERT_NE(at, std::string::npos) << *levels;
        int width = 0, marks = 0, off = 0, held = 0;
        ASSERT_EQ(std::sscanf(levels->c_str() + at + level.size(), "%d:%d:%d:%d", &width, &marks, &off, &held), 4)
            << *levels;
        EXPECT_EQ(off, 0) << "no mark off the picture: " << *levels;
    }
    shot(*session, "5-zeduvas-radar");
    // A throw held at the picture's edge is drawn whole: the four outermost points of its ring are its own (or
    // another held throw's) paint, not cut off by the picture's frame.
    auto held = session->execute(
        "document.querySelector('figure').scrollIntoView({block: 'center', behavior: 'instant'});"
        "const rings = [...document.querySelectorAll('figure a[data-throw][data-outside] circle:first-of-type')];"
        "const cut = [];"
        "for (const ring of rings) {"
        "  const r = ring.getBoundingClientRect();"
        "  const ink = 1.2, mx = r.x + r.width / 2, my = r.y + r.height / 2;"
        "  for (const [x, y, dx, dy] of [[r.left + ink, my, 0, 1], [r.right - ink, my, 0, 1],"
        "                                [mx, r.top + ink, 1, 0], [mx, r.bottom - ink, 1, 0]]) {"
        // The ring of a held throw is dashed: a few points along it find its paint.
        "    const painted = [-3, -2, -1, 0, 1, 2, 3].some((t) => {"
        "      const hit = document.elementFromPoint(x + t * dx, y + t * dy);"
        "      return hit && hit.closest('a[data-throw]');"
        "    });"
        "    if (!painted) cut.push([Math.round(x), Math.round(y)]);"
        "  }"
        "}"
        "return rings.length + ' held, cut at ' + JSON.stringify(cut);");
    ASSERT_TRUE(held.has_value()) << held.error().message;
    const auto* held_text = held->get_if<std::string>();
    ASSERT_NE(held_text, nullptr);
    EXPECT_FALSE(held_text->starts_with("0 held")) << "the stand-in's throws lie beyond the fake install's radar";
    EXPECT_TRUE(held_text->ends_with("cut at []")) << *held_text;
    shot(*session, "5a-zeduvas-radar-figure");

    // Team join results that cannot join: each says why and leads back to the dashboard.
    struct Refusal {
        std::string_view code;
        std::string_view says;
    };
    for (const Refusal& refusal : {Refusal{"Ab3-_xY9Ab3-_xY9", "The link is inactive"},
                                   Refusal{"Jn4-wR8_tY2uI6oP", "This team needs a newer launcher."}}) {
        SCOPED_TRACE(refusal.code);
        visit(*session, "/team/join/" + std::string(refusal.code));
        EXPECT_TRUE(wait_for_text(*session,
                                  "return String(document.body.innerText.includes('" + std::string(refusal.says) +
                                      "'));",
                                  "true"))
            << script_text(*session, "return document.body.innerText;");
        EXPECT_EQ(script_text(*session, "return String(document.querySelector('form[method=post]') === null);"),
                  "true")
            << "no Join button";
        shot(*session, "6-team-join-" + std::string(refusal.code));
        press_seen(*session, "main a[href='/dashboard']");
        ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value()) << diagnostics();
    }

    // The licence notices: every library, each with its text, and no sign-in for a signed-in player.
    visit(*session, "/licences");
    auto notices = session->execute(
        "const names = [...document.querySelectorAll('main h2, main h3, main summary')].map((e) => "
        "e.textContent.trim());"
        "return [String(names.length), names.join('|'), "
        "String(document.querySelector(\"a[href$='/login'], form[action$='/login/steam']\") === null)].join('\\n');");
    ASSERT_TRUE(notices.has_value()) << notices.error().message;
    const auto* listed = notices->get_if<std::string>();
    ASSERT_NE(listed, nullptr);
    for (std::string_view library : {"Boost", "libcurl", "OpenSSL", "ICU", "WebKitGTK", "libsodium", "zstd", "RE2"})
        EXPECT_NE(listed->find(library), std::string::npos) << library << " in " << *listed;
    EXPECT_TRUE(listed->ends_with("\ntrue")) << "a signed-in player is not offered the sign-in: " << *listed;
    shot(*session, "7-licences");

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
    EXPECT_EQ(driver_->output().find("Sanitizer"), std::string::npos) << driver_->output();
}

} // namespace
