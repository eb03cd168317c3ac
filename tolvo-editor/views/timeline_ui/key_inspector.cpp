/*
 * Draws the one-line editor for the selected timeline key and writes the result back. The selected
 * key's track picks the widgets, which change a copy of the bot's timeline made fresh on each
 * call, and `InspectorRequests` records what has to follow. `selected_key_line` then removes the
 * key or forgets the aim point in that copy, commits it, and last passes on a changed starting
 * reaction. An edit that leaves `changed` false is dropped with the copy. The small helpers end on
 * `SameLine`, so callers can chain them without placing anything.
 */
#include "tolvo-editor/views/timeline_ui/key_inspector.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/weapons.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/timeline_ui/timeline_inputs.h"
#include "tolvo-editor/views/timeline_ui/track_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/variants/operations.h"
#include "tolvo-editor/gui/palette.h"
#include "cs2-render/pose/weapons.h"
#include "arena-format/enums.h"
#include "sim/timeline/editing.h"
#include "sim/timeline/schedule.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <string>

namespace editor::timeline_ui {

namespace {

// Takes a shade from 0 to 255, not 0 to 1: 0xb4 is 180 and gives about 0.71 in red, green and
// blue, fully opaque.
ImVec4 grey(int v) { return ImVec4(v / 255.0f, v / 255.0f, v / 255.0f, 1); }

void label(const std::string& text, int shade = 0xb4)
{
    // Lowers the text to the baseline of framed widgets, so it lines up with the drag field or
    // combo drawn after it.
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(grey(shade), "%s", gui::shown_text(text).c_str());
    ImGui::SameLine();
}

// A label and a drag field on a number: two decimals at most, no range. A typed text that is no number is refused
// with why, the field named by `named`.
bool labelled_drag(const char* text, double& value, float speed, const ui::FieldRefusal& named)
{
    label(text);
    // The id is built from the label, so fields drawn in the same line need different texts. An
    // empty result means no accepted edit this frame, and `value` then keeps what it had.
    const auto changed = ui::drag_number(fmt::format("key_{}", text).c_str(), value, 70, {speed, "%.2f"}, named);
    ImGui::SameLine();
    if (changed)
        value = *changed;
    return changed.has_value();
}

bool check(const char* text, bool& value, const char* tooltip = nullptr)
{
    const bool changed = ImGui::Checkbox(text, &value);
    // The hover test refers to the item drawn last, so it has to stay right behind the checkbox.
    if (tooltip && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", tooltip);
    ImGui::SameLine();
    return changed;
}

// Shows an unset flag as off and writes it only on a click. A flag that was never touched
// therefore stays unset instead of turning into an explicit false.
bool optional_check(const char* text, std::optional<bool>& value, const char* tooltip)
{
    bool on = value.value_or(false);
    if (!check(text, on, tooltip))
        return false;
    value = on;
    return true;
}

// The four on/off tracks share one key type, so one widget can edit them through this pointer into
// the caller's timeline. Other tracks give null, which a caller must rule out before it
// dereferences.
std::vector<::arena::BoolKey>* switch_track(botview::Timeline& timeline, std::uint8_t track)
{
    switch (track) {
    case 3:
        return &timeline.walk;
    case 4:
        return &timeline.crouch;
    case 6:
        return &timeline.air;
    case 7:
        return &timeline.alive;
    default:
        return nullptr;
    }
}

// Meant for the tracks that `switch_track` knows. Track 7 has no case of its own and takes the
// default, so a new switch track needs a case here or it would read "Alive from here".
const char* switch_label(std::uint8_t track)
{
    switch (track) {
    case 3:
        return "Walks from here";
    case 4:
        return "Crouched from here";
    case 6:
        return "In the air from here";
    default:
        return "Alive from here";
    }
}

// The menu text comes first, then the item id that is compared with and stored in the throw key.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> grenades = {{
    {"Smoke", "weapon_smokegrenade"}, {"Flashbang", "weapon_flashbang"}, {"HE grenade", "weapon_hegrenade"},
    {"Molotov", "weapon_molotov"}, {"Incendiary", "weapon_incgrenade"}, {"Decoy", "weapon_decoy"},
}};

// The gaits on the leg into position key `key`, each once in a row.
void gait_row(const botview::Timeline& copy, const sim::timeline::Point3& spot, std::size_t key)
{
    const auto path = sim::timeline::default_motion(copy, spot);
    // The schedule counts the bot's spot as point 0, so position key `key` is point `key + 1` and
    // the leg into it runs from point `key`. For key 0 that is the way from the spot to the first
    // key.
    const auto& s = path.schedule;
    if (key + 1 >= s.key_distances.size() || key >= s.departures.size() || key + 1 >= s.arrivals.size())
        return;
    // A leg of one unit or less is treated as standing still and gets no gaits. Both early returns
    // come before the style push below, which keeps push and pop paired.
    if (s.key_distances[key + 1] - s.key_distances[key] <= 1)
        return;
    std::vector<sim::timeline::SpanGait> gaits;
    // Takes the spans that overlap the time between departure and arrival; the small margin leaves
    // out one that merely touches an end. Neighbours of the same gait merge: run, run, walk is
    // shown as run then walk, while run, walk, run keeps three entries.
    for (const auto& span : sim::timeline::gait_spans(copy, spot))
        if (span.to > s.departures[key] + 1e-6 && span.from < s.arrivals[key + 1] - 1e-6)
            if (gaits.empty() || gaits.back() != span.gait)
                gaits.push_back(span.gait);
    const auto& profile = sim::timeline::default_profile();
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 4));
    for (std::size_t i = 0; i < gaits.size(); ++i) {
        if (i > 0) {
            ImGui::TextColored(grey(0xb4), "then");
            ImGui::SameLine();
        }
        const auto gait = gaits[i];
        // Three enums meet here: the span's gait is mapped to the movement gait to ask for a
        // speed, and further down to the arena's gait to get its name. In each mapping, whatever
        // is neither walk nor crouch counts as run, so a new gait needs all of them extended.
        const auto model = gait == sim::timeline::SpanGait::Walk     ? ::arena::movement::Gait::walk
                           : gait == sim::timeline::SpanGait::Crouch ? ::arena::movement::Gait::crouch
                                                                     : ::arena::movement::Gait::run;
        const ImVec4 colour = gait == sim::timeline::SpanGait::Walk   ? gui::palette::gait_walk_text.vec4()
                              : gait == sim::timeline::SpanGait::Crouch ? ImVec4(1, 0xa0 / 255.f, 0, 1)
                                                                        : ImVec4(0xd1 / 255.f, 0x7b / 255.f, 1, 1);
        // The gait by the name the arena writes it with.
        const ::arena::Gait named = gait == sim::timeline::SpanGait::Walk     ? ::arena::Gait::Walk
                                    : gait == sim::timeline::SpanGait::Crouch ? ::arena::Gait::Crouch
                                                                              : ::arena::Gait::Run;
        const std::string_view name = ::arena::enum_name(named);
        ImGui::TextColored(colour, "%.*s %.0f", static_cast<int>(name.size()), name.data(),
                           profile.wished_speed(model));
        ImGui::SameLine();
    }
    if (!gaits.empty()) {
        ImGui::TextColored(grey(0xb4), "u/s");
        ImGui::SameLine();
    }
    ImGui::PopStyleVar();
}

