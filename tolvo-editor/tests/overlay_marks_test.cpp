// The marks the world view's overlay puts over the arena's objects, drawn through the view's own overlay call: a
// picked zone's height guide in its table colour, and a shown solution whose Rate is any number the document holds.
// Also the layout a typed number sets, which the bot panel's Layout row takes.
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/views/world/overlay.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

namespace editor {
namespace {

class OverlayMarks : public ::testing::Test {
protected:
    OverlayMarks() { testing::look_down(app_.camera); }
    std::set<ImU32> colours() const { return testing::overlay_colours(app_.in()); }
    static ImU32 table(int r, int g, int b, int a)
    {
        return overlay::straight({std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)});
    }

    testing::WorldParts app_;
};

TEST_F(OverlayMarks, APickedZonesGuidesInTheirTableColours)
{
    app_.open(R"({"Zones":[{"Shape":"Box","Min":{"X":150,"Y":-20,"Z":-16},"Max":{"X":250,"Y":20,"Z":100}}]})");
    const ImU32 guide = table(229, 229, 229, 229), rotate = table(255, 179, 71, 255);
    EXPECT_FALSE(colours().contains(guide));
    select(app_.document, 0, ObjectKind::Zone);
    const auto drawn = colours();
    EXPECT_TRUE(drawn.contains(guide)) << "the dashed line up the zone's centre";
    EXPECT_TRUE(drawn.contains(rotate)) << "the rotate circle and its spoke";
}

// Rings every Rate-th frame: any Rate the document holds, however large, rings the first frame and marks a kill.
TEST_F(OverlayMarks, ASolutionsRateOfAnySize)
{
    app_.game_link.game = std::make_shared<play::GameState>();
    app_.game_link.game->shown_solution = "c1";
    const ImU32 line = overlay::opaque(0x4CD6E8), kill = overlay::opaque(0xEC5B62);
    for (const char* rate : {"1e300", "2e19", "4"}) {
        app_.open(std::string(R"({"Solutions":[{"Id":"c1","Recording":{"Rate":)") + rate +
                  R"(,"Frames":[{"x":0,"y":0,"z":0},{"x":100,"y":0,"z":0},{"x":200,"y":0,"z":0}]},
                     "Kills":[{"Bot":"b1","T":0.5}]}]})");
        const auto drawn = colours();
        EXPECT_TRUE(drawn.contains(line)) << rate;
        EXPECT_TRUE(drawn.contains(kill)) << rate;
    }
}

TEST(TypedLayout, LimitedToWhatTheArenaReaderTakes)
{
    struct Case {
        double typed;
        std::optional<std::int64_t> layout;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{0, 0}, Case{2.4, 2}, Case{2.5, 3}, Case{-7, 0}, Case{nan, 0},
                          Case{2147483647.0, 2147483647}, Case{2147483647.4, 2147483647},
                          Case{2147483648.0, std::nullopt}, Case{9007199254740992.0, std::nullopt},
                          Case{1e19, std::nullopt}, Case{1e300, std::nullopt},
                          Case{std::numeric_limits<double>::infinity(), std::nullopt}})
        EXPECT_EQ(arena::typed_layout(c.typed), c.layout) << c.typed;
}

} // namespace
} // namespace editor
