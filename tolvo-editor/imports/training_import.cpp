/*
 * Turns what was read out of a Workshop training map into arenas, a set that lists them, and the
 * texts and previews an import screen shows. TrainingImportState is the shared state:
 * set_training_reading fills it from a fresh reading, and its ticks, names and floor check are
 * matched to the reading's zeduvas by index. training_import_request validates that state and
 * copies it into a self-contained TrainingImport, which build_training_arenas turns into one arena
 * per usable pick, or a single arena when the map has no zeduvas. A floor check counts only while
 * its map equals plays_on, so changing the map makes an old check drop out by itself. The
 * remaining functions derive text, camera views and aim lines without changing their input.
 */
#include "tolvo-editor/imports/training_import.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/ids.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/imports/builtin.h"
#include "base/white_space.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace editor::training {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

// Order handed to set_field_in_order for zeduva fields, so the calls that write them need not
// follow it themselves.
constexpr std::string_view zeduva_order[] = {"Id", "Name", "Enabled", "Grenade", "StartPos", "StartYaw", "StandPos",
    "ThrowPitch", "ThrowYaw", "EyeHeight", "Technique", "Target", "Radius", "AimDistance", "ReleasePos",
    "ReleaseVelocity", "Flight", "StandRadius", "Ghost", "Click", "Note"};
constexpr std::string_view arena_order[] = {"Id", "Map", "Name", "Format", "Template", "Tags", "Brief", "Source",
    "Player", "Bots", "Zones", "Walls", "Points", "Paths", "Zeduvas", "Routes", "World", "Props", "Targets", "Bomb",
    "Skill", "Pacing", "Rules", "Ranking", "Locks", "Events"};

// The first `n` Unicode scalar values of UTF-8 text.
std::string first_characters(std::string_view text, std::size_t n)
{
    // Only the lead byte of a character is looked at, so the text must be valid UTF-8 starting on
    // a character boundary. A lead byte of 0xC3 moves on by 2 and 0xE2 by 3, so a cut never splits
    // a character.
    std::size_t at = 0, count = 0;
    while (at < text.size() && count < n) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++count;
    }
    // A sequence cut short at the end of the text can push the offset past its size, hence the
    // clamp.
    return std::string(text.substr(0, std::min(at, text.size())));
}

arena::Vec3 vec(const std::array<double, 3>& p)
{
    return {p[0], p[1], p[2]};
}

// Takes one more than the highest numbered "e" id, so gaps are not refilled: with e1 and e4 the
// result is e5. Without events, or with ids that do not parse, it starts at e1.
std::string new_event_id(const Value& arena)
{
    std::uint64_t highest = 0;
    const auto* object = arena.get_if<Object>();
    const Value* events = object ? object->find("Events") : nullptr;
    if (const auto* rows = events ? events->get_if<Array>() : nullptr)
        for (const Value& row : *rows)
            if (const auto* r = row.get_if<Object>())
                if (const Value* id = r->find("Id"); id && id->get_if<std::string>())
                    if (auto n = arena::id_number(*id->get_if<std::string>(), "e"))
                        highest = std::max(highest, *n);
    return fmt::format("e{}", highest + 1);
}

} // namespace

// Applies one tick value to the rows that pass the grenade filter, and leaves filtered-out rows as
// they were. Without a filter that is every row; with a filter but no reading nothing matches and
// nothing changes.
void tick_shown(TrainingImportState& state, bool ticked)
{
    for (std::size_t i = 0; i < state.ticks.size(); ++i) {
        const bool shown = !state.grenade_filter ||
                           (state.reading && i < state.reading->zeduvas.size() &&
                            maplogic::grenade_display_name(state.reading->zeduvas[i].grenade) == *state.grenade_filter);
        if (shown)
            state.ticks[i] = ticked;
    }
}

