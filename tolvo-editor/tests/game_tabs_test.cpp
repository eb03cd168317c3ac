// The game tabs drawn on a headless GUI context from what the worker's events left in the App: the status card, the
// last run, the last check with its out-of-date count, the zeduvas' notes, and the Record tab's sections.
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/views/settings_window/sections.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/views/play/tabs.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/panel_fakes.h"

#include "base/json/parse.h"
#include "base/utf8.h"

#include <algorithm>
#include <variant>
#include <vector>

namespace {

using editor::testing::make_app;
namespace ls = editor::local_server;
namespace play = editor::play;

// The game link as the Record tab sees it, with nothing linked: each request is remembered as a word.
class RecordingTabLink final : public play::TabLink {
public:
    void probe() override { calls.push_back("probe"); }
    void server_settings_changed() override { calls.push_back("server_settings_changed"); }
    bool may_start_cs2() const override { return false; }
    Cs2Road cs2_road() const override { return Cs2Road::Steam; }
    void start_cs2_and_connect() override { calls.push_back("start_cs2_and_connect"); }
    std::optional<play::LauncherSituation> launcher_situation() const override { return std::nullopt; }
    void play_in_game() override { calls.push_back("play_in_game"); }
    void check_in_game(std::string title) override { calls.push_back("check_in_game " + title); }
    void stop_in_game() override { calls.push_back("stop_in_game"); }
    std::vector<play::CheckRow> check_rows() const override { return {}; }
    std::optional<std::string> zeduvas_not_ready() const override { return blocker; }
    void check_throws(bool) override { calls.push_back("check_throws"); }
    void check_set_throws(const std::string&, const std::vector<std::string>&, bool) override
    {
        calls.push_back("check_set_throws");
    }
    void ask_sets_of(const std::string&) override { calls.push_back("ask_sets_of"); }
    const editor::backend::State::SetsRequest* sets() const override { return sets_answer ? &*sets_answer : nullptr; }
    std::optional<std::string> scanning_map() const override { return std::nullopt; }
    std::size_t arenas_left_to_write() const override { return 0; }
    void record_in_game(std::string kind, base::json::Value) override { calls.push_back("record_in_game " + kind); }
    void cancel_capture() override { calls.push_back("cancel_capture"); }
    void delete_object(editor::ObjectKind kind, std::size_t index) override
    {
        calls.push_back("delete_object " + std::string(editor::kind_info(kind)->layer) + " " + std::to_string(index));
    }
    void check_against_map() override { calls.push_back("check_against_map"); }
    const editor::view::ViewState* world() const override { return nullptr; }

    std::vector<std::string> calls;
    std::optional<std::string> blocker = "Your game server isn't connected.";
    std::optional<editor::backend::State::SetsRequest> sets_answer; // the sets that hold the open arena
};

// The game tabs over objects of the test's own: the open arena, the settings, the game link's state and the arena's
// origin on the service.
struct TabObjects {
    editor::OpenDocument document;
    editor::Settings settings;
    play::GameState game;
    std::optional<editor::backend::ArenaOrigin> origin;
    bool signed_in = false;
    std::vector<editor::backend::ArenaRow> rows;
    editor::testing::RecordingActions actions;
    RecordingTabLink link;

    play::GameTabs tabs()
    {
        return {.document = document,
                .settings = settings,
                .game = game,
                .signed_in = signed_in,
                .origin = origin ? &*origin : nullptr,
                .rows = rows,
                .actions = actions,
                .link = link};
    }
};

class GameTabs : public editor::testing::HeadlessGui {
protected:
    // Three frames of the Record tab over the test's objects, activating in the second the item `label` inside the
    // id scopes `scopes`, outermost first.
    void press_in_record_tab(TabObjects& objects, std::vector<std::variant<int, const char*>> scopes, const char* label)
    {
        ImGuiID id = 0;
        for (int frame = 0; frame < 3; ++frame) {
            ImGui::GetIO().DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            ImGui::Begin("record tab");
            if (frame == 0) {
                for (const auto& scope : scopes)
                    std::visit([](auto part) { ImGui::PushID(part); }, scope);
                id = ImGui::GetID(label);
                for (std::size_t i = 0; i < scopes.size(); ++i)
                    ImGui::PopID();
            }
            if (frame == 1)
                ImGui::ActivateItem(id);
            play::GameTabs tabs = objects.tabs();
            play::draw_record_tab(tabs);
            ImGui::End();
            ImGui::Render();
        }
        // The tab asks the server how it is every frame; only what the press asked is kept.
        std::erase(objects.link.calls, "probe");
    }

    void play_tab_frame(TabObjects& objects)
    {
        drawn_text([&] {
            play::GameTabs tabs = objects.tabs();
            play::draw_play_tab(tabs);
        });
    }

    // Where the pointer hovers the Play tab's button `label` (inside the id scope `scope`, when given): the tab swept
    // line by line (none when no point does).
    std::optional<ImVec2> play_tab_button(TabObjects& objects, const char* label, const char* scope = nullptr)
    {
        for (int i = 0; i < 3; ++i)
            play_tab_frame(objects);
        const ImGuiWindow* window = ImGui::FindWindowByName("drawn text");
        if (!window)
            return std::nullopt;
        const ImGuiID id = ImHashStr(label, 0, scope ? ImHashStr(scope, 0, window->ID) : window->ID);
        for (float y = window->Pos.y; y < window->Pos.y + window->Size.y; y += 3)
            for (float x = window->Pos.x + 12; x < window->Pos.x + window->Size.x; x += 12) {
                ImGui::GetIO().MousePos = ImVec2(x, y);
                play_tab_frame(objects);
                play_tab_frame(objects);
                if (ImGui::GetCurrentContext()->HoveredIdPreviousFrame == id)
                    return ImVec2(x, y);
                if (x == window->Pos.x + 12 && ImGui::GetCurrentContext()->HoveredIdPreviousFrame == 0)
                    break; // nothing at the line's left: no button row
            }
        return std::nullopt;
    }

    // A click of the pointer at `at` over the Play tab; gives the link's requests other than its probes.
    std::vector<std::string> click_in_play_tab(TabObjects& objects, ImVec2 at)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        play_tab_frame(objects);
        objects.link.calls.clear();
        io.MouseDown[0] = true;
        play_tab_frame(objects);
        io.MouseDown[0] = false;
        play_tab_frame(objects);
        std::vector<std::string> asked;
        for (const std::string& call : objects.link.calls)
            if (call != "probe")
                asked.push_back(call);
        return asked;
    }

