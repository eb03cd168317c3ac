// The training-map import window's Import row: while the last import is still under way the button gives way to
// what it waits for.
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/web_state_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using editor::backend::ImportBatch;
using editor::backend::ImportResult;
using editor::testing::make_app;

class TrainingWindow : public editor::testing::HeadlessGui {};

// A window with a read map of five smokes thrown on `plays_on`.
editor::app::TrainingImportWindow five_smokes_on(const char* plays_on)
{
    editor::app::TrainingImportWindow window;
    editor::maplogic::TrainingMapReading reading;
    for (int i = 0; i < 5; ++i)
        reading.zeduvas.emplace_back().name = "Smoke " + std::to_string(i + 1);
    editor::training::set_training_reading(window.state, std::move(reading));
    window.state.picked_id = "3070";
    window.state.plays_on = plays_on;
    return window;
}

// A check of the five smokes against Mirage's floor on which the first `standing` stand.
editor::training::FloorCheck mirage_check(int standing)
{
    editor::training::FloorCheck check{"de_mirage", {}};
    for (int i = 0; i < 5; ++i)
        check.zeduvas.push_back({i < standing, {}});
    return check;
}

// One frame with `draw` inside the window "training", large enough to hold the whole page at its default size, so
// that no glyph is left out as clipped.
template <typename Draw>
void in_training_window(Draw&& draw, float delta = 1.0f / 60, ImVec2 size = ImVec2(900, 800))
{
    ImGui::GetIO().DeltaTime = delta;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(size);
    ImGui::Begin("training");
    draw();
    ImGui::End();
    ImGui::Render();
}

