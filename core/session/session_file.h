#pragma once
// The per-channel session file in the data folder, shared with the arena editor: the token and one line feed. The
// file itself is contract::session_file, which the editor uses too; these are the launcher's logging forms of it.
#include "core/session/session.h"

#include "contract/session_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace session_file {

using contract::session_file::file_name;
using contract::session_file::StoreData;
using contract::session_file::temporary_name;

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
    std::optional<std::string> load() override { return session_file::read(data_); }
    bool save(const std::string& token) override { return session_file::write(data_, token); }
    void remove() override { session_file::remove(data_); }

private:
    StoreData data_;
};

} // namespace session_file
