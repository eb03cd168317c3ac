/*
 * Finds the CS2 folder in the launcher's setup text by parsing it to a value tree and checking the
 * members this code knows before it looks at the folder. A failed check at any step ends in the
 * same empty result, so callers can't tell a missing file from a refused one.
 * read_launcher_cs2_folder() adds only the size-limited file read in front of
 * launcher_cs2_folder().
 */
#include "tolvo-editor/services/files/launcher_setup.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/value.h"

#include <cstdint>
#include <string>

namespace editor::settings {

std::filesystem::path launcher_setup_path(const std::filesystem::path& data_dir, Channel channel)
{
    return data_dir / ("setup-" + std::string(channel_name(channel)) + ".json");
}

std::optional<std::filesystem::path> launcher_cs2_folder(std::string_view text)
{
    using base::json::Object;
    using base::json::Value;
    auto document = base::json::parse(text, {.max_depth = 64, .duplicates = base::json::DuplicateNames::allow});
    if (!document)
        return std::nullopt;
    auto value = base::json::read_json_value(document->root());
    if (!value)
        return std::nullopt;
    const Object* top = value->get_if<Object>();
    if (!top)
        return std::nullopt;
    const Value* version = top->find("version");
    // The number must be held as an unsigned integer, so a version given as text, such as "1", is
    // refused like a missing one.
    const std::uint64_t* number = version ? version->get_if<std::uint64_t>() : nullptr;
    if (!number || *number != 1)
        return std::nullopt;
    // All or nothing: a member the launcher could not have written makes the whole file count as absent.
    const auto is_bool_or_missing = [&](const Object& object, std::string_view name) {
        const Value* member = object.find(name);
        return !member || member->get_if<bool>();
    };
    if (!is_bool_or_missing(*top, "later") || !is_bool_or_missing(*top, "done"))
        return std::nullopt;
    // A missing or null server passes; any other value needs a known kind with fitting members,
    // although nothing of it is returned.
    if (const Value* server = top->find("server"); server && !server->is_null()) {
        const Object* choice = server->get_if<Object>();
        const Value* kind = choice ? choice->find("kind") : nullptr;
        const std::string* kind_text = kind ? kind->get_if<std::string>() : nullptr;
        if (!kind_text)
            return std::nullopt;
        if (*kind_text == "local") {
            if (!is_bool_or_missing(*choice, "autostart"))
                return std::nullopt;
        } else if (*kind_text == "remote") {
            const Value* host = choice->find("host");
            const Value* port = choice->find("port");
            const std::uint64_t* port_number = port ? port->get_if<std::uint64_t>() : nullptr;
            // Port 65535 passes and 65536 is refused; the host may be an empty text.
            if (!host || !host->get_if<std::string>() || !port_number || *port_number >= 65536)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // Each step passes a null pointer on, so one test at the end covers a missing or mistyped cs2
    // or root.
    const Value* cs2 = top->find("cs2");
    const Object* folder = cs2 ? cs2->get_if<Object>() : nullptr;
    const Value* root = folder ? folder->find("root") : nullptr;
    const std::string* path = root ? root->get_if<std::string>() : nullptr;
    if (!path || path->empty())
        return std::nullopt;
    return std::filesystem::path(*path);
}

std::optional<std::filesystem::path> read_launcher_cs2_folder(const std::filesystem::path& file)
{
    auto text = base::read_file(file, launcher_setup_limit);
    if (!text)
        return std::nullopt;
    return launcher_cs2_folder(*text);
}

} // namespace editor::settings
