#pragma once
// The rules about an arena's Bomb and the members that must agree with it.
#include "arena-format/arena.h"
#include "arena-format/validate/findings.h"

namespace arena::validate {

// Appends the bomb's problems, and when warnings are collected its warnings.
void check_bomb(const Arena& arena, Findings& findings);

} // namespace arena::validate
