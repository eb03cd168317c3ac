// Saving the open arena as a template of the player's own, and renaming and deleting such templates on disk.
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/user_templates.h"

#include "tolvo-editor/document/tests/json_text.h"
#include "base/file.h"
#include "arena-format/json/access.h"
#include "test-support/planted_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

using base::json::Value;
using editor::test::parse_value;
using editor::test::text_of;
namespace templates = editor::templates;

// Gives each test a folder of its own. SetUp only names the folder and does not create it, so the
// tests that save through a library also show that the folder gets made on the way.
class SavedTemplates : public testing::Test {
protected:
    void SetUp() override
    {
        // The random part sits in the parent's name, which keeps tests running at the same time
        // out of each other's files.
        folder_ = std::filesystem::path(testing::TempDir()) / ("saved-" + templates::random_hex(8)) / "templates";
    }
    // Removes the parent, not just folder_, or an empty "saved-" directory would stay behind after
    // each test. A path that was never created is no error for remove_all.
    void TearDown() override { std::filesystem::remove_all(folder_.parent_path()); }

    // Lists whatever is in the folder, names starting with a dot included, so a temporary file
    // left behind by a save or a rename would show up in the comparisons.
    std::vector<std::string> files() const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            out.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted to compare with fixed
        // lists.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Reads the file from disk and not through the library, so a check sees what was really
    // written.
    Value file_value(const std::string& key) const
    {
        return parse_value(base::read_file(folder_ / (key + ".json"), test_file_limit).value());
    }

    std::filesystem::path folder_;
};

