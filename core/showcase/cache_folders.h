#pragma once
// The layout of the showcase folder: the names of its folders and files, the entry key that names one entry's
// folder, the check of names that come from pages and game builds, the removal guard that refuses to delete
// anything outside the folder, atomic writes through a ".part" sibling, tidying for the current game build, pruning
// old revisions, rebuilding the index from the folders and reading gameplay frame numbers.
#include "core/showcase/index.h"

#include "base/io_error.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace showcase::cache {

// 1 to 64 bytes of ASCII letters, digits, "-", "." and "_", at least one letter or digit, and none of ".", "..",
// "scratch", "documents", "index.json" and "settings.json".
bool is_safe_name(std::string_view name);

// build "/r" rules "/" arena hash "/" revision "/" "arena" or "zeduva-" zeduva hash, each part as it must be
// written (hashes in lower case, the revision in its canonical decimal form).
bool is_entry_key(std::string_view key);

// The key that picture addresses carry for an entry: "<build>-r<renderer version>-<revision>", the numbers in
// decimal (a negative revision with its "-"). A build that passes is_safe_name holds no "/", so the key is always
// one address segment.
std::string version_text(std::string_view build, std::uint32_t version, std::int32_t revision);
// The revision such a key names when it is exactly version_text of this build, renderer version and some revision;
// none otherwise, so "+5", "05", "-0" and keys of another build or renderer version name nothing.
std::optional<std::int32_t> revision_of_version_text(std::string_view key, std::string_view build,
                                                     std::uint32_t version);

// The first 16 bytes of the SHA-256 digest of the id's bytes as 32 lower-case hexadecimal digits.
std::string id_folder_name(std::string_view id);

// The paths below the showcase folder `root`; none touches the disk.
std::filesystem::path rules_folder(const std::filesystem::path& root, std::string_view build, std::uint32_t rules);
std::filesystem::path arena_folder(const std::filesystem::path& root, std::string_view build, std::uint32_t rules,
                                   std::string_view arena);
std::filesystem::path entry_folder(const std::filesystem::path& root, std::string_view build, std::uint32_t rules,
                                   std::string_view arena, std::int32_t revision,
                                   const std::optional<std::string>& zeduva);
std::filesystem::path documents_folder(const std::filesystem::path& root, std::string_view arena);
std::filesystem::path document_file(const std::filesystem::path& root, std::string_view arena,
                                     std::int32_t revision);

// The path relative to `root` with "/" between its components (the whole path when it is not inside).
std::string key_of_path(const std::filesystem::path& root, const std::filesystem::path& path);
// The folder a key names, or none when the key is not valid or would not lie strictly inside `root`.
std::optional<std::filesystem::path> entry_folder_of_key(const std::filesystem::path& root, std::string_view key);

// Removals behind the guard: a path that is not strictly inside `root` through plain names is refused and logged.
// A missing path is no failure; other failures are logged. Nothing is returned.
void remove_folder(const std::filesystem::path& root, const std::filesystem::path& path);
void remove_file(const std::filesystem::path& root, const std::filesystem::path& path);
// Removes every file below `folder` whose name ends with ".part" (links are not followed).
void remove_part_files(const std::filesystem::path& root, const std::filesystem::path& folder);

// Writes the bytes to "<path>.<pid>-<counter>.part" and renames it over the path, making missing parent folders.
// On failure nothing is left of the temporary and the target is unchanged; the error is returned.
base::Result<void, base::IoError> write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// Tidies the folder for the current build: other builds' and rules revisions' folders go, the scratch folder is
// made afresh and leftover ".part" files go. False (and nothing touched) when the build cannot name a folder.
bool prepare_folders(const std::filesystem::path& root, std::string_view build, std::uint32_t rules);

// Removes everything in the showcase folder but "settings.json".
void clear_all(const std::filesystem::path& root);

// Removes the arena's revision folders and kept documents below `lowest`; the keys of the removed revision folders.
std::vector<std::string> prune_arena(const std::filesystem::path& root, std::string_view build, std::uint32_t rules,
                                     std::string_view arena, std::int32_t lowest);

// An index of every valid entry folder of the rules folder, each with its size on disk and stamp 0.
ShowcaseIndex index_from_folders(const std::filesystem::path& root, std::string_view build, std::uint32_t rules);

// The revisions of the arena's kept documents (none for an unreadable folder), and the highest of them.
std::vector<std::int32_t> kept_documents(const std::filesystem::path& root, std::string_view arena);
std::optional<std::int32_t> latest_document(const std::filesystem::path& root, std::string_view arena);

// The sum of the sizes of the files below the path (a plain file counts itself), saturating; 0 when unreadable.
// Links are not followed; a folder that cannot be listed adds nothing and the others are still counted.
std::uint64_t size_on_disk(const std::filesystem::path& path);

} // namespace showcase::cache

namespace showcase {

// The number of a gameplay frame file: at least six ASCII digits then ".jpg", within 32 bits; none otherwise.
std::optional<std::uint32_t> frame_number(std::string_view name);

} // namespace showcase
