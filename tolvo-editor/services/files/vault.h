#pragma once
// The editor's side of the session file it shares with the launcher: the web service's session token of the
// signed-in player. Shared by the App, the backend and the sign-in; it holds no mutable state, so any thread may
// use it, and two writers meet only in the file system (each writes its own temporary, the last rename wins).
#include "tolvo-editor/build_values.h"

#include "contract/session_file.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace editor::vault {

class Vault {
public:
    // The file "session-<channel's short name>" in `folder` (the state folder shared with the launcher); none keeps
    // no session file.
    Vault(Channel channel, std::optional<std::filesystem::path> folder);

    // The token, trimmed; nothing without a folder, for a missing file (silently), for a file of white space, or for
    // a file that cannot be read (logged).
    std::optional<std::string> load() const;
    // True when the file now holds the token; false without a folder (nothing touched) or on failure (logged, the
    // old file stays).
    bool save(const std::string& token) const;
    // Removes the file; a missing one is no failure, any other failure is logged.
    void clear() const;

    const contract::session_file::StoreData& store() const { return store_; }

private:
    contract::session_file::StoreData store_;
};

// The stored token unless it is empty or among the tokens refused in this run.
std::optional<std::string> usable_token(const Vault& vault, const std::set<std::string>& refused);
// After signing out with `token`: deletes the stored token only when it is that one (the launcher may have stored
// another meanwhile); true when it deleted it.
bool forget_token_if_same(const Vault& vault, const std::string& token);
// After the service refused `token`: it joins the refused tokens and leaves the file when stored there; gives a
// newer usable stored token when the launcher left one.
std::optional<std::string> refuse_token(const Vault& vault, const std::string& token, std::set<std::string>& refused);

} // namespace editor::vault
