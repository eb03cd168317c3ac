#pragma once
// The pretty text of an arena document: JSON with a line per element and member and two spaces per level. Typed
// fields of records are written from the writer's value tree, in the writer's order and number forms; what the
// document keeps as free JSON is copied from the document as read, in its member order and with its number texts.
#include "arena-format/writer_value.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <cstddef>
#include <string>

namespace arena {
struct Arena;
}

namespace arena::doc {

// The text of the typed arena guided by `raw`, the document's top-level value as read (or none): the text that
// write_pretty gives for to_json_value(arena) at depth 0, written from its records without building the tree first.
// Fails with "a number that is not finite can't be stored" for such a double of the arena.
base::Result<std::string, std::string> pretty_text(const Arena& arena, const base::json::RawValue* raw);

// Appends the pretty form of a writer's value at `depth`: an object's members that are not free and not absent
// first, in order, each guided by the guide's member of the same name; then, when the guide is an object, its
// members that the value holds as free members, copied from the guide in document order; or, without such a guide,
// the free members in order.
base::Result<void, std::string> write_pretty(
    const WriterValue& value, const base::json::RawValue* guide, std::size_t depth, std::string& out);

// Appends the pretty form of a raw value: numbers as written, every member in document order.
void write_raw_pretty(const base::json::RawValue& value, std::size_t depth, std::string& out);

} // namespace arena::doc
