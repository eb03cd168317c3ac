// Training maps: the synthetic Workshop item read into zeduvas, spawns, hints, rules, a brief and the summary of
// what stays unread; the rules of chains, teleports, hint words, grenade names and orders; the console report; and
// the import's choices and the arenas it makes (checked by the strict arena reader).
#include "tolvo-editor/imports/maplogic.h"
#include "tolvo-editor/imports/training_import.h"
#include "tolvo-editor/imports/training_report.h"

#include "arena-format/document.h"
#include "base/json/writer.h"
#include "platform/tests/temp_folder.h"
#include "tools/cs2_files/training_map.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

namespace fs = std::filesystem;
using editor::maplogic::FoundZeduva;
using editor::maplogic::TrainingMapReading;

std::vector<std::string> known()
{
    return {editor::maplogic::official_maps().begin(), editor::maplogic::official_maps().end()};
}

TrainingMapReading read_item(const fs::path& package, std::string_view title)
{
    auto maps = assets::workshop::read_workshop_map(package);
    if (!maps || maps->size() != 1) {
        ADD_FAILURE() << (maps ? "maps: " + std::to_string(maps->size()) : editor::training::error_text(maps.error()));
        return {};
    }
    return editor::maplogic::read_training_map(maps->front(), title, known());
}

assets::workshop::WorkshopMapContent map_of(std::vector<cs2_files::TrainingEntity> entities, std::string name = "x")
{
    assets::workshop::WorkshopMapContent map;
    map.name = std::move(name);
    platform::testing::TempFolder temp;
    cs2_files::TrainingMapOptions options;
    options.map = map.name;
    options.entities = std::move(entities);
    options.config.clear();
    auto maps = assets::workshop::read_workshop_map(cs2_files::write_training_item(temp.path(), "1", "t", options));
    if (!maps || maps->empty()) {
        ADD_FAILURE() << "the package did not read";
        return map;
    }
    return maps->front();
}

cs2_files::TrainingEntity button(std::string name, std::array<float, 3> at, std::string commands)
{
    return {"func_button", std::move(name), at, std::nullopt, std::nullopt, {{"OnPressed", "cmd", "Command", std::move(commands), 0}}};
}

cs2_files::TrainingEntity command_entity()
{
    return {"point_clientcommand", "cmd", {0, 0, 0}, std::nullopt, std::nullopt, {}};
}

TEST(TrainingMap, TheSyntheticItemIsReadIntoZeduvasSpawnsHintsAndRules)
{
    platform::testing::TempFolder temp;
    const fs::path package = cs2_files::write_training_item(temp.path(), "3141592653", "Smokes for practice");
    const TrainingMapReading reading = read_item(package, "Smokes for practice");

    std::vector<std::string> names, grenades, techniques;
    for (const FoundZeduva& z : reading.zeduvas) {
        names.push_back(z.name);
        grenades.push_back(z.grenade);
        techniques.push_back(z.technique);
    }
    // Ordered by grenade kind: smoke, flash, molotov (an incendiary for the CT side the map sets).
    EXPECT_EQ(names, (std::vector<std::string>{"Smoke: Window Smoke", "Flash 1", "Molotov: b site molly"}));
    EXPECT_EQ(grenades, (std::vector<std::string>{"weapon_smokegrenade", "weapon_flashbang", "weapon_incgrenade"}));
    EXPECT_EQ(techniques, (std::vector<std::string>{"Jump", "Stand", "RunJump"}));
    ASSERT_EQ(reading.zeduvas.size(), 3u);
    EXPECT_EQ(reading.zeduvas[0].stand, (std::array<double, 3>{512, -256, 64}));
    EXPECT_DOUBLE_EQ(reading.zeduvas[0].pitch, -12.5);
    EXPECT_DOUBLE_EQ(reading.zeduvas[0].yaw, 90);
    EXPECT_EQ(reading.zeduvas[1].notes,
              (std::vector<std::string>{"no hint on the map: thrown standing", "no name on the map"}));
    EXPECT_EQ(reading.zeduvas[2].hint, std::optional<std::string>("Run + Jumpthrow"));

    ASSERT_EQ(reading.spawns.size(), 1u);
    EXPECT_DOUBLE_EQ(reading.spawns[0].yaw, 90);
    ASSERT_EQ(reading.hint_zones.size(), 1u);
    EXPECT_EQ(reading.hint_zones[0].text, "Watch out for the AWP");
    EXPECT_EQ(reading.hint_zones[0].min, (std::array<double, 3>{1968, 1968, -36}));
    EXPECT_EQ(reading.map_guess, std::optional<std::string>("de_mirage"));
    EXPECT_EQ(reading.team, std::optional<std::string>("CT"));
    EXPECT_EQ(reading.ammo, std::optional<std::string>("InfiniteClip"));
    EXPECT_EQ(reading.armor, std::nullopt);
    EXPECT_EQ(reading.auto_bhop, std::optional<bool>(true));
    EXPECT_EQ(reading.brief, std::optional<std::string>("Welcome to the smoke trainer"));

    std::vector<std::pair<std::string, std::uint64_t>> summary;
    for (const auto& line : reading.summary)
        summary.emplace_back(line.text, line.count);
    const std::vector<std::pair<std::string, std::uint64_t>> expected = {
        {"the map's own menu: buttons, volumes, signs and hints that only work on the map itself", 1},
        {"server settings the map makes at start (sv_cheats, mp_roundtime): an arena sets its own", 2},
        {"other logic this version does not read: math_counter \u00d72, info_player_terrorist, logic_timer", 4},
        {"teleports with no grenade: spawns are taken only from a map with no zeduvas", 1},
    };
    EXPECT_EQ(summary, expected);
}

