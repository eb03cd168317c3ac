// settings.json with its dock layout, the game server's password in the credential store, the training filters
// cache and the configuration folder: file texts to records, the write and re-read, and failures that keep the old
// file.
#include "tolvo-editor/services/files/cached_filters.h"
#include "tolvo-editor/services/files/folders.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/services/files/training_map_cache.h"

#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include "base/file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using editor::DockTab;
using editor::Group;
using editor::Layout;
using editor::Settings;
using platform::credentials::Entry;
using platform::credentials::StoreError;
using testing::HasSubstr;

// A credential store in memory that can be switched off, as without a session bus.
class MemoryStore : public platform::credentials::CredentialStore {
public:
    // Reading fails under either switch, writing and removing only when the store is not
    // available. That lets a test play a store that takes passwords but can't give them back.
    base::Result<std::optional<std::string>, StoreError> read(const Entry& entry) override
    {
        // Counted before the switches are looked at, so a refused attempt counts as well. The
        // tests that expect the store to be left alone rely on this.
        ++calls;
        if (!available || !readable)
            return base::unexpected(StoreError{"no session bus"});
        auto found = entries.find(entry.service + "/" + entry.account);
        // Nothing stored is a success without a value, not an error. The caller has to tell "there
        // is no password" from "the store couldn't be asked", as only the first allows it to treat
        // the password as absent.
        if (found == entries.end())
            return std::optional<std::string>();
        return std::optional(found->second);
    }
    base::Result<void, StoreError> write(const Entry& entry, const std::string& secret) override
    {
        ++calls;
        if (!available)
            return base::unexpected(StoreError{"no session bus"});
        entries[entry.service + "/" + entry.account] = secret;
        return {};
    }
    base::Result<void, StoreError> remove(const Entry& entry) override
    {
        ++calls;
        if (!available)
            return base::unexpected(StoreError{"no session bus"});
        // Erasing an entry that isn't there does nothing and still succeeds.
        entries.erase(entry.service + "/" + entry.account);
        return {};
    }
    // Looks straight into the map, past the switches and the call count, so a check works with the
    // store switched off and doesn't disturb the count it may be compared with.
    std::optional<std::string> password() const
    {
        // This must be the service and account the settings code uses, joined as in read().
        // Changing either name there would leave passwords already stored unfound.
        auto found = entries.find("tolvo-editor/game-server-password");
        return found == entries.end() ? std::nullopt : std::optional(found->second);
    }

    std::map<std::string, std::string> entries;
    bool available = true;
    // Matters only while `available` is true; with that off, reading fails anyway.
    bool readable = true;
    int calls = 0;
};

// Starts from the defaults and changes just what is named, so comparing with the result also
// checks that every other member kept its default.
Settings with(std::function<void(Settings&)> change)
{
    Settings settings;
    change(settings);
    return settings;
}

struct TextCase {
    const char* name;
    std::string text;
    std::optional<Settings> expected; // none: the file is refused
    const char* error = ""; // part of the refusal's text
};

