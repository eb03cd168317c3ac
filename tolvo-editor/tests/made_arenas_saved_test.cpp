// Every arena the editor makes is taken by the service: created through the editor's own calls on the web API's
// stand-in (which refuses what the service's strict reader refuses), fetched back the way the editor opens it, and
// the stored document read by the strict reader again.
#include "tolvo-editor/document/tests/made_arenas.h"
#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/services/api/calls.h"

#include "tools/devapi/server.h"
#include "arena-format/document.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

namespace {

TEST(MadeArenasSaved, TheServiceTakesEveryArenaTheEditorMakes)
{
    auto created = devapi::Server::create(DEVAPI_FIXTURES_DIR);
    ASSERT_TRUE(created) << created.error().to_string();
    std::unique_ptr<devapi::Server> service = std::move(*created);
    auto started = service->start(0);
    ASSERT_TRUE(started) << started.error().to_string();
    const auto handle = editor::api::new_handle(service->origin(), "marrowfin-dev-token", std::nullopt);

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

} // namespace