    // One frame of `draw` in a window `name` wide and tall enough that no line wraps: where its content starts and
    // the vertices it drew.
    template <typename Draw> std::pair<ImVec2, std::vector<ImDrawVert>> in_window(const char* name, Draw&& draw)
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1400, 800));
        ImGui::Begin(name);
        const ImVec2 start = ImGui::GetCursorScreenPos();
        std::vector<ImDrawVert> vertices = editor::testing::drawn_vertices(draw);
        ImGui::End();
        ImGui::Render();
        return {start, std::move(vertices)};
    }

    // The vertices of `text` drawn alone in `font`, to be looked for among a tab's.
    std::vector<ImDrawVert> alone(ImFont* font, const char* text)
    {
        return in_window("alone", [&] {
                   ImGui::PushFont(font);
                   ImGui::TextUnformatted(text);
                   ImGui::PopFont();
               })
            .second;
    }

    // The Record tab over the test's objects, as one frame's text.
    std::string record_tab(TabObjects& objects)
    {
        return drawn_text([&] {
            play::GameTabs tabs = objects.tabs();
            play::draw_record_tab(tabs);
        });
    }
};

base::json::Value parse(std::string_view text)
{
    auto document = base::json::parse(text);
    return *base::json::read_json_value(document->root());
}

TEST_F(GameTabs, ThePlayTabShowsTheCardTheLastRunAndTheLastCheck)
{
    auto app = make_app();
    editor::app::replace_document(
        app, parse(R"({"Id":"a1","Bots":[{"Id":"b1","Variants":[{"Id":"v1","Motion":{"Steps":[1]}},
        {"Id":"v2","Motion":{"Steps":[]}}]}],"Zeduvas":[{"Id":"z1","Name":"Window"}]})"));
    play::GameState& state = play::game(app);
    state.last_probe = std::chrono::steady_clock::now(); // no Refresh: nothing reaches the network
    server_link::link::HelloInfo hello;
    hello.map = "de_mirage";
    hello.driver = "input";
    state.server_status = ls::status::Connected{hello};
    ls::RunResult run;
    run.n = 1;
    run.result = "Win";
    run.seconds = 9.5;
    run.kills = 2;
    state.last_run = std::pair(std::string("Duel"), run);
    state.check_seed_used = 7;
    ls::RealPath off;
    off.bot = "b1";
    off.variant = "v1";
    off.driver = "input";
    off.samples = {{0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 20, 0, 0}};
    ls::RealPath on = off;
    on.variant = "v2";
    on.samples = {{0, 0, 0, 0, 1, 0, 0}};
    // v1 was checked with its plan as it is now; v2's plan changed since.
    const auto& variants = *app.document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->at(0)
                                .get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>();
    state.check_results[{"a1", "b1", "v1"}] = {off, play::plan_fingerprint(variants[0])};
    state.check_results[{"a1", "b1", "v2"}] = {on, 12345};
    state.throw_notes.push_back({"Smokes", "Window", "z1", "", "The bot's throw didn't land: throw it yourself"});
    app.document.arena.get_if<base::json::Object>()->insert_or_assign(
        "Solutions", parse(R"([{"Id":"s1","Name":"Clear 9.5 s","Seconds":9.5,"Kills":[{"Bot":"b1"}],"Difficulty":"Normal"}])"));
    editor::mark_changed(app.document);

    const std::string text = drawn_text([&] { editor::app::draw_play_tab(app); });
    EXPECT_NE(text.find("Connected · de_mirage · input driver"), std::string::npos) << text;
    EXPECT_NE(text.find("Last run: “Duel” cleared in 9.5 s · 2 kills · 0 deaths"), std::string::npos) << text;
    EXPECT_NE(text.find("Last check (seed 7): 1 real path, 1 over 8 u, 1 out of date (edited since)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("b1.v1 (input): 1.0–1.0 s, up to 20 u off"), std::string::npos) << text;
    EXPECT_NE(text.find("The bot's throw didn't land: throw it yourself"), std::string::npos) << text;
    EXPECT_NE(text.find("LEFT TO THROW YOURSELF (1)"), std::string::npos) << text;
    EXPECT_EQ(text.find("Use my last clear"), std::string::npos) << text;

    // The recorded clears are the arena settings' Solutions section.
    const std::string solutions = drawn_text([&] {
        editor::app::ArenaSettingsWiring wiring(app, 5);
        editor::arena_panel::show_section(wiring.inputs(), 5);
    });
    EXPECT_NE(solutions.find("Use my last clear"), std::string::npos) << solutions;
    EXPECT_NE(solutions.find("Clear 9.5 s"), std::string::npos) << solutions;
    EXPECT_NE(solutions.find("9.5 s · 1 kill · Normal"), std::string::npos) << solutions;
}

// The zeduvas section's own buttons: each named by how many zeduvas it throws, able to act only when it has something
// to throw and nothing stands in its way, and saying why not when it can't.
TEST_F(GameTabs, TheZeduvaButtonsCountWhatTheyThrowAndSayWhyNot)
{
    using Does = play::ZeduvaButton::Does;
    const std::string spot = R"("Target":{"X":1,"Y":2,"Z":3})";
    const std::string check_hover = "A bot on your game server throws it and the editor writes where it lands";
    const std::string flight_hover = "A bot throws each zeduva that has a landing spot again and the editor keeps the "
                                     "grenade's flight for its pictures, when it lands within its radius. Nothing else "
                                     "is changed.";
    const std::string job = "Checking \u201cDuel\u201d\u2026 Wait for it, or Stop it.";
    struct Case {
        const char* name;
        std::string zeduvas;
        std::optional<std::string> blocker;
        bool flights;
        std::vector<play::ZeduvaButton> buttons;
    };
    const Case cases[] = {
        {"its only zeduva has its spot", "[{\"Id\":\"z1\"," + spot + "}]", std::nullopt, true,
         {{"Check this zeduva", false, "Every zeduva here already has its landing spot, or is thrown by hand",
           Does::check_here},
          {"Record its flight", true, flight_hover, Does::record_flights_here}}},
        {"two of three need a check, no flights", "[{\"Id\":\"a\"},{\"Id\":\"b\",\"Target\":null},{\"Id\":\"c\"," + spot + "}]",
         std::nullopt, false,
         {{"Check the 2 zeduvas here", true, check_hover, Does::check_here},
          {"Record its flight", false, "The server's plugin is too old for this.", Does::record_flights_here}}},
        {"a note of spaces still needs a check, a note does not", R"([{"Id":"a","Note":"   "},{"Id":"b","Note":"by hand"}])",
         std::nullopt, true, {{"Check the 1 zeduvas here", true, check_hover, Does::check_here}}},
        {"a job runs", "[{\"Id\":\"a\"},{\"Id\":\"b\"," + spot + "},{\"Id\":\"c\"," + spot + "}]", job, true,
         {{"Check the 1 zeduvas here", false, job, Does::check_here},
          {"Record the 2 flights here", false, job, Does::record_flights_here}}},
        {"no zeduvas", "[]", std::nullopt, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const base::json::Value arena = parse("{\"Id\":\"a1\",\"Zeduvas\":" + c.zeduvas + "}");
        EXPECT_EQ(play::zeduva_buttons(arena, c.blocker, c.flights), c.buttons);
    }

    // The section sits between the row that plays and the last run, under its heading; its button acts after it
    // is drawn.
    TabObjects objects;
    editor::install(objects.document, parse(R"({"Id":"a1","Name":"Duel","Zeduvas":[{"Id":"z1"}]})"));
    objects.link.blocker.reset();
    ls::RunResult run;
    run.result = "Win";
    objects.game.last_run = std::pair(std::string("Duel"), run);
    std::string text = drawn_text([&] {
        play::GameTabs tabs = objects.tabs();
        play::draw_play_tab(tabs);
    });
    const auto heading = text.find("ZEDUVAS");
    ASSERT_NE(heading, std::string::npos) << text;
    EXPECT_LT(text.find("Play in game"), heading) << text;
    EXPECT_LT(heading, text.find("Check this zeduva")) << text;
    EXPECT_LT(text.find("Check this zeduva"), text.find("Last run: ")) << text;
    const auto button = play_tab_button(objects, "Check this zeduva");
    ASSERT_TRUE(button) << text;
    EXPECT_EQ(click_in_play_tab(objects, *button), std::vector<std::string>{"check_throws"});

    // Throws left from a check stay listed after the arena's zeduvas are gone.
    editor::install(objects.document, parse(R"({"Id":"a1","Name":"Duel"})"));
    objects.game.throw_notes.push_back({"Smokes", "Window", "z1", "", "The bot's throw didn't land: throw it yourself"});
    text = drawn_text([&] {
        play::GameTabs tabs = objects.tabs();
        play::draw_play_tab(tabs);
    });
    EXPECT_NE(text.find("ZEDUVAS"), std::string::npos) << text;
    EXPECT_NE(text.find("LEFT TO THROW YOURSELF (1)"), std::string::npos) << text;
    EXPECT_EQ(text.find("Check this zeduva"), std::string::npos) << text;
}

// A set that holds the open arena offers its check when its arenas on this map hold two zeduvas or more, and says
// how many: the open arena's as they stand, the others' as the service listed them. Two arenas with one zeduva
// between them, or a second arena on another map, offer nothing.
TEST_F(GameTabs, ASetsCheckCountsTheZeduvasOfItsArenasOnThisMap)
{
    struct Arena {
        const char* id;
        const char* map;
        std::uint32_t zeduvas;
    };
    struct Case {
        const char* name;
        int open_zeduvas;
        std::vector<Arena> others; // the set's arenas besides the open one, as the list knows them
        const char* check;         // none: the set offers no check
    };
    const Case cases[] = {
        {"two arenas, four zeduvas", 1, {{"a2", "de_mirage", 3}}, "Check all 4 zeduvas of Smokes"},
        {"two arenas, one zeduva", 1, {{"a2", "de_mirage", 0}}, nullptr},
        {"the other arena on another map", 1, {{"a2", "de_dust2", 5}}, nullptr},
        {"the open arena alone with two zeduvas", 2, {}, "Check all 2 zeduvas of Smokes"},
        {"three arenas, one elsewhere", 2, {{"a2", "de_mirage", 1}, {"a3", "de_dust2", 4}},
         "Check all 3 zeduvas of Smokes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Away from the buttons: a hover text is a window of its own, and its end would stop the text's log.
        ImGui::GetIO().MousePos = ImVec2(-100, -100);
        TabObjects objects;
        std::string zeduvas;
        for (int i = 0; i < c.open_zeduvas; ++i)
            zeduvas += std::string(i ? "," : "") + "{\"Id\":\"z" + std::to_string(i) + "\"}";
        editor::install(objects.document,
                        parse(R"({"Id":"a1","Name":"Duel","Map":"de_mirage","Zeduvas":[)" + zeduvas + "]}"));
        objects.link.blocker.reset();
        objects.signed_in = true;
        objects.origin = editor::backend::ArenaOrigin{};
        objects.origin->id = "a1";
        // The list's count of the open arena is from before its last edits.
        editor::backend::ArenaRow open_row;
        open_row.id = "a1";
        open_row.map = "de_mirage";
        open_row.zeduva_count = 9;
        objects.rows.push_back(open_row);
        contract::SetSummary set;
        set.name = "Smokes";
        set.arena_ids = {"a1"};
        for (const Arena& other : c.others) {
            editor::backend::ArenaRow row;
            row.id = other.id;
            row.map = other.map;
            row.zeduva_count = other.zeduvas;
            objects.rows.push_back(row);
            set.arena_ids.push_back(other.id);
        }
        objects.link.sets_answer = editor::backend::State::SetsRequest{"a1", contract::ListSection::mine, {set}};
        objects.game.set_scopes_asked = "a1";
        const std::string text = drawn_text([&] {
            play::GameTabs tabs = objects.tabs();
            play::draw_play_tab(tabs);
        });
        EXPECT_EQ(text.find("zeduvas of Smokes") != std::string::npos, c.check != nullptr) << text;
        EXPECT_EQ(text.find("Record the flights of Smokes") != std::string::npos, c.check != nullptr) << text;
        if (c.check) {
            EXPECT_NE(text.find(c.check), std::string::npos) << text;
            const auto button = play_tab_button(objects, c.check, "Smokes");
            ASSERT_TRUE(button) << text;
            EXPECT_EQ(click_in_play_tab(objects, *button), std::vector<std::string>{"check_set_throws"});
        }
    }
}

// The busy line carries the check's progress after the job's text; a won run is told in green.
TEST_F(GameTabs, TheBusyLineCountsTheCheckAndAWinIsGreen)
{
    struct Case {
        std::optional<std::string> job;
        std::optional<ls::CheckStatus> answer;
        std::optional<std::string> line;
    };
    const Case cases[] = {
        {std::nullopt, ls::CheckStatus{"c1", "running", 1, 3, "", "b1.v1"}, std::nullopt},
        {"Checking “Duel”…", std::nullopt, "Checking “Duel”…"},
        {"Checking “Duel”…", ls::CheckStatus{"c1", "running", 1, 3, "", "b1.v1"}, "Checking “Duel”… 1/3: b1.v1"},
        {"Checking “Duel”…", ls::CheckStatus{"c1", "running", 0, 3, "", std::nullopt}, "Checking “Duel”… 0/3"},
        {"Checking “Duel”…", ls::CheckStatus{"c1", "done", 3, 3, "", std::nullopt}, "Checking “Duel”…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.value_or("no line"));
        TabObjects objects;
        editor::install(objects.document, parse(R"({"Id":"a1","Name":"Duel"})"));
        objects.game.busy_text = c.job;
        objects.game.check_progress = c.answer;
        EXPECT_EQ(play::busy_line(objects.game), c.line);
        if (c.line) {
            const std::string text = drawn_text([&] {
                play::GameTabs tabs = objects.tabs();
                play::draw_play_tab(tabs);
            });
            EXPECT_NE(text.find(*c.line), std::string::npos) << text;
        }
    }
    ls::RunResult run;
    run.result = "Win";
    EXPECT_EQ(play::last_run_line("Duel", run).second, IM_COL32(0x2f, 0xb3, 0x6b, 255));
    run.result = "Loss";
    EXPECT_EQ(play::last_run_line("Duel", run).second, IM_COL32(0xb4, 0xb4, 0xb4, 255));
    EXPECT_TRUE(play::last_run_line("Duel", run).first.starts_with("Last run: ")) << play::last_run_line("Duel", run).first;
}

// The Play tab's row: the two sending buttons wait for the job in progress, Stop follows what the server runs.
TEST_F(GameTabs, ThePlayButtonsFollowTheJobAndTheServersActivity)
{
    TabObjects objects;
    editor::install(objects.document, parse(R"({"Id":"a1","Name":"Duel"})"));
    // The server plays the arena this editor sent, though its hello says nothing of it: the tab says so (and Stop
    // ends it, below).
    objects.game.server_status = ls::status::Connected{};
    EXPECT_EQ(drawn_text([&] {
                  play::GameTabs tabs = objects.tabs();
                  play::draw_play_tab(tabs);
              }).find("Playing"),
              std::string::npos);
    objects.game.playing = "Duel";
    const std::string playing = drawn_text([&] {
        play::GameTabs tabs = objects.tabs();
        play::draw_play_tab(tabs);
    });
    EXPECT_NE(playing.find("Playing \u201cDuel\u201d on your game server: Stop ends it."), std::string::npos) << playing;
    objects.game.playing.reset();
    objects.game.server_status.reset();
    // Where the buttons are, all three enabled.
    objects.game.check_progress = ls::CheckStatus{"c1", "running", 1, 3, "", "b1.v1"};
    const auto play_at = play_tab_button(objects, "Play in game");
    const auto check_at = play_tab_button(objects, "Check in game");
    const auto stop_at = play_tab_button(objects, "Stop");
    ASSERT_TRUE(play_at && check_at && stop_at);
    using Calls = std::vector<std::string>;
    EXPECT_EQ(click_in_play_tab(objects, *stop_at), Calls{"stop_in_game"});

    objects.game.check_progress.reset();
    EXPECT_EQ(click_in_play_tab(objects, *play_at), Calls{"play_in_game"});
    EXPECT_EQ(click_in_play_tab(objects, *check_at), Calls{"check_in_game Duel"});
    EXPECT_EQ(click_in_play_tab(objects, *stop_at), Calls{});

    objects.game.busy_text = "Sending “Duel”…";
    EXPECT_EQ(click_in_play_tab(objects, *play_at), Calls{});
    EXPECT_EQ(click_in_play_tab(objects, *check_at), Calls{});
    EXPECT_EQ(click_in_play_tab(objects, *stop_at), Calls{}) << "a job under way is not yet a run on the server";

    objects.game.busy_text.reset();
    server_link::link::HelloInfo hello;
    hello.running = true;
    objects.game.server_status = ls::status::Connected{hello};
    // The card above the row grew a line.
    const auto running_stop_at = play_tab_button(objects, "Stop");
    ASSERT_TRUE(running_stop_at);
    EXPECT_EQ(click_in_play_tab(objects, *running_stop_at), Calls{"stop_in_game"});

    objects.game.server_status = ls::status::Connected{};
    objects.game.playing = "Duel";
    const auto playing_stop_at = play_tab_button(objects, "Stop");
    ASSERT_TRUE(playing_stop_at);
    EXPECT_EQ(click_in_play_tab(objects, *playing_stop_at), Calls{"stop_in_game"});
    objects.game.playing.reset();

    // An arena without a name goes to the check under the title "arena".
    editor::install(objects.document, parse(R"({"Id":"a1"})"));
    const auto unnamed_check_at = play_tab_button(objects, "Check in game");
    ASSERT_TRUE(unnamed_check_at);
    EXPECT_EQ(click_in_play_tab(objects, *unnamed_check_at), Calls{"check_in_game arena"});
}

TEST_F(GameTabs, ThePlayButtonsNameTheirShortcutAndSayWhatTheyDo)
{
    using editor::testing::drawn_among;
    using editor::testing::drawn_vertices;
    TabObjects objects;
    editor::install(objects.document, parse(R"({"Id":"a1","Name":"Duel"})"));
    objects.game.check_progress = ls::CheckStatus{"c1", "running", 1, 3, "", "b1.v1"};
    const std::string text = drawn_text([&] {
        play::GameTabs tabs = objects.tabs();
        play::draw_play_tab(tabs);
    });
    EXPECT_NE(text.find("F6"), std::string::npos) << text;
    const std::pair<const char*, const char*> tips[] = {
        {"Play in game", "Load this arena (as it is open now) on your game server and start it; the result comes back here"},
        {"Check in game",
         "The server plays every variant with the real bot driver, out of your way, and sends back the paths the bots took"},
        {"Stop", "Stop the arena or check running on the server"},
    };
    for (const auto& [label, tip] : tips) {
        SCOPED_TRACE(label);
        const auto at = play_tab_button(objects, label);
        ASSERT_TRUE(at);
        ImGui::GetIO().MousePos = *at;
        play_tab_frame(objects);
        play_tab_frame(objects);
        const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
        ASSERT_TRUE(tooltip && tooltip->Active);
        const std::vector<ImDrawVert> shown(tooltip->DrawList->VtxBuffer.begin(), tooltip->DrawList->VtxBuffer.end());
        std::vector<ImDrawVert> written;
        drawn_text([&] { written = drawn_vertices([&] { ImGui::TextUnformatted(tip); }); });
        EXPECT_TRUE(drawn_among(shown, written, ImGui::GetColorU32(ImGuiCol_Text)));
    }
}

// A zeduva's row in the Record tab: its name, then a small grey line with its grenade and whether it has a target.
TEST_F(GameTabs, AZeduvasRowNamesItsGrenadeAndAMissingTarget)
{
    struct Case {
        const char* zeduva;
        const char* name;
        const char* line;
        bool no_target;
    };
    const Case cases[] = {
        {R"({"Id":"z1","Grenade":"weapon_smokegrenade","Target":null})", "Zeduva 1", "smokegrenade · no target", true},
        {R"({"Id":"z1","Name":"Window","Grenade":"weapon_usp_silencer","Target":{"X":1,"Y":2,"Z":3}})", "Window",
         "usp-s", false},
        {R"({"Id":"z1","Name":""})", "Zeduva 1", " · no target", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zeduva);
        TabObjects objects;
        objects.document.arena =
            parse(std::string(R"({"Id":"a1","Rules":{"Win":{"When":"ZeduvasLanded"}},"Zeduvas":[)") + c.zeduva + "]}");
        const std::string text = record_tab(objects);
        EXPECT_NE(text.find(c.name), std::string::npos) << text;
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        EXPECT_EQ(text.find("no target") != std::string::npos, c.no_target) << text;
    }

    // The line is drawn at size 11 in grey.
    using editor::testing::drawn_among;
    using editor::testing::drawn_vertices;
    // A window wide enough for the row (the window has fitted its first frames' contents already).
    for (int i = 0; i < 3; ++i)
        drawn_text([] {
            ImGui::SetWindowSize(ImVec2(640, 520));
            ImGui::Dummy(ImVec2(600, 500));
        });
    TabObjects objects;
    editor::install(
        objects.document, parse(R"({"Id":"a1","Zeduvas":[{"Id":"z1","Grenade":"weapon_flashbang","Target":null}]})"));
    std::vector<ImDrawVert> line, tab;
    drawn_text([&] {
        line = drawn_vertices([] {
            ImGui::PushFont(editor::gui::fonts().note);
            ImGui::TextUnformatted("flashbang · no target");
            ImGui::PopFont();
        });
    });
    drawn_text([&] {
        tab = drawn_vertices([&] {
            play::GameTabs tabs = objects.tabs();
            play::draw_record_tab(tabs);
        });
    });
    EXPECT_TRUE(drawn_among(tab, line, IM_COL32(138, 138, 138, 255)));
}

TEST_F(GameTabs, TheRecordTabShowsTheSectionsTheArenaHas)
{
    TabObjects objects;
    objects.settings.grenade = "";
    editor::install(objects.document, parse(R"({"Id":"a1","Rules":{"Win":{"When":"RoutesPassed"}},
        "Zeduvas":[{"Id":"z1","Name":"  ","Grenade":"weapon_smokegrenade","Note":"   "}]})"));
    const std::string text = record_tab(objects);
    EXPECT_NE(std::find(objects.link.calls.begin(), objects.link.calls.end(), "probe"), objects.link.calls.end())
        << "the tab asks the server how it is, as the Play tab does";
    EXPECT_NE(text.find("Select a bot and use Record a variant in game"), std::string::npos) << text;
    EXPECT_NE(text.find("Zeduva 1"), std::string::npos) << text;
    EXPECT_NE(text.find("smokegrenade"), std::string::npos) << text;
    EXPECT_NE(text.find("A grenade arena has one zeduva."), std::string::npos) << text;
    // A movement arena without routes: the routes' weapon row, no routes' hint.
    EXPECT_EQ(text.find("A movement arena has one route."), std::string::npos) << text;
    EXPECT_NE(text.find("knife"), std::string::npos) << text;
}

// A zeduva's note shows its first 120 characters: a cut in the middle of a character's bytes would show a broken
// character.
TEST_F(GameTabs, TheRecordTabShowsTheFirst120CharactersOfANote)
{
    const std::string start(119, 'a');
    const std::string note = start + "éü" + std::string(180, 'z');
    TabObjects objects;
    editor::install(objects.document,
        parse(R"({"Id":"a1","Rules":{"Win":{"When":"Kills"}},
        "Zeduvas":[{"Id":"z1","Grenade":"weapon_smokegrenade","Note":")"
            + note + R"("}]})"));
    const std::string text = record_tab(objects);
    EXPECT_NE(text.find(start + "é"), std::string::npos) << text;
    EXPECT_EQ(text.find(start + "éü"), std::string::npos) << text;
    EXPECT_TRUE(base::is_valid_utf8(text)) << text;
}

} // namespace

namespace {

TEST_F(GameTabs, OnlyARecordingOfThisEditorIsCancelledAndOnlyAnExistingBotIsRecorded)
{
    auto app = make_app();
    editor::app::replace_document(app, parse(R"({"Id":"a1","Bots":[]})"));
    for (const char* capture : {R"({"id":"c1","local":false})", R"({"id":"c1"})"}) {
        app.game_link.capture = parse(capture);
        play::cancel_capture(app);
        EXPECT_FALSE(play::game(app).link.started()) << capture;
    }
    play::record_variant(app, 0, std::nullopt);
    EXPECT_FALSE(play::game(app).link.started());
    EXPECT_FALSE(app.toast.has_value());
}

} // namespace

namespace {

// Each route and zeduva has its Remove beside Re-record; a recording under way shows its status line; an arena the
// service doesn't hold yet asks for the player spawn first.
TEST_F(GameTabs, TheRecordTabsBlocksTheCaptureLineAndTheUnsavedArena)
{
    TabObjects objects;
    editor::install(objects.document, parse(R"({"Id":"a1","Routes":[{"Id":"r1","Name":"Long"}],
        "Zeduvas":[{"Id":"z1","Name":"Window","Grenade":"weapon_flashbang"}]})"));
    objects.game.capture_state = parse(R"({"id":"c1","status":"ready","serverName":"Home","kind":"zeduva",
        "local":true})");
    std::string text = record_tab(objects);
    EXPECT_NE(text.find("Ready on Home. In game: F arms, then throw · R resets."), std::string::npos) << text;
    EXPECT_NE(text.find("Cancel the recording"), std::string::npos) << text;
    // One Re-record button on each row (the hints name it too).
    std::size_t rerecords = 0;
    for (std::size_t at = text.find("[ Re-record ]"); at != std::string::npos; at = text.find("[ Re-record ]", at + 1))
        ++rerecords;
    EXPECT_EQ(rerecords, 2u) << text;
    EXPECT_NE(text.find("Long"), std::string::npos) << text;
    EXPECT_NE(text.find("empty"), std::string::npos) << "the route's recording length: " << text;

    // A recording that ended can't be cancelled.
    objects.game.capture_state = parse(R"({"id":"c1","status":"failed","error":"player_left","local":true})");
    text = record_tab(objects);
    EXPECT_NE(text.find("Failed: you left the server"), std::string::npos) << text;
    EXPECT_EQ(text.find("Cancel the recording"), std::string::npos) << text;

    objects.origin = editor::backend::ArenaOrigin{"a1", std::nullopt, std::nullopt, 0, true, std::nullopt, true};
    text = record_tab(objects);
    EXPECT_NE(text.find("Place the player spawn (1): the arena saves, then you can record in game."), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Re-record"), std::string::npos) << text;
}

// Each route and zeduva block stands in its frame: the fill 50 50 50 and the outline 58 58 58 round it, the block's
// text 8 points in from the frame's left and 4 below its top; the zeduva's note inside its frame.
TEST_F(GameTabs, TheRecordTabsBlocksStandInTheirFrames)
{
    using editor::testing::drawn_vertices;
    TabObjects objects;
    editor::install(objects.document, parse(R"({"Id":"a1","Routes":[{"Id":"r1","Name":"Long"}],
        "Zeduvas":[{"Id":"z1","Name":"Window","Grenade":"weapon_flashbang","Note":"Through the gap"}]})"));
    const ImU32 fill = IM_COL32(50, 50, 50, 255), outline = IM_COL32(58, 58, 58, 255);
    // A window as wide as a dock area, sized by its first frames.
    for (int i = 0; i < 3; ++i)
        drawn_text([] { ImGui::Dummy(ImVec2(400, 900)); });
    std::vector<ImDrawVert> drawn;
    drawn_text([&] {
        drawn = drawn_vertices([&] {
            play::GameTabs tabs = objects.tabs();
            play::draw_record_tab(tabs);
        });
    });
    // The fills' vertices (a filled shape's inner vertices alternate with its fringe's), one run per frame in the
    // order drawn.
    std::vector<std::pair<ImVec2, ImVec2>> frames;
    std::size_t last = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const ImDrawVert& v = drawn[i];
        if (v.col != fill)
            continue;
        if (frames.empty() || i > last + 2)
            frames.push_back({v.pos, v.pos});
        last = i;
        auto& [low, high] = frames.back();
        low = ImVec2(std::min(low.x, v.pos.x), std::min(low.y, v.pos.y));
        high = ImVec2(std::max(high.x, v.pos.x), std::max(high.y, v.pos.y));
    }
    ASSERT_EQ(frames.size(), 2u) << "a frame for the route and one for the zeduva";
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const ImDrawVert& v) { return v.col == outline; }));
    // Where the texts of the blocks are drawn: the glyphs of the name and of the note, each run found by its atlas
    // places.
    auto text_box = [&](const char* text, ImFont* font) {
        std::vector<ImDrawVert> alone;
        drawn_text([&] {
            alone = drawn_vertices([&] {
                ImGui::PushFont(font);
                ImGui::TextUnformatted(text);
                ImGui::PopFont();
            });
        });
        for (std::size_t start = 0; start + alone.size() <= drawn.size(); ++start) {
            bool same = !alone.empty();
            for (std::size_t i = 0; same && i < alone.size(); ++i)
                same = drawn[start + i].uv.x == alone[i].uv.x && drawn[start + i].uv.y == alone[i].uv.y;
            if (same) {
                ImVec2 low = drawn[start].pos, high = drawn[start].pos;
                for (std::size_t i = 0; i < alone.size(); ++i) {
                    low = ImVec2(std::min(low.x, drawn[start + i].pos.x), std::min(low.y, drawn[start + i].pos.y));
                    high = ImVec2(std::max(high.x, drawn[start + i].pos.x), std::max(high.y, drawn[start + i].pos.y));
                }
                return std::optional(std::pair{low, high});
            }
        }
        return std::optional<std::pair<ImVec2, ImVec2>>();
    };
    const auto route_name = text_box("Long", editor::gui::fonts().body);
    const auto note = text_box("Through the gap", editor::gui::fonts().note);
    ASSERT_TRUE(route_name && note);
    // Within the margins, give or take the fill's soft edge (its solid part stops half a point short) and a glyph's
    // bearing.
    auto inside = [](const std::pair<ImVec2, ImVec2>& box, const std::pair<ImVec2, ImVec2>& frame) {
        return box.first.x >= frame.first.x + 6 && box.second.x <= frame.second.x - 6 &&
               box.first.y >= frame.first.y + 3 && box.second.y <= frame.second.y - 3;
    };
    EXPECT_TRUE(inside(*route_name, frames[0]));
    EXPECT_TRUE(inside(*note, frames[1]));
    // The name's first letter begins 8 in from the frame (a glyph's ink starts a point or so after its place).
    EXPECT_NEAR(route_name->first.x, frames[0].first.x + 8, 2);
    // The buttons end 8 in from the frame's right edge too: Remove, the last, is 24 wide and its trash can is drawn
    // in the label grey, about 7 points in from the button's right edge.
    for (const auto& frame : frames) {
        float rightmost = 0;
        for (const ImDrawVert& v : drawn)
            if (v.col == IM_COL32(0xb4, 0xb4, 0xb4, 0xff) && v.pos.y > frame.first.y && v.pos.y < frame.second.y)
                rightmost = std::max(rightmost, v.pos.x);
        EXPECT_NEAR(rightmost, frame.second.x - 8 - 7, 2);
    }
}

