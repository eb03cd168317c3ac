// Entry tasks against the web API stand-in: the document fetched and kept with its entity tag, a 304 for the kept
// revision, and what 401, 404, a server failure and a broken body leave in the registry.
#include "core/showcase/entry_task.h"

#include "core/showcase/cache_folders.h"

#include "tools/devapi/server.h"

#include "contract/client/api_client.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace showcase;

const std::string arena_id = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";

class DrawingPort : public ports::RenderHelper {
public:
    std::optional<std::uint32_t> renderer_version() override { return 8; }
    std::unique_ptr<ports::HelperProcess> spawn_helper() override { return nullptr; }
};

class EntryTasks : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_ = temp_.path();
        fs::create_directories(data_);
        api_ = devapi::Server::create(DEVAPI_FIXTURES_DIR).value();
        api_->start(0).value();
        // The client takes its address from the server, so the server has to be started first.
        client_ = std::make_shared<const contract::client::ApiClient>(
            contract::client::new_launcher_client(api_->origin(), "1.0.0").value());
        showcase_ = new_showcase(std::make_shared<DrawingPort>(), std::make_shared<ports::NoGameWatch>(), data_);
        context_.context.bearer_token = "marrowfin-dev-token";
        // The digest is simply set, not computed from the token. Registry records are keyed by it,
        // so a test plays another session by filling in another number, with the same token.
        context_.token_digest.fill(1);
    }
    void TearDown() override
    {
        // The server stops before the folder goes, because the last test serves its fixtures from
        // inside that folder.
        api_->stop();
        fs::remove_all(data_);
    }
    // Passes the fixture's fixed instant as the current time, so retry times can be predicted
    // exactly.
    EntryOutcome run(FetchMode mode = FetchMode::Background)
    {
        return entry_task(*showcase_, *client_, arena_id, context_, started_, mode);
    }
    // Gives nothing both when no request was made and when the last one lacked the header. The
    // value is copied out because the pointer refers into the local log, which ends with this
    // method.
    std::optional<std::string> if_none_match_of_last()
    {
        auto log = api_->request_log();
        if (log.empty())
            return std::nullopt;
        const std::string* value = devapi::find_header(log.back().headers, "if-none-match");
        return value ? std::optional(*value) : std::nullopt;
    }

    test_support::TempFolder temp_{"showcase-entry"};
    fs::path data_;
    std::unique_ptr<devapi::Server> api_;
    std::shared_ptr<const contract::client::ApiClient> client_;
    std::shared_ptr<Showcase> showcase_;
    web::DigestedContext context_;
    // Read once per test; equality checks such as started_ + 30s hold only because every task is
    // given this instant or a fixed offset from it.
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

TEST_F(EntryTasks, AFetchedDocumentIsKeptAndThenConfirmedByItsTag)
{
    auto first = run();
    auto* kept = std::get_if<documents::Shared>(&first);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ((*kept)->revision, 7);
    EXPECT_TRUE(fs::exists(cache::document_file(*showcase_->folder(), arena_id, 7)));
    EXPECT_TRUE(is_readable(*showcase_, context_.token_digest, arena_id));

    auto second = run();
    ASSERT_TRUE(std::holds_alternative<documents::Shared>(second));
    // The quotes belong to the entity tag, so revision 7 is sent as "7" with them. A 304 carries
    // no document, so what the second run returns is the copy kept by the first.
    EXPECT_EQ(if_none_match_of_last(), "\"7\"");
    auto lock = showcase_->lock_registry();
    EXPECT_TRUE(showcase_->registry().keeping.contains(arena_id));
}