TEST(TemplateSlugs, FromNames)
{
    struct Case {
        const char* name;
        const char* slug;
    };
    const Case cases[] = {
        { "Hello, World!", "hello-world" },
        { "!!! ???", "template" },
        { "\u00dcn\u00efcode", "n-code" },
        { "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" },
        { "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbb", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" },
        { "A  --  B", "a-b" },
        { "\u0130stanbul", "i-stanbul" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(templates::template_slug(c.name), c.slug);
    }
}

// Builds an arena with a spawn, a bot, a prop and events, saves it several times and reads the
// result back from disk. The later saves depend on the earlier ones, since keys and titles are
// numbered by what the folder already holds.
TEST_F(SavedTemplates, SaveKeepsSettingsAndDropsPositions)
{
    templates::TemplateLibrary library(folder_);
    Value arena = templates::instantiate_with_id(*templates::builtins()[3], "abc", "de_mirage", "Mid duels");
    auto& members = *arena.get_if<base::json::Object>();
    members.find("Player")->get_if<base::json::Object>()->find("Spawns")->get_if<base::json::Array>()->push_back(
        parse_value(R"({"Id":"s1"})"));
    members.find("Bots")->get_if<base::json::Array>()->push_back(parse_value(R"({"Id":"b1"})"));
    members.insert_or_assign("Props", parse_value(R"([{"Id":"pr1"}])"));
    members.insert_or_assign("Brief", "my own brief");
    // e1 waits on the bot b1, which a template does not keep, so e1 is left out. e2 only enables
    // e1 and has to go with it. e3 enables e4, which stays, so both are kept even though e4 comes
    // later in the list. That makes the two events counted as left out.
    members.insert_or_assign("Events", parse_value(R"([
        {"Id":"e1","When":{"Bot":"b1"},"Do":[{"Say":"x"}]},
        {"Id":"e2","When":{"Event":"Start"},"Do":[{"Enable":"e1"}]},
        {"Id":"e3","When":{"Event":"Start"},"Do":[{"Release":5,"Teleport":true,"Enable":"e4"}]},
        {"Id":"e4","When":{"Event":"Start"},"Do":[{"Say":"go"}]}])"));

    auto saved = templates::save_as_template(library, arena, "  Hello, World!  ");
    ASSERT_TRUE(saved) << saved.error();
    // The key is the slug with "my-" in front, which is also the file's name without its
    // extension.
    EXPECT_EQ(saved->key, "my-hello-world");
    EXPECT_EQ(saved->events_left_out, 2u);
    EXPECT_EQ(saved->title, "Hello, World!");
    // A name used again is a copy of its own, which the list tells apart by its number; another name of the same
    // slug keeps its own.
    auto copy = templates::save_as_template(library, arena, "Hello, World!");
    EXPECT_EQ(copy->key, "my-hello-world-2");
    EXPECT_EQ(copy->title, "Hello, World! (2)");
    auto other = templates::save_as_template(library, arena, "Hello World");
    EXPECT_EQ(other->key, "my-hello-world-3");
    EXPECT_EQ(other->title, "Hello World");
    // Titles and keys count separately. This is the third "Hello, World!" and so gets (3), but the
    // fourth file with the slug, so its key ends in 4.
    EXPECT_EQ(templates::save_as_template(library, arena, "Hello, World! ")->title, "Hello, World! (3)");
    std::vector<std::string> titles;
    for (const auto& made : templates::load_user_templates(folder_))
        titles.push_back(made->title);
    // The list is ordered by title and not by file name: "Hello World" is in the file numbered 3
    // and still comes first, as a space sorts before a comma.
    EXPECT_EQ(titles, (std::vector<std::string> { "Hello World", "Hello, World!", "Hello, World! (2)", "Hello, World! (3)" }));
    // The file without a number comes last because a hyphen sorts before the dot of ".json".
    EXPECT_EQ(files(), (std::vector<std::string> { "my-hello-world-2.json", "my-hello-world-3.json", "my-hello-world-4.json", "my-hello-world.json" }));

    auto text = base::read_file(folder_ / "my-hello-world.json", test_file_limit).value();
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.find("\n  \"Title\": \"Hello, World!\",\n"), std::string::npos);
    Value file = parse_value(text);
    std::vector<std::string> names;
    for (const auto& member : *file.get_if<base::json::Object>())
        names.push_back(member.first);
    // The order of the members is checked as well as their names, so moving one in the written
    // file fails here.
    EXPECT_EQ(names, (std::vector<std::string> { "Template", "Title", "About", "Base", "KeyTag", "Tools", "Click", "Drag",
                         "Bot", "Steps", "MinBots", "LayoutPerBot", "Example", "Arena" }));
    EXPECT_EQ(::arena::json::str_field(file, "About"), "Your template, from \u201cMid duels\u201d (Repeek).");
    EXPECT_EQ(::arena::json::str_field(file, "Base"), "repeek");
    const Value& skeleton = *::arena::json::field(file, "Arena");
    // Compared as text, so the kept events must come through whole, in their old order and with
    // their values spelled as before.
    EXPECT_EQ(text_of(*::arena::json::field(skeleton, "Events")),
        R"([{"Id":"e3","When":{"Event":"Start"},"Do":[{"Release":5,"Teleport":true,"Enable":"e4"}]},{"Id":"e4","When":{"Event":"Start"},"Do":[{"Say":"go"}]}])");
    // The brief set on the arena above is not carried over; the skeleton holds a different text.
    EXPECT_EQ(::arena::json::str_field(skeleton, "Brief"), "One bot at a random spot. Peek it, fall back, peek again.");
    EXPECT_TRUE(::arena::json::array_at_path(skeleton, "Player.Spawns").empty());
    // Props and Map are gone as members, while the spawns and bots merely read as empty lists.
    EXPECT_EQ(::arena::json::field(skeleton, "Props"), nullptr);
    EXPECT_EQ(::arena::json::field(skeleton, "Map"), nullptr);
    EXPECT_TRUE(::arena::json::array_field(skeleton, "Bots").empty());

    // An arena made from the saved template saves with the built-in it came from as its base.
    library.reload_user_templates();
    auto own = library.find_template("my-hello-world");
    ASSERT_NE(own, nullptr);
    Value from_own = templates::instantiate_with_id(*own, "def", "de_mirage", "");
    auto again = templates::save_as_template(library, from_own, "Again");
    ASSERT_TRUE(again);
    Value second = file_value(again->key);
    EXPECT_EQ(::arena::json::str_field(second, "Base"), "repeek");
    // This arena was made with an empty name, so the text gives only the built-in, where the first
    // save quoted the arena's name and put the built-in in brackets.
    EXPECT_EQ(::arena::json::str_field(second, "About"), "Your template, from Repeek.");

    // The name is trimmed before it is checked, so blanks and tabs alone count as no name.
    EXPECT_EQ(templates::save_as_template(library, arena, " \t ").error(), "give it a name");
}

// Follows one saved template through a rename and a delete, with a damaged file planted beside it
// that neither may disturb.
TEST_F(SavedTemplates, RenameAndDelete)
{
    templates::TemplateLibrary library(folder_);
    Value arena = templates::instantiate_with_id(*templates::blank_template(), "abc", "m", "n");
    auto saved = templates::save_as_template(library, arena, "First");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(templates::rename_user_template(folder_, saved->key, "  Second "));
    // A rename trims the new name and changes only the Title inside the file. The key and the file
    // name stay "my-first", so after a rename they need not match the title.
    EXPECT_EQ(::arena::json::str_field(file_value(saved->key), "Title"), "Second");
    EXPECT_EQ(files(), std::vector<std::string> { "my-first.json" });

    EXPECT_EQ(templates::rename_user_template(folder_, "prefire", "x").error(), "not a template of yours");
    EXPECT_EQ(templates::rename_user_template(folder_, saved->key, "  ").error(), "give it a name");
    // The key has the right form but no file stands behind it, which must be an error and not
    // create one.
    EXPECT_FALSE(templates::rename_user_template(folder_, "my-missing", "x"));
    // Plants a file cut off in the middle of its JSON. The rename has to read the file first, and
    // its error must carry the parser's position so that the player can find the damage.
    base::write_file_atomic(folder_ / "my-broken.json", "{\"Title\": ", ".broken.tmp").value();
    auto broken = templates::rename_user_template(folder_, "my-broken", "x");
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().find("line 1"), std::string::npos) << broken.error();

    EXPECT_EQ(templates::delete_user_template(folder_, "blank").error(), "only your own templates can be deleted");
    EXPECT_TRUE(templates::delete_user_template(folder_, saved->key));
    // The file is already gone, so a second delete reports failure instead of passing as done.
    EXPECT_FALSE(templates::delete_user_template(folder_, saved->key));
    EXPECT_EQ(files(), std::vector<std::string> { "my-broken.json" });
}

