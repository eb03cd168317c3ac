// Arena templates: the built-in list, reading templates, lookups, new arenas and the example arenas, each read and
// validated by the arena format's strict reader.
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/motions.h"

#include "tolvo-editor/document/tests/json_text.h"
#include "arena-format/document.h"
#include "arena-format/json/access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;
using editor::test::parse_value;
using editor::test::text_of;
namespace templates = editor::templates;

// Checks the arena templates from the built-in list to finished arenas: each arena made from a
// template, and each example, is turned back into text and given to the strict reader. Recipes are
// compiled into motions before that read. Template JSON with wrong types must fall back to
// defaults, and members of a new arena must keep a fixed order, which this helper makes
// comparable. User templates are read from a temporary folder of their own per test, through a
// library that keeps its list until it is told to reload.
std::vector<std::string> member_names(const Value& value)
{
    std::vector<std::string> out;
    for (const auto& member : *value.get_if<Object>())
        out.push_back(member.first);
    return out;
}

// Returns an empty text when the document is accepted, otherwise one problem per line. Comparing
// with "" therefore prints the reader's complaints when a test fails.
std::string checked(const Value& document)
{
    // The reader takes text, so the value is written out first and the writer is covered along
    // with it.
    auto result = arena::read_document(text_of(document));
    if (result)
        return "";
    std::string text;
    for (const auto& problem : result.error())
        text += problem + "\n";
    return text;
}

TEST(BuiltinTemplates, ListAndContent)
{
    auto list = templates::builtins();
    // An ASSERT, because the loop and the lines below index into the list up to 11.
    ASSERT_EQ(list.size(), 12u);
    // The order matters: it is the position stored in each entry, and tests here pick templates by
    // index, such as 0 for prefire and 8 for execute-vs-you.
    const char* keys[] = { "prefire", "peek-duels", "hold-an-angle", "repeek", "spray-transfer", "aim-warmup",
        "checkpoint-run", "waves", "execute-vs-you", "zeduvas", "movement", "blank" };
    for (std::size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(list[i]->key, keys[i]);
        EXPECT_EQ(list[i]->base, keys[i]);
        EXPECT_EQ(list[i]->builtin_position, i);
        // All but waves and blank have an example. The std::string on the right makes this compare
        // the text and not two pointers.
        EXPECT_EQ(list[i]->example.has_value(), keys[i] != std::string("waves") && keys[i] != std::string("blank"));
        // An example goes by its template's own key. For the two without one the fallback makes
        // the line hold by itself.
        EXPECT_EQ(list[i]->example.value_or(keys[i]), keys[i]);
    }
    EXPECT_EQ(templates::blank_template()->key, "blank");
    EXPECT_EQ(list[3]->click, "Sidestep");
    EXPECT_TRUE(list[3]->layout_per_bot);
    EXPECT_TRUE(list[8]->demo);
    EXPECT_EQ(list[1]->drag, "Mix");
    EXPECT_EQ(list[4]->about, "2\u20133 bots at once; kill them in one spray.");
    // These are zeduvas and movement, whose skeletons must leave out both members entirely.
    for (std::size_t i : { 9, 10 }) {
        EXPECT_EQ(::arena::json::field(list[i]->arena, "Skill"), nullptr);
        EXPECT_EQ(::arena::json::field(list[i]->arena, "Pacing"), nullptr);
    }
    // The blank skeleton still carries its lists, all empty.
    EXPECT_EQ(text_of(list[11]->arena),
        R"({"Tags":[],"Player":{"Spawns":[]},"Bots":[],"Zones":[],"Walls":[],"Points":[],"Paths":[],"Zeduvas":[],"Routes":[]})");
    EXPECT_EQ(member_names(*::arena::json::field(list[3]->arena, "Player")),
        (std::vector<std::string> { "Spawns", "SpawnPick", "Team", "Loadout", "Health", "Armor", "Ammo", "Damage",
            "AutoBhop", "Countdown" }));
}