// Replaces the reading and resets the choices that belonged to the previous one. picked_id and
// picked_title must already be set, because the default set name comes from them.
void set_training_reading(TrainingImportState& state, maplogic::TrainingMapReading reading)
{
    state.ticks.clear();
    state.names.clear();
    for (const maplogic::FoundZeduva& z : reading.zeduvas) {
        // A zeduva starts unticked only if it has neither a name on the map nor a hint; either one
        // is enough to have it ticked.
        const bool unnamed = std::find(z.notes.begin(), z.notes.end(), "no name on the map") != z.notes.end();
        state.ticks.push_back(!(unnamed && !z.hint));
        state.names.push_back(z.name);
    }
    // Tests whether the values are present, not what they are: an auto_bhop that is known to be
    // false still switches the player settings on.
    state.with_player_settings = reading.team || reading.armor || reading.ammo || reading.auto_bhop;
    state.with_brief = false;
    state.with_hints = false;
    state.plays_on = reading.map_guess;
    // The old check holds entries for the previous reading's zeduvas. If it stayed and the new
    // guess were the same map, its results would be applied to unrelated rows.
    state.floor_check.reset();
    state.notice.reset();
    state.selected.reset();
    state.grenade_filter.reset();
    state.set_name = state.picked_id ? state.picked_title : std::string();
    // Moved last, since the lines above still read from it.
    state.reading = std::move(reading);
}

// True only when a check for the current map found no floor for this zeduva. With no check, one
// for another map, or an index beyond it, the answer is false, so an unchecked zeduva is not held
// back.
bool off_the_floor(const TrainingImportState& state, std::size_t i)
{
    if (!state.floor_check || state.floor_check->map != state.plays_on)
        return false;
    return i < state.floor_check->zeduvas.size() && !state.floor_check->zeduvas[i].stands;
}

// Returns either a message for the user or a full copy of the choices, so later edits to the state
// do not reach an import already requested.
base::Result<TrainingImport, std::string> training_import_request(const TrainingImportState& state)
{
    if (!state.picked_id || !state.reading)
        return base::unexpected(std::string("Pick a training map first."));
    if (!state.plays_on)
        return base::unexpected(std::string("Pick the map it plays on."));
    TrainingImport import;
    const auto& zeduvas = state.reading->zeduvas;
    for (std::size_t i = 0; i < zeduvas.size(); ++i) {
        if (i >= state.ticks.size() || !state.ticks[i] || off_the_floor(state, i))
            continue;
        // A name that is blank after trimming falls back to the one from the reading. The original
        // index is kept beside it because build_training_arenas uses it to look up both the zeduva
        // and its floor.
        std::string name = i < state.names.size() ? std::string(base::trim_white_space(state.names[i])) : std::string();
        import.picked.emplace_back(i, name.empty() ? zeduvas[i].name : name);
    }
    // An empty pick is an error only if there was something to pick. A map without zeduvas goes
    // through and becomes a single arena.
    if (!zeduvas.empty() && import.picked.empty())
        return base::unexpected(std::string("Tick at least one zeduva."));
    import.reading = *state.reading;
    import.workshop_id = *state.picked_id;
    import.title = state.picked_title;
    import.map = *state.plays_on;
    const std::string set_name = std::string(base::trim_white_space(state.set_name));
    import.name = set_name.empty() ? state.picked_title : set_name;
    import.with_player_settings = state.with_player_settings;
    import.with_brief = state.with_brief;
    import.with_hints = state.with_hints;
    return import;
}

// Source is always written, while the brief and player settings need both their switch and a value
// in the reading. A setting the reading lacks leaves the template's own value in place.
void apply_map_settings(Value& arena, const TrainingImport& import)
{
    Object source;
    source.insert_or_assign("Kind", Value(std::string("WorkshopMap")));
    source.insert_or_assign("Id", Value(import.workshop_id));
    source.insert_or_assign("Title", Value(import.title));
    arena::set_field_in_order(arena, "Source", Value(std::move(source)), arena_order);
    if (import.with_brief && import.reading.brief)
        arena::set_field_in_order(arena, "Brief", Value(*import.reading.brief), arena_order);
    if (import.with_player_settings) {
        const auto& r = import.reading;
        if (r.team)
            arena::set_member_at_path(arena, "Player", "Team", Value(*r.team));
        if (r.armor)
            arena::set_member_at_path(arena, "Player", "Armor", Value(*r.armor));
        if (r.ammo)
            arena::set_member_at_path(arena, "Player", "Ammo", Value(*r.ammo));
        if (r.auto_bhop)
            arena::set_member_at_path(arena, "Player", "AutoBhop", Value(*r.auto_bhop));
    }
}