TEST(TrainingMap, TeleportsInTheirChains)
{
    // setang before setpos; a teleport reached from two buttons; a grenade handed out after the teleport; a
    // position without aim; a setpos behind a random case.
    auto map = map_of({
        command_entity(),
        button("a", {0, 0, 0}, "setang 10 20 0; setpos 100 0 0; use weapon_smokegrenade"),
        button("b", {0, 50, 0}, "use weapon_smokegrenade; setpos 100.5 0 0; setang 10 20.05 0"),
        button("c", {0, 100, 0}, "setpos 0 0 0; setang 0 0 0"),
        {"func_button", "d", {0, 150, 0}, std::nullopt, std::nullopt, {{"OnPressed", "case", "PickRandom", "", 0}}},
        {"logic_case", "case", {0, 0, 0}, std::nullopt, std::nullopt,
         {{"OnCase01", "cmd", "Command", "slot7; setpos 900 900 0", 0}, {"OnCase02", "cmd", "Command", "setang 1 45 0", 0}}},
        button("e", {0, 200, 0}, "slot6; setpos 700 0 0"),
        button("f", {0, 250, 0}, "use weapon_flashbang; setpos 0 500 0; setang 0 nan 0"),
    });
    const TrainingMapReading reading = editor::maplogic::read_training_map(map, "", known());
    ASSERT_EQ(reading.zeduvas.size(), 1u);
    EXPECT_EQ(reading.zeduvas[0].grenade, "weapon_smokegrenade");
    // Spawns: the plain teleport (aimed 0), the random one that the random setang then faced.
    ASSERT_EQ(reading.spawns.size(), 2u);
    EXPECT_DOUBLE_EQ(reading.spawns[1].x, 900);
    EXPECT_DOUBLE_EQ(reading.spawns[1].yaw, 45);
    bool stand_spot_line = false;
    for (const auto& line : reading.summary)
        if (line.text == "teleports with a grenade and no aim: a stand spot alone is not a zeduva")
            stand_spot_line = line.count == 2; // the HE at 700 and the flash whose aim did not read
    EXPECT_TRUE(stand_spot_line);
}

TEST(TrainingMap, ChainsStopAtTheirLimit)
{
    // A relay that triggers itself and two relays that trigger each other: loops end at visited entities; a fan of
    // 5000 targets is cut at 4096 events and reported once.
    std::vector<cs2_files::TrainingEntity> entities{command_entity()};
    entities.push_back({"func_button", "", {0, 0, 0}, std::nullopt, std::nullopt, {{"OnPressed", "loop", "Trigger", "", 0}}});
    entities.push_back({"logic_relay", "loop", {0, 0, 0}, std::nullopt, std::nullopt,
                        {{"OnTrigger", "loop", "Trigger", "", 0}, {"OnTrigger", "cmd", "Command", "setpos 1 2 3; setang 0 0 0; slot8", 0}}});
    entities.push_back({"func_button", "", {0, 0, 0}, std::nullopt, std::nullopt, {{"OnPressed", "fan*", "Trigger", "", 0}}});
    for (int i = 0; i < 5000; ++i)
        entities.push_back({"logic_relay", "fan" + std::to_string(i), {0, 0, 0}, std::nullopt, std::nullopt, {}});
    const TrainingMapReading reading = editor::maplogic::read_training_map(map_of(std::move(entities)), "", known());
    EXPECT_EQ(reading.zeduvas.size(), 1u);
    std::uint64_t truncated = 0;
    for (const auto& line : reading.summary)
        if (line.text == "chains too long to follow to their end: each was read up to 4096 inputs")
            truncated = line.count;
    EXPECT_EQ(truncated, 1u);
}