TEST(BuiltinTemplates, EveryNewArenaPassesTheStrictReader)
{
    for (const auto& entry : templates::builtins()) {
        SCOPED_TRACE(entry->key);
        Value document = templates::instantiate(*entry, "de_mirage", "arena 1");
        // Compared as text, so a Format written as 2.0 would fail.
        EXPECT_EQ(text_of(*::arena::json::field(document, "Format")), "2");
        EXPECT_EQ(::arena::json::id_of(document).size(), 10u);
        // A new arena has to pass before anything is placed in it, with no spawn and no bot.
        EXPECT_EQ(checked(document), "");
        // With a spawn and a bot that got the template's defaults, as the tools make them.
        editor::arena::array_at_path_mut(document, "Player.Spawns")->push_back(parse_value(R"({"Id":"s1","Pos":{"X":1,"Y":2,"Z":3},"Yaw":90})"));
        // The variant has only a Recipe; its Motion is filled in by compile_motions further down.
        Value bot = parse_value(R"({"Id":"b1","Pos":{"X":5,"Y":6,"Z":7},"Yaw":0,"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]})");
        // Has to happen before the push, which stores a copy: defaults applied to this variable
        // later wouldn't reach the document.
        templates::apply_bot_defaults(*entry, bot);
        document.get_if<Object>()->find("Bots")->get_if<Array>()->push_back(bot);
        // Works on the document in place and returns the problems it met, so an empty list means
        // that every recipe was compiled.
        EXPECT_TRUE(editor::arena::compile_motions(document).empty());
        EXPECT_NE(::arena::json::field(::arena::json::variants_of(::arena::json::array_at_path(document, "Bots")[0])[0], "Motion"), nullptr);
        EXPECT_EQ(checked(document), "");
    }
}

