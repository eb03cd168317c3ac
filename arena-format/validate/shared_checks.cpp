/*
 * Holds the checks and lookups that several arena checks share: references by id, weapon names,
 * fire times and Enable actions. The two check functions append to the caller's list and add
 * nothing when the input is in order. The others return their answer and change nothing. The
 * Enable lookup comes in two forms: a scan for a single id, and a set for callers with many ids to
 * test.
 */
#include "arena-format/validate/shared_checks.h"

#include "arena-format/net/decimal_text.h"
#include "arena-format/recording/keys.h"
#include "arena-format/weapons/item_names.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace {

// The number 45 must follow the list: more names do not compile, and fewer leave empty views at
// the end.
constexpr std::array<std::string_view, 45> weapon_classes { "weapon_knife", "weapon_knife_t", "weapon_c4",
    "weapon_taser", "weapon_healthshot", "weapon_hegrenade", "weapon_flashbang", "weapon_smokegrenade",
    "weapon_molotov", "weapon_incgrenade", "weapon_decoy", "weapon_glock", "weapon_hkp2000", "weapon_usp_silencer",
    "weapon_p250", "weapon_fiveseven", "weapon_tec9", "weapon_cz75a", "weapon_deagle", "weapon_revolver",
    "weapon_elite", "weapon_mac10", "weapon_mp9", "weapon_mp7", "weapon_mp5sd", "weapon_ump45", "weapon_p90",
    "weapon_bizon", "weapon_nova", "weapon_xm1014", "weapon_sawedoff", "weapon_mag7", "weapon_m249", "weapon_negev",
    "weapon_famas", "weapon_galilar", "weapon_ak47", "weapon_m4a1", "weapon_m4a1_silencer", "weapon_sg556",
    "weapon_aug", "weapon_ssg08", "weapon_awp", "weapon_scar20", "weapon_g3sg1" };

// Seconds a timed entry may lie past the end of a recording.
constexpr double recording_tolerance = 0.000001;

} // namespace

void arena::validate::check_reference(const IdMap& ids, std::string_view label, std::string_view id,
    std::string_view kind, std::initializer_list<std::string_view> accepted, std::vector<std::string>& list)
{
    // An unknown id and an id of a wrong kind both fall through to the one text below. With 'b1'
    // held as a bot and only zones accepted, no word matches and 'b1' is reported.
    if (auto held = ids.kind_of(id)) {
        for (std::string_view word : accepted) {
            if (*held == word)
                return;
        }
    }
    list.push_back(finding_text(fmt::format("{}: needs an existing {} (got '{}')", label, kind, id)));
}

std::optional<std::string_view> arena::validate::weapon_class(std::string_view text)
{
    std::string name = weapons::full_item_name(text);
    // The view returned is of the table's entry, not of the local name, so it stays valid after
    // the call.
    for (std::string_view known : weapon_classes) {
        if (known == name)
            return known;
    }
    return std::nullopt;
}

void arena::validate::check_fire_times(
    const FramesJson& recording, std::string_view label, std::vector<std::string>& list)
{
    auto entries = recording::fire_entries(recording);
    if (!entries)
        return;
    double length = recording::recording_length(recording);
    const EvKey* previous = nullptr;
    for (const EvKey& entry : *entries) {
        double t = entry.t;
        // The negated !(t >= 0) makes NaN wrong too; equal neighbours pass.
        bool wrong = !(t >= 0) || t > length + recording_tolerance || (previous != nullptr && t < previous->t);
        if (wrong)
            list.push_back(finding_text(
                fmt::format("{} needs each T within the recording (0..{} s) and not before the one before it", label,
                    net::decimal_text(length, 3))));
        // Moves on to wrong entries as well: in a 2 s recording with 0.5, 1.5, 1.0, 1.2 only 1.0
        // is reported, as 1.2 is compared with 1.0.
        previous = &entry;
    }
}

bool arena::validate::is_enabled_by_an_event(const Arena& arena, std::string_view id)
{
    if (!arena.events)
        return false;
    for (const EventRow& row : *arena.events) {
        for (const EventAction& action : row.actions) {
            // The kind is tested first because enable is dereferenced without a check of its own.
            if (action.kind == ActionKind::Enable && *action.json.enable == id)
                return true;
        }
    }
    return false;
}

std::unordered_set<std::string_view> arena::validate::ids_enabled_by_events(const Arena& arena)
{
    std::unordered_set<std::string_view> ids;
    if (!arena.events)
        return ids;
    for (const EventRow& row : *arena.events) {
        for (const EventAction& action : row.actions) {
            if (action.kind == ActionKind::Enable)
                ids.insert(*action.json.enable);
        }
    }
    return ids;
}
