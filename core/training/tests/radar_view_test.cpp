// The radar view of the zeduva pages: which levels are shown in which order, their labels and pictures, and where
// each zeduva's marker stands.
#include "core/training/radar.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <tuple>

namespace {

using game_art::RadarInfo;
using game_art::RadarLevel;
using training::radar::RadarLevelView;
using training::radar::RadarMarker;
using training::radar::RadarRow;
using training::radar::RadarView;

// The game art's addresses, for the levels that have a picture.
training::radar::PictureAddress pictures(std::set<std::string> with_picture)
{
    // The set is captured by value because the returned function is used after this call has
    // ended.
    return [with_picture](std::string_view map, std::string_view level) -> std::optional<std::string> {
        if (!with_picture.contains(std::string(level)))
            return std::nullopt;
        // The default level is the plain picture of the map, so its address names no level. Other
        // levels add theirs before the stamp.
        std::string address = "/game/maps/" + std::string(map) + "/radar.png?";
        if (level != "default")
            address += "level=" + std::string(level) + "&";
        return address + "b=7";
    };
}

// The stand has three coordinates because its height chooses the level; the target needs only its
// place on the picture. The zeduva id is copied into two members, so it is not moved.
RadarRow row(std::string zeduva, std::string name, std::optional<std::array<double, 3>> stand,
             std::optional<std::array<double, 2>> target)
{
    return {.arena_id = "a1",
            .zeduva_id = zeduva,
            .name = std::move(name),
            .fallback_name = "Arena one",
            .stand = stand,
            .target = target,
            .link = "?zeduva=a1:" + zeduva};
}

TEST(RadarLevelOrder, HighestMaxZFirstInTheTotalOrderOfDoubles)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Not a number sorts above every other value here, so b comes first. The equal maxima of a and
    // e keep their given order, 0.0 goes before -0.0, and negative infinity is last. A plain
    // comparison with < could not order the value that is not a number, nor tell the two zeros
    // apart.
    std::vector<RadarLevel> levels = {{"a", 0, 1}, {"b", 0, nan}, {"c", 0, 0.0}, {"d", 0, -0.0},
                                      {"e", 0, 1}, {"f", 0, -infinity}};
    EXPECT_EQ(training::radar::level_order(levels), (std::vector<std::size_t>{1, 0, 4, 2, 3, 5}));
    EXPECT_TRUE(training::radar::level_order({}).empty());
}

TEST(RadarLevelViews, TwoLevelsShowTheUpperFirstAtHalfSize)
{
    auto localizer = test::english_localizer();
    // The odd width shows that halving keeps the fraction: 1023 becomes 511.5, while 1024 becomes
    // 512 without a decimal.
    RadarInfo radar{.width = 1023,
                    .height = 1024,
                    .origin = {-3453, 2887},
                    .scale = 7,
                    .levels = {{"lower", -16384, -495}, {"default", -495, 16384}}};
    // A point on the picture is its distance from the origin divided by the scale, with y counted
    // downwards, then halved because two levels are shown. For z1 that is 1400 / 7 / 2 = 100
    // across and 703.5 / 7 / 2 = 50.25 down, written as 50.2. Its height of -600 puts it on the
    // lower level. The blank name of z2 gives way to the fallback. z3 and z4 lack one of their
    // points and get no marker. z5 lies above both levels and goes to level 0, which is lower
    // here.
    std::vector<RadarRow> rows = {
        row("z1", "Outside smoke", std::array{-3453.0 + 7 * 2 * 100, 2887.0 - 7 * 2 * 50.25, -600.0},
            std::array{-3453.0, 2887.0}),
        row("z2", " \t", std::array{-3453.0, 2887.0, 100.0}, std::array{-3453.0 + 7, 2887.0 - 7}),
        row("z3", "No landing", std::array{0.0, 0.0, 0.0}, std::nullopt),
        row("z4", "No stand", std::nullopt, std::array{0.0, 0.0}),
        row("z5", "Above the map", std::array{-3453.0, 2887.0, 20000.0}, std::array{-3453.0, 2887.0}),
    };
    auto address = pictures({"default", "lower"});
    // The selected key has the form arena:zeduva, the same as the marker keys, and the base is put
    // in front of the picture addresses only.
    auto view = training::radar::level_views({.radar = radar,
                                              .map = "de_nuke",
                                              .rows = rows,
                                              .selected = "a1:z1",
                                              .localizer = *localizer,
                                              .picture_address = address,
                                              .base = "http://127.0.0.1:27015"});
    ASSERT_TRUE(view.has_value());
    // The levels are listed from the highest down, but index keeps their position in the radar's
    // own list, so default comes first with index 1.
    RadarView expected{
        .width = "511.5",
        .height = "512",
        .levels = {
            {.index = 1,
             .name = "default",
             .label = "Upper",
             .picture_url = "http://127.0.0.1:27015/game/maps/de_nuke/radar.png?b=7",
             .markers = {{.key = "a1:z2",
                          .name = "Arena one",
                          .stand = {"0.0", "0.0"},
                          .target = {"0.5", "0.5"},
                          .link = "?zeduva=a1:z2",
                          .selected = false}}},
            {.index = 0,
             .name = "lower",
             .label = "Lower",
             .picture_url = "http://127.0.0.1:27015/game/maps/de_nuke/radar.png?level=lower&b=7",
             .markers = {{.key = "a1:z1",
                          .name = "Outside smoke",
                          .stand = {"100.0", "50.2"},
                          .target = {"0.0", "0.0"},
                          .link = "?zeduva=a1:z1",
                          .selected = true},
                         {.key = "a1:z5",
                          .name = "Above the map",
                          .stand = {"0.0", "0.0"},
                          .target = {"0.0", "0.0"},
                          .link = "?zeduva=a1:z5",
                          .selected = false}}},
        }};
    // The whole view is compared, so a marker wrongly flagged as outside would also fail here.
    EXPECT_EQ(*view, expected);
}

