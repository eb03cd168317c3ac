// The map picture routes over the fake CS2 install: its shared package holds each map's radar (de_mirage with a
// lower level), overview and artwork, which the routes serve as PNG and JSON through the desktop's map art service
// and the core's cache; a later run answers from the cache folder, and a new build of the game gets new files.
// The served pictures are saved below <build>/artifacts/game_art for a look.
#include "desktop/game_art/game_art_service.h"

#include "core/game_art/routes.h"
#include "core/tests/test_state.h"

#include "tools/cs2_files/map_pictures.h"
#include "tools/fake_cs2/install.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstring>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The service, counting the picture questions that reach it.
class CountingArt : public ports::MapArt {
public:
    explicit CountingArt(fs::path root)
    {
        ports::ServerSetup setup;
        setup.cs2_root = std::move(root);
        service_ = std::make_shared<desktop::game_art::GameArtService>(std::make_shared<ports::MemorySetup>(setup),
                                                                       nullptr);
    }
    std::atomic<int> pictures = 0;

    std::optional<std::string> package_stamp() override { return service_->package_stamp(); }
    std::optional<std::string> artwork(std::string_view map) override
    {
        ++pictures;
        return service_->artwork(map);
    }
    std::optional<ports::MapRadar> radar(std::string_view map) override
    {
        ++pictures;
        return service_->radar(map);
    }
    std::optional<std::string> radar_level(std::string_view map, std::string_view level) override
    {
        ++pictures;
        return service_->radar_level(map, level);
    }
    std::optional<fs::path> install_folder() override { return service_->install_folder(); }

private:
    std::shared_ptr<desktop::game_art::GameArtService> service_;
};

struct Decoded {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};
Decoded decode(std::string_view png)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGBA;
    Decoded out{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr));
    return out;
}

// One run of the launcher: its state over a new service on the install, keeping pictures in `data`.
class LauncherRun {
public:
    LauncherRun(const fs::path& root, const fs::path& data)
    {
        auto store = std::make_shared<test::MemorySessionStore>();
        store->stored = "a-token";
        art = std::make_shared<CountingArt>(root);
        state = state::with_game_art(test::make_state(runtime, store), art, data);
    }
    ~LauncherRun() { runtime.stop(); }

    web::Response get(web::Response (*handler)(const state::AppState&, web::Request&), const std::string& map,
                      const std::string& query = "")
    {
        web::Request request(web::Method::Get, "/game/maps/" + map + "/x" + query);
        request.set_params({{"map", map}});
        return handler(state, request);
    }

    base::Runtime runtime{base::RuntimeOptions{.threads = 1, .blocking_threads = 1}};
    std::shared_ptr<CountingArt> art;
    state::AppState state;
};

void save(const fs::path& file, std::string_view bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(GameArtRoutes, TheFakeInstallsPicturesAreServedKeptAndFollowTheBuild)
{
    platform::testing::TempFolder temp;
    fs::path root = fake_cs2::make_steam_library(temp.path() / "steam", "/bin/true").value();
    fs::path data = temp.path() / "data";
    const fs::path artifacts = fs::path(DESKTOP_ARTIFACTS) / "game_art";
    using namespace routes::game_art;
    {
        LauncherRun run(root, data);
        auto radar = run.get(radar_png, "de_mirage");
        ASSERT_EQ(radar.status, 200u);
        EXPECT_EQ(radar.headers.get("content-type"), "image/png");
        EXPECT_EQ(radar.headers.get("cache-control"), "private, max-age=86400");
        Decoded room = decode(radar.body.view());
        EXPECT_EQ(room.width, 512u);
        EXPECT_EQ(room.rgba, cs2_files::radar_pixels(512, false));
        save(artifacts / "de_mirage_radar.png", radar.body.view());

        auto json = run.get(radar_json, "de_mirage");
        ASSERT_EQ(json.status, 200u);
        EXPECT_EQ(json.body.view(), R"({"width":512,"height":512,"origin":[-640.0,640.0],"scale":2.5,"levels":[)"
                                    R"({"name":"default","min_z":-100.0,"max_z":10000.0},)"
                                    R"({"name":"lower","min_z":-10000.0,"max_z":-100.0}]})");

        // The lower level's texture is plain RGBA, decoded and written as PNG on the way.
        auto lower = run.get(radar_png, "de_mirage", "?level=lower");
        ASSERT_EQ(lower.status, 200u);
        EXPECT_EQ(decode(lower.body.view()).rgba, cs2_files::radar_pixels(512, true));
        save(artifacts / "de_mirage_radar_lower.png", lower.body.view());

        auto artwork = run.get(map_art, "de_dust2");
        ASSERT_EQ(artwork.status, 200u);
        EXPECT_EQ(decode(artwork.body.view()).width, 640u);
        save(artifacts / "de_dust2_art.png", artwork.body.view());

        EXPECT_EQ(run.get(radar_json, "de_dust2").status, 200u);
        EXPECT_EQ(run.get(radar_png, "de_dust2", "?level=lower").status, 404u);
        EXPECT_EQ(run.get(map_art, "de_nuke").status, 404u);
        EXPECT_EQ(run.art->pictures, 5);
    }
    fs::path build = data / "game-cache" / fake_cs2::patch_version;
    for (const char* file : {"radar/de_mirage.png", "radar/de_mirage.json", "radar/de_mirage.lower.png",
                             "radar/de_dust2.png", "maps/de_dust2.png", "maps/de_nuke.none"})
        EXPECT_TRUE(fs::is_regular_file(build / file)) << file;

    {
        // The next run answers from the cache folder: the service is asked for the stamp only.
        LauncherRun run(root, data);
        EXPECT_EQ(run.get(radar_png, "de_mirage").status, 200u);
        EXPECT_EQ(run.get(radar_png, "de_mirage", "?level=lower").status, 200u);
        EXPECT_EQ(run.get(map_art, "de_dust2").status, 200u);
        EXPECT_EQ(run.get(map_art, "de_nuke").status, 404u);
        EXPECT_EQ(run.art->pictures, 0);
    }

    // CS2 updates: the run after it reads the pictures again into the new build's folder, and the first picture
    // read clears the old one out.
    std::ofstream(root / "game/csgo/steam.inf", std::ios::trunc) << "PatchVersion=1.40.9.0\n";
    {
        LauncherRun run(root, data);
        EXPECT_EQ(run.get(map_art, "de_dust2").status, 200u);
        EXPECT_EQ(run.art->pictures, 1);
        EXPECT_TRUE(fs::is_regular_file(data / "game-cache" / "1.40.9.0" / "maps" / "de_dust2.png"));
        EXPECT_FALSE(fs::exists(build));
    }
}

} // namespace
