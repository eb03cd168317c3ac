// The character model loads against a synthetic CS2 install: what the thread answers (the catalog only on the
// first character request), which models the arena asks for and how often, and what the view makes of the answers.
#include "tolvo-editor/views/world/characters.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/document/edit.h"

#include "cs2-render/load/character.h"
#include "cs2-render/load/map_loader.h"
#include "cs2-render/load/tests/synthetic_install.h"

#include "base/json/parse.h"

#include <utility>
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

namespace ch = editor::characters;
using Names = cs2_files::SyntheticNames;
using Message = ch::CharacterMessage;

// Runs character loads at three depths: a single load called directly on a channel, the request
// and poll functions on the bare pieces of the view, and whole frames of the app. Requests are
// built from the document's bots, the settings and the install; answers come back as messages in a
// channel, and polling moves them into the kept loads and the agent list and errors that the
// panels read. Which models were asked for is remembered between calls, so the order of calls
// within a test matters. The tests of wanted models leave the loading out and count how many bots
// are read after each edit.
constexpr const char* phoenix = "agents/models/tm_phoenix/tm_phoenix.vmdl";
constexpr const char* sas = "agents/models/ctm_sas/ctm_sas.vmdl";
constexpr const char* ak47 = "weapons/models/ak47/weapon_rif_ak47.vmdl";
// Not among the copies the fixture writes, unlike the other weapons here, so a test can check that
// it is asked for but can't expect it to load.
constexpr const char* deagle = "weapons/models/deagle/weapon_pist_deagle.vmdl";
constexpr const char* ct_knife = "weapons/models/knife/knife_default_ct/weapon_knife_default_ct.vmdl";
constexpr const char* missing_agent = "agents/models/tm_nobody/tm_nobody.vmdl";

// Waits at most two minutes for an answer of the loading thread; whether one is waiting.
bool any_answer(ch::CharacterChannel& channel)
{
    // The predicate looks at the waiting messages without taking them, so they are still there for
    // the drain or poll that follows. The time limit turns a lost answer into a failed assertion
    // instead of a test that hangs.
    return channel.wait_for(std::chrono::minutes(2),
                            [](const std::vector<ch::CharacterMessage>& waiting) { return !waiting.empty(); });
}

