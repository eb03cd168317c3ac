/*
 * Draws the play, record and check tabs, rebuilt on every frame from the open arena's JSON, the
 * settings and the GameState that game(app) returns. Buttons hand work to functions such as
 * play_in_game, check_in_game and record_in_game; progress and results are then read from that
 * state as the tabs are drawn again. Settings widgets write straight into app.settings and save
 * when a value changes. ImGui's Begin/End and Push/Pop calls must stay paired on every path,
 * whatever is shown between them.
 */
#include "tolvo-editor/play/json_reading.h"
#include "tolvo-editor/play/tabs.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/play/game.h"
#include "tolvo-editor/play/run_summary.h"
#include "tolvo-editor/play/solutions.h"
#include "tolvo-editor/ui/widgets.h"
#include "tolvo-editor/world/map_check.h"
#include "tolvo-editor/world/view_state.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace editor::play {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;
namespace ls = local_server;

// Takes channels of 0 to 255, where ImGui wants 0 to 1: 255 becomes 1.0.
ImVec4 rgba(int r, int g, int b, int a = 255) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

using ui::hint;

// A server that is asleep counts as connected; one whose status isn't known yet does not.
bool connected(const GameState& state)
{
    return state.server_status && (std::holds_alternative<ls::status::Connected>(*state.server_status) ||
                                   std::holds_alternative<ls::status::Asleep>(*state.server_status));
}

// "weapon_m4a1_silencer" shows as m4a1-s.
std::string display_item(std::string name)
{
    // Both loops shorten the text on each turn, so they end: "weapon_usp_silencer" becomes
    // "usp_silencer", then "usp-s". A name with neither part passes unchanged.
    for (std::size_t at; (at = name.find("weapon_")) != std::string::npos;)
        name.erase(at, 7);
    for (std::size_t at; (at = name.find("_silencer")) != std::string::npos;)
        name.replace(at, 9, "-s");
    return name;
}

// These full names are what the settings store and the game requests carry; display_item shortens
// them only for showing. The lists' order is the order in the combo boxes.
constexpr std::array<const char*, 8> weapons = {"weapon_ak47",   "weapon_m4a1_silencer", "weapon_m4a1",
                                                "weapon_awp",    "weapon_deagle",        "weapon_usp_silencer",
                                                "weapon_glock",  "weapon_knife"};
constexpr std::array<const char*, 6> grenades = {"weapon_smokegrenade", "weapon_flashbang", "weapon_hegrenade",
                                                 "weapon_molotov",      "weapon_incgrenade", "weapon_decoy"};

// The template takes a list of any length, so weapons and grenades share it. `id` must differ
// between combos drawn in the same window, because ImGui tells widgets apart by it; hence
// "##recWeapon" and "##recRouteWeapon" under the same title.
template <std::size_t N>
void weapon_combo(app::App& app, const char* title, const char* id, const std::array<const char*, N>& items,
                  std::string& value)
{
    ImGui::TextUnformatted(title);
    ImGui::SameLine(90);
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
    // A copy, so that every row of the open list is compared with the value from before a pick. A
    // stored value outside the list still shows as the current one, with no row marked.
    const std::string current = value;
    if (ImGui::BeginCombo(id, display_item(current).c_str())) {
        for (const char* item : items)
            if (ImGui::Selectable(display_item(item).c_str(), current == item)) {
                value = item;
                app::save_settings(app);
            }
        ImGui::EndCombo();
    }
}

// Edits a setting through a fixed buffer, since ImGui's plain text input works on a char array. At
// most 255 bytes fit; a longer value shows cut, and the cut text is stored only once the user
// edits it.
void text_setting(app::App& app, const char* title, const char* id, std::string& value, ImGuiInputTextFlags flags = 0)
{
    std::array<char, 256> buffer {};
    // Copies one byte less than the buffer holds: the array starts zeroed, so its last byte stays
    // the terminator.
    std::strncpy(buffer.data(), value.c_str(), buffer.size() - 1);
    ImGui::TextUnformatted(title);
    ImGui::SameLine(90);
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
    // InputText reports each edit, so the setting is saved while typing; the comparison skips
    // edits that leave the same text.
    if (ImGui::InputText(id, buffer.data(), buffer.size(), flags) && buffer.data() != value) {
        value = buffer.data();
        app::save_settings(app);
    }
}

