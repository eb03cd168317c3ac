// A save hands its request thread the open arena in shared pieces: the undo history's snapshot of the document when
// it is the document as it stands (only its lists of pieces copied on the GUI thread), else one made against a
// snapshot near it, copying only what changed since. What goes out must be what a copy of the whole document would
// have sent, byte for byte.
#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/services/api/handle.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/exit_save.h"
#include "tolvo-editor/services/backend/save_snapshot.h"
#include "tolvo-editor/tests/web_state_setup.h"
#include "tolvo-editor/document/document.h"

#include "base/json/writer.h"
#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;

Object object_of(std::vector<Object::Member> members) { return Object(std::move(members)); }

// A bot with what the editor derives for it (its offset bound, a compiled motion) beside a recorded variant.
Value bot(int i)
{
    Array ticks;
    for (int tick = 0; tick < 8; ++tick)
        ticks.push_back(Value(Array{Value(i + tick * 1.5), Value(-0.25 * tick), Value(0.0)}));
    const Value recipe_variant = object_of({{"Id", Value("v" + std::to_string(i))},
                                            {"Recipe", object_of({{"Kind", Value("Hold")}})},
                                            {"Motion", object_of({{"Path", Value(std::move(ticks))}})}});
    const Value recorded_variant =
        object_of({{"Id", Value("r" + std::to_string(i))},
                   {"Frames", Value(Array{Value(Array{Value(1.0), Value(2.5)}), Value(Array{})})},
                   {"Motion", object_of({{"Steps", Value(Array{})}})}});
    return object_of({{"Id", Value("b" + std::to_string(i))},
                      {"Pos", object_of({{"X", Value(i * 16.0)}, {"Y", Value(-3.5)}, {"Z", Value(0.0)}})},
                      {"Yaw", Value(std::int64_t{-90})},
                      {"Randomness", object_of({{"Spread", Value(0.1)}, {"OffsetMax", Value(std::uint64_t{12})}})},
                      {"Variants", Value(Array{recipe_variant, recorded_variant})}});
}

// Every kind of member a document holds, the service's own members among them, and `bots` bots.
Value arena_of(int bots)
{
    Array list;
    for (int i = 0; i < bots; ++i)
        list.push_back(bot(i));
    return object_of(
        {{"Revision", Value(std::uint64_t{7})},
         {"Id", Value("a1")},
         {"Format", Value(std::uint64_t{2})},
         {"Name", Value("Quotes \" \\ slash, tab\t, line\n, \x01, é 漢 😀")},
         {"Owner", Value("someone")},
         {"Player", object_of({{"Spawns", Value(Array{object_of({{"Pos", object_of({{"X", Value(0.0)},
                                                                                    {"Y", Value(0.0)},
                                                                                    {"Z", Value(64.0)}})},
                                                                  {"Yaw", Value(0.0)}})})}})},
         {"Bots", Value(std::move(list))},
         {"Zeduvas", Value(Array{object_of({{"Id", Value("z1")}, {"StandPos", Value(Array{})}})})},
         {"Numbers", Value(Array{Value(std::numeric_limits<std::uint64_t>::max()),
                                 Value(std::numeric_limits<std::int64_t>::min()), Value(2.0), Value(-0.0),
                                 Value(1e300), Value(5e-324), Value(0.1)})},
         {"Flags", Value(Array{Value(true), Value(false), Value(nullptr)})},
         {"Empty", object_of({{"List", Value(Array{})}, {"Object", Value(Object{})}})},
         {"Tags", Value(Array{Value("a"), Value("b")})},
         {"RulesRevision", Value("r9")}});
}

std::string text(const Value& value) { return base::json::to_text(value).value(); }

Array& bots_of(Value& arena) { return *arena.get_if<Object>()->find("Bots")->get_if<Array>(); }

Object& member_object(Value& value, std::string_view name)
{
    return *value.get_if<Object>()->find(name)->get_if<Object>();
}