base::json::Value parse(std::string_view text)
{
    // The parse result keeps a name because its root is read in the next line. The text must be
    // valid JSON, as both steps take the value without looking at an error.
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

// An install whose agents, rifle and CT knife are all the synthetic agent under the game's names.
class Characters : public ::testing::Test {
protected:
    // The install is written once and shared by the tests of the suite, so no test may change what
    // lies under root().
    static void SetUpTestSuite()
    {
        folder_ = new platform::testing::TempFolder;
        render::load::testing::InstallOptions options;
        // Files in the install carry the "_c" suffix while the path constants leave it out, so it
        // is added to the source and to each target: phoenix is written as "tm_phoenix.vmdl_c".
        const std::string agent = std::string(Names::character_model) + "_c";
        for (const char* name : {phoenix, sas, ak47, ct_knife})
            options.copies.emplace_back(agent, std::string(name) + "_c");
        // root() reads folder_, so the folder has to exist before this call.
        render::load::testing::write_synthetic_install(root(), options);
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }
    static std::filesystem::path root() { return folder_->path() / "cs2"; }

    ch::CharacterRequest request(std::string model, bool catalog, std::uint64_t id = 1)
    {
        ch::CharacterRequest r;
        // The label is copied before the next line moves the string away; the other way round it
        // would come out unspecified, most likely empty.
        r.label = model;
        r.model = std::move(model);
        r.install = root();
        r.request_id = id;
        r.texture_size = 256;
        r.list_catalog = catalog;
        return r;
    }
    // Runs one load to its end on the calling thread. The channel is new for each call, so the
    // messages returned belong to this request alone, while the archive cache carries over between
    // the calls of one test.
    std::vector<Message> run(ch::CharacterRequest r)
    {
        ch::CharacterChannel channel;
        int repaints = 0;
        ch::run(std::move(r), channel, cache_, [&] { ++repaints; });
        std::vector<Message> messages = channel.drain();
        EXPECT_EQ(repaints, static_cast<int>(messages.size())) << "a repaint after every message";
        return messages;
    }

    // The view's pieces on the install with a loaded map and the arena's bots.
    void open_with(editor::testing::WorldParts& app, std::string_view bots)
    {
        // Sets the two conditions for asking, an install and a loaded map, by hand; no map is
        // read. The bots must be the text of a JSON array: "[]" gives {"Id":"a1","Bots":[]}.
        app.game_files.cs2_install = editor::services::Cs2Install{root(), 0};
        app.loaded_map.map_status = editor::services::MapLoaded{};
        app.open_value(parse(std::string(R"({"Id":"a1","Bots":)") + std::string(bots) + "}"));
    }
    // Takes answers until every model asked for was answered (an agent's failure is kept, a weapon's only logged).
    static void drain_all(editor::testing::WorldParts& app, std::size_t failed_weapons = 0)
    {
        ch::CharacterLoads& loads = ch::loads(app.in());
        // Each model asked for has to end up in one of three counts. With three asked, two loaded
        // and one failed agent make 2 + 1 + 0 = 3 and the loop ends. A failed weapon shows in
        // neither container, so the caller has to pass its number, or the wait runs into its time
        // limit.
        while (loads.loaded.size() + app.game_files.agent_model_errors.size() + failed_weapons < loads.asked.size()) {
            // A failed ASSERT returns from this function only; the calling test goes on with
            // whatever has arrived.
            ASSERT_TRUE(any_answer(*loads.channel)) << "no answer came";
            ch::poll_characters(app.in());
        }
    }

    // GoogleTest makes a new fixture object for each test, so archives cached here don't pass from
    // one test to the next, though the install on disk does.
    render::load::ArchiveCache cache_;
    static platform::testing::TempFolder* folder_;
};
platform::testing::TempFolder* Characters::folder_ = nullptr;

TEST_F(Characters, TheFirstCharacterRequestListsTheCatalogBeforeItsModel)
{
    const auto first = run(request(phoenix, true, 7));
    ASSERT_EQ(first.size(), 2u);
    const auto* catalog = std::get_if<Message::Catalog>(&first[0].body);
    ASSERT_NE(catalog, nullptr) << "the catalog comes first";
    // Two of the four copies are listed: the rifle and the knife hold the same agent but lie under
    // weapons/. The order isn't that of the copying, which wrote phoenix first, and the paths keep
    // their "_c" here.
    EXPECT_EQ(catalog->model_paths, (std::vector<std::string>{std::string(sas) + "_c", std::string(phoenix) + "_c"}));
    EXPECT_EQ(catalog->animation_paths, std::vector<std::string>{std::string(render::load::testing::idle_clip) + "_c"});
    ASSERT_NE(catalog->files, nullptr);
    EXPECT_FALSE(catalog->files->packages.empty());
    const auto* done = std::get_if<Message::Done>(&first[1].body);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->request_id, 7u);
    EXPECT_EQ(done->label, phoenix);
    const auto* model = std::get_if<std::shared_ptr<const render::load::LoadedCharacter>>(&done->result);
    // Checks two things: that the result holds a character and not an error text, and that the
    // pointer isn't null. The lines below read through it.
    ASSERT_TRUE(model && *model);
    EXPECT_EQ((*model)->path, phoenix);
    EXPECT_GT((*model)->triangle_count, 0u);

    // Later requests, and a weapon's, answer with their model only.
    for (const char* later : {sas, ak47}) {
        SCOPED_TRACE(later);
        const auto messages = run(request(later, false, 8));
        ASSERT_EQ(messages.size(), 1u);
        const auto* answer = std::get_if<Message::Done>(&messages[0].body);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->label, later);
        EXPECT_TRUE(std::holds_alternative<std::shared_ptr<const render::load::LoadedCharacter>>(answer->result));
    }
}

