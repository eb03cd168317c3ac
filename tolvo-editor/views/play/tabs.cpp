#include "tolvo-editor/views/play/tabs.h"

#include "tolvo-editor/document/objects/arena_settings.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/variant.h"
#include "tolvo-editor/document/objects/route.h"
#include "tolvo-editor/document/objects/zeduva.h"
#include "tolvo-editor/document/settings_writers.h"

#include "tolvo-editor/views/shared/throw_rows.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/views/shared/panel_details.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/services/play/run_summary.h"
#include "tolvo-editor/services/play/solutions.h"
#include "tolvo-editor/services/play/zeduva_check.h"
#include "tolvo-editor/services/play/capture_status.h"
#include "tolvo-editor/services/play/launcher_situation.h"
#include "tolvo-editor/views/play/server_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/views/ui/list_rows.h"
#include "tolvo-editor/views/ui/panel_logic.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/views/world/map_check.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/gui/shown_text.h"
#include "arena-format/json/access.h"

#include "base/ascii.h"
#include "base/random.h"
#include "base/utf8.h"
#include "base/white_space.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <functional>

namespace editor::play {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;
namespace ls = local_server;

ImVec4 rgba(int r, int g, int b, int a = 255) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

using ui::hint;

// The server's map line: a little smaller than a hint, in the hint's grey.
void map_line(const std::string& text)
{
    ImGui::PushFont(gui::fonts().note);
    ImGui::SetWindowFontScale(10.5f / ImGui::GetFontSize() * ImGui::GetCurrentWindowRead()->FontWindowScale);
    ImGui::PushTextWrapPos(0);
    ImGui::TextColored(rgba(0x8a, 0x8a, 0x8a), "%s", gui::shown_text(text).c_str());
    ImGui::PopTextWrapPos();
    ImGui::SetWindowFontScale(1);
    ImGui::PopFont();
}

const std::array<std::string, 8> weapons = {"weapon_ak47",  "weapon_m4a1_silencer", "weapon_m4a1",
                                            "weapon_awp",   "weapon_deagle",        "weapon_usp_silencer",
                                            "weapon_glock", "weapon_knife"};
const std::array<std::string, 6> grenades = {"weapon_smokegrenade", "weapon_flashbang", "weapon_hegrenade",
                                             "weapon_molotov",      "weapon_incgrenade", "weapon_decoy"};

// The combo of the settings member that `mode` names (0 weapon, 1 route_weapon, 2 grenade), whose value is `value`.
void weapon_combo(GameTabs& tabs, const char* title, const char* id, std::span<const std::string> items,
                  const std::string& value, std::uint8_t mode)
{
    ui::row(title, [&] {
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
        if (ImGui::BeginCombo(id, ui::weapon_label(value).c_str())) {
            ui::weapon_menu(tabs.settings, tabs.actions, items, mode);
            ImGui::EndCombo();
        }
    });
}

// The local game-server settings: where the server is, its RCON password, how the bots move, the checks' seed.
void server_settings(GameTabs& tabs)
{
    const GameState& state = tabs.game;
    const bool linked = linked_hello(state.server_status) != nullptr;
    // Open while there is no link to set up; the user's own choice wins after the first frame.
    ImGui::SetNextItemOpen(!linked, ImGuiCond_Once);
    // The header keeps its open state under an id of its own, apart from its caption.
    ImGui::PushFont(gui::fonts().button);
    const bool open = widgets::collapsing_section("Server###local_server_settings");
    ImGui::PopFont();
    if (!open)
        return;
    Settings& settings = tabs.settings;
    bool changed = false;
    address_row(changed, settings.local_host, settings.local_port);
    if (state.launcher_server && host_is_local(settings.local_host)) {
        hint("RCON password: the server's own (it is not shown).");
    } else {
        password_row(changed, settings.local_password, tabs.actions,
                     [](std::span<std::byte> bytes) { return base::random_bytes(bytes); });
    }
    driver_row(settings.local_driver, changed);
    check_seed_row(settings.check_seed, changed);
    ImGui::PushFont(gui::fonts().note);
    if (ImGui::Checkbox("Dev: a bot stands in for the player", &settings.local_stand_in))
        changed = true;
    ImGui::PopFont();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("For a server nobody plays on: a bot at the spawn is the player");
    if (changed)
        tabs.link.server_settings_changed();
}

void status_card(GameTabs& tabs)
{
    const GameState& state = tabs.game;
    const Settings& settings = tabs.settings;
    const auto card = ls::card_text(state.server_status, settings.local_port, settings.local_driver,
                                    host_is_local(settings.local_host));
    const ImVec4 dot = !state.server_status || std::holds_alternative<ls::status::Unknown>(*state.server_status)
                           ? rgba(0xb4, 0xb4, 0xb4)
                       : std::holds_alternative<ls::status::Connected>(*state.server_status) ? rgba(0x2f, 0xb3, 0x6b)
                                                                                             : rgba(0xe8, 0xa3, 0x3d);
    // What the launcher's own server is doing says more than the link's card while it isn't answering.
    const std::optional<LauncherSituation> situation = tabs.link.launcher_situation();
    const bool replaces = situation && situation->kind != LauncherSituation::Kind::Running;
    // The dot is a disc of radius 4 in a cell 10 wide and 14 high; the headline follows at the buttons' size.
    const ImVec2 cell = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(10, 14));
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(cell.x + 5, cell.y + 7), 4, ImGui::ColorConvertFloat4ToU32(dot));
    ImGui::SameLine();
    ImGui::PushFont(gui::fonts().button);
    ImGui::PushTextWrapPos(0);
    ImGui::TextColored(rgba(0xb4, 0xb4, 0xb4), "%s",
                       replaces ? situation_text(*situation).c_str() : card.headline.c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopFont();
    if (card.advice && !replaces)
        hint(*card.advice);
    if (situation && !replaces)
        widgets::note_text(situation_text(*situation), rgba(0x2f, 0xb3, 0x6b));
    if (tabs.link.may_start_cs2()) {
        const TabLink::Cs2Road road = tabs.link.cs2_road();
        const std::string url =
            steam_connect_url(settings.local_host, settings.local_port).value_or("steam://connect/" + settings.local_host);
        if (ui::text_button(road == TabLink::Cs2Road::CopyLine ? "Copy connect command" : "Start CS2 and connect"))
            tabs.link.start_cs2_and_connect();
        if (ImGui::IsItemHovered()) {
            if (road == TabLink::Cs2Road::CopyLine)
                ImGui::SetTooltip("No CrossOver bottle with CS2 was found, so the editor can't start the game: this "
                                  "copies the console line (connect %s) to paste in CS2's console",
                                  url.substr(std::string_view("steam://connect/").size()).c_str());
            else if (road == TabLink::Cs2Road::Bottle)
                ImGui::SetTooltip("Open %s in the CrossOver bottle: its Steam starts CS2 (if it isn't running) and joins "
                                  "the server",
                                  url.c_str());
            else
                ImGui::SetTooltip("Open %s: Steam starts CS2 (if it isn't running) and joins the server", url.c_str());
        }
    }
    const auto* hello = linked_hello(state.server_status);
    if (hello && state.server_info) {
        map_line(map_availability_text(*state.server_info));
        if (!state.server_info->ready) {
            ImGui::PushFont(gui::fonts().note);
            ImGui::PushTextWrapPos(0);
            ImGui::TextColored(rgba(0xe8, 0xa3, 0x3d), "Waiting for an update of Marrowfin after a CS2 update.");
            ImGui::PopTextWrapPos();
            ImGui::PopFont();
        }
    }
    // The server changes its map for a play or check; saying so first spares a surprise. An arena without a Map
    // differs from every map the server plays.
    const std::string arena_map(arena::ArenaSettingsRef(tabs.document.arena).map());
    if (hello && !hello->map.empty() && hello->map != arena_map)
        hint(fmt::format("The server plays {}; this arena is on {}. Play in game and the checks change the server's "
                         "map first.",
                         hello->map, arena_map));
    if (state.server_info)
        hint(ls::plugin_status_line(*state.server_info));
}

