#pragma once
// Taking default and empty members out of an arena's value tree before its canonical text is written, so that a
// member written with its default value and a member left out give the same revision.
#include "arena-format/writer_value.h"

#include <string_view>

namespace arena::revision {

// Strips `object` as the shape named `shape` (the shape table's own names: "Arena", "Bot", "Part" for guide paths,
// "ArenaSkill" for the arena's Skill, "Frames" for recordings ...), in this order: the shape's own rules (World: an
// Intact State of a Glass or Vent; Frames: Throws and Weapon; Zeduva: Flight; Prop: a T1 or T2 equal to its Kind's
// default), its child objects (a child of a removable shape left without members goes), the objects of its arrays,
// its members that are empty arrays where the shape says so, and last each member whose canonical text equals its
// default's. An unknown shape name is a fault of the program and stops it with "shape".
void strip_defaults(WriterValue::Object& object, std::string_view shape);

} // namespace arena::revision
