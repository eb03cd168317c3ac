#pragma once
// The Linux credential store: the Secret Service on the session bus, through libsecret. Entries carry the
// attributes "service" and "username"; items written by other clients with more attributes are found too.
#include "platform/credentials/credential_store.h"

#include <chrono>

namespace platform::credentials {

class SecretServiceStore : public CredentialStore {
public:
    // Each call gives up after `timeout`: a session bus whose store never answers must not hold up the start.
    explicit SecretServiceStore(std::chrono::milliseconds timeout = std::chrono::seconds(2)) : timeout_(timeout) {}

    // Fail at once without a session bus (no DBUS_SESSION_BUS_ADDRESS and no bus socket in the runtime folder),
    // rather than letting the bus library start one; fail with the store's error or "timed out" otherwise.
    base::Result<std::optional<std::string>, StoreError> read(const Entry& entry) override;
    base::Result<void, StoreError> write(const Entry& entry, const std::string& secret) override;
    base::Result<void, StoreError> remove(const Entry& entry) override;

private:
    std::chrono::milliseconds timeout_;
};

} // namespace platform::credentials