// Recreates a map hint as two linked parts: a marker box zone, and an event that shows the text on
// the HUD when that zone is entered.
void add_hint(Value& arena, const maplogic::HintZone& hint)
{
    Object zone;
    zone.insert_or_assign("Name", Value(std::string("Hint")));
    zone.insert_or_assign("Shape", Value(std::string("Box")));
    zone.insert_or_assign("Role", Value(std::string("Marker")));
    zone.insert_or_assign("Min", arena::xyz_value(vec(hint.min)));
    zone.insert_or_assign("Max", arena::xyz_value(vec(hint.max)));
    arena::add_object(arena, "Zones").push_back(Value(std::move(zone)));
    // The zone was added without an Id. This has to run before the event is built, because the
    // event refers to the zone by the Id read back below.
    arena::reconcile_ids(arena);
    std::string zone_id;
    // The new zone was appended, so it is the last element.
    if (const Array* zones = arena::array_at_path_mut(arena, "Zones"); zones && !zones->empty())
        if (const auto* last = zones->back().get_if<Object>())
            if (const Value* id = last->find("Id"); id && id->get_if<std::string>())
                zone_id = *id->get_if<std::string>();
    Object when;
    when.insert_or_assign("Event", Value(std::string("ZoneEntered")));
    when.insert_or_assign("Zone", Value(zone_id));
    Object action;
    action.insert_or_assign("Hud", Value(hint.text));
    Object row;
    // The event gets its Id here because no reconcile_ids follows when hints are added to zeduva
    // arenas. Each call sees the events added earlier, so several hints in one arena get different
    // ids.
    row.insert_or_assign("Id", Value(new_event_id(arena)));
    row.insert_or_assign("When", Value(std::move(when)));
    row.insert_or_assign("Do", Value(Array{Value(std::move(action))}));
    // Creates the array if it is absent, since the result of the next lookup is dereferenced
    // directly.
    if (!arena::array_at_path_mut(arena, "Events"))
        arena::set_field_in_order(arena, "Events", Value(Array{}), arena_order);
    arena::array_at_path_mut(arena, "Events")->push_back(Value(std::move(row)));
}

