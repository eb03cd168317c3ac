#pragma once
// The per-channel session file in the shared data folder: the web service's session token and one line feed. The
// launcher and the arena editor both keep their sign-in here, so signing in to one signs in the other; both go
// through these functions so that the name, the temporary and the form can never drift apart.
#include "base/io_error.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace contract::session_file {

struct StoreData {
    std::string file_word; // the channel's file word: "dev", "nightly", "beta" or "stable"
    std::optional<std::filesystem::path> data_folder; // none when no data folder could be determined
};

// "session-<file word>".
std::string file_name(const StoreData& data);
// ".session-<file word>.<process id>.tmp": two programs writing at once never share a temporary.
std::string temporary_name(const StoreData& data);

// A token is a few hundred bytes; a file past this is not a session file and is never taken into memory whole.
inline constexpr std::uintmax_t max_file_bytes = 64 * 1024;

// The longest token the file holds: with its line feed it is as long as the reader takes.
inline constexpr std::size_t max_token_bytes = max_file_bytes - 1;

// Whether `token` reads back from the file as it is: not empty, at most max_token_bytes, UTF-8, and no white space at
// either end (which the reader trims away).
bool storable_token(std::string_view token);

// The token with white space trimmed at both ends; nothing without a data folder, for a missing file or a file of
// white space. Fails with the read error (file_too_large for a file past max_file_bytes), or with an IoError of
// operation "read as text" for bytes that are not UTF-8.
base::Result<std::optional<std::string>, base::IoError> read(const StoreData& data);

// Creates the data folder, writes the token and a line feed to the temporary (owner-only permissions, flushed to
// the disk) and renames it over the file. True when written, false without a data folder (nothing is touched);
// fails with the step's error (the temporary is removed, the old file stays). A token that would not read back as
// it is (storable_token) is never written: it fails with an IoError of operation "write" (file_too_large for one
// that is too long, invalid_argument otherwise) and the old file stays.
base::Result<bool, base::IoError> write(const StoreData& data, const std::string& token);

// Removes the file; without a data folder or for a missing file nothing happens. Fails with any other error.
base::Result<void, base::IoError> remove(const StoreData& data);

} // namespace contract::session_file