TEST(TrainingMap, HintWordsCommandsNamesAndOrders)
{
    struct Hint {
        const char* text;
        const char* movement;
        double eye;
        std::optional<std::string> click;
        bool understood;
    };
    const Hint hints[] = {
        {"_jumpthrow_", "Jump", 64, std::nullopt, true},
        {"Run + Jumpthrow", "RunJump", 64, std::nullopt, true},
        {"Right click", "Stand", 64, "Right", true},
        {"left and right click", "Stand", 64, "Both", true},
        {"Crouch throw", "Stand", 46, std::nullopt, true},
        {"Left", "Stand", 64, std::nullopt, false},
        {"Shift jump", "Jump", 64, std::nullopt, false},
        {"Jumpthrow with W", "Jump", 64, std::nullopt, false},
        {"", "Stand", 64, std::nullopt, true},
    };
    for (const Hint& h : hints) {
        SCOPED_TRACE(h.text);
        const auto t = editor::maplogic::parse_throw_hint(h.text);
        EXPECT_EQ(t.movement, h.movement);
        EXPECT_EQ(t.eye_height, h.eye);
        EXPECT_EQ(t.click, h.click);
        EXPECT_EQ(t.understood, h.understood);
    }

    auto commands = editor::maplogic::split_console_commands("say \"a;b\"; sv_cheats 1;; \"\"", 2);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].name, "say");
    EXPECT_EQ(commands[0].args, std::vector<std::string>{"a;b"});
    EXPECT_EQ(commands[1].name, "sv_cheats");
    EXPECT_EQ(commands[2].name, "");
    EXPECT_EQ(commands[1].time, 2.0f);
    // White space beyond ASCII separates words too, outside quotes only.
    commands = editor::maplogic::split_console_commands("setpos\u00a01\u20032 3;say \"a\u00a0b\"", 0);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].name, "setpos");
    EXPECT_EQ(commands[0].args, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(commands[1].args, std::vector<std::string>{"a\u00a0b"});

    using editor::maplogic::MapCommand;
    EXPECT_EQ(editor::maplogic::grenade_of_command(MapCommand{"slot10", {}}), std::optional<std::string>("weapon_molotov"));
    EXPECT_EQ(editor::maplogic::grenade_of_command(MapCommand{"use", {"Weapon_Smokegrenade"}}),
              std::optional<std::string>("weapon_smokegrenade"));
    EXPECT_EQ(editor::maplogic::grenade_of_command(MapCommand{"use", {"weapon_knife"}}), std::nullopt);
    EXPECT_EQ(editor::maplogic::grenade_display_name("weapon_incgrenade"), "Molotov");

    std::vector<std::string> sorted{"Smoke 10", "Smoke 9", "Smoke 009"};
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return editor::maplogic::natural_order(a, b) < 0; });
    EXPECT_EQ(sorted, (std::vector<std::string>{"Smoke 009", "Smoke 9", "Smoke 10"}));
    // Letters beyond ASCII compare in lower case too: É and é are one letter, so the next letter decides.
    EXPECT_GT(editor::maplogic::natural_order("\u00c9b", "\u00e9a"), 0);
    EXPECT_LT(editor::maplogic::natural_order("\u00c9a 2", "\u00e9a 10"), 0);
    FoundZeduva decoy, he;
    decoy.grenade = "weapon_decoy";
    decoy.name = "A";
    he.grenade = "weapon_hegrenade";
    he.name = "Z";
    EXPECT_TRUE(editor::maplogic::zeduva_before(he, decoy));

    auto words = editor::maplogic::split_words("dust 2");
    std::vector<std::string> all = words;
    editor::maplogic::word_pairs(all, words, 2);
    EXPECT_EQ(all, (std::vector<std::string>{"dust", "2", "dust2"}));
    EXPECT_TRUE(editor::maplogic::split_words("?!.").empty());
    // Punctuation, symbols and spaces beyond ASCII separate words as ASCII punctuation does; letters and numbers of
    // any script stay inside them.
    const std::pair<const char*, std::vector<std::string>> texts[] = {
        {"mirage\u2122 \u2013 smokes", {"mirage", "smokes"}},
        {"it\u2019s\u00a0a\u2014test\u2026", {"it", "s", "a", "test"}},
        {"\u00abnuke\u00bb \u2605 \U0001F525 b", {"nuke", "b"}},
        {"caf\u00e9 \u0434\u043e\u043c \u00bd", {"caf\u00e9", "\u0434\u043e\u043c", "\u00bd"}},
        {"a\u3001b\uff01c", {"a", "b", "c"}},
    };
    for (const auto& [text, expected] : texts)
        EXPECT_EQ(editor::maplogic::split_words(text), expected) << text;
    EXPECT_EQ(editor::maplogic::clean_text(" \x01hi\x7f there \t"), "hi there");

    std::string out, word = "WINDOW";
    editor::maplogic::push_title_word(word, out);
    word = "CT";
    editor::maplogic::push_title_word(word, out);
    EXPECT_EQ(out, "WindowCT");
    EXPECT_TRUE(word.empty());
    // Letters beyond ASCII lower by their Unicode mapping; the first keeps its capital.
    for (const auto& [given, titled] : std::vector<std::pair<std::string, std::string>>{
             {"ÉTÉS", "Étés"}, {"ŁÓDŹ", "Łódź"}, {"ΣΠΑΡΤΗ", "Σπαρτη"}, {"МОСКВА", "Москва"}, {"ÀB", "ÀB"}}) {
        out.clear();
        word = given;
        editor::maplogic::push_title_word(word, out);
        EXPECT_EQ(out, titled) << given;
    }
    using Run = editor::maplogic::TextRun;
    EXPECT_EQ(editor::maplogic::digit_runs("a12b"), (std::vector<Run>{{false, "a"}, {true, "12"}, {false, "b"}}));
    EXPECT_EQ(editor::maplogic::digit_runs("007"), (std::vector<Run>{{true, "007"}}));
    EXPECT_TRUE(editor::maplogic::digit_runs("").empty());
    std::vector<std::string> line{"SETPOS", "1", "2"};
    std::vector<editor::maplogic::MapCommand> pushed;
    editor::maplogic::push_command(0.5f, line, pushed);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].name, "setpos");
    std::vector<std::string> accented{"ÉCRAN", "A"};
    std::vector<editor::maplogic::MapCommand> lowered;
    editor::maplogic::push_command(0, accented, lowered);
    ASSERT_EQ(lowered.size(), 1u);
    EXPECT_EQ(lowered[0].name, "écran");
    EXPECT_EQ(pushed[0].args, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(line.empty());
    editor::maplogic::push_command(0, line, pushed);
    EXPECT_EQ(pushed.size(), 1u);

    // The title guesses the map when the name does not.
    auto map = map_of({command_entity(), button("a", {0, 0, 0}, "slot8; setpos 1 1 1; setang 0 0 0")}, "training_x");
    EXPECT_EQ(editor::maplogic::read_training_map(map, "Dust 2 training", known()).map_guess,
              std::optional<std::string>("de_dust2"));
    EXPECT_EQ(editor::maplogic::read_training_map(map, "Mirage\u2122 smokes", known()).map_guess,
              std::optional<std::string>("de_mirage"));
}

