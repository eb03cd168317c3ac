#pragma once
// What a demo's file name tells: whether it is a demo at all, and which service's match it records (a FACEIT match
// id "1-<uuid>" at its start, or a Valve match id in a "match730_" name). Pure text rules on a file name, not a path.
#include "replay/enums.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace replay::name {

// The name without ".dem", ".dem.zst", ".dem.gz" or ".dem.bz2" (any letter case); none when it has none of them or
// nothing would be left.
std::optional<std::string_view> strip_demo_extension(std::string_view name);
bool is_demo_name(std::string_view name);

struct FaceitId {
    std::string id; // "1-" and the UUID, in lower case
    std::string_view rest; // what follows its 38 bytes: a view into the name given
};
// The FACEIT match id the name begins with, and the rest of the name.
std::optional<FaceitId> split_faceit_id(std::string_view name);

struct SourceFacts {
    MatchSource source = MatchSource::other;
    std::string match_id;
    bool operator==(const SourceFacts&) const = default;
};
// Valve for "match730_<digits>_...", with the digits without leading zeros; FACEIT for a FACEIT id followed by "-"
// or "."; none otherwise.
std::optional<SourceFacts> source_from_file_name(std::string_view name);

// A FACEIT demo download: "<FACEIT id>-<digits>-<digits>" with a demo extension other than bzip2's.
bool is_faceit_demo_name(std::string_view name);

} // namespace replay::name
