/*
 * Moves arena documents between JSON values, one file per revision on disk and a bounded map in
 * memory, and loads the cache index for one build and rules revision. A fetched value enters
 * through keep_document, which checks, writes and holds it; kept_document later answers from the
 * map or reads the file back through the same check. Both end in put_document, which bounds the
 * map. The map and the record of rejected revisions live in the registry and are touched only
 * under its lock. That lock is released before any file is read, written or removed, and before
 * put_document takes it again.
 */
#include "core/showcase/documents.h"

#include "core/showcase/cache_folders.h"

#include "arena-format/revision/revision.h"
#include "arena-format/value/read_arena.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <spdlog/spdlog.h>

#include <system_error>

namespace fs = std::filesystem;

// The pointer reaches into the document and lasts only as long as it does, so keep the Shared
// alive while using it. Null when the arena has no solutions or none for the computed rules
// revision.
const arena::Solution* showcase::current_solution(const KeptDocument& document)
{
    if (!document.arena.solutions)
        return nullptr;
    for (const arena::Solution& solution : *document.arena.solutions)
        if (solution.rules_revision == document.rules_revision)
            return &solution;
    return nullptr;
}

std::optional<showcase::KeptDocument> showcase::documents::typed_document(std::string_view arena,
                                                                          const base::json::Value& value,
                                                                          std::int32_t revision)
{
    if (!value.is<base::json::Object>())
        return std::nullopt;
    auto typed = arena::value::read_arena(value);
    // The id must match too, or another arena's document could be stored under this arena's name.
    if (!typed || typed->format != 2 || typed->id != arena)
        return std::nullopt;
    KeptDocument document;
    // Computed before the next line moves the arena out of `typed`.
    document.rules_revision = arena::revision::document_revision(*typed);
    document.arena = std::move(*typed);
    document.revision = revision;
    return document;
}

base::Result<showcase::documents::Shared, showcase::DocumentFailure> showcase::documents::keep_document(
    Showcase& showcase, std::string_view arena, std::int32_t revision, const base::json::Value& value)
{
    // A value that cannot be written as text returns here without being recorded as rejected; only
    // one that typed_document refuses is.
    auto text = base::json::to_text(value);
    if (!text)
        return base::unexpected(DocumentFailure::unusable);
    auto typed = typed_document(arena, value, revision);
    if (!typed) {
        auto lock = showcase.lock_registry();
        showcase.registry().rejected.emplace(std::string(arena), revision);
        return base::unexpected(DocumentFailure::unusable);
    }
    typed->text_bytes = text->size();
    auto shared = std::make_shared<const KeptDocument>(std::move(*typed));
    const auto& root = showcase.folder();
    if (root && showcase.helper_port().renderer_version() && showcase.render_on()) {
        // A failed write is only logged: the document is still held and returned, just not kept on
        // disk.
        auto written = cache::write_file_atomically(cache::document_file(*root, arena, revision), *text);
        if (!written) {
            spdlog::warn("showcase.documents: an arena's document could not be kept error={}",
                         written.error().to_string());
        } else {
            // Older files go only once the new one is in place, so a failed write leaves them
            // usable. Keeping revision 7 beside 5, 6 and 9 removes 5 and 6 and leaves 9.
            for (std::int32_t kept : cache::kept_documents(*root, arena))
                if (kept < revision)
                    cache::remove_file(*root, cache::document_file(*root, arena, kept));
        }
    }
    // The map gets its own reference, so the caller has the document even when put_document
    // declines to hold it.
    put_document(showcase, arena, shared);
    return shared;
}

base::Result<showcase::documents::Shared, showcase::DocumentFailure> showcase::documents::kept_document(
    Showcase& showcase, std::string_view arena, std::int32_t revision)
{
    {
        auto lock = showcase.lock_registry();
        auto& held = showcase.registry().documents;
        auto found = held.find(std::string(arena));
        // Only the exact revision answers from memory; a held 8 does not serve a request for 7,
        // which goes on to the file.
        if (found != held.end() && found->second->revision == revision)
            return found->second;
    }
    const auto& root = showcase.folder();
    if (!root)
        return base::unexpected(DocumentFailure::missing);
    // A kept document the launcher cannot take back reads as missing: the entry task fetches it again.
    constexpr std::uintmax_t document_limit = 64 * 1024 * 1024;
    auto text = base::read_file(cache::document_file(*root, arena, revision), document_limit);
    if (!text)
        return base::unexpected(DocumentFailure::missing);
    auto parsed = base::json::parse(*text);
    if (!parsed)
        return base::unexpected(DocumentFailure::unusable);
    auto value = base::json::read_json_value(parsed->root());
    if (!value)
        return base::unexpected(DocumentFailure::unusable);
    auto typed = typed_document(arena, *value, revision);
    if (!typed)
        return base::unexpected(DocumentFailure::unusable);
    typed->text_bytes = text->size();
    auto shared = std::make_shared<const KeptDocument>(std::move(*typed));
    put_document(showcase, arena, shared);
    return shared;
}