// A route's Remove asks for that route's delete and leaves the selection alone; Re-record records it again with the
// route weapon.
TEST_F(GameTabs, TheRecordTabsButtonsAskTheLink)
{
    TabObjects objects;
    objects.settings.route_weapon = "weapon_awp";
    editor::install(
        objects.document, parse(R"({"Id":"a1","Routes":[{"Id":"r1","Name":"Long"}],"Bots":[{"Id":"b1"}]})"));
    editor::select(objects.document, 0, editor::ObjectKind::Bot);
    // The route row's buttons, in its index's scope; Remove is the icon button 16.
    press_in_record_tab(objects, {0, 16}, "Remove");
    EXPECT_EQ(objects.link.calls, std::vector<std::string>{"delete_object route 0"});
    EXPECT_EQ(objects.document.selection.kind, editor::ObjectKind::Bot);
    EXPECT_EQ(objects.document.selection.index, 0u);

    objects.link.calls.clear();
    press_in_record_tab(objects, {0}, "Re-record");
    EXPECT_EQ(objects.link.calls, std::vector<std::string>{"record_in_game route"});

    // A zeduva's row: the same buttons in the zeduvas' scope.
    editor::install(objects.document, parse(R"({"Id":"a1","Zeduvas":[{"Id":"z1","Grenade":"weapon_flashbang"}]})"));
    objects.link.calls.clear();
    press_in_record_tab(objects, {"zeduvas", 0}, "Re-record");
    EXPECT_EQ(objects.link.calls, std::vector<std::string>{"record_in_game zeduva"});
    objects.link.calls.clear();
    press_in_record_tab(objects, {"zeduvas", 0, 16}, "Remove");
    EXPECT_EQ(objects.link.calls, std::vector<std::string>{"delete_object zeduva 0"});
    EXPECT_EQ(objects.document.selection.kind, editor::ObjectKind::None);
}

} // namespace