TEST(BuiltinTemplates, ExamplesPassTheStrictReader)
{
    struct Counts {
        const char* key;
        const char* name;
        std::size_t bots, zones, paths, points, walls, world, zeduvas, routes, locks, events;
    };
    // One row per example, with the number of entries expected in each list. The columns follow
    // the fields of Counts, so a new field needs a value in the right place in every row.
    const Counts table[] = {
        { "prefire", "Ramp prefire", 6, 2, 1, 0, 0, 0, 0, 0, 0, 0 },
        { "peek-duels", "A site peek duels", 4, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
        { "hold-an-angle", "CT AWP hold", 3, 0, 0, 0, 0, 0, 0, 0, 1, 0 },
        { "repeek", "A site repeek", 3, 0, 0, 0, 0, 0, 0, 0, 1, 0 },
        { "spray-transfer", "Window spray transfer", 3, 0, 0, 0, 0, 0, 0, 0, 3, 0 },
        { "aim-warmup", "A site aim warm-up", 6, 0, 0, 0, 0, 0, 0, 0, 1, 0 },
        { "checkpoint-run", "T spawn to A rapid", 5, 5, 0, 1, 0, 0, 0, 0, 0, 0 },
        { "execute-vs-you", "A execute vs you", 4, 1, 0, 0, 0, 2, 0, 0, 1, 1 },
        { "zeduvas", "T spawn smokes", 0, 1, 0, 0, 0, 0, 2, 0, 0, 0 },
        { "movement", "B apartments jump route", 0, 3, 0, 0, 2, 0, 0, 2, 0, 0 },
    };
    // Ties the table to the real list, so an example added without a row here fails the test.
    EXPECT_EQ(templates::example_keys().size(), std::size(table));
    for (const auto& c : table) {
        SCOPED_TRACE(c.key);
        auto example = templates::example_arena(c.key);
        // Skips the rest of the test when an example is missing, because everything below
        // dereferences it.
        ASSERT_TRUE(example);
        // Comes before the strict read, so what the reader sees includes the compiled motions.
        // Comparing with an empty list shows the problems themselves on failure.
        EXPECT_EQ(editor::arena::compile_motions(*example), std::vector<std::string> {});
        EXPECT_EQ(checked(*example), "");
        EXPECT_EQ(::arena::json::str_field(*example, "Name"), c.name);
        EXPECT_EQ(::arena::json::str_field(*example, "Map"), "de_mirage");
        EXPECT_EQ(::arena::json::str_field(*example, "Template"), c.key);
        auto count = [&](const char* member) { return ::arena::json::array_field(*example, member).size(); };
        EXPECT_EQ(count("Bots"), c.bots);
        EXPECT_EQ(count("Zones"), c.zones);
        EXPECT_EQ(count("Paths"), c.paths);
        EXPECT_EQ(count("Points"), c.points);
        EXPECT_EQ(count("Walls"), c.walls);
        EXPECT_EQ(count("World"), c.world);
        EXPECT_EQ(count("Zeduvas"), c.zeduvas);
        EXPECT_EQ(count("Routes"), c.routes);
        EXPECT_EQ(count("Locks"), c.locks);
        EXPECT_EQ(count("Events"), c.events);
        EXPECT_FALSE(::arena::json::array_at_path(*example, "Player.Spawns").empty());
    }
    // waves is a template without an example, and "Prefire" shows that the lookup minds upper and
    // lower case.
    EXPECT_FALSE(templates::example_arena("waves"));
    EXPECT_FALSE(templates::example_arena("Prefire"));
}

TEST(Templates, ReadingDefaults)
{
    // Most members here have the wrong type. The 3 among the tools is skipped, MinBots 2.5 becomes
    // 0, and "yes" doesn't count as true. Bot is kept whatever it holds, and a missing base takes
    // the key.
    auto read = templates::from_json(parse_value(
        R"({"Template":"my-x","Tools":["Bot",3,"Zone"],"MinBots":2.5,"LayoutPerBot":"yes","Bot":5,"Arena":[1]})"));
    EXPECT_EQ(read.key, "my-x");
    EXPECT_EQ(read.base, "my-x");
    EXPECT_EQ(read.tools, (std::vector<std::string> { "Bot", "Zone" }));
    EXPECT_EQ(read.min_bots, 0u);
    EXPECT_FALSE(read.layout_per_bot);
    ASSERT_TRUE(read.bot);
    EXPECT_EQ(text_of(*read.bot), "5");
    EXPECT_EQ(templates::from_json(parse_value(R"({"MinBots":-1})")).min_bots, 0u);
    EXPECT_EQ(templates::from_json(parse_value(R"({"MinBots":4})")).min_bots, 4u);
    // JSON that isn't an object still gives a template, with an empty key and an empty object as
    // its arena.
    auto nothing = templates::from_json(parse_value("[]"));
    EXPECT_TRUE(nothing.key.empty());
    EXPECT_EQ(text_of(nothing.arena), "{}");

    // A skeleton that is not an object gives the five fixed members and an empty spawn list.
    EXPECT_EQ(text_of(templates::instantiate_with_id(read, "abc", "de_dust2", "n")),
        R"({"Id":"abc","Map":"de_dust2","Name":"n","Format":2,"Template":"my-x","Player":{"Spawns":[]}})");
    // The skeleton's own Id, Map and Format must not win over the values of the new arena. Its
    // other members follow the five fixed ones, and a Player with an empty spawn list is added
    // when it has none.
    auto overriding = templates::from_json(
        parse_value(R"({"Template":"my-y","Arena":{"Id":"x","Map":"y","Format":1,"Tags":["a"]}})"));
    EXPECT_EQ(text_of(templates::instantiate_with_id(overriding, "abc", "m", "n")),
        R"({"Id":"abc","Map":"m","Name":"n","Format":2,"Template":"my-y","Tags":["a"],"Player":{"Spawns":[]}})");
    // Pins the member order of a whole new arena: the five fixed members first, then those of the
    // skeleton.
    EXPECT_EQ(member_names(templates::instantiate(*templates::builtins()[0], "m", "n")),
        (std::vector<std::string> { "Id", "Map", "Name", "Format", "Template", "Tags", "Brief", "Player", "Bots",
            "Zones", "Walls", "Points", "Paths", "Zeduvas", "Routes", "Skill", "Pacing", "Rules", "Ranking", "Locks",
            "Events" }));

    // Defaults only fill gaps, so a Release that the bot already has stays as it is.
    Value bot = parse_value(R"({"Id":"b1","Release":{"When":"ZoneEntered"}})");
    templates::apply_bot_defaults(*templates::builtins()[0], bot);
    EXPECT_EQ(text_of(bot), R"({"Id":"b1","Release":{"When":"ZoneEntered"}})");
    // A bot with nothing but an Id gets both defaults of execute-vs-you, appended after what it
    // had.
    Value fresh = parse_value(R"({"Id":"b1"})");
    templates::apply_bot_defaults(*templates::builtins()[8], fresh);
    EXPECT_EQ(text_of(fresh), R"({"Id":"b1","Release":{"When":"Start"},"Engage":{"OnLost":"Resume"}})");

    EXPECT_EQ(templates::count_noun(0, "bot"), "0 bots");
    EXPECT_EQ(templates::count_noun(1, "bot"), "1 bot");
    EXPECT_EQ(templates::count_noun(2, "bot"), "2 bots");
}

// Gives each test an empty folder with a random part in its name, so that leftovers or tests
// running at the same time don't mix their files. It is removed again after the test.
class UserTemplates : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::path(testing::TempDir()) / ("templates-" + templates::random_hex(8));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before a test loads it.
        std::ofstream(folder_ / name) << text;
    }
    std::filesystem::path folder_;
};

