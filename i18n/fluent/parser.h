#pragma once
// The Fluent 1.0 syntax parser. It reads the whole syntax (messages, terms, attributes, comments, select
// expressions, calls); what the resolver cannot evaluate is its concern, not the parser's.
#include "i18n/fluent/ast.h"

#include <cstdint>
#include <string_view>

namespace i18n::fluent {

// Parses a resource. Never fails as a whole: an entry that does not parse becomes Junk, and its errors are listed
// in the resource's `errors` with their positions, while the entries around it still parse.
ast::Resource parse(std::string_view source);

// The heap one parse takes: the syntax tree, an entry of a few hundred bytes for a message of a few bytes ("a=b"),
// an element for each text or placeable of its pattern, and for junk its text once more with its errors.
inline constexpr std::uint64_t parse_heap_ratio = 256;
inline constexpr std::uint64_t parse_heap_floor = 64 * 1024;

} // namespace i18n::fluent
