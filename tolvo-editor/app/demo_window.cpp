/*
 * Reads a CS2 demo on a background thread, lets the user pick rounds and options in a dialog, and
 * opens the result as arenas. start_demo_import parks a DemoReading on the app; poll_demo_import,
 * run by the frame loop, takes its answer and either reports a failure, opens a grenade's arena at
 * once or puts up the dialog. draw_demo_import then edits the window's ticks and options in place,
 * and its import button turns them into arenas through import_ticked. Both successful ways end in
 * open_imported_arenas.
 */
#include "tolvo-editor/app/demo_window.h"

#include "tolvo-editor/views/settings_window/pickers.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/ui/list_rows.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/gui/shown_text.h"

#include "cs2-demo/read.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stop_token>
#include <thread>

namespace editor::app {

namespace {

// "1 round", "24 rounds".
std::string counted(std::size_t count, std::string_view one, std::string_view many)
{
    // Zero takes the plural too: "0 rounds".
    return fmt::format("{} {}", count, count == 1 ? one : many);
}

const ImVec4 grey(0xb4 / 255.0f, 0xb4 / 255.0f, 0xb4 / 255.0f, 1);
const ImVec4 dim(0x8a / 255.0f, 0x8a / 255.0f, 0x8a / 255.0f, 1);
const ImVec4 t_colour(224 / 255.0f, 177 / 255.0f, 74 / 255.0f, 1);
const ImVec4 ct_colour(106 / 255.0f, 166 / 255.0f, 232 / 255.0f, 1);
const ImVec4 accent(0x37 / 255.0f, 0x8e / 255.0f, 0xf0 / 255.0f, 1);

void space(float points) { ImGui::Dummy(ImVec2(0, points)); }

void team_column(const char* side, const std::vector<std::string>& names, const ImVec4& colour)
{
    ImGui::PushFont(gui::fonts().small);
    ImGui::PushStyleColor(ImGuiCol_Text, dim);
    ImGui::Text("%s SIDE AT THE START", side);
    ImGui::PopStyleColor();
    ImGui::PopFont();
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    for (const std::string& name : names)
        gui::text(name);
    ImGui::PopStyleColor();
}

void options_row(demo_import::DemoImportOptions& options)
{
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    ImGui::Checkbox("Include freeze time", &options.include_freeze_time);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Start when the round starts (buying at spawn) instead of a second before it goes live");
    ImGui::SameLine();
    ImGui::TextUnformatted("Keep");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(70);
    ImGui::DragScalar("##keep", ImGuiDataType_Double, &options.keep_after, 0.1f, nullptr, nullptr, "%.1f s");
    // The drag field is given no limits of its own, so the value is held to the range here on each
    // frame: 12.3 becomes 10.0 and -0.4 becomes 0.0.
    options.keep_after = std::clamp(options.keep_after, 0.0, 10.0);
    ImGui::SameLine();
    ImGui::TextUnformatted("after it's decided");
    ImGui::PopStyleColor();
}

void play_as_row(imports::DemoImportWindow& window)
{
    constexpr const char* nobody = "Nobody (all players are bots)";
    const auto& players = window.demo->players;
    // options.you is an index into the demo's players. Unset or past the end, the box shows the
    // "Nobody" entry instead of reading outside the list.
    const bool named = window.options.you && *window.options.you < players.size();
    // Grouped so that the hover test after EndGroup covers the label and the box as one item.
    ImGui::BeginGroup();
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    ImGui::TextUnformatted("You play as");
    ImGui::PopStyleColor();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(240);
    if (ImGui::BeginCombo("##demo_play_as", named ? players[*window.options.you].name.c_str() : nobody)) {
        std::vector<std::string> names;
        for (const auto& player : players)
            names.push_back(player.name);
        // The names are listed in the order of the demo's players, so that an index means the same
        // player in the menu and in options.you.
        arena_panel::play_as_menu(window.options.you, names);
        ImGui::EndCombo();
    }
    ImGui::EndGroup();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Their start becomes the arena's player spawn and they get no bot");
}

} // namespace

// The members are filled by position, so this order has to follow that of imports::DemoRequest.
imports::DemoRequest demo_request(const DemoImportRequest& request)
{
    return {request.round, request.steam_id, request.grenade};
}

void start_demo_import(App& app, const std::filesystem::path& demo, std::optional<imports::DemoRequest> request)
{
    auto reading = std::make_shared<DemoReading>();
    // The cell is shared with the reader thread, which keeps it alive through its own copy even
    // after the app has let go of this reading.
    reading->answer = std::make_shared<imports::Answer<base::Result<cs2_demo::Demo, std::string>>>();
    reading->name = demo.has_filename() ? demo.filename().string() : std::string("demo");
    reading->request = std::move(request);
    show_toast_owned(app, fmt::format("Reading {}\u2026", reading->name), 60, ToastKind::Info);
    // The editor closing stops the read after the frame it is in; nobody takes its answer any more, so a stopped
    // read sends none.
    app.import_reads.readers.start_stoppable([answer = reading->answer, path = demo](std::stop_token stop) {
        try {
            auto read = cs2_demo::read_file(path, stop);
            if (stop.stop_requested())
                return;
            if (read)
                answer->send(std::move(*read));
            else
                answer->send(base::unexpected(cs2_demo::describe_demo_error(read.error())));
        } catch (...) {
            // An exception becomes a failed answer as well; without one, poll_demo_import would
            // wait on this reading for good.
            answer->send(base::unexpected(imports::panic_text(std::current_exception())));
        }
    });
    // A second import started during a read takes the first one's place. The first still finishes
    // into its own cell, which the poll no longer looks at, so its result is dropped.
    app.import_reads.demo_reading = std::move(reading);
}

void poll_demo_import(App& app)
{
    // Done before the early returns, so finished readers are collected even when no reading is
    // being waited for, as after one was replaced.
    app.import_reads.readers.reap();
    if (!app.import_reads.demo_reading)
        return;
    auto read = app.import_reads.demo_reading->answer->take();
    if (!read)
        return;
    // Moving the reading out empties the app's field, so the next frame doesn't poll it again,
    // while its name and request stay usable to the end of this function.
    std::shared_ptr<DemoReading> reading = std::move(app.import_reads.demo_reading);
    if (!*read) {
        show_toast_owned(app, fmt::format("Couldn't read {}: {}", reading->name, read->error()), 5, ToastKind::Error);
        return;
    }
    // Built before the next step, which moves the demo out of the answer; its players, map and
    // rounds can't be read from here afterwards.
    const std::string summary =
        fmt::format("{}: {} on {}, {}.", reading->name, counted((*read)->players.size(), "player", "players"),
                    map_display_name((*read)->map), counted((*read)->rounds.size(), "round", "rounds"));
    imports::DemoImportStart start = imports::start_demo_import(std::move(**read), reading->name, reading->request);
    if (auto* failed = std::get_if<imports::Failed>(&start)) {
        show_toast_owned(app, std::move(failed->message), 5, ToastKind::Error);
    } else if (auto* zeduva = std::get_if<imports::FromGrenade>(&start)) {
        std::vector<base::json::Value> arenas;
        // A request that named a grenade can yield a finished arena, which opens without the round
        // dialog.
        arenas.push_back(std::move(zeduva->arena));
        open_imported_arenas(app, std::move(arenas));
    } else {
        auto& pick = std::get<imports::Pick>(start);
        if (pick.warnings.empty()) {
            show_toast_owned(app, summary, 3, ToastKind::Success);
        } else {
            // The notes say what of the request the demo could not give; they need longer to read.
            std::string text = summary;
            for (const std::string& warning : pick.warnings)
                text += " " + warning;
            show_toast_owned(app, std::move(text), 8, ToastKind::Info);
        }
        // The modal shares ownership of the window, so ticks and options last from frame to frame
        // while the dialog is open.
        app.modal = DemoImportModal{std::shared_ptr<imports::DemoImportWindow>(std::move(pick.window))};
    }
}

// Ticks beyond the demo's rounds are dropped, so import_rounds gets valid indexes only. With
// nothing ticked it gets an empty list.
std::vector<base::json::Value> import_ticked(const imports::DemoImportWindow& window)
{
    std::vector<std::size_t> rounds;
    for (std::size_t round : imports::ticked_rounds(window.ticked))
        if (round < window.demo->rounds.size())
            rounds.push_back(round);
    return demo_import::import_rounds(*window.demo, rounds, window.options);
}

void open_imported_arenas(App& app, std::vector<base::json::Value> arenas)
{
    app::open_imported(app, std::move(arenas));
}

std::string size_estimate(const imports::DemoImportWindow& window)
{
    const cs2_demo::Demo& demo = *window.demo;
    const double rate = demo_import::tick_rate(demo);
    const std::size_t players = demo.players.size();
    // One bot for each player, less the one the user plays: 10 players give 9 bots once "You play
    // as" is set. The check for zero keeps the unsigned count from wrapping round.
    const std::size_t bots = window.options.you ? (players > 0 ? players - 1 : 0) : players;
    double bytes = 0;
    std::size_t ticked = 0;
    for (std::size_t round : imports::ticked_rounds(window.ticked)) {
        if (round >= demo.rounds.size())
            continue;
        ++ticked;
        const demo_import::RoundWindow span = demo_import::round_window(demo.rounds[round], rate, window.options);
        // The estimate counts 4400 bytes per bot for each second of the round's window. At 64
        // ticks a second, 6400 ticks are 100 s, so 9 bots come to 3,960,000 bytes, shown as "4.0
        // MB".
        bytes += std::floor((double(span.end) - double(span.start)) / rate * 4400) * double(bots);
    }
    const double megabytes = bytes / 1000000;
    // Counted after skipping rounds the demo doesn't have, so ticks outside it also end in this
    // prompt.
    if (ticked == 0)
        return "Pick at least one round.";
    if (ticked == 1)
        return fmt::format("One arena, about {:.1f} MB, with every player as a bot named by side and number (T 1, CT 3).",
                           megabytes);
    return fmt::format("{} arenas (one per round), about {:.0f} MB in all. The first opens; the others go to Arenas.",
                       ticked, megabytes);
}

// Runs once per frame while the dialog is open. keep_open is only ever cleared here, by Cancel or
// by an import, so the caller has to pass it in as true.
void draw_demo_import(App& app, imports::DemoImportWindow& window, bool& keep_open)
{
    const cs2_demo::Demo& demo = *window.demo;
    ImGui::PushFont(gui::fonts().heading);
    ImGui::TextUnformatted("Import demo");
    ImGui::PopFont();
    const double rate = demo_import::tick_rate(demo);
    // Ticks to minutes: 115,200 ticks at 64 a second are 1800 s, shown as "30 min".
    const double minutes = (double(demo.last_tick) - double(demo.first_tick)) / rate / 60;
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    ImGui::TextWrapped("%s", fmt::format("{} \u00b7 {} \u00b7 {} \u00b7 {:.0f} min", window.file,
                                         map_display_name(demo.map), counted(demo.rounds.size(), "round", "rounds"),
                                         minutes).c_str());
    ImGui::PopStyleColor();
    const bool installed = std::find(app.game_files.installed_maps.begin(), app.game_files.installed_maps.end(), demo.map) != app.game_files.installed_maps.end();
    // A demo of the installed map that is already loaded gets neither hint, since nothing about
    // the view would change.
    if (installed && demo.map != app.loaded_map.map_name)
        ui::hint(fmt::format("The editor switches to {} to show it.", map_display_name(demo.map)));
    else if (!installed)
        ui::hint(fmt::format("{} isn't in your CS2 install: the bots will be shown on a grid.", demo.map));

    space(6);
    const auto columns = imports::team_columns(demo);
    if (ImGui::BeginTable("demo_teams", 2)) {
        ImGui::TableNextColumn();
        team_column("T", columns[0], t_colour);
        ImGui::TableNextColumn();
        team_column("CT", columns[1], ct_colour);
        ImGui::EndTable();
    }

    space(6);
    ImGui::PushFont(gui::fonts().strong);
    ImGui::PushStyleColor(ImGuiCol_Text, dim);
    ImGui::TextUnformatted("ROUNDS");
    ImGui::PopStyleColor();
    ImGui::PopFont();
    ImGui::SameLine(ImGui::GetContentRegionMax().x - ui::none_all_width());
    ui::none_all_buttons(window.ticked);
    const float row = ImGui::GetFrameHeightWithSpacing();
    // The list grows with the rounds within limits: at 25 points a row, 2 rounds ask for 50 and
    // get 64, while 24 ask for 600, get 260 and scroll.
    const float height = std::clamp(row * float(demo.rounds.size()), 64.0f, 260.0f);
    if (ImGui::BeginChild("demo_rounds", ImVec2(0, height))) {
        ImGui::PushFont(gui::fonts().monospace);
        // Stops at the shorter of the two lists, since each row reads both the round and its tick.
        for (std::size_t r = 0; r < demo.rounds.size() && r < window.ticked.size(); ++r) {
            bool ticked = window.ticked[r];
            // The row's index goes into the id, so that two rounds with the same label remain
            // separate checkboxes.
            ImGui::PushID(static_cast<int>(r));
            if (ImGui::Checkbox(imports::round_label(demo, r, window.options).c_str(), &ticked))
                window.ticked[r] = ticked;
            ImGui::PopID();
            if (window.scroll_to == r) {
                // Scrolls to the row just drawn, so it has to come after the checkbox. The wish is
                // cleared at once, or the list would jump back on each frame and couldn't be
                // scrolled by hand.
                ImGui::SetScrollHereY();
                window.scroll_to.reset();
            }
        }
        ImGui::PopFont();
    }
    // ImGui wants EndChild whatever BeginChild returned, unlike EndTable above, which belongs
    // inside its condition.
    ImGui::EndChild();

    space(6);
    options_row(window.options);
    play_as_row(window);
    space(4);
    // Drawn after the options and the player choice, so the estimate already reflects a change
    // made in this frame.
    ui::hint(size_estimate(window));
    const std::size_t ticked = imports::ticked_rounds(window.ticked).size();
    if (ticked >= 2 && !app::signed_in(app))
        ui::hint("You're signed out: only the first round opens, and nothing is saved.");

    space(8);
    const std::string caption = ticked < 2 ? std::string("Import") : fmt::format("Import {} rounds", ticked);
    // The row ends at the right edge with the import button, "Cancel" just left of it.
    const ImGuiStyle& style = ImGui::GetStyle();
    // The width of both buttons: two captions, padding on the two sides of each, hence four, and
    // the one gap between them.
    const float buttons = ImGui::CalcTextSize("Cancel").x + ImGui::CalcTextSize(caption.c_str()).x +
                          4 * style.FramePadding.x + style.ItemSpacing.x;
    // In a window too narrow for the row, the larger value keeps the buttons from starting left of
    // the cursor.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetContentRegionMax().x - buttons));
    if (ImGui::Button("Cancel", ImVec2(0, 24)))
        keep_open = false;
    ImGui::SameLine();
    ImGui::BeginDisabled(ticked == 0);
    ImGui::PushStyleColor(ImGuiCol_Button, accent);
    const bool import = ImGui::Button(caption.c_str(), ImVec2(0, 24));
    ImGui::PopStyleColor();
    ImGui::EndDisabled();
    if (import) {
        std::vector<base::json::Value> arenas = import_ticked(window);
        // Ticked rounds can still yield no arena. The dialog closes in that case too, leaving the
        // message as the only result.
        if (arenas.empty())
            show_toast(app, "Nobody played in those rounds.", 5, ToastKind::Error);
        else
            open_imported_arenas(app, std::move(arenas));
        keep_open = false;
    }
}

} // namespace editor::app
