// Arenas the service holds with members of a wrong type: opened from the web service's stand-in through the
// editor's own frames, they are shown read-only with each wrong member in the problems (or refused when even their
// Id is wrong), and nothing the player does sends them back over the service's copy.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/services/backend/exit_save.h"
#include "tolvo-editor/services/files/unsaved.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/web_state_setup.h"

#include "tools/devapi/server.h"

#include "test-support/loopback_server.h"

#include "platform/tests/temp_folder.h"

#include "arena-format/json/access.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* player = "e5b7a1c3-9d2f-4e6a-8b0c-3f1d5a7e9b24"; // the stand-in's signed-in player

base::json::Value parse_value(const std::string& text)
{
    auto raw = base::json::parse(text);
    EXPECT_TRUE(raw) << text;
    return raw ? base::json::read_json_value(raw->root()).value() : base::json::Value();
}

// The player's own arena "t1" at revision 1, one the service would take a save of, with `members` written over it.
base::json::Object stored_arena(const std::string& members)
{
    base::json::Value arena = parse_value(
        std::string(R"({"Id":"t1","Map":"de_box","Name":"Typed","Format":2,"Revision":1,"Owner":")") + player +
        R"(","Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90}]},)"
        R"("Bots":[{"Id":"b1","Name":"Bot 1","Pos":{"X":200,"Y":0,"Z":0},"Yaw":180}]})");
    const base::json::Value over = parse_value("{" + members + "}");
    for (const auto& [name, value] : *over.get_if<base::json::Object>())
        arena.get_if<base::json::Object>()->insert_or_assign(name, value);
    return *arena.get_if<base::json::Object>();
}

class WrongTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto created = devapi::Server::create(DEVAPI_FIXTURES_DIR);
        ASSERT_TRUE(created) << created.error().to_string();
        service = std::move(*created);
        auto started = service->start(0);
        ASSERT_TRUE(started) << started.error().to_string();
        sign_in();
    }

    void sign_in()
    {
        // An autosave a tenth of a second after the last change: a save that could go out goes out while the
        // frames run.
        app.settings.autosave_secs = 0.1f;
        editor::backend::begin_generation(app.backend);
        editor::backend::set_handle(app.backend,
                                    editor::api::new_handle(service->origin(), "marrowfin-dev-token-rook", std::nullopt));
        contract::Me account;
        account.display_name = "Rook";
        editor::backend::set_account_state(app.backend, account, false);
    }

    void store(const base::json::Object& document) { service->add_arena_document("t1", document); }

    // Opens "t1" and runs the frames until its answer is in (a toast, or the document on show).
    void open()
    {
        editor::app::request_open(app, "t1", false);
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (!app.toast && ::arena::json::str_field(app.document.arena, "Id") != "t1" &&
               std::chrono::steady_clock::now() < end) {
            editor::app::frame(app, std::chrono::steady_clock::now(), false);
            std::this_thread::sleep_for(5ms);
        }
    }

    // An edit the player makes, as the panels make it.
    void edit()
    {
        app.document.arena.get_if<base::json::Object>()->insert_or_assign("Brief", base::json::Value("edited"));
        editor::mark_changed(app.document);
    }

    void run_frames(std::chrono::milliseconds length)
    {
        const auto end = std::chrono::steady_clock::now() + length;
        while (std::chrono::steady_clock::now() < end) {
            editor::app::frame(app, std::chrono::steady_clock::now(), false);
            std::this_thread::sleep_for(5ms);
        }
    }

    // The requests that would have written an arena: saves and creations.
    std::size_t writes() const
    {
        std::size_t n = 0;
        for (const devapi::LoggedRequest& request : service->request_log())
            n += request.method != "GET" && request.target.starts_with("/v1/arenas");
        return n;
    }

    // Refused with `toast`, and nothing written meanwhile.
    void expect_refused(const std::string& toast)
    {
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->text, toast);
        run_frames(500ms);
        EXPECT_EQ(writes(), 0u);
    }

    std::vector<std::string> problems()
    {
        editor::validate::run(app);
        std::vector<std::string> messages;
        for (const auto& problem : app.checks.problems)
            messages.push_back(problem.message);
        return messages;
    }

    std::unique_ptr<devapi::Server> service;
    platform::testing::TempFolder config;
    editor::app::App app = editor::testing::make_app({{"TOLVO_EDITOR_CONFIG", config.path().string()}});
};