struct SetScope {
    std::string name;
    std::vector<std::string> arena_ids;
    std::uint64_t zeduvas = 0; // in those arenas
};

// The sets that hold the open arena (as the sets panel last asked the service) with at least two zeduvas in their
// arenas on its map: a zeduva check can run over all of them. The open arena counts its zeduvas as it stands; the
// others as the service last listed them. An arena the editor's list doesn't know is kept for the check, which drops
// one on another map once it is read, but adds nothing to the count: nothing of it is known here.
std::vector<SetScope> set_scopes(GameTabs& tabs)
{
    std::vector<SetScope> scopes;
    const arena::ArenaSettingsRef open(tabs.document.arena);
    const std::string open_id(open.id());
    const std::string open_map(open.map());
    if (!tabs.signed_in)
        return scopes;
    // Asked once per arena, the first time its zeduvas show here.
    const backend::ArenaOrigin* origin = tabs.origin;
    if (const auto* request = tabs.link.sets(); origin && !origin->is_new && origin->id == open_id &&
                                                tabs.game.set_scopes_asked != open_id &&
                                                (!request || request->arena_id != open_id))
        tabs.link.ask_sets_of(open_id);
    const auto* request = tabs.link.sets();
    if (!request || request->arena_id != open_id)
        return scopes;
    const std::uint64_t open_zeduvas = arena::zeduvas_of(tabs.document.arena).size();
    for (const contract::SetSummary& set : request->sets) {
        SetScope scope{set.name, {}, 0};
        for (const std::string& id : set.arena_ids) {
            if (id == open_id) {
                scope.arena_ids.push_back(id);
                scope.zeduvas += open_zeduvas;
                continue;
            }
            auto row = std::find_if(tabs.rows.begin(), tabs.rows.end(),
                                    [&](const backend::ArenaRow& r) { return r.id == id; });
            if (row == tabs.rows.end()) {
                scope.arena_ids.push_back(id);
            } else if (row->map == open_map) {
                scope.arena_ids.push_back(id);
                scope.zeduvas += row->zeduva_count;
            }
        }
        if (scope.zeduvas >= 2)
            scopes.push_back(std::move(scope));
    }
    return scopes;
}

