/*
 * Turns the author's clicks into one input for the run. The place buttons in the row write that
 * input directly. The popup's menus instead build an occurrence, pass it outward through a shared
 * optional result, and have it wrapped as an Event input at the very end. The run is only read
 * here, and the caller's `input` stays untouched in a frame without a pick. The damage text
 * belongs to the caller too, so that it outlives the frame in which it was typed.
 */
#include "tolvo-editor/views/preview/stand_in.h"

#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/preview/preview.h"

#include "base/json/number.h"

#include <imgui.h>

#include <array>
#include <cmath>

namespace editor::preview {

namespace {

// An absent list and an empty one both come out as an empty vector, so callers need no separate
// case for an arena without that list.
template <typename T> std::vector<std::string> ids_of(const std::optional<std::vector<T>>& list)
{
    std::vector<std::string> out;
    if (list)
        for (const auto& item : *list)
            out.push_back(item.id);
    return out;
}

// Sets the kind alone; each caller then fills just the fields its kind needs and leaves the others
// at their defaults.
sim::events::Occurrence of_kind(arena::EventKind kind)
{
    sim::events::Occurrence event;
    event.kind = kind;
    return event;
}

// A happening of that kind naming one place or thing.
sim::events::Occurrence naming(arena::EventKind kind, std::optional<std::string> sim::events::Occurrence::*member,
                               const std::string& id)
{
    // The member pointer chooses which id field is written, so one helper serves zones, walls,
    // points and zeduvas. A caller must pair the kind with its matching field, since the compiler
    // accepts any of them.
    auto event = of_kind(kind);
    event.*member = id;
    return event;
}

bool pick(const char* text, const char* tooltip = nullptr)
{
    // The hover test refers to the item submitted last, so nothing may be drawn between the button
    // and its tooltip.
    const bool clicked = ImGui::Button(text);
    if (tooltip && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", tooltip);
    return clicked;
}

// Must run while the popup or one of its submenus is being drawn, because ImGui closes the popup
// it is currently inside. From a submenu this closes the parent menus as well.
void store(std::optional<sim::events::Occurrence>& result, sim::events::Occurrence event)
{
    result = std::move(event);
    ImGui::CloseCurrentPopup();
}

void id_submenu(const char* label, const std::vector<std::string>& ids, std::optional<sim::events::Occurrence>& result,
                sim::events::Occurrence (*build)(const std::string&))
{
    // The empty test comes first so that BeginMenu is never opened without its EndMenu: an arena
    // without such objects simply doesn't show the entry.
    if (ids.empty() || !ImGui::BeginMenu(label))
        return;
    // Two objects may share an id: each button is told apart by its place, so that either one answers a click.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (pick(ids[i].c_str()))
            store(result, build(ids[i]));
        ImGui::PopID();
    }
    ImGui::EndMenu();
}

void grenade_menu(std::optional<sim::events::Occurrence>& result)
{
    // Each string is both the button's text and the weapon name stored in the event.
    for (const char* grenade : {"weapon_smokegrenade", "weapon_flashbang", "weapon_hegrenade", "weapon_molotov",
                                "weapon_incgrenade", "weapon_decoy"})
        if (pick(grenade)) {
            auto event = of_kind(arena::EventKind::ThrewGrenade);
            event.weapon = grenade;
            store(result, std::move(event));
        }
}

void damage_menu(std::string& damage_text, std::optional<sim::events::Occurrence>& result,
                 const std::vector<std::string>& bots)
{
    ImGui::TextUnformatted("Damage");
    ImGui::SameLine();
    // ImGui edits a plain char buffer, so the text is copied in and, on a change, out again.
    // string::copy writes no terminator; the zeroed array and the one byte held back supply it,
    // which limits the field to 31 bytes.
    std::array<char, 32> buffer{};
    damage_text.copy(buffer.data(), buffer.size() - 1);
    ImGui::SetNextItemWidth(48);
    if (ImGui::InputTextWithHint("##pv_damage", "27", buffer.data(), buffer.size()))
        damage_text = buffer.data();
    // Read after the field is drawn, so the buttons below already show this frame's typing. An
    // empty field gives 27, the same number as the hint.
    const double amount = damage_amount(damage_text);
    const std::string shown = base::json::shortest_float_text(amount, false);
    const auto damaged = [&](std::optional<std::string> bot) {
        auto event = of_kind(arena::EventKind::Damaged);
        event.number = amount;
        event.bot = std::move(bot);
        store(result, std::move(event));
    };
    // Without a bot the event's `bot` stays empty, so the damage names no source.
    if (pick((shown + " from anything").c_str()))
        damaged(std::nullopt);
    for (const auto& bot : bots)
        if (pick((shown + " from " + bot).c_str()))
            damaged(bot);
}

} // namespace

ArenaIds arena_ids(const sim::run::Run& run)
{
    // The order must follow the declaration of ArenaIds: all five members have the same type, so
    // two swapped lists would still compile and fill the wrong menus.
    return {ids_of(run.arena.bots), ids_of(run.arena.zones), ids_of(run.arena.walls), ids_of(run.arena.points),
            ids_of(run.arena.zeduvas)};
}

std::string stand_in_weapon(const sim::run::Run& run)
{
    // Loadout order decides: a knife followed by "weapon_deagle" gives "weapon_deagle", and a
    // loadout of just the knife falls through to the default.
    for (const auto& weapon : run.state.world.player_weapons)
        if (weapon != "weapon_knife")
            return weapon;
    return "weapon_ak47";
}

double damage_amount(std::string_view text)
{
    // "12.5" gives 12.5 and "0" stays 0, while "-3", "abc" and an infinite value all give 27. The
    // finite test also keeps NaN out of the event.
    const auto amount = read_number(text);
    return amount && std::isfinite(*amount) && *amount >= 0 ? *amount : 27.0;
}

// This builder and the four after it share one signature, so that id_submenu can take any of them
// as its `build` pointer.
sim::events::Occurrence zone_entered_event(const std::string& id)
{
    return naming(arena::EventKind::ZoneEntered, &sim::events::Occurrence::zone, id);
}
sim::events::Occurrence zone_left_event(const std::string& id)
{
    return naming(arena::EventKind::ZoneLeft, &sim::events::Occurrence::zone, id);
}
sim::events::Occurrence wall_crossed_event(const std::string& id)
{
    return naming(arena::EventKind::WallCrossed, &sim::events::Occurrence::wall, id);
}
sim::events::Occurrence point_seen_event(const std::string& id)
{
    return naming(arena::EventKind::PointSeen, &sim::events::Occurrence::point, id);
}
sim::events::Occurrence grenade_near_zeduva_event(const std::string& id)
{
    return naming(arena::EventKind::GrenadeDetonated, &sim::events::Occurrence::zeduva, id);
}

// Has to be called between BeginPopup and EndPopup, as each pick closes the popup around it.
// `result` is written by a pick and never cleared here, so the caller passes it in empty.
void fire_event_menu(std::optional<sim::events::Occurrence>& result, const std::string& weapon,
                     std::string& damage_text, const ArenaIds& ids)
{
    if (pick(("The player fires (" + weapon + ")").c_str(), "One shot; 0.2 s without another is StoppedFiring")) {
        auto event = of_kind(arena::EventKind::Fired);
        event.weapon = weapon;
        store(result, std::move(event));
    }
    if (pick("The player jumps"))
        store(result, of_kind(arena::EventKind::Jumped));
    if (ImGui::BeginMenu("The player throws a grenade")) {
        grenade_menu(result);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("The player takes damage")) {
        damage_menu(damage_text, result, ids.bots);
        ImGui::EndMenu();
    }
    if (pick("The player dies", "Goes through the fail rules (After a fail applies)"))
        store(result, of_kind(arena::EventKind::Died));
    ImGui::Separator();
    id_submenu("Enters a zone", ids.zones, result, zone_entered_event);
    id_submenu("Leaves a zone", ids.zones, result, zone_left_event);
    id_submenu("Crosses a wall", ids.walls, result, wall_crossed_event);
    id_submenu("Sees a point", ids.points, result, point_seen_event);
    id_submenu("A grenade lands near a zeduva", ids.zeduvas, result, grenade_near_zeduva_event);
}

void show_stand_in(const std::vector<std::string>& zones, const std::vector<std::string>& points,
                   std::optional<sim::run::RunInput>& input, const sim::run::Run& run, std::string& damage_text)
{
    // The tooltip still belongs to the text, since PopFont submits no item. The closing SameLine
    // puts the first button beside its caption.
    const auto caption = [](const char* text, const char* tooltip) {
        ImGui::PushFont(gui::fonts().note);
        ImGui::TextColored(gui::palette::label_text.vec4(), "%s", text);
        ImGui::PopFont();
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", tooltip);
        ImGui::SameLine();
    };
    // Place picks carry only a kind and a name, unlike the popup's picks, which carry a whole
    // occurrence under Kind::Event.
    const auto place_input = [&](sim::run::RunInput::Kind kind, const std::string& name) {
        sim::run::RunInput in;
        in.kind = kind;
        in.name = name;
        input = std::move(in);
    };
    if (!zones.empty()) {
        caption("Walk into:", "The stand-in doesn't move: walk into a zone bots wait on by hand (its role applies: a "
                              "Fail zone fails, a Finish zone wins under Win: Finish).");
        for (const auto& zone : zones) {
            if (ImGui::SmallButton(zone.c_str()))
                place_input(sim::run::RunInput::Kind::ZoneEntered, zone);
            // Also called after the last zone, so that the points' caption or the Fire event
            // button continues the same line.
            ImGui::SameLine();
        }
    }
    if (!points.empty()) {
        caption("See point:", "The stand-in doesn't look around: see a point bots wait on (PointSeen) by hand.");
        for (const auto& point : points) {
            if (ImGui::SmallButton(point.c_str()))
                place_input(sim::run::RunInput::Kind::PointSeen, point);
            ImGui::SameLine();
        }
    }
    const std::string weapon = stand_in_weapon(run);
    const ArenaIds ids = arena_ids(run);
    ImGui::PushFont(gui::fonts().note);
    // OpenPopup and BeginPopup must use the same name at the same ID level, or the click would
    // open nothing.
    if (ImGui::Button("Fire event…"))
        ImGui::OpenPopup("pv_fire_event");
    ImGui::PopFont();
    // Lives for one frame; ImGui itself remembers between frames that the popup is open.
    std::optional<sim::events::Occurrence> result;
    if (ImGui::BeginPopup("pv_fire_event")) {
        fire_event_menu(result, weapon, damage_text, ids);
        ImGui::EndPopup();
    }
    // Handled last, so an event pick would replace a place input set earlier in the same call.
    if (result) {
        sim::run::RunInput in;
        in.kind = sim::run::RunInput::Kind::Event;
        in.event = std::move(*result);
        input = std::move(in);
    }
}

} // namespace editor::preview