TEST(TrainingMap, TheReportOfAPackage)
{
    platform::testing::TempFolder temp;
    const fs::path package = cs2_files::write_training_item(temp.path(), "3141592653", "Smokes for practice");
    auto report = editor::training::read_training_map(package);
    ASSERT_TRUE(report) << report.error();
    const std::string expected =
        "Smokes for practice (mf_smokes_mirage): plays on Mirage \u00b7 3 zeduvas \u00b7 1 spawns \u00b7 1 hint zones\n"
        "  Smoke: Window Smoke \u00b7 smokegrenade \u00b7 Jump \u00b7 at 512.00 -256.00 64.00, aim -12.50 90.00\n"
        "  Flash 1 \u00b7 flashbang \u00b7 Stand \u00b7 \u25d0 no hint on the map: thrown standing \u00b7 \u25d0 no name on "
        "the map \u00b7 at 300.00 300.00 0.00, aim 5.00 -90.00\n"
        "  Molotov: b site molly \u00b7 incgrenade \u00b7 RunJump \u00b7 at -100.00 50.00 10.00, aim 0.00 180.00\n"
        "  player: PlayerFound { team: Some(\"CT\"), armor: None, ammo: Some(\"InfiniteClip\"), auto_bhop: Some(true) }\n"
        "  brief: Welcome to the smoke trainer\n"
        "  left out (1): the map's own menu: buttons, volumes, signs and hints that only work on the map itself\n"
        "  left out (2): server settings the map makes at start (sv_cheats, mp_roundtime): an arena sets its own\n"
        "  left out (4): other logic this version does not read: math_counter \u00d72, info_player_terrorist, logic_timer\n"
        "  left out (1): teleports with no grenade: spawns are taken only from a map with no zeduvas\n";
    EXPECT_EQ(*report, expected);

    // Outside a Steam library the file's stem names the pack; a missing file is the reader's error.
    const fs::path loose = temp.path() / "loose.vpk";
    fs::copy_file(package, loose);
    report = editor::training::read_training_map(loose);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->starts_with("loose (mf_smokes_mirage): ")) << *report;
    EXPECT_FALSE(editor::training::read_training_map(temp.path() / "missing.vpk"));
}

TEST(TrainingMap, TheImportsChoicesAndArenas)
{
    platform::testing::TempFolder temp;
    const fs::path package = cs2_files::write_training_item(temp.path(), "3141592653", "Smokes for practice");
    editor::training::TrainingImportState state;
    EXPECT_EQ(editor::training::training_import_request(state).error(), "Pick a training map first.");
    state.picked_id = "3141592653";
    state.picked_title = "Smokes for practice";
    editor::training::set_training_reading(state, read_item(package, state.picked_title));
    // The flash has neither a name nor a hint on the map: it starts unticked.
    EXPECT_EQ(state.ticks, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(state.with_player_settings);
    EXPECT_EQ(state.plays_on, std::optional<std::string>("de_mirage"));
    EXPECT_EQ(state.set_name, "Smokes for practice");
    state.names[0] = "  ";
    state.with_hints = true;
    state.with_brief = true;

    auto import = editor::training::training_import_request(state);
    ASSERT_TRUE(import) << import.error();
    ASSERT_EQ(import->picked.size(), 2u);
    EXPECT_EQ(import->picked[0].second, "Smoke: Window Smoke"); // a blank name falls back to the map's
    // No floor check: each zeduva stands where the map puts it.
    std::vector<std::optional<std::array<double, 3>>> floors;
    for (const auto& zeduva : state.reading->zeduvas)
        floors.emplace_back(zeduva.stand);
    const auto arenas = editor::training::build_training_arenas(*import, floors);
    ASSERT_EQ(arenas.size(), 2u);
    for (const auto& arena : arenas) {
        auto text = base::json::to_text(arena);
        ASSERT_TRUE(text);
        auto checked = arena::read_document(*text);
        EXPECT_TRUE(checked) << (checked ? "" : checked.error().front()) << "\n" << *text;
    }
    const std::string second = *base::json::to_text(arenas[1]);
    EXPECT_NE(second.find(R"("ThrowYaw":-180)"), std::string::npos) << second;
    EXPECT_NE(second.find(R"("Source":{"Kind":"WorkshopMap","Id":"3141592653","Title":"Smokes for practice"})"), std::string::npos);
    EXPECT_NE(second.find(R"("Brief":"Welcome to the smoke trainer")"), std::string::npos);
    EXPECT_NE(second.find(R"("Team":"CT")"), std::string::npos);
    // The far hint goes to the nearest zeduva's arena (the smoke's) with its event row.
    const std::string first = *base::json::to_text(arenas[0]);
    EXPECT_NE(first.find(R"({"Id":"e1","When":{"Event":"ZoneEntered","Zone":)"), std::string::npos) << first;
    EXPECT_NE(first.find(R"("Do":[{"Hud":"Watch out for the AWP"}])"), std::string::npos);
    EXPECT_EQ(second.find("Watch out"), std::string::npos);

    // A floor check made against the chosen map leaves out what it finds no floor under; another map's does not.
    state.floor_check = editor::training::FloorCheck{"de_mirage", {{false, {}}, {true, {}}, {false, {}}}};
    EXPECT_EQ(editor::training::training_import_request(state).error(), "Tick at least one zeduva.");
    state.plays_on = "de_nuke";
    EXPECT_TRUE(editor::training::training_import_request(state));
    state.plays_on.reset();
    EXPECT_EQ(editor::training::training_import_request(state).error(), "Pick the map it plays on.");

    const auto body = editor::training::training_set_body("Set", "Foo", {"a1", "a2"});
    EXPECT_EQ(*base::json::to_text(body), R"({"Name":"Set","ArenaIds":["a1","a2"],"Description":"From the Workshop map \"Foo\".","RandomOrder":false,"Repeat":1,"Endless":false,"AutoSkipAfter":0})");
    EXPECT_EQ(editor::training::import_button_text(0, true), "Import");
    EXPECT_EQ(editor::training::import_button_text(1, true), "Import 1 zeduva");
    EXPECT_EQ(editor::training::import_button_text(2, true), "Import 2 zeduvas");
    EXPECT_EQ(editor::training::import_button_text(2, false), "Import");
}