TEST_F(Characters, FailuresAnswerWithTheirTextOnly)
{
    const auto missing = run(request(missing_agent, false));
    ASSERT_EQ(missing.size(), 1u);
    const auto& done = std::get<Message::Done>(missing[0].body);
    EXPECT_EQ(std::get<std::string>(done.result), std::string(missing_agent) + " isn't in the game files");

    // A folder without the game's archives fails before anything is listed, even with the catalog asked for.
    platform::testing::TempFolder empty;
    // The catalog is asked for so that the single message below proves none was sent: a load that
    // listed before it failed would give two.
    auto r = request(phoenix, true);
    r.install = empty.path();
    const auto nothing = run(std::move(r));
    ASSERT_EQ(nothing.size(), 1u);
    const auto& failed = std::get<Message::Done>(nothing[0].body);
    ASSERT_TRUE(std::holds_alternative<std::string>(failed.result));
    EXPECT_FALSE(std::get<std::string>(failed.result).empty());

    // Whatever is thrown, a std::exception or not, ends the load with the reader's failure. The catalog's repaint
    // throws here, the one after the answer does not.
    ch::CharacterChannel channel;
    bool thrown = false;
    // std::exchange returns the old value. The first repaint sees false and throws; the second
    // sees true and passes. Without the flag, the repaint after the failure's own message would
    // throw as well.
    ch::run(request(phoenix, true), channel, cache_, [&] {
        if (!std::exchange(thrown, true))
            throw 42;
    });
    const auto messages = channel.drain();
    // The catalog was already in the channel when its repaint threw, so it stays as the first
    // message and the failure follows it in place of the model.
    ASSERT_EQ(messages.size(), 2u);
    const auto& caught = std::get<Message::Done>(messages[1].body);
    EXPECT_EQ(std::get<std::string>(caught.result), "the model's reader failed (a panic)");
}

TEST_F(Characters, RequestsCapTheTextureSizeAndCountTheirIds)
{
    editor::testing::WorldParts app;
    open_with(app, "[]");
    struct Case {
        std::uint32_t setting, asked;
    };
    // The setting is capped at 1024 and never raised: 4096 becomes 1024, while 1024 and 512 pass
    // as they are.
    for (const Case c : {Case{4096, 1024}, Case{1024, 1024}, Case{512, 512}}) {
        SCOPED_TRACE(c.setting);
        app.settings.texture_size = c.setting;
        const auto r = ch::request_for(app.in(), phoenix, false);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->texture_size, c.asked);
        EXPECT_EQ(r->install, root());
        EXPECT_EQ(r->label, phoenix);
        EXPECT_EQ(r->model, phoenix);
    }
    // The loop above made requests 1 to 3, so this one is the fourth.
    EXPECT_EQ(ch::request_for(app.in(), phoenix, false)->request_id, 4u) << "one more per request";
    app.game_files.cs2_install.reset();
    EXPECT_FALSE(ch::request_for(app.in(), phoenix, false));
}

