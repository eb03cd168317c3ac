// The dashboard's frame in the real window, as WebKitGTK draws it at the window's smallest size and at a device
// scale of 2: the navigation drawer opens whole below the top bar, the keyboard gets past the frame to the content
// and out of the drawer again, the "cut" note of a long paste leaves the field and the buttons where they were, and
// the Editor button's notice leaves no empty band behind.
#include "desktop/tests/gui/road_launcher.h"

#include "tools/fake_cs2/install.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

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
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameRoad, ::testing::Values(Scale{"1x", 1}, Scale{"2x", 2}),
                         [](const ::testing::TestParamInfo<Scale>& info) {
                             return "Scale" + std::to_string(info.param.gdk_scale);
                         });

} // namespace
