// The radar the zeduva pages read through the map-art port: the map-name rule, the build stamp, the level filter
// and the level picture addresses.
#include "core/training/map_radar.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Port : public ports::MapArt {
public:
    std::optional<std::string> package_stamp() override { return stamp; }
    std::optional<std::string> artwork(std::string_view) override { return std::nullopt; }
    std::optional<ports::MapRadar> radar(std::string_view map) override
    {
        ++reads;
        if (map != "de_nuke")
            return std::nullopt;
        return ports::MapRadar{"png", info};
    }
    std::optional<std::string> radar_level(std::string_view, std::string_view) override { return std::nullopt; }
    std::optional<std::filesystem::path> install_folder() override { return std::nullopt; }

    std::optional<std::string> stamp = "2024/05 build";
    ports::RadarInfo info{1024, 512, -3453.0, 2887.0, 7.0, {{"upper", -480.0, 1000.0}, {"lower", -2000.0, -480.0}}};
    int reads = 0;
};

TEST(MapRadar, NameRuleStampAndLevels)
{
    auto port = std::make_shared<Port>();
    game_art::GameArtCache art(port, std::nullopt);

    auto radar = training::radar::map_radar(art, "de_nuke");
    ASSERT_TRUE(radar);
    EXPECT_EQ(radar->width, 1024u);
    EXPECT_EQ(radar->height, 512u);
    EXPECT_EQ(radar->origin, (std::array<double, 2>{-3453.0, 2887.0}));
    EXPECT_EQ(radar->levels, (std::vector<game_art::RadarLevel>{{"upper", -480.0, 1000.0}, {"lower", -2000.0, -480.0}}));
    EXPECT_EQ(training::radar::map_radar(art, "de_inferno"), std::nullopt);
    EXPECT_EQ(port->reads, 2);

    // Names outside the rule never reach the port.
    for (std::string_view name : {"", "De_Nuke", "de-nuke", "../de_nuke", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(training::radar::map_radar(art, name), std::nullopt);
    }
    EXPECT_EQ(port->reads, 2);

    // Levels with names outside the rule are dropped; none left gives the one default level.
    port->info.levels = {{"Upper", 0, 1}, {"lower-2", -1, 0}};
    EXPECT_EQ(training::radar::map_radar(art, "de_nuke")->levels,
              (std::vector<game_art::RadarLevel>{{"default", -16384.0, 16384.0}}));

    EXPECT_EQ(training::radar::level_picture(art, "de_nuke", "default"), "/game/maps/de_nuke/radar.png?b=2024_05_build");
    EXPECT_EQ(training::radar::level_picture(art, "de_nuke", "lower"),
              "/game/maps/de_nuke/radar.png?level=lower&b=2024_05_build");

    // Without a build stamp there is neither a radar nor a picture.
    port->stamp.reset();
    EXPECT_EQ(training::radar::map_radar(art, "de_nuke"), std::nullopt);
    EXPECT_EQ(training::radar::level_picture(art, "de_nuke", "default"), std::nullopt);
}

} // namespace