// Each edit, made between two snapshots, must be in the second one, however little of it is copied.
TEST(SavePieces, TheDocumentPutTogetherIsTheDocumentAfterEveryEdit)
{
    struct Case {
        const char* edit;
        std::function<void(Value&)> apply;
        std::size_t at_most_copied;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Value&) {}, 0},
        // The members outside the collections are one piece, the service's own among them.
        {"a service member only", [](Value& a) { a.get_if<Object>()->insert_or_assign("Revision", Value(8)); }, 1},
        {"one bot moved",
         [](Value& a) { member_object(bots_of(a)[3], "Pos").insert_or_assign("X", Value(1.25)); }, 1},
        // The same under ==, but not the same text.
        {"a zero's sign", [](Value& a) { member_object(bots_of(a)[5], "Pos").insert_or_assign("Z", Value(-0.0)); },
         1},
        {"a whole double made an integer",
         [](Value& a) { member_object(bots_of(a)[6], "Pos").insert_or_assign("Z", Value(std::uint64_t{0})); }, 1},
        {"members of a bot reordered",
         [](Value& a) {
             Object& members = *bots_of(a)[2].get_if<Object>();
             Value yaw = *members.find("Yaw");
             members.erase("Yaw");
             members.insert_or_assign("Yaw", std::move(yaw));
         },
         1},
        {"a derived motion recompiled",
         [](Value& a) {
             Value& variant = (*bots_of(a)[4].get_if<Object>()->find("Variants")->get_if<Array>())[0];
             variant.get_if<Object>()->insert_or_assign("Motion", object_of({{"Path", Value(Array{})}}));
         },
         1},
        {"the first bot removed", [](Value& a) { bots_of(a).erase(bots_of(a).begin()); }, 0},
        {"a bot put in first", [](Value& a) { bots_of(a).insert(bots_of(a).begin(), bot(1000)); }, 1},
        {"a bot put in twice over",
         [](Value& a) { bots_of(a).push_back(bots_of(a)[1]); }, 0},
        {"a member that was a list is an object",
         [](Value& a) { a.get_if<Object>()->insert_or_assign("Tags", object_of({{"a", Value(1)}})); }, 1},
        {"a member added and one removed",
         [](Value& a) {
             a.get_if<Object>()->insert_or_assign("Brief", Value("new"));
             a.get_if<Object>()->erase("Flags");
         },
         1},
        {"a collection emptied", [](Value& a) { bots_of(a).clear(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        Value arena = arena_of(40);
        const editor::backend::SaveSnapshot before = editor::backend::take_save_snapshot(arena, nullptr, nullptr);
        c.apply(arena);
        std::size_t copied = 0;
        const editor::backend::SaveSnapshot after =
            editor::backend::take_save_snapshot(arena, nullptr, &before, &copied);
        EXPECT_EQ(text(editor::backend::snapshot_document(after)),
                  text(editor::backend::without_service_members(arena)));
        EXPECT_LE(copied, c.at_most_copied);
    }
    // An arena that is no object goes as it is.
    const Value list(Array{Value(1), Value("x")});
    EXPECT_EQ(text(editor::backend::snapshot_document(editor::backend::take_save_snapshot(list, nullptr, nullptr))),
              text(list));
}

// The service's answer to every save: taken, at revision 2.
test_support::CannedAnswer saved_answer(const RecordedRequest&)
{
    return http_answer(200, {"Content-Type: application/json"},
                       R"({"id":"a1","revision":2,"rules_revision":"r9","warnings":[]})");
}

// The writes the server took, each as its request line and body.
std::vector<std::string> write_bodies(const LoopbackServer& server)
{
    std::vector<std::string> bodies;
    for (const RecordedRequest& request : server.requests())
        if (request.method != "GET")
            bodies.push_back(request.method + " " + request.target + " " + request.body);
    return bodies;
}

// The writes the server took after its first `before`.
std::vector<std::string> writes_since(const LoopbackServer& server, std::size_t before)
{
    const std::vector<std::string> bodies = write_bodies(server);
    return std::vector<std::string>(bodies.begin() + static_cast<std::ptrdiff_t>(std::min(before, bodies.size())),
                                    bodies.end());
}

// Whole bodies are too long to read in a failure: the request lines, each body's length and where it first differs.
void expect_same_writes(const std::vector<std::string>& sent, const std::vector<std::string>& expected)
{
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (sent[i] == expected[i])
            continue;
        const auto differ = std::mismatch(sent[i].begin(), sent[i].end(), expected[i].begin(), expected[i].end());
        const auto at = static_cast<std::size_t>(differ.first - sent[i].begin());
        ADD_FAILURE() << "write " << i << " (" << sent[i].substr(0, sent[i].find(' ', sent[i].find(' ') + 1))
                      << ", " << sent[i].size() << " bytes against " << expected[i].size() << ") differs from byte "
                      << at << ": " << sent[i].substr(at, 60) << " | " << expected[i].substr(at, 60);
    }
}

