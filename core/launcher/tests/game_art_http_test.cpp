// The map picture routes over HTTP: the answers of a signed-in player with their headers, the radar's levels, the
// refusals before the session check, and the not-found answers that ask the port nothing.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>

namespace {

// Answers with short texts in place of PNG bytes, so a reply's body tells which method and map it
// came from. Artwork and radar requests share one counter and level pictures have their own, which
// lets the tests prove when the port was not asked. The counters are atomic so that they hold even
// if requests are served on another thread than the test's.
class FakeArt : public ports::MapArt {
public:
    std::atomic<int> calls = 0;
    std::atomic<int> level_calls = 0;

    std::optional<std::string> package_stamp() override { return "1.40.8.5"; }
    std::optional<std::string> artwork(std::string_view map) override
    {
        ++calls;
        return map == "de_dust2" ? std::optional<std::string>("dust2-art") : std::nullopt;
    }
    std::optional<ports::MapRadar> radar(std::string_view map) override
    {
        ++calls;
        auto info = ports::RadarInfo::with_default_level(1024, 512, {-2476, 3239}, 4.4);
        // Two levels that meet at -495 replace the default one; de_dust2 keeps what
        // `with_default_level` made.
        if (map == "de_nuke")
            info.levels = {{"default", -495, 10000}, {"lower", -10000, -495}};
        else if (map != "de_dust2")
            return std::nullopt;
        return ports::MapRadar{std::string(map) + "-radar", info};
    }
    // Any level of any map gets an answer here, so a 404 for an unknown level has to come from the
    // route.
    std::optional<std::string> radar_level(std::string_view map, std::string_view level) override
    {
        ++level_calls;
        return std::string(map) + "-" + std::string(level);
    }
    std::optional<std::filesystem::path> install_folder() override { return std::nullopt; }
};

// GoogleTest builds a new fixture for each test, so the counters start at 0 and no answer is kept
// from another test. The member order matters: `server` is made from `art`, and `client` from
// `server`.
class GameArtOverHttp : public testing::Test {
protected:
    std::shared_ptr<FakeArt> art = std::make_shared<FakeArt>();
    test::PageServer server{make_options(art)};
    test::PageClient client{server};

    static test::PageServerOptions make_options(std::shared_ptr<FakeArt> art)
    {
        test::PageServerOptions options;
        options.setup = test::put_off_setup();
        options.map_art = std::move(art);
        return options;
    }
};

void expect_picture(const test::Reply& reply, const std::string& body)
{
    EXPECT_EQ(reply.status, 200u) << reply.body;
    EXPECT_EQ(reply.headers.get("content-type"), "image/png");
    // 86400 seconds are one day; `private` keeps shared caches from storing the picture.
    EXPECT_EQ(reply.headers.get("cache-control"), "private, max-age=86400");
    EXPECT_EQ(reply.body, body);
}

TEST_F(GameArtOverHttp, PicturesAndTheRadarWithTheirHeaders)
{
    for (const char* target : {"/game/maps/de_dust2/art.png", "/game/maps/de_dust2/art.png?b=x",
                               "/game/maps/de_dust2/art.png?b=1.40.8.5"}) {
        SCOPED_TRACE(target);
        expect_picture(client.get(target), "dust2-art");
    }
    EXPECT_EQ(art->calls, 1) << "the stamp parameter is not compared, and the answer is kept";

    auto json = client.get("/game/maps/de_dust2/radar.json?b=1.40.8.5");
    EXPECT_EQ(json.status, 200u);
    EXPECT_EQ(json.headers.get("content-type"), "application/json");
    EXPECT_EQ(json.headers.get("cache-control"), "private, max-age=86400");
    // Whole numbers are written as decimals, -2476 as -2476.0. The level from -16384 to 16384 is
    // the one `with_default_level` supplied.
    EXPECT_EQ(json.body, R"({"width":1024,"height":512,"origin":[-2476.0,3239.0],"scale":4.4,)"
                         R"("levels":[{"name":"default","min_z":-16384.0,"max_z":16384.0}]})");
    expect_picture(client.get("/game/maps/de_dust2/radar.png"), "de_dust2-radar");
}

TEST_F(GameArtOverHttp, RadarLevelsAreReadOnceAndUnknownOnesAreNotFound)
{
    // No level, the default one and an empty one all mean the radar's own picture.
    for (const char* target : {"/game/maps/de_nuke/radar.png", "/game/maps/de_nuke/radar.png?level=default",
                               "/game/maps/de_nuke/radar.png?level="}) {
        SCOPED_TRACE(target);
        expect_picture(client.get(target), "de_nuke-radar");
    }
    expect_picture(client.get("/game/maps/de_nuke/radar.png?level=lower&b=1.40.8.5"), "de_nuke-lower");
    expect_picture(client.get("/game/maps/de_nuke/radar.png?level=lower"), "de_nuke-lower");
    // One call for five requests: the three above asked for no level picture, and the second
    // "lower" was answered from the first.
    EXPECT_EQ(art->level_calls, 1);
    EXPECT_EQ(client.get("/game/maps/de_nuke/radar.png?level=upper").status, 404u);
    EXPECT_EQ(client.get("/game/maps/de_dust2/radar.png?level=lower").status, 404u);
    // Still 1, so a level is looked up among the radar's own levels before the port is asked for
    // its picture.
    EXPECT_EQ(art->level_calls, 1);
}

TEST_F(GameArtOverHttp, NotFoundAnswersAreEmptyAndTheNameRuleAsksNothing)
{
    // A capital letter, a hyphen and an encoded slash each break the rule for map names.
    for (const char* target : {"/game/maps/De_Dust2/radar.json", "/game/maps/de-dust2/art.png",
                               "/game/maps/de%2Fdust2/radar.png"}) {
        SCOPED_TRACE(target);
        auto reply = client.get(target);
        EXPECT_EQ(reply.status, 404u);
        EXPECT_EQ(reply.body, "");
        EXPECT_FALSE(reply.headers.get("cache-control").has_value());
    }
    EXPECT_EQ(art->calls, 0);
    // This name passes the rule, so the port is asked once and has no artwork; the second request
    // repeats the 404 without asking again.
    EXPECT_EQ(client.get("/game/maps/de_mirage/art.png").status, 404u);
    EXPECT_EQ(client.get("/game/maps/de_mirage/art.png").status, 404u);
    EXPECT_EQ(art->calls, 1) << "a missing picture is remembered";
}

TEST_F(GameArtOverHttp, SignedOutIsRefusedAfterTheQuery)
{
    // A repeated `level` makes the query unreadable. The same request gives 400 again after the
    // sign-out below, not 401, which shows that the query is read before the session is checked.
    EXPECT_EQ(client.get("/game/maps/de_nuke/radar.png?level=a&level=b").status, 400u);
    server.state().session->sign_out();
    for (const char* target : {"/game/maps/de_dust2/art.png", "/game/maps/de_dust2/radar.png",
                               "/game/maps/de_dust2/radar.json"}) {
        SCOPED_TRACE(target);
        auto reply = client.get(target);
        EXPECT_EQ(reply.status, 401u);
        EXPECT_EQ(reply.body, "");
    }
    EXPECT_EQ(client.get("/game/maps/de_nuke/radar.png?level=a&level=b").status, 400u);
    // Neither the unreadable queries nor the signed-out requests reached the port.
    EXPECT_EQ(art->calls, 0);
}

} // namespace