TEST_F(TrainingWindow, TheImportRowSaysWhatTheLastImportStillWaitsFor)
{
    struct Case {
        const char* name;
        void (*busy)(editor::app::App&);
        const char* text; // none: the row shows no busy text
    };
    const Case cases[] = {
        {"nothing under way", [](editor::app::App&) {}, nullptr},
        {"saving", [](editor::app::App& app) { editor::backend::set_import_batch(app.backend, ImportBatch{}); },
         "Still saving the last import…"},
        {"waiting for its map",
         [](editor::app::App& app) { editor::backend::set_import_waiting_map(app.backend, ImportResult{}); },
         "Still loading the map for the last import…"},
        {"waiting for the account",
         [](editor::app::App& app) { editor::backend::set_import_waiting_account(app.backend, ImportResult{}); },
         "The last import is waiting for your account…"},
        // Saving comes first when the last import is both saving and waiting.
        {"saving and waiting",
         [](editor::app::App& app) {
             editor::backend::set_import_batch(app.backend, ImportBatch{});
             editor::backend::set_import_waiting_account(app.backend, ImportResult{});
         },
         "Still saving the last import…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        editor::app::TrainingImportWindow window;
        editor::maplogic::TrainingMapReading reading;
        reading.zeduvas.emplace_back().name = "Window smoke";
        editor::training::set_training_reading(window.state, std::move(reading));
        c.busy(app);
        bool keep_open = true;
        const std::string text = drawn_text([&] { editor::app::draw_training_import(app, window, keep_open); });
        EXPECT_NE(text.find("Import"), std::string::npos) << text;
        for (const char* busy : {"Still saving the last import…", "Still loading the map for the last import…",
                                 "The last import is waiting for your account…"})
            EXPECT_EQ(text.find(busy) != std::string::npos, c.text && std::string_view(c.text) == busy)
                << busy << "\n" << text;
        EXPECT_TRUE(keep_open);
    }
}

// The map the zeduvas play on must be installed and line up with them before Import is offered: the dialog never
// closes on an import that is then refused.
TEST_F(TrainingWindow, NamesAndNotesAreTrimmedOfEveryWhiteSpace)
{
    // A no-break space and an ideographic space are white space as much as a blank is.
    const std::string nbsp = "\u00a0", wide = "\u3000";
    editor::app::TrainingImportWindow window = five_smokes_on("de_mirage");
    window.state.names[0] = nbsp + "Window smoke" + wide;
    window.state.names[1] = nbsp + wide + " ";
    window.state.set_name = wide + "Mirage smokes" + nbsp;
    window.state.reading->zeduvas[0].by_hand = nbsp + "from the crate" + nbsp;
    auto import = editor::training::training_import_request(window.state);
    ASSERT_TRUE(import) << import.error();
    ASSERT_GE(import->picked.size(), 2u);
    EXPECT_EQ(import->picked[0].second, "Window smoke");
    EXPECT_EQ(import->picked[1].second, "Smoke 2") << "a blank name gives the zeduva's own";
    EXPECT_EQ(import->name, "Mirage smokes");

    std::vector<std::optional<std::array<double, 3>>> floors(5, std::array<double, 3>{0, 0, 0});
    auto arenas = editor::training::build_training_arenas(*import, floors);
    ASSERT_FALSE(arenas.empty());
    const auto* zeduvas = arenas[0].get_if<base::json::Object>()->find("Zeduvas");
    ASSERT_NE(zeduvas, nullptr);
    const auto& first = zeduvas->get_if<base::json::Array>()->front();
    const auto* note = first.get_if<base::json::Object>()->find("Note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(*note->get_if<std::string>(), "from the crate");
}

TEST_F(TrainingWindow, AMapWarningHoldsTheImportButtonBack)
{
    struct Case {
        const char* name;
        const char* plays_on;
        bool lined_up_check; // a floor check of the plays-on map on which most zeduvas stand
        bool off_check;      // a floor check on which only one of five stands
        const char* warning; // none: Import is offered
    };
    const Case cases[] = {
        {"installed, not checked yet", "de_mirage", false, false, nullptr},
        {"installed and lined up", "de_mirage", true, false, nullptr},
        {"not installed", "de_nuke", false, false, "Nuke isn't in your CS2 install, so the zeduvas can't be checked against it."},
        {"does not line up", "de_mirage", false, true, "This map doesn't line up with Mirage. If it plays on another map, pick it above."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        app.game_files.installed_maps = {"de_mirage"};
        editor::app::TrainingImportWindow window = five_smokes_on(c.plays_on);
        if (c.lined_up_check || c.off_check)
            window.state.floor_check = mirage_check(c.lined_up_check ? 5 : 1);
        ASSERT_TRUE(editor::training::training_import_request(window.state)) << "an import can be built";
        const auto warning = editor::app::plays_on_warning(app, window);
        EXPECT_EQ(warning.value_or(""), c.warning ? c.warning : "");
        bool keep_open = true;
        std::vector<ImDrawVert> drawn, label;
        ImU32 faded = 0;
        std::string text, button;
        in_training_window([&] {
            ImGui::LogToBuffer();
            drawn = editor::testing::drawn_vertices([&] { editor::app::draw_training_import(app, window, keep_open); });
            text = ImGui::GetCurrentContext()->LogBuffer.c_str();
            ImGui::LogFinish();
            // The button as the log shows it: "[ Import … ]".
            const std::size_t from = text.find("[ Import");
            if (from != std::string::npos)
                button = text.substr(from + 2, text.find(" ]", from) - from - 2);
            label = editor::testing::drawn_vertices([&] { ImGui::TextUnformatted(button.c_str()); });
            // A disabled button's label is drawn in the faded text colour.
            ImGui::BeginDisabled();
            faded = ImGui::GetColorU32(ImGuiCol_Text);
            ImGui::EndDisabled();
        });
        ASSERT_FALSE(button.empty()) << text;
        const bool disabled = editor::testing::drawn_among(drawn, label, faded);
        EXPECT_EQ(disabled, c.warning != nullptr) << text;
        if (c.warning) {
            EXPECT_NE(text.find(c.warning), std::string::npos) << text;
        }
    }
}

// Where `text` (the vertices of one text drawn alone) was drawn among `all` in any colour: the shift of its first
// glyph; none when it isn't there.
std::optional<ImVec2> text_shift(const std::vector<ImDrawVert>& all, const std::vector<ImDrawVert>& text)
{
    for (std::size_t start = 0; !text.empty() && start + text.size() <= all.size(); ++start) {
        const ImVec2 shift(all[start].pos.x - text[0].pos.x, all[start].pos.y - text[0].pos.y);
        bool same = true;
        for (std::size_t i = 0; same && i < text.size(); ++i)
            same = all[start + i].uv.x == text[i].uv.x && all[start + i].uv.y == text[i].uv.y &&
                   std::abs(all[start + i].pos.x - text[i].pos.x - shift.x) < 0.01f &&
                   std::abs(all[start + i].pos.y - text[i].pos.y - shift.y) < 0.01f;
        if (same)
            return shift;
    }
    return std::nullopt;
}

// The box around the vertices of a text drawn alone, moved by `shift`.
ImRect text_box(const std::vector<ImDrawVert>& text, ImVec2 shift)
{
    ImRect box(text[0].pos, text[0].pos);
    for (const ImDrawVert& v : text)
        box.Add(v.pos);
    box.Translate(shift);
    return box;
}

// The colours of the shapes without texture (fills, strokes) with a vertex inside `box`, alpha above 0.
std::vector<ImU32> untextured_colours(const std::vector<ImDrawVert>& all, const ImRect& box)
{
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    std::vector<ImU32> colours;
    for (const ImDrawVert& v : all)
        if (v.uv.x == white.x && v.uv.y == white.y && box.Contains(v.pos) && (v.col >> IM_COL32_A_SHIFT) != 0 &&
            std::find(colours.begin(), colours.end(), v.col) == colours.end())
            colours.push_back(v.col);
    return colours;
}

// The Import button is filled blue only while it imports; held back, it is a plain disabled button. While the last
// import is under way a small spinner turns before the busy text.
TEST_F(TrainingWindow, TheImportButtonIsBlueOnlyWhenItImportsAndTheBusyTextSpins)
{
    struct Case {
        const char* name;
        const char* plays_on;
        bool saving; // the last import is still being saved
        bool enabled;
    };
    const Case cases[] = {
        {"ready", "de_mirage", false, true},
        {"still saving the last import", "de_mirage", true, false},
        {"the plays-on map isn't installed", "de_nuke", false, false},
    };
    const ImU32 accent = IM_COL32(0x37, 0x8e, 0xf0, 0xff);
    const ImU32 grey = IM_COL32(0xb4, 0xb4, 0xb4, 0xff);
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        app.game_files.installed_maps = {"de_mirage"};
        editor::app::TrainingImportWindow window = five_smokes_on(c.plays_on);
        if (c.saving)
            editor::backend::set_import_batch(app.backend, ImportBatch{});
        bool keep_open = true;
        std::vector<ImDrawVert> drawn, label, busy;
        ImU32 plain_disabled = 0;
        in_training_window([&] {
            drawn = editor::testing::drawn_vertices([&] { editor::app::draw_training_import(app, window, keep_open); });
            label = editor::testing::drawn_vertices([&] { ImGui::TextUnformatted("Import 5 zeduvas"); });
            ImGui::PushFont(editor::gui::fonts().note);
            busy = editor::testing::drawn_vertices([&] { ImGui::TextUnformatted("Still saving the last import\u2026"); });
            ImGui::PopFont();
            ImGui::BeginDisabled();
            plain_disabled = ImGui::GetColorU32(ImGuiCol_Button);
            ImGui::EndDisabled();
        });

        const auto at = text_shift(drawn, label);
        ASSERT_TRUE(at) << "the button's label is drawn";
        // The button's face, 24 high around its label with the frame's padding either side: what is drawn there
        // without texture (its fill and its border).
        ImRect face = text_box(label, *at);
        face.Expand(ImVec2(ImGui::GetStyle().FramePadding.x + 1, (24 - face.GetHeight()) / 2 + 1));
        const std::vector<ImU32> colours = untextured_colours(drawn, face);
        const bool blue = std::find(colours.begin(), colours.end(), accent) != colours.end();
        const bool plain = std::find(colours.begin(), colours.end(), plain_disabled) != colours.end();
        EXPECT_EQ(blue, c.enabled);
        EXPECT_EQ(plain, !c.enabled);
        for (ImU32 colour : colours)
            if (!c.enabled) {
                EXPECT_NE(colour & 0x00ffffffu, accent & 0x00ffffffu) << "no blue, however faded";
            }

        // The busy text at size 11 in b4, with a stroke in b4 just before it.
        for (ImDrawVert& v : busy)
            v.col = grey;
        EXPECT_EQ(editor::testing::drawn_among(drawn, busy, grey), c.saving);
        if (c.saving) {
            const auto busy_at = text_shift(drawn, busy);
            ASSERT_TRUE(busy_at);
            const ImRect text = text_box(busy, *busy_at);
            std::size_t stroke = 0;
            for (const ImDrawVert& v : drawn)
                stroke += v.uv.x == white.x && v.uv.y == white.y && v.col == grey && v.pos.x < text.Min.x &&
                          v.pos.x > text.Min.x - 30 && v.pos.y > text.Min.y - 8 && v.pos.y < text.Max.y + 8;
            EXPECT_GT(stroke, 0u) << "a spinner before the busy text";
            EXPECT_GT(text.Min.x, face.Max.x) << "beside the button";
        }
    }
}

// The Import row reads from left to right: the Import button, Cancel, then what the last import still waits for.
TEST_F(TrainingWindow, TheImportRowHoldsImportThenCancelThenWhatItWaitsFor)
{
    auto app = make_app();
    app.game_files.installed_maps = {"de_mirage"};
    editor::app::TrainingImportWindow window = five_smokes_on("de_mirage");
    editor::backend::set_import_batch(app.backend, ImportBatch{});
    bool keep_open = true;
    std::vector<ImDrawVert> drawn, import, cancel, busy;
    in_training_window([&] {
        drawn = editor::testing::drawn_vertices([&] { editor::app::draw_training_import(app, window, keep_open); });
        import = editor::testing::drawn_vertices([&] { ImGui::TextUnformatted("Import 5 zeduvas"); });
        cancel = editor::testing::drawn_vertices([&] { ImGui::TextUnformatted("Cancel"); });
        ImGui::PushFont(editor::gui::fonts().note);
        busy = editor::testing::drawn_vertices([&] { ImGui::TextUnformatted("Still saving the last import\u2026"); });
        ImGui::PopFont();
    });

    const auto import_at = text_shift(drawn, import);
    const auto cancel_at = text_shift(drawn, cancel);
    const auto busy_at = text_shift(drawn, busy);
    ASSERT_TRUE(import_at && cancel_at && busy_at);
    const ImRect import_box = text_box(import, *import_at);
    const ImRect cancel_box = text_box(cancel, *cancel_at);
    const ImRect busy_box = text_box(busy, *busy_at);
    EXPECT_LT(import_box.Max.x, cancel_box.Min.x) << "Import before Cancel";
    EXPECT_LT(cancel_box.Max.x, busy_box.Min.x) << "the busy text after Cancel";
    EXPECT_NEAR(import_box.GetCenter().y, cancel_box.GetCenter().y, 2) << "one row";
}

// The open "plays on" list offers the maps of the CS2 install, and a chosen map the install lacks once more at its
// end, marked "(not installed)"; maps the install lacks are not offered.
TEST_F(TrainingWindow, ThePlaysOnListOffersTheInstalledMaps)
{
    auto app = make_app();
    // A map of the install that is no official one (a community map) is no map zeduvas are thrown on.
    app.game_files.installed_maps = {"de_mirage", "de_dust2", "mf_synthetic"};
    editor::app::TrainingImportWindow window = five_smokes_on("de_nuke");
    bool keep_open = true;
    const std::vector<std::string> names = {editor::map_display_name("de_mirage"), editor::map_display_name("de_dust2"),
                                            editor::map_display_name("de_nuke") + " (not installed)",
                                            editor::map_display_name("de_inferno"),
                                            editor::map_display_name("mf_synthetic")};
    std::vector<std::vector<ImDrawVert>> alone(names.size());
    for (int frame = 0; frame < 2; ++frame) {
        in_training_window([&] {
            // The list as a click on the "plays on" box opens it.
            ImGui::OpenPopupEx(ImHashStr("##ComboPopup", 0, ImGui::GetID("##training_plays_on")));
            editor::app::draw_training_import(app, window, keep_open);
            for (std::size_t i = 0; i < names.size(); ++i)
                alone[i] = editor::testing::drawn_vertices([&] { ImGui::TextUnformatted(names[i].c_str()); });
        });
    }
    ASSERT_TRUE(popup_open());
    const ImDrawList& list = *ImGui::GetCurrentContext()->OpenPopupStack.back().Window->DrawList;
    const std::vector<ImDrawVert> drawn(list.VtxBuffer.begin(), list.VtxBuffer.end());
    std::vector<std::optional<ImVec2>> at;
    for (const auto& text : alone)
        at.push_back(text_shift(drawn, text));
    EXPECT_TRUE(at[0] && at[1]) << "the installed maps";
    ASSERT_TRUE(at[2]) << "the chosen map the install lacks, marked";
    EXPECT_FALSE(at[3]) << "a map the install lacks is not offered";
    EXPECT_FALSE(at[4]) << "an installed map that is no official one is not offered";
    if (at[1]) {
        // Where each entry's first glyph stands in the list.
        EXPECT_GT(alone[2][0].pos.y + at[2]->y, alone[1][0].pos.y + at[1]->y) << "the chosen one last";
    }
}

// While the Workshop search still runs, the open "Map" list ends with a small spinner and "Still looking…" at size
// 11 in 8a; the row goes once the search is done.
TEST_F(TrainingWindow, TheMapListSpinsWhileTheSearchStillLooks)
{
    const ImU32 dim = IM_COL32(0x8a, 0x8a, 0x8a, 0xff);
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (const bool done : {false, true}) {
        SCOPED_TRACE(done ? "search done" : "still looking");
        auto app = make_app();
        app.import_reads.training_scan = std::make_shared<editor::app::TrainingScanHandle>();
        app.import_reads.training_scan->done = done;
        editor::app::TrainingImportWindow window;
        bool keep_open = true;
        std::vector<ImDrawVert> note;
        for (int frame = 0; frame < 2; ++frame) {
            in_training_window([&] {
                // The list as a click on the "Map" box opens it.
                ImGui::OpenPopupEx(ImHashStr("##ComboPopup", 0, ImGui::GetID("##training_map")));
                editor::app::draw_training_import(app, window, keep_open);
                ImGui::PushFont(editor::gui::fonts().note);
                note = editor::testing::drawn_vertices([&] { ImGui::TextUnformatted("Still looking\u2026"); });
                ImGui::PopFont();
            });
        }
        ASSERT_TRUE(popup_open());
        const ImDrawList& list = *ImGui::GetCurrentContext()->OpenPopupStack.back().Window->DrawList;
        const std::vector<ImDrawVert> drawn(list.VtxBuffer.begin(), list.VtxBuffer.end());
        for (ImDrawVert& v : note)
            v.col = dim;
        EXPECT_EQ(editor::testing::drawn_among(drawn, note, dim), !done);
        const auto at = text_shift(drawn, note);
        std::size_t stroke = 0;
        if (at) {
            const ImRect text = text_box(note, *at);
            for (const ImDrawVert& v : drawn)
                stroke += v.uv.x == white.x && v.uv.y == white.y && v.col == dim && v.pos.x < text.Min.x &&
                          v.pos.x > text.Min.x - 30 && v.pos.y > text.Min.y - 8 && v.pos.y < text.Max.y + 8;
        }
        EXPECT_EQ(stroke > 0, !done) << "a spinner before the note";
    }
}

// The brief's label counts characters, not bytes: 70 accented letters are shown whole, 71 are cut to 69 and "…",
// never inside a letter.
// The picker's rows as the window draws them: the counts after the map chooser, the grenade chips (only for two or
// more kinds), how many arenas the import makes, a read error, and what it says while the search runs or found none.
TEST_F(TrainingWindow, ThePickerRowsSayWhatTheMapHoldsAndWhatTheSearchFound)
{
    enum class Scan { none, running, done, failed_packages, cut_short };
    struct Case {
        const char* name;
        std::vector<const char*> grenades; // none: no plan is loaded
        std::size_t spawns;
        const char* read_error;
        Scan scan;
        std::vector<const char*> shown;
        std::vector<const char*> not_shown;
    };
    const Case cases[] = {
        {"two kinds", {"weapon_smokegrenade", "weapon_smokegrenade", "weapon_flashbang"}, 2, nullptr, Scan::done,
         {"\u00b7 3 zeduvas", "Smoke 2", "Flash 1", "Makes 3 arenas in the set", "plays on"},
         {"zeduvas \u00b7", "Set name"}},
        {"one zeduva", {"weapon_smokegrenade"}, 0, nullptr, Scan::done,
         {"\u00b7 1 zeduva", "Makes 1 arena in the set"}, {"Smoke 1", "1 zeduvas"}},
        {"spawns only", {}, 1, nullptr, Scan::done, {"\u00b7 1 spawn, no zeduvas", "Makes the arena"}, {"1 spawns"}},
        {"three spawns only", {}, 3, nullptr, Scan::done, {"\u00b7 3 spawns, no zeduvas", "Makes the arena"}, {}},
        {"read error", {"-"}, 0, "the pack has no map m1 any more", Scan::done,
         {"This map couldn't be read: the pack has no map m1 any more"}, {"The map couldn't"}},
        {"still searching", {"-"}, 0, nullptr, Scan::running, {"Looking for training maps in your Workshop folder\u2026"},
         {"No training maps"}},
        {"packages it couldn't read", {"-"}, 0, nullptr, Scan::failed_packages, {"\u00b7 2 couldn't be read"}, {}},
        {"search cut short", {"-"}, 0, nullptr, Scan::cut_short,
         {"The search of your Workshop folders didn't finish: a library folder can't be listed. Maps found before are "
          "listed."},
         {}},
        {"found none", {"-"}, 0, nullptr, Scan::done,
         {"No training maps in your Workshop folder yet. Subscribe to one in Steam, or paste its link above."},
         {"Looking for training maps"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        editor::app::TrainingImportWindow window;
        const bool with_plan = c.grenades.empty() || std::string_view(c.grenades.front()) != "-";
        if (with_plan) {
            editor::maplogic::TrainingMapReading reading;
            for (const char* grenade : c.grenades) {
                auto& z = reading.zeduvas.emplace_back();
                z.name = "Zeduva";
                z.grenade = grenade;
            }
            reading.spawns.resize(c.spawns);
            editor::training::set_training_reading(window.state, std::move(reading));
            window.state.plays_on = "de_mirage";
            std::fill(window.state.ticks.begin(), window.state.ticks.end(), true);
        }
        if (c.read_error)
            window.read_error = c.read_error;
        if (c.scan != Scan::none) {
            app.import_reads.training_scan = std::make_shared<editor::app::TrainingScanHandle>();
            app.import_reads.training_scan->done = c.scan != Scan::running;
            if (c.scan == Scan::cut_short)
                app.import_reads.training_scan->failure = "a library folder can't be listed";
            if (c.scan == Scan::failed_packages)
                for (const char* title : {"Aim pack", "Smokes"}) {
                    editor::training_maps::FoundTrainingMap found;
                    found.found = std::string("bad package");
                    found.map.title = title;
                    app.import_reads.training_scan->found.push_back(found);
                }
        }
        bool keep_open = true;
        const std::string text = drawn_text([&] { editor::app::draw_training_import(app, window, keep_open); });
        for (const char* wanted : c.shown)
            EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
        for (const char* unwanted : c.not_shown)
            EXPECT_EQ(text.find(unwanted), std::string::npos) << unwanted << "\n" << text;
    }
}

// "Don't see it?": a button shows the link field; a pasted link with a long id searches at once, a short id typed
// by hand waits for Enter or Find.
TEST_F(TrainingWindow, TheLinkFieldComesWithItsButtonAndSearchesAPastedLinkAtOnce)
{
    auto app = make_app();
    editor::app::TrainingImportWindow window;
    bool keep_open = true;
    std::string text = drawn_text([&] { editor::app::draw_training_import(app, window, keep_open); });
    EXPECT_NE(text.find("[ Paste a Workshop link ]"), std::string::npos) << text;
    EXPECT_EQ(text.find("[ Find ]"), std::string::npos) << text;
    window.link_shown = true;
    text = drawn_text([&] { editor::app::draw_training_import(app, window, keep_open); });
    EXPECT_EQ(text.find("[ Paste a Workshop link ]"), std::string::npos) << text;
    EXPECT_NE(text.find("[ Find ]"), std::string::npos) << text;

    using editor::app::searches_at_once;
    EXPECT_TRUE(searches_at_once("https://steamcommunity.com/sharedfiles/filedetails/?id=3141592653"));
    EXPECT_TRUE(searches_at_once("123456789"));
    EXPECT_FALSE(searches_at_once("12345678"));
    EXPECT_FALSE(searches_at_once("https://steamcommunity.com/sharedfiles/filedetails/?id=12"));
    EXPECT_FALSE(searches_at_once("not a link"));
}

TEST_F(TrainingWindow, TheBriefIsCutByCharacters)
{
    const auto repeated = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "\u00e9";
        return text;
    };
    for (const int n : {70, 71}) {
        SCOPED_TRACE(n);
        auto app = make_app();
        editor::app::TrainingImportWindow window;
        editor::maplogic::TrainingMapReading reading;
        reading.zeduvas.emplace_back().name = "Window smoke";
        reading.brief = repeated(n);
        editor::training::set_training_reading(window.state, std::move(reading));
        bool keep_open = true;
        const std::string text = drawn_text([&] { editor::app::draw_training_import(app, window, keep_open); });
        const std::string shown = n == 70 ? repeated(70) : repeated(69) + "\u2026";
        EXPECT_NE(text.find("Brief: \u201c" + shown + "\u201d"), std::string::npos) << text;
    }
}

// The window's busy lines: a turning spinner of the interactive height, then the text in grey b4, at the size each
// line asks for: the search's notice and the map reading line at the body size, the plays-on map's loading line at
// the note size.
TEST_F(TrainingWindow, TheBusyLinesTurnASpinnerBeforeTheirGreyText)
{
    enum class Busy { searching, reading_the_map, reading_a_picked_file, loading_plays_on };
    struct Case {
        const char* name;
        Busy busy;
        const char* text;
        bool note_size;
    };
    const Case cases[] = {
        {"searching", Busy::searching, "Looking for training maps in your Workshop folder\u2026", false},
        {"reading the map", Busy::reading_the_map, "Reading the map\u2026", false},
        {"reading a picked file", Busy::reading_a_picked_file, "Reading the map\u2026", false},
        {"loading the plays-on map", Busy::loading_plays_on, "Loading Mirage\u2026", true},
    };
    const ImU32 grey = IM_COL32(0xb4, 0xb4, 0xb4, 0xff);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        editor::app::TrainingImportWindow window;
        switch (c.busy) {
        case Busy::searching:
            app.import_reads.training_scan = std::make_shared<editor::app::TrainingScanHandle>();
            break;
        case Busy::reading_the_map:
            window.choice = editor::training_maps::TrainingMapChoice{};
            window.choice->title = "Aim pack";
            break;
        case Busy::reading_a_picked_file:
            window.summary = std::make_shared<editor::imports::Answer<editor::training_maps::FoundTrainingMap>>();
            break;
        case Busy::loading_plays_on: {
            editor::maplogic::TrainingMapReading reading;
            reading.zeduvas.emplace_back().name = "Smoke";
            editor::training::set_training_reading(window.state, std::move(reading));
            window.state.plays_on = "de_mirage";
            app.game_files.installed_maps = {"de_mirage"};
            app.loaded_map.map_name = "de_mirage";
            app.loaded_map.map_status = editor::app::MapLoading{};
            break;
        }
        }
        bool keep_open = true;
        // The text alone, as the line draws it, to find among what the window drew.
        std::vector<ImDrawVert> alone;
        std::vector<std::vector<ImDrawVert>> frames;
        float interactive_height = 0;
        // The first frame lays the page out (the read map's contents are measured); the next two are compared.
        for (int frame = 0; frame < 3; ++frame) {
            in_training_window([&] {
                interactive_height = ImGui::GetFrameHeight();
                frames.push_back(editor::testing::drawn_vertices(
                    [&] { editor::app::draw_training_import(app, window, keep_open); }));
                if (frame == 1) {
                    ImGui::PushFont(c.note_size ? editor::gui::fonts().note : editor::gui::fonts().body);
                    alone = editor::testing::drawn_vertices([&] { ImGui::TextColored(ImVec4(0.7f, 0.7f, 0.7f, 1), "%s", c.text); });
                    ImGui::PopFont();
                }
            }, 0.25f);
        }
        for (ImDrawVert& v : alone)
            v.col = grey;
        ASSERT_FALSE(alone.empty());
        EXPECT_TRUE(editor::testing::drawn_among(frames[1], alone, grey)) << "the text in b4 at its size";
        // Where the text starts: the first glyph's corner among the window's vertices.
        const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
        float text_left = 0, text_top = 0;
        for (std::size_t start = 0; start + alone.size() <= frames[1].size(); ++start)
            if (frames[1][start].col == grey && frames[1][start].uv.x == alone[0].uv.x &&
                frames[1][start].uv.y == alone[0].uv.y) {
                text_left = frames[1][start].pos.x;
                text_top = frames[1][start].pos.y;
                break;
            }
        // The spinner: a grey stroke without texture left of the text, within a square of the interactive height.
        const auto spinner = [&](const std::vector<ImDrawVert>& vertices) {
            std::vector<ImVec2> points;
            for (const ImDrawVert& v : vertices)
                if (v.col == grey && v.uv.x == white.x && v.uv.y == white.y && v.pos.x < text_left &&
                    v.pos.x > text_left - interactive_height - 12 && std::abs(v.pos.y - text_top) < interactive_height)
                    points.push_back(v.pos);
            return points;
        };
        const auto first = spinner(frames[1]);
        const auto second = spinner(frames[2]);
        ASSERT_FALSE(first.empty()) << "a spinner before the text";
        float low = first[0].y, high = first[0].y;
        for (const ImVec2& p : first) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        EXPECT_LE(high - low, interactive_height);
        EXPECT_GE(high - low, interactive_height / 2) << "about the interactive height";
        // A quarter of a second later it has turned.
        ASSERT_EQ(first.size(), second.size());
        bool turned = false;
        for (std::size_t i = 0; i < first.size(); ++i)
            turned = turned || std::abs(first[i].x - second[i].x) > 0.5f || std::abs(first[i].y - second[i].y) > 0.5f;
        EXPECT_TRUE(turned);
    }
}

} // namespace

// What Find says about the id it was given: a text without an id, a map of this computer that the search found but
// that can't be imported, and an item that isn't here at all. Only the last one asks the player to subscribe.
TEST_F(TrainingWindow, FindSaysWhyAMapOfThisComputerCantBeImported)
{
    struct Case {
        const char* name;
        const char* link;
        const char* note;     // the page's note under the find row
        bool not_on_computer; // the row that asks to subscribe in Steam
    };
    const Case cases[] = {
        {"no id in the text", "not a link", "That isn't a Workshop link or id.", false},
        {"its read failed", "https://steamcommunity.com/sharedfiles/filedetails/?id=3001",
         "That map is on your computer, but it couldn't be read: the package is cut short", false},
        {"nothing this version reads", "3002", "That Workshop item has no zeduvas and no spawns this version can read.",
         false},
        {"not on this computer", "3003", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        app.import_reads.training_scan = std::make_shared<editor::app::TrainingScanHandle>();
        app.import_reads.training_scan->done = true;
        editor::training_maps::FoundTrainingMap unreadable;
        unreadable.found = std::string("the package is cut short");
        unreadable.map = {"3001", "Broken pack", "/workshop/3001/pack.vpk"};
        editor::training_maps::FoundTrainingMap empty;
        empty.found = editor::training_maps::Summary{{{"training_empty", std::nullopt, 0, 0}}};
        empty.map = {"3002", "Empty pack", "/workshop/3002/pack.vpk"};
        app.import_reads.training_scan->found = {unreadable, empty};
        editor::app::TrainingImportWindow window;
        window.link_shown = true;
        window.link_text = c.link;
        window.find_requested = true;
        bool keep_open = true;
        const std::string text = drawn_text([&] { editor::app::draw_training_import(app, window, keep_open); });
        if (c.note) {
            EXPECT_NE(text.find(c.note), std::string::npos) << text;
        }
        for (const char* other : {"That isn't a Workshop link or id.", "That map is on your computer",
                                  "That Workshop item has no zeduvas"}) {
            if (!c.note || !std::string_view(c.note).starts_with(other)) {
                EXPECT_EQ(text.find(other), std::string::npos) << other << "\n" << text;
            }
        }
        EXPECT_EQ(text.find("It isn't on your computer.") != std::string::npos, c.not_on_computer) << text;
        EXPECT_EQ(window.pending_id.has_value(), c.not_on_computer);
        EXPECT_FALSE(app.toast) << "said on the page, not in a toast";
    }
}

// The zeduvas of the map being read stand in the view only while its dialog is open: once it is closed (Cancel, or
// the import done), the next frame takes them out of the view.
TEST_F(TrainingWindow, TheZeduvasShownInTheViewGoWithTheDialog)
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    app.modal = editor::app::TrainingImportModal{
        std::make_shared<editor::app::TrainingImportWindow>(five_smokes_on("de_mirage"))};
    frame(app);
    ASSERT_EQ(app.import_reads.training_preview.size(), 5u);
    app.modal.reset();
    app.scene_dirty = false;
    frame(app);
    EXPECT_TRUE(app.import_reads.training_preview.empty());
    EXPECT_TRUE(app.scene_dirty);
}

// The item isn't here: while the Workshop search still runs, a spinner stands where "Look again" comes once it ended.
TEST_F(TrainingWindow, TheMissingItemsPromptSpinsUntilTheSearchEnds)
{
    auto app = make_app();
    app.import_reads.training_scan = std::make_shared<editor::app::TrainingScanHandle>();
    // The spinner is a stroke: vertices on the font atlas's white pixel, in the prompt's grey.
    const auto stroke_vertices = [&] {
        std::size_t count = 0;
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::Begin("prompt");
        const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
        for (const ImDrawVert& v : editor::testing::drawn_vertices([&] { editor::app::workshop_missing_prompt(app, "3003"); }))
            count += v.uv.x == white.x && v.uv.y == white.y && v.col == IM_COL32(0xb4, 0xb4, 0xb4, 0xff);
        ImGui::End();
        ImGui::Render();
        return count;
    };
    const auto prompt_text = [&] { return drawn_text([&] { editor::app::workshop_missing_prompt(app, "3003"); }); };

    std::string text = prompt_text();
    EXPECT_NE(text.find("It isn't on your computer."), std::string::npos) << text;
    EXPECT_NE(text.find("Open in Steam"), std::string::npos) << text;
    EXPECT_EQ(text.find("Look again"), std::string::npos) << text;
    EXPECT_GT(stroke_vertices(), 0u);

    app.import_reads.training_scan->done = true;
    text = prompt_text();
    EXPECT_NE(text.find("Look again"), std::string::npos) << text;
    EXPECT_EQ(stroke_vertices(), 0u);
}

// Once the zeduvas were checked against the floor of the map they play on, the page says how many the import keeps;
// before, it says that the check comes with the import.
TEST_F(TrainingWindow, TheFloorCheckSaysHowManyZeduvasTheImportKeeps)
{
    struct Case {
        const char* name;
        int standing; // zeduvas of five with a floor; -1: not checked yet
        const char* line;
    };
    const Case cases[] = {
        {"not checked yet", -1, "Checked against Mirage when you import."},
        {"every one stands", 5, "Checked against Mirage: every zeduva stands on its floor."},
        {"four of five", 4, "Checked against Mirage: 4 of 5 zeduvas stand on its floor; the others are left out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        app.game_files.installed_maps = {"de_mirage"};
        editor::app::TrainingImportWindow window = five_smokes_on("de_mirage");
        if (c.standing >= 0)
            window.state.floor_check = mirage_check(c.standing);
        bool keep_open = true;
        const std::string text = drawn_text([&] { editor::app::draw_training_import(app, window, keep_open); });
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        for (const Case& other : cases) {
            if (&other != &c) {
                EXPECT_EQ(text.find(other.line), std::string::npos) << other.line << "\n" << text;
            }
        }
    }
}

// Before importing, the page says when nothing of the import will be kept: signed out, or signed in without an
// account the service named.
TEST_F(TrainingWindow, ThePageSaysWhenNothingOfTheImportIsKept)
{
    enum class Sign { out, unnamed, asking, known };
    struct Case {
        const char* name;
        Sign sign;
        int zeduvas; // ticked; 0: a map of spawns only
        const char* note; // none: no note
    };
    const Case cases[] = {
        {"signed out, two zeduvas", Sign::out, 2, "You're signed out: only the first zeduva opens, and nothing is saved."},
        {"signed out, one zeduva", Sign::out, 1, "You're signed out: the arena opens, and nothing is saved."},
        {"signed out, spawns only", Sign::out, 0, "You're signed out: the arena opens, and nothing is saved."},
        {"no account named", Sign::unnamed, 3,
         "The server didn't say who you are: only the first zeduva opens, and nothing is saved."},
        {"account asked for", Sign::asking, 3, nullptr},
        {"account known", Sign::known, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        if (c.sign != Sign::out) {
            editor::backend::set_token(app.backend, "session");
            editor::backend::set_account_state(app.backend,
                                               c.sign == Sign::known ? std::optional(contract::Me{}) : std::nullopt,
                                               c.sign == Sign::asking);
        }
        editor::app::TrainingImportWindow window;
        editor::maplogic::TrainingMapReading reading;
        for (int i = 0; i < c.zeduvas; ++i)
            reading.zeduvas.emplace_back().name = "Smoke " + std::to_string(i + 1);
        reading.spawns.resize(1);
        editor::training::set_training_reading(window.state, std::move(reading));
        std::fill(window.state.ticks.begin(), window.state.ticks.end(), true);
        bool keep_open = true;
        const std::string text = drawn_text([&] { editor::app::draw_training_import(app, window, keep_open); });
        if (c.note) {
            EXPECT_NE(text.find(c.note), std::string::npos) << text;
        }
        EXPECT_EQ(text.find("nothing is saved") != std::string::npos, c.note != nullptr) << text;
    }
}

namespace {

class TrainingPage : public editor::testing::HeadlessGui {};

// The page takes the width there is, less a margin, but never less than 320 nor more than 680.
TEST_F(TrainingPage, IsAsWideAsThereIsRoomForBetween320And680)
{
    using editor::app::training_page_width;
    EXPECT_EQ(training_page_width(300), 320);
    EXPECT_EQ(training_page_width(700), 628);
    EXPECT_EQ(training_page_width(2000), 680);
}

// With nothing chosen, the first map found is chosen and read at once; a picked file on its way or an id asked for
// keeps the choice open.
TEST_F(TrainingPage, ChoosesTheFirstMapFoundWhenNothingIsChosen)
{
    struct Case {
        const char* name;
        bool file_read;
        bool pending;
        bool chosen;
    };
    const Case cases[] = {
        {"nothing else under way", false, false, true},
        {"a picked file is read", true, false, false},
        {"an id is asked for", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        app.import_reads.training_scan = std::make_shared<editor::app::TrainingScanHandle>();
        app.import_reads.training_scan->done = true;
        editor::training_maps::FoundTrainingMap smokes;
        smokes.found = editor::training_maps::Summary{{{"mf_smokes", std::nullopt, 3, 1}}};
        smokes.map = {"3005", "Smokes pack", "/workshop/3005/pack.vpk"};
        app.import_reads.training_scan->found = {smokes};
        editor::app::TrainingImportWindow window;
        if (c.file_read)
            window.summary = std::make_shared<editor::imports::Answer<editor::training_maps::FoundTrainingMap>>();
        if (c.pending)
            window.pending_id = "9999";
        bool keep_open = true;
        drawn_text([&] { editor::app::draw_training_import(app, window, keep_open); });
        ASSERT_EQ(window.choice.has_value(), c.chosen);
        if (c.chosen) {
            EXPECT_EQ(window.choice->map, "mf_smokes");
            EXPECT_NE(window.reading, nullptr) << "its read started";
        }
    }
}

// The page reads from top to bottom: the title, the map rows, the find row, its notes, then either what stands in
// for a map not read yet and Cancel, or the map's contents, the check of its floor, what the import makes and the
// Import row.
TEST_F(TrainingPage, DrawsItsSectionsFromTopToBottom)
{
    enum class Scan { none, looking, done };
    struct Case {
        const char* name;
        bool read;  // a map was read: five smokes on Mirage
        bool ticked; // its smokes are ticked
        Scan scan;
        std::vector<std::u32string> order; // texts by their place on the page, the highest first
        std::vector<std::u32string> absent;
    };
    const std::u32string search_failed = U"The search of your Workshop folders didn't finish";
    const Case cases[] = {
        {"a read map",
         true,
         true,
         Scan::none,
         {U"Import training map", U"Map", U"plays on", U"Don't see it?", U"That isn't a Workshop link or id.",
          U"ZEDUVAS", U"Checked against Mirage when you import.", U"Makes 5 arenas in the set", U"Import 5 zeduvas"},
         {U"This map couldn't be read"}},
        {"nothing ticked", true, false, Scan::none, {U"ZEDUVAS", U"Tick at least one zeduva.", U"Cancel"}, {}},
        {"the search still looks",
         false,
         false,
         Scan::looking,
         // The Map row by its drop-down's text: the search's note names "Maps" too.
         {U"Import training map", U"None found yet", U"Don't see it?", U"That isn't a Workshop link or id.", search_failed,
          U"Looking for training maps in your Workshop folder", U"Cancel"},
         {U"plays on"}},
        {"the search found nothing",
         false,
         false,
         Scan::done,
         {U"Don't see it?", search_failed, U"No training maps in your Workshop folder yet.", U"Cancel"},
         {}},
    };
    // The texts here are plain ASCII.
    const auto named = [](const std::u32string& text) {
        std::string out;
        for (char32_t letter : text)
            out += static_cast<char>(letter);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImGui::GetIO().DisplaySize = ImVec2(1440, 1400);
        auto app = make_app();
        app.game_files.installed_maps = {"de_mirage"};
        editor::app::TrainingImportWindow window;
        if (c.read) {
            window = five_smokes_on("de_mirage");
            std::fill(window.state.ticks.begin(), window.state.ticks.end(), c.ticked);
            window.read_error = "an earlier read failed";
        }
        if (c.scan != Scan::none) {
            app.import_reads.training_scan = std::make_shared<editor::app::TrainingScanHandle>();
            app.import_reads.training_scan->done = c.scan == Scan::done;
            app.import_reads.training_scan->failure = "the disk went away";
        }
        window.error = "That isn't a Workshop link or id.";
        bool keep_open = true;
        // A few frames, so that every part of the page is laid out at its size.
        for (int frame = 0; frame < 3; ++frame) {
            in_training_window([&] {
                editor::app::draw_training_import(app, window, keep_open);
            }, 1.0f / 60, ImVec2(900, 1400));
        }
        std::optional<float> above;
        for (const std::u32string& text : c.order) {
            const auto at = editor::testing::drawn_word(text);
            ASSERT_TRUE(at) << "drawn: " << named(text);
            if (above) {
                EXPECT_GT(at->y, *above) << named(text) << " under the text before it";
            }
            above = at->y;
        }
        for (const std::u32string& text : c.absent)
            EXPECT_FALSE(editor::testing::drawn_word(text)) << named(text);
    }
}

// A warning about the map the zeduvas play on is a red note, whichever it is.
TEST_F(TrainingPage, TheMapWarningIsRed)
{
    auto app = make_app();
    app.game_files.installed_maps = {"de_mirage"};
    editor::app::TrainingImportWindow window = five_smokes_on("de_nuke");
    const char* warning = "Nuke isn't in your CS2 install, so the zeduvas can't be checked against it.";
    bool keep_open = true;
    std::vector<ImDrawVert> page;
    std::vector<ImDrawVert> alone;
    in_training_window([&] {
        page = editor::testing::drawn_vertices([&] { editor::app::draw_training_import(app, window, keep_open); });
        alone = editor::testing::drawn_vertices([&] {
            ImGui::PushFont(editor::gui::fonts().note);
            ImGui::TextUnformatted(warning);
            ImGui::PopFont();
        });
    });
    ASSERT_FALSE(alone.empty());
    EXPECT_TRUE(editor::testing::drawn_among(page, alone, IM_COL32(236, 91, 98, 255)));
}

} // namespace

// The search wakes the window with what it reports, so that the picker fills without waiting for the next input.
TEST_F(TrainingWindow, TheSearchWakesTheWindowWithWhatItReports)
{
    auto app = make_app();
    auto wakes = std::make_shared<std::atomic<int>>(0);
    app.wake = [wakes] { ++*wakes; };
    // No Steam libraries of this machine: the search lists nothing and ends.
    const char* detect = std::getenv("TOLVO_EDITOR_NO_DETECT");
    const std::optional<std::string> saved = detect ? std::optional<std::string>(detect) : std::nullopt;
    ::setenv("TOLVO_EDITOR_NO_DETECT", "1", 1);
    editor::app::start_training_scan(app);
    if (saved)
        ::setenv("TOLVO_EDITOR_NO_DETECT", saved->c_str(), 1);
    else
        ::unsetenv("TOLVO_EDITOR_NO_DETECT");
    app.import_reads.readers.stop_all();
    editor::app::poll_training_scan(app);
    ASSERT_TRUE(app.import_reads.training_scan);
    EXPECT_TRUE(app.import_reads.training_scan->done);
    EXPECT_GE(wakes->load(), 1);
}

// A reader that fails while it reads a package picked by hand gives the window its one text for an unread map.
TEST_F(TrainingWindow, AFailingPackageReadSaysTheReaderFailed)
{
    const editor::training_maps::Found failed =
        editor::app::guarded_summary([]() -> editor::training_maps::Found { throw std::runtime_error("vector too long"); });
    ASSERT_TRUE(std::holds_alternative<std::string>(failed));
    EXPECT_EQ(std::get<std::string>(failed), "the map couldn't be read (the reader failed)");

    const editor::training_maps::Summary summary{{{"mf_smokes", "de_mirage", 2, 1}}};
    const editor::training_maps::Found read = editor::app::guarded_summary([&] { return editor::training_maps::Found(summary); });
    ASSERT_TRUE(std::holds_alternative<editor::training_maps::Summary>(read));
    EXPECT_EQ(std::get<editor::training_maps::Summary>(read), summary);
}

// The source row opens with its dim-grey question, in the body size like the row's other labels.
TEST_F(TrainingWindow, TheSourceRowAsksInDimGrey)
{
    auto app = make_app();
    editor::app::TrainingImportWindow window;
    bool keep_open = true;
    const ImU32 dim = IM_COL32(0x8a, 0x8a, 0x8a, 0xff);
    std::vector<ImDrawVert> drawn, alone;
    in_training_window([&] {
        drawn = editor::testing::drawn_vertices([&] { editor::app::draw_training_import(app, window, keep_open); });
        alone = editor::testing::drawn_vertices([] { ImGui::TextUnformatted("Don't see it?"); });
    });
    for (ImDrawVert& v : alone)
        v.col = dim;
    EXPECT_TRUE(editor::testing::drawn_among(drawn, alone, dim));
}