// Three rules run through the table. A member left out keeps its default and an unknown one is
// skipped, with names told apart by case. A repeated member, a wrong type or a number out of range
// refuses the whole text, not just that member. Null is taken for texts that may be unset, such as
// `map`, but refuses the text for `weapon` and `left_width`.
const TextCase text_cases[] = {
    {"EmptyObject", "{}", Settings{}},
    {"OnlyMap", R"({"map": "de_mirage"})", with([](Settings& s) { s.map = "de_mirage"; })},
    {"WhiteSpaceAround", " \r\n\t{\"ao\": false}\r\n ", with([](Settings& s) { s.ao = false; })},
    {"NullTexts", R"({"cs2_root": null, "steam_id": null, "map": null, "arena": null})", Settings{}},
    {"SomeMembers",
     R"({"cs2_root": "/games/cs2", "steam_id": "76561198000000001", "hidden_layers": ["bot", "zone"],
         "texture_size": 2048, "local_port": 27016, "check_seed": 18446744073709551615, "mouse_sensitivity": 2})",
     with([](Settings& s) {
         s.cs2_root = "/games/cs2";
         s.steam_id = "76561198000000001";
         s.hidden_layers = {"bot", "zone"};
         s.texture_size = 2048;
         s.local_port = 27016;
         // This is 2^64 - 1. A double can't hold it and would round it to 2^64, so the seed has to
         // be read as a whole number all the way.
         s.check_seed = 18446744073709551615ull;
         // The file has a plain 2 without a decimal point: a whole number is accepted where a
         // float is kept.
         s.mouse_sensitivity = 2;
     })},
    {"UnknownMembersSkipped", R"({"zoom": [1, {"deep": null}], "map": "de_nuke", "Map": 5})",
     with([](Settings& s) { s.map = "de_nuke"; })},
    {"ValuesTheGuiNeverOffers", R"({"texture_size": 300, "autosave_secs": -5, "left_width": 5000})",
     with([](Settings& s) {
         // Parsing checks types and not sense, so these pass through as written and whoever uses
         // them has to cope with odd values.
         s.texture_size = 300;
         s.autosave_secs = -5;
         s.left_width = 5000;
     })},
    {"UnknownTabNamesDropped", R"({"dock": {"groups": [{"tabs": ["Throws", "Check", "arenas"], "active": 1}]}})",
     with([](Settings& s) { s.dock.groups = {Group{{DockTab::Check}, 1}}; })},
    {"DuplicateMember", R"({"map": "a", "map": "b"})", std::nullopt, "duplicate field `map`"},
    {"DuplicateInsideDock", R"({"dock": {"left_split": 0.5, "left_split": 0.6}})", std::nullopt,
     "duplicate field `left_split`"},
    {"FractionalTextureSize", R"({"texture_size": 1024.5})", std::nullopt, "expected u32"},
    {"NegativeTextureSize", R"({"texture_size": -1})", std::nullopt, "expected u32"},
    {"PortOutOfRange", R"({"local_port": 70000})", std::nullopt, "invalid value: integer `70000`, expected u16"},
    {"BooleanAsText", R"({"lighting": "true"})", std::nullopt, "expected a boolean"},
    {"NullNumber", R"({"left_width": null})", std::nullopt, "invalid type: unit value"},
    {"NullText", R"({"weapon": null})", std::nullopt, "invalid type: unit value"},
    {"TabsNotAList", R"({"dock": {"groups": [{"tabs": "Arenas"}]}})", std::nullopt, "invalid type"},
    {"NegativeActive", R"({"dock": {"groups": [{"tabs": [], "active": -1}]}})", std::nullopt, "expected u64"},
    {"NotAnObject", "[]", std::nullopt, "expected struct Settings"},
    {"ByteOrderMark", "\xEF\xBB\xBF{}", std::nullopt, ""},
    {"TextAfterTheValue", "{} x", std::nullopt, ""},
    {"TrailingComma", R"({"map": "a",})", std::nullopt, ""},
    {"Comment", "{} // settings", std::nullopt, ""},
};

// googletest finds this by the argument's type and prints the case's name in failure messages in
// place of the record's raw bytes.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class SettingsText : public testing::TestWithParam<TextCase> {};

TEST_P(SettingsText, ReadsAsExpected)
{
    const TextCase& c = GetParam();
    // parse() alone doesn't repair the layout. In the case with unknown tab names only Check is
    // left of three, yet `active` stays 1, past the end of its group; bringing it back in range is
    // left to load().
    auto read = editor::settings::parse(c.text);
    if (c.expected) {
        // An assertion and not an expectation: it ends the test before the next line takes a value
        // that isn't there.
        ASSERT_TRUE(read.has_value()) << read.error().to_string();
        EXPECT_EQ(*read, *c.expected);
    } else {
        ASSERT_FALSE(read.has_value());
        EXPECT_THAT(read.error().to_string(), HasSubstr(c.error));
    }
}

// The case names become part of the test names, so they must differ from one another and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, SettingsText, testing::ValuesIn(text_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LayoutCase {
    const char* name;
    // Pasted raw into a settings text, so it must be JSON by itself. Members it leaves out are
    // expected at their defaults.
    std::string dock; // the dock member's text
    Layout expected; // after the repair
};

// The default numbers repeat those of a fresh Layout. Cases that leave the splits out of their
// text depend on the two agreeing, so a change to Layout's defaults has to be made here as well.
Layout layout(std::vector<Group> groups, float left = 0.62f, float right = 0.55f, float bottom = 220)
{
    return Layout{std::move(groups), left, right, bottom};
}

// Both constants are read while the table below is being built, and a source file's globals are
// set up from top to bottom, so they must stay above it.
const Layout defaults;
const Group empty{};