TEST(RadarLevelViews, LabelsSizesAndMarkersFollowTheShownLevels)
{
    auto localizer = test::english_localizer();
    // With origin 0 and scale 1 a world position is its pixel, apart from the turned y. The
    // default level stands first in the list and is therefore level 0, the fallback for markers.
    RadarInfo radar{.width = 1024,
                    .height = 1024,
                    .origin = {0, 0},
                    .scale = 1,
                    .levels = {{"default", -100, 100}, {"upper", 100, 200}, {"lower", -200, -100}}};
    // The height 0 falls in the default level, and -150 in the row below falls in the lower one.
    // Both stand at the same spot, so only level and size can change the result.
    std::vector<RadarRow> on_default = {row("z1", "Mid", std::array{256.0, -256.0, 0.0}, std::array{512.0, -1.0})};
    std::vector<RadarRow> on_lower = {row("z1", "Tunnel", std::array{256.0, -256.0, -150.0}, std::array{0.0, 0.0})};
    struct Case {
        std::string name;
        // Decides which levels are shown, since a level without a picture is left out.
        std::set<std::string> with_picture;
        std::vector<RadarRow> rows;
        // Per shown level: name, label, keys of its markers.
        std::vector<std::tuple<std::string, std::string, std::vector<std::string>>> levels;
        // Serves for the height too, because the radar is square.
        std::string width;
        std::array<std::string, 2> stand;
    };
    // The number of shown levels decides labels and size, not the number the radar has. Three are
    // labelled by name, two as Upper and Lower, and a single one has no label. A single level is
    // drawn whole at 1024, with the stand at 256; more than one is halved to 512, with the stand
    // at 128.
    const std::vector<Case> cases = {
        {"three levels by name", {"default", "upper", "lower"}, on_lower,
         {{"upper", "upper", {}}, {"default", "default", {}}, {"lower", "lower", {"a1:z1"}}}, "512",
         {"128.0", "128.0"}},
        {"one level, unlabelled and whole", {"default"}, on_default, {{"default", "", {"a1:z1"}}}, "1024",
         {"256.0", "256.0"}},
        // The lower level has no picture: its marker goes to level 0.
        {"own level not shown", {"default", "upper"}, on_lower,
         {{"upper", "Upper", {}}, {"default", "Lower", {"a1:z1"}}}, "512", {"128.0", "128.0"}},
        // Neither the lower level nor level 0 is shown: the first shown level takes it.
        {"level 0 not shown either", {"upper"}, on_lower, {{"upper", "", {"a1:z1"}}}, "1024", {"256.0", "256.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto address = pictures(c.with_picture);
        auto view = training::radar::level_views({.radar = radar,
                                                  .map = "de_vertigo",
                                                  .rows = c.rows,
                                                  .selected = std::nullopt,
                                                  .localizer = *localizer,
                                                  .picture_address = address,
                                                  .base = ""});
        ASSERT_TRUE(view.has_value());
        EXPECT_EQ(view->width, c.width);
        EXPECT_EQ(view->height, c.width);
        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(view->levels.size(), c.levels.size());
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            const auto& [name, label, keys] = c.levels[i];
            EXPECT_EQ(view->levels[i].name, name);
            EXPECT_EQ(view->levels[i].label, label);
            std::vector<std::string> shown_keys;
            for (const auto& marker : view->levels[i].markers) {
                shown_keys.push_back(marker.key);
                // A marker moved to another level keeps its place on the picture; just the level
                // that carries it changes.
                EXPECT_EQ(marker.stand, c.stand);
            }
            // Compared for empty levels as well, so a marker shown on two levels would be noticed.
            EXPECT_EQ(shown_keys, keys);
        }
    }
}

TEST(RadarLevelViews, NoViewWithoutALevelThatHasAPicture)
{
    auto localizer = test::english_localizer();
    std::vector<RadarRow> rows = {row("z1", "Mid", std::array{0.0, 0.0, 0.0}, std::array{0.0, 0.0})};
    // The two conditions are tested apart: first pictures for everything but a radar without
    // levels, then a radar with its default level but no pictures.
    auto all = pictures({"default", "lower"});
    auto none = pictures({});
    // Built by hand, because with_default_level below would supply a level.
    RadarInfo no_levels{.width = 1024, .height = 1024, .origin = {0, 0}, .scale = 1, .levels = {}};
    auto with_levels = RadarInfo::with_default_level(1024, 1024, {0, 0}, 1);
    EXPECT_FALSE(training::radar::level_views({.radar = no_levels,
                                               .map = "de_dust2",
                                               .rows = rows,
                                               .selected = std::nullopt,
                                               .localizer = *localizer,
                                               .picture_address = all,
                                               .base = ""}));
    // The only level has no picture, so nothing is left to show, even though there is a row that
    // could be placed.
    EXPECT_FALSE(training::radar::level_views({.radar = with_levels,
                                               .map = "de_dust2",
                                               .rows = rows,
                                               .selected = std::nullopt,
                                               .localizer = *localizer,
                                               .picture_address = none,
                                               .base = ""}));
}

} // namespace

