/*
 * Runs the dialog that turns a Workshop training map into arenas. Worker threads search the
 * Workshop folders and read maps, and hand their results over through an inbox and answers that
 * the poll functions empty. draw_training_import polls the window's reads first and then lays out
 * the page from TrainingImportWindow, so a result shows in the frame that takes it. Choosing a map
 * starts its read, the reading fills the plan, and the plays-on map, once loaded, gives the floor
 * check. Importing turns the plan into a backend::ImportResult and passes it to request_import.
 */
#include "tolvo-editor/app/training_window.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/choosers.h"
#include "tolvo-editor/app/demo_window.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/imports/maplogic.h"
#include "tolvo-editor/views/world/map_world.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/gui/shown_text.h"

#include "platform/env.h"
#include "platform/shell/opener.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <thread>

namespace editor::app {

namespace {

const ImVec4 text_colour(227 / 255.0f, 227 / 255.0f, 227 / 255.0f, 1);
const ImVec4 grey(180 / 255.0f, 180 / 255.0f, 180 / 255.0f, 1);
const ImVec4 dim(138 / 255.0f, 138 / 255.0f, 138 / 255.0f, 1);
const ImVec4 selected_colour(255 / 255.0f, 225 / 255.0f, 77 / 255.0f, 1);
const ImVec4 map_text(232 / 255.0f, 163 / 255.0f, 61 / 255.0f, 1);
const ImVec4 error_colour(236 / 255.0f, 91 / 255.0f, 98 / 255.0f, 1);
const ImVec4 accent(0x37 / 255.0f, 0x8e / 255.0f, 0xf0 / 255.0f, 1);

void small_text(std::string_view text, const ImVec4& colour)
{
    widgets::note_text(text, colour);
}

std::vector<std::string> known_maps(const App& app)
{
    return map_choices(app);
}

// The closed chooser's text. The map's name is added when its package offers several choices, as
// the title alone may not tell them apart: two maps of one package can read "Title · de_a" and
// "Title · de_b".
std::string choice_label(const TrainingImportWindow& window, const std::vector<training_maps::TrainingMapChoice>& choices)
{
    if (!window.choice)
        return choices.empty() ? "None found yet" : "Pick a map";
    const auto shared = std::count_if(choices.begin(), choices.end(), [&](const training_maps::TrainingMapChoice& c) {
        return assets::same_path(c.path, window.choice->path);
    });
    return shared >= 2 ? window.choice->title + " \u00b7 " + window.choice->map : window.choice->title;
}

// One row of the opened chooser, such as "Title   (1 zeduva)" or "Title   (2 spawns, no zeduvas)".
std::string entry_text(const training_maps::TrainingMapChoice& c, const std::vector<training_maps::TrainingMapChoice>& all)
{
    // c is itself in the list, so a count of 1 means that the package offers this map alone.
    const auto shared = std::count_if(all.begin(), all.end(), [&](const training_maps::TrainingMapChoice& o) {
        return assets::same_path(o.path, c.path);
    });
    const std::string name = shared > 1 ? c.title + " \u00b7 " + c.map : c.title;
    const std::string detail = c.zeduvas > 0 ? fmt::format("{} zeduva{}", c.zeduvas, c.zeduvas == 1 ? "" : "s")
                                             : fmt::format("{} spawn{}, no zeduvas", c.spawns, c.spawns == 1 ? "" : "s");
    return name + "   (" + detail + ")";
}

// After the "plays on" chooser: "· 3 zeduvas", "· 1 zeduva", or "· 2 spawns, no zeduvas".
std::string plan_counts(const maplogic::TrainingMapReading& reading)
{
    const std::size_t zeduvas = reading.zeduvas.size();
    const std::size_t spawns = reading.spawns.size();
    if (zeduvas == 0)
        return fmt::format("\u00b7 {} spawn{}, no zeduvas", spawns, spawns == 1 ? "" : "s");
    if (zeduvas == 1)
        return "\u00b7 1 zeduva";
    return fmt::format("\u00b7 {} zeduvas", zeduvas);
}

// A map without zeduvas makes one arena; otherwise every zeduva taken makes one arena of the set.
std::string arena_count_text(const maplogic::TrainingMapReading& reading, std::size_t taken)
{
    if (reading.zeduvas.empty())
        return "Makes the arena";
    if (taken == 1)
        return "Makes 1 arena in the set";
    return fmt::format("Makes {} arenas in the set", taken);
}

std::vector<training_maps::TrainingMapChoice> choices_of(const App& app, const TrainingImportWindow& window)
{
    // An empty list of the same type as the search's, so that the conditional below yields a
    // reference and the found maps aren't copied.
    static const std::vector<training_maps::FoundTrainingMap> none;
    return training_maps::import_choices(window.picked, app.import_reads.training_scan ? app.import_reads.training_scan->found : none);
}

// The small mark before a zeduva's note, in a 12 x 14 area: a raised hand for a zeduva thrown by hand, else a
// half-filled ring for a guessed throw.
void zeduva_mark(bool by_hand, const ImVec4& colour)
{
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Claims the area in the layout; the draw list calls below paint into it without moving the
    // cursor.
    ImGui::Dummy(ImVec2(12, 14));
    const float cx = at.x + 6, cy = at.y + 7;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImU32 c = ImGui::ColorConvertFloat4ToU32(colour);
    if (by_hand) {
        draw->AddRectFilled(ImVec2(cx - 3, cy - 0.5f), ImVec2(cx + 4, cy + 5.5f), c, 2);
        // Each finger is an x offset from the centre and the y of its tip: the two middle ones
        // reach 6 up, the outer ones less.
        const float fingers[4][2] = {{-2.1f, -4.5f}, {-0.35f, -6}, {1.4f, -6}, {3.15f, -5}};
        for (const auto& [x, top] : fingers)
            draw->AddLine(ImVec2(cx + x, cy + 0.5f), ImVec2(cx + x, cy + top), c, 1.3f);
        draw->AddLine(ImVec2(cx - 2.5f, cy + 2.5f), ImVec2(cx - 5.5f, cy - 1), c, 1.3f);
        return;
    }
    constexpr float radius = 4.5f;
    draw->AddCircle(ImVec2(cx, cy), radius, c, 0, 1.0f);
    // Screen y grows downwards: 90 degrees is the bottom, 180 the leftmost point, 270 the top.
    constexpr float degrees = 3.14159265358979f / 180;
    // The steps go from 90 degrees (k = 0) through 180 (k = 6) to 270 (k = 12): the left half of
    // the ring, which the fill closes along the vertical.
    for (int k = 0; k < 13; ++k) {
        const float a = (90.0f + 15.0f * float(k)) * degrees;
        draw->PathLineTo(ImVec2(cx + radius * std::cos(a), cy + radius * std::sin(a)));
    }
    draw->PathFillConvex(c);
}

// The rows of the plan's zeduvas; gives back the row clicked while the map is shown.
std::optional<std::size_t> zeduva_rows(TrainingImportWindow& window, bool shown, const std::string& map_title)
{
    auto& state = window.state;
    // The caller makes sure that there is a reading: it is dereferenced unchecked.
    const auto& zeduvas = state.reading->zeduvas;
    std::optional<std::size_t> clicked;
    // At most what the screen leaves beside the window's other rows; a list that fits is shown whole, without
    // empty space under a short one.
    const float most = std::clamp(ImGui::GetIO().DisplaySize.y - 430.0f, 110.0f, 380.0f);
    // A screen 1080 high gives 650, cut to 380; one 600 high gives 170; one 500 high gives 70,
    // raised to 110.
    const float height = std::min(ImGui::GetFrameHeightWithSpacing() * float(zeduvas.size()), most);
    if (!ImGui::BeginChild("training_zeduvas", ImVec2(0, height))) {
        ImGui::EndChild();
        return clicked;
    }
    // i counts the zeduvas of the reading, not the rows shown, so a click under a filter still
    // names the right one. names is read with the same index and needs an entry for each tick.
    for (std::size_t i = 0; i < zeduvas.size() && i < state.ticks.size(); ++i) {
        const maplogic::FoundZeduva& z = zeduvas[i];
        if (state.grenade_filter && maplogic::grenade_display_name(z.grenade) != *state.grenade_filter)
            continue;
        // The rows repeat the same widget labels, so the index keeps their ImGui ids apart.
        ImGui::PushID(static_cast<int>(i));
        bool row_clicked = false;
        const bool off = training::off_the_floor(state, i);
        // A zeduva off the floor shows as unticked, but its stored tick isn't changed: it counts
        // again when the zeduva is no longer off the floor.
        bool ticked = state.ticks[i] && !off;
        ImGui::BeginDisabled(off);
        if (ImGui::Checkbox("##tick", &ticked))
            state.ticks[i] = ticked;
        ImGui::EndDisabled();
        ImGui::SameLine(0, 6);
        ImGui::PushStyleColor(ImGuiCol_Text, state.selected == i ? selected_colour : text_colour);
        widgets::name_field("##name", state.names[i], 190);
        ImGui::PopStyleColor();
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("The arena's name: click to change it");
        ImGui::SameLine(0, 6);
        ImGui::PushFont(gui::fonts().note);
        ImGui::PushStyleColor(ImGuiCol_Text, grey);
        if (ImGui::Selectable(training::technique_text(z).c_str(), false, 0, ImVec2(118, 18)))
            row_clicked = true;
        ImGui::PopStyleColor();
        if (off) {
            ImGui::SameLine(0, 6);
            ImGui::PushStyleColor(ImGuiCol_Text, error_colour);
            // The width is given because 0 would stretch the text over the rest of the row. It is
            // measured in two parts, the fixed words and the map's title.
            if (ImGui::Selectable(fmt::format("no floor under it on {}: left out", map_title).c_str(), false,
                                  ImGuiSelectableFlags_None, ImVec2(ImGui::CalcTextSize("no floor under it on : left out").x +
                                                                        ImGui::CalcTextSize(map_title.c_str()).x, 0)))
                row_clicked = true;
            ImGui::PopStyleColor();
        } else if (!z.notes.empty() || z.by_hand) {
            ImGui::SameLine(0, 6);
            // The map's own word that a zeduva is thrown by hand goes before the notes. Without it
            // the notes are joined, "a" and "b" to "a; b".
            const bool by_hand = z.by_hand.has_value();
            std::string label = by_hand ? "map says: " + *z.by_hand : std::string();
            if (!by_hand)
                for (std::size_t k = 0; k < z.notes.size(); ++k)
                    label += (k ? "; " : "") + z.notes[k];
            const ImVec4& colour = by_hand ? map_text : dim;
            zeduva_mark(by_hand, colour);
            ImGui::SameLine(0, 6);
            ImGui::PushStyleColor(ImGuiCol_Text, colour);
            if (ImGui::Selectable(label.c_str(), false, ImGuiSelectableFlags_None,
                                  ImVec2(ImGui::CalcTextSize(label.c_str()).x, 0)))
                row_clicked = true;
            ImGui::PopStyleColor();
            // The text goes through %s, as a percent sign in the map's words would otherwise be
            // taken as a format.
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("%s\n%s", label.c_str(),
                                  by_hand ? "Thrown by hand: record it in game after the import" : "A guess: check it in game");
        }
        // The rest of the row is a click area too. It is there even when a long note leaves no width, so that the
        // row ends and the next one starts on a line of its own.
        ImGui::SameLine(0, 6);
        // ImGui asserts on an invisible button of zero width, hence at least 1.
        const float rest = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
        if (ImGui::InvisibleButton("##row", ImVec2(rest, 18)))
            row_clicked = true;
        if (shown && ImGui::IsItemHovered())
            ImGui::SetTooltip("Click to look from this spot");
        ImGui::PopFont();
        ImGui::PopID();
        // Only a map the view shows has a spot to look from.
        if (row_clicked && shown)
            clicked = i;
    }
    ImGui::EndChild();
    return clicked;
}

// The middle of the page once a map is read: the zeduvas with their ticks and filters, the extras
// the map brings, and what was left out. The widgets write straight into window.state, from which
// the import request is built. Needs a reading.
void plan_body(App& app, TrainingImportWindow& window)
{
    auto& state = window.state;
    const maplogic::TrainingMapReading& r = *state.reading;
    if (r.zeduvas.empty()) {
        ImGui::Dummy(ImVec2(0, 2));
        small_text(fmt::format("This map has no zeduvas this version can read. It makes one arena with its {} spawn{}, and no set.",
                               r.spawns.size(), r.spawns.size() == 1 ? "" : "s"),
                   dim);
    } else {
        ImGui::PushFont(gui::fonts().small);
        ImGui::PushStyleColor(ImGuiCol_Text, dim);
        ImGui::TextUnformatted("ZEDUVAS");
        ImGui::PopStyleColor();
        ImGui::PopFont();
        ImGui::SameLine();
        if (ImGui::SmallButton("All"))
            training::tick_shown(state, true);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Tick every zeduva shown");
        ImGui::SameLine();
        if (ImGui::SmallButton("None"))
            training::tick_shown(state, false);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Untick every zeduva shown");
        // Counted by display name in the order of first appearance, so that grenades with the same
        // name share a button: a, b, a gives "a 2" and "b 1".
        std::vector<std::pair<std::string, int>> groups;
        for (const maplogic::FoundZeduva& z : r.zeduvas) {
            const std::string label = maplogic::grenade_display_name(z.grenade);
            auto at = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == label; });
            if (at == groups.end())
                groups.emplace_back(label, 1);
            else
                ++at->second;
        }
        // One kind of grenade needs no filter.
        for (std::size_t g = 0; groups.size() >= 2 && g < groups.size(); ++g) {
            const auto& [label, count] = groups[g];
            ImGui::SameLine(0, g == 0 ? 8.0f : -1.0f);
            // Fixed before the button is drawn, so that the colour is popped exactly when it was
            // pushed, even if the click changes the filter.
            const bool on = state.grenade_filter == label;
            if (on)
                ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
            ImGui::PushFont(gui::fonts().note);
            const bool clicked = ImGui::SmallButton(fmt::format("{} {}", label, count).c_str());
            ImGui::PopFont();
            if (on)
                ImGui::PopStyleColor();
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("%s", on ? "Show every zeduva" : "Show only these");
            if (clicked)
                state.grenade_filter = on ? std::nullopt : std::optional<std::string>(label);
        }
        const bool shown = map_shown(app, state.plays_on);
        const std::string title = state.plays_on ? map_display_name(*state.plays_on) : std::string();
        std::optional<std::size_t> chosen = zeduva_rows(window, shown, title);
        // The scripted runs' row request, read once: it selects only where a click would.
        const std::optional<std::size_t> requested = std::exchange(window.focus_request, std::nullopt);
        // A real click in the same frame wins over the request. The request is checked against the
        // list's size, as it doesn't come from a drawn row.
        if (!chosen && requested && shown && *requested < r.zeduvas.size())
            chosen = requested;
        // Selected after the list is drawn, so the rows of one frame agree on what is selected.
        if (chosen)
            select_zeduva(app, window, *chosen);
    }
    const std::string player = training::player_settings_text(r);
    if (!player.empty() || r.brief || !r.hint_zones.empty()) {
        ui::section_heading("Also on this map");
        ImGui::PushFont(gui::fonts().note);
        if (!player.empty()) {
            ImGui::Checkbox(fmt::format("Player: {}", player).c_str(), &state.with_player_settings);
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("The arena's player settings, as the map sets them at start");
        }
        if (r.brief) {
            std::string brief;
            // The brief on one line: white space runs become single blanks.
            bool blank = false;
            for (char c : *r.brief) {
                const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
                if (space) {
                    // A blank is noted here and written before the next character, so leading and
                    // trailing white space disappears, and two line breaks between "Go" and "left"
                    // give "Go left".
                    blank = !brief.empty();
                    continue;
                }
                if (blank)
                    brief += ' ';
                blank = false;
                brief += c;
            }
            // 71 characters or more are cut to 69 and an ellipsis; characters, not bytes, so that no cut falls
            // inside a UTF-8 sequence.
            std::size_t characters = 0;
            std::size_t cut = brief.size();
            for (std::size_t i = 0; i < brief.size(); ++i) {
                // Bytes of the form 10xxxxxx continue a UTF-8 character and aren't counted.
                if ((static_cast<unsigned char>(brief[i]) & 0xc0) == 0x80)
                    continue;
                // Here 69 characters lie before byte i, so the cut falls right before the 70th.
                if (characters == 69)
                    cut = i;
                ++characters;
            }
            // A brief of 70 characters stays whole: cut to 69 and an ellipsis, it would be just as
            // long.
            if (characters >= 71)
                brief = brief.substr(0, cut) + "\u2026";
            ImGui::Checkbox(fmt::format("Brief: \u201c{}\u201d", brief).c_str(), &state.with_brief);
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("%s\n\nShown to the player when the arena starts. Often the map's own instructions, so it is off by default.",
                                  r.brief->c_str());
        }
        if (!r.hint_zones.empty()) {
            ImGui::Checkbox(fmt::format("Hints where the player walks: {}", r.hint_zones.size()).c_str(), &state.with_hints);
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("The map's texts that show when the player walks into a spot, each in the arena of the nearest zeduva");
        }
        ImGui::PopFont();
    }
    // The counts are summed, so the heading tells items, not lines: lines of 3 and 2 show as 5.
    std::uint64_t left_out = 0;
    for (const maplogic::SummaryLine& line : r.summary)
        left_out += line.count;
    if (left_out > 0) {
        ImGui::Dummy(ImVec2(0, 2));
        ImGui::PushFont(gui::fonts().note);
        ImGui::PushStyleColor(ImGuiCol_Text, grey);
        // What follows ### alone makes the ImGui id, so the section stays open when the number in
        // its title changes.
        if (widgets::collapsing_section(fmt::format("Left out ({})###training_left_out", left_out).c_str())) {
            ImGui::PushStyleColor(ImGuiCol_Text, dim);
            for (const maplogic::SummaryLine& line : r.summary)
                ImGui::TextWrapped("%s", labels::counted_line(line.count, line.text).c_str());
            ImGui::PopStyleColor();
        }
        ImGui::PopStyleColor();
        ImGui::PopFont();
    }
}

