#include "tolvo-editor/services/files/unsaved.h"

#include "arena-format/json/access.h"
#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <algorithm>
#include <system_error>

namespace editor::unsaved {

namespace {

using base::json::Object;
using base::json::Value;

constexpr std::string_view prefix = "arena-";
constexpr std::string_view suffix = ".json";
// The most read of a kept copy: it holds an arena twice (as edited and as the service had it), and an arena the
// editor opens is a few MB, so 64 MiB each is far above any copy the editor writes.
constexpr std::uintmax_t copy_file_limit = std::uintmax_t{128} << 20;

std::string file_name(std::string_view id)
{
    constexpr char hex[] = "0123456789ABCDEF";
    std::string name(prefix);
    for (const char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '_') {
            name += c;
        } else {
            name += '%';
            name += hex[byte >> 4];
            name += hex[byte & 15];
        }
    }
    return name + std::string(suffix);
}

std::optional<std::int64_t> whole(const Value* value)
{
    if (!value)
        return std::nullopt;
    if (const auto* i = value->get_if<std::int64_t>())
        return *i;
    if (const auto* u = value->get_if<std::uint64_t>(); u && *u <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(*u);
    return std::nullopt;
}

std::optional<Copy> read_copy(const std::filesystem::path& file)
{
    auto text = base::read_file(file, copy_file_limit);
    if (!text)
        return std::nullopt;
    auto parsed = base::json::parse(*text);
    if (!parsed)
        return std::nullopt;
    auto value = base::json::read_json_value(parsed->root());
    const auto* object = value ? value->get_if<Object>() : nullptr;
    const Value* document = object ? object->find("document") : nullptr;
    if (!document || !document->get_if<Object>())
        return std::nullopt;
    Copy copy;
    copy.arena_id = std::string(::arena::json::str_field(*document, "Id"));
    if (copy.arena_id.empty())
        return std::nullopt;
    const Value* bound = object->find("bound");
    copy.bound = bound && bound->get_if<bool>() && *bound->get_if<bool>();
    copy.revision = whole(object->find("revision")).value_or(0);
    const Value* unconfirmed = object->find("revision_unconfirmed");
    copy.revision_unconfirmed = unconfirmed && unconfirmed->get_if<bool>() && *unconfirmed->get_if<bool>();
    const Value* is_new = object->find("is_new");
    copy.is_new = is_new && is_new->get_if<bool>() && *is_new->get_if<bool>();
    if (const Value* team = object->find("team"); team && team->get_if<std::string>())
        copy.team = *team->get_if<std::string>();
    if (const Value* saved = object->find("saved_text"); saved && saved->get_if<std::string>())
        copy.saved_text = *saved->get_if<std::string>();
    copy.written_at = whole(object->find("written_at")).value_or(0);
    copy.document = *document;
    return copy;
}

} // namespace

std::filesystem::path folder(const std::filesystem::path& config) { return config / "unsaved"; }

std::filesystem::path file_of(const std::filesystem::path& config, std::string_view arena_id)
{
    return folder(config) / file_name(arena_id);
}

std::optional<std::string> keep(const std::filesystem::path& config, const Copy& copy)
{
    Object record;
    record.insert_or_assign("bound", Value(copy.bound));
    record.insert_or_assign("revision", Value(copy.revision));
    if (copy.revision_unconfirmed)
        record.insert_or_assign("revision_unconfirmed", Value(true));
    record.insert_or_assign("is_new", Value(copy.is_new));
    if (copy.team)
        record.insert_or_assign("team", Value(*copy.team));
    if (copy.saved_text)
        record.insert_or_assign("saved_text", Value(*copy.saved_text));
    record.insert_or_assign("written_at", Value(copy.written_at));
    record.insert_or_assign("document", copy.document);
    auto text = base::json::to_text(Value(std::move(record)));
    if (!text)
        return std::string("the arena can't be written as JSON");
    std::error_code ec;
    std::filesystem::create_directories(folder(config), ec);
    const std::filesystem::path file = file_of(config, copy.arena_id);
    // The copy may hold a private arena: owner only.
    auto written = base::write_file_atomic(file, *text, file.filename().string() + ".tmp", {.mode = 0600});
    if (!written)
        return written.error().to_string();
    return std::nullopt;
}

void forget(const std::filesystem::path& config, std::string_view arena_id)
{
    std::error_code ec;
    std::filesystem::remove(file_of(config, arena_id), ec);
}

std::vector<Copy> find(const std::filesystem::path& config)
{
    std::vector<Copy> copies;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder(config), ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(suffix) || !entry.is_regular_file(ec))
            continue;
        if (std::optional<Copy> copy = read_copy(entry.path()); copy && file_name(copy->arena_id) == name)
            copies.push_back(std::move(*copy));
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const Copy& a, const Copy& b) { return a.written_at > b.written_at; });
    return copies;
}

} // namespace editor::unsaved
