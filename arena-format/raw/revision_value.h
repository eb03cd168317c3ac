#pragma once
// The written tree of an arena as far as its revision reads it, made without touching the arena.
#include "arena-format/arena.h"
#include "arena-format/writer_value.h"

namespace arena::raw {

// to_json_value(arena) without the members that the revision leaves out and that make up most of a large document:
// the solutions, and the variants' recipes, timelines, recordings and origins. The arena is only read, so that other
// work can read it meanwhile.
WriterValue revision_value(const Arena& arena);
// The written object of a bot whose variants leave out their Recipe, Timeline, Frames and From.
WriterValue revision_value(const Bot& bot);

} // namespace arena::raw