// "Checked against" the plays-on map and the button that shows it in the view; the loading line while it loads.
void plays_on_row(App& app, const std::string& map)
{
    const std::string title = map_display_name(map);
    // The busy line is for this map alone; while another map loads, the button stays so that this
    // one can be asked for.
    if (map == app.loaded_map.map_name && std::holds_alternative<MapLoading>(app.loaded_map.map_status)) {
        ui::busy_line("Loading " + title + "\u2026", gui::fonts().note);
        return;
    }
    small_text("Checked against " + title + " when you import.", grey);
    ImGui::SameLine();
    ImGui::PushFont(gui::fonts().note);
    const bool show = ImGui::SmallButton(("Show on " + title).c_str());
    ImGui::PopFont();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Loads the map in the view, to see where each zeduva stands");
    if (show)
        show_plays_on(app, map);
}

// Said before the import when none of it will be kept: signed out, or signed in without an account the service
// named. None while the account is known or being asked for.
std::optional<std::string> unsaved_import_note(const App& app, bool zeduvas, std::size_t ticked)
{
    const backend::State& web = app.backend.state();
    const char* who = nullptr;
    if (!backend::signed_in(web))
        who = "You're signed out";
    else if (!web.account && !web.account_pending)
        who = "The server didn't say who you are";
    if (!who)
        return std::nullopt;
    // Two or more ticked zeduvas make a set, of which just the first would open; one ticked, or a
    // map with spawns alone, gives the second ending.
    return fmt::format("{}: {}", who,
                       zeduvas && ticked >= 2 ? "only the first zeduva opens, and nothing is saved."
                                              : "the arena opens, and nothing is saved.");
}