TEST_F(Characters, TheArenaAsksForEachModelOnceAndTheCatalogOnce)
{
    editor::testing::WorldParts app;
    // Between them the bots cover the ways to a model: b1 gets its agent from its team, b2 names
    // one, and b3 holds weapons only in a variant's keys. No bot names the rifle; it is what a bot
    // without a Weapon is given.
    open_with(app, R"([{"Id":"b1","Team":"CT","Weapon":"weapon_knife"},
                                         {"Id":"b2","Agent":"agents/models/tm_phoenix/tm_phoenix.vmdl"},
                                         {"Id":"b3","Team":"CT","Variants":[{"Id":"v1","Timeline":
                                             {"Weapon":[{"T":0,"V":"weapon_knife"},{"T":1,"V":"weapon_deagle"}]}}]}])");
    app.loaded_map.map_status = editor::services::MapLoading{"Opening the game files", 0};
    // An empty answer must not mark anything as asked for, or the full list expected further down
    // would come back short.
    EXPECT_TRUE(ch::next_requests(app.in()).empty()) << "nothing before the map has loaded";
    app.loaded_map.map_status = editor::services::MapLoaded{};
    app.settings.bot_models = false;
    EXPECT_TRUE(ch::next_requests(app.in()).empty()) << "nothing while bot models are off";
    app.settings.bot_models = true;

    const auto requests = ch::next_requests(app.in());
    std::vector<std::pair<std::string, bool>> asked;
    for (const auto& r : requests)
        asked.emplace_back(r.model, r.list_catalog);
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{sas, true}, {phoenix, false}, {ct_knife, false}, {ak47, false}, {deagle, false}}))
        << "each bot's agent, the player's, then the weapons with its variants' (the CT knife for a CT agent), each once";
    EXPECT_TRUE(ch::next_requests(app.in()).empty()) << "asked for once";

    // A bot added later asks for its own agent only, without the catalog.
    app.open_value(parse(R"({"Id":"a1","Bots":[{"Id":"b4","Agent":"agents/models/tm_nobody/tm_nobody.vmdl"}]})"));
    const auto more = ch::next_requests(app.in());
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].model, missing_agent);
    EXPECT_FALSE(more[0].list_catalog);
}

