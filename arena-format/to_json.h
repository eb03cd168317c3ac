#pragma once
// Writing a typed arena document back: the writer's value tree.
#include "arena-format/arena.h"
#include "arena-format/writer_value.h"

namespace arena {

// The document's object: Id, Map, Name, Format, then each present member of the 27 in their order (an empty list
// written as an empty array), then the kept unknown members in document order, free.
WriterValue to_json_value(const Arena& arena);

} // namespace arena
