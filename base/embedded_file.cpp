#include "base/embedded_file.h"

#include <algorithm>

std::optional<std::string_view> base::find_embedded_file(std::span<const EmbeddedFile> table, std::string_view path)
{
    auto it = std::lower_bound(table.begin(), table.end(), path,
                               [](const EmbeddedFile& file, std::string_view key) { return file.path < key; });
    if (it == table.end() || it->path != path)
        return std::nullopt;
    return it->bytes;
}
