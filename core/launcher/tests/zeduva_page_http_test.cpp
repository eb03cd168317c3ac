// The zeduva page over HTTP against the web API stand-in: the zeduva comes from the arena's document that the
// showcase fetches and keeps, with its facts, note, other zeduvas and their posters, its throw on the radar, and the
// viewer of its pictures once they are in the cache; zeduvas that are disabled, unknown or throw no grenade, and
// arenas the service does not list, are not found.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/showcase_ports.h"
#include "core/launcher/tests/test_map_art.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/showcase.h"
#include "core/showcase/worker.h"

#include "base/percent_encoding.h"
#include "html/tests/escaped.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

const std::string arena_id = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";

bool has(const std::string& page, std::string_view part)
{
    return page.find(part) != std::string::npos;
}

// The build the cache is kept for, and a radar of de_mirage: 1024 pixels square, world (-3230, 1713) at the top
// left, 5 units a pixel.
class MirageArt : public test::StampedArt {
public:
    std::optional<ports::MapRadar> radar(std::string_view map) override
    {
        if (map != "de_mirage")
            return std::nullopt;
        return ports::MapRadar{test::radar_png, {1024, 1024, -3230.0, 1713.0, 5.0, {{"default", -16384.0, 16384.0}}}};
    }
    std::optional<std::string> radar_level(std::string_view map, std::string_view) override
    {
        if (map != "de_mirage")
            return std::nullopt;
        return test::radar_png;
    }
};

class ZeduvaPageHttp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ports::ServerSetup setup;
        setup.later = true;
        setup.cs2_root = temp_.path() / "cs2";
        test::PageServerOptions options;
        options.setup = std::make_shared<ports::MemorySetup>(setup);
        options.map_art = std::make_shared<MirageArt>();
        showcase_ = showcase::new_showcase(std::make_shared<test::DrawingPort>(),
                                           std::make_shared<ports::NoGameWatch>(), temp_.path());
        {
            // No helper can be started here: the entries wait instead of failing.
            auto lock = showcase_->lock_state();
            showcase_->work().holds = 1;
        }
        options.showcase = showcase_;
        server_ = std::make_unique<test::PageServer>(std::move(options));
        state::set_locale(server_->state(), "en");
        client_ = std::make_unique<test::PageClient>(*server_);
    }
    void TearDown() override
    {
        showcase::stop_worker_at_exit(showcase_);
        server_.reset();
    }
    test::Reply page(std::string_view zeduva, std::string_view query = "")
    {
        return client_->get("/dashboard/zeduvas/" + arena_id + "/" + std::string(zeduva) + std::string(query));
    }
    // The zeduva's entry of revision 7 in the cache: its plan and the pictures of the stills named.
    fs::path cache_pictures(const std::string& zeduva, const std::string& plan, std::initializer_list<const char*> stills)
    {
        fs::path entry = showcase::cache::entry_folder(*showcase_->folder(), "1.40.8.5", 8, arena_id, 7, zeduva);
        fs::create_directories(entry);
        std::ofstream(entry / "plan.json") << plan;
        for (const char* still : stills) {
            std::ofstream(entry / (std::string(still) + ".jpg")) << "full " << still;
            std::ofstream(entry / (std::string(still) + ".thumb.jpg")) << "thumbnail " << still;
        }
        return entry;
    }

    platform::testing::TempFolder temp_;
    std::shared_ptr<showcase::Showcase> showcase_;
    std::unique_ptr<test::PageServer> server_;
    std::unique_ptr<test::PageClient> client_;
};