// What the check against the plays-on map's floor found: the zeduvas off the floor are left out of the import.
void floor_check_line(const training::FloorCheck& check)
{
    const std::string title = map_display_name(check.map);
    const auto standing = std::count_if(check.zeduvas.begin(), check.zeduvas.end(),
                                        [](const training::FloorCheck::Entry& entry) { return entry.stands; });
    // With 7 of 9 standing the second text appears. An empty check would pass as complete, but
    // draw_training_import calls this for readings that have zeduvas.
    if (std::size_t(standing) == check.zeduvas.size())
        small_text(fmt::format("Checked against {}: every zeduva stands on its floor.", title),
                   ImVec4(0x2f / 255.0f, 0xb3 / 255.0f, 0x6b / 255.0f, 1));
    else
        small_text(fmt::format("Checked against {}: {} of {} zeduvas stand on its floor; the others are left out.",
                               title, standing, check.zeduvas.size()),
                   grey);
}

} // namespace

// Dropping the handle cancels its search. The search thread holds its own shares of the flag and
// the inbox, so both stay alive until that thread is done with them.
TrainingScanHandle::~TrainingScanHandle()
{
    if (cancel)
        cancel->store(true);
}

// Also used to search again: the new handle starts with an empty list, so maps found earlier
// disappear until they are reported anew.
void start_training_scan(App& app)
{
    auto handle = std::make_shared<TrainingScanHandle>();
    handle->inbox = std::make_shared<imports::Inbox<training_maps::TrainingScanEvent>>();
    handle->cancel = std::make_shared<std::atomic<bool>>(false);
    training_maps::ScanInputs inputs;
    if (app.game_files.cs2_install)
        inputs.cs2_folder = app.game_files.cs2_install->root;
    // Setting this variable turns the look for Steam off.
    inputs.search_steam = !platform::env_var("TOLVO_EDITOR_NO_DETECT");
    inputs.known_maps = known_maps(app);
    inputs.cache_file = app.stored.config_dir / "training-maps.json";
    inputs.cancel = handle->cancel;
    // The search ends early when the editor goes before it is done. Each package it reports wakes the window, so
    // that the picker fills while the window waits for input.
    app.import_reads.readers.start_stoppable(
        [inbox = handle->inbox, inputs = std::move(inputs), wake = app.wake](std::stop_token stop) {
            // A stop request to the workers sets the same flag as the handle's destructor. The
            // callback lives as long as the lambda's body runs, so it covers the whole scan.
            std::stop_callback cancel(stop, [flag = inputs.cancel] { flag->store(true); });
            // Runs on the worker: it fills the inbox and wakes the window but leaves the handle's
            // found list alone, which poll_training_scan updates.
            training_maps::scan([&](training_maps::TrainingScanEvent event) { inbox->send(std::move(event)); },
                                [&] {
                                    if (wake)
                                        wake();
                                },
                                inputs);
        });
    // Replacing an earlier handle destroys it, unless it is shared elsewhere, and so cancels the
    // search it stood for. That search's late events end in its own inbox and don't mix with the
    // new ones.
    app.import_reads.training_scan = std::move(handle);
}