// floors runs parallel to the reading's zeduvas, not to the picks. A pick with no floor is
// skipped, so the result can be shorter than the picks, or empty.
std::vector<Value> build_training_arenas(const TrainingImport& import,
                                         const std::vector<std::optional<std::array<double, 3>>>& floors)
{
    const auto& zeduvas = import.reading.zeduvas;
    std::vector<Value> arenas;
    // Without zeduvas, one arena from the blank template receives all the map's spawns and, if
    // wanted, all its hints. floors is not used here.
    if (zeduvas.empty()) {
        const bool named = !base::is_blank(import.name);
        Value arena = templates::instantiate(imports::builtin_template("blank"), import.map, named ? import.name : import.title);
        apply_map_settings(arena, import);
        for (const maplogic::FoundSpawn& s : import.reading.spawns)
            arena::add_object(arena, "Player.Spawns").push_back(arena::pose_value({s.x, s.y, s.z}, s.yaw));
        if (import.with_hints)
            for (const maplogic::HintZone& hint : import.reading.hint_zones)
                add_hint(arena, hint);
        arena::reconcile_ids(arena);
        arenas.push_back(std::move(arena));
        return arenas;
    }
    // Grows in step with arenas, so that an index into one is valid in the other when hints are
    // assigned.
    std::vector<std::array<double, 3>> stands;
    for (const auto& [index, name] : import.picked) {
        if (index >= zeduvas.size() || index >= floors.size() || !floors[index])
            continue;
        const maplogic::FoundZeduva& z = zeduvas[index];
        const std::array<double, 3> p = *floors[index];
        Value zeduva = Value(Object{});
        arena::set_field_in_order(zeduva, "Name", Value(name), zeduva_order);
        arena::set_field_in_order(zeduva, "Grenade", Value(z.grenade), zeduva_order);
        arena::set_field_in_order(zeduva, "StandPos", arena::xyz_value(vec(p)), zeduva_order);
        arena::set_field_in_order(zeduva, "ThrowPitch", arena::number_value(z.pitch), zeduva_order);
        arena::set_field_in_order(zeduva, "ThrowYaw", arena::yaw_value(z.yaw), zeduva_order);
        arena::set_field_in_order(zeduva, "EyeHeight", arena::number_value(z.eye_height), zeduva_order);
        arena::set_field_in_order(zeduva, "Technique", Value(z.technique), zeduva_order);
        if (z.click)
            arena::set_field_in_order(zeduva, "Click", Value(*z.click), zeduva_order);
        // Trimmed before it is cut, so surrounding white space does not use up the 120 characters.
        if (z.by_hand)
            arena::set_field_in_order(zeduva, "Note", Value(first_characters(base::trim_white_space(*z.by_hand), 120)), zeduva_order);
        Value arena = templates::instantiate(imports::builtin_template("zeduvas"), import.map, name);
        apply_map_settings(arena, import);
        // The loadout's utility holds just the grenade this zeduva throws.
        arena::set_member_at_path(arena, "Player.Loadout", "Utility", Value(Array{Value(z.grenade)}));
        // The player spawns on the measured floor position, already facing along the throw.
        arena::add_object(arena, "Player.Spawns").push_back(arena::pose_value(vec(p), z.yaw));
        arena::set_field_in_order(arena, "Zeduvas", Value(Array{std::move(zeduva)}), arena_order);
        arena::reconcile_ids(arena);
        arenas.push_back(std::move(arena));
        stands.push_back(p);
    }
    if (import.with_hints && !arenas.empty())
        for (const maplogic::HintZone& hint : import.reading.hint_zones) {
            // Each hint goes to the one arena whose stand is nearest the centre of its box. For a
            // box from (0,0,0) to (100,100,100) the centre is (50,50,50); a stand at (50,50,0)
            // scores 2500 and beats one at (200,50,50) with 22500. Squared distances give the same
            // order as real ones, so no root is taken.
            const std::array<double, 3> c{(hint.min[0] + hint.max[0]) / 2, (hint.min[1] + hint.max[1]) / 2,
                                          (hint.min[2] + hint.max[2]) / 2};
            std::size_t best = 0;
            double best_distance = 0;
            for (std::size_t i = 0; i < stands.size(); ++i) {
                const double dx = stands[i][0] - c[0], dy = stands[i][1] - c[1], dz = stands[i][2] - c[2];
                const double d = dx * dx + dy * dy + dz * dz;
                // The first stand is taken unconditionally, because the initial distance of 0
                // could never be beaten. On a tie the earlier arena stays.
                if (i == 0 || d < best_distance) {
                    best = i;
                    best_distance = d;
                }
            }
            add_hint(arenas[best], hint);
        }
    return arenas;
}

// The ids keep the order they are given in.
Value training_set_body(const std::string& name, const std::string& title, const std::vector<std::string>& ids)
{
    Array list;
    for (const std::string& id : ids)
        list.push_back(Value(id));
    Object body;
    body.insert_or_assign("Name", Value(name));
    body.insert_or_assign("ArenaIds", Value(std::move(list)));
    // The limit covers the whole sentence, whose fixed part takes 25 characters, so a title of up
    // to 255 fits uncut.
    body.insert_or_assign("Description", Value(first_characters(fmt::format("From the Workshop map \"{}\".", title), 280)));
    body.insert_or_assign("RandomOrder", Value(false));
    body.insert_or_assign("Repeat", Value(1));
    body.insert_or_assign("Endless", Value(false));
    body.insert_or_assign("AutoSkipAfter", Value(0));
    return Value(std::move(body));
}

// Builds a label from technique, stance and mouse button: "Jump" with an eye height of 46 and a
// "Right" click gives "Crouch jump throw (right click)". An unlisted technique reads as a plain
// throw.
std::string technique_text(const maplogic::FoundZeduva& z)
{
    std::string text = z.technique == "Run"       ? "run throw"
                       : z.technique == "RunJump" ? "run jump throw"
                       : z.technique == "Walk"    ? "walk throw"
                       : z.technique == "Jump"    ? "jump throw"
                                                  : "throw";
    // An eye height below 60 is taken as crouching. The word is put in front before capitalising,
    // so the capital lands on the right letter.
    if (z.eye_height < 60)
        text = "crouch " + text;
    // The text starts with a lowercase ASCII letter in every branch, which this arithmetic relies
    // on.
    text[0] = char(text[0] - 'a' + 'A');
    if (z.click == "Right")
        text += " (right click)";
    else if (z.click == "Both")
        text += " (both buttons)";
    return text;
}

