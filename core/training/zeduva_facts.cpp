/*
 * Turns the zeduvas of an arena document into summary records for the training pages. arena_part
 * fills the arena's half of a record once, and zeduva_facts copies it and adds the half of a
 * single zeduva, so one base serves a whole list. grenade_kind decides whether a zeduva gets a
 * record at all. The lookup and the list both pass over disabled zeduvas, but zeduva_facts itself
 * does not check the flag.
 */
#include "core/training/zeduva_facts.h"

#include "arena-format/enums.h"

#include "base/white_space.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

contract::FloatTriple triple(const arena::V3& point)
{
    return {point.x, point.y, point.z};
}

// A zeduva without the flag counts as enabled; only an explicit false disables it.
bool enabled(const arena::Zeduva& zeduva)
{
    return zeduva.enabled.value_or(true);
}

} // namespace

std::optional<std::string> routes::training::zeduvas::grenade_kind(const std::optional<std::string>& grenade)
{
    // " SmokeGrenade " becomes "smokegrenade", then "weapon_smokegrenade", and so "smoke". The
    // default is for an absent grenade only: an empty text turns into "weapon_" and matches
    // nothing.
    std::string weapon(base::trim_white_space(grenade.value_or("weapon_smokegrenade")));
    // Every known name is ASCII, so a lower-casing of ASCII letters decides as well as a full one would.
    std::transform(weapon.begin(), weapon.end(), weapon.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    if (!weapon.starts_with("weapon_"))
        weapon.insert(0, "weapon_");
    // Two weapons share the kind "molotov", so the weapon can't be recovered from the kind.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kinds{{
        {"weapon_smokegrenade", "smoke"},
        {"weapon_flashbang", "flash"},
        {"weapon_hegrenade", "he"},
        {"weapon_molotov", "molotov"},
        {"weapon_incgrenade", "molotov"},
        {"weapon_decoy", "decoy"},
    }};
    for (const auto& [name, kind] : kinds)
        if (weapon == name)
            return std::string(kind);
    return std::nullopt;
}

contract::ZeduvaSummary routes::training::zeduvas::arena_part(const contract::ArenaSummary& arena)
{
    contract::ZeduvaSummary summary;
    summary.arena_id = arena.id;
    summary.arena_name = arena.name;
    summary.map = arena.map;
    summary.category = arena.category;
    summary.owner = arena.owner;
    summary.owner_name = arena.owner_name;
    summary.team = arena.team;
    summary.updated_at = arena.updated_at;
    summary.official = arena.official;
    return summary;
}

std::optional<contract::ZeduvaSummary> routes::training::zeduvas::zeduva_facts(const contract::ZeduvaSummary& summary,
                                                                              const arena::Zeduva& zeduva)
{
    auto kind = grenade_kind(zeduva.grenade);
    if (!kind)
        return std::nullopt;
    contract::ZeduvaSummary facts = summary;
    facts.zeduva_id = zeduva.id;
    facts.grenade = std::move(*kind);
    facts.technique = std::string(arena::enum_name(zeduva.technique.value_or(arena::Technique::Stand)));
    // Cleared first, as are stand and target below, so that a value already in the passed summary
    // never shows up as this zeduva's own.
    facts.name.reset();
    if (zeduva.name && !base::is_blank(*zeduva.name))
        facts.name = std::string(base::trim_white_space(*zeduva.name));
    facts.stand.reset();
    if (zeduva.stand_pos)
        facts.stand = triple(*zeduva.stand_pos);
    facts.target.reset();
    if (zeduva.target)
        facts.target = triple(*zeduva.target);
    return facts;
}

// The result points into `document` and is valid only as long as its list lives unchanged. A
// disabled zeduva with the same id does not end the search.
const arena::Zeduva* routes::training::zeduvas::find_zeduva(const arena::Arena& document, std::string_view id)
{
    if (!document.zeduvas)
        return nullptr;
    for (const arena::Zeduva& zeduva : *document.zeduvas)
        if (zeduva.id == id && enabled(zeduva))
            return &zeduva;
    return nullptr;
}

std::vector<contract::ZeduvaSummary> routes::training::zeduvas::other_zeduvas(const contract::ZeduvaSummary& summary,
                                                                             const arena::Arena& document,
                                                                             std::string_view shown)
{
    std::vector<contract::ZeduvaSummary> others;
    if (!document.zeduvas)
        return others;
    for (const arena::Zeduva& zeduva : *document.zeduvas) {
        // Compares by id, so every entry that shares the shown id is left out, not just the first.
        if (zeduva.id == shown || !enabled(zeduva))
            continue;
        if (auto facts = zeduva_facts(summary, zeduva))
            others.push_back(std::move(*facts));
    }
    return others;
}