TEST(TrainingMap, TheDialogsShortTextsAndThePreview)
{
    FoundZeduva z;
    z.technique = "Run";
    z.eye_height = 46;
    z.click = "Right";
    EXPECT_EQ(editor::training::technique_text(z), "Crouch run throw (right click)");
    z.technique = "Other";
    z.eye_height = 64;
    z.click = "Both";
    EXPECT_EQ(editor::training::technique_text(z), "Throw (both buttons)");
    TrainingMapReading reading;
    reading.auto_bhop = false; // bunny hopping set to no adds nothing
    EXPECT_EQ(editor::training::player_settings_text(reading), "");
    reading.ammo = "InfiniteReserve";
    reading.armor = "Other";
    reading.team = "T";
    reading.auto_bhop = true;
    EXPECT_EQ(editor::training::player_settings_text(reading), "infinite reserve ammo \u00b7 no armor \u00b7 T \u00b7 auto bunny hop");

    editor::training::TrainingImportState state;
    for (int i = 0; i < 3; ++i) {
        FoundZeduva zeduva;
        zeduva.stand = {double(i), 0, 0};
        zeduva.yaw = 90;
        reading.zeduvas.push_back(zeduva);
    }
    editor::training::set_training_reading(state, reading);
    state.ticks = {true, false, false};
    state.selected = 2;
    auto preview = editor::training::preview_zeduvas(state);
    ASSERT_EQ(preview.size(), 2u); // the ticked one and the selected one
    EXPECT_EQ(*base::json::to_text(preview[1]),
              R"({"StandPos":{"X":2,"Y":0,"Z":0},"ThrowPitch":0,"ThrowYaw":90,"EyeHeight":64,"Focus":true})");
    // A floor check of the chosen map moves them to its floor and leaves out what has none.
    state.plays_on = "de_mirage";
    state.floor_check = editor::training::FloorCheck{"de_mirage", {{true, {0, 0, 5}}, {true, {}}, {false, {}}}};
    preview = editor::training::preview_zeduvas(state);
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_NE(base::json::to_text(preview[0])->find(R"("Z":5)"), std::string::npos);

    auto aim = editor::training::zeduva_aim(preview[0]);
    ASSERT_TRUE(aim);
    EXPECT_FLOAT_EQ(aim->first[2], 69);
    EXPECT_NEAR(aim->second[0], 0, 1e-3);
    EXPECT_NEAR(aim->second[1], 250, 1e-3);
    EXPECT_FALSE(editor::training::zeduva_aim(base::json::Value(base::json::Object{})));
}

TEST(TrainingMap, AllAndNoneChangeOnlyTheZeduvasShown)
{
    TrainingMapReading reading;
    for (const char* grenade : {"weapon_smokegrenade", "weapon_molotov", "weapon_incgrenade", "weapon_flashbang"})
        reading.zeduvas.emplace_back().grenade = grenade;
    editor::training::TrainingImportState state;
    editor::training::set_training_reading(state, reading);
    state.ticks = {true, false, false, true};
    // Both fire grenades are listed under "Molotov"; the smoke and the flash are not shown and keep their ticks.
    state.grenade_filter = "Molotov";
    editor::training::tick_shown(state, true);
    EXPECT_EQ(state.ticks, (std::vector<bool>{true, true, true, true}));
    editor::training::tick_shown(state, false);
    EXPECT_EQ(state.ticks, (std::vector<bool>{true, false, false, true}));
    state.grenade_filter.reset();
    editor::training::tick_shown(state, false);
    EXPECT_EQ(state.ticks, (std::vector<bool>{false, false, false, false}));
}