// The local game-server settings: where the server is, its RCON password, how the bots move.
void server_settings(app::App& app)
{
    if (!ImGui::CollapsingHeader("Server"))
        return;
    Settings& settings = app.settings;
    text_setting(app, "Address", "##localHost", settings.local_host);
    // ImGui edits an int, while the setting is 16 bits wide. Only 1 to 65535 is taken over, so the
    // cast below loses nothing, and other input leaves the setting as it was. The step of 0 hides
    // the plus and minus buttons.
    int port = settings.local_port;
    ImGui::TextUnformatted("Port");
    ImGui::SameLine(90);
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
    if (ImGui::InputInt("##localPort", &port, 0) && port >= 1 && port <= 65535 && port != settings.local_port) {
        settings.local_port = static_cast<std::uint16_t>(port);
        app::save_settings(app);
    }
    text_setting(app, "RCON", "##localPassword", settings.local_password, ImGuiInputTextFlags_Password);
    ImGui::TextUnformatted("Bots");
    ImGui::SameLine(90);
    // Any stored driver other than "teleport" shows as "Real inputs". The second condition ignores
    // a click on the button already chosen, which would save for nothing and rewrite such a value
    // to "input".
    if (ImGui::RadioButton("Real inputs", settings.local_driver != "teleport") && settings.local_driver == "teleport") {
        settings.local_driver = "input";
        app::save_settings(app);
    }
    ImGui::SameLine();
    if (ImGui::RadioButton("Teleport", settings.local_driver == "teleport") && settings.local_driver != "teleport") {
        settings.local_driver = "teleport";
        app::save_settings(app);
    }
    if (ImGui::Checkbox("Stand-in player", &settings.local_stand_in))
        app::save_settings(app);
}

void status_card(app::App& app)
{
    GameState& state = game(app);
    const auto card = ls::card_text(state.server_status, app.settings.local_port, app.settings.local_driver,
                                    host_is_local(app.settings.local_host));
    // Grey without a status or with an unknown one, green when connected, amber for the rest, a
    // sleeping server included.
    const ImVec4 dot = !state.server_status || std::holds_alternative<ls::status::Unknown>(*state.server_status)
                           ? rgba(0xb4, 0xb4, 0xb4)
                       : std::holds_alternative<ls::status::Connected>(*state.server_status) ? rgba(0x2f, 0xb3, 0x6b)
                                                                                             : rgba(0xe8, 0xa3, 0x3d);
    ImGui::TextColored(dot, "●");
    ImGui::SameLine();
    // A wrap position of 0 wraps at the window's right edge; it lasts until the pop.
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(card.headline.c_str());
    ImGui::PopTextWrapPos();
    if (card.advice)
        hint(*card.advice);
    if (state.server_info)
        hint(ls::plugin_status_line(*state.server_info));
}

} // namespace