void pos_fields(TimelineInputs& in, std::size_t bot, std::size_t key, botview::Timeline& copy, InspectorRequests& requests)
{
    ::arena::PosKey& k = copy.pos[key];
    // Pointers into the key let one loop serve the three axes, in the same order as `axis_names`.
    const std::array<double*, 3> values = {&k.v.x, &k.v.y, &k.v.z};
    for (int axis = 0; axis < 3; ++axis) {
        const std::string_view text = arena::axis_names[axis];
        double* value = values[axis];
        const double before = *value;
        // The drag has already written the new number into the copy when the range check runs. A
        // refused coordinate is put back at once, so a later edit in the same frame can't commit
        // it, and the toast tells why.
        if (labelled_drag(std::string(text).c_str(), *value, 1, {text, "u"})) {
            if (auto refusal = ui::coordinate_refusal(axis, *value)) {
                *value = before;
                in.actions.toast(std::move(*refusal), 4, ToastKind::Error);
            } else {
                requests.changed = true;
            }
        }
    }
    if (optional_check("Smooth", k.smooth, "Round the path through this key instead of turning sharply"))
        requests.changed = true;
    const auto bots = arena::bots_of(in.document.arena);
    // Without a readable position there is no start for the path, so `spot` stays empty and the
    // speed and gait texts are left out. The fields themselves still work.
    const auto pos = bot < bots.size() ? arena::BotRef(bots[bot]).position() : std::nullopt;
    const std::optional<sim::timeline::Point3> spot =
        pos ? std::optional<sim::timeline::Point3>(
                  {static_cast<float>(pos->x), static_cast<float>(pos->y), static_cast<float>(pos->z)})
            : std::nullopt;
    // Timed keys carry their own times, so they offer Cut and show the speed that results. The
    // return skips Jump, Wait and the gaits, which belong to keys whose times follow from the
    // path.
    if (copy.timed) {
        if (optional_check("Cut", k.cut, "The bot is put here at this time instead of moving here (a respawn or teleport)"))
            requests.changed = true;
        if (spot && !k.cut.value_or(false)) {
            const auto path = sim::timeline::default_motion(copy, *spot);
            const auto& s = path.schedule;
            const std::size_t point = key + 1;
            if (point < s.key_distances.size() && sim::timeline::travels_to_key(path, point)) {
                // Distance over travel time: from 250 to 500 units along the path, leaving at 2.0
                // s and arriving at 3.0 s, reads "250 u/s". A cut key is placed rather than moved,
                // so it gets no speed.
                label(fmt::format("{:.0f} u/s on the way here",
                                  (s.key_distances[point] - s.key_distances[key]) / (s.arrivals[point] - s.departures[key])));
            }
        }
        return;
    }
    if (optional_check("Jump", k.jump, "Jump to here: the take-off follows from the bot's speed and the jump physics"))
        requests.changed = true;
    if (k.jump.value_or(false)) {
        if (optional_check("Crouch-jump", k.crouch_jump, "Duck in the air: clears higher ledges"))
            requests.changed = true;
    } else if (k.crouch_jump.value_or(false)) {
        // A crouch-jump needs a jump. Unticking Jump has set `changed` in the same frame, so both
        // flags are committed together. This line doesn't set it, so merely selecting a key never
        // causes a commit.
        k.crouch_jump = false;
    }
    label("Wait");
    const double wait = k.wait.value_or(0);
    if (auto typed =
            ui::drag_number("tl_wait", wait, 70, {0.02f, "%.2f s", 0.0, 60.0}, {"the wait", "s"})) {
        // Clamped first and snapped second, so the stored wait is a whole number of the movement
        // profile's ticks.
        k.wait = snap_wait(std::clamp(*typed, 0.0, 60.0), sim::timeline::default_profile().tick);
        requests.changed = true;
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("How long the bot stands at the key before this one before setting off here");
    ImGui::SameLine();
    if (spot)
        gait_row(copy, *spot, key);
}

} // namespace

