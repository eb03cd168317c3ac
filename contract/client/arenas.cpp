#include "contract/client/arenas.h"

#include "base/percent_encoding.h"

#include <algorithm>

base::Result<std::string, contract::ApiError>
contract::client::arenas::arena_path(std::string_view prefix, std::string_view id, std::string_view suffix)
{
    if (std::all_of(id.begin(), id.end(), [](char c) { return c == '.'; }))
        return base::unexpected(not_found_error("arena.not_found"));
    return std::string(prefix) + "/" + base::encode_path_segment(id) + std::string(suffix);
}

base::Result<std::string, contract::ApiError> contract::client::arenas::document_path(std::string_view id,
                                                                                    std::optional<std::int32_t> revision)
{
    std::string path = TRY(arena_path("v1/arenas", id, ""));
    if (revision)
        path += "?revision=" + std::to_string(*revision);
    return path;
}
