// The token file's bytes and delivery, when a renewal is due, and the downloads lock held by another process.
#include "cs2-local-server/lock.h"
#include "cs2-local-server/token.h"

#include "base/file.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
namespace token = local_server::token;
using namespace std::chrono_literals;

class LocalFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = temp_->path();
        fs::create_directories(folder_);
    }
    void TearDown() override { temp_.reset(); }
    std::optional<test_support::TempFolder> temp_{std::in_place, "local-files"};
    fs::path folder_;
};

// The text has to be a valid RFC 3339 time, since the value is taken without a check.
base::Timestamp at(std::string_view text)
{
    return base::parse_rfc3339(text).value();
}

TEST(TokenFile, EncodesOneLineAndTheServiceAddress)
{
    // The quote inside the token has to come out escaped, and a time on a whole second is written
    // without a fraction. The closing newline is part of the expected bytes.
    EXPECT_EQ(token::encode_token_file("http://api/", "t\"k", at("2026-05-01T12:00:00Z")),
        "{\"api_url\":\"http://api/\",\"token\":\"t\\\"k\",\"expires_at\":\"2026-05-01T12:00:00Z\"}\n");
    EXPECT_NE(token::encode_token_file("u", "t", at("2026-05-01T12:00:00.250Z")).find("\"2026-05-01T12:00:00.250Z\""),
        std::string::npos);
    // Surrounding white space goes and a run of closing slashes shrinks to one; the next case
    // shows that a missing slash is added.
    EXPECT_EQ(token::plugin_api_url(" https://api.example//\n"), "https://api.example/");
    EXPECT_EQ(token::plugin_api_url("https://api.example"), "https://api.example/");
}

TEST_F(LocalFiles, RenewalIsDueTwoHoursAheadAndHeldOffAfterEachAttempt)
{
    auto file = folder_ / "home" / "data" / "gameserver.json";
    auto now = at("2026-05-01T10:00:00Z");
    auto tick = std::chrono::steady_clock::now();
    token::TokenCache cache(std::make_unique<token::TokenTargets>(std::vector{file}), "http://api/", std::nullopt);
    EXPECT_TRUE(cache.renewal_due(now, tick)); // no expiry known

    // 7201 s is two hours plus one second, so the expiry starts just outside the renewal window.
    // The tick passed here also starts the 300 s hold-off. The home and data folders do not exist
    // yet, so the delivery has to create them.
    token::write_token_file(cache, "secret-token", now + 7201s, tick);
    EXPECT_EQ(base::read_file(file, test_file_limit).value(),
        token::encode_token_file("http://api/", "secret-token", now + 7201s));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask keeps only the permission bits. The token is readable by its owner alone, and so is
    // the folder made for it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // One second past the hold-off, so the next checks depend on the expiry alone.
    auto later = tick + 301s;
    // Only 201 s of validity are left here, but 299 s since the delivery is still inside the
    // hold-off, which wins.
    EXPECT_FALSE(cache.renewal_due(now + 7000s, tick + 299s)); // held off even though it is nearly due
    EXPECT_FALSE(cache.renewal_due(now, later)); // 7201 s left
    EXPECT_TRUE(cache.renewal_due(now + 2s, later)); // 7199 s left
    EXPECT_TRUE(cache.renewal_due(now + 8000s, later)); // expired
    // While a renewal is marked as under way no second one is due, even with the token expired.
    cache.mark_renewing();
    EXPECT_FALSE(cache.renewal_due(now + 8000s, later));
    // A failed attempt ends the renewing mark and starts a new 300 s hold-off at this tick: 299 s
    // later is too early, exactly 300 s is enough.
    cache.hold_off("api_unreachable", later);
    EXPECT_FALSE(cache.renewing());
    EXPECT_FALSE(cache.renewal_due(now + 8000s, later + 299s));
    EXPECT_TRUE(cache.renewal_due(now + 8000s, later + 300s));

    // Clearing deletes the delivered file and forgets both the expiry and the hold-off: the check
    // below uses the very tick at which hold_off was called and is due again.
    cache.clear();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(cache.expires_at().has_value());
    EXPECT_TRUE(cache.renewal_due(now, later));

    // With no target to write to, a renewal is not due even though no expiry is known, the case
    // that was due for the first cache.
    token::TokenCache nowhere(std::make_unique<token::TokenTargets>(std::vector<fs::path>{}), "u", std::nullopt);
    EXPECT_FALSE(nowhere.renewal_due(now, tick));
}