TEST(TrainingMap, TheFloorCheckKeepsZeduvasWithFloorCloseBelowThem)
{
    // A floor at height 0 everywhere except over a hole at x < 0; the zeduvas stand at several heights above it.
    struct Case {
        std::array<double, 3> stand;
        bool stands;
    };
    const std::vector<Case> cases = {
        {{10, 0, 64}, true},   // standing on a ledge above the floor
        {{10, 0, 80}, true},   // exactly 80 above: still counts
        {{10, 0, 80.5}, false}, // floating
        {{-10, 0, 0}, false},  // over the hole
        {{10, 0, -3}, true},   // sunk a little into the floor
    };
    TrainingMapReading reading;
    for (const Case& c : cases) {
        FoundZeduva zeduva;
        zeduva.stand = c.stand;
        reading.zeduvas.push_back(zeduva);
    }
    std::vector<std::array<double, 3>> asked;
    const auto check = editor::training::check_floors("de_mirage", reading, [&](const std::array<double, 3>& at) {
        asked.push_back(at);
        return at[0] < 0 ? std::nullopt : std::optional<double>(0);
    });
    EXPECT_EQ(check.map, "de_mirage");
    ASSERT_EQ(check.zeduvas.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asked[i], cases[i].stand);
        EXPECT_EQ(check.zeduvas[i].stands, cases[i].stands);
        if (cases[i].stands) {
            EXPECT_EQ(check.zeduvas[i].floor, (std::array<double, 3>{cases[i].stand[0], 0, 0}));
        }
    }
    // Three of five stand: 60 % does not line up; four of five (80 %) does, and so does a map without zeduvas.
    EXPECT_FALSE(editor::training::lines_up(check));
    auto four = check;
    four.zeduvas[2].stands = true;
    EXPECT_TRUE(editor::training::lines_up(four));
    EXPECT_TRUE(editor::training::lines_up(editor::training::FloorCheck{"de_mirage", {}}));
}

TEST(TrainingMap, TheSelectedZeduvasViewLooksFromItsEyeAlongItsThrow)
{
    TrainingMapReading reading;
    for (double yaw : {90.0, -170.0, 540.0}) {
        FoundZeduva zeduva;
        zeduva.stand = {100, 200, 10};
        zeduva.yaw = yaw;
        zeduva.pitch = 100; // past straight down: kept off the pole
        zeduva.eye_height = 46;
        reading.zeduvas.push_back(zeduva);
    }
    reading.zeduvas[0].pitch = -30; // looking up 30 degrees
    editor::training::TrainingImportState state;
    editor::training::set_training_reading(state, reading);
    EXPECT_FALSE(editor::training::selected_zeduva_view(state)); // nothing selected

    const std::vector<std::pair<std::size_t, float>> yaws = {{0, 90}, {1, -170}, {2, -180}};
    for (const auto& [index, yaw] : yaws) {
        state.selected = index;
        const auto view = editor::training::selected_zeduva_view(state);
        ASSERT_TRUE(view) << index;
        EXPECT_EQ(view->eye, (std::array<float, 3>{100, 200, 56}));
        EXPECT_FLOAT_EQ(view->yaw, yaw) << index;
        EXPECT_FLOAT_EQ(view->fov_y, 1.287f);
    }
    state.selected = 0;
    EXPECT_NEAR(editor::training::selected_zeduva_view(state)->pitch, 0.5235988, 1e-6);
    state.selected = 1;
    EXPECT_FLOAT_EQ(editor::training::selected_zeduva_view(state)->pitch, -1.55f);

    // A floor check of the chosen map moves the eye onto its floor, and one that leaves the zeduva out gives none;
    // one made against another map changes nothing.
    state.plays_on = "de_inferno";
    state.floor_check = editor::training::FloorCheck{"de_inferno", {{true, {}}, {true, {100, 200, 2}}, {false, {}}}};
    EXPECT_EQ(editor::training::selected_zeduva_view(state)->eye, (std::array<float, 3>{100, 200, 48}));
    state.selected = 2;
    EXPECT_FALSE(editor::training::selected_zeduva_view(state));
    state.floor_check->map = "de_mirage";
    EXPECT_TRUE(editor::training::selected_zeduva_view(state));
}

} // namespace

TEST(TrainingMap, SignsNameZeduvasOnlyWithLettersOrDigits)
{
    // Arrows and stars are no letters: such a sign names nothing. On a sign that has letters, symbols part the words
    // that are recased; a sign exactly 48 from its button still names.
    auto map = map_of({
        command_entity(),
        button("a", {0, 0, 0}, "slot8; setpos 100 0 0; setang 0 0 0"),
        {"point_worldtext", "", {10, 0, 0}, std::nullopt, std::string("\u2192 \u2605"), {}},
        button("b", {0, 1000, 0}, "slot8; setpos 100 1000 0; setang 0 0 0"),
        {"point_worldtext", "", {0, 1048, 0}, std::nullopt, std::string("A\u2192BCD"), {}},
    });
    const TrainingMapReading reading = editor::maplogic::read_training_map(map, "", known());
    ASSERT_EQ(reading.zeduvas.size(), 2u);
    EXPECT_EQ(reading.zeduvas[0].name, "Smoke 1");
    EXPECT_EQ(reading.zeduvas[0].notes.back(), "no name on the map");
    EXPECT_EQ(reading.zeduvas[1].name, "Smoke: A\u2192Bcd");
}

