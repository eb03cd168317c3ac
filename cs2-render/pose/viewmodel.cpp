/*
 * Turns a weapon item and a recorded run into first-person clips and posed matrices. Lookups by
 * item text pick a row, from which clip_path builds a clip's file path, while fire_cycle gives the
 * pace of automatic fire. schedule_clips walks a tick clock over the recorded switches, shots and
 * buttons and returns events sorted by start, whose row pointers refer to the static tables here.
 * The posing functions sample a clip, map it onto the mesh's bones and place the result before the
 * eye.
 */
#include "cs2-render/pose/viewmodel.h"

#include "arena-format/recording/keys.h"

#include "cs2-assets/anim/pose.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <numbers>

namespace render::pose::viewmodel {

namespace {

constexpr auto G = ViewModelClass::Gun;
constexpr auto K = ViewModelClass::Knife;
constexpr auto N = ViewModelClass::Grenade;
constexpr auto B = ViewModelClass::Bomb;

// The cycle, in seconds, spaces the shots of a held trigger on automatic rows. On the other rows
// schedule_clips fires once per press and the cycle does not delay the next one.
struct FireRow {
    std::string_view item;
    bool automatic;
    double cycle;
};

constexpr FireRow fire_rows[] = {
    {"weapon_ak47", true, 0.1},          {"weapon_m4a1_silencer", true, 0.1}, {"weapon_m4a1", true, 0.09},
    {"weapon_awp", false, 1.455},        {"weapon_ssg08", false, 1.25},       {"weapon_galilar", true, 0.09},
    {"weapon_famas", true, 0.09},        {"weapon_aug", true, 0.1},           {"weapon_sg556", true, 0.11},
    {"weapon_mp9", true, 0.07},          {"weapon_mac10", true, 0.075},       {"weapon_ump45", true, 0.09},
    {"weapon_p90", true, 0.07},          {"weapon_mp7", true, 0.08},          {"weapon_deagle", false, 0.225},
    {"weapon_usp_silencer", false, 0.17}, {"weapon_glock", false, 0.15},      {"weapon_p250", false, 0.15},
    {"weapon_tec9", false, 0.12},        {"weapon_fiveseven", false, 0.15},   {"weapon_cz75a", true, 0.1},
    {"weapon_knife", false, 0.15},       {"weapon_hkp2000", false, 0.17},     {"weapon_elite", false, 0.12},
    {"weapon_revolver", true, 0.5},      {"weapon_taser", false, 0.15},       {"weapon_nova", false, 0.88},
    {"weapon_xm1014", true, 0.35},       {"weapon_mag7", false, 0.85},        {"weapon_sawedoff", false, 0.85},
    {"weapon_m249", true, 0.08},         {"weapon_negev", true, 0.075},       {"weapon_scar20", true, 0.25},
    {"weapon_g3sg1", true, 0.25},        {"weapon_mp5sd", true, 0.08},        {"weapon_bizon", true, 0.08},
    {"weapon_c4", false, 0.15},          {"weapon_smokegrenade", false, 0.15}, {"weapon_flashbang", false, 0.15},
    {"weapon_hegrenade", false, 0.15},   {"weapon_molotov", false, 0.15},     {"weapon_incgrenade", false, 0.15},
    {"weapon_decoy", false, 0.15},
};

constexpr std::string_view clip_root = "animation/anims/viewmodel/";
// Bits of a recorded tick's button mask.
constexpr std::uint32_t attack = 1, reload_button = 0x2000;
// Seconds of tolerance for rounding: an entry at 0.30000000000000004 s is still due on step 3 of a
// 10 Hz clock, whose time is 0.3.
constexpr double slack = 1e-9;

enum class Side { CT, T, None };

Side side_of(const arena::Player* player)
{
    // A missing player, a missing team and Team::Any all end as None, which sided and
    // pick_view_model treat like T.
    if (!player || !player->team)
        return Side::None;
    switch (*player->team) {
    case arena::Team::CT:
        return Side::CT;
    case arena::Team::T:
        return Side::T;
    case arena::Team::Any:
        return Side::None;
    }
    return Side::None;
}

std::vector<std::string> loadout_of(const arena::Player* player)
{
    std::vector<std::string> list;
    if (!player || !player->loadout)
        return list;
    if (player->loadout->primary)
        list.push_back(*player->loadout->primary);
    if (player->loadout->secondary)
        list.push_back(*player->loadout->secondary);
    return list;
}

bool holds(std::span<const std::string> loadout, std::string_view item)
{
    return std::find(loadout.begin(), loadout.end(), item) != loadout.end();
}

// A knife row held by anyone but a CT player is the T-side knife.
const ViewModelRow* sided(const ViewModelRow* row, Side side)
{
    // Side::None gets the T knife too, and a null row passes through unchanged.
    if (row && row->view_class == ViewModelClass::Knife && side != Side::CT)
        return &T_SIDE_KNIFE;
    return row;
}

std::string path_of(const ViewModelRow& row, std::string_view prefix)
{
    // The AK row with the prefix "shoot1_" gives
    // "animation/anims/viewmodel/rifle/rifle_ak/shoot1_ak.vnmclip".
    return std::string(clip_root) + std::string(row.folder) + "/" + std::string(prefix) + std::string(row.stem) +
           ".vnmclip";
}

// Gives one local transform per mesh bone, in the rig's order. A bone takes the skeleton's
// transform its map entry names, and keeps its own rest pose when it has no entry or the index
// lies past the pose.
std::vector<Transform> model_locals(const Rig& rig, std::span<const Transform> skeleton_pose)
{
    std::vector<Transform> locals;
    locals.reserve(rig.rest_pose.size());
    for (std::size_t i = 0; i < rig.rest_pose.size(); ++i) {
        // A map shorter than the rig reads as unmapped. The conditional makes a temporary
        // optional, which the const reference keeps alive for the loop body.
        const auto& mapped = i < rig.bone_map.size() ? rig.bone_map[i] : std::nullopt;
        locals.push_back(mapped && *mapped < skeleton_pose.size() ? skeleton_pose[*mapped] : rig.rest_pose[i]);
    }
    return locals;
}

// The clip sampled at `time` when it animates every bone of the skeleton, else the skeleton's bind pose.
std::vector<Transform> skeleton_pose(const assets::anim::Skeleton& skeleton, const assets::anim::Clip* clip,
                                     float time)
{
    // The emptiness test must come before front(). Only the first frame's bone count is compared.
    if (clip && !clip->frames.empty() && clip->frames.front().size() == skeleton.bone_names.size()) {
        std::vector<Transform> pose;
        assets::anim::sample_clip(*clip, time, pose);
        return pose;
    }
    return skeleton.reference_pose;
}

} // namespace

// Rows live as long as the program, so the pointers handed out by find_view_model stay valid. A
// new row needs VIEW_MODEL_ROWS raised with it, and an entry in fire_rows unless the default cycle
// suits it.
const std::array<ViewModelRow, VIEW_MODEL_ROWS> VIEW_MODELS = {{
    {"weapon_ak47", "rifle/rifle_ak", "ak", G},
    {"weapon_m4a1_silencer", "rifle/_default_rifle", "rifle", G},
    {"weapon_m4a1", "rifle/rifle_m4a4", "m4a4", G},
    {"weapon_awp", "rifle/rifle_awp", "awp", G},
    {"weapon_ssg08", "rifle/rifle_ssg08", "ssg08", G},
    {"weapon_galilar", "rifle/rifle_galilar", "galilar", G},
    {"weapon_famas", "rifle/rifle_famas", "famas", G},
    {"weapon_aug", "rifle/rifle_aug", "aug", G},
    {"weapon_sg556", "rifle/rifle_sg556", "sg556", G},
    {"weapon_mp9", "rifle/rifle_mp9", "mp9", G},
    {"weapon_mac10", "rifle/rifle_mac10", "mac10", G},
    {"weapon_ump45", "rifle/rifle_ump45", "ump45", G},
    {"weapon_p90", "rifle/rifle_p90", "p90", G},
    {"weapon_mp7", "rifle/rifle_mp7", "mp7", G},
    {"weapon_deagle", "pistol/pistol_deagle", "deagle", G},
    {"weapon_usp_silencer", "pistol/_default_pistol", "pistol", G},
    {"weapon_glock", "pistol/pistol_glock18", "glock", G},
    {"weapon_p250", "pistol/pistol_p250", "p250", G},
    {"weapon_tec9", "pistol/pistol_tec9", "tec9", G},
    {"weapon_fiveseven", "pistol/pistol_fiveseven", "fiveseven", G},
    {"weapon_cz75a", "pistol/pistol_cz75a", "cz75a", G},
    {"weapon_knife", "knife/_default_knife", "knife", K},
    {"weapon_hkp2000", "pistol/pistol_hkp2000", "hkp", G},
    {"weapon_elite", "pistol/pistol_elite", "elite", G},
    {"weapon_revolver", "pistol/pistol_revolver", "revolver", G},
    {"weapon_taser", "pistol/pistol_taser", "taser", G},
    {"weapon_nova", "rifle/rifle_nova", "nova", G},
    {"weapon_xm1014", "rifle/rifle_xm1014", "xm1014", G},
    {"weapon_mag7", "rifle/rifle_mag7", "mag7", G},
    {"weapon_sawedoff", "rifle/rifle_sawedoff", "sawedoff", G},
    {"weapon_m249", "rifle/rifle_m249", "m249", G},
    {"weapon_negev", "rifle/rifle_negev", "negev", G},
    {"weapon_scar20", "rifle/rifle_scar20", "scar20", G},
    {"weapon_g3sg1", "rifle/rifle_g3sg1", "g3sg1", G},
    {"weapon_mp5sd", "rifle/rifle_mp5sd", "mp5sd", G},
    {"weapon_bizon", "rifle/rifle_bizon", "bizon", G},
    {"weapon_c4", "equipment/c4", "c4", B},
    {"weapon_smokegrenade", "grenade/grenade_smokegrenade", "smoke", N},
    {"weapon_flashbang", "grenade/grenade_flashbang", "flashbang", N},
    {"weapon_hegrenade", "grenade/grenade_hegrenade", "hegrenade", N},
    {"weapon_molotov", "grenade/grenade_molotov", "molotov", N},
    {"weapon_incgrenade", "grenade/grenade_incendiary", "incendiary", N},
    {"weapon_decoy", "grenade/_default_grenade", "grenade", N},
}};

// Shares its item with the table's knife, so both have the same fire cycle, but the folder and
// stem differ, so the two rows compare unequal.
const ViewModelRow T_SIDE_KNIFE = {"weapon_knife", "knife/knife_default_t", "default_t", K};

FireCycle fire_cycle(std::string_view item)
{
    for (const auto& row : fire_rows)
        if (row.item == item)
            return {row.automatic, row.cycle};
    return {};
}

const ViewModelRow* find_view_model(std::string_view item, std::span<const std::string> loadout)
{
    // Only the lookup name is replaced. With a loadout of an AK and a USP-S, "weapon_hkp2000"
    // finds the "weapon_usp_silencer" row; if the loadout held the P2000 as well, the item would
    // stand as given.
    std::string_view name = item;
    if (name == "weapon_hkp2000" && holds(loadout, "weapon_usp_silencer") && !holds(loadout, "weapon_hkp2000"))
        name = "weapon_usp_silencer";
    else if (name == "weapon_m4a1" && holds(loadout, "weapon_m4a1_silencer") && !holds(loadout, "weapon_m4a1"))
        name = "weapon_m4a1_silencer";
    else if ((name.size() > 12 && name.starts_with("weapon_knife_")) || name == "weapon_bayonet")
        name = "weapon_knife";
    for (const auto& row : VIEW_MODELS)
        if (row.item == name)
            return &row;
    return nullptr;
}

std::optional<std::string> pick_view_model(const arena::Player* player)
{
    // The lock is optional, and an unset one counts as not locked.
    if (!player || !player->loadout || player->loadout->locked != true)
        return std::nullopt;
    const std::vector<std::string> loadout = loadout_of(player);
    // An item without a row is passed over for the next. The row's own item is returned, so
    // "weapon_knife_" followed by a variant comes back as "weapon_knife".
    for (const auto& item : {player->loadout->primary, player->loadout->secondary})
        if (item)
            if (const ViewModelRow* row = find_view_model(*item, loadout))
                return std::string(row->item);
    return std::string(side_of(player) == Side::CT ? "weapon_usp_silencer" : "weapon_glock");
}

std::optional<std::string> clip_path(const ViewModelRow& row, ViewModelClip action)
{
    const bool gun = row.view_class == ViewModelClass::Gun, grenade = row.view_class == ViewModelClass::Grenade;
    // There is no default case, so compilers can warn when a new action is not handled; the return
    // after the switch serves values outside the enumerators.
    switch (action) {
    case ViewModelClip::Idle:
        // These two weapons' idle clips carry a number in their file names.
        return path_of(row, row.item == "weapon_m249" || row.item == "weapon_g3sg1" ? "idle1_" : "idle_");
    case ViewModelClip::Shoot:
        switch (row.view_class) {
        case ViewModelClass::Gun:
            return path_of(row, row.item == "weapon_elite" ? "shoot_right1_" : "shoot1_");
        case ViewModelClass::Knife:
            return path_of(row, "light_miss1_");
        case ViewModelClass::Grenade:
            return path_of(row, "throw_overhand_");
        case ViewModelClass::Bomb:
            return path_of(row, "plant_");
        }
        return std::nullopt;
    case ViewModelClip::Reload:
        // The taser is in the Gun class but has no reload clip. schedule_clips relies on this
        // empty result to ignore the reload button.
        if (!gun || row.item == "weapon_taser")
            return std::nullopt;
        return path_of(row, "reload_");
    case ViewModelClip::Draw:
        return path_of(row, "draw_");
    case ViewModelClip::PullPin:
        return grenade ? std::optional(path_of(row, "pullpin_")) : std::nullopt;
    case ViewModelClip::Throw:
        return grenade ? std::optional(path_of(row, "throw_overhand_")) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> throw_clip_path(const ViewModelRow& row, std::uint8_t underhand)
{
    if (row.view_class != ViewModelClass::Grenade)
        return std::nullopt;
    // Any value other than 1 means overhand.
    return path_of(row, underhand == 1 ? "throw_underhand_" : "throw_overhand_");
}

std::optional<ViewModelSchedule> schedule_clips(const arena::Player* player, const arena::FramesJson& recording,
                                                const ClipLength& clip_length)
{
    // Works in four stages: collect the switches, collect the recorded shots, find how many steps
    // the clock needs, then walk the steps and emit events. The schedule keeps no pointer into the
    // recording or the player.
    const Side side = side_of(player);
    const std::vector<std::string> loadout = loadout_of(player);
    ViewModelSchedule schedule;

    // A null row stands for empty hands from that time on.
    struct Switch {
        double time = 0;
        const ViewModelRow* row = nullptr;
    };
    std::vector<Switch> switches;
    if (recording.weapon) {
        auto entries = arena::recording::weapon_entries(recording);
        if (!entries)
            return std::nullopt;
        for (const auto& entry : *entries) {
            // A NaN time would break the ordering the sort needs, and an infinite one would leave
            // the clock without an end.
            if (!std::isfinite(entry.t))
                continue;
            const ViewModelRow* row = sided(find_view_model(entry.v, loadout), side);
            // An unknown item is reported once, yet each of its entries still becomes a switch to
            // empty hands.
            if (!row && !holds(schedule.unmatched, entry.v))
                schedule.unmatched.push_back(entry.v);
            switches.push_back({entry.t, row});
        }
        // Stable, so of several switches at the same time the one recorded last ends up held.
        std::stable_sort(switches.begin(), switches.end(),
                         [](const Switch& a, const Switch& b) { return a.time < b.time; });
    } else {
        auto item = pick_view_model(player);
        if (!item)
            return std::nullopt;
        // Without a weapon list the picked weapon is held from the start to the end.
        switches.push_back({0, sided(find_view_model(*item, loadout), side)});
    }
    // Reached when the list was empty or had no finite time; the code below reads front() and
    // back().
    if (switches.empty())
        return std::nullopt;

    // Having a value, even an empty list, means shots come from the recording and the attack
    // button is ignored. Only a recording without a fire list falls back on the button.
    std::optional<std::vector<double>> fire_times;
    if (recording.fire) {
        fire_times.emplace();
        if (auto entries = arena::recording::fire_entries(recording))
            for (const auto& entry : *entries)
                fire_times->push_back(entry.t);
        // strong_order ranks NaN as well, where a plain less-than would break the sort's
        // requirements.
        std::stable_sort(fire_times->begin(), fire_times->end(),
                         [](double a, double b) { return std::strong_order(a, b) < 0; });
    }

    // The step rate used when there are no inputs or their rate is not positive; the tick list is
    // then empty.
    double rate = 64;
    std::span<const arena::InputTick> ticks;
    if (recording.inputs && recording.inputs->rate > 0) {
        rate = recording.inputs->rate;
        ticks = recording.inputs->ticks;
    }
    // The switches are sorted by now, so the last one has the latest time.
    double end = std::max({double(ticks.size()) / rate, 0.0, switches.back().time});
    // A time that is not finite would make the clock endless; such a shot is never reached anyway.
    if (fire_times)
        for (double at : *fire_times)
            if (std::isfinite(at))
                end = std::max(end, at);
    // The clock runs on to the first step at or after the last entry, so that a shot or switch recorded between
    // two steps is still played.
    const double last_step = std::ceil(end * rate - 1e-9);
    // Converting a double beyond the integer's range is undefined, hence the clamp. At a rate of
    // 64 a last shot at 1.01 s gives 64.64, so the clock runs to step 65.
    const std::uint64_t steps = last_step >= 18446744073709551615.0 ? std::numeric_limits<std::uint64_t>::max()
                                                                    : std::uint64_t(last_step);

    auto& events = schedule.events;
    const double never = std::numeric_limits<double>::infinity();
    // Starting at minus infinity leaves no time without an event in force, even before the first
    // recorded entry.
    events.push_back({std::nullopt, -never, switches.front().row, ViewModelClip::Idle});
    const ViewModelRow* current = switches.front().row;
    // The opening idle event already covers switch 0, so the walk starts at 1 and the first weapon
    // gets no draw.
    std::size_t next_switch = 1, next_fire = 0;
    double busy_until = -never, next_shot = never;
    // fired says that a shot has gone off during the current hold, which automatic repeats need.
    // fresh marks a press not yet turned into a shot, so a trigger pressed during a reload and
    // kept down fires once the reload ends.
    bool fired = false, fresh = false;
    std::uint64_t previous = 0;
    for (std::uint64_t i = 0;; ++i) {
        // Computed from the index instead of summed up, so rounding errors do not build up over a
        // long run.
        const double t = double(i) / rate;
        // Switches are handled before buttons and shots, so a shot due at the same moment as a
        // switch goes to the new weapon.
        for (; next_switch < switches.size() && switches[next_switch].time <= t + slack; ++next_switch) {
            const Switch& s = switches[next_switch];
            // Rows are compared by value: going from one knife variant to another lands on the
            // same row and plays no draw.
            if ((!s.row && !current) || (s.row && current && *s.row == *current))
                continue;
            // clip_length takes a row by reference, so it cannot be asked about empty hands.
            if (!s.row)
                events.push_back({std::nullopt, s.time, nullptr, ViewModelClip::Draw});
            else
                events.push_back({clip_length(*s.row, ViewModelClip::Draw), s.time, s.row, ViewModelClip::Draw});
            current = s.row;
            // Switching ends a running reload. Clearing the two flags means a trigger held across
            // the switch does not fire the new weapon until it is pressed again.
            busy_until = -never;
            fired = false;
            fresh = false;
        }
        // Past the recorded ticks the buttons count as released.
        const std::uint64_t buttons = i < ticks.size() ? ticks[i].tick : 0;
        if (current) {
            const ViewModelRow& row = *current;
            const ViewModelClip firing =
                row.view_class == ViewModelClass::Grenade ? ViewModelClip::Throw : ViewModelClip::Shoot;
            // Reloads on the press itself, not while the button stays down, and not during another
            // reload.
            if ((buttons & reload_button) && !(previous & reload_button) && busy_until <= t &&
                clip_path(row, ViewModelClip::Reload)) {
                const auto length = clip_length(row, ViewModelClip::Reload);
                events.push_back({length, t, current, ViewModelClip::Reload});
                // If the clip's length is unknown the reload is still shown, but it does not hold
                // back fire.
                if (length)
                    busy_until = t + *length;
            }
            if (fire_times) {
                // Recorded shots are played as they are, without regard to reloads or the fire
                // cycle. The event keeps its recorded time, not the step's, with negative times
                // raised to 0.
                for (; next_fire < fire_times->size() && (*fire_times)[next_fire] <= t + slack; ++next_fire) {
                    const double at = (*fire_times)[next_fire];
                    events.push_back({clip_length(row, firing), at > 0 ? at : 0, current, firing});
                }
            } else if (!(buttons & attack)) {
                fired = false;
            } else {
                if (!(previous & attack))
                    fresh = true;
                const FireCycle cycle = fire_cycle(row.item);
                const bool again = cycle.automatic && fired && t >= next_shot - slack;
                if (t >= busy_until && (again || fresh)) {
                    events.push_back({clip_length(row, firing), t, current, firing});
                    // Counted from the step that fired. At 64 Hz a 0.1 s cycle starting at 0 is
                    // due at 0.1: step 6 (0.09375) is too early, so step 7 (0.109375) fires, and
                    // step 14 after it.
                    next_shot = t + cycle.cycle;
                    fired = true;
                    fresh = false;
                }
            }
        }
        // Updated with empty hands too, so a button already down when a weapon arrives is not
        // taken for a new press.
        previous = buttons;
        // Tested here and not in the loop header, because steps may be the largest integer, which
        // a "less or equal" test could never pass.
        if (i == steps)
            break;
        // Past the last tick no button changes anything, so the steps up to the next switch or recorded shot are
        // skipped: a document may give any tick rate, and the walk would otherwise take a step per tick of the
        // quiet time. The walk resumes a few steps early, so the due entry still falls on its own step.
        if (i + 1 >= ticks.size() && previous == 0) {
            double due = never;
            if (next_switch < switches.size())
                due = switches[next_switch].time;
            // With empty hands no shot is consumed, so a pending one must not hold back the skip.
            if (current && fire_times && next_fire < fire_times->size())
                due = std::min(due, (*fire_times)[next_fire]);
            // At 64 Hz an entry due at 10 s gives floor(639.99999994) - 2 = 637; the loop's
            // increment then resumes at step 638, two before the entry's own step 640.
            const double resume = std::floor((due - slack) * rate) - 2;
            // Negated so that a NaN also ends the walk. With nothing due the value is infinite and
            // the next step is the last one; steps is at least 1 here, since i has not reached it.
            // Otherwise the walk only ever jumps forward.
            if (!(resume < double(steps)))
                i = steps - 1;
            else if (resume > double(i))
                i = std::uint64_t(resume);
        }
    }
    // Within a step draws are pushed before shots, though a recorded shot may carry the earlier
    // time. Equal starts keep their push order.
    std::stable_sort(events.begin(), events.end(), [](const ViewModelEvent& a, const ViewModelEvent& b) {
        return std::strong_order(a.start, b.start) < 0;
    });
    return schedule;
}

Mat4 eye_transform(Vec3 eye, float yaw, float pitch)
{
    const float y = yaw * float(std::numbers::pi / 180);
    const float cy = std::cos(y), sy = std::sin(y), cp = std::cos(pitch), sp = std::sin(pitch);
    // Rz(yaw) x Ry(-pitch): the forward axis rises with the pitch.
    Mat4 r = Mat4::identity();
    // The columns are the eye's forward, left and up axes in the world. At zero yaw and pitch the
    // matrix is the identity.
    r.at(0, 0) = cy * cp;
    r.at(0, 1) = -sy;
    r.at(0, 2) = -cy * sp;
    r.at(1, 0) = sy * cp;
    r.at(1, 1) = cy;
    r.at(1, 2) = -sy * sp;
    r.at(2, 0) = sp;
    r.at(2, 1) = 0;
    r.at(2, 2) = cp;
    Mat4 place = Mat4::identity();
    place.at(0, 3) = eye.x;
    place.at(1, 3) = eye.y;
    place.at(2, 3) = eye.z;
    Mat4 offset = Mat4::identity();
    offset.at(0, 3) = 1;
    offset.at(1, 3) = -1;
    offset.at(2, 3) = -1;
    // The offset is applied first, in the eye's own frame, so it turns with the view. With a yaw
    // of 90 degrees and no pitch, (1, -1, -1) becomes (1, 1, -1) before the eye position is added.
    return place * r * offset;
}

ViewModelPose pose_view_model(const RiggedModel& arms, const RiggedModel* weapon, const ViewModelClipData* clip,
                              float time, const Mat4& place)
{
    ViewModelPose pose;
    const CharacterEntry arms_entry = character_entry(arms.rig, arms.skeleton);
    // Without a clip the arms take their bind pose.
    const auto arms_locals =
        model_locals(arms.rig, skeleton_pose(arms.skeleton, clip ? &clip->arms : nullptr, time));
    // Skinning the arms also yields the attachment transform that carries the weapon, so the arms
    // must be posed first.
    auto [arms_palette, attachment] = skin_matrices(arms_entry, arms_locals);
    for (const Mat4& m : arms_palette)
        pose.arms.push_back(place * m);
    if (!weapon)
        return pose;
    CharacterEntry weapon_entry;
    weapon_entry.rig = weapon->rig;
    // A clip may animate the arms alone; the weapon then keeps its bind pose but still follows the
    // hand.
    const assets::anim::Clip* weapon_clip = clip && clip->weapon ? &*clip->weapon : nullptr;
    const auto weapon_locals = model_locals(weapon->rig, skeleton_pose(weapon->skeleton, weapon_clip, time));
    // Takes the weapon from its own space to the arms' attachment and from there to the final
    // place.
    const Mat4 held = place * attachment;
    for (const Mat4& m : skin_matrices(weapon_entry, weapon_locals).first)
        pose.weapon.push_back(held * m);
    return pose;
}

std::optional<Vec3> hand_point(const assets::anim::Skeleton& skeleton, const assets::anim::Clip& arms_clip,
                               float time)
{
    const auto hand = std::find(skeleton.bone_names.begin(), skeleton.bone_names.end(), "hand_R");
    // The same fit test as in skeleton_pose, but a misfit gives no point instead of one from the
    // bind pose.
    if (hand == skeleton.bone_names.end() || arms_clip.frames.empty() ||
        arms_clip.frames.front().size() != skeleton.bone_names.size())
        return std::nullopt;
    std::vector<Transform> locals, model;
    assets::anim::sample_clip(arms_clip, time, locals);
    // Sampled transforms are relative to the parent bone, so they are chained up the skeleton
    // before the hand's position can be read.
    assets::anim::to_model_space(locals, skeleton.parents, model);
    const auto& at = model[std::size_t(hand - skeleton.bone_names.begin())].translation;
    // Adds the same shift as the offset in eye_transform, so the two must change together: a hand
    // at the model's origin lies at (1, -1, -1).
    return Vec3{at[0] + 1, at[1] - 1, at[2] - 1};
}

} // namespace render::pose::viewmodel