struct Case {
    const char* name;
    const char* members;
    std::vector<const char*> wrong;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class WrongTypesShown : public WrongTypes, public ::testing::WithParamInterface<Case> {};

TEST_P(WrongTypesShown, OpensReadOnlyWithEachProblemAndIsNeverSaved)
{
    const Case& c = GetParam();
    const base::json::Object stored = stored_arena(c.members);
    store(stored);
    open();
    ASSERT_EQ(::arena::json::str_field(app.document.arena, "Id"), "t1") << (app.toast ? app.toast->text : "");
    ASSERT_TRUE(app.toast);
    EXPECT_NE(app.toast->text.find("read-only"), std::string::npos) << app.toast->text;

    const std::vector<std::string> listed = problems();
    for (const char* wrong : c.wrong)
        EXPECT_NE(std::find(listed.begin(), listed.end(), std::string(wrong) + "."), listed.end())
            << wrong << " is not among the problems";
    EXPECT_EQ(editor::app::save_status(app).label, "Read-only · not saved");

    // An edit goes nowhere: not by Save, not by the autosave, not at quit; the service keeps its copy as it was.
    edit();
    EXPECT_FALSE(editor::app::save_if_changed(app));
    EXPECT_FALSE(editor::backend::begin_exit_save(app.backend, app.document.arena, app.document.revision));
    run_frames(1500ms);
    EXPECT_EQ(writes(), 0u);
    EXPECT_EQ(service->request_log().back().method, "GET");
    auto held = editor::api::get_arena_document(app.backend.state().handle, "t1");
    ASSERT_TRUE(held);
    base::json::Object kept = stored;
    kept.erase("Revision");
    base::json::Value fetched = held->document;
    fetched.get_if<base::json::Object>()->erase("Revision");
    EXPECT_EQ(base::json::to_text(fetched).value(), base::json::to_text(base::json::Value(kept)).value());
}

INSTANTIATE_TEST_SUITE_P(
    Documents, WrongTypesShown,
    ::testing::Values(
        Case{"BotsAText", R"("Bots":"not a list")", {"Bots: a list was expected, not a text"}},
        Case{"PlayerAList", R"("Player":[1,2,3])", {"Player: an object was expected, not a list"}},
        Case{"ABotANumber", R"("Bots":[3])", {"Bots[0]: an object was expected, not a whole number"}},
        Case{"PositionOfTextsAndYawInWords",
             R"("Bots":[{"Id":"b1","Name":"Bot 1","Pos":{"X":"a","Y":"b","Z":"c"},"Yaw":"north"}])",
             {"Bots[0].Pos.X: a number was expected, not a text", "Bots[0].Yaw: a number was expected, not a text"}},
        Case{"VariantsAnObject",
             R"("Bots":[{"Id":"b1","Name":"Bot 1","Pos":{"X":200,"Y":0,"Z":0},"Yaw":180,"Variants":{}}])",
             {"Bots[0].Variants: a list was expected, not an object"}},
        Case{"RulesAText", R"("Rules":"x")", {"Rules: an object was expected, not a text"}},
        Case{"ABotIdANumber", R"("Bots":[{"Id":7,"Name":"Bot 1","Pos":{"X":200,"Y":0,"Z":0},"Yaw":180}])",
             {"Bots[0].Id: a text was expected, not a whole number"}},
        Case{"ASpawnPositionAList", R"("Player":{"Spawns":[{"Id":"s1","Pos":[0,0,0],"Yaw":90}]})",
             {"Player.Spawns[0].Pos: an object was expected, not a list"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(WrongTypes, AnArenaWhoseIdIsOfTheWrongTypeIsNotOpened)
{
    store(stored_arena(R"("Id":5)"));
    open();
    EXPECT_NE(::arena::json::str_field(app.document.arena, "Name"), "Typed");
    expect_refused("“Typed” isn't opened: Id: a text was expected, not a whole number.");
}

// The changes an earlier run kept on this computer, of an arena with members of a wrong type: opened read-only too,
// and what the service holds stays as it was.
TEST_F(WrongTypes, AKeptCopyOpensReadOnlyAndIsNotSent)
{
    store(stored_arena(""));
    editor::unsaved::Copy copy;
    copy.arena_id = "t1";
    copy.bound = true;
    copy.revision = 1;
    copy.written_at = 7;
    copy.document = base::json::Value(stored_arena(R"("Bots":"not a list","Brief":"kept")"));
    ASSERT_FALSE(editor::unsaved::keep(config.path(), copy));
    editor::backend::offer_unsaved_copies(app.backend, editor::unsaved::find(config.path()));
    // The copy is offered once the service's own document was read and differs from it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!app.modal && std::chrono::steady_clock::now() < deadline) {
        editor::app::frame(app, std::chrono::steady_clock::now(), false);
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(app.modal);
    const auto* offer = std::get_if<editor::app::ConfirmModal>(&*app.modal);
    ASSERT_TRUE(offer);
    ASSERT_TRUE(std::holds_alternative<editor::app::RestoreUnsaved>(offer->action));
    editor::app::restore_unsaved(app, std::get<editor::app::RestoreUnsaved>(offer->action).id);
    app.modal.reset();
    ASSERT_EQ(::arena::json::str_field(app.document.arena, "Brief"), "kept");
    ASSERT_TRUE(app.toast);
    EXPECT_NE(app.toast->text.find("read-only"), std::string::npos) << app.toast->text;
    const std::vector<std::string> listed = problems();
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Bots: a list was expected, not a text."), listed.end());
    EXPECT_EQ(editor::app::save_status(app).label, "Read-only · not saved");
    edit();
    EXPECT_FALSE(editor::app::save_if_changed(app));
    run_frames(1500ms);
    EXPECT_EQ(writes(), 0u);
}

// An import is a new arena: one with a member of a wrong type is not made, on the service or in the editor.
TEST_F(WrongTypes, AnImportedArenaWithAWrongMemberIsNotMade)
{
    base::json::Object imported = stored_arena(R"("Rules":"x")");
    imported.erase("Revision");
    imported.erase("Owner");
    imported.insert_or_assign("Id", base::json::Value("imported-1"));
    std::vector<base::json::Value> arenas;
    arenas.emplace_back(std::move(imported));
    editor::app::open_imported(app, std::move(arenas));
    EXPECT_NE(::arena::json::str_field(app.document.arena, "Id"), "imported-1");
    expect_refused("“Typed” isn't imported: Rules: an object was expected, not a text.");
}

// The same road with members the format doesn't know opens as before: editable, and the edit is saved.
TEST_F(WrongTypes, UnknownMembersOpenAsBeforeAndSave)
{
    store(stored_arena(R"("Notes":{"Any":[1,"two"]},"Extra":"kept")"));
    open();
    ASSERT_EQ(::arena::json::str_field(app.document.arena, "Id"), "t1");
    EXPECT_NE(editor::app::save_status(app).label, "Read-only · not saved");
    edit();
    EXPECT_TRUE(editor::app::save_if_changed(app));
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (writes() == 0 && std::chrono::steady_clock::now() < end)
        run_frames(20ms);
    EXPECT_EQ(writes(), 1u);
}

// The same road for an arena whose copy on the service repeats an id: the editor gives a new one, tells it, and
// counts the repaired document as the one saved (the repair goes out with the next change), not the text the
// service sent.
TEST_F(WrongTypes, AnArenaWithARepeatedIdOpensRepairedAndCountsAsSaved)
{
    base::json::Object stored = stored_arena("");
    auto bots = parse_value(R"([{"Id":"b1","Name":"Bot 1","Pos":{"X":200,"Y":0,"Z":0},"Yaw":180},
                                {"Id":"b1","Name":"Bot 2","Pos":{"X":300,"Y":0,"Z":0},"Yaw":180}])");
    stored.insert_or_assign("Bots", std::move(bots));
    store(stored);
    open();
    ASSERT_EQ(::arena::json::str_field(app.document.arena, "Id"), "t1") << (app.toast ? app.toast->text : "");
    ASSERT_TRUE(app.toast);
    EXPECT_NE(app.toast->text.find("missing or repeated ids"), std::string::npos) << app.toast->text;
    EXPECT_EQ(editor::app::save_status(app).label, "Saved · r1");
    EXPECT_FALSE(editor::app::save_if_changed(app));
    run_frames(500ms);
    EXPECT_EQ(writes(), 0u);
}

// A number too large for a double (1e309) where the format reads a number, in the service's answer: the general value
// holds null there, so the arena is read-only as before, and what it is said to hold is the number it holds. A null
// written as such is still told as null. An Id written so is no text either, and the arena is not opened.
TEST(WrongTypesOfTheText, ANumberTooLargeForADoubleIsToldAsOneNotAsNull)
{
    struct Case {
        const char* name;
        const char* id;
        const char* x;
        std::string toast;
    };
    const std::string read_only = "“Typed” is shown read-only, and nothing of it is saved: ";
    const Case cases[] = {
        {"too large", R"("t1")", "1e309", read_only + "Bots[2].Pos.X: a number that is not finite can't be stored."},
        {"too large below zero", R"("t1")", "-1e400",
         read_only + "Bots[2].Pos.X: a number that is not finite can't be stored."},
        {"null", R"("t1")", "null", read_only + "Bots[2].Pos.X: a number was expected, not null."},
        {"the arena's id", "1e309", "0",
         "“Typed” isn't opened: Id: a text was expected, not a number too large for a double."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bot = R"({"Id":"b1","Name":"Bot 1","Pos":{"X":200,"Y":0,"Z":0},"Yaw":180},)";
        const std::string document =
            R"({"Id":)" + std::string(c.id) + R"(,"Map":"de_box","Name":"Typed","Format":2,"Revision":1,)"
            R"("Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90}]},"Bots":[)" + bot + bot +
            R"({"Id":"b3","Pos":{"X":)" + c.x + R"(,"Y":0,"Z":0},"Yaw":180}]})";
        test_support::LoopbackServer service([&](const test_support::RecordedRequest& request) {
            if (request.method == "GET" && request.target.starts_with("/v1/arenas/t1"))
                return test_support::http_answer(200, {"Content-Type: application/json", "ETag: \"1\""}, document);
            return test_support::http_answer(
                404, {"Content-Type: application/problem+json"},
                R"({"type":"about:blank","title":"Not Found","status":404,"code":"not_found"})");
        });
        platform::testing::TempFolder config;
        editor::app::App app = editor::testing::make_app({{"TOLVO_EDITOR_CONFIG", config.path().string()}});
        editor::backend::begin_generation(app.backend);
        editor::backend::set_handle(app.backend, editor::api::new_handle(service.base_url(), "token", std::nullopt));
        contract::Me account;
        account.display_name = "Nova";
        editor::backend::set_account_state(app.backend, account, false);
        editor::app::request_open(app, "t1", false);
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (!app.toast && std::chrono::steady_clock::now() < end) {
            editor::app::frame(app, std::chrono::steady_clock::now(), false);
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->text, c.toast);
        if (std::string_view(c.id) != R"("t1")") {
            EXPECT_NE(::arena::json::str_field(app.document.arena, "Name"), "Typed");
            continue;
        }
        ASSERT_EQ(::arena::json::str_field(app.document.arena, "Id"), "t1");
        editor::validate::run(app);
        std::vector<std::string> listed;
        for (const auto& problem : app.checks.problems)
            listed.push_back(problem.message);
        // The toast names the first of them, with its full stop.
        EXPECT_NE(std::find(listed.begin(), listed.end(), c.toast.substr(read_only.size())), listed.end());
        EXPECT_EQ(editor::app::save_status(app).label, "Read-only · not saved");
    }
}

} // namespace
