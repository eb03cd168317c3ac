#include "tolvo-editor/services/files/unsaved.h"

#include "arena-format/json/access.h"
#include "arena-format/validate/reach.h"
#include "base/file.h"
#include "base/input_file.h"
#include "base/json/parse.h"
#include "base/json/writer.h"
#include "contract/client/answer.h"
#include "net/http_client.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <sys/stat.h>

namespace editor::unsaved {

namespace {

using base::json::Object;
using base::json::Value;

constexpr std::string_view prefix = "arena-";
constexpr std::string_view suffix = ".json";
static_assert(most_copy_bytes == 4 * std::uintmax_t{net::longest_answer});
static_assert(most_copy_depth == contract::client::detail::answer_options.max_depth + 1);
static_assert(most_copy_values >= 2 * contract::client::detail::answer_options.max_values);

constexpr base::json::ParseOptions copy_options{.max_depth = most_copy_depth, .max_values = most_copy_values};

// Whether the value nests no deeper than `depth` levels (a scalar takes none) and holds at most `values` values,
// every container and member value counted as the reader counts them; `values` is what is left.
bool fits(const Value& value, std::size_t depth, std::size_t& values)
{
    if (values == 0)
        return false;
    --values;
    if (const auto* array = value.get_if<base::json::Array>()) {
        if (depth == 0)
            return false;
        for (const Value& item : *array)
            if (!fits(item, depth - 1, values))
                return false;
    } else if (const auto* object = value.get_if<Object>()) {
        if (depth == 0)
            return false;
        for (const auto& member : *object)
            if (!fits(member.second, depth - 1, values))
                return false;
    }
    return true;
}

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

// The whole of the copy at `file`, when it is still the regular file `seen` describes: a link or a fifo put in its
// place after the folder was listed is neither followed nor waited on.
std::optional<std::string> read_copy_text(const std::filesystem::path& file, const struct stat& seen)
{
    auto opened = base::open_input_file(file, base::Links::not_followed);
    if (!opened || !(opened->stamp().device == seen.st_dev && opened->stamp().inode == seen.st_ino))
        return std::nullopt;
    auto text = base::read_whole(*opened, file, most_copy_bytes);
    if (!text)
        return std::nullopt;
    return std::move(*text);
}

std::optional<Copy> read_copy(const std::filesystem::path& file, const struct stat& seen)
{
    auto text = read_copy_text(file, seen);
    if (!text)
        return std::nullopt;
    auto parsed = base::json::parse(*text, copy_options);
    if (!parsed)
        return std::nullopt;
    // The arena a copy keeps meets the counts of every arena before anything is made of it: one past them is not
    // offered, as a damaged copy is not, and the file stays.
    const base::json::RawValue* kept = parsed->root().is_object() ? parsed->root().find("document") : nullptr;
    if (kept)
        if (std::optional<std::string> over = ::arena::validate::over_count_limit(*kept)) {
            spdlog::warn("editor.unsaved: a kept copy is not offered: {} file={}", *over, file.string());
            return std::nullopt;
        }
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
    const Value* unanswered = object->find("after_unanswered_save");
    copy.after_unanswered_save = unanswered && unanswered->get_if<bool>() && *unanswered->get_if<bool>();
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
    // The values of the record besides its document, as the reader counts them: the record and its other members.
    constexpr std::size_t record_values = 9;
    std::size_t values = most_copy_values - record_values;
    if (!fits(copy.document, most_copy_depth - 1, values))
        return "the arena holds more than the " + std::to_string(most_copy_values - record_values) +
               " values or the " + std::to_string(most_copy_depth - 1) + " levels of nesting a copy keeps";
    // Written member by member, so that the document is not copied into a record first.
    base::json::Writer writer;
    if (copy.text_bytes > 0)
        writer.reserve(std::min<std::uintmax_t>(copy.text_bytes, most_copy_bytes));
    writer.begin_object();
    writer.key("bound").boolean(copy.bound);
    writer.key("revision").integer(copy.revision);
    if (copy.revision_unconfirmed)
        writer.key("revision_unconfirmed").boolean(true);
    if (copy.after_unanswered_save)
        writer.key("after_unanswered_save").boolean(true);
    writer.key("is_new").boolean(copy.is_new);
    if (copy.team)
        writer.key("team").string(*copy.team);
    if (copy.saved_text)
        writer.key("saved_text").string(*copy.saved_text);
    writer.key("written_at").integer(copy.written_at);
    writer.key("document").value(copy.document);
    writer.end_object();
    auto text = std::move(writer).finish();
    if (!text)
        return std::string("the arena can't be written as JSON");
    if (text->size() > most_copy_bytes)
        return "the copy would take " + std::to_string(text->size()) + " bytes, more than the " +
               std::to_string(most_copy_bytes) + " a copy may take";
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
        if (!name.starts_with(prefix) || !name.ends_with(suffix))
            continue;
        // Only a file of the folder itself: a link may name any file, or one that never ends.
        struct stat seen {};
        if (::lstat(entry.path().c_str(), &seen) != 0)
            continue;
        if (S_ISLNK(seen.st_mode)) {
            spdlog::warn("editor.unsaved: a link among the kept copies is not followed file={}", entry.path().string());
            continue;
        }
        if (!S_ISREG(seen.st_mode))
            continue;
        if (std::optional<Copy> copy = read_copy(entry.path(), seen); copy && file_name(copy->arena_id) == name)
            copies.push_back(std::move(*copy));
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const Copy& a, const Copy& b) { return a.written_at > b.written_at; });
    return copies;
}

} // namespace editor::unsaved
