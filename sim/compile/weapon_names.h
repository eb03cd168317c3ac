#pragma once
// The little of the weapon table that the compile and the run's trigger matching need: whether two weapon names name
// the same item, and the name a grenade is shown by.
#include <string>
#include <string_view>

namespace sim::compile {

// ASCII case and a leading "weapon_" ignored.
bool same_weapon(std::string_view a, std::string_view b);
// The display name of a grenade or weapon item; the item name itself for one the table does not know.
std::string weapon_display_name(std::string_view item);

} // namespace sim::compile