// A small capital heading of the Play tab, at the caption's size in a dark grey.
void capital_heading(const std::string& text)
{
    ImGui::PushFont(gui::fonts().caption);
    ImGui::TextColored(rgba(0x5e, 0x5e, 0x5e), "%s", gui::shown_text(text).c_str());
    ImGui::PopFont();
}

void status_text(const std::string& text) { widgets::note_text(text, rgba(0xb4, 0xb4, 0xb4)); }

// A button that says why it can't act in its hover text; true when clicked while it may act.
bool zeduva_button(const std::string& text, bool enabled, const std::string& hover)
{
    ImGui::BeginDisabled(!enabled);
    const bool clicked = ImGui::Button(text.c_str());
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", gui::shown_text(hover).c_str());
    return clicked && enabled;
}

void same_line_or_wrap(const std::string& next)
{
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < ImGui::CalcTextSize(next.c_str()).x + ImGui::GetStyle().FramePadding.x * 2)
        ImGui::NewLine();
}

// The zeduva checks: throw those without a landing spot, or record the flights of those with one, here or over a set
// that holds the arena; the progress of a check with its Stop, and the throws left to the player. A click is carried
// out once the section is drawn, so that what it changes never shows half-way through a frame.
void zeduvas_section(GameTabs& tabs)
{
    const GameState& state = tabs.game;
    const Value& arena = tabs.document.arena;
    const bool has_zeduvas = !arena::zeduvas_of(arena).empty();
    if (!has_zeduvas && !state.throw_check && state.throw_notes.empty())
        return;
    std::function<void()> deferred;
    ImGui::Dummy(ImVec2(0, 2));
    capital_heading("ZEDUVAS");
    const std::optional<std::string> blocker = tabs.link.zeduvas_not_ready();
    const bool flights = records_flights(state);
    const std::optional<std::string> flights_blocked = flight_blocker(blocker, flights);
    bool first = true;
    const auto place = [&](const std::string& text) {
        if (!first)
            same_line_or_wrap(text);
        first = false;
    };
    for (const ZeduvaButton& button : zeduva_buttons(arena, blocker, flights)) {
        place(button.text);
        if (zeduva_button(button.text, button.enabled, button.hover))
            deferred = [&link = tabs.link, flights_only = button.does == ZeduvaButton::Does::record_flights_here] {
                link.check_throws(flights_only);
            };
    }
    if (has_zeduvas)
        for (const SetScope& scope : set_scopes(tabs)) {
            ImGui::PushID(scope.name.c_str());
            const struct {
                std::string text;
                const std::optional<std::string>& blocked;
                const char* hover;
                bool flights_only;
            } set_buttons[] = {
                {fmt::format("Check all {} zeduvas of {}", scope.zeduvas, scope.name), blocker,
                 "Every zeduva of the set's arenas on this map without a landing spot, thrown one after another "
                 "(zeduvas to throw by hand are skipped)",
                 false},
                {fmt::format("Record the flights of {}", scope.name), flights_blocked,
                 "Every zeduva of the set's arenas on this map that has a landing spot, thrown again for its flight "
                 "only",
                 true},
            };
            for (const auto& button : set_buttons) {
                place(button.text);
                if (zeduva_button(button.text, !button.blocked, button.blocked.value_or(button.hover)))
                    deferred = [&link = tabs.link, scope, flights_only = button.flights_only] {
                        link.check_set_throws(scope.name, scope.arena_ids, flights_only);
                    };
            }
            ImGui::PopID();
        }
    // Only a plugin too old for checks is worth a line; the other blockers show on the buttons.
    if (blocker && linked_hello(state.server_status)) {
        const auto& features = linked_hello(state.server_status)->features;
        if (std::find(features.begin(), features.end(), "throws") == features.end())
            widgets::note_text(*blocker, rgba(0xe8, 0xa3, 0x3d));
    }
    if (const auto map = tabs.link.scanning_map())
        status_text(fmt::format("Reading the arenas of {}\u2026", *map));
    if (state.throw_check) {
        ImGui::PushFont(gui::fonts().note);
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(rgba(0xb4, 0xb4, 0xb4), "%s", check_progress_text(state.check_progress).c_str());
        ImGui::PopFont();
        ImGui::SameLine();
        if (ImGui::Button("Stop##zeduvas"))
            deferred = [&link = tabs.link] { link.stop_in_game(); };
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Stop the check; what was thrown so far is still written");
    }
    if (const std::size_t left = tabs.link.arenas_left_to_write(); left > 0)
        status_text(fmt::format("Writing the landing spots into {} arena{}\u2026", left, left == 1 ? "" : "s"));
    if (!state.throw_notes.empty()) {
        capital_heading(fmt::format("LEFT TO THROW YOURSELF ({})", state.throw_notes.size()));
        ImGui::BeginChild("throws_left", ImVec2(0, std::min(180.0f, ImGui::GetFrameHeightWithSpacing() * 2.5f *
                                                                        float(state.throw_notes.size()))));
        panels::throws_rows(state.throw_notes, [&](const ThrowNote& note) {
            throws::left_row_label(note.arena_name, note.zeduva_name.empty() ? note.zeduva_id : note.zeduva_name,
                                   note.message);
            if (ImGui::SmallButton("Record in game"))
                deferred = [&tabs, note] { throws::open_to_record(tabs.document, tabs.actions, note); };
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("Open it and record the throw yourself");
        });
        ImGui::EndChild();
    }
    if (deferred)
        deferred();
}

} // namespace