TEST_F(UserTemplates, ListedByNameAndTitle)
{
    // Written out of order on purpose: the list is sorted by title, and the two called Alpha come
    // as my-a before my-c2.
    write("my-b.json", R"({"Template":"my-b","Title":"beta"})");
    write("my-a.json", R"({"Template":"my-a","Title":"Alpha"})");
    write("my-c2.json", R"({"Template":"my-c2","Title":"Alpha"})");
    // From here on each file must be left out: a key that differs from the file name, a capital
    // letter or a dot in the key, nothing after "my-", no "my-" at all, an extension in capitals,
    // and text that isn't JSON.
    write("my-x.json", R"({"Template":"my-y"})");
    write("my-Up.json", R"({"Template":"my-Up"})");
    write("my-d.e.json", R"({"Template":"my-d.e"})");
    write("my-.json", R"({"Template":"my-"})");
    write("other.json", R"({"Template":"other"})");
    write("my-f.JSON", R"({"Template":"my-f"})");
    write("my-g.json", "{not json");
    auto list = templates::load_user_templates(folder_);
    std::vector<std::string> keys;
    for (const auto& entry : list)
        keys.push_back(entry->key);
    EXPECT_EQ(keys, (std::vector<std::string> { "my-a", "my-c2", "my-b" }));
    // A folder that doesn't exist counts as one without templates and is no error.
    EXPECT_TRUE(templates::load_user_templates(folder_ / "missing").empty());

    templates::TemplateLibrary library(folder_);
    // Compares the pointers: the library hands out the same blank template, not a copy.
    EXPECT_EQ(library.find_template("blank"), templates::blank_template());
    EXPECT_EQ(library.find_template("Blank"), nullptr);
    auto held = library.find_template("my-b");
    ASSERT_NE(held, nullptr);
    std::filesystem::remove(folder_ / "my-b.json");
    // The file is already gone, but the library answers from the list it loaded earlier. Only the
    // reload below drops the entry.
    EXPECT_NE(library.find_template("my-b"), nullptr);
    library.reload_user_templates();
    EXPECT_EQ(library.find_template("my-b"), nullptr);
    // An entry that a caller holds must outlive the reload that removed it from the library.
    EXPECT_EQ(held->title, "beta");
}

TEST_F(UserTemplates, ArenaTemplateResolution)
{
    write("my-own.json", R"({"Template":"my-own","Title":"Own"})");
    templates::TemplateLibrary library(folder_);
    struct Case {
        const char* arena;
        const char* key;
    };
    // A known template wins over the tags, as with waves. The tags decide when there is no usable
    // Template (missing, or not a text like 5) or when a "my-" template is gone. Another unknown
    // name gives blank even though its tag peek would match, and so do tags that match nothing and
    // an arena that isn't an object.
    const Case cases[] = {
        { R"({"Template":"my-gone","Tags":["aim","rapid"]})", "checkpoint-run" },
        { R"({"Template":"my-gone","Tags":["nothing"]})", "blank" },
        { R"({"Template":"unknown","Tags":["peek"]})", "blank" },
        { R"({"Tags":["peek"]})", "peek-duels" },
        { R"({"Template":5,"Tags":["warmup"]})", "aim-warmup" },
        { R"({"Template":"my-own"})", "my-own" },
        { R"({"Template":"waves","Tags":["peek"]})", "waves" },
        { R"([])", "blank" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arena);
        // The result is dereferenced directly, so each of these arenas must resolve to some
        // template, with blank as the last resort.
        EXPECT_EQ(library.template_of(parse_value(c.arena))->key, c.key);
    }
}

} // namespace
