#pragma once
// Sessions that earlier launchers kept in the system credential store move into the session file, which the
// arena editor shares: the first read of the session store in a process looks at the two entries earlier versions
// used, keeps one token in the session file and deletes the entries. Nothing is ever written to the store.
#include "platform/credentials/credential_store.h"

#include "core/config/core_config.h"
#include "core/session/session.h"
#include "core/session/session_file.h"

#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vault {

using platform::credentials::CredentialStore;
using platform::credentials::Entry;
using platform::credentials::StoreError;

// The entries in the order they are looked at: service "tolvo" with the channel's file word, then service
// "quarro-launcher" with the channel's name word.
std::vector<Entry> earlier_entries(config::Channel channel);

// The secret, or nothing for a missing entry and for any failure (which is logged).
std::optional<std::string> read(CredentialStore& store, const Entry& entry);
// Deletes the entry; a failure is logged and not returned.
void remove(CredentialStore& store, const Entry& entry);

// The token of the session file, else the first non-empty token of the entries, which then goes into the session
// file. Entries carried over or made redundant by a known token are deleted; when the session file cannot be
// written the token serves this run only and that entry and the later ones stay for the next start.
std::optional<std::string> carry_over(const session_file::StoreData& file, std::span<const Entry> entries,
                                      CredentialStore& store);

// The launcher's session store: the session file, with the carry-over on the first load of the process.
class DesktopSessionStore : public session::SessionStore {
public:
    DesktopSessionStore(session_file::StoreData file, std::vector<Entry> entries,
                        std::shared_ptr<CredentialStore> store);

    // The first call (also when two threads call at once) carries over; later calls only read the session file.
    std::optional<std::string> load() override;
    bool save(const std::string& token) override;
    void remove() override;
    std::optional<session::LostSignIn> lost_sign_in() override { return files_.lost_sign_in(); }

private:
    session_file::StoreData file_;
    // The session file's own store: it says what it found in place of a sign-in.
    session_file::FileSessionStore files_{file_};
    std::vector<Entry> entries_;
    std::shared_ptr<CredentialStore> store_;
    std::atomic<bool> carried_over_{false};
};

} // namespace vault