std::optional<std::string> flight_blocker(const std::optional<std::string>& blocker, bool flights)
{
    if (blocker)
        return blocker;
    if (!flights)
        return std::string("The server's plugin is too old for this.");
    return std::nullopt;
}

std::vector<ZeduvaButton> zeduva_buttons(const Value& arena, const std::optional<std::string>& blocker, bool flights)
{
    std::vector<ZeduvaButton> buttons;
    const auto zeduvas = arena::zeduvas_of(arena);
    if (zeduvas.empty())
        return buttons;
    std::size_t to_check = 0;
    std::size_t with_spot = 0;
    for (const arena::ZeduvaRef& zeduva : zeduvas) {
        if (zeduva.names_target()) {
            ++with_spot;
            continue;
        }
        // A zeduva with a note is one the player throws by hand.
        if (base::trim_white_space(zeduva.note()).empty())
            ++to_check;
    }
    ZeduvaButton check;
    check.text = zeduvas.size() == 1 ? std::string("Check this zeduva") : fmt::format("Check the {} zeduvas here", to_check);
    check.enabled = to_check != 0 && !blocker;
    check.hover = check.enabled ? "A bot on your game server throws it and the editor writes where it lands"
                                : blocker.value_or("Every zeduva here already has its landing spot, or is thrown by hand");
    buttons.push_back(std::move(check));
    if (with_spot != 0) {
        const std::optional<std::string> blocked = flight_blocker(blocker, flights);
        ZeduvaButton record;
        record.text = with_spot == 1 ? std::string("Record its flight") : fmt::format("Record the {} flights here", with_spot);
        record.enabled = !blocked;
        record.hover = blocked.value_or("A bot throws each zeduva that has a landing spot again and the editor keeps "
                                        "the grenade's flight for its pictures, when it lands within its radius. "
                                        "Nothing else is changed.");
        record.does = ZeduvaButton::Does::record_flights_here;
        buttons.push_back(std::move(record));
    }
    return buttons;
}