// Once the motions are rebuilt at an edit's revision (as every frame does before it asks for models), the models
// wanted are read again only from the bots the edit or its undo touched; what is read is what reading every bot
// afresh gives.
TEST(WantedModels, AnEditReadsOnlyTheBotsItTouched)
{
    editor::testing::WorldParts app;
    app.open(R"({"Id":"a1","Bots":[{"Id":"b0","Team":"CT","Weapon":"weapon_knife"},
                                   {"Id":"b1","Agent":"agents/models/tm_phoenix/tm_phoenix.vmdl"},
                                   {"Id":"b2","Variants":[{"Id":"v1","Timeline":
                                       {"Weapon":[{"T":0,"V":"weapon_ak47"},{"T":1,"V":"weapon_deagle"}]}}]},
                                   {"Id":"b3","Weapon":"weapon_ak47"}]})");
    app.run_preview.derived_motions = std::make_shared<editor::arena::DerivedMotions>();
    std::vector<ch::BotModels> kept;
    struct Read {
        std::size_t read = 0;
        std::vector<std::string> kept, fresh;
    };
    // The order is that of a real frame: record the edits, rebuild the motions at that revision,
    // then read the models. The second reading starts from an empty list and so reads every bot,
    // which gives the answer the kept one is compared with.
    const auto frame = [&] {
        editor::commit_edits(app.document);
        editor::arena::rebuild_document_motions(*app.run_preview.derived_motions,
                                                editor::botview::compiled_motions(app.bot_view), app.document,
                                                app.loaded_map.world_key, nullptr, 0, false, 0);
        Read out;
        out.kept = ch::wanted_models(app.in(), kept, &out.read);
        std::vector<ch::BotModels> none;
        out.fresh = ch::wanted_models(app.in(), none);
        return out;
    };
    EXPECT_EQ(frame().read, 4u);
    // A rebuild can write motions back into the document, which the next frame's commit records.
    // This frame lets that settle before the count is expected to be zero.
    frame();
    EXPECT_EQ(frame().read, 0u) << "nothing changed";
    const auto bot_at = [](base::json::Value& arena, std::size_t b) -> base::json::Object& {
        return *(*arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>())[b]
                    .get_if<base::json::Object>();
    };
    // The closure takes its own copy of the change, because it runs from the case table long after
    // this call's parameter is gone. The edit object lives until the closure returns, so the
    // change is made inside it.
    const auto edit = [&](std::function<void(base::json::Value&)> change) {
        return [&app, change] {
            auto e = editor::begin_edit(app.document, "Change");
            change(e.arena());
        };
    };
    const auto text = [](const char* value) { return base::json::Value(std::string(value)); };
    const auto undo = [&] { editor::undo(app.document, false); };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::size_t read;
        std::vector<std::string> has; // models the arena then needs among others
    };
    // The cases run in order on one document, each starting from what the one before left, and
    // each undo takes back the case just above it. Moving or removing a case changes the counts of
    // those after it.
    const std::vector<Case> cases = {
        {"a bot renamed", edit([&](base::json::Value& a) { bot_at(a, 1).insert_or_assign("Name", text("Middle")); }), 1,
         {phoenix}},
        {"its undo", undo, 1, {phoenix}},
        {"the arena renamed", edit([&](base::json::Value& a) { a.get_if<base::json::Object>()->insert_or_assign("Name", text("m")); }), 0,
         {}},
        {"a bot's weapon key changed", edit([&](base::json::Value& a) {
             // No other bot names the pistol, so finding it again after the undo that follows
             // shows that this bot was read anew.
             bot_at(a, 2).insert_or_assign("Variants", editor::testing::arena_value(
                 R"([{"Id":"v1","Timeline":{"Weapon":[{"T":0,"V":"weapon_knife"}]}}])"));
         }), 1, {}},
        {"its undo", undo, 1, {deagle}},
        {"a bot's agent changed", edit([&](base::json::Value& a) { bot_at(a, 3).insert_or_assign("Agent", text(missing_agent)); }), 1,
         {missing_agent}},
        {"the first bot removed: the others move up", edit([](base::json::Value& a) {
             auto& bots = *a.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>();
             // b1, b2 and b3 now stand at 0, 1 and 2. Matching kept models to bots by position
             // would read all three again; zero reads shows they are matched in another way.
             bots.erase(bots.begin());
         }), 0, {}},
        {"its undo", undo, 1, {ct_knife}},
        {"a bot added", edit([](base::json::Value& a) {
             a.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->push_back(
                 editor::testing::arena_value(R"({"Id":"b9","Team":"CT","Weapon":"weapon_knife"})"));
         }), 1, {sas, ct_knife}},
        {"every entry made again, as compiles coming back leave them", [&] {
             // Only the entries' generation numbers move here and the document stays as it is, so
             // there is no bot to read.
             editor::arena::CompiledMotions& cache = editor::botview::compiled_motions(app.bot_view);
             for (auto& [key, entry] : cache)
                 entry.made = ++cache.generation;
         }, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const Read after = frame();
        EXPECT_EQ(after.read, c.read);
        EXPECT_EQ(after.kept, after.fresh) << "as reading every bot afresh";
        for (const std::string& model : c.has)
            EXPECT_NE(std::find(after.kept.begin(), after.kept.end(), model), after.kept.end()) << model;
        const Read recorded = frame();
        // This frame records what the last rebuild wrote back, which may cause the touched bot to
        // be read once more. That is why there is an upper bound here and an exact zero only in
        // the frame after.
        EXPECT_LE(recorded.read, c.read);
        EXPECT_EQ(recorded.kept, recorded.fresh);
        EXPECT_EQ(frame().read, 0u) << "and then no more";
    }
}

