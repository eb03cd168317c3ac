#pragma once
// Writing the local server's files: a file is replaced whole through a temporary sibling that carries the writer's
// process id, so that several programs writing the same file never share a temporary name. Every file written here
// may hold a secret (an RCON password, a token), so files are made readable by their owner only (0600) and folders
// made here by their owner only (0700).
#include "base/io_error.h"
#include "base/result.h"

#include <filesystem>
#include <string_view>

namespace server_link::fs {

// The path with "." + this process's id + ".tmp" appended to its last component: the launcher, the editor and the
// setup may write one file at once. Those that processes which ended left beside the path are removed first.
std::filesystem::path temp_path(const std::filesystem::path& path);

// Creates the missing folders above `path` (0700). Fails with the first folder that could not be made.
base::Result<void, base::IoError> create_parent_folders(const std::filesystem::path& path);

// Creates the parent folders, writes `bytes` to the temporary name and renames it over `path`. On failure the
// temporary file is gone and `path` is untouched.
base::Result<void, base::IoError> write_atomically(const std::filesystem::path& path, std::string_view bytes);

// As write_atomically, with the temporary file flushed to the disk before the rename.
base::Result<void, base::IoError> write_durably(const std::filesystem::path& path, std::string_view bytes);

// Creates or truncates `path` (0600) and writes every byte. A failure may leave a partial file behind.
base::Result<void, base::IoError> write_file(const std::filesystem::path& path, std::string_view bytes);

// Removes a file, ignoring every error (a missing file included).
void remove_quietly(const std::filesystem::path& path);

// The kind of an I/O error as the callers decide on it.
bool is_not_found(const base::IoError& error);
bool is_storage_full(const base::IoError& error);

} // namespace server_link::fs
