#pragma once
// Whether two weapon names name the same item, as the run's trigger matching compares them. The names weapons are
// shown by are the weapon table's (arena-format/weapons/weapon_table.h).
#include <string>
#include <string_view>

namespace sim::compile {

// ASCII case and a leading "weapon_" ignored.
bool same_weapon(std::string_view a, std::string_view b);

} // namespace sim::compile
