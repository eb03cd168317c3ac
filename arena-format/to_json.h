#pragma once
// Writing a typed arena document back: the writer's value tree, and its compact JSON text.
#include "arena-format/arena.h"
#include "arena-format/writer_value.h"
#include "base/result.h"

#include <string>

namespace arena {

// The document's object: Id, Map, Name, Format, then each present member of the 27 in their order (an empty list
// written as an empty array), then the kept unknown members in document order, free.
WriterValue to_json_value(const Arena& arena);

// The compact JSON text of to_json_value; a number that is not finite is written as null. Fails only for a text
// that is not UTF-8, which the readers never produce.
base::Result<std::string, std::string> to_json_text(const Arena& arena);

} // namespace arena
