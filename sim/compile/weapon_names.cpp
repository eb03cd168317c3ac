#include "sim/compile/weapon_names.h"

#include "base/ascii.h"

#include <array>
#include <utility>

namespace {

std::string bare_lower(std::string_view name)
{
    std::string out = base::ascii_lower(name);
    constexpr std::string_view prefix = "weapon_";
    if (out.starts_with(prefix))
        out.erase(0, prefix.size());
    return out;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> grenade_names { {
    { "hegrenade", "HE Grenade" },
    { "flashbang", "Flashbang" },
    { "smokegrenade", "Smoke Grenade" },
    { "molotov", "Molotov" },
    { "incgrenade", "Incendiary Grenade" },
    { "decoy", "Decoy Grenade" },
} };

} // namespace

bool sim::compile::same_weapon(std::string_view a, std::string_view b)
{
    return bare_lower(a) == bare_lower(b);
}

std::string sim::compile::weapon_display_name(std::string_view item)
{
    std::string bare = bare_lower(item);
    for (const auto& [name, display] : grenade_names) {
        if (bare == name)
            return std::string(display);
    }
    return std::string(item);
}