bool shortcut_button(const char* label, const char* shortcut)
{
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 label_size = ImGui::CalcTextSize(label);
    const ImVec2 key_size = ImGui::CalcTextSize(shortcut);
    const float gap = style.ItemInnerSpacing.x * 3;
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0, 0.5f));
    const bool clicked = ImGui::Button(label, ImVec2(label_size.x + gap + key_size.x + style.FramePadding.x * 2, 0));
    ImGui::PopStyleVar();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::muted_text.vec4());
    ImGui::RenderText(ImVec2(max.x - style.FramePadding.x - key_size.x, min.y + (max.y - min.y - key_size.y) / 2),
                      shortcut);
    ImGui::PopStyleColor();
    return clicked;
}

void button_row(TabLink& link, std::string_view name, bool busy, bool can_stop)
{
    ImGui::BeginDisabled(busy);
    if (shortcut_button("Play in game", "F6"))
        link.play_in_game();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Load this arena (as it is open now) on your game server and start it; the result comes "
                          "back here");
    ImGui::SameLine();
    if (ImGui::Button("Check in game"))
        link.check_in_game(name.empty() ? std::string("arena") : std::string(name));
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("The server plays every variant with the real bot driver, out of your way, and sends back "
                          "the paths the bots took");
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!can_stop);
    if (ImGui::Button("Stop"))
        link.stop_in_game();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Stop the arena or check running on the server");
    ImGui::EndDisabled();
}

std::optional<std::string> busy_line(const GameState& game)
{
    if (!game.busy_text)
        return std::nullopt;
    std::string line = *game.busy_text;
    if (game.check_progress && game.check_progress->state == "running") {
        const local_server::CheckStatus& answer = *game.check_progress;
        line += fmt::format(" {}/{}{}", answer.done, answer.total, answer.current ? ": " + *answer.current : "");
    }
    return line;
}

std::pair<std::string, std::uint32_t> last_run_line(std::string_view arena_name, const local_server::RunResult& run)
{
    const std::uint32_t tint =
        run_won(run) ? gui::palette::ok.u32() : gui::palette::label_text.u32();
    return {"Last run: " + run_summary(arena_name, run), tint};
}