TEST_F(SavedTemplates, TemporaryFiles)
{
    // The folder is made by hand because write_temp_beside does not create it: the call further
    // down with a missing folder fails.
    std::filesystem::create_directories(folder_);
    auto made = templates::write_temp_beside(folder_ / "my-x.json", "text");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->parent_path(), folder_);
    // Named by the process: what an editor that ended mid-write left goes with the next write beside it.
    EXPECT_EQ(made->filename().string(), ".my-x." + std::to_string(::getpid()) + ".tmp");
    EXPECT_EQ(base::read_file(*made, test_file_limit).value(), "text");
    // Carries the number of a process that has ended, so nobody can still be writing this file and
    // the next write clears it away.
    const auto crashed = folder_ / (".my-x." + std::to_string(test_support::ended_process_id()) + ".tmp");
    std::ofstream(crashed) << "half";
    // Process 1 runs for as long as the system does, so this file counts as another editor's write
    // in progress and has to survive.
    const auto running = folder_ / ".my-x.1.tmp";
    std::ofstream(running) << "half";
    ASSERT_TRUE(templates::write_temp_beside(folder_ / "my-x.json", "again"));
    EXPECT_FALSE(std::filesystem::exists(crashed));
    EXPECT_TRUE(std::filesystem::exists(running));
    // The second write came from the same process and so used the same name: the path from the
    // first call now holds the new text.
    EXPECT_EQ(base::read_file(*made, test_file_limit).value(), "again");
    // A bare file name has an empty parent path, which is refused rather than taken as the working
    // directory.
    EXPECT_EQ(templates::write_temp_beside("my-x.json", "text").error(), "no folder");
    EXPECT_FALSE(templates::write_temp_beside(folder_ / "missing" / "my-x.json", "text"));
    // Two spaces for each level, an empty object kept on one line as {}, and a newline at the end.
    EXPECT_EQ(templates::to_pretty_json(parse_value(R"({"A":[1],"B":{}})")).value(), "{\n  \"A\": [\n    1\n  ],\n  \"B\": {}\n}\n");
}