// A repaired layout has five groups: further ones are cut off with their tabs, lacking ones are
// added empty. A tab stays only where it first appears. In the repeats case the fourth group loses
// Outline, seen in the first group, and its second Play; Play, Record and Check remain, and
// `active` 3 is brought down to 2, the last index. In an empty group `active` becomes 0. A tab
// found in no group is not put back.
const LayoutCase layout_cases[] = {
    {"SevenGroupsKeepFive",
     R"({"groups": [{"tabs": ["Arenas"]}, {}, {}, {}, {"tabs": ["Play"]}, {"tabs": ["Check"]}, {"tabs": ["Record"]}]})",
     layout({{{DockTab::Arenas}, 0}, empty, empty, empty, {{DockTab::Play}, 0}})},
    {"TwoGroupsGainThree", R"({"groups": [{"tabs": ["Outline"]}, {"tabs": ["Arenas", "Play"], "active": 1}]})",
     layout({{{DockTab::Outline}, 0}, {{DockTab::Arenas, DockTab::Play}, 1}, empty, empty, empty})},
    {"RepeatsKeepTheirFirstPlace",
     R"({"groups": [{"tabs": ["Outline", "Arenas"]}, {}, {"tabs": ["Properties"]},
                    {"tabs": ["Play", "Outline", "Record", "Play", "Check"], "active": 3}, {}]})",
     layout({{{DockTab::Outline, DockTab::Arenas}, 0}, empty, {{DockTab::Properties}, 0},
             {{DockTab::Play, DockTab::Record, DockTab::Check}, 2}, empty})},
    {"ActiveBeyondItsGroup", R"({"groups": [{"tabs": ["Arenas", "Check"], "active": 9}, {"active": 4}, {}, {}, {}]})",
     layout({{{DockTab::Arenas, DockTab::Check}, 1}, empty, empty, empty, empty})},
    {"LowSplitsAndHeight", R"({"left_split": 0.05, "right_split": -3, "bottom_height": 50})",
     layout(defaults.groups, 0.15f, 0.15f, 120)},
    {"HighSplitsAndHeight", R"({"left_split": 0.99, "right_split": 7, "bottom_height": 5000})",
     layout(defaults.groups, 0.85f, 0.85f, 600)},
    // Numbers beyond a 32-bit float read as infinite: the split goes to the middle, not to its nearer end.
    {"InfiniteSplitsAndHeight", R"({"left_split": 1e39, "right_split": -1e39, "bottom_height": 1e300})",
     layout(defaults.groups, 0.5f, 0.5f, 220)},
    {"OnlyLeftSplit", R"({"left_split": 0.3})", layout(defaults.groups, 0.3f)},
    {"ATabInNoGroupStaysOut", R"({"groups": [{"tabs": ["Arenas"]}, {}, {"tabs": ["Properties"]},
                                             {"tabs": ["Outline", "Play", "Record"]}, {}]})",
     layout({{{DockTab::Arenas}, 0}, empty, {{DockTab::Properties}, 0},
             {{DockTab::Outline, DockTab::Play, DockTab::Record}, 0}, empty})},
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class DockLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(DockLayout, IsRepairedOnLoad)
{
    const LayoutCase& c = GetParam();
    platform::testing::TempFolder temp;
    // The map beside the layout tells a repair from a refusal: a refused file would give all
    // defaults, and the map would be gone too.
    ASSERT_TRUE(base::write_file_atomic(temp.path() / "settings.json", R"({"map": "de_inferno", "dock": )" + c.dock + "}",
                                        "t").has_value());
    // Without a store the password plays no part, and the test never touches the credentials of
    // the machine it runs on.
    editor::settings::GamePassword password(nullptr);
    Settings loaded = editor::settings::load(temp.path(), password);
    // Finite values are held to their nearer limit, 0.15 to 0.85 for the splits and 120 to 600 for
    // the height: 0.05 becomes 0.15, 5000 becomes 600.
    EXPECT_EQ(loaded.dock, c.expected);
    EXPECT_EQ(loaded.map, "de_inferno"); // the rest of the file is used as read
}