// Lists the settings that are present, joined by a middle dot, such as "infinite ammo · kevlar".
// The result is empty if there are none.
std::string player_settings_text(const maplogic::TrainingMapReading& r)
{
    std::vector<std::string> parts;
    if (r.ammo)
        parts.push_back(*r.ammo == "InfiniteClip"      ? "infinite ammo"
                        : *r.ammo == "InfiniteReserve" ? "infinite reserve ammo"
                                                       : "normal ammo");
    if (r.armor)
        parts.push_back(*r.armor == "Kevlar" ? "kevlar" : *r.armor == "KevlarHelmet" ? "kevlar and helmet" : "no armor");
    if (r.team)
        parts.push_back(*r.team);
    // Compared with true because a present value may be false, which should add nothing.
    if (r.auto_bhop == true)
        parts.push_back("auto bunny hop");
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? " \u00b7 " : "") + parts[i];
    return out;
}

// Shows ticked zeduvas plus the selected one, even if that is unticked. With a check for the
// current map they are drawn at floor height and those that do not stand are left out; otherwise
// the position from the reading is used.
std::vector<Value> preview_zeduvas(const TrainingImportState& state)
{
    std::vector<Value> out;
    if (!state.reading)
        return out;
    const bool applies = state.floor_check && state.floor_check->map == state.plays_on;
    // JSON has no NaN or infinity, so such a value becomes null. zeduva_aim then uses its fallback
    // for that field.
    auto number = [](double v) { return std::isfinite(v) ? arena::number_value(v) : Value(nullptr); };
    for (std::size_t i = 0; i < state.reading->zeduvas.size(); ++i) {
        const bool ticked = i < state.ticks.size() && state.ticks[i];
        if (!ticked && state.selected != i)
            continue;
        const maplogic::FoundZeduva& z = state.reading->zeduvas[i];
        std::array<double, 3> at = z.stand;
        if (applies) {
            if (i >= state.floor_check->zeduvas.size() || !state.floor_check->zeduvas[i].stands)
                continue;
            at = state.floor_check->zeduvas[i].floor;
        }
        Object zeduva;
        zeduva.insert_or_assign("StandPos", arena::xyz_value(vec(at)));
        zeduva.insert_or_assign("ThrowPitch", number(z.pitch));
        zeduva.insert_or_assign("ThrowYaw", number(z.yaw));
        zeduva.insert_or_assign("EyeHeight", number(z.eye_height));
        zeduva.insert_or_assign("Focus", Value(state.selected == i));
        out.push_back(Value(std::move(zeduva)));
    }
    return out;
}

// Asks ground for the floor height at each stand position. One entry is added per zeduva, found or
// not, to keep the indices equal to the reading's.
FloorCheck check_floors(std::string map, const maplogic::TrainingMapReading& reading,
                        const std::function<std::optional<double>(const std::array<double, 3>&)>& ground)
{
    FloorCheck check;
    check.map = std::move(map);
    for (const maplogic::FoundZeduva& zeduva : reading.zeduvas) {
        FloorCheck::Entry entry;
        const std::optional<double> floor = ground(zeduva.stand);
        // A zeduva stands if a floor was found and lies no more than 80 units below it. At height
        // 164 over a floor at 100 the drop is 64 and passes; at 190 it is 90 and does not.
        entry.stands = floor && zeduva.stand[2] - *floor <= 80;
        // With no floor the original height is kept, but stands is false, so the previews and the
        // selected view skip the entry.
        entry.floor = {zeduva.stand[0], zeduva.stand[1], floor ? *floor : zeduva.stand[2]};
        check.zeduvas.push_back(entry);
    }
    return check;
}

// True when at least 80 percent of the zeduvas stand, worked out in integers to avoid rounding. 4
// of 5 gives 400 against 400 and passes; 7 of 9 gives 700 against 720 and fails. An empty check
// passes.
bool lines_up(const FloorCheck& check)
{
    const auto standing = std::count_if(check.zeduvas.begin(), check.zeduvas.end(),
                                        [](const FloorCheck::Entry& entry) { return entry.stands; });
    return std::uint64_t(standing) * 100 >= std::uint64_t(check.zeduvas.size()) * 80;
}