TEST(TrainingMap, TheBriefTakesSayCommandsOfTheFirstFiveSecondsOnly)
{
    // A say at 5 s is early enough; one whose time does not read as a number is not early.
    auto map = map_of({
        {"point_servercommand", "server", {0, 0, 0}, std::nullopt, std::nullopt, {}},
        {"logic_auto", "", {0, 0, 0}, std::nullopt, std::nullopt,
         {{"OnMapSpawn", "server", "Command", "say odd", 0}, {"OnMapSpawn", "server", "Command", "say early", 5}}},
    });
    ASSERT_EQ(map.entities.size(), 2u);
    ASSERT_EQ(map.entities[1].connections.size(), 2u);
    map.entities[1].connections[0].delay = std::numeric_limits<float>::quiet_NaN();
    const TrainingMapReading reading = editor::maplogic::read_training_map(map, "", known());
    EXPECT_EQ(reading.brief, std::optional<std::string>("early"));
}

TEST(TrainingMap, ScriptsStartCommandsAndTheBriefFile)
{
    // A script's first text names no grenade: its teleport is a spawn; later texts carry the grenade of the earlier.
    auto map = map_of({
        {"point_servercommand", "server", {0, 0, 0}, std::nullopt, std::nullopt, {}},
        {"logic_auto", "", {0, 0, 0}, std::nullopt, std::nullopt,
         {{"OnMapSpawn", "server", "Command", "a 1; b 1; c 1; d 1; mp_humanteam ct; e 1; f 1; g 1; say late", 6}}},
    }, "Practice_Map");
    map.scripts.push_back({"s",
                           {"setpos 5 5 5; setang 1 2 3", "", "slot8", "setpos 50 50 50; setang 10 20 0",
                            "use weapon_flashbang", "setpos 60 60 60; setang 0 0 0"},
                           {}});
    map.scripts.push_back({"empty", {}, {}});
    map.text_files.push_back({"CFG\\maps\\x.CFG", "sv_infinite_ammo 1 // comment\r\nsv_infinite_ammo 3\nsay  \x01 \n"});
    map.text_files.push_back({"maps/practice_map.txt", "\n  first line \r\n\n\x02\nsecond\nthird\n"});
    const TrainingMapReading reading = editor::maplogic::read_training_map(map, "", known());
    ASSERT_EQ(reading.zeduvas.size(), 2u);
    EXPECT_EQ(reading.zeduvas[0].grenade, "weapon_smokegrenade");
    EXPECT_EQ(reading.zeduvas[0].stand, (std::array<double, 3>{50, 50, 50}));
    EXPECT_EQ(reading.zeduvas[0].name, "Smoke 1");
    EXPECT_EQ(reading.zeduvas[1].grenade, "weapon_flashbang");
    ASSERT_EQ(reading.spawns.size(), 1u);
    EXPECT_EQ(reading.spawns[0].yaw, 2);
    EXPECT_EQ(reading.ammo, std::optional<std::string>("InfiniteClip"));
    EXPECT_EQ(reading.team, std::optional<std::string>("CT"));
    EXPECT_EQ(reading.brief, std::optional<std::string>("first line\nsecond"));
    std::vector<std::pair<std::string, std::uint64_t>> lines;
    for (const auto& line : reading.summary)
        lines.emplace_back(line.text, line.count);
    const std::vector<std::pair<std::string, std::uint64_t>> expected{
        {"server settings the map makes at start (sv_infinite_ammo, a, b, c, d, e, \u2026): an arena sets its own", 8},
        {"2 scripts: their positions were read, their rules were not", 2},
        {"teleports with no grenade: spawns are taken only from a map with no zeduvas", 1},
    };
    EXPECT_EQ(lines, expected);
}

TEST(TrainingMap, DistancesAndTolerancesAtTheirBounds)
{
    cs2_files::TrainingEntity near_text{"game_text", "near", {0, 0, 0}, std::nullopt, std::string("crouch"), {}};
    cs2_files::TrainingEntity far_text{"env_hudhint", "far", {0, 0, 0}, std::nullopt, std::string(" far away "), {}};
    auto map = map_of({
        command_entity(),
        // One zeduva from two buttons: yaw 359.96 and 0.03 lie 0.07 apart across 0/360, the stands 1.0 apart.
        button("a", {0, 0, 0}, "slot8; setpos 0 0 0; setang 5 359.96 0"),
        button("b", {0, 20, 0}, "slot8; setpos 1 0 0; setang 5.1 0.03 0"),
        // Pitch 0.2 away: a second zeduva; the same sign names both, the second gets its number.
        button("c", {0, 40, 0}, "slot8; setpos 0 0 0; setang 5.2 0 0"),
        {"point_worldtext", "", {0, 60, 0}, std::nullopt, std::string("MID"), {}},
        // A stand spot exactly 1.0 from a zeduva is dropped; one with an infinite number reads nothing.
        button("d", {900, 0, 0}, "slot8; setpos 0 1 0"),
        button("e", {900, 0, 0}, "slot8; setpos 40 40 40 inf; setang 0 0 0"),
        // A trigger 96 away gives its hint; one just beyond becomes a hint zone.
        {"trigger_multiple", "", {96, 0, 0}, std::nullopt, std::nullopt, {{"OnStartTouch", "near", "Display", "", 0}}},
        {"trigger_multiple", "", {-97, 0, 0}, std::nullopt, std::nullopt,
         {{"OnStartTouch", "far", "ShowHudHint", "", 0}}},
        near_text,
        far_text,
    });
    const TrainingMapReading reading = editor::maplogic::read_training_map(map, "", known());
    ASSERT_EQ(reading.zeduvas.size(), 2u);
    EXPECT_EQ(reading.zeduvas[0].name, "Smoke: Mid");
    EXPECT_EQ(reading.zeduvas[1].name, "Smoke: Mid 2");
    EXPECT_EQ(reading.zeduvas[0].eye_height, 46);
    EXPECT_EQ(reading.zeduvas[0].hint, std::optional<std::string>("crouch"));
    ASSERT_EQ(reading.hint_zones.size(), 1u);
    EXPECT_EQ(reading.hint_zones[0].text, "far away");
    EXPECT_EQ(reading.hint_zones[0].min, (std::array<double, 3>{-129, -32, -36}));
    EXPECT_EQ(reading.hint_zones[0].max, (std::array<double, 3>{-65, 32, 36}));
    for (const auto& line : reading.summary)
        EXPECT_EQ(line.text.find("stand spot"), std::string::npos) << line.text;
    EXPECT_TRUE(reading.spawns.empty());
}

