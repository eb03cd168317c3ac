/*
 * Lowercases each name before cutting one leading "weapon_", so the prefix is found in any case:
 * "WEAPON_Knife" matches "knife".
 */
#include "sim/compile/weapon_names.h"

#include "base/ascii.h"

namespace {

std::string bare_lower(std::string_view name)
{
    std::string out = base::ascii_lower(name);
    constexpr std::string_view prefix = "weapon_";
    if (out.starts_with(prefix))
        out.erase(0, prefix.size());
    return out;
}

} // namespace

bool sim::compile::same_weapon(std::string_view a, std::string_view b)
{
    return bare_lower(a) == bare_lower(b);
}