namespace {

// The card under the launcher's own server: its line while it runs, its situation in place of the headline while it
// doesn't answer, the map the server will change from, and the connect button only when it can help.
TEST_F(GameTabs, TheCardTellsTheLaunchersServerAndTheMapItChangesFrom)
{
    auto app = make_app();
    editor::app::replace_document(app, parse(R"({"Id":"a1","Map":"de_nuke"})"));
    play::GameState& state = play::game(app);
    state.last_probe = std::chrono::steady_clock::now(); // no Refresh: nothing reaches the network
    server_link::state::ServerState launcher;
    launcher.phase = server_link::state::Phase::running;
    launcher.port = 27020;
    state.launcher_server = launcher;
    // Not answering: the section starts open, and the launcher's server is linked with its own password.
    state.server_status = ls::status::NotRunning{"refused"};
    std::string text = drawn_text([&] { editor::app::draw_play_tab(app); });
    EXPECT_NE(text.find("The server the launcher started isn't answering. Restart it in the launcher."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Start CS2 and connect"), std::string::npos) << text;
    EXPECT_NE(text.find("RCON password: the server's own (it is not shown)."), std::string::npos) << text;

    server_link::link::HelloInfo hello;
    hello.map = "de_mirage";
    state.server_status = ls::status::Connected{hello};
    state.last_probe = std::chrono::steady_clock::now();
    text = drawn_text([&] { editor::app::draw_play_tab(app); });
    EXPECT_NE(text.find("Server started by the launcher: port 27020, de_mirage"), std::string::npos) << text;
    EXPECT_NE(text.find("The server plays de_mirage; this arena is on de_nuke. Play in game and the checks change "
                        "the server's map first."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Start CS2 and connect"), std::string::npos) << text;

    // An arena without a Map is on no map the server plays: the server's map changes for it too.
    editor::app::replace_document(app, parse(R"({"Id":"a1"})"));
    text = drawn_text([&] { editor::app::draw_play_tab(app); });
    EXPECT_NE(text.find("The server plays de_mirage; this arena is on . Play in game and the checks change the "
                        "server's map first."),
              std::string::npos)
        << text;
}

} // namespace

namespace {

// Whether the last rendered frame drew anything in this colour (text included: its glyphs carry it).
bool frame_drew(ImU32 colour)
{
    const ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; data && i < data->CmdListsCount; ++i)
        for (const ImDrawVert& vertex : data->CmdLists[i]->VtxBuffer)
            if (vertex.col == colour)
                return true;
    return false;
}

// Under the connect row, while linked: the server's map from its info, and the orange note while the plugin waits for
// its update after CS2's. Not linked, the info left from before says nothing.
TEST_F(GameTabs, TheServersMapLineAndTheWaitForAnUpdate)
{
    struct Case {
        const char* name;
        ls::ServerStatus status;
        std::optional<std::string> map;
        bool ready;
        const char* line; // none: no map line
        bool waiting;
    };
    server_link::link::HelloInfo hello;
    hello.map = "de_mirage";
    const Case cases[] = {
        {"up to date", ls::status::Connected{hello}, "de_mirage", true, "Server map: de_mirage · ready to play", false},
        {"waiting for its update", ls::status::Connected{hello}, "de_mirage", false,
         "Server map: de_mirage · not playable until the plugin is up to date", true},
        {"asleep and waiting", ls::status::Asleep{hello}, "de_mirage", false,
         "Server map: de_mirage · not playable until the plugin is up to date", true},
        {"no map yet", ls::status::Connected{hello}, std::nullopt, true, "Server map: none loaded", false},
        {"no longer linked", ls::status::NotRunning{"refused"}, "de_mirage", false, nullptr, false},
    };
    const std::string waiting = "Waiting for an update of Marrowfin after a CS2 update.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        editor::app::replace_document(app, parse(R"({"Id":"a1","Map":"de_mirage"})"));
        play::GameState& state = play::game(app);
        state.last_probe = std::chrono::steady_clock::now(); // no Refresh: nothing reaches the network
        state.server_status = c.status;
        server_link::plugin::PluginInfo info;
        info.map = c.map;
        info.ready = c.ready;
        info.version = "1.4.2";
        state.server_info = info;
        const std::string text = drawn_text([&] { editor::app::draw_play_tab(app); });
        if (c.line)
            EXPECT_NE(text.find(c.line), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("Server map:"), std::string::npos) << text;
        EXPECT_EQ(text.find(waiting) != std::string::npos, c.waiting) << text;
        // A connected link's dot is green, so orange on its card is the note's.
        if (std::holds_alternative<ls::status::Connected>(c.status)) {
            EXPECT_EQ(frame_drew(IM_COL32(0xe8, 0xa3, 0x3d, 0xff)), c.waiting);
        }
    }
}

} // namespace

namespace {

// The Server section (open while no server is linked) ends with the switch for a bot in the player's place, with
// its hover text.
TEST_F(GameTabs, TheServerSectionOffersTheStandInSwitch)
{
    auto app = make_app();
    play::game(app).last_probe = std::chrono::steady_clock::now(); // nothing reaches the network
    const std::string text = drawn_text([&] { editor::app::draw_play_tab(app); });
    for (const char* part :
         {"Address", "Bot driver", "Real inputs", "Check seed", "Dev: a bot stands in for the player"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

} // namespace

namespace {

// The Play tab's lines as drawn: the link's dot, a disc of radius 4 in a 10 by 14 cell, and after it the headline at
// 11.5 in the label grey; the launcher's line, the busy line, the last run and the last check at 11, each in its
// colour; the Server section's header at 11.5.
TEST_F(GameTabs, ThePlayTabsLinesAreDrawnInTheirSizesAndColours)
{
    using editor::testing::drawn_among;
    auto app = make_app();
    editor::app::replace_document(app, parse(R"({"Id":"a1","Name":"Duel","Map":"de_mirage",
        "Bots":[{"Id":"b1","Variants":[{"Id":"v1","Motion":{"Steps":[1]}}]}]})"));
    play::GameState& state = play::game(app);
    state.last_probe = std::chrono::steady_clock::now(); // no Refresh: nothing reaches the network
    server_link::link::HelloInfo hello;
    hello.map = "de_mirage";
    hello.driver = "input";
    state.server_status = ls::status::Connected{hello};
    server_link::state::ServerState launcher;
    launcher.phase = server_link::state::Phase::running;
    launcher.port = 27015;
    state.launcher_server = launcher;
    state.busy_text = "Checking \u201cDuel\u201d\u2026";
    ls::RunResult run;
    run.n = 1;
    run.result = "Win";
    run.seconds = 9.5;
    state.last_run = std::pair(std::string("Duel"), run);
    state.check_seed_used = 7;
    ls::RealPath path;
    path.bot = "b1";
    path.variant = "v1";
    path.driver = "input";
    path.samples = {{0, 0, 0, 0, 0, 0, 0}};
    const auto& variants = *app.document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->at(0)
                                .get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>();
    state.check_results[{"a1", "b1", "v1"}] = {path, play::plan_fingerprint(variants[0])};

    for (int i = 0; i < 2; ++i)
        in_window("play tab", [&] { editor::app::draw_play_tab(app); });
    const auto [start, tab] = in_window("play tab", [&] { editor::app::draw_play_tab(app); });
    const auto& fonts = editor::gui::fonts();
    const ImU32 grey = IM_COL32(0xb4, 0xb4, 0xb4, 0xff);
    const ImU32 green = IM_COL32(0x2f, 0xb3, 0x6b, 0xff);
    struct Case {
        const char* name;
        ImFont* font;
        const char* text;
        ImU32 colour;
    };
    const Case cases[] = {
        {"headline", fonts.button, "Connected", grey},
        {"launcher's line", fonts.note, "Server started by the launcher: port 27015, de_mirage", green},
        {"busy line", fonts.note, "Checking \u201cDuel\u201d\u2026", grey},
        {"last run", fonts.note, "Last run:", green},
        {"last check", fonts.note, "Last check (seed 7): 1 real path, 0 over 8 u", grey},
        {"server section's header", fonts.button, "Server", IM_COL32(0xe3, 0xe3, 0xe3, 0xff)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(drawn_among(tab, alone(c.font, c.text), c.colour)) << c.name;
    // The section's header is a control, filled as one; the accent is for what is selected.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const auto fills = [&](ImU32 colour) {
        return std::count_if(tab.begin(), tab.end(), [&](const ImDrawVert& v) {
            return v.col == colour && v.uv.x == white.x && v.uv.y == white.y;
        });
    };
    EXPECT_EQ(fills(editor::gui::palette::accent.u32()), 0) << "the server section's header";
    EXPECT_GT(fills(ImGui::GetColorU32(ImGuiCol_Button)), 0) << "the server section's header";

    // The dot: every vertex in the link's green that lies on the first line is within the disc.
    const ImVec2 centre(start.x + 5, start.y + 7);
    std::size_t dot = 0;
    for (const ImDrawVert& v : tab)
        if (v.col == green && v.pos.y < start.y + 14) {
            ++dot;
            EXPECT_LE(std::hypot(v.pos.x - centre.x, v.pos.y - centre.y), 4.6f) << v.pos.x << ", " << v.pos.y;
        }
    EXPECT_GT(dot, 0u) << "the dot is drawn";
}

} // namespace

namespace {

// The Record tab's weapon rows are property rows: the title in the label grey at the rows' size, in the rows' cell;
// "Record the route", "Record the zeduva" and the Check tab's "Check against map" are text buttons, at 11.5.
TEST_F(GameTabs, TheRecordAndCheckTabsDrawTheirRowsAndButtonsAsTheOtherPanelsDo)
{
    using editor::testing::drawn_among;
    TabObjects objects;
    editor::install(objects.document, parse(R"({"Id":"a1","Rules":{"Win":{"When":"RoutesPassed"}}})"));
    for (int i = 0; i < 2; ++i)
        in_window("record tab", [&] {
            play::GameTabs tabs = objects.tabs();
            play::draw_record_tab(tabs);
        });
    const auto [start, routes] = in_window("record tab", [&] {
        play::GameTabs tabs = objects.tabs();
        play::draw_record_tab(tabs);
    });
    const auto& fonts = editor::gui::fonts();
    // The combo's face, "knife", starts after the title cell.
    const auto knife = editor::testing::drawn_word(U"knife", "record tab");
    ASSERT_TRUE(knife.has_value());
    const float knife_width = fonts.body->CalcTextSizeA(fonts.body->FontSize, FLT_MAX, 0, "knife").x;
    EXPECT_NEAR(knife->x - knife_width / 2, start.x + editor::ui::title_width + ImGui::GetStyle().FramePadding.x, 2);
    const ImU32 text = IM_COL32(0xe3, 0xe3, 0xe3, 0xff);
    EXPECT_TRUE(drawn_among(routes, alone(fonts.body, "Weapon"), IM_COL32(0xb4, 0xb4, 0xb4, 0xff))) << "title";
    EXPECT_TRUE(drawn_among(routes, alone(fonts.button, "Record the route"), text)) << "route button";

    editor::install(objects.document, parse(R"({"Id":"a1","Rules":{"Win":{"When":"ZeduvasLanded"}}})"));
    const auto zeduvas = in_window("record tab", [&] {
        play::GameTabs tabs = objects.tabs();
        play::draw_record_tab(tabs);
    });
    EXPECT_TRUE(drawn_among(zeduvas.second, alone(fonts.button, "Record the zeduva"), text)) << "zeduva button";
    EXPECT_TRUE(drawn_among(zeduvas.second, alone(fonts.body, "Grenade"), IM_COL32(0xb4, 0xb4, 0xb4, 0xff)))
        << "grenade title";

    const auto check = in_window("check tab", [&] {
        play::GameTabs tabs = objects.tabs();
        play::draw_check_tab(tabs);
    });
    EXPECT_TRUE(drawn_among(check.second, alone(fonts.button, "Check against map"), text)) << "check button";
}

} // namespace