// Starts a search over when one was made before; otherwise the first dialog will start it, with
// the install known by then.
void restart_install_jobs(App& app)
{
    if (app.import_reads.training_scan)
        start_training_scan(app);
}

void poll_training_scan(App& app)
{
    if (!app.import_reads.training_scan)
        return;
    for (training_maps::TrainingScanEvent& event : app.import_reads.training_scan->inbox->drain()) {
        if (auto* found = std::get_if<training_maps::ScanFound>(&event)) {
            auto& list = app.import_reads.training_scan->found;
            // A package reported again replaces its earlier entry and moves to the end of the
            // list.
            std::erase_if(list, [&](const training_maps::FoundTrainingMap& f) {
                return assets::same_path(f.map.path, found->found.map.path);
            });
            list.push_back(std::move(found->found));
        } else if (auto* failed = std::get_if<training_maps::ScanFailed>(&event)) {
            app.import_reads.training_scan->failure = failed->text;
        } else {
            // The remaining kind of event ends the search: the spinner and the "Still looking"
            // line go by this flag.
            app.import_reads.training_scan->done = true;
        }
    }
}

void open_training_import(App& app)
{
    // The search starts with the first dialog, not with the editor: most sessions never import a training map.
    if (!app.import_reads.training_scan)
        start_training_scan(app);
    // A new window each time, so nothing picked in an earlier dialog carries over; the search's
    // results do, as they belong to the App.
    app.modal = TrainingImportModal{std::make_shared<TrainingImportWindow>()};
}

