#pragma once
// The system credential store: entries named by a service and an account, each holding a secret such as a session
// token or a game server's password.
#include "base/result.h"

#include <optional>
#include <string>

namespace platform::credentials {

struct Entry {
    std::string service;
    std::string account;
    bool operator==(const Entry&) const = default;
};

// The store cannot be reached, refused, or holds something that is no token (a secret that is not UTF-8).
struct StoreError {
    std::string message;
    const std::string& to_string() const { return message; }
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The entry's secret as text (possibly empty); nothing when there is no such entry.
    virtual base::Result<std::optional<std::string>, StoreError> read(const Entry& entry) = 0;
    // Creates the entry or replaces its secret.
    virtual base::Result<void, StoreError> write(const Entry& entry, const std::string& secret) = 0;
    // Deletes the entry; no such entry is no failure.
    virtual base::Result<void, StoreError> remove(const Entry& entry) = 0;
};

} // namespace platform::credentials
