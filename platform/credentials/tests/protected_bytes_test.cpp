// Bytes protected with a key kept in the credential store: what the file holds tells nothing and is refused once
// changed, the key is made once and then reused, and a store that cannot be reached fails both ways.
#include "platform/credentials/protected_bytes.h"
#include "platform/credentials/secret_service.h"

#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::credentials::CredentialStore;
using platform::credentials::Entry;
using platform::credentials::StoreError;
using platform::credentials::UserProtection;

// A store held in a map, with each entry under its service and account joined by a slash. Tests
// look into `entries` and `writes` directly, and set `down` to make reading and writing fail.
class MemoryStore : public CredentialStore {
public:
    base::Result<std::optional<std::string>, StoreError> read(const Entry& entry) override
    {
        if (down)
            return base::unexpected(StoreError{"down"});
        auto found = entries.find(entry.service + "/" + entry.account);
        return found == entries.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    base::Result<void, StoreError> write(const Entry& entry, const std::string& secret) override
    {
        if (down)
            return base::unexpected(StoreError{"down"});
        ++writes;
        entries[entry.service + "/" + entry.account] = secret;
        return {};
    }
    base::Result<void, StoreError> remove(const Entry& entry) override
    {
        entries.erase(entry.service + "/" + entry.account);
        return {};
    }
    std::map<std::string, std::string> entries;
    // Counts accepted writes only; a refused one returns before the increment.
    int writes = 0;
    bool down = false;
};

const Entry key_entry{"quarro-launcher", "server-secrets-dev"};
const std::string plain = "{\"rcon_password\":\"Remote-Pass_7\",\"join_password\":\"join-me\"}\n";

TEST(ProtectedBytes, SealedBytesTellNothingAndOpenOnlyUnchangedWithTheirKey)
{
    auto store = std::make_shared<MemoryStore>();
    UserProtection protection(store, key_entry);
    auto sealed = protection.protect(plain);
    ASSERT_TRUE(sealed.has_value()) << sealed.error().to_string();
    EXPECT_TRUE(UserProtection::is_protected(*sealed));
    EXPECT_FALSE(UserProtection::is_protected(plain));
    EXPECT_EQ(sealed->find("Remote-Pass_7"), std::string::npos);
    EXPECT_EQ(sealed->find("rcon_password"), std::string::npos);
    // A failed opening turns into an empty string here, which differs from `plain` and so fails
    // the check.
    EXPECT_EQ(protection.unprotect(*sealed).value_or(""), plain);

    // Sealing the same text again finds the stored key, so only the random nonce makes the two
    // results differ.
    auto again = protection.protect(plain);
    ASSERT_TRUE(again.has_value());
    EXPECT_NE(*again, *sealed) << "a fresh nonce each time";
    EXPECT_EQ(store->writes, 1) << "the key is made once";
    // 32 key bytes as hex text make 64 characters.
    EXPECT_EQ(store->entries.begin()->second.size(), 64u);

    // The text is 60 bytes long, so the sealed form has 105. Offset 6 lies in the nonce, just past
    // the 5-byte mark, while 52 and 104 lie in the ciphertext. The mark stays whole each time, so
    // the refusal has to come from the authentication check.
    for (std::size_t at : {std::size_t{6}, sealed->size() / 2, sealed->size() - 1}) {
        std::string changed = *sealed;
        changed[at] = static_cast<char>(changed[at] ^ 0x01);
        EXPECT_FALSE(protection.unprotect(changed).has_value()) << at;
    }
    // Twenty bytes keep the mark but fall below the 45-byte minimum, so the length check refuses
    // them before the store is read.
    EXPECT_FALSE(protection.unprotect(sealed->substr(0, 20)).has_value()) << "cut short";
    EXPECT_FALSE(protection.unprotect(plain).has_value());

    // Another user's key (or a lost one) opens nothing.
    auto other = std::make_shared<MemoryStore>();
    UserProtection elsewhere(other, key_entry);
    // This store is still empty, and opening does not create a key, so the failure is the one for
    // a missing key.
    EXPECT_FALSE(elsewhere.unprotect(*sealed).has_value());
    // Sealing anything makes this store a key of its own, so the next attempt fails on a wrong key
    // rather than a missing one.
    ASSERT_TRUE(elsewhere.protect("x").has_value());
    EXPECT_FALSE(elsewhere.unprotect(*sealed).has_value());
}

TEST(ProtectedBytes, AStoreThatCannotBeReachedFailsBothWays)
{
    auto store = std::make_shared<MemoryStore>();
    UserProtection protection(store, key_entry);
    auto sealed = protection.protect(plain);
    ASSERT_TRUE(sealed.has_value());
    // The store goes down only after a successful sealing, so the key exists and both failures
    // below come from reaching the store.
    store->down = true;
    EXPECT_FALSE(protection.protect(plain).has_value());
    EXPECT_FALSE(protection.unprotect(*sealed).has_value());

    // The system store without a session bus answers at once.
    platform::testing::TempFolder temp;
    platform::testing::ScopedEnv env;
    // The fresh folder holds no "bus" socket, so neither way of finding a session bus succeeds.
    env.unset("DBUS_SESSION_BUS_ADDRESS").set("XDG_RUNTIME_DIR", temp.path().string());
    UserProtection system(std::make_shared<platform::credentials::SecretServiceStore>(std::chrono::seconds(5)),
                          key_entry);
    auto refused = system.protect(plain);
    ASSERT_FALSE(refused.has_value());
    // protect reads the key entry before anything else and passes the store's error on unchanged.
    EXPECT_EQ(refused.error().to_string(), "no session bus");
}

} // namespace