INSTANTIATE_TEST_SUITE_P(Files, DockLayout, testing::ValuesIn(layout_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DockLayout, RepairLeavesTheDefaultsAndMendsNotANumber)
{
    Layout layout;
    // Repairing a sound layout must change nothing, or the defaults would shift with every load.
    editor::settings::repair_layout(layout);
    EXPECT_EQ(layout, Layout{});

    // JSON has no way to write this value, so it is tried on the function directly. Every
    // comparison with it is false, so holding it between two limits would let it through; it needs
    // a check of its own.
    layout.left_split = std::numeric_limits<float>::quiet_NaN();
    layout.right_split = std::numeric_limits<float>::infinity();
    layout.bottom_height = -std::numeric_limits<float>::infinity();
    editor::settings::repair_layout(layout);
    EXPECT_EQ(layout.left_split, 0.5f);
    EXPECT_EQ(layout.right_split, 0.5f);
    // Minus infinity goes to the default height and not to the lower limit of 120: a value that
    // isn't finite says nothing about which end was meant.
    EXPECT_EQ(layout.bottom_height, 220);
}

TEST(SettingsFile, MissingFileAndRefusedFilesGiveTheDefaults)
{
    platform::testing::TempFolder temp;
    editor::settings::GamePassword password(nullptr);
    // A folder that doesn't exist is the normal state of a first start and gives the defaults.
    EXPECT_EQ(editor::settings::load(temp.path() / "nowhere", password), Settings{});
    // Each text names de_nuke before or beside its fault, so a load that kept the part it had read
    // until then would differ from the defaults.
    for (const std::string text : {"\xEF\xBB\xBF{\"map\": \"de_nuke\"}", "{\"map\": \"de_nuke\", \"map\": \"x\"}",
                                   "{\"map\": \"de_nuke\"} {}", "{\"map\": \"de_nuke\", \"local_port\": 70000}"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(base::write_file_atomic(temp.path() / "settings.json", text, "t").has_value());
        EXPECT_EQ(editor::settings::load(temp.path(), password), Settings{});
        // A damaged file is copied aside, not moved, so both names hold the same text after the
        // load. The copy is replaced each time: in every round it has that round's text.
        EXPECT_EQ(
            base::read_file(temp.path() / "settings.json", test_file_limit).value(), text); // left for the next save
        // and kept aside, as the next save replaces it
        EXPECT_EQ(base::read_file(temp.path() / "settings.json.damaged", test_file_limit).value(), text);
    }
    fs::remove(temp.path() / "settings.json");
    // A folder in the file's place exists but can't be read as a file. That too ends in the
    // defaults and not in a failure.
    fs::create_directory(temp.path() / "settings.json");
    EXPECT_EQ(editor::settings::load(temp.path(), password), Settings{});
}

// A settings file far beyond any the editor writes is not read into memory: the defaults, and the file moved aside
// whole so that the next save does not destroy it.
TEST(SettingsFile, AnOversizedFileGivesTheDefaultsAndIsKeptAside)
{
    platform::testing::TempFolder temp;
    editor::settings::GamePassword password(nullptr);
    // Spaces after the value are valid JSON, so nothing but the size, 18 bytes over the limit, can
    // be the reason for refusing this text.
    const std::string text = "{\"map\": \"de_nuke\"}" + std::string(editor::settings::settings_file_limit, ' ');
    ASSERT_TRUE(base::write_file_atomic(temp.path() / "settings.json", text, "t").has_value());
    EXPECT_EQ(editor::settings::load(temp.path(), password), Settings{});
    // Unlike a damaged file of ordinary size, which stays where it is beside its copy, this one is
    // renamed.
    EXPECT_FALSE(fs::exists(temp.path() / "settings.json"));
    EXPECT_EQ(base::read_file(temp.path() / "settings.json.damaged", test_file_limit).value(), text);

    // At the limit it is read as usual.
    const std::string fits = "{\"map\": \"de_nuke\"}";
    ASSERT_TRUE(base::write_file_atomic(temp.path() / "settings.json",
                                        fits + std::string(editor::settings::settings_file_limit - fits.size(), ' '),
                                        "t").has_value());
    EXPECT_EQ(editor::settings::load(temp.path(), password).map, "de_nuke");
}

TEST(SettingsFile, WritesEveryMemberInOrderAndReadsItBack)
{
    platform::testing::TempFolder temp;
    // Neither of the two folders exists yet: write() has to make the whole path.
    const fs::path config = temp.path() / "made" / "TOLVOEditor";
    Settings settings = with([](Settings& s) {
        s.cs2_root = "/games/Counter-Strike Global Offensive";
        s.map = "de_mirage";
        s.arena_scope_all = false;
        s.hidden_layers = {"bot"};
        s.weapon = "weapon_m4a1";
        s.left_width = 301.5f;
        // Loading keeps a tab only at its first place. Were Check still in an earlier group, the
        // one put here would be dropped and the settings read back would differ, so the next line
        // takes the last tab out of group 3.
        s.dock.groups[4].tabs = {DockTab::Check};
        s.dock.groups[3].tabs.pop_back();
        s.dock.left_split = 0.4f;
        s.mouse_sensitivity = 0.1f;
        s.local_driver = "teleport";
        s.check_seed = 42;
    });
    editor::settings::GamePassword password(nullptr);
    ASSERT_TRUE(editor::settings::write(settings, config, password).has_value());
    // The text goes to this temporary first and is then renamed over the real file, so none may be
    // left after a good save.
    EXPECT_FALSE(fs::exists(config / "settings.json.tmp"));
    const std::string text = base::read_file(config / "settings.json", test_file_limit).value();
    // Unset texts are written as null and empty lists as [], not left out, so the file shows every
    // member. Their order is fixed.
    EXPECT_TRUE(text.starts_with("{\n  \"cs2_root\": \"/games/Counter-Strike Global Offensive\",\n"
                                 "  \"steam_id\": null,\n  \"map\": \"de_mirage\",\n  \"arena\": null,\n  \"arena_opening\": null,\n"
                                 "  \"arena_scope_all\": false,\n  \"hidden_layers\": [\n    \"bot\"\n  ],\n"
                                 "  \"folded_layers\": [],\n"))
        << text;
    EXPECT_THAT(text, HasSubstr("  \"left_width\": 301.5,\n  \"right_width\": 340.0,\n  \"dock\": {\n"
                                "    \"groups\": [\n      {\n        \"tabs\": [\n          \"Arenas\"\n        ],\n"
                                "        \"active\": 0\n      },\n      {\n        \"tabs\": [],\n"));
    // Floats are written with the fewest digits that give the same float back. Widened to a double
    // first, 0.4f would come out as 0.4000000059604645. Whole values keep a ".0".
    EXPECT_THAT(text, HasSubstr("    \"left_split\": 0.4,\n    \"right_split\": 0.55,\n    \"bottom_height\": 220.0\n"
                                "  },\n  \"mouse_sensitivity\": 0.1,\n"));
    // The text ends at the closing brace, without a line break.
    EXPECT_TRUE(text.ends_with("  \"local_stand_in\": false,\n  \"check_seed\": 42\n}")) << text;
    // An exact comparison, floats included: it holds only because the short digits read back to
    // the very same value.
    EXPECT_EQ(editor::settings::load(config, password), settings);

    // An unknown member read from the file is gone after the next save.
    ASSERT_TRUE(base::write_file_atomic(config / "settings.json", R"({"zoom": 3, "map": "de_nuke"})", "t").has_value());
    // The record has no place for members it doesn't know, so loading drops them and the save that
    // follows can't write them back.
    Settings read = editor::settings::load(config, password);
    ASSERT_TRUE(editor::settings::write(read, config, password).has_value());
    EXPECT_THAT(base::read_file(config / "settings.json", test_file_limit).value(), testing::Not(HasSubstr("zoom")));
    EXPECT_EQ(editor::settings::load(config, password).map, "de_nuke");
}

TEST(SettingsFile, AFailedSaveKeepsTheOldFile)
{
    platform::testing::TempFolder temp;
    editor::settings::GamePassword password(nullptr);
    ASSERT_TRUE(editor::settings::write(with([](Settings& s) { s.map = "de_old"; }), temp.path(), password).has_value());
    const std::string old = base::read_file(temp.path() / "settings.json", test_file_limit).value();

    // A temporary that cannot be written.
    fs::create_directory(temp.path() / "settings.json.tmp");
    // The folder just made sits where the temporary should go, so it can't be opened for writing
    // and the save fails before the rename.
    auto blocked = editor::settings::write(with([](Settings& s) { s.map = "de_new"; }), temp.path(), password);
    ASSERT_FALSE(blocked.has_value());
    EXPECT_EQ(base::read_file(temp.path() / "settings.json", test_file_limit).value(), old);
    // Cleared away so that the next two failures can come only from the values being saved.
    fs::remove(temp.path() / "settings.json.tmp");

    // A member that cannot be written: a number that is not finite, a folder that is not Unicode text.
    auto infinite = editor::settings::write(
        with([](Settings& s) { s.left_width = std::numeric_limits<float>::infinity(); }), temp.path(), password);
    // JSON has no infinity. Writing null in its place would be worse than failing, as the reader
    // refuses the whole file for a null width.
    ASSERT_FALSE(infinite.has_value());
    // The byte 0xff never occurs in UTF-8, so this path has no faithful form as JSON text.
    auto not_text = editor::settings::write(with([](Settings& s) { s.cs2_root = fs::path("/games/\xff"); }),
                                            temp.path(), password);
    ASSERT_FALSE(not_text.has_value());
    EXPECT_EQ(base::read_file(temp.path() / "settings.json", test_file_limit).value(), old);

    // A folder that cannot be made.
    ASSERT_TRUE(base::write_file_atomic(temp.path() / "plain", "x", "t").has_value());
    // "plain" is a file, so no folder can be made below it. The failure comes back as a result and
    // is not thrown.
    EXPECT_FALSE(editor::settings::write(Settings{}, temp.path() / "plain" / "config", password).has_value());
}

TEST(SettingsFile, ThePasswordLivesInTheCredentialStore)
{
    platform::testing::TempFolder temp;
    // The store is shared and outlives both blocks. Each block has its own GamePassword and stands
    // for one run of the editor, so what passes from the first to the second goes through the file
    // or the store.
    auto store = std::make_shared<MemoryStore>();
    {
        editor::settings::GamePassword password(store);
        Settings settings = editor::settings::load(temp.path(), password);
        settings.local_password = "rcon-secret";
        ASSERT_TRUE(editor::settings::write(settings, temp.path(), password).has_value());
    }
    // The member stays in the file but is blank once the store has taken the password.
    EXPECT_THAT(base::read_file(temp.path() / "settings.json", test_file_limit).value(),
        HasSubstr("\"local_password\": \"\","));
    EXPECT_EQ(store->password(), "rcon-secret");
    {
        editor::settings::GamePassword password(store);
        // The file has no password to give, so this value can only have come from the store.
        Settings settings = editor::settings::load(temp.path(), password);
        EXPECT_EQ(settings.local_password, "rcon-secret");
        // Saves that do not change the password leave the store alone.
        const int calls = store->calls;
        // GamePassword has to remember what the store holds: the count covers reads too, so it
        // can't ask again just to compare.
        ASSERT_TRUE(editor::settings::write(settings, temp.path(), password).has_value());
        EXPECT_EQ(store->calls, calls);
        // Clearing the password forgets the stored one.
        settings.local_password.clear();
        ASSERT_TRUE(editor::settings::write(settings, temp.path(), password).has_value());
        // The entry itself is removed; an empty password left in its place would fail here.
        EXPECT_EQ(store->password(), std::nullopt);
    }
}

TEST(SettingsFile, AnOlderFilesPasswordMovesIntoTheStore)
{
    platform::testing::TempFolder temp;
    ASSERT_TRUE(base::write_file_atomic(temp.path() / "settings.json", R"({"local_password": "old-secret"})", "t")
                    .has_value());
    auto store = std::make_shared<MemoryStore>();
    // The two places disagree on purpose, to show which of them wins.
    store->entries["tolvo-editor/game-server-password"] = "older-stored";
    editor::settings::GamePassword password(store);
    Settings settings = editor::settings::load(temp.path(), password);
    // The file's password was written while the store could not take it: it is the newer one.
    EXPECT_EQ(settings.local_password, "old-secret");
    // The file's password replaces the stored one in this save and leaves the file in the same
    // step, so from then on there is one copy.
    ASSERT_TRUE(editor::settings::write(settings, temp.path(), password).has_value());
    EXPECT_THAT(base::read_file(temp.path() / "settings.json", test_file_limit).value(),
        HasSubstr("\"local_password\": \"\","));
    EXPECT_EQ(store->password(), "old-secret");
}

TEST(SettingsFile, WithoutACredentialStoreThePasswordStaysInTheFile)
{
    platform::testing::TempFolder temp;
    auto store = std::make_shared<MemoryStore>();
    store->available = false;
    {
        editor::settings::GamePassword password(store);
        Settings settings = editor::settings::load(temp.path(), password);
        settings.local_password = "rcon-secret";
        // A store that can't be reached doesn't make the save fail: the password goes into the
        // file instead.
        ASSERT_TRUE(editor::settings::write(settings, temp.path(), password).has_value());
        // The store is not asked again in this run: each attempt could wait for its time-out.
        const int calls = store->calls;
        // Another member is changed, so the file has to be written anew. It must carry the
        // password again, although the store isn't asked.
        settings.local_host = "10.0.0.2";
        ASSERT_TRUE(editor::settings::write(settings, temp.path(), password).has_value());
        EXPECT_EQ(store->calls, calls);
    }
    EXPECT_THAT(base::read_file(temp.path() / "settings.json", test_file_limit).value(),
                HasSubstr("\"local_password\": \"rcon-secret\","));
    // With the password in plain text inside, the file may be read and written by its owner alone,
    // mode 0600.
    EXPECT_EQ(fs::status(temp.path() / "settings.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    {
        editor::settings::GamePassword password(store);
        EXPECT_EQ(editor::settings::load(temp.path(), password).local_password, "rcon-secret");
    }
    // Once the store is back the password moves there.
    store->available = true;
    // A new object is needed to see the store again, since the one that met a failure leaves it
    // alone for the rest of its run.
    editor::settings::GamePassword password(store);
    Settings settings = editor::settings::load(temp.path(), password);
    ASSERT_TRUE(editor::settings::write(settings, temp.path(), password).has_value());
    // No change by the player is needed for the move: an ordinary load and save take the password
    // out of the file.
    EXPECT_EQ(store->password(), "rcon-secret");
    EXPECT_THAT(base::read_file(temp.path() / "settings.json", test_file_limit).value(),
        HasSubstr("\"local_password\": \"\","));
}

TEST(SettingsFile, AStoreThatCouldNotBeReadKeepsItsPassword)
{
    platform::testing::TempFolder temp;
    auto store = std::make_shared<MemoryStore>();
    store->entries["tolvo-editor/game-server-password"] = "kept";
    // Reads fail while writes and removals would work. This is the case in which a careless save
    // could do harm.
    store->readable = false;
    editor::settings::GamePassword password(store);
    Settings settings = editor::settings::load(temp.path(), password);
    EXPECT_EQ(settings.local_password, "");
    ASSERT_TRUE(editor::settings::write(settings, temp.path(), password).has_value());
    // The settings hold no password, just as after the player has cleared it. Removing the entry
    // is right only if the stored password was known, and here it never was, so it has to stay.
    EXPECT_EQ(store->password(), "kept");
}

TEST(SettingsFile, ToggleLayer)
{
    std::vector<std::string> layers = {"zone", "bot", "wall"};
    // A name in the list is taken out and the others keep their order; a name not in it goes to
    // the end. Case counts, so "Bot" below is a second name beside "bot" and both are added.
    editor::settings::toggle_layer(layers, "bot");
    EXPECT_EQ(layers, (std::vector<std::string>{"zone", "wall"}));
    editor::settings::toggle_layer(layers, "Bot");
    editor::settings::toggle_layer(layers, "bot");
    EXPECT_EQ(layers, (std::vector<std::string>{"zone", "wall", "Bot", "bot"}));
}

TEST(EditorFolders, ConfigurationAndCacheFiles)
{
    platform::testing::TempFolder temp;
    platform::testing::ScopedEnv env;
    env.set("APPDATA", (temp.path() / "Roaming").string());
    // Answers for this one variable and for nothing else. The system's folders are looked up in
    // the real environment, which is why the test sets those variables with `env`.
    auto lookup = [](std::optional<std::string> value) {
        return [value](std::string_view name) { return name == "TOLVO_EDITOR_CONFIG" ? value : std::nullopt; };
    };
    EXPECT_EQ(editor::settings::config_dir(lookup("/srv/editor")).value(), fs::path("/srv/editor"));
    // The editor's own folder name is added to a system folder, but not to a folder the player
    // chose.
    EXPECT_EQ(editor::settings::config_dir(lookup(std::nullopt)).value(), temp.path() / "Roaming" / "TOLVOEditor");
    // APPDATA and XDG_CONFIG_HOME are taken away first, as the machine running the tests may have
    // them set and HOME would then not be used.
    env.unset("APPDATA").unset("XDG_CONFIG_HOME").set("HOME", (temp.path() / "home").string());
    EXPECT_EQ(editor::settings::config_dir(lookup(std::nullopt)).value(),
              temp.path() / "home" / ".config" / "TOLVOEditor");
    // The player's choice stands as it is, even empty or relative.
    for (const char* chosen : {"", "editor", "./editor", "../editor", "~/editor"})
        EXPECT_EQ(editor::settings::config_dir(lookup(chosen)).value(), fs::path(chosen)) << chosen;
    // No folder found is no folder, not the working directory's: no home and no XDG folder.
    env.unset("HOME").unset("USERPROFILE");
    EXPECT_EQ(editor::settings::config_dir(lookup(std::nullopt)).error(),
              "no application data folder: none of APPDATA, XDG_CONFIG_HOME, HOME is set");

    // Each channel has a file of its own, so switching channels can't bring up the filters kept
    // for another. The dev channel is written out as "development".
    EXPECT_EQ(editor::settings::filters_cache_path("/c", editor::Channel::dev), "/c/training-filters-development.json");
    EXPECT_EQ(editor::settings::filters_cache_path("/c", editor::Channel::nightly), "/c/training-filters-nightly.json");
    EXPECT_EQ(editor::settings::filters_cache_path("/c", editor::Channel::stable), "/c/training-filters-stable.json");
}

editor::CachedFilters sample_filters()
{
    editor::CachedFilters cache;
    // The tag has quotes inside, as HTTP entity tags do, so writing it also tests the escaping.
    cache.etag = "W/\"17\"";
    cache.filters.maps = {{"de_mirage", "Mirage", 3, 12, 40}};
    cache.filters.categories = {{"aim", "Aim"}};
    cache.filters.tags = {{"awp", "AWP"}, {"rifle", "Rifle"}};
    cache.filters.blocked = {"de_old"};
    return cache;
}

TEST(TrainingFiltersCache, FileTextsToResults)
{
    // All six lists, each empty: the least a cache must have to be used. The case with only `maps`
    // shows that a list left out refuses the cache.
    const std::string filters = R"("filters": {"maps": [], "categories": [], "tags": [], "grenades": [],
                                   "techniques": [], "blocked": []})";
    struct Case {
        const char* name;
        std::string text;
        bool used;
    };
    // The tag may be null or left out, and unknown members are skipped. The version must be there
    // and be the number 1, so a cache in another form is ignored and not misread. The oversized
    // text is otherwise good, and only its length speaks against it.
    const Case cases[] = {
        {"Good", "{\"version\": 1, \"etag\": null, " + filters + "}", true},
        {"NoEtag", "{\"version\": 1, " + filters + "}", true},
        {"UnknownMember", "{\"version\": 1, \"later\": [1], " + filters + "}", true},
        {"Version2", "{\"version\": 2, \"etag\": null, " + filters + "}", false},
        {"NoVersion", "{\"etag\": null, " + filters + "}", false},
        {"NoFilters", R"({"version": 1, "etag": null})", false},
        {"FiltersMissingAList", R"({"version": 1, "filters": {"maps": []}})", false},
        {"Duplicate", "{\"version\": 1, \"version\": 1, " + filters + "}", false},
        {"WrongType", "{\"version\": \"1\", " + filters + "}", false},
        {"ByteOrderMark", "\xEF\xBB\xBF{\"version\": 1, " + filters + "}", false},
        {"Oversized", "{\"version\": 1, " + filters + "}" + std::string(editor::settings::cache_file_limit, ' '), false},
    };
    platform::testing::TempFolder temp;
    const fs::path file = temp.path() / "training-filters-nightly.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(base::write_file_atomic(file, c.text, "t").has_value());
        EXPECT_EQ(editor::settings::load_cached_filters(file).has_value(), c.used);
    }
    EXPECT_THAT(editor::settings::parse_cached_filters("[]").error().to_string(), HasSubstr("struct CachedFilters"));
    // No file and an unusable file look the same to the caller: there is no cache.
    EXPECT_FALSE(editor::settings::load_cached_filters(temp.path() / "missing.json").has_value());
}

