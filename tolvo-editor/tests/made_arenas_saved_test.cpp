// Every arena the editor makes is taken by the service: created through the editor's own calls on the web API's
// stand-in (which refuses what the service's strict reader refuses), fetched back the way the editor opens it, and
// the stored document read by the strict reader again; and an arena staff took down is published again only once
// the editor has saved a new revision of it.
#include "tolvo-editor/document/tests/made_arenas.h"
#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/services/api/calls.h"

#include "tools/devapi/server.h"
#include "test-support/loopback_client.h"
#include "arena-format/document.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

namespace {

// The service stand-in on a port of its own, and the editor's handle on it, signed in with the stand-in's token.
class MadeArenasSaved : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto created = devapi::Server::create(DEVAPI_FIXTURES_DIR);
        ASSERT_TRUE(created) << created.error().to_string();
        service = std::move(*created);
        auto started = service->start(0);
        ASSERT_TRUE(started) << started.error().to_string();
        handle = editor::api::new_handle(service->origin(), "marrowfin-dev-token", std::nullopt);
    }

    std::unique_ptr<devapi::Server> service;
    editor::api::ApiHandle handle;
};

TEST_F(MadeArenasSaved, TheServiceTakesEveryArenaTheEditorMakes)
{
    for (const editor::test::MadeArena& made : editor::test::made_arenas()) {
        SCOPED_TRACE(made.name);
        auto saved = editor::api::create_with_flights(handle, made.arena);
        if (!saved) {
            std::string reasons;
            if (saved.error().details)
                for (const std::string& reason : saved.error().details->errors)
                    reasons += "\n" + reason;
            ADD_FAILURE() << saved.error().status << " " << saved.error().code << reasons;
            continue;
        }
        auto fetched = editor::api::get_arena_document(handle, saved->id);
        ASSERT_TRUE(fetched) << fetched.error().message;
        EXPECT_EQ(fetched->revision, 1);
        auto read = arena::read_document(base::json::to_text(fetched->document).value());
        ASSERT_TRUE(read) << read.error().front();
        EXPECT_EQ(read->revision, saved->rules_revision);
    }
}

TEST_F(MadeArenasSaved, AnArenaStaffTookDownIsPublishedAgainOnlyAfterASave)
{
    const auto made = editor::test::made_arenas();
    ASSERT_FALSE(made.empty());
    auto saved = editor::api::create_with_flights(handle, made.front().arena);
    ASSERT_TRUE(saved) << saved.error().status << " " << saved.error().code;
    ASSERT_TRUE(editor::api::set_published(handle, saved->id, true));
    // Staff take it down through the stand-in's control path.
    auto control = test_support::exchange_on_loopback(
        service->port(), "POST /_control/arenas/" + saved->id + "/changes-required HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                         "Content-Length: 0\r\nConnection: close\r\n\r\n");
    ASSERT_TRUE(control && control->starts_with("HTTP/1.1 204")) << control.value_or("nothing listens");

    auto refused = editor::api::set_published(handle, saved->id, true);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().status, 409);
    EXPECT_EQ(refused.error().code, "arena.changes_required");
    EXPECT_EQ(editor::api::problem_message(refused.error()),
              "Staff unpublished this revision of the arena: change the arena and save it, then publish it again.");

    auto fetched = editor::api::get_arena_document(handle, saved->id);
    ASSERT_TRUE(fetched) << fetched.error().message;
    auto resaved = editor::api::save_arena(handle, saved->id, saved->revision, fetched->document);
    ASSERT_TRUE(resaved) << resaved.error().status << " " << resaved.error().code;
    auto published = editor::api::set_published(handle, saved->id, true);
    ASSERT_TRUE(published) << published.error().status << " " << published.error().code;
    EXPECT_EQ(published->visibility, contract::Visibility::published);
    EXPECT_FALSE(published->changes_required);
}

} // namespace
