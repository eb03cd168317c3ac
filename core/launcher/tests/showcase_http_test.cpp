// The showcase's routes over HTTP against the web API stand-in: POST /showcase/states refuses what is not a
// readable ask list, starts the entry task that fetches the arena's document, and answers the entry ready from its
// folder; the picture routes serve a still of that entry to the session and refuse stale or borrowed keys.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/showcase_ports.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/showcase.h"
#include "core/showcase/worker.h"
#include "core/state/locale.h"

#include "i18n/texts.h"

#include "base/json/parse.h"
#include "base/percent_encoding.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string arena_id = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";

using test::DrawingPort;
using test::StampedArt;
// The picture routes take each address segment percent-encoded, as the pages write them.
constexpr auto segment = base::encode_path_segment;

// The key of the first state of a states answer, as the pages' script takes it; none for a null key.
std::optional<std::string> answered_key(const std::string& body)
{
    auto document = base::json::parse(body);
    if (!document) {
        ADD_FAILURE() << body;
        return std::nullopt;
    }
    const base::json::RawValue* items = document->root().find("items");
    if (!items || !items->is_array() || items->elements().empty()) {
        ADD_FAILURE() << body;
        return std::nullopt;
    }
    const base::json::RawValue* key = items->elements()[0].find("key");
    if (!key || !(key->is_string() || key->is_null())) {
        ADD_FAILURE() << body;
        return std::nullopt;
    }
    return key->is_string() ? std::optional<std::string>(key->string()) : std::nullopt;
}

class ShowcaseHttp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ports::ServerSetup setup;
        setup.later = true;
        setup.cs2_root = temp_.path() / "cs2";
        test::PageServerOptions options;
        options.setup = std::make_shared<ports::MemorySetup>(setup);
        options.map_art = std::make_shared<StampedArt>();
        showcase_ = showcase::new_showcase(std::make_shared<DrawingPort>(), std::make_shared<ports::NoGameWatch>(),
                                           temp_.path());
        options.showcase = showcase_;
        server_ = std::make_unique<test::PageServer>(std::move(options));
        client_ = std::make_unique<test::PageClient>(*server_);
    }
    void TearDown() override
    {
        showcase::stop_worker_at_exit(showcase_);
        server_.reset();
    }
    test::Reply post_states(const std::string& body, const std::string& type = "application/json; charset=utf-8")
    {
        return client_->send("POST", "/showcase/states", body, {"Content-Type: " + type});
    }
    // Waits until no entry task runs; the end of every task wakes the worker's condition.
    void wait_for_entry_tasks()
    {
        for (int i = 0; i < 300; ++i) {
            {
                auto lock = showcase_->lock_registry();
                if (showcase_->registry().in_flight.empty())
                    return;
            }
            auto lock = showcase_->lock_state();
            showcase_->wake().wait_for(lock, 100ms);
        }
        FAIL() << "the entry task did not end";
    }

    // An entry folder with its plan and the still "start" at full size and as thumbnail.
    static void put_entry(const fs::path& entry, const char* plan)
    {
        fs::create_directories(entry);
        std::ofstream(entry / "plan.json") << plan;
        std::ofstream(entry / "start.jpg") << "full picture";
        std::ofstream(entry / "start.thumb.jpg") << "thumbnail";
    }

    platform::testing::TempFolder temp_;
    std::shared_ptr<showcase::Showcase> showcase_;
    std::unique_ptr<test::PageServer> server_;
    std::unique_ptr<test::PageClient> client_;
};