bool wait_until(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The saves that a whole copy of the document sends, made straight with the calls.
std::vector<std::string> sent_by_whole_copy(const Value& arena, bool is_new, std::int64_t revision)
{
    LoopbackServer server(saved_answer);
    const editor::api::ApiHandle handle = editor::api::new_handle(server.base_url(), "token", std::nullopt);
    const Value document = editor::backend::without_service_members(arena);
    EXPECT_TRUE(is_new ? editor::api::create_with_flights(handle, document)
                       : editor::api::save_with_flights(handle, "a1", revision, document));
    return write_bodies(server);
}

// The service, signed in, holding the open arena "a1" at revision 1 (or making it anew, `is_new`).
struct SignedInService {
    explicit SignedInService(const LoopbackServer& server, bool is_new = false)
    {
        editor::backend::begin_generation(service);
        editor::backend::set_handle(service, editor::api::new_handle(server.base_url(), "token", std::nullopt));
        contract::Me account;
        account.display_name = "Nova";
        editor::backend::set_account_state(service, account, false);
        editor::backend::ArenaOrigin origin;
        origin.id = "a1";
        origin.revision = 1;
        origin.is_new = is_new;
        origin.saved_text = "{}";
        editor::backend::set_origin(service, origin);
    }
    editor::backend::Service service;
};

// The first answer the service gives next, when it is a save's.
std::optional<editor::api::answer::Saved> next_saved(editor::backend::Service& service)
{
    std::vector<editor::api::AnswerMessage> answers;
    EXPECT_TRUE(wait_until([&] {
        for (auto& message : editor::backend::take_answers(service))
            answers.push_back(std::move(message));
        return !answers.empty();
    }));
    auto* saved = answers.empty() ? nullptr : std::get_if<editor::api::answer::Saved>(&answers.front().answer);
    if (!saved)
        return std::nullopt;
    return std::move(*saved);
}

// The window's save, the autosave's (the same call) and the last save at quit send the bytes a copy of the whole
// document sent, for a new arena and one the service holds; an edit made while the save is out is not in it and
// is not taken for saved.
TEST(SavePieces, SavesSendWhatAWholeCopySent)
{
    for (const bool is_new : {false, true}) {
        SCOPED_TRACE(is_new ? "new" : "held by the service");
        LoopbackServer server(saved_answer);
        SignedInService signed_in(server, is_new);
        editor::backend::Service& service = signed_in.service;

        Value arena = arena_of(600);
        const std::vector<std::string> expected = sent_by_whole_copy(arena, is_new, 1);
        ASSERT_FALSE(expected.empty());
        std::uint64_t revision = 1;
        ASSERT_TRUE(editor::backend::save_if_changed(service, arena, revision));
        const Value sent = arena;
        member_object(bots_of(arena)[10], "Pos").insert_or_assign("Y", Value(99.0));
        ++revision;
        std::optional<editor::api::answer::Saved> saved = next_saved(service);
        expect_same_writes(write_bodies(server), expected);
        ASSERT_TRUE(saved);
        EXPECT_EQ(editor::backend::take_saved(service, std::move(*saved), arena),
                  editor::backend::SaveAnswer::saved);
        EXPECT_EQ(service.state().origin->saved_text, editor::backend::saved_text(sent));
        EXPECT_TRUE(editor::backend::differs_from_saved(service.state(), arena, revision));
        EXPECT_EQ(editor::backend::save_status(service.state(), arena, 0, revision).state, "dirty");

        // The edit goes out at quit, from the pieces of the save before and what changed since.
        const std::size_t before_quit = write_bodies(server).size();
        const std::vector<std::string> at_quit = sent_by_whole_copy(arena, false, 2);
        auto exit_save = editor::backend::begin_exit_save(service, arena, revision);
        ASSERT_TRUE(exit_save);
        ASSERT_TRUE(wait_until([&] { return exit_save->done(); }));
        expect_same_writes(writes_since(server, before_quit), at_quit);
    }
}


// What the window's saves take their pieces from, as the shell gives it.
editor::backend::SaveSource source_of(const editor::OpenDocument& document)
{
    if (const auto* recorded = editor::recorded_document(document))
        return {.recorded = recorded};
    return {.near = document.history.current ? &*document.history.current : nullptr};
}


Value& motion_of(Value& arena, std::size_t bot)
{
    Value& variant = (*bots_of(arena)[bot].get_if<Object>()->find("Variants")->get_if<Array>())[0];
    return *variant.get_if<Object>()->find("Motion");
}

// A save of the document as the history recorded it copies no value on this thread, only the lists of the pieces,
// and sends what a whole copy sent: right after opening, after an edit, after undo and redo. While a drag holds the
// history, or a derived member was written that the history has not taken yet, the document is compared again
// instead, and that save too sends the document as it stands.
TEST(SavePieces, SavesFromTheHistorySendWhatAWholeCopySent)
{
    LoopbackServer server(saved_answer);
    SignedInService signed_in(server);
    editor::backend::Service& service = signed_in.service;
    editor::OpenDocument document;
    editor::install(document, arena_of(300));

    struct Step {
        const char* name;
        std::function<void()> apply;
        bool from_history;
    };
    const std::vector<Step> steps = {
        {"right after opening", [] {}, true},
        {"a bot moved",
         [&] {
             member_object(bots_of(document.arena)[3], "Pos").insert_or_assign("X", Value(-0.0));
             editor::mark_changed(document);
             editor::commit_edits(document);
         },
         true},
        {"undone", [&] { ASSERT_EQ(editor::undo(document, false), std::nullopt); }, true},
        {"redone", [&] { ASSERT_EQ(editor::redo(document, false), std::nullopt); }, true},
        {"a drag under way",
         [&] {
             member_object(bots_of(document.arena)[7], "Pos").insert_or_assign("Y", Value(2.5));
             editor::mark_changed(document);
         },
         false},
        {"the drag ended", [&] { editor::commit_edits(document); }, true},
        {"a derived motion written after an edit",
         [&] {
             member_object(bots_of(document.arena)[8], "Pos").insert_or_assign("Y", Value(3.5));
             editor::mark_changed(document);
             editor::commit_edits(document);
             motion_of(document.arena, 8) = object_of({{"Path", Value(Array{Value(1.5)})}});
             document.unrecorded_writes = true;
         },
         false},
        {"renamed as a script renames, with no step of its own",
         [&] {
             document.arena.get_if<Object>()->insert_or_assign("Name", Value("renamed"));
             ++document.revision;
             document.recorded_revision = document.revision;
             document.unrecorded_edit = true;
         },
         false},
        {"the write taken in",
         [&] {
             member_object(bots_of(document.arena)[9], "Pos").insert_or_assign("Y", Value(4.5));
             editor::mark_changed(document);
             editor::commit_edits(document);
         },
         true},
        {"a batch of compiled motions taken with more to come",
         [&] {
             motion_of(document.arena, 10) = object_of({{"Path", Value(Array{Value(2.5)})}});
             document.writes_to_come = true;
             editor::commit_edits(document);
         },
         false},
        {"an edit before the rest came takes the batch in",
         [&] {
             member_object(bots_of(document.arena)[11], "Pos").insert_or_assign("Y", Value(5.5));
             editor::mark_changed(document);
             editor::commit_edits(document);
         },
         true},
        {"another batch, and frames with no edit",
         [&] {
             motion_of(document.arena, 12) = object_of({{"Path", Value(Array{Value(3.5)})}});
             document.writes_to_come = true;
             editor::commit_edits(document);
             editor::commit_edits(document);
         },
         false},
        {"the last batch taken",
         [&] {
             motion_of(document.arena, 13) = object_of({{"Path", Value(Array{Value(4.5)})}});
             document.writes_to_come = false;
             document.unrecorded_writes = true;
             editor::commit_edits(document);
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply();
        const editor::backend::SaveSource source = source_of(document);
        EXPECT_EQ(source.recorded != nullptr, step.from_history);
        const std::size_t before = write_bodies(server).size();
        const std::vector<std::string> expected =
            sent_by_whole_copy(document.arena, false, service.state().origin->revision);
        if (!editor::backend::save_if_changed(service, document.arena, document.revision, source))
            continue; // the drag's end changed no text: nothing to save
        if (source.recorded) {
            const auto& handed = service.state().save_pieces;
            ASSERT_TRUE(handed);
            EXPECT_EQ(handed->base, document.history.current->base);
            EXPECT_EQ(handed->pieces[1].items, document.history.current->pieces[1].items);
        }
        std::optional<editor::api::answer::Saved> saved = next_saved(service);
        ASSERT_TRUE(saved);
        EXPECT_EQ(editor::backend::take_saved(service, std::move(*saved), document.arena),
                  editor::backend::SaveAnswer::saved);
        expect_same_writes(writes_since(server, before), expected);
    }
}

// The check of recorded snapshots set for one test, and put back after it.
class CheckedAs {
public:
    explicit CheckedAs(editor::backend::RecordedCheck check)
        : before_(std::exchange(editor::backend::recorded_check, check))
    {
    }
    ~CheckedAs() { editor::backend::recorded_check = before_; }
    CheckedAs(const CheckedAs&) = delete;
    CheckedAs& operator=(const CheckedAs&) = delete;

private:
    editor::backend::RecordedCheck before_;
};

// A bot moved by a writer that neither edits nor sets unrecorded_writes: the history's snapshot still holds it where
// it was, and the document's marks say that snapshot is the document.
void move_behind_the_historys_back(editor::OpenDocument& document)
{
    member_object(bots_of(document.arena)[3], "Pos").insert_or_assign("X", Value(-7.5));
}

// What a save of such an arena sends is the arena on screen, not the snapshot: the window's save and the last one at
// quit.
TEST(SavePieces, AnArenaWrittenBehindTheHistorysBackIsSentAsShown)
{
    using Send = std::function<bool(editor::backend::Service&, const editor::OpenDocument&)>;
    struct Case {
        const char* save;
        Send send;
    };
    const std::vector<Case> cases = {
        { "the window's save",
            [](editor::backend::Service& service, const editor::OpenDocument& document) {
                return editor::backend::save_if_changed(
                    service, document.arena, document.revision, source_of(document));
            } },
        { "the last save at quit",
            [](editor::backend::Service& service, const editor::OpenDocument& document) {
                auto exit_save
                    = editor::backend::begin_exit_save(service, document.arena, document.revision, source_of(document));
                return exit_save && wait_until([&] { return exit_save->done(); });
            } },
    };
    const CheckedAs check(editor::backend::RecordedCheck::fall_back);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        LoopbackServer server(saved_answer);
        SignedInService signed_in(server);
        editor::OpenDocument document;
        editor::install(document, arena_of(50));
        move_behind_the_historys_back(document);
        ASSERT_TRUE(source_of(document).recorded);
        const std::vector<std::string> expected = sent_by_whole_copy(document.arena, false, 1);
        ASSERT_TRUE(c.send(signed_in.service, document));
        ASSERT_TRUE(wait_until([&] { return !write_bodies(server).empty(); }));
        expect_same_writes(write_bodies(server), expected);
    }
}

// A debug build stops at such a save, so that the tests find the writer.
TEST(SavePiecesDeathTest, ADebugBuildStopsAtAnArenaWrittenBehindTheHistorysBack)
{
    editor::OpenDocument document;
    editor::install(document, arena_of(5));
    move_behind_the_historys_back(document);
    const editor::history::Snapshot* recorded = editor::recorded_document(document);
    EXPECT_DEBUG_DEATH(editor::backend::take_save_snapshot(document.arena, recorded, nullptr),
        "neither an edit nor unrecorded_writes");
}

// An edit made and recorded while a save from the history is out is neither in what it sends nor taken for saved.
TEST(SavePieces, AnEditWhileASaveIsOutIsNotSentNorSaved)
{
    LoopbackServer server(saved_answer);
    SignedInService signed_in(server);
    editor::backend::Service& service = signed_in.service;
    editor::OpenDocument document;
    editor::install(document, arena_of(200));
    const std::vector<std::string> expected = sent_by_whole_copy(document.arena, false, 1);
    const std::string sent_text = editor::backend::saved_text(document.arena);
    ASSERT_TRUE(editor::backend::save_if_changed(service, document.arena, document.revision, source_of(document)));
    member_object(bots_of(document.arena)[10], "Pos").insert_or_assign("Y", Value(99.0));
    editor::mark_changed(document);
    editor::commit_edits(document);

    std::optional<editor::api::answer::Saved> saved = next_saved(service);
    ASSERT_TRUE(saved);
    EXPECT_EQ(editor::backend::take_saved(service, std::move(*saved), document.arena),
              editor::backend::SaveAnswer::saved);
    expect_same_writes(write_bodies(server), expected);
    EXPECT_EQ(service.state().origin->saved_text, sent_text);
    EXPECT_TRUE(editor::backend::differs_from_saved(service.state(), document.arena, document.revision));

    // At quit the edit goes out from the history's snapshot.
    const std::vector<std::string> at_quit = sent_by_whole_copy(document.arena, false, 2);
    auto exit_save = editor::backend::begin_exit_save(service, document.arena, document.revision, source_of(document));
    ASSERT_TRUE(exit_save);
    ASSERT_TRUE(wait_until([&] { return exit_save->done(); }));
    expect_same_writes(writes_since(server, 1), at_quit);
}

} // namespace