void draw_play_tab(GameTabs& tabs)
{
    const GameState& state = tabs.game;
    const Value& arena = tabs.document.arena;
    // The card stays fresh while the tab shows.
    tabs.link.probe();
    status_card(tabs);
    ImGui::Separator();
    const bool busy = state.busy_text.has_value();
    // The server runs an arena or a check: the two activities that Stop ends.
    const server_link::link::HelloInfo* hello = linked_hello(state.server_status);
    const bool can_stop = state.check_progress.has_value() || state.playing.has_value() || (hello && hello->running);
    button_row(tabs.link, arena::ArenaSettingsRef(arena).name(), busy, can_stop);
    // From the server's start of the run until it ends: the tab says what plays, as the run is on the server.
    if (state.playing)
        ImGui::TextColored(rgba(0x2f, 0xb3, 0x6b),
                           "%s", fmt::format("Playing \u201c{}\u201d on your game server: Stop ends it.", *state.playing).c_str());
    // A zeduva check shows its own progress in the zeduvas section.
    if (const auto line = busy_line(state); line && !state.throw_check)
        status_text(*line);
    zeduvas_section(tabs);
    if (state.last_run) {
        const auto [text, tint] = last_run_line(state.last_run->first, state.last_run->second);
        widgets::note_text(text, ImGui::ColorConvertU32ToFloat4(tint));
    }

    // The last check of this arena's bot plans.
    const std::vector<CheckRow> rows = tabs.link.check_rows();
    if (!rows.empty()) {
        // The paths whose plan was edited since are out of date; the rest still tell of the arena as it is.
        std::size_t over = 0;
        std::size_t stale = 0;
        const std::string arena_id(arena::ArenaSettingsRef(arena).id());
        for (const CheckRow& row : rows) {
            bool edited = false;
            for (const Value& bot : arena::bots_of(arena))
                for (const Value& variant : arena::BotRef(bot).variants())
                    if (arena::BotRef(bot).id() == row.bot && arena::VariantRef(variant).id() == row.variant) {
                        auto found = state.check_results.find({arena_id, row.bot, row.variant});
                        if (found != state.check_results.end() && found->second.fingerprint != plan_fingerprint(variant))
                            edited = true;
                    }
            stale += edited ? 1 : 0;
            over += !edited && !row.spans.empty() ? 1 : 0;
        }
        const std::size_t matching = rows.size() - stale;
        std::string line = fmt::format("Last check (seed {}): {} real path{}, {} over {} u", state.check_seed_used,
                                       matching, matching == 1 ? "" : "s", over, local_server::check_limit_units);
        if (stale > 0)
            line += fmt::format(", {} out of date (edited since)", stale);
        status_text(line);
        for (const CheckRow& row : rows)
            for (const ls::Deviation& span : row.spans)
                hint(fmt::format("{}.{} ({}): {:.1f}–{:.1f} s, up to {:.0f} u off", row.bot, row.variant, row.driver,
                                 span.from, span.to, span.max_off));
    }

    ImGui::Separator();
    server_settings(tabs);
}

// A route's or a zeduva's block in its frame: a 1-point outline 58 58 58 round a fill 50 50 50 with corners of 4,
// 8 points inside left and right and 4 above and below, the full width. The frame is drawn under the block once
// the block's height is known.
// Where a block's contents end on the right: its inner margin in from the available width, on the screen.
float record_block_right() { return ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x - 8; }

template <typename Body> void record_block(Body&& body)
{
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    painter->ChannelsSplit(2);
    painter->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(start.x + 8, start.y + 4));
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width - 16);
    body();
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    const float bottom = ImGui::GetItemRectMax().y + 4;
    painter->ChannelsSetCurrent(0);
    painter->AddRectFilled(start, ImVec2(start.x + width, bottom), IM_COL32(50, 50, 50, 255), 4);
    painter->AddRect(start, ImVec2(start.x + width, bottom), IM_COL32(58, 58, 58, 255), 4, 0, 1);
    painter->ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(start.x, bottom));
    ImGui::Dummy(ImVec2(width, 0));
}

