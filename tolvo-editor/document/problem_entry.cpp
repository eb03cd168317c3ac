#include "tolvo-editor/document/problem_entry.h"

namespace editor::validate {

ProblemEntry problem_entry(std::uint8_t level, std::string_view code, std::optional<std::string_view> object_id,
                           std::string message)
{
    ProblemEntry entry;
    entry.message = std::move(message);
    if (object_id)
        entry.object_id = std::string(*object_id);
    entry.code = code;
    entry.level = level;
    return entry;
}

} // namespace editor::validate