void choose_training_map(App& app, TrainingImportWindow& window, training_maps::TrainingMapChoice choice)
{
    // A map is read once: picking it again while it is read, or after its read ended either way, starts nothing.
    if (window.choice && assets::same_path(window.choice->path, choice.path) && window.choice->map == choice.map &&
        (window.reading || window.state.reading || window.read_error))
        return;
    // What belonged to the former map goes before the new read starts, so the page shows the
    // reading line and not the old plan.
    window.state.reading.reset();
    window.read_error.reset();
    window.pending_id.reset();
    window.error.reset();
    window.state.picked_id = choice.id;
    window.state.picked_title = choice.title;
    // A new answer for each read: one still running for a former choice sends into its own, which
    // isn't polled any more, and can't replace the newer result.
    window.reading = std::make_shared<imports::Answer<base::Result<maplogic::TrainingMapReading, std::string>>>();
    // The worker gets copies of its inputs and touches neither the App nor the window.
    app.import_reads.readers.start([answer = window.reading, path = choice.path, map = choice.map, title = choice.title,
                       known = known_maps(app)] {
        answer->send(training_maps::read_for_import(path, map, title, known));
    });
    window.choice = std::move(choice);
}

// Looks for the item in three steps: among the choices, where its first map opens; among the
// packages found but not offered, which gives an error that says why; and else as an item missing
// here, which sets pending_id and brings up the subscribe prompt.
void find_workshop_link(App& app, TrainingImportWindow& window)
{
    window.pending_id.reset();
    window.error.reset();
    const std::optional<std::string> id = training_maps::parse_workshop_id(window.link_text);
    if (!id) {
        window.error = "That isn't a Workshop link or id.";
        return;
    }
    for (const training_maps::TrainingMapChoice& choice : choices_of(app, window))
        if (choice.id == *id) {
            choose_training_map(app, window, choice);
            return;
        }
    // Found on this computer but not among the choices: asking to subscribe to it would change nothing.
    if (app.import_reads.training_scan)
        for (const training_maps::FoundTrainingMap& found : app.import_reads.training_scan->found)
            if (found.map.id == *id) {
                // found holds a text when the read failed; anything else here means that the
                // package was read but offers no map.
                const auto* failure = std::get_if<std::string>(&found.found);
                window.error = failure ? "That map is on your computer, but it couldn't be read: " + *failure
                                       : std::string("That Workshop item has no zeduvas and no spawns this version can read.");
                return;
            }
    // draw_training_import compares this id with the choices in later frames and opens the map
    // when it turns up.
    window.pending_id = *id;
}

void poll_training_read(TrainingImportWindow& window)
{
    if (!window.reading)
        return;
    auto read = window.reading->take();
    if (!read)
        return;
    // Cleared for a success and a failure alike: as long as reading is set, the page waits for an
    // answer.
    window.reading.reset();
    // The outer value says that an answer came, the inner one whether the map could be read.
    if (!*read) {
        window.read_error = read->error();
        return;
    }
    training::set_training_reading(window.state, std::move(**read));
}

// Reads a package from a file the player picked. The former read_error goes, so the page can show
// the reading line; the choice changes only when poll_summary_read accepts the package.
void pick_training_package(App& app, TrainingImportWindow& window, const std::filesystem::path& package)
{
    static const std::vector<training_maps::FoundTrainingMap> none;
    assets::workshop::WorkshopMap map =
        training_maps::workshop_map_for_file(package, app.import_reads.training_scan ? app.import_reads.training_scan->found : none);
    window.read_error.reset();
    // Set while the file is read: it greys Browse and keeps the first listed map from being chosen
    // meanwhile.
    window.summary = std::make_shared<imports::Answer<training_maps::FoundTrainingMap>>();
    app.import_reads.readers.start([answer = window.summary, map = std::move(map), known = known_maps(app)] {
        training_maps::FoundTrainingMap read{
            guarded_summary([&] { return training_maps::read_summary(map.path, map.title, known); }), map};
        answer->send(std::move(read));
    });
}

// Turns an exception into the text that Found carries for an unreadable map, so that the worker of
// pick_training_package sends an answer either way.
training_maps::Found guarded_summary(const std::function<training_maps::Found()>& read)
{
    try {
        return read();
    } catch (...) {
        // What failed inside the reader means nothing to the player; the map simply couldn't be read.
        return std::string("the map couldn't be read (the reader failed)");
    }
}

void poll_summary_read(App& app, TrainingImportWindow& window)
{
    if (!window.summary)
        return;
    auto read = window.summary->take();
    if (!read)
        return;
    window.summary.reset();
    // A file that can't be read is the file's failure, not the chosen map's: the map read before stays on the page.
    if (const auto* error = std::get_if<std::string>(&read->found)) {
        window.error = fmt::format("Couldn't read {}: {}", read->map.path.string(), *error);
        return;
    }
    // Picking the same file again replaces its entry instead of listing it twice.
    std::erase_if(window.picked, [&](const training_maps::FoundTrainingMap& f) {
        return assets::same_path(f.map.path, read->map.path);
    });
    std::vector<training_maps::TrainingMapChoice> choices = training_maps::package_choices(*read);
    // The package picked last is listed first.
    window.picked.insert(window.picked.begin(), std::move(*read));
    if (choices.empty()) {
        window.error = "That pack has no zeduvas and no spawns this version can read.";
        return;
    }
    // The package's first map opens. If that very map is on the page already, choose_training_map
    // keeps the reading there.
    choose_training_map(app, window, std::move(choices.front()));
}

// The steam scheme opens the item in the Steam client, where it can be subscribed to.
void open_workshop_page(App& app, const std::string& id)
{
    app.links->open("steam://url/CommunityFilePage/" + id, platform::shell::LinkKind::steam,
                    services::LinkPurpose::workshop_page);
}

void show_plays_on(App& app, const std::string& map)
{
    open_map(app, map, false);
}

// True once the view holds this map's geometry. update_floor_check relies on the whole test: after
// it, both the map name and view_state may be dereferenced.
bool map_shown(const App& app, const std::optional<std::string>& map)
{
    return map && *map == app.loaded_map.map_name && std::holds_alternative<MapLoaded>(app.loaded_map.map_status) && app.view_state &&
           app.view_state->map.loaded();
}

