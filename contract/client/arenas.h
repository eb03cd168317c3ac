#pragma once
// The arena and set operations of the web API client, and the paths that name an arena.
#include "contract/api_error.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace contract::client::arenas {

// `prefix`, "/", the arena id percent-encoded byte by byte (only A-Z a-z 0-9 - . _ ~ stay), then `suffix`. An id
// that is empty or only dots would name the collection or climb out of it, so it fails with the local not-found
// error "arena.not_found".
base::Result<std::string, ApiError> arena_path(std::string_view prefix, std::string_view id, std::string_view suffix);

// The path of an arena's document: arena_path("v1/arenas", id, ""), then "?revision=" and the revision when one is
// asked for.
base::Result<std::string, ApiError> document_path(std::string_view id, std::optional<std::int32_t> revision);

} // namespace contract::client::arenas