// Finds the longest title that still fits by measuring a real file, saves a template of exactly
// that size, then checks that going past a limit is refused and leaves the folder as it was.
TEST_F(SavedTemplates, ATemplateAtItsLargestIsListedAndOneTheListWouldSkipIsRefused)
{
    templates::TemplateLibrary library(folder_);
    const Value arena = templates::instantiate_with_id(*templates::blank_template(), "abc", "m", "n");
    // A title past the slug's 40 letters changes only the title's own length.
    const std::string slug_long(40, 'a');
    auto measured = templates::save_as_template(library, arena, slug_long);
    ASSERT_TRUE(measured) << measured.error();
    // What the file takes apart from its title. This works because each 'a' is one byte in the
    // JSON: a file of 1040 bytes with this title of 40 would leave 1000.
    const auto rest = std::filesystem::file_size(folder_ / (measured->key + ".json")) - slug_long.size();
    // The measured file has to go, since the next title has the same slug and would otherwise get
    // a numbered key.
    ASSERT_TRUE(templates::delete_user_template(folder_, measured->key));
    const std::size_t largest = templates::user_template_limit - rest;

    auto saved = templates::save_as_template(library, arena, std::string(largest, 'a'));
    ASSERT_TRUE(saved) << saved.error();
    // The limit is inclusive: a file of exactly this size is written, and the list below takes it.
    EXPECT_EQ(std::filesystem::file_size(folder_ / (saved->key + ".json")), templates::user_template_limit);
    library.reload_user_templates();
    ASSERT_NE(library.find_template(saved->key), nullptr);
    EXPECT_EQ(library.find_template(saved->key)->title, std::string(largest, 'a'));
    const auto before = files();

    // One byte more, in a new template or by a rename; rules nested deeper than a document is read.
    Value deep = arena;
    Value rules{base::json::Object{}};
    // Each round wraps what is there in one more object, ending with 70 levels of "In" around an
    // empty one. Moving the value in avoids copying the whole nest each time.
    for (int level = 0; level < 70; ++level) {
        base::json::Object outer;
        outer.insert_or_assign("In", std::move(rules));
        rules = Value(std::move(outer));
    }
    deep.get_if<base::json::Object>()->insert_or_assign("Rules", std::move(rules));
    // A success reads as "none", so a call that should have been refused fails the search below
    // with a clear message.
    auto error_of = [](const auto& result) { return result ? std::string("none") : result.error(); };
    // The three calls run in this order while the array is being filled, so the file list compared
    // after the loop covers them all.
    const std::pair<std::string, const char*> refused[] = {
        {error_of(templates::save_as_template(library, arena, std::string(largest + 1, 'b'))), "a template may take"},
        {error_of(templates::rename_user_template(folder_, saved->key, std::string(largest + 1, 'c'))),
         "a template may take"},
        {error_of(templates::save_as_template(library, deep, "Deep")), "would not read back"},
    };
    for (const auto& [error, said] : refused)
        EXPECT_NE(error.find(said), std::string::npos) << error;
    // Neither a new file nor a leftover temporary one may appear, as files() would list both.
    EXPECT_EQ(files(), before);
    library.reload_user_templates();
    ASSERT_NE(library.find_template(saved->key), nullptr);
    // The refused rename must leave the old title in place, not a cut or half-written one.
    EXPECT_EQ(library.find_template(saved->key)->title, std::string(largest, 'a'));
}