// Called each frame, but checks once for a plays-on map: a check carries its map's name, and one
// made for another map is replaced when the newly picked one is loaded.
void update_floor_check(App& app, TrainingImportWindow& window)
{
    auto& state = window.state;
    if (!state.reading || !map_shown(app, state.plays_on))
        return;
    if (state.floor_check && state.floor_check->map == *state.plays_on)
        return;
    const MapHierarchies& map = app.view_state->map;
    // Single precision can put a spot a hair under the floor it stands on: a height of 1000.1
    // becomes about 1000.09998, and a search starting right there could miss that floor.
    state.floor_check = training::check_floors(*state.plays_on, *state.reading, [&](const std::array<double, 3>& at) {
        // Searched from 8 units above the spot, as the point is given in single precision.
        return ground_below(map, {double(float(at[0])), double(float(at[1])), double(float(at[2]))}, 8);
    });
}

// index counts in the reading's zeduvas, not in the filtered rows. It is stored first because
// selected_zeduva_view works from the state.
void select_zeduva(App& app, TrainingImportWindow& window, std::size_t index)
{
    window.state.selected = index;
    // A zeduva the floor check leaves out is selected, but the camera stays where it is.
    if (auto view = training::selected_zeduva_view(window.state)) {
        app.camera.eye = {view->eye[0], view->eye[1], view->eye[2]};
        app.camera.yaw = view->yaw;
        app.camera.pitch = view->pitch;
        app.camera.fov_y = view->fov_y;
        app.view_dirty = true;
    }
}

// Packs the plan for the shared import path: the fields are filled at once, while the two
// functions wait until the floors and the arenas' ids are known. They hold what they need
// themselves, so the dialog may be closed by then.
backend::ImportResult training_import_result(training::TrainingImport import)
{
    backend::ImportResult result;
    result.map = import.map;
    // The zeduvas go in whether ticked or not, so that an index in ticked and a place in floors
    // mean the same zeduva.
    for (const maplogic::FoundZeduva& zeduva : import.reading.zeduvas)
        result.found.push_back(zeduva.stand);
    for (const auto& [index, name] : import.picked)
        result.ticked.push_back(index);
    result.name = import.name;
    result.fallback_name = import.title.empty() ? std::string("Training map") : import.title;
    // Copied for set_body, because the import is moved away in the next line.
    const std::string title = import.title;
    auto shared = std::make_shared<const training::TrainingImport>(std::move(import));
    // Each zeduva stands on the floor the check found under it; one without floor is left out.
    result.build_arenas = [shared](const std::vector<backend::FloorResult>& floors) {
        std::vector<std::optional<std::array<double, 3>>> at(shared->reading.zeduvas.size());
        // An entry without floor or without a result stays empty: three zeduvas and results for
        // the first two, the second without floor, give one spot and two empty entries. The height
        // is the floor's, not the zeduva's own.
        for (std::size_t i = 0; i < at.size() && i < floors.size(); ++i)
            if (floors[i].has_floor)
                at[i] = std::array<double, 3>{floors[i].x, floors[i].y, floors[i].ground};
        return training::build_training_arenas(*shared, at);
    };
    result.set_body = [title](const std::string& name, const std::vector<std::string>& ids) {
        return training::training_set_body(name, title, ids);
    };
    return result;
}

// Sends the plan off; a plan that isn't ready gives the reason and starts nothing.
base::Result<std::size_t, std::string> import_training(App& app, TrainingImportWindow& window)
{
    auto import = training::training_import_request(window.state);
    if (!import)
        return base::unexpected(import.error());
    const std::size_t count = import->picked.size();
    app::request_import(app, training_import_result(std::move(*import)));
    return count;
}

// A reason not to import onto the plays-on map: it isn't installed, or the check says that it
// doesn't line up. draw_training_import both shows it and holds the button back with it.
std::optional<std::string> plays_on_warning(const App& app, const TrainingImportWindow& window)
{
    const auto& state = window.state;
    if (!state.reading || !state.plays_on)
        return std::nullopt;
    const auto& installed = app.game_files.installed_maps;
    if (std::find(installed.begin(), installed.end(), *state.plays_on) == installed.end())
        return fmt::format("{} isn't in your CS2 install, so the zeduvas can't be checked against it.",
                           map_display_name(*state.plays_on));
    // A check of another map says nothing here, and a check not made yet gives no warning. Maps
    // with spawns alone have no zeduvas to line up.
    const auto& check = state.floor_check;
    if (check && check->map == state.plays_on && !state.reading->zeduvas.empty() && !training::lines_up(*check))
        return fmt::format("This map doesn't line up with {}. If it plays on another map, pick it above.",
                           map_display_name(check->map));
    return std::nullopt;
}

// Goes by the id's length alone: an id of 8 characters waits for Enter or Find, also inside a
// link, while one of 9 searches at once.
bool searches_at_once(std::string_view text)
{
    const std::optional<std::string> id = training_maps::parse_workshop_id(text);
    return id && id->size() > 8;
}

// The page leaves 72 free beside it within its limits: 600 gives 528, 380 gives 320 and 1000 gives
// 680.
float training_page_width(float available) { return std::clamp(available - 72, 320.0f, 680.0f); }

void workshop_missing_prompt(App& app, const std::string& id)
{
    small_text("It isn't on your computer. Subscribe to it in Steam, then come back: it appears here once Steam has it.", grey);
    if (ImGui::SmallButton("Open in Steam"))
        open_workshop_page(app, id);
    ImGui::SameLine();
    // Searching again while a search runs would only start it over: it spins until it ends.
    if (app.import_reads.training_scan && !app.import_reads.training_scan->done) {
        ui::spinner(ImGui::GetFrameHeight(), ImGui::GetColorU32(grey));
        return;
    }
    if (ImGui::SmallButton("Look again"))
        start_training_scan(app);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Search the Workshop folders again");
}