TEST_F(EntryTasks, EachRefusalLeavesItsRecord)
{
    struct Case {
        const char* name;
        devapi::FailureKind kind;
        FetchMiss miss;
        std::optional<std::string> body = std::nullopt;
    };
    // An answer that came and cannot be read is no outage: asking again soon gives the same answer.
    const Case cases[] = {
        {"401", devapi::FailureKind::unauthorized, FetchMiss::Refused},
        {"404", devapi::FailureKind::not_found, FetchMiss::Gone},
        {"502", devapi::FailureKind::bad_gateway, FetchMiss::Failed},
        {"broken body", devapi::FailureKind::malformed_body, FetchMiss::Unreadable},
        {"nested 100000 deep", devapi::FailureKind::malformed_body, FetchMiss::Unreadable,
         std::string(100'000, '[') + std::string(100'000, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new showcase gives each case an empty registry, so a record found afterwards comes
        // from this case and not the one before.
        showcase_ = new_showcase(std::make_shared<DrawingPort>(), std::make_shared<ports::NoGameWatch>(), data_);
        // The session must already have seen the arena: otherwise the lookup in readable below
        // would throw, and there would be nothing for a 404 to take away.
        note_readable(*showcase_, context_.token_digest, arena_id);
        // Clears the previous case's rule so that only the one added below decides the answer.
        api_->clear_failures();
        devapi::FailureRule rule;
        rule.kind = c.kind;
        rule.path = "v1/arenas/{arena}";
        rule.body = c.body;
        ASSERT_TRUE(api_->inject_failure(rule));
        auto outcome = run();
        ASSERT_TRUE(std::holds_alternative<FetchMiss>(outcome));
        EXPECT_EQ(std::get<FetchMiss>(outcome), c.miss);
        auto lock = showcase_->lock_registry();
        const Registry& registry = showcase_->registry();
        EXPECT_EQ(registry.refused.contains(context_.token_digest), c.miss == FetchMiss::Refused);
        EXPECT_EQ(registry.gone.contains({context_.token_digest, arena_id}), c.miss == FetchMiss::Gone);
        // Only a 404 withdraws the arena from the session. The session's own entry has to remain
        // even then, since at() throws on a missing key.
        EXPECT_EQ(registry.readable.at(context_.token_digest).contains(arena_id), c.miss != FetchMiss::Gone);
        EXPECT_EQ(registry.unreadable.contains({context_.token_digest, arena_id}), c.miss == FetchMiss::Unreadable);
        // A failed or unreadable answer sets a time for the next attempt, 30 seconds on; a refusal
        // or a missing arena sets none.
        const bool retried = c.miss == FetchMiss::Failed || c.miss == FetchMiss::Unreadable;
        EXPECT_EQ(registry.retry_after.contains(arena_id), retried);
        if (retried) {
            EXPECT_EQ(registry.retry_after.at(arena_id), started_ + 30s);
        }
    }
}

TEST_F(EntryTasks, AFailureServesTheKeptCopyOnlyToASessionThatSawTheArena)
{
    // This first success both keeps the document and records that the session may read it; the
    // fallback below needs both.
    ASSERT_TRUE(std::holds_alternative<documents::Shared>(run()));
    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::bad_gateway;
    ASSERT_TRUE(api_->inject_failure(rule));
    EXPECT_TRUE(std::holds_alternative<documents::Shared>(run()));

    // The stranger uses the same showcase, where the document is kept, and differs only in its
    // digest. It gets the failure, so a kept copy is never handed to a session on the strength of
    // another one's access.
    web::DigestedContext stranger = context_;
    stranger.token_digest.fill(2);
    auto outcome = entry_task(*showcase_, *client_, arena_id, stranger, started_, FetchMode::Background);
    ASSERT_TRUE(std::holds_alternative<FetchMiss>(outcome));
    EXPECT_EQ(std::get<FetchMiss>(outcome), FetchMiss::Failed);
}

TEST_F(EntryTasks, OneTaskPerSessionAndArenaAndNoneBeforeTheRetryInstant)
{
    std::vector<std::function<void()>> spawned;
    // Collects the work without running it, so the first task is still in flight when the second
    // request for it arrives.
    Spawn later = [&](std::function<void()> work) { spawned.push_back(std::move(work)); };
    StartItem ask{arena_id, 7};
    start_entry_task(showcase_, client_, context_, ask, started_, later);
    start_entry_task(showcase_, client_, context_, ask, started_, later);
    ASSERT_EQ(spawned.size(), 1u);
    web::DigestedContext other = context_;
    // Tasks are told apart by session as well as arena, so a different digest gets a task of its
    // own for the same arena.
    other.token_digest.fill(3);
    start_entry_task(showcase_, client_, other, ask, started_, later);
    EXPECT_EQ(spawned.size(), 2u);
    for (auto& work : spawned)
        work();
    {
        auto lock = showcase_->lock_registry();
        EXPECT_TRUE(showcase_->registry().in_flight.empty());
        EXPECT_EQ(showcase_->registry().asked_revision.at(arena_id), 7);
        // The fetches succeeded and left no retry time to test against, so one is set by hand
        // under the lock.
        showcase_->registry().retry_after[arena_id] = started_ + 30s;
    }
    spawned.clear();
    start_entry_task(showcase_, client_, context_, ask, started_ + 29s, later);
    EXPECT_TRUE(spawned.empty());
    // The retry instant itself counts as due: 29 seconds in, nothing starts, and at exactly 30 a
    // task does.
    start_entry_task(showcase_, client_, context_, ask, started_ + 30s, later);
    EXPECT_EQ(spawned.size(), 1u);
    // Run to its end here so that no task is left in flight when the test finishes.
    spawned[0]();
}

// A document whose ids run on for thousands of letters (the service's answer may be 64 MB of them): what the
// showcase keeps of it, in memory and in its folder for the render helper, is its texts as the arena's readers keep
// them, not the answer's whole text, which three fetches at once took the launcher to within some tens of MB of its
// ceiling with.
TEST_F(EntryTasks, AFetchedDocumentIsKeptWithItsTextsAsTheReadersKeepThem)
{
    // The test works on a copy because it overwrites a fixture that the other tests read.
    const fs::path fixtures = data_ / "fixtures";
    fs::copy(DEVAPI_FIXTURES_DIR, fixtures, fs::copy_options::recursive);
    std::string document = R"({"Id":")" + arena_id + R"(","Map":"de_mirage","Name":"N","Format":2,"Revision":7,"Bots":[)";
    for (int bot = 0; bot < 1'000; ++bot) {
        // Each id is b, the number and padding, 7,900 letters in all: for bot 42, 1 + 2 + 7,897.
        // With the number in front, the ids still differ after their ends are cut off.
        const std::string number = std::to_string(bot);
        document += std::string(bot ? "," : "") + R"({"Id":"b)" + number + std::string(7'899 - number.size(), 'x') +
                    R"(","Pos":{"X":0,"Y":0,"Z":0}})";
    }
    document += "]}";
    const fs::path file = fixtures / "training" / "arena-documents" / (arena_id + ".json");
    // The copy takes over the permissions of the source, which may be read-only; without this the
    // write could fail.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << document;
    // The old server still serves the original fixtures, so it is replaced, and the client is
    // rebuilt because it was made for the old address.
    api_->stop();
    api_ = devapi::Server::create(fixtures).value();
    api_->start(0).value();
    client_ = std::make_shared<const contract::client::ApiClient>(
        contract::client::new_launcher_client(api_->origin(), "1.0.0").value());

    auto outcome = run();
    auto* kept = std::get_if<documents::Shared>(&outcome);
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE((*kept)->arena.bots);
    // Shortening the ids must not drop or merge bots, so all 1,000 are still expected.
    EXPECT_EQ((*kept)->arena.bots->size(), 1'000u);
    const fs::path kept_file = cache::document_file(*showcase_->folder(), arena_id, 7);
    ASSERT_TRUE(fs::exists(kept_file));
    // Each id at most what a text keeps (1,024 characters) and the rest of its bot: some 1.1 MB of the answer's 7.9.
    EXPECT_LT(fs::file_size(kept_file), document.size() / 4) << "of " << document.size();
    // The same bound, a little under 2 MB, applies to the size counted for the document in memory,
    // so shortening the file alone would not be enough.
    EXPECT_LT((*kept)->text_bytes, document.size() / 4);
}

} // namespace