void draw_record_tab(GameTabs& tabs)
{
    const Value& arena = tabs.document.arena;
    Settings& settings = tabs.settings;
    if (!arena.get_if<Object>()) {
        ui::empty_note(20, "Open an arena to record bot variants, routes or zeduvas in game.");
        return;
    }
    // Recording asks the server, so the tab keeps its status fresh as the Play tab does: "Record the zeduva" knows
    // the server is there without the Play tab opened first.
    tabs.link.probe();
    // Recording needs the arena on the service, which the first save makes once the player spawn stands.
    if (tabs.origin && tabs.origin->is_new) {
        ui::empty_note(2, "Place the player spawn (1): the arena saves, then you can record in game.");
        return;
    }
    // "Remove" is carried out after both sections, as a delete of the selection that asks first.
    std::optional<std::pair<ObjectKind, std::size_t>> remove;
    weapon_combo(tabs, "Weapon", "##recWeapon", weapons, settings.weapon, 0);
    hint("Select a bot and use Record a variant in game in its Movement section: you start on its hiding spot and "
         "act the move out.");
    const GameState& state = tabs.game;
    if (state.capture_state) {
        const CaptureLine line = capture_status_line(*state.capture_state);
        if (!line.text.empty()) {
            ImGui::PushStyleColor(ImGuiCol_Text, line.highlight ? rgba(0xe8, 0xa3, 0x3d) : rgba(0xb4, 0xb4, 0xb4));
            ImGui::PushTextWrapPos(0);
            gui::text(line.text);
            ImGui::PopTextWrapPos();
            ImGui::PopStyleColor();
        }
        if (capture_is_local(*state.capture_state) && is_in_progress(*state.capture_state) &&
            ImGui::Button("Cancel the recording"))
            tabs.link.cancel_capture();
    }
    const std::string win_kind = writers::win_kind_of(arena);
    const auto routes = arena::routes_of(arena);
    if (win_kind == ::arena::enum_name(::arena::WinWhen::RoutesPassed) || !routes.empty()) {
        ImGui::Separator();
        std::optional<std::string> rerecord;
        std::optional<std::size_t> removed;
        std::optional<std::size_t> no_zeduva;
        for (std::size_t i = 0; i < routes.size(); ++i) {
            ui::RecordRow row{routes[i].value(), i, removed, rerecord, no_zeduva, record_block_right()};
            record_block([&] { ui::route_record_row(row); });
        }
        if (removed)
            remove = std::pair(ObjectKind::Route, *removed);
        weapon_combo(tabs, "Weapon", "##recRouteWeapon", weapons, settings.route_weapon, 1);
        if (!routes.empty())
            hint("A movement arena has one route. Re-record it, or remove it to record a new one.");
        else if (ui::text_button("Record the route"))
            tabs.link.record_in_game("route", Value(Object{{{"new", Value(true)}, {"name", Value("route 1")},
                                                            {"weapon", Value(settings.route_weapon)}}}));
        if (rerecord)
            tabs.link.record_in_game(
                "route", Value(Object{{{"routeId", Value(*rerecord)}, {"weapon", Value(settings.route_weapon)}}}));
    }
    const auto zeduvas = arena::zeduvas_of(arena);
    if (win_kind == ::arena::enum_name(::arena::WinWhen::ZeduvasLanded) || !zeduvas.empty()) {
        ImGui::Separator();
        std::optional<std::pair<std::string, std::string>> rerecord; // the zeduva and its own grenade
        for (std::size_t i = 0; i < zeduvas.size(); ++i) {
            const arena::ZeduvaRef zeduva = zeduvas[i];
            std::optional<std::size_t> removed;
            std::optional<std::string> no_route;
            std::optional<std::size_t> again;
            ui::RecordRow row{zeduva.value(), i, removed, no_route, again, record_block_right()};
            record_block([&] {
                zeduvas::row(zeduva.value(), i, [&] { ui::zeduva_record_buttons(row); });
                std::string note(zeduva.note());
                if (!base::trim_ascii(note, base::spaces_and_tabs).empty())
                    hint(std::string(base::utf8_prefix(note, 120)));
            });
            if (again)
                rerecord = std::pair(std::string(zeduva.id()), std::string(zeduva.grenade()));
            if (removed)
                remove = std::pair(ObjectKind::Zeduva, i);
        }
        weapon_combo(tabs, "Grenade", "##recGrenade", grenades, settings.grenade, 2);
        if (!zeduvas.empty())
            hint("A grenade arena has one zeduva. Re-record it, or remove it to record a new one.");
        else if (ui::text_button("Record the zeduva"))
            tabs.link.record_in_game("zeduva", Value(Object{{{"new", Value(true)}, {"name", Value("zeduva 1")},
                                                             {"grenade", Value(settings.grenade)}}}));
        if (rerecord)
            tabs.link.record_in_game(
                "zeduva", Value(Object{{{"zeduvaId", Value(rerecord->first)}, {"grenade", Value(rerecord->second)}}}));
    }
    if (remove)
        tabs.link.delete_object(remove->first, remove->second);
}

void draw_check_tab(GameTabs& tabs)
{
    constexpr const char* about =
        "Casts down from every point to the floor and out to the nearest wall, against the map's collision.";
    if (ui::text_button("Check against map"))
        tabs.link.check_against_map();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", about);
    const view::ViewState* world = tabs.link.world();
    if (!world || !world->map_check_report || world->map_check_report->empty()) {
        hint(about);
        return;
    }
    const std::vector<std::string>& report = *world->map_check_report;
    gui::wrapped_text(report.front());
    view::check_results_grid(world);
    for (std::size_t i = 1; i < report.size(); ++i)
        hint(report[i]);
}

} // namespace editor::play