void draw_play_tab(app::App& app)
{
    GameState& state = game(app);
    // The card stays fresh while the tab shows: a Refresh at most every 2 s.
    const auto now = std::chrono::steady_clock::now();
    // Without an earlier probe one goes out at once. The time is noted before sending, so the next
    // frames wait out their 2 s whether or not an answer has come.
    if (!state.last_probe || now - *state.last_probe >= std::chrono::seconds(2)) {
        state.last_probe = now;
        send_server_job(app, ls::job::Refresh{});
    }
    status_card(app);
    ImGui::Separator();
    const bool busy = state.busy_text.has_value();
    if (ImGui::Button("Play in game"))
        play_in_game(app);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Loads the open arena, unsaved changes included, on your game server (F6)");
    ImGui::SameLine();
    if (ImGui::Button("Check in game"))
        check_in_game(app, {}, "the arena");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("The server's bots play every variant and send back the paths they took");
    ImGui::SameLine();
    // Stop can be pressed while a job is busy or a check is under way, as either can be present
    // without the other.
    ImGui::BeginDisabled(!busy && !state.check_progress);
    if (ImGui::Button("Stop"))
        stop_in_game(app);
    ImGui::EndDisabled();
    if (state.busy_text)
        hint(*state.busy_text);
    if (state.check_progress)
        hint(fmt::format("Check: {} of {}{}", state.check_progress->done, state.check_progress->total,
                         state.check_progress->current ? " · " + *state.check_progress->current : ""));
    // The summary goes in as an argument, not as the format, so a percent sign in it prints as it
    // is. The other wrapped texts here do the same.
    if (state.last_run)
        ImGui::TextWrapped("Last run: %s", run_summary(state.last_run->first, state.last_run->second).c_str());

    // The last check of this arena's bot plans.
    const std::vector<CheckRow> rows = check_rows(app);
    // Counts variants, not spans: a variant that left its plan twice adds one to `over`. Three
    // rows, one of them with two spans and another edited since, read "Last check: 3 variants, 1
    // off the plan, 1 out of date (edited since)".
    if (!rows.empty()) {
        std::size_t over = 0;
        std::size_t stale = 0;
        const std::string arena_id = text_member(app.document.arena, "Id");
        for (const CheckRow& row : rows) {
            over += row.spans.empty() ? 0 : 1;
            for (const Value& bot : render::json::array_field(app.document.arena, "Bots"))
                for (const Value& variant : render::json::array_field(bot, "Variants"))
                    if (text_member(bot, "Id") == row.bot && text_member(variant, "Id") == row.variant) {
                        // The result keeps the fingerprint of the plan it was made with; a
                        // different one for the variant as it stands now means it was edited
                        // since. A row whose bot or variant is no longer in the arena finds no
                        // match above and is not counted as stale.
                        auto found = state.check_results.find({arena_id, row.bot, row.variant});
                        if (found != state.check_results.end() && found->second.fingerprint != plan_fingerprint(variant))
                            ++stale;
                    }
        }
        std::string line = fmt::format("Last check: {} variant{}, {} off the plan", rows.size(),
                                       rows.size() == 1 ? "" : "s", over);
        if (stale > 0)
            line += fmt::format(", {} out of date (edited since)", stale);
        ImGui::TextWrapped("%s", line.c_str());
        for (const CheckRow& row : rows)
            for (const ls::Deviation& span : row.spans)
                hint(fmt::format("{}.{} ({}): {:.1f}–{:.1f} s, up to {:.0f} u off", row.bot, row.variant, row.driver,
                                 span.from, span.to, span.max_off));
    }

    // Zeduva checks: throw those without a landing spot, or record the flights of those with one.
    if (!render::json::array_field(app.document.arena, "Zeduvas").empty()) {
        ImGui::Separator();
        ImGui::TextUnformatted("Zeduvas");
        // Both buttons need a server and wait while a throw check is still running. They call the
        // same function: false checks landings, true records flights.
        ImGui::BeginDisabled(!connected(state) || state.throw_check.has_value());
        if (ImGui::Button("Check zeduvas in game"))
            check_throws(app, false);
        ImGui::SameLine();
        if (ImGui::Button("Record flights"))
            check_throws(app, true);
        ImGui::EndDisabled();
        for (const ThrowNote& note : state.throw_notes) {
            // A note whose zeduva has no name shows its id instead.
            ImGui::TextWrapped("%s", (note.zeduva_name.empty() ? note.zeduva_id : note.zeduva_name).c_str());
            hint(note.message);
        }
    }
    ImGui::Separator();
    server_settings(app);
}