TEST_F(ZeduvaPageHttp, TheZeduvaFromTheKeptDocument)
{
    auto reply = page("z1");
    ASSERT_EQ(reply.status, 200u) << reply.body;
    EXPECT_EQ(reply.headers.get("content-type"), "text/html; charset=utf-8");
    const std::string& body = reply.body;
    EXPECT_TRUE(has(body, "<title>Stairs smoke"));
    EXPECT_TRUE(has(body, R"(<h1 class="page-title">Stairs smoke</h1>)"));
    EXPECT_TRUE(has(body, R"(href="/dashboard/zeduvas" class="page-back")"));
    EXPECT_TRUE(has(body, R"(<dd class="wrap-anywhere">Left</dd>)")) << "the zeduva's button";
    EXPECT_TRUE(has(body, "Line the crosshair up with the antenna.")) << "its note";
    EXPECT_TRUE(has(body, R"(href="/dashboard/arenas/)" + arena_id + R"(" class="app-btn app-btn-muted")"));
    EXPECT_TRUE(has(body, R"(<input type="hidden" name="zeduva" value="z1">)"));
    EXPECT_TRUE(fs::exists(showcase::cache::document_file(*showcase_->folder(), arena_id, 7)))
        << "the page kept the arena's document";

    // The others: the flash and the nameless molotov, in document order; not the disabled smoke or the knife.
    EXPECT_TRUE(has(body, R"(aria-labelledby="zeduva-others")"));
    auto flash = body.find(R"(data-zeduva=")" + arena_id + R"(:z2")");
    auto molotov = body.find(R"(data-zeduva=")" + arena_id + R"(:z5")");
    EXPECT_NE(flash, std::string::npos);
    EXPECT_NE(molotov, std::string::npos);
    EXPECT_LT(flash, molotov);
    EXPECT_FALSE(has(body, ":z3\"")) << "a disabled zeduva is no other row";
    EXPECT_FALSE(has(body, ":z4\"")) << "a knife is no grenade";
    EXPECT_FALSE(has(body, R"(data-zeduva=")" + arena_id + R"(:z1")")) << "the page's own zeduva is no other row";
    EXPECT_TRUE(has(body, R"(data-showcase-slot="zeduva:)" + arena_id + R"(:z2")")) << "the rows ask for posters";

    // The throw on the radar, beside the others: only this zeduva's, marked and linking to its own page.
    EXPECT_TRUE(has(body, R"(<div class="zeduva-below">)"));
    EXPECT_TRUE(has(body, R"(aria-labelledby="zeduva-on-map")"));
    EXPECT_EQ(body.find("data-throw=\"", body.find("data-throw=\"") + 1), std::string::npos) << "one throw";
    EXPECT_TRUE(has(body, R"(<a href="/dashboard/zeduvas/)" + arena_id + R"(/z1" data-throw=")" + arena_id +
                              R"(:z1" aria-current="true" aria-label=")"));
    EXPECT_TRUE(has(body, R"(<line x1="586.0" y1="575.2" x2="424.0" y2="456.6" class="stroke-accent")"));

    // The viewer, while the pictures are still to be drawn: the state line on the map's tile.
    EXPECT_TRUE(has(body, R"(data-showcase-kind="zeduva")"));
    EXPECT_TRUE(has(body, R"(<div class="showcase-hero">)"));
    EXPECT_TRUE(has(body, "data-showcase-empty"));
    EXPECT_TRUE(has(body, "/assets/js/showcase.js"));
}

TEST_F(ZeduvaPageHttp, TheArenaPagesViewerWaitsUnderItsMapsLabelAsTheZeduvasDoes)
{
    // While no picture is drawn, the tile of either page names the map the pictures are of.
    auto arena = client_->get("/dashboard/arenas/" + arena_id);
    ASSERT_EQ(arena.status, 200u) << arena.body;
    auto zeduva = page("z1");
    ASSERT_EQ(zeduva.status, 200u) << zeduva.body;
    auto heading = [](const std::string& body) {
        const std::string start = "data-showcase-empty><strong>";
        auto at = body.find(start);
        if (at == std::string::npos)
            return std::string("(no tile)");
        at += start.size();
        return body.substr(at, body.find("</strong>", at) - at);
    };
    EXPECT_EQ(heading(zeduva.body), "Mirage");
    EXPECT_EQ(heading(arena.body), "Mirage");
}

TEST_F(ZeduvaPageHttp, FactsByZeduva)
{
    auto flash = page("z2");
    ASSERT_EQ(flash.status, 200u);
    EXPECT_TRUE(has(flash.body, R"(<dd class="wrap-anywhere">Right</dd>)"));
    EXPECT_FALSE(has(flash.body, "showcase__note whitespace-pre-line")) << "no note";

    auto nameless = page("z5");
    ASSERT_EQ(nameless.status, 200u);
    EXPECT_TRUE(has(nameless.body, R"(<h1 class="page-title">Mirage A-site retake</h1>)"))
        << "a blank name gives the arena's";
    EXPECT_TRUE(has(nameless.body, "<title>Mirage A-site retake"));
    EXPECT_TRUE(has(nameless.body, "Throw it from the box\nand back off.")) << "the note's lines kept";
    EXPECT_FALSE(has(nameless.body, R"(aria-labelledby="zeduva-on-map")")) << "no target, no throw on the radar";
    EXPECT_TRUE(has(nameless.body, "<div>\n<section class=\"flex flex-col gap-3\" aria-labelledby=\"zeduva-others\">"))
        << "the lower part without its class when only the others are there";
}