TEST_F(ShowcaseHttp, RefusalsOfTheStatesRoute)
{
    std::string many = R"({"items":[)";
    for (int i = 0; i < 61; ++i)
        many += std::string(i ? "," : "") + R"({"arena":"a","part":"poster"})";
    many += "]}";
    struct Case {
        const char* name;
        std::string body;
        std::string type;
        unsigned status;
    };
    const Case cases[] = {
        {"a form", R"({"items":[]})", "application/x-www-form-urlencoded", 415},
        {"text json", R"({"items":[]})", "text/json", 415},
        {"not json", "{", "application/json", 400},
        {"no items", "{}", "application/json", 400},
        {"61 asks", many, "application/json", 422},
        {"no asks", R"({"items":[]})", "Application/JSON", 200},
        // A body of 65,536 bytes, the route's limit, reaches the handler.
        {"at the limit", R"({"items":[]})" + std::string(65'536 - 12, ' '), "application/json", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = post_states(c.body, c.type);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.headers.get("cache-control"), "no-store");
    }
}

// One byte more is refused with a 413 by the body reader before the handler runs, as the server's own tests show
// for every route's limit.
TEST_F(ShowcaseHttp, TheStatesRouteTakesBodiesOfAtMost65536Bytes)
{
    auto app = routes::router(server_->state());
    auto match = app->router().match(web::Method::Post, "/showcase/states");
    ASSERT_EQ(match.kind, web::Match::Kind::Route);
    EXPECT_EQ(match.endpoint->body_limit, std::optional<std::size_t>(65'536));
}

TEST_F(ShowcaseHttp, AnAskedArenaIsFetchedAndItsPicturesServed)
{
    const std::string ask = R"({"items":[{"arena":")" + arena_id + R"(","part":"poster"}]})";
    auto first = post_states(ask);
    ASSERT_EQ(first.status, 200u);
    EXPECT_EQ(first.headers.get("content-type"), "application/json");
    EXPECT_NE(first.body.find(R"("status":"preparing")"), std::string::npos) << first.body;
    EXPECT_EQ(answered_key(first.body), std::nullopt) << first.body;
    wait_for_entry_tasks();
    const fs::path& root = *showcase_->folder();
    EXPECT_TRUE(fs::exists(showcase::cache::document_file(root, arena_id, 7)));

    // The pictures of revision 7 are there already, so the next answer is ready without drawing.
    fs::path entry = showcase::cache::entry_folder(root, "1.40.8.5", 8, arena_id, 7, std::nullopt);
    put_entry(entry, R"({"stills":[{"id":"start","kind":"start"}],"poster":"start"})");
    auto ready = post_states(ask);
    ASSERT_EQ(ready.status, 200u);
    EXPECT_NE(ready.body.find(R"("status":"ready")"), std::string::npos) << ready.body;
    // The key names the build, the renderer version and the revision in one address segment.
    auto key = answered_key(ready.body);
    ASSERT_EQ(key, std::optional<std::string>("1.40.8.5-r8-7")) << ready.body;

    // The address as the pages write it from the answer.
    const std::string base = "/showcase/arena/" + segment(arena_id) + "/" + segment(*key) + "/";
    auto still = client_->get(base + "start.jpg");
    EXPECT_EQ(still.status, 200u);
    EXPECT_EQ(still.body, "full picture");
    EXPECT_EQ(still.headers.get("content-type"), "image/jpeg");
    EXPECT_EQ(still.headers.get("cache-control"), "private, immutable, max-age=31536000");
    EXPECT_EQ(client_->get(base + "start.thumb.jpg").body, "thumbnail");

    const std::string other_arena = "6c2f3d4e-5b6a-4f7e-9d8c-0b1c2d3e4f5a";
    const std::string arena_base = "/showcase/arena/" + segment(arena_id) + "/";
    const std::string refused[] = {
        base + "plan.jpg",
        base + "start.png",
        // Whatever names revision 7 but is not its canonical text, or names another build or renderer version
        // (an address kept from before a game update), finds nothing even though the files are there.
        arena_base + "1.40.8.5-r8-+7/start.jpg",
        arena_base + "1.40.8.5-r8-07/start.jpg",
        arena_base + "1.40.8.4-r8-7/start.jpg",
        arena_base + "1.40.8.5-r9-7/start.jpg",
        arena_base + "1.40.8.5-r08-7/start.jpg",
        arena_base + "1.40.8.5-r8-7x/start.jpg",
        arena_base + "1.40.8.5-r8-/start.jpg",
        // The path of the entry's folder is no key of an address.
        arena_base + segment(showcase::cache::key_of_path(root, entry)) + "/start.jpg",
        "/showcase/arena/" + segment(other_arena) + "/" + segment(*key) + "/start.jpg",
        "/showcase/zeduva/" + segment(arena_id) + "/z/" + segment(*key) + "/start.jpg",
        base + "gameplay/0.jpg",
    };
    for (const std::string& target : refused) {
        SCOPED_TRACE(target);
        auto reply = client_->get(target);
        EXPECT_EQ(reply.status, 404u);
        EXPECT_EQ(reply.headers.get("cache-control"), "no-store");
    }

    showcase_->set_render_on(false);
    EXPECT_EQ(client_->get(base + "start.jpg").status, 404u) << "a switched-off showcase serves nothing";
    EXPECT_NE(post_states(ask).body.find(R"("status":"off")"), std::string::npos);
}

// The revision of a key is read as a signed number in its one written form: 0 and -3 name their entries, -0 names
// none; the zeduva routes and the gameplay routes read the same key.
TEST_F(ShowcaseHttp, TheKeysRevisionAndTheZeduvaAndGameplayRoutes)
{
    ASSERT_EQ(post_states(R"({"items":[{"arena":")" + arena_id + R"(","part":"poster"}]})").status, 200u);
    wait_for_entry_tasks();
    const fs::path& root = *showcase_->folder();
    const char* plan = R"({"stills":[{"id":"start","kind":"start"}],"poster":"start",)"
                       R"("gameplay":{"frames":13,"fps":30,"seconds":0.4,"cut":{"first":0,"frames":13},)"
                       R"("difficulty":"Hard","kills":0}})";
    const std::string zeduva = "z 1";
    for (std::int32_t revision : {0, -3, 12}) {
        for (const auto& which : {std::optional<std::string>(), std::optional<std::string>(zeduva)}) {
            fs::path entry = showcase::cache::entry_folder(root, "1.40.8.5", 8, arena_id, revision, which);
            put_entry(entry, plan);
            fs::create_directories(entry / "gameplay");
            std::ofstream(entry / "gameplay" / "000012.jpg") << "frame 12 of " << revision;
        }
    }
    const std::string arena = "/showcase/arena/" + segment(arena_id) + "/";
    const std::string zeduvas = "/showcase/zeduva/" + segment(arena_id) + "/" + segment(zeduva) + "/";
    struct Case {
        std::string target;
        unsigned status;
        std::string body;
    };
    const Case cases[] = {
        {arena + "1.40.8.5-r8-0/start.jpg", 200, "full picture"},
        {arena + "1.40.8.5-r8--3/start.jpg", 200, "full picture"},
        {arena + "1.40.8.5-r8--0/start.jpg", 404, ""},
        {arena + "1.40.8.5-r8-+0/start.jpg", 404, ""},
        {arena + "1.40.8.5-r8-00/start.jpg", 404, ""},
        {arena + "1.40.8.5-r8--03/start.jpg", 404, ""},
        {arena + "1.40.8.5-r8-12/gameplay/12.jpg", 200, "frame 12 of 12"},
        {arena + "1.40.8.5-r8--3/gameplay/0012.jpg", 200, "frame 12 of -3"},
        {arena + "1.40.8.5-r8-+12/gameplay/12.jpg", 404, ""},
        {zeduvas + "1.40.8.5-r8-0/start.thumb.jpg", 200, "thumbnail"},
        {zeduvas + "1.40.8.5-r8--3/gameplay/12.jpg", 200, "frame 12 of -3"},
        {zeduvas + "1.40.8.5-r8--0/start.jpg", 404, ""},
        {zeduvas + "1.40.8.5-r9-12/gameplay/12.jpg", 404, ""},
        {zeduvas + "1.40.8.4-r8-12/start.jpg", 404, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto reply = client_->get(c.target);
        EXPECT_EQ(reply.status, c.status);
        if (c.status == 200)
            EXPECT_EQ(reply.body, c.body);
        else
            EXPECT_EQ(reply.headers.get("cache-control"), "no-store");
    }
}

// An arena nested 100,000 deep cannot be read: the entry ends unavailable, which the page shows, instead of
// preparing for ever while only the log says why; an answer that can be read later takes it back.
TEST_F(ShowcaseHttp, AnArenaThatCannotBeReadEndsFailed)
{
    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::malformed_body;
    rule.path = "v1/arenas/{arena}";
    rule.body = std::string(100'000, '[') + std::string(100'000, ']');
    ASSERT_TRUE(server_->api().inject_failure(rule));
    const std::string ask = R"({"items":[{"arena":")" + arena_id + R"(","part":"poster"}]})";
    ASSERT_EQ(post_states(ask).status, 200u);
    wait_for_entry_tasks();
    auto failed = post_states(ask);
    ASSERT_EQ(failed.status, 200u);
    EXPECT_NE(failed.body.find(R"("status":"unavailable","reason":"failed")"), std::string::npos) << failed.body;
    wait_for_entry_tasks();

    server_->api().clear_failures();
    {
        auto lock = showcase_->lock_registry();
        showcase_->registry().retry_after.clear();
    }
    ASSERT_EQ(post_states(ask).status, 200u);
    wait_for_entry_tasks();
    auto mended = post_states(ask);
    EXPECT_EQ(mended.body.find(R"("status":"unavailable")"), std::string::npos) << mended.body;
}

// The showcase's calls speak the language the pages are shown in: a stored language that the service has switched
// off falls back as the pages do, and the arena document is asked for in that language.
TEST_F(ShowcaseHttp, CallsSpeakThePageLanguage)
{
    auto& state = server_->state();
    i18n::texts::apply_locales(*state.texts, i18n::texts::with_base_language({
                                                 {"en", "English", "en-GB", i18n::LocaleStatus::public_, "pl", 1},
                                                 {"sv", "Svenska", "sv-SE", i18n::LocaleStatus::disabled, "en", 2},
                                             }));
    state::set_locale(state, "sv");
    auto page = client_->get("/dashboard/sample");
    EXPECT_NE(page.body.find("<html lang=\"pl\">"), std::string::npos);

    auto first = post_states(R"({"items":[{"arena":")" + arena_id + R"(","part":"poster"}]})");
    ASSERT_EQ(first.status, 200u);
    wait_for_entry_tasks();
    std::vector<devapi::LoggedRequest> fetched;
    for (auto& request : server_->requests())
        if (request.target.find(arena_id) != std::string::npos)
            fetched.push_back(request);
    ASSERT_FALSE(fetched.empty());
    for (const auto& request : fetched)
        EXPECT_EQ(test::PageServer::header(request, "accept-language"), "pl") << request.target;
}

} // namespace