namespace {

// A throw outside the picture stays on the page: its points are held just inside the picture's edge, far enough for
// the marks drawn around them to stay whole, and it is marked as lying outside, so that a wrong placement or a stray
// position shows instead of vanishing. A throw on the edge itself is drawn where it is.
TEST(RadarLevelViews, PointsOutsideThePictureAreHeldAtItsEdgeAndMarked)
{
    auto localizer = test::english_localizer();
    // 512 pixels at 2.5 units each cover 1280 units, so the picture runs from -640 to 640 on both
    // axes. One level is shown, so nothing is halved.
    RadarInfo radar{.width = 512, .height = 512, .origin = {-640, 640}, .scale = 2.5, .levels = {{"default", -16384, 16384}}};
    // The stand of "out" works out at (-1110 + 640) / 2.5 = -188 across and (640 + 570) / 2.5 =
    // 484 down. Its target comes to 1056 across and -544 down. The stand of "edge" comes to 1280 /
    // 2.5 = 512 both ways, exactly the far edge.
    std::vector<RadarRow> rows = {
        row("in", "Inside", std::array{0.0, 0.0, 0.0}, std::array{-640.0, 640.0}),
        row("out", "Outside", std::array{-1110.0, -570.0, 0.0}, std::array{2000.0, 2000.0}),
        row("edge", "On the far edge", std::array{640.0, -640.0, 0.0}, std::array{0.0, 0.0}),
    };
    auto address = pictures({"default"});
    auto view = training::radar::level_views({.radar = radar,
                                              .map = "de_mirage",
                                              .rows = rows,
                                              .selected = std::nullopt,
                                              .localizer = *localizer,
                                              .picture_address = address,
                                              .base = ""});
    ASSERT_TRUE(view);
    const auto& marks = view->levels.at(0).markers;
    // Points outside do not remove a row, so all three are expected, in the order of the rows.
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].stand, (std::array<std::string, 2>{"256.0", "256.0"}));
    EXPECT_EQ(marks[0].target, (std::array<std::string, 2>{"0.0", "0.0"}));
    EXPECT_FALSE(marks[0].outside);
    // Each coordinate is held on its own: -188 is brought to 12, while 484 is within the picture
    // and stays.
    EXPECT_EQ(marks[1].stand, (std::array<std::string, 2>{"12.0", "484.0"}));
    // The far side keeps the same margin: 1056 is held at 512 - 12 = 500.
    EXPECT_EQ(marks[1].target, (std::array<std::string, 2>{"500.0", "12.0"}));
    EXPECT_TRUE(marks[1].outside);
    // The edge itself counts as inside, so the point is neither moved in to 500 nor marked.
    EXPECT_EQ(marks[2].stand, (std::array<std::string, 2>{"512.0", "512.0"}));
    EXPECT_FALSE(marks[2].outside);
}

} // namespace