std::string_view on_sight_label(::arena::OnSightMode mode)
{
    switch (mode) {
    case ::arena::OnSightMode::Shoot:
        return "Keeps moving and shoots";
    case ::arena::OnSightMode::Ignore:
        return "Ignores you";
    case ::arena::OnSightMode::Rush:
        return "Rushes you";
    case ::arena::OnSightMode::Fight:
        break;
    }
    // `Fight` leaves the switch and shares this return with values outside the enum, so the
    // function always has a label to give.
    return "Stops and fights";
}

double snap_wait(double seconds, double tick)
{
    // Written as a negated comparison so that a NaN tick lands here too, along with zero and
    // negative ones; dividing by them would spoil the wait.
    if (!(tick > 0))
        return std::max(seconds, 0.0);
    // With a tick of 1/64 s, 0.1 s is 6.4 ticks, rounds to 6 and becomes 0.09375 s. A negative
    // wait ends as 0.
    return std::max(std::round(seconds / tick) * tick, 0.0);
}

// Draws the widgets for one key and edits `copy` in place. It commits nothing and removes nothing
// itself, but a retime does move the editor's key selection. `fps` must be above zero, because
// frames are turned into seconds by dividing by it.
void key_inspector(TimelineInputs& in, std::size_t bot, std::uint8_t track, std::size_t key, botview::Timeline& copy,
                   double fps, InspectorRequests& requests)
{
    const auto bots = arena::bots_of(in.document.arena);
    const std::string name = bot < bots.size() ? labels::describe_object(ObjectKind::Bot, bots[bot], bot) : "";
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(gui::palette::accent_text.vec4(), "%s · %s", gui::shown_text(name).c_str(),
                       std::string(track_label(track)).c_str());
    ImGui::SameLine();
    const auto times = sim::timeline::key_times(copy, track);
    // The selection can outlive its key, for instance after the timeline got shorter. The indexing
    // by `key` further down relies on this check. The exits in the middle pop the style pushed
    // above.
    if (key >= times.size()) {
        ImGui::NewLine();
        ImGui::PopStyleVar();
        return;
    }
    const double t = times[key];
    const double frame_value = std::round(t * fps);
    label("frame");
    // The time of an untimed position key is a result of the path, so its frame is shown as plain
    // text and can't be typed.
    if (track == 0 && !copy.timed) {
        ImGui::TextColored(grey(0xe3), "%.0f", frame_value);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Set by the path and the gait: move the key, change Walk / Crouch, or give it a wait");
        ImGui::SameLine();
    } else {
        // Yaw keys may sit on frame 0, the other tracks start at frame 1. The shown frame is still
        // clamped from 0, so a key already at 0 is displayed as it is and moves only when edited.
        const double lowest = track == 1 ? 0.0 : 1.0;
        const double shown_frame = std::clamp(std::round(frame_value), 0.0, 100000.0);
        // Whole frames are compared, so a drag that hasn't reached the next frame changes nothing.
        // At 64 fps, typing 32 moves the key to 0.5 s.
        if (auto typed = ui::drag_number("tl_key_frame", shown_frame, 70, {0.2f, "%.0f", lowest, 100000.0},
                                         {"the frame", ""});
            typed && std::round(*typed) != shown_frame) {
            const double frame = std::clamp(std::round(*typed), lowest, 100000.0);
            // Retiming can carry a key past its neighbours and change its index, so the selection
            // takes the index that `move_key` returns. `key` may now mean another key, which is
            // why the function leaves before drawing its values.
            in.timeline.selected_key = {bot, sim::timeline::move_key(copy, track, key, frame / fps), track};
            requests.changed = true;
            ImGui::NewLine();
            ImGui::PopStyleVar();
            return;
        }
        ImGui::SameLine();
    }
    switch (track) {
    case 0:
        pos_fields(in, bot, key, copy, requests);
        break;
    case 1: {
        ::arena::YawKey& k = copy.yaw[key];
        if (labelled_drag("Yaw °", k.v, 1, {"the yaw", "°"}))
            requests.changed = true;
        if (ui::small_button("From camera")) {
            // Rounded to a tenth of a degree: 37.26 becomes 37.3.
            k.v = std::round(in.camera.yaw * 10.0) / 10.0;
            requests.changed = true;
        }
        ImGui::SameLine();
        if (!k.at) {
            label("Alt+click the view to aim it at a point", 0x8a);
        } else {
            label(fmt::format("aimed at {:.0f}  {:.0f}  {:.0f}", k.at->x, k.at->y, k.at->z));
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("Set with Alt+click in the view. When randomness moves the bot, the game aims it at "
                                  "this point again.");
            if (ui::small_button("Forget point"))
                requests.forget_point = true;
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("Keep the yaw, without the point");
            ImGui::SameLine();
        }
        break;
    }
    case 2:
        if (labelled_drag("Pitch °", copy.pitch[key].v, 0.5f, {"the pitch", "°"}))
            requests.changed = true;
        // The field itself has no range, so the limit is applied to the copy each frame. It
        // doesn't set `changed`: a stored value beyond the limit is replaced only once some edit
        // commits the copy.
        copy.pitch[key].v = std::clamp(copy.pitch[key].v, -89.0, 89.0);
        break;
    case 3:
    case 4:
    case 6:
    case 7:
        if (check(switch_label(track), (*switch_track(copy, track))[key].v))
            requests.changed = true;
        break;
    case 5: {
        ::arena::OnSightKey& k = copy.on_sight[key];
        ImGui::SetNextItemWidth(170);
        if (ImGui::BeginCombo("##tl_sight", std::string(on_sight_label(k.v)).c_str())) {
            // Walks the mode values 0 to 3 by number. A further mode would need this bound raised
            // and a label of its own.
            for (int m = 0; m < 4; ++m) {
                const auto mode = static_cast<::arena::OnSightMode>(m);
                if (ImGui::Selectable(std::string(on_sight_label(mode)).c_str(), k.v == mode) && k.v != mode) {
                    k.v = mode;
                    requests.changed = true;
                    // A key at time zero also decides the reaction the bot starts with, so the
                    // mode is handed to the caller as well. The margin absorbs rounding in the
                    // stored time.
                    if (k.t <= 1e-6)
                        requests.start_on_sight = mode;
                }
            }
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        break;
    }
    case 8:
        if (labelled_drag("Health", copy.health[key].v, 1, {"the health", "HP"}))
            requests.changed = true;
        // Health is kept as a whole number from 0 to 100: 87.6 becomes 88 and 130 becomes 100.
        copy.health[key].v = std::round(std::clamp(copy.health[key].v, 0.0, 100.0));
        break;
    case 9: {
        ::arena::StrKey& k = copy.weapon[key];
        ImGui::SetNextItemWidth(130);
        if (ImGui::BeginCombo("##tl_weapon", render::weapon_display_name(k.v).c_str())) {
            // A key may switch to any weapon of the catalogue, not only those a bot is given to start with.
            for (const weapons::WeaponEntry& entry : weapons::catalogue())
                if (ImGui::Selectable(std::string(entry.name).c_str(), k.v == entry.id) && k.v != entry.id) {
                    k.v = std::string(entry.id);
                    requests.changed = true;
                }
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        break;
    }
    case 10:
        label("A shot");
        break;
    case 11: {
        ::arena::ThrowKey& k = copy.throws[key];
        ImGui::SetNextItemWidth(110);
        if (ImGui::BeginCombo("##tl_throw", render::weapon_display_name(k.item).c_str())) {
            for (const auto& [text, item] : grenades)
                if (ImGui::Selectable(std::string(text).c_str(), k.item == item) && k.item != item) {
                    k.item = std::string(item);
                    requests.changed = true;
                }
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        // Takes the detonation time if it is above zero, else the time of the last path point,
        // else the throw itself. Thrown at 2.0 with detonation 3.5 and end 5.0, the text says 1.5
        // s later and over 1.5 s after that; without an end the second number is 0.
        const double goes_off = k.det.value_or(0) > 0               ? *k.det
                                : k.path && !k.path->empty() ? k.path->back()[0]
                                                             : k.t;
        label(fmt::format("goes off {:.1f} s later, over {:.1f} s after that", goes_off - k.t,
                          std::max(k.end.value_or(0), goes_off) - goes_off));
        break;
    }
    default:
        break;
    }
    if (ui::small_button("Delete key"))
        requests.remove = true;
    ImGui::PopStyleVar();
}

void selected_key_line(TimelineInputs& in)
{
    KeyRef& selected = in.timeline.selected_key;
    // Edits start from a new copy each frame. A bot without an editable timeline gives none, and
    // the selection is cleared.
    auto copy = botview::editable_timeline(in.motions(), selected.bot);
    if (!copy) {
        selected = {};
        return;
    }
    // Copied by value because the inspector may overwrite the selection when it retimes the key;
    // the requests below are about the key as it was drawn.
    const KeyRef key = selected;
    InspectorRequests requests;
    // A grid of 0 fps is raised to 1, so converting frames to seconds never divides by zero.
    key_inspector(in, key.bot, key.track, key.key, *copy, std::max<double>(copy->fps, 1), requests);
    if (requests.remove) {
        sim::timeline::remove_key(*copy, key.track, key.key);
        in.timeline.selected_key = {};
        requests.changed = true;
    }
    // The index is checked again because a removal just above may have shortened the list.
    if (requests.forget_point && key.track == 1 && key.key < copy->yaw.size()) {
        copy->yaw[key.key].at.reset();
        requests.changed = true;
    }
    // The copy is moved away here, so nothing after this line may read it.
    if (requests.changed)
        botview::commit_timeline(in.edit(), key.bot, std::move(*copy));
    if (requests.start_on_sight) {
        variants::set_on_sight(in.document, key.bot, ::arena::enum_name(*requests.start_on_sight));
    }
}

} // namespace editor::timeline_ui