TEST_F(LocalFiles, FailedDeliveryKeepsTheOldExpiryAndNamesTheTarget)
{
    fs::create_directories(folder_ / "blocked");
    auto good = folder_ / "ok" / "gameserver.json";
    auto bad = folder_ / "blocked" / "gameserver.json";
    fs::create_directories(bad); // a folder where the file should go: the rename over it fails
    auto first = at("2026-05-01T10:00:00Z");
    // The failing target comes first, so the good file can exist only if delivery goes on after a
    // failure. The cache starts with a known expiry to show which one it keeps.
    token::TokenCache cache(std::make_unique<token::TokenTargets>(std::vector{bad, good}), "u", first);
    token::write_token_file(cache, "t", first + 3600s, std::chrono::steady_clock::now());
    // The new expiry would be an hour later. It is not taken over while a target still lacks the
    // new token.
    EXPECT_EQ(cache.expires_at(), first);
    auto* failures = std::get_if<std::vector<token::DeliveryFailure>>(&cache.status());
    ASSERT_NE(failures, nullptr);
    ASSERT_EQ(failures->size(), 1u);
    EXPECT_EQ(failures->front().target, bad.string());
    EXPECT_TRUE(fs::exists(good)); // every target is tried
}

TEST_F(LocalFiles, WhatStandsWhereTheLockFileBelongsIsNamed)
{
    // A pipe there opens like a file but is none; a folder with files in it cannot be taken away.
    auto piped = folder_ / "piped";
    fs::create_directories(piped);
    // Nobody has the other end of this pipe open, so a plain blocking open for reading or writing
    // alone would hang here instead of returning the error.
    ASSERT_EQ(::mkfifo((piped / "downloads.lock").c_str(), 0600), 0);
    auto refused = local_server::lock::lock_downloads(piped, 100ms);
    ASSERT_FALSE(refused.has_value());
    auto* error = std::get_if<base::IoError>(&refused.error());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->to_string(), "could not lock " + (piped / "downloads.lock").string() +
                                      ": the lock file is not a regular file");
    EXPECT_EQ(error->code, std::errc::io_error);

    auto full = folder_ / "full";
    fs::create_directories(full / "downloads.lock");
    ASSERT_TRUE(base::write_new_file(full / "downloads.lock" / "kept", "x", 0600).has_value());
    refused = local_server::lock::lock_downloads(full, 100ms);
    ASSERT_FALSE(refused.has_value());
    // The result was assigned anew, so the pointer taken from the first error must be fetched
    // again.
    error = std::get_if<base::IoError>(&refused.error());
    ASSERT_NE(error, nullptr);
    // The folder is taken away only if it is empty. A recursive removal would have succeeded here
    // and deleted the file inside.
    EXPECT_EQ(error->operation, "remove");
    EXPECT_EQ(error->code, std::errc::directory_not_empty);
    EXPECT_TRUE(fs::exists(full / "downloads.lock" / "kept"));
}

TEST_F(LocalFiles, DownloadsLockIsExclusiveAcrossProcesses)
{
    auto guarded = folder_ / "server-stable";
    fs::create_directories(guarded / "downloads.lock"); // an empty folder in the way is removed
    // Two pipes order the processes: the child reports on ready once it has tried the lock, and
    // the parent lets it go through release.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t holder = ::fork();
    // The child leaves through _exit, so neither the fixture's teardown nor the rest of the test
    // runs a second time in it.
    if (holder == 0) {
        // The lock object stays in scope until _exit, which runs no destructors; the lock
        // therefore ends with the process, not through its own cleanup.
        auto held = local_server::lock::lock_downloads(guarded, 1s);
        char byte = held ? 'y' : 'n';
        ::write(ready[1], &byte, 1);
        ::read(release[0], &byte, 1); // holds the lock until the test lets go
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child has reported, so the attempt below cannot get in before the child
    // holds the lock.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    EXPECT_TRUE(fs::is_regular_file(guarded / "downloads.lock"));

    auto began = std::chrono::steady_clock::now();
    auto busy = local_server::lock::lock_downloads(guarded, 500ms);
    ASSERT_FALSE(busy.has_value());
    EXPECT_TRUE(std::holds_alternative<local_server::lock::Busy>(busy.error()));
    // Busy may only come after the whole wait; giving up at the first refusal would fail here.
    EXPECT_GE(std::chrono::steady_clock::now() - began, 500ms);

    // The holder ends within the wait: the lock is ours once its process is gone.
    ::write(release[1], "x", 1);
    // The child may still be exiting when this starts, so the call has to keep trying. The 10 s
    // are an upper bound, not the expected time.
    auto taken = local_server::lock::lock_downloads(guarded, 10s);
    EXPECT_TRUE(taken.has_value());
    int status = 0;
    ::waitpid(holder, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ::close(release[0]);
    ::close(release[1]);
}

} // namespace