std::optional<std::int32_t> showcase::documents::kept_revision(Showcase& showcase, std::string_view arena)
{
    std::optional<std::int32_t> held;
    {
        auto lock = showcase.lock_registry();
        auto& documents = showcase.registry().documents;
        auto found = documents.find(std::string(arena));
        if (found != documents.end())
            held = found->second->revision;
    }
    std::optional<std::int32_t> on_disk;
    if (showcase.folder())
        on_disk = cache::latest_document(*showcase.folder(), arena);
    // The higher of the two wins: 7 held and 9 on disk gives 9, and so does 9 held and 7 on disk.
    // None only when neither exists.
    if (on_disk && (!held || *held <= *on_disk))
        return on_disk;
    return held;
}

void showcase::documents::put_document(Showcase& showcase, std::string_view arena, Shared document)
{
    auto lock = showcase.lock_registry();
    auto& held = showcase.registry().documents;
    std::string key(arena);
    // Tested before anything changes, so an oversized document neither empties the map nor
    // displaces the revision already held.
    if (document->text_bytes > held_documents_room)
        return;
    auto found = held.find(key);
    if (found != held.end() && found->second->revision > document->revision)
        return;
    // This arena's held text is left out because the new one replaces it. With 20 MiB of others,
    // replacing 30 MiB by 40 comes to 60 and fits in 64; with 30 MiB of others it comes to 70, and
    // the map is emptied first.
    std::uint64_t others = 0;
    for (const auto& [name, kept] : held)
        if (name != key)
            others += kept->text_bytes;
    // No per-entry eviction: the held ones go at once, past the count as past the room.
    if ((found == held.end() && held.size() >= most_held_documents) || others + document->text_bytes > held_documents_room)
        held.clear();
    // Looked up by key again, since clearing the map invalidates `found`.
    held[key] = std::move(document);
}

void showcase::documents::forget_document(Showcase& showcase, std::string_view arena, std::int32_t revision)
{
    {
        auto lock = showcase.lock_registry();
        auto& held = showcase.registry().documents;
        auto found = held.find(std::string(arena));
        // Erasing drops only the map's reference; callers that still hold the Shared keep a valid
        // document. A different held revision stays, while the file of the asked one is removed
        // either way.
        if (found != held.end() && found->second->revision == revision)
            held.erase(found);
    }
    if (showcase.folder())
        cache::remove_file(*showcase.folder(), cache::document_file(*showcase.folder(), arena, revision));
}

showcase::ShowcaseIndex showcase::load_index(const fs::path& root, std::string_view build, std::uint32_t rules)
{
    ShowcaseIndex index;
    if (auto read = cache::read_index(root)) {
        index = std::move(*read);
    } else {
        // Whether the file exists only picks the log line; both cases rebuild.
        std::error_code ec;
        if (!fs::exists(root / "index.json", ec))
            spdlog::info("showcase.index: the showcase has no index yet; built from the folders");
        else
            spdlog::warn("showcase.index: the showcase's index is unreadable; rebuilt");
        index = cache::index_from_folders(root, build, rules);
    }
    // The closing "/" keeps rules revision 1 from matching keys under "r12/".
    const std::string prefix = std::string(build) + "/r" + std::to_string(rules) + "/";
    std::erase_if(index.entries, [&](const auto& item) {
        if (!item.first.starts_with(prefix))
            return true;
        auto folder = cache::entry_folder_of_key(root, item.first);
        std::error_code ec;
        // With the error code, a folder that cannot be examined drops its entry instead of
        // throwing.
        return !folder || !fs::is_directory(*folder, ec);
    });
    // Failed entries are matched by prefix alone; no folder is asked of them.
    std::erase_if(index.failed, [&](const auto& item) { return !item.first.starts_with(prefix); });
    return index;
}