TEST(TrainingMap, ATriggerThatShowsOneTextManyTimesGivesOneHintZone)
{
    // Each walk may reach the same text thousands of times; one zone stands for it, and the relays it passed are read.
    std::vector<cs2_files::TrainingEntity> entities{
        {"game_text", "text", {0, 0, 0}, std::nullopt, std::string("Walk in"), {}},
        {"logic_relay", "relay", {0, 0, 0}, std::nullopt, std::nullopt, {{"OnTrigger", "text", "Display", "", 0}}},
    };
    cs2_files::TrainingEntity trigger{"trigger_once", "", {500, 0, 0}, std::nullopt, std::nullopt, {}};
    for (int i = 0; i < 3; ++i)
        trigger.connections.push_back({"OnStartTouch", "text", "Display", "", 0});
    trigger.connections.push_back({"OnStartTouch", "relay", "Trigger", "", 0});
    entities.push_back(trigger);
    const TrainingMapReading reading = editor::maplogic::read_training_map(map_of(std::move(entities)), "", known());
    ASSERT_EQ(reading.hint_zones.size(), 1u);
    EXPECT_EQ(reading.hint_zones[0].text, "Walk in");
    EXPECT_TRUE(reading.summary.empty()) << reading.summary.front().text;
}

TEST(TrainingMap, RelaysThatShareANameDriveEachOther)
{
    // Each relay triggers every relay of its name: both are driven, so neither starts a chain of its own.
    std::vector<cs2_files::TrainingEntity> entities{command_entity()};
    for (int i = 0; i < 2; ++i)
        entities.push_back({"logic_relay", "pair", {0, 0, 0}, std::nullopt, std::nullopt,
                            {{"OnTrigger", "pair", "Trigger", "", 0},
                             {"OnTrigger", "cmd", "Command", "slot8; setpos 1 2 3; setang 0 0 0", 0}}});
    EXPECT_TRUE(editor::maplogic::read_training_map(map_of(std::move(entities)), "", known()).zeduvas.empty());
}

TEST(TrainingMap, AnEmptyOrDamagedMapReadsAsNothing)
{
    assets::workshop::WorkshopMapContent empty;
    const TrainingMapReading nothing = editor::maplogic::read_training_map(empty, "", known());
    EXPECT_TRUE(nothing.zeduvas.empty() && nothing.spawns.empty() && nothing.hint_zones.empty());
    EXPECT_TRUE(nothing.summary.empty());
    EXPECT_FALSE(nothing.brief || nothing.map_guess || nothing.team);
    // Targets that name nothing, short or unreadable teleports, and a player start without angles give nothing; the
    // name is tried before the title.
    auto map = map_of({
        command_entity(),
        button("a", {0, 0, 0}, "slot8; setpos 1 2; setang 0 0 0; setpos 1 2 z; setang 1"),
        {"func_button", "", {0, 0, 0}, std::nullopt, std::nullopt,
         {{"OnPressed", "!player", "Command", "setpos 1 2 3", 0}}},
        {"info_player_counterterrorist", "", {5, 5, 5}, std::nullopt, std::nullopt, {}},
    }, "de_nuke_practice");
    ASSERT_EQ(map.entities.size(), 4u);
    map.entities[3].angles.reset(); // the package reader gives zero angles when the key is missing
    map.warnings = {"a.vpk: cut short", "b.txt: not text"};
    const TrainingMapReading reading = editor::maplogic::read_training_map(map, "Dust 2 smokes", known());
    EXPECT_TRUE(reading.zeduvas.empty() && reading.spawns.empty());
    EXPECT_EQ(reading.map_guess, std::optional<std::string>("de_nuke"));
    ASSERT_FALSE(reading.summary.empty());
    EXPECT_EQ(reading.summary.back().text, "files that could not be read (a.vpk: cut short; b.txt: not text)");
    EXPECT_EQ(reading.summary.back().count, 2u);
}
