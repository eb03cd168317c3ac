// An editor that ended right after it started, as the pages show it: the open page learns it from the status answer
// its script asks for, a page drawn later shows it itself, once either way; while an editor was just started or is
// being installed the page asks again within a second.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include "core/ports/editor.h"

#include "base/locked.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The editor port as far as the pages read it: an ended start that a test puts in place, taken once.
class EndedEditor : public ports::NoEditor {
public:
    std::optional<ports::EditorEnded> take_ended() override
    {
        std::optional<ports::EditorEnded> taken;
        std::swap(taken, *ended.lock());
        return taken;
    }
    bool watching() override { return *watched.lock(); }

    base::Locked<std::optional<ports::EditorEnded>> ended{"ended"};
    base::Locked<bool> watched{"watched", false};
};

bool has(const std::string& page, std::string_view what)
{
    return page.find(what) != std::string::npos;
}

// The notice's slot and what it holds.
std::string notice_of(const std::string& page)
{
    auto at = page.find("<div data-editor-notice");
    if (at == std::string::npos)
        return {};
    auto end = page.find("</div>", at);
    // A notice in the slot: its own end comes first.
    if (page.find("<div", at + 1) < end)
        end = page.find("</div>", end + 6);
    return page.substr(at, end + 6 - at);
}

class EditorNoticeOverHttp : public testing::Test {
protected:
    std::shared_ptr<EndedEditor> editor = std::make_shared<EndedEditor>();
    test::PageServer server{{.setup = test::put_off_setup(), .editor = editor}};
    test::PageClient client{server};
};

TEST_F(EditorNoticeOverHttp, TheEndedEditorIsShownOnceWithItsOwnLineOnTheOpenPageOrTheNextOne)
{
    const std::string said = "Error: the GPU could not be opened: Software(\"llvmpipe <LLVM 15.0.6, 256 bits>\")";
    const std::string sentence = client.text("en", "launcher-editor-ended");
    for (const char* target : {"/dashboard/game/status", "/dashboard"}) {
        SCOPED_TRACE(target);
        auto before = client.get(target);
        ASSERT_EQ(before.status, 200u) << before.body.substr(0, 300);
        std::string empty = notice_of(before.body);
        EXPECT_EQ(empty, "<div data-editor-notice></div>") << "an empty slot the status answer can fill";

        *editor->ended.lock() = ports::EditorEnded{"exit code 1", said};
        auto shown = client.get(target);
        test::expect_finished_texts(shown.body);
        std::string notice = notice_of(shown.body);
        EXPECT_TRUE(has(notice, "role=\"alert\"")) << notice;
        EXPECT_TRUE(has(notice, sentence)) << notice;
        EXPECT_TRUE(has(notice, html_test::escaped(said))) << notice;
        EXPECT_FALSE(has(notice, "<LLVM")) << "the editor's words are text, never markup";
        EXPECT_EQ(notice_of(client.get(target).body), empty) << "shown once";
    }

    // Without a line of its own, the sentence alone.
    *editor->ended.lock() = ports::EditorEnded{"signal SIGSEGV", std::nullopt};
    std::string notice = notice_of(client.get("/dashboard").body);
    EXPECT_TRUE(has(notice, sentence)) << notice;
    EXPECT_FALSE(has(notice, "font-mono")) << notice;
}

TEST_F(EditorNoticeOverHttp, AJustStartedOrInstallingEditorIsAskedAfterAgainAsAnythingThatMoves)
{
    auto poll = [&] {
        auto body = client.get("/dashboard/game/status").body;
        auto at = body.find("data-poll=\"");
        return at == std::string::npos ? 0ul : std::stoul(body.substr(at + 11));
    };
    EXPECT_EQ(poll(), 30000u) << "nothing moves";
    *editor->watched.lock() = true;
    EXPECT_EQ(poll(), 3000u);
    *editor->watched.lock() = false;
    server.state().editor_installing->store(true);
    EXPECT_EQ(poll(), 3000u);
    // The slot says so, so that the note "Downloading the arena editor…" stays exactly while it is true.
    const std::string installing = "<div data-editor-notice data-editor-installing></div>";
    EXPECT_EQ(notice_of(client.get("/dashboard/game/status").body), installing);
    EXPECT_TRUE(has(client.get("/dashboard").body, installing));
    server.state().editor_installing->store(false);
    EXPECT_EQ(poll(), 30000u);
    EXPECT_EQ(notice_of(client.get("/dashboard/game/status").body), "<div data-editor-notice></div>");
}

} // namespace