TEST_F(ZeduvaPageHttp, NotFound)
{
    const std::string cases[] = {"z3", "z4", "z9", "Z1"};
    for (const std::string& zeduva : cases) {
        SCOPED_TRACE(zeduva);
        EXPECT_EQ(page(zeduva).status, 404u);
    }
    EXPECT_EQ(client_->get("/dashboard/zeduvas/no-such-arena/z1").status, 404u);
}

TEST_F(ZeduvaPageHttp, TheViewerShowsTheCachedSteps)
{
    ASSERT_EQ(page("z1").status, 200u); // keeps the document and lets the session see the arena
    cache_pictures(
        "z1", R"({"stills":[{"id":"stand","kind":"stand"},{"id":"aim","kind":"aim"},{"id":"landing","kind":"landing"}],"poster":"aim"})",
        {"stand", "aim"});
    // The build, the renderer version and the revision of the entry name its pictures.
    const std::string base = "/showcase/zeduva/" + base::encode_path_segment(arena_id) + "/z1/1.40.8.5-r8-7";

    auto reply = page("z1");
    ASSERT_EQ(reply.status, 200u);
    const std::string& body = reply.body;
    EXPECT_TRUE(has(body, R"(<img src=")" + base + R"(/aim.jpg" alt="The point to aim at for the throw" data-showcase-picture>)"))
        << body;
    EXPECT_TRUE(has(body, R"(<a href="?view=stand" class="showcase__pick" data-showcase-pick="0">)"));
    EXPECT_TRUE(has(body, R"(<a href="?view=aim" class="showcase__pick" aria-current="true" data-showcase-pick="1">)"));
    EXPECT_TRUE(has(body, R"(<span class="showcase__pick" aria-disabled="true"><span><span class="showcase__more">…</span></span><span>3 · Where it lands</span>)"));
    EXPECT_FALSE(has(body, "data-showcase-canvas")) << "no clip planned";
    EXPECT_TRUE(has(body, html_test::escaped(R"("shots":["Gameplay · Throw","Gameplay · Flight","Gameplay · Landing"])")))
        << "the script names the clip's shots by these texts";

    auto stand = page("z1", "?view=stand");
    EXPECT_TRUE(has(stand.body, base + "/stand.jpg\""));
    EXPECT_TRUE(has(stand.body, R"(<span class="showcase__tag" data-showcase-tag>1 · Where to stand</span>)"));
    EXPECT_TRUE(has(stand.body, R"(<a href="?view=stand" class="showcase__pick" aria-current="true")"));

    auto still = client_->get(base + "/aim.jpg");
    EXPECT_EQ(still.status, 200u);
    EXPECT_EQ(still.body, "full aim");
    EXPECT_EQ(still.headers.get("content-type"), "image/jpeg");
    EXPECT_EQ(client_->get(base + "/stand.thumb.jpg").body, "thumbnail stand");
    EXPECT_EQ(client_->get(base + "/landing.jpg").status, 404u) << "a still not drawn yet";
}

TEST_F(ZeduvaPageHttp, AClipStillDrawnShowsItsPercent)
{
    ASSERT_EQ(page("z2").status, 200u);
    fs::path entry = cache_pictures(
        "z2",
        R"({"stills":[{"id":"aim","kind":"aim"}],"poster":"aim",)"
        R"("gameplay":{"frames":20,"fps":10,"seconds":2,"cut":{"first":0,"frames":20},"difficulty":"","kills":0}})",
        {"aim"});
    fs::create_directories(entry / "gameplay");
    for (int n = 0; n < 7; ++n)
        std::ofstream(entry / "gameplay" / ("00000" + std::to_string(n) + ".jpg")) << "frame";

    auto reply = page("z2", "?view=gameplay");
    ASSERT_EQ(reply.status, 200u);
    const std::string& body = reply.body;
    EXPECT_TRUE(has(body, R"(<span class="showcase__pick" aria-disabled="true"><span><span class="showcase__more" data-showcase-progress>35%</span></span><span>Gameplay</span></span>)"))
        << "the clip's entry is disabled with its percent until the clip is complete";
    EXPECT_TRUE(has(body, R"(<figcaption class="showcase__caption" data-showcase-caption><span>1 · Where to aim</span><span>Aim at this point and throw.</span><span>Drawing the clip…</span><span data-showcase-progress>35%</span></figcaption>)"))
        << body;
    EXPECT_FALSE(has(body, "data-showcase-canvas")) << "an incomplete clip is not played";
}

} // namespace