// An edit made after the frame's rebuild of the motions (a panel's) is read for its models once the motions are
// rebuilt at it: read before, it would look every variant's entry up under the new revision, hashing every bot's
// variants again, where the rebuild hashes only the edited bot's.
TEST(WantedModels, AnEditWaitsForTheMotionsRebuiltAtIt)
{
    editor::testing::WorldParts app;
    app.game_files.cs2_install = editor::services::Cs2Install{"cs2", 0};
    app.loaded_map.map_status = editor::services::MapLoaded{};
    std::string bots;
    // Four bots stand 150 apart on X, each with one variant that has a position key: bot 2 starts
    // at X 300, Y 0 and has a key at Y 100.
    for (int k = 0; k < 4; ++k)
        bots += std::string(k ? "," : "") + R"({"Id":"b)" + std::to_string(k) + R"(","Pos":{"X":)" +
                std::to_string(k * 150) + R"(,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" +
                std::to_string(k * 150) + R"(,"Y":100,"Z":0}}]}}]})";
    app.open(R"({"Id":"a1","Bots":[)" + bots + "]}");
    app.run_preview.derived_motions = std::make_shared<editor::arena::DerivedMotions>();
    const auto rebuild = [&] {
        return editor::arena::rebuild_document_motions(*app.run_preview.derived_motions,
                                                       editor::botview::compiled_motions(app.bot_view), app.document,
                                                       app.loaded_map.world_key, nullptr, 0, false, 0);
    };
    // A few edits of the arena alone, each read in the frame after its rebuild: the motions written back are
    // recorded by then, and the bots are held as they stand.
    for (int i = 0; i < 3; ++i) {
        {
            // The inner scope ends the edit before the commit below it.
            auto e = editor::begin_edit(app.document, "Rename arena");
            e.arena().get_if<base::json::Object>()->insert_or_assign("Name", base::json::Value(std::to_string(i)));
        }
        editor::commit_edits(app.document);
        rebuild();
        ch::next_requests(app.in());
        editor::commit_edits(app.document);
    }
    EXPECT_EQ(ch::loads(app.in()).bots_read, 0u);
    {
        auto e = editor::begin_edit(app.document, "Change agent");
        (*e.arena().get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>())[1]
            .get_if<base::json::Object>()
            ->insert_or_assign("Agent", base::json::Value(std::string(missing_agent)));
    }
    // The document is now a revision ahead of the motions, which is the state under test.
    editor::commit_edits(app.document);
    const std::uint64_t lookups = app.bot_view.timeline_cache->lookups;
    EXPECT_TRUE(ch::next_requests(app.in()).empty()) << "nothing asked for before the rebuild";
    EXPECT_EQ(app.bot_view.timeline_cache->lookups, lookups) << "no entry looked up";
    const auto rebuilt = rebuild();
    ASSERT_TRUE(rebuilt);
    // Of the four variants one is hashed again, though the edit changed the bot's agent and not
    // the variant itself.
    EXPECT_EQ(rebuilt->fingerprinted, 1u) << "the edited bot's variant alone";
    const auto requests = ch::next_requests(app.in());
    // The other models were asked for during the renames above, so the new agent is the one left
    // to request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].model, missing_agent);
    EXPECT_EQ(ch::loads(app.in()).bots_read, 1u);
}

TEST_F(Characters, TheUpdateFillsTheAgentListAndKeepsModelsAndErrors)
{
    editor::testing::WorldParts app;
    open_with(app, R"([{"Id":"b1","Agent":"agents/models/tm_nobody/tm_nobody.vmdl","Weapon":"weapon_ak47"}])");
    ch::request_models(app.in());
    // The bot names two models; the third is the phoenix agent, needed for the player.
    ASSERT_EQ(ch::loads(app.in()).asked.size(), 3u);
    drain_all(app);

    ASSERT_TRUE(app.game_files.agent_models);
    // The suffix is dropped for the panel only: the animation paths checked below still end in
    // "_c".
    EXPECT_EQ(*app.game_files.agent_models, (std::vector<std::string>{sas, phoenix})) << "the bot panel's names, without \"_c\"";
    const ch::CharacterLoads& loads = ch::loads(app.in());
    EXPECT_EQ(loads.animation_paths, std::vector<std::string>{std::string(render::load::testing::idle_clip) + "_c"});
    EXPECT_NE(loads.files, nullptr);
    EXPECT_TRUE(loads.loaded.contains(phoenix));
    EXPECT_TRUE(loads.loaded.contains(ak47));

    const std::string error = std::string(missing_agent) + " isn't in the game files";
    EXPECT_EQ(app.game_files.agent_model_errors, (std::map<std::string, std::string>{{missing_agent, error}}));
    ASSERT_TRUE(app.actions.last_toast);
    // The toast shortens the path to the model's bare name, while the error kept for the panel is
    // stored under the full path.
    EXPECT_EQ(app.actions.last_toast->text, "Couldn't load tm_nobody: " + error);
    EXPECT_EQ(app.actions.last_toast->kind, editor::ToastKind::Error);

    ch::request_models(app.in());
    EXPECT_EQ(ch::loads(app.in()).asked.size(), 3u) << "a failed model is not asked for again";
    EXPECT_NE(app.view_state.get(), nullptr);
    EXPECT_NE(app.view_state.get()->archives, nullptr) << "the loads share the map's archive cache";
}