// The list leaves out a template whose arena is past an arena's counts: such a one is refused when it is saved, not
// written to be passed over. Tags and events are what a template keeps of a list.
TEST_F(SavedTemplates, OnePastAnArenasCountsIsRefusedAndNothingIsWritten)
{
    templates::TemplateLibrary library(folder_);
    const Value arena = templates::instantiate_with_id(*templates::blank_template(), "abc", "m", "n");
    // Works on a copy of the arena and replaces the named list whole, so each case differs from
    // the blank arena in that one list.
    auto with_list = [&](const char* name, std::size_t count, auto element) {
        Value out = arena;
        base::json::Array list;
        for (std::size_t i = 0; i < count; ++i)
            list.push_back(element(i));
        out.get_if<base::json::Object>()->insert_or_assign(name, std::move(list));
        return out;
    };
    auto tag = [](std::size_t i) { return Value("t" + std::to_string(i)); };
    // An event with nothing but an Id refers to no position. It is therefore not left out on
    // saving, and all 4097 still stand when they are counted.
    auto event = [](std::size_t i) {
        base::json::Object row;
        row.insert_or_assign("Id", "e" + std::to_string(i));
        return Value(std::move(row));
    };
    // 1024 tags is the most an arena may hold, and the template must be both saved and listed at
    // that count.
    const auto at_limit = templates::save_as_template(library, with_list("Tags", 1024, tag), "Tags");
    ASSERT_TRUE(at_limit) << at_limit.error();
    library.reload_user_templates();
    EXPECT_NE(library.find_template(at_limit->key), nullptr);
    const auto before = files();
    // Each list is one past its limit, 1025 against 1024 and 4097 against 4096, and the message
    // has to name both numbers.
    const std::pair<Value, std::string> past[] = {
        {with_list("Tags", 1025, tag), "the template would not read back: 1025 tags is more than an arena holds (1024)"},
        {with_list("Events", 4097, event),
         "the template would not read back: 4097 events is more than an arena holds (4096)"},
    };
    for (const auto& [from, said] : past) {
        auto saved = templates::save_as_template(library, from, "Past");
        ASSERT_FALSE(saved) << saved->key;
        EXPECT_EQ(saved.error(), said);
    }
    EXPECT_EQ(files(), before);
}

TEST(EventsOfTemplates, WhatRefersToPositions)
{
    struct Case {
        const char* event;
        bool refers;
    };
    // The ids of the events that would be kept. Enabling or disabling one of these is no reference
    // to a position.
    std::vector<std::string> ids { "e1" };
    // Only text counts as a reference: a Zone of 5, a Door of true or a Throw of 3 names nothing.
    // Enabling e9 does count, because e9 is not among the kept ids.
    const Case cases[] = {
        { R"({"When":{"Zone":"z1"}})", true },
        { R"({"When":{"Variant":"v1"}})", true },
        { R"({"When":{"Zone":5}})", false },
        { R"({"When":{"Event":"Start"},"Do":[{"Enable":"e1"},{"Disable":"e1"}]})", false },
        { R"({"Do":[{"Enable":"e9"}]})", true },
        { R"({"Do":[{"Mark":"x"}]})", true },
        { R"({"Do":[{"Door":true,"Throw":3}]})", false },
        { R"({"Do":[{"Say":"hi"}]})", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(templates::event_refers_to_positions(parse_value(c.event), ids), c.refers);
    }
    // The same step that was harmless above now counts, since e1 is no longer kept. This is how
    // leaving out one event takes along those that enable it.
    EXPECT_TRUE(templates::event_refers_to_positions(parse_value(R"({"Do":[{"Enable":"e1"}]})"), {}));
}

} // namespace
