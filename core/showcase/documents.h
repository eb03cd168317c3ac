#pragma once
// The showcase's kept arena documents: each arena's document as fetched, one file per revision in the showcase
// folder (the render helper reads it from there), up to sixteen held parsed in memory; and the cache index loaded
// when the showcase switches to a game build's folder.
#include "core/showcase/index.h"
#include "core/showcase/showcase.h"

#include "arena-format/arena.h"

#include "base/json/value.h"
#include "base/result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace showcase {

struct KeptDocument {
    arena::Arena arena;
    std::string rules_revision; // computed from the arena's content
    std::int32_t revision = 0;  // the arena revision it was fetched as
    std::uint64_t text_bytes = 0; // the length of its text, by which the room of the held documents counts it
};

// The arena's first solution recorded for its current rules revision, in document order.
const arena::Solution* current_solution(const KeptDocument& document);

enum class DocumentFailure {
    unusable, // not JSON, not a format 2 arena of the asked id, or not writable as text
    missing,  // no showcase folder, or the kept file cannot be read
};

} // namespace showcase

namespace showcase::documents {

using Shared = std::shared_ptr<const KeptDocument>;

// The documents held in memory at once, and what their texts come to together: each answer is within the longest
// answer (64 MiB), and sixteen such, read into arenas, took gigabytes. A document that would take the held ones
// past either empties the map first; one past the room alone is not held (its caller still has it).
inline constexpr std::size_t most_held_documents = 16;
inline constexpr std::uint64_t held_documents_room = std::uint64_t{64} << 20;

// The typed document of a JSON value: none unless it reads as an arena of format 2 whose id is `arena`.
std::optional<KeptDocument> typed_document(std::string_view arena, const base::json::Value& value,
                                           std::int32_t revision);

// Keeps a fetched document: written to its revision's file (while the showcase can draw), lower kept revisions
// removed, and held in memory. A refused document is remembered as rejected.
base::Result<Shared, DocumentFailure> keep_document(Showcase& showcase, std::string_view arena,
                                                    std::int32_t revision, const base::json::Value& document);
// The document of that revision, from memory or its kept file.
base::Result<Shared, DocumentFailure> kept_document(Showcase& showcase, std::string_view arena,
                                                    std::int32_t revision);
// The highest revision held or kept on disk.
std::optional<std::int32_t> kept_revision(Showcase& showcase, std::string_view arena);
// Holds the document in memory: a seventeenth arena empties the map first; a held higher revision wins.
void put_document(Showcase& showcase, std::string_view arena, Shared document);
// Drops that revision from memory when it is the one held, and removes its kept file.
void forget_document(Showcase& showcase, std::string_view arena, std::int32_t revision);

} // namespace showcase::documents

namespace showcase {

// The index of the build's folder: the file when it reads, else rebuilt from the folders; entries of other builds
// and rules revisions, and entries whose folder is gone, are dropped. Never fails.
ShowcaseIndex load_index(const std::filesystem::path& root, std::string_view build, std::uint32_t rules);

} // namespace showcase