TEST_F(Characters, AFailedWeaponIsOnlyLogged)
{
    editor::testing::WorldParts app;
    app.game_files.cs2_install = editor::services::Cs2Install{root(), 0};
    auto& loads = ch::loads(app.in());
    // The failure is put straight into the channel, so no load runs. A text in the result's place
    // marks it as failed, and its label is a weapon's path.
    loads.channel->send({Message::Done{1, "weapons/models/nothing/weapon_nothing.vmdl", std::string("gone")}});
    ch::poll_characters(app.in());
    EXPECT_TRUE(app.game_files.agent_model_errors.empty());
    EXPECT_FALSE(app.actions.last_toast);
}

// The per-frame update on a headless GUI: it asks for the models once the map has loaded and takes the answers.
class CharacterFrames : public editor::testing::HeadlessGui {
protected:
    // A folder for each test, so the install written here can differ from the shared one above.
    platform::testing::TempFolder folder_;
};

TEST_F(CharacterFrames, TheUpdateAsksOnceAndTakesTheAnswers)
{
    render::load::testing::InstallOptions options;
    options.copies.emplace_back(std::string(Names::character_model) + "_c", std::string(phoenix) + "_c");
    render::load::testing::write_synthetic_install(folder_.path(), options);
    editor::app::App app = editor::testing::make_app();
    app.game_files.cs2_notice.reset();
    app.game_files.cs2_install = editor::services::Cs2Install{folder_.path(), 0};
    // The weapon has no known model and adds no request, which leaves phoenix as the single model
    // asked for.
    editor::app::replace_document(app, parse(R"({"Id":"a1","Bots":[{"Id":"b1","Weapon":"weapon_none_such"}]})"));
    frame(app);
    EXPECT_TRUE(ch::loads(editor::app::WorldWire(app).in()).asked.empty()) << "nothing before a map has loaded";

    app.loaded_map.map_status = editor::services::MapLoaded{};
    frame(app);
    EXPECT_EQ(ch::loads(editor::app::WorldWire(app).in()).asked, std::set<std::string>{phoenix});
    while (!ch::loads(editor::app::WorldWire(app).in()).loaded.contains(phoenix)) {
        // The wait leaves the answer in the channel, so it is the frame that has to take it. The
        // catalog may arrive a frame before the model, hence the loop.
        ASSERT_TRUE(any_answer(*ch::loads(editor::app::WorldWire(app).in()).channel)) << "no answer came";
        frame(app);
    }
    ASSERT_TRUE(app.game_files.agent_models);
    EXPECT_EQ(*app.game_files.agent_models, std::vector<std::string>{phoenix});
    EXPECT_TRUE(app.game_files.agent_model_errors.empty());
    frame(app);
    EXPECT_EQ(ch::loads(editor::app::WorldWire(app).in()).asked.size(), 1u);
}

} // namespace
