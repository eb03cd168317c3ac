#pragma once
// A page's question to the showcase about the pictures of one arena or one of its zeduvas, as the page carries it
// and posts it back to the launcher.
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace showcase {

// How much of an entry's pictures is wanted. The order is a coverage order: "all" serves "lead" and "poster", and
// "lead" serves "poster".
enum class Part { poster, lead, all };

// "poster", "lead", "all".
std::string_view to_text(Part part);

struct ShowcaseAsk {
    std::string arena;
    std::optional<std::string> zeduva; // none for the arena's own pictures
    Part part = Part::poster;
    std::optional<std::int32_t> revision; // the arena revision the page shows, when it knows it
    friend bool operator==(const ShowcaseAsk&, const ShowcaseAsk&) = default;
};

// An ask from an object ("arena", "zeduva", "part", "revision"; other members skipped, a repeated one refused) or
// from an array of the four in that order, which may end after the part.
base::Result<ShowcaseAsk, base::json::RawError> read_json(const base::json::RawValue& value,
                                                          std::type_identity<ShowcaseAsk>);

// Writes the ask as an object: "arena", "zeduva" (null for the arena's own pictures), "part", and "revision" only
// when it is known.
void write_json(base::json::Writer& writer, const ShowcaseAsk& ask);

} // namespace showcase