// Gives the eye position and direction for looking through the selected zeduva. There is no view
// if nothing valid is selected or the current map's floor check says it does not stand.
std::optional<ZeduvaView> selected_zeduva_view(const TrainingImportState& state)
{
    if (!state.selected || !state.reading || *state.selected >= state.reading->zeduvas.size())
        return std::nullopt;
    const std::size_t i = *state.selected;
    const maplogic::FoundZeduva& z = state.reading->zeduvas[i];
    std::array<double, 3> at = z.stand;
    if (state.floor_check && state.floor_check->map == state.plays_on) {
        if (i >= state.floor_check->zeduvas.size() || !state.floor_check->zeduvas[i].stands)
            return std::nullopt;
        at = state.floor_check->zeduvas[i].floor;
    }
    // Non-finite values are turned away here, since neither the wrapping nor the clamping below
    // would make them usable.
    if (!std::isfinite(at[0]) || !std::isfinite(at[1]) || !std::isfinite(at[2]) || !std::isfinite(z.eye_height) ||
        !std::isfinite(z.yaw) || !std::isfinite(z.pitch))
        return std::nullopt;
    ZeduvaView view;
    view.eye = {float(at[0]), float(at[1]), float(at[2] + z.eye_height)};
    // Wraps the yaw into -180 up to but not including 180. 270 becomes 810, then 90, then -90.
    // fmod keeps the sign of its input, so very negative yaws need the extra turn: -600 gives -60,
    // then 300, then 120.
    double yaw = std::fmod(z.yaw + 540, 360);
    if (yaw < 0)
        yaw += 360;
    view.yaw = float(yaw - 180);
    constexpr double degrees = 3.14159265358979323846 / 180;
    // The yaw stays in degrees but the pitch becomes radians with its sign flipped. The limit of
    // 1.55 is just short of a quarter turn, about 1.571, so the view never points straight up or
    // down.
    view.pitch = float(std::clamp(-z.pitch * degrees, -1.55, 1.55));
    return view;
}

// Returns the eye point and a point 250 units along the throw, for drawing an aim line. It reads
// the same fields that preview_zeduvas writes.
std::optional<std::pair<std::array<float, 3>, std::array<float, 3>>> zeduva_aim(const Value& zeduva)
{
    const auto* object = zeduva.get_if<Object>();
    // A JSON number may be held as a double or as either integer type, so all three are tried. A
    // missing or non-numeric value yields the fallback.
    auto number = [&](const Value* v, double fallback) {
        if (!v)
            return fallback;
        if (const auto* d = v->get_if<double>())
            return *d;
        if (const auto* u = v->get_if<std::uint64_t>())
            return double(*u);
        if (const auto* i = v->get_if<std::int64_t>())
            return double(*i);
        return fallback;
    };
    const Value* stand = object ? object->find("StandPos") : nullptr;
    const auto* pos = stand ? stand->get_if<Object>() : nullptr;
    // All three coordinates must be present. This also covers a value that is not an object, so
    // object can be dereferenced below.
    if (!pos || !pos->find("X") || !pos->find("Y") || !pos->find("Z"))
        return std::nullopt;
    const double x = number(pos->find("X"), 0), y = number(pos->find("Y"), 0), z = number(pos->find("Z"), 0);
    const double eye_z = z + number(object->find("EyeHeight"), 64);
    constexpr double degrees = 3.14159265358979323846 / 180;
    const double yaw = number(object->find("ThrowYaw"), 0) * degrees;
    const double pitch = number(object->find("ThrowPitch"), 0) * degrees;
    const std::array<float, 3> eye{float(x), float(y), float(eye_z)};
    // Positive pitch points down, hence the minus on the height. With yaw 90 and pitch 0 from the
    // origin, the default eye height gives an end near (0, 250, 64); a pitch of 30 lowers it by
    // 125.
    const std::array<float, 3> end{float(x + 250 * std::cos(pitch) * std::cos(yaw)),
                                   float(y + 250 * std::cos(pitch) * std::sin(yaw)),
                                   float(eye_z - 250 * std::sin(pitch))};
    return std::pair{eye, end};
}

// The count appears only when the import is ready and has zeduvas, so a map without any shows
// plain "Import".
std::string import_button_text(std::size_t zeduvas, bool ready)
{
    if (!ready || zeduvas == 0)
        return "Import";
    if (zeduvas == 1)
        return "Import 1 zeduva";
    return fmt::format("Import {} zeduvas", zeduvas);
}

} // namespace editor::training