TEST(TrainingFiltersCache, WritesAndReadsBack)
{
    platform::testing::TempFolder temp;
    // The folder "new" doesn't exist yet; saving has to make it.
    const fs::path file = temp.path() / "new" / "training-filters-nightly.json";
    const editor::CachedFilters cache = sample_filters();
    ASSERT_TRUE(editor::settings::save_cached_filters(file, cache).has_value());
    EXPECT_EQ(editor::settings::load_cached_filters(file), cache);
    const std::string text = base::read_file(file, test_file_limit).value();
    EXPECT_TRUE(text.starts_with("{\n  \"version\": 1,\n  \"etag\": \"W/\\\"17\\\"\",\n  \"filters\": {\n"
                                 "    \"maps\": [\n      {\n        \"id\": \"de_mirage\",\n        \"label\": \"Mirage\",\n"
                                 "        \"official_sets\": 3,\n        \"community_sets\": 12,\n        \"zeduvas\": 40\n"))
        << text;
    EXPECT_TRUE(text.ends_with("    \"blocked\": [\n      \"de_old\"\n    ]\n  }\n}")) << text;

    // A write that fails before the rename leaves the old cache, which is still read.
    fs::create_directory(temp.path() / "new" / "training-filters-nightly.json.tmp");
    editor::CachedFilters other = cache;
    // The copy differs from the cache only in its tag, which is enough for the last comparison to
    // notice if the failed write had got through.
    other.etag.reset();
    auto failed = editor::settings::save_cached_filters(file, other);
    ASSERT_FALSE(failed.has_value());
    EXPECT_FALSE(editor::settings::to_string(failed.error()).empty());
    EXPECT_EQ(editor::settings::load_cached_filters(file), cache);
}

