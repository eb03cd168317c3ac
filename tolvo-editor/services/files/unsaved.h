#pragma once
// Copies of arenas with changes the service does not hold yet, kept beside the settings so that a crash, a kill or a
// refused save loses at most the last half second of work. One file per arena, replaced whole at every change; the
// editor removes it once the service holds the same text, and offers what is left at its next start.
#include "base/json/parse.h"
#include "base/json/value.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::unsaved {

struct Copy {
    std::string arena_id; // the document's Id
    // The arena on the service the changes belong to; none for an arena the service never knew (edited signed out).
    bool bound = false;
    std::int64_t revision = 0;
    bool revision_unconfirmed = false; // the service hadn't given `revision` when the copy was kept
    // A save was out, or one's answer had been lost, when the copy was kept: the service may be at a later revision
    // than `revision` without the changes kept here.
    bool after_unanswered_save = false;
    bool is_new = false;
    std::optional<std::string> team; // the team's id, for a new arena made in a team's library
    std::optional<std::string> saved_text; // what the service held when the changes began
    std::int64_t written_at = 0; // seconds since 1970
    base::json::Value document;
    // About the length of the copy's text, when the keeper knows it (the document's saved text is most of it): its
    // room is made once, not grown by doubling past twice the document.
    std::size_t text_bytes = 0;
};

// What a kept copy holds at most, its reader's limits and its writer's alike. The largest arena the editor opens is
// an answer of the service at its longest (`net::longest_answer`), nested as deep as answers are read and holding as
// many values; its copy holds it as edited and the service's text of it, a string whose escapes may double each of
// its bytes: three times the longest answer, and as much again for what editing adds. The copy nests the document
// one level below its own members. A copy past any of these is refused as it is written, the reason shown.
inline constexpr std::uintmax_t most_copy_bytes = std::uintmax_t{4} * (std::uintmax_t{64} << 20);
inline constexpr std::size_t most_copy_depth = 128;
inline constexpr std::size_t most_copy_values = 2 * base::json::most_values;

// The folder of the copies in the editor's configuration folder.
std::filesystem::path folder(const std::filesystem::path& config);
// The copy's file: the id's letters, digits, '-' and '_' as they are, any other byte as "%" and two hex digits,
// so that no id names a path outside the folder.
std::filesystem::path file_of(const std::filesystem::path& config, std::string_view arena_id);

// Replaces the arena's copy atomically (readers see the old copy or the new one, never a part); the error text
// when it could not be written, or when the copy is larger than its reader takes (the copy before stays).
std::optional<std::string> keep(const std::filesystem::path& config, const Copy& copy);
void forget(const std::filesystem::path& config, std::string_view arena_id);
// Every readable copy, the newest first; a file that is not a copy is left alone and skipped. A copy is a regular
// file of the folder itself: a link there is said and not followed, a fifo or a device is passed over unopened.
std::vector<Copy> find(const std::filesystem::path& config);

} // namespace editor::unsaved