void draw_record_tab(app::App& app)
{
    const Value& arena = app.document.arena;
    // Without an object there is no arena to record into, and the sections below would have
    // nothing to read.
    if (!arena.get_if<Object>()) {
        hint("Open an arena to record bot variants, routes or zeduvas in game.");
        return;
    }
    weapon_combo(app, "Weapon", "##recWeapon", weapons, app.settings.weapon);
    hint("Select a bot and use Record a variant in game in its Movement section: you start on its hiding spot and "
         "act the move out.");
    GameState& state = game(app);
    // Present while a recording in the game is known: the JSON gives its status and the takes so
    // far.
    if (state.capture_state) {
        const std::string status = text_member(*state.capture_state, "status");
        ImGui::TextWrapped("Recording in game: %s, %zu take%s", status.c_str(),
                           render::json::array_field(*state.capture_state, "takes").size(),
                           render::json::array_field(*state.capture_state, "takes").size() == 1 ? "" : "s");
        if (ImGui::Button("Cancel the recording"))
            cancel_capture(app);
    }
    const Value* rules = render::json::field(arena, "Rules");
    const Value* win = rules ? render::json::field(*rules, "Win") : nullptr;
    const std::string win_kind = win ? text_member(*win, "When") : std::string();
    const auto routes = render::json::array_field(arena, "Routes");
    // Shown when the arena is won by passing routes, even before it has one, and also when it
    // holds routes under another win condition.
    if (win_kind == "RoutesPassed" || !routes.empty()) {
        ImGui::Separator();
        std::size_t n = 0;
        // A click is only noted inside the loop and acted on after it, so the request goes out
        // once the rows are drawn and their ids popped.
        std::optional<std::string> rerecord;
        for (const Value& route : routes) {
            // Counts from 1, for the fallback name "Route 1" and for the pushed id. Each row has a
            // button labelled "Re-record", which ImGui could not tell apart without that id.
            ++n;
            const std::string name = text_member(route, "Name");
            ImGui::PushID(static_cast<int>(n));
            ImGui::TextUnformatted(name.empty() ? fmt::format("Route {}", n).c_str() : name.c_str());
            ImGui::SameLine();
            if (ImGui::SmallButton("Re-record"))
                rerecord = text_member(route, "Id");
            ImGui::PopID();
        }
        // Routes keep a weapon setting of their own, apart from the one chosen at the top of the
        // tab.
        weapon_combo(app, "Weapon", "##recRouteWeapon", weapons, app.settings.route_weapon);
        // A new route is offered only while there is none; it is sent with "new" and a name,
        // whereas a re-record names the existing route by "routeId". Both use the weapon chosen
        // just above.
        if (!routes.empty())
            hint("A movement arena has one route. Re-record it, or remove it to record a new one.");
        else if (ImGui::Button("Record the route"))
            record_in_game(app, "route",
                           Value(Object{{{"new", Value(true)}, {"name", Value("route 1")},
                                         {"weapon", Value(app.settings.route_weapon)}}}));
        if (rerecord)
            record_in_game(app, "route",
                           Value(Object{{{"routeId", Value(*rerecord)}, {"weapon", Value(app.settings.route_weapon)}}}));
    }
    const auto zeduvas = render::json::array_field(arena, "Zeduvas");
    if (win_kind == "ZeduvasLanded" || !zeduvas.empty()) {
        ImGui::Separator();
        std::size_t n = 0;
        // Unlike a route, a re-recorded zeduva keeps the grenade it already has; the combo below
        // applies only to a new one.
        std::optional<std::pair<std::string, std::string>> rerecord; // the zeduva and its own grenade
        for (const Value& zeduva : zeduvas) {
            ++n;
            const std::string name = text_member(zeduva, "Name");
            // The offset keeps these ids apart from the route rows', which start at 1: route 1
            // pushes 1 and zeduva 1 pushes 1001, so their "Re-record" buttons don't clash when
            // both lists show.
            ImGui::PushID(static_cast<int>(1000 + n));
            ImGui::TextUnformatted(name.empty() ? fmt::format("Zeduva {}", n).c_str() : name.c_str());
            ImGui::SameLine();
            ImGui::TextDisabled("%s", display_item(text_member(zeduva, "Grenade")).c_str());
            ImGui::SameLine();
            if (ImGui::SmallButton("Re-record"))
                rerecord = std::pair(text_member(zeduva, "Id"), text_member(zeduva, "Grenade"));
            ImGui::PopID();
            std::string note = text_member(zeduva, "Note");
            // A note of nothing but spaces and tabs is skipped; a longer one is cut to its first
            // 120 bytes to keep the row short.
            if (note.find_first_not_of(" \t") != std::string::npos)
                hint(note.substr(0, 120));
        }
        weapon_combo(app, "Grenade", "##recGrenade", grenades, app.settings.grenade);
        if (!zeduvas.empty())
            hint("A grenade arena has one zeduva. Re-record it, or remove it to record a new one.");
        else if (ImGui::Button("Record the zeduva"))
            record_in_game(app, "zeduva",
                           Value(Object{{{"new", Value(true)}, {"name", Value("zeduva 1")},
                                         {"grenade", Value(app.settings.grenade)}}}));
        // Runs after the list is drawn, with the id and grenade noted at the click.
        if (rerecord)
            record_in_game(app, "zeduva",
                           Value(Object{{{"zeduvaId", Value(rerecord->first)}, {"grenade", Value(rerecord->second)}}}));
    }
}

void draw_check_tab(app::App& app)
{
    // One text for two uses: the button's tooltip, and the tab's hint as long as there is no
    // report.
    constexpr const char* about =
        "Casts down from every point to the floor and out to the nearest wall, against the map's collision.";
    if (ImGui::Button("Check against map"))
        view::check_against_map(app);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", about);
    // May be null, as state_if only looks up the view's state. With no state, no report or an
    // empty report the tab explains the check instead; this also guarantees the first line that
    // front() takes below.
    const view::ViewState* world = view::state_if(app);
    if (!world || !world->map_check_report || world->map_check_report->empty()) {
        hint(about);
        return;
    }
    // The report's first line stands as the headline above the grid of results.
    hint(world->map_check_report->front());
    view::check_results_grid(app);
}

} // namespace editor::play