// Each file the editor keeps, written at the most its reader takes, reads back; one byte more is refused as it is
// written and the file before stays. Each is made of one text of a given length, where the fields take any length.
TEST(EditorFiles, AtTheirLargestTheyReadBackAndOneByteMoreIsRefused)
{
    struct Case {
        const char* name;
        std::uintmax_t limit;
        std::function<std::string(std::size_t)> text;             // the file's text with a field of that length
        std::function<bool(const fs::path&, std::size_t)> write;  // the writer's verdict
        std::function<bool(const fs::path&, std::size_t)> reads;  // read back as written
    };
    // The lambdas in the table hold this by reference, so it must be declared before them and
    // outlive the loop.
    editor::settings::GamePassword password(nullptr);
    // The letter takes one byte and needs no escape in JSON, so each step of n makes the file
    // exactly one byte longer. The sizes reckoned below depend on that.
    auto settings_of = [](std::size_t n) { return with([n](Settings& s) { s.local_host = std::string(n, 'h'); }); };
    auto maps_of = [](std::size_t n) {
        editor::training_maps::Cache cache;
        cache.entries.push_back({"/packs/a.vpk", 10, 20, std::string(n, 'e')});
        return cache;
    };
    // The training filters' cache is not among them: every text and list of the service's filters is held to what its
    // reader keeps, far below the file's limit, so that no filters file reaches it.
    const Case cases[] = {
        {"settings.json", editor::settings::settings_file_limit,
         [&](std::size_t n) { return editor::settings::to_text(settings_of(n)).value(); },
         [&](const fs::path& folder, std::size_t n) {
             return editor::settings::write(settings_of(n), folder, password).has_value();
         },
         [&](const fs::path& folder, std::size_t n) {
             // Compared with the whole record: a load that refused the file would give the
             // defaults, whose host is not this long text.
             return editor::settings::load(folder, password) == settings_of(n);
         }},
        {"training maps", editor::settings::cache_file_limit,
         [&](std::size_t n) { return editor::training_maps::cache_text(maps_of(n)).value(); },
         [&](const fs::path& folder, std::size_t n) {
             return editor::training_maps::store_cache(folder / "maps.json", maps_of(n)).has_value();
         },
         [&](const fs::path& folder, std::size_t n) {
             return editor::training_maps::load_cache(folder / "maps.json") == maps_of(n);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempFolder temp;
        // The size with an empty field is all that surrounds the text, and the limit less that is
        // the longest field that fits. With a limit of 1000 and 400 bytes around it, 600 letters
        // fill the file exactly and 601 are refused.
        const std::size_t rest = c.text(0).size();
        const std::size_t largest = static_cast<std::size_t>(c.limit) - rest;
        // Checks the reckoning itself, so that the outcomes below can be put down to the limit.
        ASSERT_EQ(c.text(largest).size(), c.limit);
        ASSERT_TRUE(c.write(temp.path(), largest));
        EXPECT_TRUE(c.reads(temp.path(), largest));
        // The writer must refuse what its own reader would not take. Otherwise the save would seem
        // to succeed and its contents would be lost at the next load.
        EXPECT_FALSE(c.write(temp.path(), largest + 1));
        EXPECT_TRUE(c.reads(temp.path(), largest)) << "the file before stays";
    }
}

} // namespace
