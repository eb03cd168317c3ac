#pragma once
// The per-channel session file in the data folder, shared with the arena editor: the token and one line feed.
#include "core/session/session.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace session_file {

struct StoreData {
    std::string file_word; // the channel's file word: "dev", "nightly" or "stable"
    std::optional<std::filesystem::path> data_folder; // none when no data folder could be determined
};

// "session-<file word>".
std::string file_name(const StoreData& data);
// ".session-<file word>.<process id>.tmp": two programs writing at once never share a temporary.
std::string temporary_name(const StoreData& data);
// The token of the file with white space trimmed at both ends; nothing without a data folder, for a missing file,
// a file that cannot be read or is not UTF-8 text (left in place and not logged), or a file of white space.
std::optional<std::string> read(const StoreData& data);

// Creates the data folder, writes the token and a line feed to the temporary (owner-only permissions, flushed to
// the disk) and renames it over the file. False without a data folder (nothing logged) or on failure (logged;
// the temporary is removed).
bool write(const StoreData& data, const std::string& token);

// Removes the file; a missing file is no failure, any other failure is logged.
void remove(const StoreData& data);

// The store over the session file.
class FileSessionStore : public session::SessionStore {
public:
    explicit FileSessionStore(StoreData data) : data_(std::move(data)) {}
    std::optional<std::string> load() override { return read(data_); }
    bool save(const std::string& token) override { return write(data_, token); }
    void remove() override { session_file::remove(data_); }

private:
    StoreData data_;
};

} // namespace session_file