// The read map's contents scroll on their own, so that the rows under them stay on the screen: the area leaves the
// rest of the page 300 units of `page_height`, but is never lower than 140, and is only as high as its contents
// were in the last frame. Before they were measured it takes the lowest height.
void training_body(App& app, TrainingImportWindow& window, float page_height)
{
    constexpr float lowest = 140;
    // With a page of 1000, contents of 900 get 700 and scroll, and contents of 200 get 200. A page
    // of 400 would leave 100, so the limit becomes 140.
    const float most = std::max(page_height - 300, lowest);
    const float height = window.body_height > 0 ? std::min(window.body_height, most) : lowest;
    if (ImGui::BeginChild("training_body", ImVec2(0, height))) {
        plan_body(app, window);
        // The height of what was laid out, scrolled away or not, which ImGui offers through its
        // internal window. The next frame uses it, so a change in the contents is followed one
        // frame late.
        const ImGuiWindow& area = *ImGui::GetCurrentWindow();
        window.body_height = area.DC.CursorMaxPos.y - area.DC.CursorStartPos.y;
    }
    ImGui::EndChild();
}

void draw_training_import(App& app, TrainingImportWindow& window, bool& keep_open)
{
    // The order matters: the chosen map's answer goes in first, since the floor check needs its
    // reading, and a picked file may start another read before that check.
    poll_training_read(window);
    poll_summary_read(app, window);
    update_floor_check(app, window);
    std::vector<base::json::Value> preview = training::preview_zeduvas(window.state);
    // Compared before it is stored, so the scene is redrawn on a change and not in each frame the
    // dialog is open.
    if (preview != app.import_reads.training_preview) {
        app.import_reads.training_preview = std::move(preview);
        app.view_dirty = app.scene_dirty = true;
    }
    if (window.find_requested) {
        // The link row sets this further down the page; the search runs at the start of the next
        // frame, ahead of the layout.
        window.find_requested = false;
        find_workshop_link(app, window);
    }
    // The item asked for arrived with a later search ("Look again"): its first map opens by itself. With nothing asked
    // for, chosen or being read from a file, the first map of the list is read at once.
    if (window.pending_id) {
        for (const training_maps::TrainingMapChoice& choice : choices_of(app, window))
            if (choice.id == *window.pending_id) {
                choose_training_map(app, window, choice);
                // choose_training_map has cleared pending_id, so another turn of the loop would
                // dereference an empty value.
                break;
            }
    } else if (!window.choice && !window.summary) {
        // A failed read doesn't start this again: window.choice stays set after it.
        if (std::vector<training_maps::TrainingMapChoice> listed = choices_of(app, window); !listed.empty())
            choose_training_map(app, window, std::move(listed.front()));
    }
    // What the screen leaves the page, taken before any row is laid out.
    const float page_height = ImGui::GetMainViewport()->WorkSize.y;
    ImGui::PushFont(gui::fonts().heading);
    ImGui::TextUnformatted("Import training map");
    ImGui::PopFont();
    small_text("Each zeduva of a Workshop training map becomes a Zeduvas arena; a map without zeduvas becomes one arena of its spawns.", grey);
    ImGui::Dummy(ImVec2(0, 4));

    const std::vector<training_maps::TrainingMapChoice> choices = choices_of(app, window);
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    ImGui::TextUnformatted("Map");
    ImGui::PopStyleColor();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(230);
    if (ImGui::BeginCombo("##training_map", choice_label(window, choices).c_str())) {
        for (std::size_t i = 0; i < choices.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            // One package may offer several maps, so the path alone doesn't tell the choices
            // apart.
            const bool same = window.choice && assets::same_path(window.choice->path, choices[i].path) &&
                              window.choice->map == choices[i].map;
            if (ImGui::Selectable(entry_text(choices[i], choices).c_str(), same) && !same)
                choose_training_map(app, window, choices[i]);
            ImGui::PopID();
        }
        if (!app.import_reads.training_scan || !app.import_reads.training_scan->done)
            ui::busy_note("Still looking\u2026", ImGui::ColorConvertFloat4ToU32(dim));
        ImGui::EndCombo();
    }
    // The official map the zeduvas are thrown on is chosen right under the training map.
    if (window.state.reading) {
        ImGui::PushStyleColor(ImGuiCol_Text, grey);
        ImGui::TextUnformatted("plays on");
        ImGui::PopStyleColor();
        ImGui::SameLine();
        ImGui::SetNextItemWidth(110);
        const std::string current = window.state.plays_on ? map_display_name(*window.state.plays_on) : "Pick the map";
        if (ImGui::BeginCombo("##training_plays_on", current.c_str())) {
            // Zeduvas are thrown on an official map, and only one of this install can be checked and imported
            // onto; a chosen map the install lacks comes last, as such.
            const auto& here = app.game_files.installed_maps;
            const auto installed = [&](const std::string& map) {
                return std::find(here.begin(), here.end(), map) != here.end();
            };
            // A pick just changes plays_on: plays_on_row then offers to show the map, and the
            // floor check follows once it is loaded.
            for (const std::string& map : maplogic::official_maps())
                if (installed(map) && ImGui::Selectable(map_display_name(map).c_str(), window.state.plays_on == map))
                    window.state.plays_on = map;
            // The row is there to be seen: clicking it changes nothing.
            if (window.state.plays_on && !installed(*window.state.plays_on))
                ImGui::Selectable((map_display_name(*window.state.plays_on) + " (not installed)").c_str(), true);
            ImGui::EndCombo();
        }
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("The official map these zeduvas are thrown on");
        ImGui::SameLine();
        small_text(plan_counts(*window.state.reading), dim);
    }

    ImGui::PushStyleColor(ImGuiCol_Text, dim);
    ImGui::TextUnformatted("Don't see it?");
    ImGui::PopStyleColor();
    ImGui::SameLine();
    if (!window.link_shown && window.link_text.empty()) {
        if (ImGui::SmallButton("Paste a Workshop link"))
            window.link_shown = true;
    } else {
        // The field takes the focus when it appears, so the paste goes straight into it.
        const bool appearing = !window.link_shown;
        window.link_shown = true;
        if (appearing && !window.pending_id)
            ImGui::SetKeyboardFocusHere();
        const bool changed = widgets::text_field("##training_link", window.link_text, 260,
                                                 "https://steamcommunity.com/sharedfiles/filedetails/?id=\u2026 or the id");
        // The field can also be left by Tab or a click elsewhere, so the key is tested as well.
        const bool entered = ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter));
        // A pasted link searches at once; a short id typed by hand waits for Enter or Find.
        if (entered || (changed && searches_at_once(window.link_text)))
            window.find_requested = true;
        ImGui::SameLine();
        if (ImGui::SmallButton("Find"))
            window.find_requested = true;
    }
    ImGui::SameLine();
    ImGui::TextColored(dim, "\u00b7");
    ImGui::SameLine();
    ImGui::BeginDisabled(!can_choose(app) || window.summary != nullptr);
    if (ImGui::SmallButton("Browse\u2026"))
        start_choosing(app, ChoiceFor::training_package);
    ImGui::EndDisabled();
    // Without this flag ImGui reports no hover on a disabled button, and the reason it is greyed
    // would never be seen.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", can_choose(app) ? "Pick a training map's .vpk file"
                                                : ("No file chooser on this desktop: drop the .vpk on the window (" +
                                                   *app.choosers.chooser_missing + ")").c_str());
    if (app.import_reads.training_scan) {
        // The packages the search found but could not read: only counted here, each named in the hover text.
        std::string unread;
        std::size_t count = 0;
        for (const training_maps::FoundTrainingMap& found : app.import_reads.training_scan->found)
            if (const auto* error = std::get_if<std::string>(&found.found)) {
                unread += (count++ ? "\n" : "") + found.map.title + ": " + *error;
            }
        if (count > 0) {
            ImGui::SameLine();
            small_text(fmt::format("\u00b7 {} couldn't be read", count), dim);
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("%s", gui::shown_text(unread).c_str());
        }
    }
    if (window.error)
        small_text(*window.error, error_colour);
    if (app.import_reads.training_scan && app.import_reads.training_scan->failure)
        small_text("The search of your Workshop folders didn't finish: " + *app.import_reads.training_scan->failure +
                       ". Maps found before are listed.",
                   error_colour);
    if (window.pending_id)
        workshop_missing_prompt(app, *window.pending_id);
    ImGui::Dummy(ImVec2(0, 6));

    // Without a reading the page ends in this branch, with a state line and Cancel; the rows after
    // it dereference the reading.
    if (!window.state.reading) {
        const bool searching = app.import_reads.training_scan && !app.import_reads.training_scan->done;
        // A picked file is being read, or the chosen map.
        if (window.summary || (window.choice && !window.read_error))
            ui::reading_map_line();
        else if (window.read_error)
            small_text("This map couldn't be read: " + *window.read_error, error_colour);
        else if (choices.empty() && searching)
            ui::busy_line("Looking for training maps in your Workshop folder\u2026");
        else if (choices.empty())
            small_text("No training maps in your Workshop folder yet. Subscribe to one in Steam, or paste its link "
                       "above.",
                       grey);
        ImGui::Dummy(ImVec2(0, 8));
        if (ImGui::Button("Cancel", ImVec2(0, 24)))
            keep_open = false;
        return;
    }

    training_body(app, window, page_height);
    {
        const auto& installed = app.game_files.installed_maps;
        const bool plays_on_installed =
            window.state.plays_on && std::find(installed.begin(), installed.end(), *window.state.plays_on) != installed.end();
        const auto& check = window.state.floor_check;
        // A check counts when it was made for the map picked now. Past the two tests before it,
        // the last branch below has such a check and may dereference it.
        const bool checked = check && window.state.plays_on && check->map == *window.state.plays_on;
        if (const auto warning = plays_on_warning(app, window))
            small_text(*warning, error_colour);
        else if (plays_on_installed && !checked)
            plays_on_row(app, *window.state.plays_on);
        else if (plays_on_installed && !window.state.reading->zeduvas.empty())
            floor_check_line(*check);
    }
    ImGui::Dummy(ImVec2(0, 6));

    // Asked for each frame to word and enable the button. A press goes through import_training,
    // which asks again and so takes in a name typed in this very frame.
    auto request = training::training_import_request(window.state);
    const std::size_t count = request ? request->picked.size() : 0;
    {
        ImGui::PushStyleColor(ImGuiCol_Text, grey);
        // Counted from the ticks, so the row says it while a map warning still holds the import back.
        std::size_t taken = 0;
        // The same rule as the rows' boxes: 5 ticked with 2 of them off the floor count as 3.
        for (std::size_t i = 0; i < window.state.ticks.size(); ++i)
            if (window.state.ticks[i] && !training::off_the_floor(window.state, i))
                ++taken;
        ImGui::TextUnformatted(arena_count_text(*window.state.reading, taken).c_str());
        ImGui::PopStyleColor();
        ImGui::SameLine();
        const std::string hint = window.choice && !window.choice->title.empty() ? window.choice->title : "Training map";
        widgets::text_field("##training_set_name", window.state.set_name, 220, hint.c_str());
        const std::size_t ticked = std::size_t(std::count(window.state.ticks.begin(), window.state.ticks.end(), true));
        if (const auto note = unsaved_import_note(app, !window.state.reading->zeduvas.empty(), ticked))
            small_text(*note, grey);
    }
    const std::optional<std::string> map_warning = plays_on_warning(app, window);
    // The map warning is already on the page and holds the import back by itself, so the request's
    // reason waits until it is settled.
    if (!request && !map_warning)
        small_text(request.error(), dim);
    ImGui::Dummy(ImVec2(0, 6));
    const std::optional<std::string> busy = app::import_busy_text(app);
    // Held back, it is a plain button: a blue one, however faded, reads as the way on.
    const bool held_back = !request || busy.has_value() || map_warning.has_value();
    ImGui::BeginDisabled(held_back);
    if (!held_back)
        ImGui::PushStyleColor(ImGuiCol_Button, accent);
    const bool pressed = ImGui::Button(training::import_button_text(count, request.has_value()).c_str(), ImVec2(0, 24));
    if (!held_back)
        ImGui::PopStyleColor();
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(0, 24)))
        keep_open = false;
    if (busy) {
        ImGui::SameLine();
        ui::busy_note(*busy, ImGui::ColorConvertFloat4ToU32(grey));
    }
    // The dialog closes when the import was sent, whatever the count; a refused one leaves it open
    // with its choices.
    if (pressed && import_training(app, window))
        keep_open = false;
}

} // namespace editor::app
