#pragma once
// The per-channel session file in the data folder, shared with the arena editor: the token and one line feed. The
// file itself is contract::session_file, which the editor uses too; these are the launcher's logging forms of it.
#include "core/session/session.h"

#include "contract/session_file.h"

#include "base/locked.h"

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

// The store over the session file. A missing or blank file (empty or white space alone) is signed out, unsaid.
// Where the file holds something that gives no token, the first look says so in the log and remembers it for the
// sign-in page: a file that can never hold one (not UTF-8, longer than the reader takes) is moved aside to
// "<name>.broken-<unix seconds>", so that the next sign-in writes a file of its own and nothing is lost; one that
// cannot be read at all (a folder, no permission) stays for the editor, which shares it. Later looks say nothing
// more.
class FileSessionStore : public session::SessionStore {
public:
    explicit FileSessionStore(StoreData data) : data_(std::move(data)) {}
    std::optional<std::string> load() override;
    // A saved sign-in replaces what was lost.
    bool save(const std::string& token) override;
    void remove() override { session_file::remove(data_); }
    // What the first look found in place of a sign-in; nothing while the file was good or missing.
    std::optional<session::LostSignIn> lost_sign_in() override { return *lost_.lock(); }

private:
    StoreData data_;
    base::Locked<std::optional<session::LostSignIn>> lost_{"lost sign-in"};
};

} // namespace session_file
