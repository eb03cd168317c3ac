// The launcher's training pages show every arena the editor makes: each is created on the web API's stand-in with
// the call the editor makes, under the player's session, and its arena page then opens as one of the player's own.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "tolvo-editor/document/tests/made_arenas.h"

#include "contract/client/arenas.h"
#include "arena-format/json/access.h"
#include "html/tests/escaped.h"

#include <gtest/gtest.h>

namespace {

TEST(MadeArenasOnTheTrainingPages, EachOpensOnItsArenaPage)
{
    test::PageServer server{{nullptr, test::put_off_setup()}};
    test::PageClient client{server};
    state::set_locale(server.state(), "en");
    auto editor = contract::client::new_client(
        server.api().origin(), contract::client::ApplicationIdentity{contract::client::ClientApp::editor, "1.4.0"});
    ASSERT_TRUE(editor) << editor.error().to_string();
    contract::client::RequestContext session;
    session.bearer_token = "marrowfin-dev-token";

    for (const editor::test::MadeArena& made : editor::test::made_arenas()) {
        SCOPED_TRACE(made.name);
        auto saved = contract::client::arenas::create_arena(*editor, session, made.arena);
        if (!saved) {
            ADD_FAILURE() << saved.error().to_string();
            continue;
        }
        auto page = client.get("/dashboard/arenas/" + saved->id);
        ASSERT_EQ(page.status, 200u) << page.body.substr(0, 300);
        test::expect_finished_texts(page.body);
        const std::string name(arena::json::str_field(made.arena, "Name"));
        EXPECT_NE(page.body.find(html_test::escaped(name)), std::string::npos) << name;
        EXPECT_NE(page.body.find(client.text("en", "arena-yours")), std::string::npos);
        EXPECT_NE(page.body.find("data-edit-arena"), std::string::npos);
    }
}

} // namespace
