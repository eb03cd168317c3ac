/*
 * Drives the carry-over of a session token from a credential store into the session file, with an
 * in-memory store and a temporary folder in place of the desktop's own. The table test seeds a
 * session file and store entries, runs `carry_over` once and compares three results: the token
 * returned, the file afterwards and the entries left. The other tests cover the names and order of
 * the entries, the first load against later ones, and a store whose reads fail.
 */
#include "desktop/vault/vault.h"

#include "platform/tests/temp_folder.h"

#include "base/file.h"

#include <gtest/gtest.h>
#include <map>

namespace {

namespace fs = std::filesystem;
using vault::Entry;

// An in-memory credential store; an entry can be made unreadable or undeletable.
class MemoryStore : public vault::CredentialStore {
public:
    base::Result<std::optional<std::string>, vault::StoreError> read(const Entry& entry) override
    {
        // Counted before the failure check, so a read that fails is counted too.
        ++reads;
        if (broken_reads)
            return base::unexpected(vault::StoreError{"no store"});
        auto found = entries.find(key(entry));
        // A missing entry is a success without a value; only `broken_reads` gives an error, so the
        // two cases stay distinct for the caller.
        if (found == entries.end())
            return std::optional<std::string>();
        return std::optional(found->second);
    }
    base::Result<void, vault::StoreError> write(const Entry& entry, const std::string& secret) override
    {
        entries[key(entry)] = secret;
        return {};
    }
    base::Result<void, vault::StoreError> remove(const Entry& entry) override
    {
        if (broken_removes)
            return base::unexpected(vault::StoreError{"refused"});
        entries.erase(key(entry));
        return {};
    }
    // The tests' tables spell their keys in this form: service "tolvo" and account "nightly" give
    // "tolvo/nightly".
    static std::string key(const Entry& entry) { return entry.service + "/" + entry.account; }

    std::map<std::string, std::string> entries;
    bool broken_reads = false;
    bool broken_removes = false;
    int reads = 0;
};

// The vectors are compared in order, and the order matters: with both staging entries present, the
// carry-over cases below expect the token of the first.
TEST(VaultEntries, FileWordThenNameWord)
{
    EXPECT_EQ(vault::earlier_entries(config::Channel::Staging),
              (std::vector<Entry>{{"tolvo", "nightly"}, {"quarro-launcher", "staging"}}));
    EXPECT_EQ(vault::earlier_entries(config::Channel::Dev),
              (std::vector<Entry>{{"tolvo", "dev"}, {"quarro-launcher", "dev"}}));
}

TEST(VaultCarryOver, MovesOneTokenIntoTheSessionFile)
{
    // Rows are filled by position, so a new field must be added to the rows in the same place.
    struct Case {
        const char* name;
        std::optional<std::string> file;             // the session file before
        std::map<std::string, std::string> entries;  // the store before
        bool data_folder = true;
        bool broken_removes = false;
        std::optional<std::string> token;
        std::optional<std::string> file_after;
        std::map<std::string, std::string> entries_after;
    };
    const Case cases[] = {
        {"file wins and both entries go", "F", {{"tolvo/nightly", "A"}, {"quarro-launcher/staging", "B"}}, true, false,
         "F", "F", {}},
        {"first entry carried", std::nullopt, {{"tolvo/nightly", "A"}, {"quarro-launcher/staging", "B"}}, true, false,
         "A", "A", {}},
        {"second entry carried", std::nullopt, {{"quarro-launcher/staging", "B"}}, true, false, "B", "B", {}},
        {"empty secret ignored and kept", std::nullopt, {{"tolvo/nightly", ""}, {"quarro-launcher/staging", "B"}},
         true, false, "B", "B", {{"tolvo/nightly", ""}}},
        {"no data folder: used this run, entries stay", std::nullopt,
         {{"tolvo/nightly", "A"}, {"quarro-launcher/staging", "B"}}, false, false, "A", std::nullopt,
         {{"tolvo/nightly", "A"}, {"quarro-launcher/staging", "B"}}},
        {"failed delete still uses the token", std::nullopt, {{"tolvo/nightly", "A"}}, true, true, "A", "A",
         {{"tolvo/nightly", "A"}}},
        {"nothing anywhere", std::nullopt, {}, true, false, std::nullopt, std::nullopt, {}},
        {"blank file counts as none", " \n", {{"tolvo/nightly", "A"}}, true, false, "A", "A", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempFolder temp;
        // Without a folder there is no session file to read or write, so that row expects no file
        // afterwards and untouched entries.
        session_file::StoreData data{"nightly", c.data_folder ? std::optional(temp.path() / "tolvo") : std::nullopt};
        if (c.file) {
            fs::create_directories(temp.path() / "tolvo");
            // The file name has to match the "nightly" given to `StoreData`, or the file would not
            // be found as the existing session.
            ASSERT_TRUE(base::write_file_atomic(temp.path() / "tolvo" / "session-nightly", *c.file, ".t").has_value());
        }
        MemoryStore store;
        store.entries = c.entries;
        store.broken_removes = c.broken_removes;
        auto entries = vault::earlier_entries(config::Channel::Staging);
        EXPECT_EQ(vault::carry_over(data, entries, store), c.token);
        EXPECT_EQ(session_file::read(data), c.file_after);
        // An entry whose token was passed over for the file's is expected to go as well: file "F"
        // with entries "A" and "B" ends with an empty store.
        EXPECT_EQ(store.entries, c.entries_after);
    }
}

TEST(VaultCarryOver, OnlyTheFirstLoadOfAProcessLooksAtTheStore)
{
    platform::testing::TempFolder temp;
    session_file::StoreData data{"nightly", std::nullopt};
    auto store = std::make_shared<MemoryStore>();
    store->entries = {{"tolvo/nightly", "A"}};
    vault::DesktopSessionStore sessions(data, vault::earlier_entries(config::Channel::Staging), store);
    EXPECT_EQ(sessions.load(), "A") << "no data folder: the token serves this run";
    // Taken after the first load, so the comparison below covers the second load alone.
    int reads = store->reads;
    EXPECT_EQ(sessions.load(), std::nullopt) << "the session file alone, even after a carry-over that stopped early";
    EXPECT_EQ(store->reads, reads);
}

TEST(VaultCarryOver, AStoreThatCannotBeReachedOnlyCostsTheCarryOver)
{
    platform::testing::TempFolder temp;
    session_file::StoreData data{"dev", temp.path()};
    // With a token already in the file, the failing store must neither hide it nor turn the load
    // into an error.
    ASSERT_TRUE(session_file::write(data, "F"));
    MemoryStore store;
    store.broken_reads = true;
    auto entries = vault::earlier_entries(config::Channel::Dev);
    EXPECT_EQ(vault::carry_over(data, entries, store), "F");
}

} // namespace
