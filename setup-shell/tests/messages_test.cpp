// The JSON the page and the shell exchange, both ways.
#include "setup-shell/messages.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

namespace {

using namespace setup;
using namespace setup::shell;
namespace s = setup::screens;

// The parser is told to let repeated names through, so a repeated member reaches
// read_start_request and is judged there, as the row "Twice" needs. Text that is not JSON comes
// back as an error too, so a row that expects a refusal must hold well-formed JSON to test the
// reader and not the parser.
base::Result<StartRequest, std::string> request_of(std::string_view text)
{
    auto doc = base::json::parse(text, {.duplicates = base::json::DuplicateNames::allow});
    if (!doc)
        return base::unexpected(std::string("not JSON"));
    return read_start_request(doc->root());
}

TEST(SetupMessages, StartRequestsTable)
{
    // An empty request means the text must be refused; a filled one must be equal in all its
    // members.
    struct Case {
        std::string name;
        std::string text;
        std::optional<StartRequest> request;
    };
    // The first row spells out what missing members become: no folder, shortcut and editor wanted,
    // no purge. The array form gives the members by position, as operation, folder, shortcut,
    // editor, purge, and a short array leaves the rest at those values: ["install","/y",false]
    // turns off the shortcut but keeps the editor. A sixth element is refused, while an unknown
    // member of an object is ignored.
    const Case cases[] = {
        {"OnlyOperation", R"({"operation":"uninstall"})", StartRequest{Operation::Uninstall, std::nullopt, true, true, false}},
        {"AllMembers", R"({"purge":true,"editor":false,"desktopShortcut":false,"folder":"/x","operation":"install"})",
         StartRequest{Operation::Install, "/x", false, false, true}},
        {"UnknownMemberIgnored", R"({"operation":"repair","colour":1})", StartRequest{Operation::Repair}},
        {"NullFolder", R"({"operation":"install","folder":null})", StartRequest{Operation::Install}},
        {"ArrayForm", R"(["install","/y",false])", StartRequest{Operation::Install, "/y", false, true, false}},
        {"PurgeAsString", R"({"operation":"uninstall","purge":"yes"})", std::nullopt},
        {"FolderAsNumber", R"({"operation":"install","folder":3})", std::nullopt},
        {"Twice", R"({"operation":"install","operation":"update"})", std::nullopt},
        {"SnakeCaseIsAnotherMember", R"({"operation":"install","desktop_shortcut":false})", StartRequest{Operation::Install}},
        {"NoOperation", R"({"folder":"/x"})", std::nullopt},
        {"UnknownOperation", R"({"operation":"Install"})", std::nullopt},
        {"EmptyArray", R"([])", std::nullopt},
        {"LongArray", R"(["install",null,true,true,false,1])", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = request_of(c.text);
        if (c.request) {
            // Stops the test before the empty result is read in the next step; the rows after it
            // are then not run.
            ASSERT_TRUE(read.has_value()) << read.error();
            EXPECT_EQ(*read, *c.request);
        } else {
            EXPECT_FALSE(read.has_value());
        }
    }
}

TEST(SetupMessages, EventsMatchTheirExactNames)
{
    // The parse result is used unchecked, so each text must be valid JSON; a name therefore
    // carries its own quotes inside the C++ string.
    auto event = [](std::string_view text) {
        auto doc = base::json::parse(text);
        return read_ui_event(doc->root());
    };
    EXPECT_EQ(event("\"next\"").value(), UiEvent::Next);
    EXPECT_EQ(event("\"ask_uninstall\"").value(), UiEvent::AskUninstall);
    EXPECT_FALSE(event("\"Next\"").has_value());
    EXPECT_FALSE(event("1").has_value());
}

TEST(SetupMessages, ScreensErrorsAndUpdatesAsJson)
{
    // A screen holds the one to go back to, which is written out in full inside it; the innermost
    // screen ends the chain with a null "back".
    Screen deep{s::Failed{InstallerFailed{1}, Operation::Install, BackScreen(Screen{s::ConfirmUninstall{}})}};
    // These comparisons are of whole texts, so the order of members, the missing spaces and a
    // written null all count.
    EXPECT_EQ(text_of(to_json(deep)),
              R"({"screen":"failed","error":{"kind":"installer_failed","code":1},"retry":"install","back":{"screen":"confirm_uninstall","back":null}})");
    EXPECT_EQ(text_of(to_json(SetupError(Io{}))), R"({"kind":"io"})");
    EXPECT_EQ(text_of(to_json(SetupError(UninstallFailed{-1}))), R"({"kind":"uninstall_failed","code":-1})");
    EXPECT_EQ(text_of(to_json(SetupError(NoSpace{5}))), R"({"kind":"no_space","missing_bytes":5})");
    EXPECT_EQ(text_of(to_json(SetupError(TakeoverLeft{"/old"}))), R"({"kind":"takeover_left","folder":"/old"})");
    EXPECT_EQ(text_of(to_json(SetupError(EditorNotPlaced{"0.3.0", EditorNotPlaced::Cause::DiskFull}))),
              R"({"kind":"editor_not_placed","launcher_version":"0.3.0","cause":"disk_full"})");
    EXPECT_EQ(text_of(to_json(Update(ProgressUpdate{0.5, "Copying files…", std::nullopt}))),
              R"({"type":"progress","target":0.5,"phase_text":"Copying files…","eta_text":null})");
    EXPECT_EQ(text_of(to_json(Update(ViewUpdate{View{Screen{s::AppRunning{Operation::Update, BackScreen(Screen{s::Manage{Relation::Newer}})}}, {{"a", "b"}}}}))),
              R"({"type":"view","screen":{"screen":"app_running","then":"update","back":{"screen":"manage","relation":"newer"}},"texts":{"a":"b"}})");

    FolderReply reply{FolderCheck{"/x/tolvo", true, std::nullopt, FolderNoSpace{7}}, {{"folder-space", "Needs 1 MB"}}};
    EXPECT_EQ(text_of(*to_json(reply)),
              R"({"check":{"path":"/x/tolvo","appended":true,"free_bytes":null,"problem":{"kind":"no_space","missing_bytes":7}},"texts":{"folder-space":"Needs 1 MB"}})");
    // The byte 0xff cannot occur in UTF-8. A folder reply with such a path gives an error instead
    // of JSON.
    FolderReply bad{FolderCheck{std::filesystem::path(std::string("/x/\xff")), false, 1, std::nullopt}, {}};
    EXPECT_EQ(to_json(bad).error(), "path contains invalid UTF-8 characters");
}

} // namespace
