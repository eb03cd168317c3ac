/*
 * Runs client operations against a loopback server and checks the request each one sends or the
 * error it gives. calls() lists operations with the expected method, target and body and a canned
 * answer; the first test runs them in turn over one client and compares the newest recorded
 * request. The other tests cover the length of arena ids, path segments that must fail before
 * anything goes out, and the redirect that media_link reads. op() brings the operations' differing
 * results to one signature, so they can share a table. Canned answers are set before the call that
 * needs them.
 */
#include "contract/client/account.h"
#include "contract/client/arenas.h"
#include "contract/client/content.h"
#include "contract/client/creator.h"
#include "contract/client/runs.h"
#include "contract/client/support.h"
#include "contract/client/teams.h"
#include "contract/client/training.h"
#include "contract/client/valve.h"

#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::string_literals;
using contract::ApiError;
using contract::client::ApiClient;
using contract::client::RequestContext;
using test_support::CannedAnswer;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;

// Two different ids, so that an operation taking both, such as set_member_role, fails its row if
// it puts them into the path in the wrong order.
const std::string U1 = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
const std::string U2 = "0e2a5a0e-3c3b-4b8e-9d2f-6a1b2c3d4e5f";
// The quotes belong to the text, which is placed directly as a JSON value. It has to stay above
// the answers that are built from it, as constants in one file are initialised from top to bottom.
const std::string T = R"("2025-03-05T12:00:00Z")";

// For the fixed ids in this file, which are known to parse; the result is taken without a check.
base::Uuid uuid(const std::string& text)
{
    return base::Uuid::parse(text).value();
}

// Answers that read as each record with the fewest members.
const std::string me = R"({"id":")" + U1 + R"(","display_name":"p","has_password":true,)"
                       R"("steam":{"steam_id64":"7656","nickname":"n"}})";
// Serves every paged listing in the table, whatever its item type, since an empty list of items
// reads as any of them.
const std::string page_of_nothing = R"({"items":[],"page":1,"per_page":20,"total":0})";
// Answers both the redeeming of a launcher code and the request for a game server token, which
// read the same members.
const std::string token = R"({"token":"t","expires_at":)" + T + "}";
// Stands inside the get_course answer, as the value of its card member.
const std::string card = R"({"slug":"c","title":"C","level":"beginner","lesson_count":1,"duration_seconds":60,)"
                         R"("progress":{"completed":0,"total":1}})";
// The answer for both get_ticket and create_ticket, so it includes the messages and attachments,
// here as empty lists.
const std::string ticket = R"({"id":")" + U1 + R"(","kind":"bug","title":"t","status":"open","has_unread":false,)"
                           R"("created_at":)" + T + R"(,"updated_at":)" + T +
                           R"(,"messages":[],"attachments":[],"can_answer":true})";
// What the operations that write a set answer with: the id and the new revision. Its revision of 3
// differs from the 4 in the document sent.
const std::string set_saved = R"({"id":")" + U1 + R"(","revision":3})";
// The fuller form, which publishing and unpublishing a set answer with instead of the short one
// above.
const std::string set_summary = R"({"id":")" + U1 + R"(","name":"n","map":"m","revision":1,)"
                                R"("visibility":"published","official":false,"updated_at":)" + T +
                                R"(,"arena_ids":[]})";
// The arena counterpart of set_saved. An arena's id is plain text such as a2 and not a UUID, which
// is why arena ids need escaping in paths and set ids do not.
const std::string arena_saved = R"({"id":"a2","revision":5,"rules_revision":"r","warnings":[]})";
// The answer to publishing and unpublishing an arena.
const std::string arena_summary = R"({"id":"a","name":"n","map":"m","tags":[],"format":2,"revision":1,)"
                                  R"("visibility":"published","official":false,"rated":false,"updated_at":)" + T + "}";
// Shared by voting and by clearing a vote, for arenas and sets alike. The rows do not tie it to
// the vote they send: a vote down gets this same answer.
const std::string vote_state = R"({"votes_up":1,"votes_down":0,"my_vote":"up","my_vote_changed":false})";

// One row of the table: how to run an operation, the request it must send, and the answer it gets
// back. A row that stops after the body takes the empty default answer and so stands for an
// operation that yields no content.
struct Call {
    // Shown as the trace of a failure, so it should tell apart the rows that run the same
    // operation with different arguments.
    std::string name;
    // Runs the operation; true when it succeeded.
    std::function<base::Result<void, ApiError>(const ApiClient&, const RequestContext&)> run;
    std::string method;
    std::string target; // below the base path "/api/"
    std::optional<std::string> body; // none: no body and no content type
    std::string answer = "";         // the 200 answer's body; empty answers 204
};

// Adapts an operation's result to success or its error.
template <typename F>
std::function<base::Result<void, ApiError>(const ApiClient&, const RequestContext&)> op(F f)
{
    // Captures the operation by value, because the returned function is stored in a table and
    // called long after op() has returned.
    return [f](const ApiClient& client, const RequestContext& context) -> base::Result<void, ApiError> {
        // The result type differs from operation to operation, hence auto. The value itself is
        // dropped; that it was read without an error is what counts.
        auto result = f(client, context);
        if (!result)
            return base::unexpected(result.error());
        // The empty braces build a successful result with no value.
        return {};
    };
}

namespace c = contract::client;

// Builds the rows anew on each call. Rows that need the ticket or the document below capture a
// copy, since these locals are gone by the time a row is run.
std::vector<Call> calls()
{
    using contract::client::ReportReason;
    // Filled in here because the request has too many members to fit into a row.
    contract::client::NewTicketRequest new_ticket;
    new_ticket.kind = contract::SupportKind::idea;
    new_ticket.title = "T";
    // The quotes inside the text check the escaping: the expected body of create_ticket has them
    // with a backslash before each.
    new_ticket.body = "B \"q\"";
    new_ticket.context.insert_or_assign("page", base::json::Value("/dashboard"));
    new_ticket.attachment_ids = {uuid(U2)};
    // A small document that the arena and set operations must pass on as it is. Its Revision of 4
    // is a trap for the saving ones: save_arena is given 17 and update_set 12 as arguments, and
    // still the expected body holds the document's own 4.
    base::json::Object set_document;
    set_document.insert_or_assign("Name", base::json::Value("S"));
    set_document.insert_or_assign("Revision", base::json::Value(4));
    base::json::Value document(set_document);

    // Bodies are compared as text, so the order of members and the spacing matter as well as the
    // values. In the body column, bare braces mean no body at all, while the quoted text "{}" is a
    // body of two characters, as update_me without a language sends. What an operation does with
    // an absent argument varies: rename_team, copy_arena and save_lesson_progress send null, while
    // change_email, apply_creator and the reports leave the member out.
    return {
        // Account and profile.
        {"get_me", op([](auto& a, auto& x) { return c::get_me(a, x); }), "GET", "v1/me", {}, me},
        {"update_me without language", op([](auto& a, auto& x) { return c::update_me(a, x, std::nullopt); }), "PATCH",
         "v1/me", "{}", me},
        {"update_me", op([](auto& a, auto& x) { return c::update_me(a, x, "de"); }), "PATCH", "v1/me",
         R"({"locale":"de"})", me},
        {"change_email without password",
         op([](auto& a, auto& x) { return c::change_email(a, x, "a@b.c", std::nullopt); }), "POST", "v1/me/email",
         R"({"email":"a@b.c"})", R"({"status":"sent"})"},
        {"change_email", op([](auto& a, auto& x) { return c::change_email(a, x, "a@b.c", "pw"); }), "POST",
         "v1/me/email", R"({"email":"a@b.c","current_password":"pw"})", R"({"status":"sent"})"},
        // Connections.
        {"get_faceit", op([](auto& a, auto& x) { return c::get_faceit(a, x); }), "GET", "v1/me/faceit", {},
         R"({"available":true})"},
        {"link_faceit", op([](auto& a, auto& x) { return c::link_faceit(a, x); }), "POST", "v1/me/faceit", {},
         R"({"available":true})"},
        {"unlink_faceit", op([](auto& a, auto& x) { return c::unlink_faceit(a, x); }), "DELETE", "v1/me/faceit", {}},
        {"valve get_link", op([](auto& a, auto& x) { return c::valve::get_link(a, x); }), "GET", "v1/me/valve", {},
         R"({"available":false})"},
        {"valve link", op([](auto& a, auto& x) { return c::valve::link(a, x, "AAAA-BBBB", "CSGO-x"); }), "PUT",
         "v1/me/valve", R"({"auth_code":"AAAA-BBBB","share_code":"CSGO-x"})", R"({"available":true})"},
        {"valve unlink", op([](auto& a, auto& x) { return c::valve::unlink(a, x); }), "DELETE", "v1/me/valve", {}},
        {"valve request_demo", op([](auto& a, auto& x) { return c::valve::request_demo(a, x, uuid(U1)); }), "POST",
         "v1/me/matches/" + U1 + "/demo", {}, R"({"state":"pending"})"},
        // Creator programme.
        {"get_creator", op([](auto& a, auto& x) { return c::get_creator(a, x); }), "GET", "v1/me/creator", {},
         R"({"platforms":[],"eligible":false})"},
        {"apply_creator without message",
         op([](auto& a, auto& x) { return c::apply_creator(a, x, "CODE", std::nullopt); }), "POST",
         "v1/me/creator/application", R"({"code":"CODE"})",
         R"({"status":"pending","requested_code":"CODE","applied_at":)" + T + "}"},
        {"apply_creator", op([](auto& a, auto& x) { return c::apply_creator(a, x, "CODE", "hi"); }), "POST",
         "v1/me/creator/application", R"({"code":"CODE","message":"hi"})",
         R"({"status":"pending","requested_code":"CODE","applied_at":)" + T + "}"},
        {"start_creator_connection",
         op([](auto& a, auto& x) { return c::start_creator_connection(a, x, contract::CreatorPlatform::tiktok); }),
         "POST", "v1/me/creator/connections/tiktok/start", {}, R"({"url":"https://auth.example.test/","state":"s"})"},
        {"complete_creator_connection",
         op([](auto& a, auto& x) {
             // The platform belongs in the path and the two texts in the body; the order of the
             // arguments is that of the body's members.
             return c::complete_creator_connection(a, x, contract::CreatorPlatform::twitch, "k", "s");
         }),
         "POST", "v1/me/creator/connections/twitch/complete", R"({"code":"k","state":"s"})",
         R"({"platform":"twitch","handle":"h","display_name":"d","profile_url":"u","meets_threshold":true,)"
         R"("status":"active"})"},
        {"remove_creator_connection",
         op([](auto& a, auto& x) { return c::remove_creator_connection(a, x, contract::CreatorPlatform::kick); }),
         "DELETE", "v1/me/creator/connections/kick", {}},
        // Teams and invites.
        {"get_my_teams", op([](auto& a, auto& x) { return c::get_my_teams(a, x); }), "GET", "v1/me/teams", {},
         R"({"teams":[]})"},
        {"rename_team without name", op([](auto& a, auto& x) { return c::rename_team(a, x, uuid(U1), std::nullopt); }),
         "PATCH", "v1/me/teams/" + U1, R"({"name":null})"},
        {"set_member_role",
         op([](auto& a, auto& x) { return c::set_member_role(a, x, uuid(U1), uuid(U2), contract::TeamRole::unknown); }),
         "PUT", "v1/me/teams/" + U1 + "/members/" + U2 + "/role", R"({"role":"unknown"})"},
        {"team_member_request", op([](auto& a, auto& x) { return c::team_member_request(a, x, uuid(U1), uuid(U2)); }),
         "DELETE", "v1/me/teams/" + U1 + "/members/" + U2, {}},
        {"hand_over_team", op([](auto& a, auto& x) { return c::hand_over_team(a, x, uuid(U1), uuid(U2)); }), "PUT",
         "v1/me/teams/" + U1 + "/owner", R"({"user_id":")" + U2 + R"("})"},
        {"create_invite_link", op([](auto& a, auto& x) { return c::create_invite_link(a, x, uuid(U1)); }), "POST",
         "v1/me/teams/" + U1 + "/invite-link", {}, R"({"code":"AbCdEfGhIjKlMnOp"})"},
        {"delete_invite_link", op([](auto& a, auto& x) { return c::delete_invite_link(a, x, uuid(U1)); }), "DELETE",
         "v1/me/teams/" + U1 + "/invite-link", {}},
        {"get_team_invite", op([](auto& a, auto& x) { return c::get_team_invite(a, x, "AbCd-fGh_jKlMnOp"); }), "GET",
         "v1/team-invites/AbCd-fGh_jKlMnOp", {}, R"({"owner_display_name":"o"})"},
        {"accept_team_invite trims",
         op([](auto& a, auto& x) { return c::accept_team_invite(a, x, "  AbCd-fGh_jKlMnOp\n", 7); }), "POST",
         "v1/team-invites/AbCd-fGh_jKlMnOp/accept", R"({"notice_version":7})"},
        // Sign-in, sessions and languages.
        {"logout", op([](auto& a, auto& x) { return c::logout(a, x); }), "POST", "v1/auth/logout", {}},
        {"redeem_launcher_code", op([](auto& a, auto& x) { return c::redeem_launcher_code(a, x, "k", "v"); }), "POST",
         "v1/auth/launcher/redeem", R"({"code":"k","verifier":"v"})", token},
        {"gameserver_token", op([](auto& a, auto& x) { return c::gameserver_token(a, x); }), "POST",
         "v1/auth/gameserver/token", {}, token},
        {"get_locales", op([](auto& a, auto& x) { return c::get_locales(a, x); }), "GET", "v1/i18n/locales", {},
         R"([{"code":"en","native_name":"English","format_locale":"en-US","status":"public","sort_order":1}])"},
        // Content and academy.
        {"get_page_tree", op([](auto& a, auto& x) { return c::get_page_tree(a, x, contract::PageSection::legal); }),
         "GET", "v1/content/pages?section=legal", {}, R"({"section":"legal","pages":[]})"},
        {"get_page", op([](auto& a, auto& x) { return c::get_page(a, x, contract::PageSection::support, "faq"); }),
         "GET", "v1/content/pages/support/faq", {},
         R"({"section":"support","slug":"faq","title":"F","blocks":[],"locale":"en","locales":[],"version":1,)"
         R"("published_at":)" + T + "}"},
        {"get_courses", op([](auto& a, auto& x) { return c::get_courses(a, x); }), "GET", "v1/content/courses", {},
         R"({"continue_learning":[],"courses":[]})"},
        {"get_course", op([](auto& a, auto& x) { return c::get_course(a, x, "aim-101"); }), "GET",
         "v1/content/courses/aim-101", {},
         R"({"card":)" + card + R"(,"description":[],"outcomes":[],"modules":[],"locale":"en"})"},
        {"get_lesson", op([](auto& a, auto& x) { return c::get_lesson(a, x, "aim-101", "intro-2"); }), "GET",
         "v1/content/courses/aim-101/lessons/intro-2", {},
         R"({"id":")" + U1 + R"(","course_slug":"c","course_title":"C","slug":"l","title":"L","blocks":[],)"
         R"("position_seconds":0,"completed":false,"modules":[],"locale":"en"})"},
        {"save_lesson_progress without position",
         op([](auto& a, auto& x) { return c::save_lesson_progress(a, x, uuid(U1), std::nullopt, false); }), "PUT",
         "v1/content/lessons/" + U1 + "/progress", R"({"position_seconds":null,"completed":false})",
         R"({"position_seconds":0,"completed":false,"course":{"completed":0,"total":2}})"},
        {"save_lesson_progress", op([](auto& a, auto& x) { return c::save_lesson_progress(a, x, uuid(U1), 95, true); }),
         "PUT", "v1/content/lessons/" + U1 + "/progress", R"({"position_seconds":95,"completed":true})",
         R"({"position_seconds":95,"completed":true,"course":{"completed":1,"total":2}})"},
        // Support.
        {"list_tickets", op([](auto& a, auto& x) { return c::support::list_tickets(a, x); }), "GET",
         "v1/me/support/tickets", {}, R"({"unread_count":0,"tickets":[]})"},
        {"get_ticket", op([](auto& a, auto& x) { return c::support::get_ticket(a, x, uuid(U1)); }), "GET",
         "v1/me/support/tickets/" + U1, {}, ticket},
        {"create_ticket", op([new_ticket](auto& a, auto& x) { return c::support::create_ticket(a, x, new_ticket); }),
         "POST", "v1/me/support/tickets",
         R"({"kind":"idea","title":"T","body":"B \"q\"","context":{"page":"/dashboard"},"attachment_ids":[")" + U2 +
             R"("]})",
         ticket},
        {"reply", op([](auto& a, auto& x) { return c::support::reply(a, x, uuid(U1), {"thanks"}); }), "POST",
         "v1/me/support/tickets/" + U1 + "/messages", R"({"body":"thanks"})",
         R"({"id":")" + U2 + R"(","author":"player","body":"thanks","created_at":)" + T + R"(,"updated_at":)" + T +
             "}"},
        {"mark_seen", op([](auto& a, auto& x) { return c::support::mark_seen(a, x, uuid(U1)); }), "PUT",
         "v1/me/support/tickets/" + U1 + "/seen", {}},
        {"request_upload",
         op([](auto& a, auto& x) {
             // The kind is sent by its name and the size as a plain number, 1234 without quotes.
             return c::support::request_upload(a, x, {contract::SupportAttachmentKind::logs, "text/plain", 1234});
         }),
         "POST", "v1/me/support/attachments", R"({"kind":"logs","content_type":"text/plain","size_bytes":1234})",
         R"({"id":")" + U1 + R"(","upload_url":"https://up.example.test/x","expires_at":)" + T + "}"},
        // Arenas and sets.
        {"list_arenas",
         op([](auto& a, auto& x) {
             // Sets two of the query's members; the target must hold just these two, so members
             // left alone are not sent. The space in the search text becomes a plus sign here, in
             // a query, whereas in a path, as in the copy_arena row below, it becomes %20.
             contract::ArenaListQuery query;
             query.q = "dust 2";
             query.page = 2;
             return c::arenas::list_arenas(a, x, query);
         }),
         "GET", "v1/arenas?q=dust+2&page=2", {}, page_of_nothing},
        {"copy_arena to own arenas",
         op([](auto& a, auto& x) { return c::arenas::copy_arena(a, x, "a b", std::nullopt); }), "POST",
         "v1/arenas/a%20b/copy", R"({"team_id":null})", R"({"id":"a2","revision":1,"rules_revision":"r","warnings":[]})"},
        {"copy_arena to a team", op([](auto& a, auto& x) { return c::arenas::copy_arena(a, x, "x", uuid(U1)); }),
         "POST", "v1/arenas/x/copy", R"({"team_id":")" + U1 + R"("})",
         R"({"id":"a2","revision":1,"rules_revision":"r","warnings":[]})"},
        {"create_arena", op([document](auto& a, auto& x) { return c::arenas::create_arena(a, x, document); }),
         "POST", "v1/arenas", R"({"Name":"S","Revision":4})", arena_saved},
        {"create_team_arena",
         op([document](auto& a, auto& x) { return c::arenas::create_team_arena(a, x, uuid(U1), document); }), "POST",
         "v1/arenas?team=" + U1, R"({"Name":"S","Revision":4})", arena_saved},
        {"save_arena", op([document](auto& a, auto& x) { return c::arenas::save_arena(a, x, "a/b", 17, document); }),
         "PUT", "v1/arenas/a%2Fb", R"({"Name":"S","Revision":4})", arena_saved},
        {"delete_arena", op([](auto& a, auto& x) { return c::arenas::delete_arena(a, x, "a b"); }), "DELETE",
         "v1/arenas/a%20b", {}},
        {"publish_arena", op([](auto& a, auto& x) { return c::arenas::publish_arena(a, x, "a"); }), "POST",
         "v1/arenas/a/publish", {}, arena_summary},
        {"unpublish_arena", op([](auto& a, auto& x) { return c::arenas::unpublish_arena(a, x, "a"); }), "POST",
         "v1/arenas/a/unpublish", {}, arena_summary},
        {"list_sets", op([](auto& a, auto& x) { return c::arenas::list_sets(a, x, {}); }), "GET", "v1/sets", {},
         page_of_nothing},
        {"create_set", op([document](auto& a, auto& x) { return c::arenas::create_set(a, x, document); }), "POST",
         "v1/sets", R"({"Name":"S","Revision":4})", set_saved},
        {"create_team_set",
         op([document](auto& a, auto& x) { return c::arenas::create_team_set(a, x, uuid(U1), document); }), "POST",
         "v1/sets?team=" + U1, R"({"Name":"S","Revision":4})", set_saved},
        {"copy_set_to_team", op([](auto& a, auto& x) { return c::arenas::copy_set_to_team(a, x, uuid(U1), uuid(U2)); }),
         "POST", "v1/sets/" + U1 + "/copy", R"({"team_id":")" + U2 + R"("})", set_saved},
        {"update_set", op([document](auto& a, auto& x) { return c::arenas::update_set(a, x, uuid(U1), 12, document); }),
         "PUT", "v1/sets/" + U1, R"({"Name":"S","Revision":4})", set_saved},
        {"delete_set", op([](auto& a, auto& x) { return c::arenas::delete_set(a, x, uuid(U1)); }), "DELETE",
         "v1/sets/" + U1, {}},
        {"publish_set", op([](auto& a, auto& x) { return c::arenas::publish_set(a, x, uuid(U1)); }), "POST",
         "v1/sets/" + U1 + "/publish", {}, set_summary},
        {"unpublish_set", op([](auto& a, auto& x) { return c::arenas::unpublish_set(a, x, uuid(U1)); }), "POST",
         "v1/sets/" + U1 + "/unpublish", {}, set_summary},
        {"get_arena_document",
         op([](auto& a, auto& x) { return c::arenas::get_arena_document(a, x, "a/b", std::nullopt, 7); }), "GET",
         "v1/arenas/a%2Fb?revision=7", {}, R"({"Bots":[]})"},
        {"get_set", op([](auto& a, auto& x) { return c::arenas::get_set(a, x, uuid(U1), std::nullopt); }), "GET",
         "v1/sets/" + U1, {}, R"({"Name":"S"})"},
        // Training.
        {"save_set", op([](auto& a, auto& x) { return c::training::save_set(a, x, uuid(U1)); }), "PUT",
         "v1/me/saved-sets/" + U1, {}},
        {"unsave_set", op([](auto& a, auto& x) { return c::training::unsave_set(a, x, uuid(U1)); }), "DELETE",
         "v1/me/saved-sets/" + U1, {}},
        {"list_zeduvas",
         op([](auto& a, auto& x) {
             // With one filter set, the target has that one parameter and no page number. The
             // get_filters row further down goes the other way: given an empty text, it sends no
             // query at all.
             contract::ZeduvaListQuery query;
             query.arena = "x";
             return c::training::list_zeduvas(a, x, query);
         }),
         "GET", "v1/zeduvas?arena=x", {}, page_of_nothing},
        {"report_arena without note",
         op([](auto& a, auto& x) {
             // Without a note the body holds the reason alone, by its name with the underscore;
             // the note is left out and not sent as null.
             return c::training::report_arena(a, x, "x", ReportReason::wrong_category, std::nullopt);
         }),
         "POST", "v1/arenas/x/reports", R"({"reason":"wrong_category"})"},
        {"report_set without note",
         op([](auto& a, auto& x) {
             // The same rule for a set, whose id goes into the path as a UUID. The row after this
             // one adds the note, to show where the member then stands.
             return c::training::report_set(a, x, uuid(U1), ReportReason::offensive, std::nullopt);
         }),
         "POST", "v1/sets/" + U1 + "/reports", R"({"reason":"offensive"})"},
        {"report_set with note",
         op([](auto& a, auto& x) { return c::training::report_set(a, x, uuid(U1), ReportReason::offensive, "x"); }),
         "POST", "v1/sets/" + U1 + "/reports", R"({"reason":"offensive","note":"x"})"},
        {"vote_arena", op([](auto& a, auto& x) { return c::training::vote_arena(a, x, "a b", contract::Vote::down); }),
         "PUT", "v1/arenas/a%20b/vote", R"({"value":"down"})", vote_state},
        {"clear_arena_vote", op([](auto& a, auto& x) { return c::training::clear_arena_vote(a, x, "x"); }), "DELETE",
         "v1/arenas/x/vote", {}, vote_state},
        {"vote_set", op([](auto& a, auto& x) { return c::training::vote_set(a, x, uuid(U1), contract::Vote::up); }),
         "PUT", "v1/sets/" + U1 + "/vote", R"({"value":"up"})", vote_state},
        {"clear_set_vote", op([](auto& a, auto& x) { return c::training::clear_set_vote(a, x, uuid(U1)); }), "DELETE",
         "v1/sets/" + U1 + "/vote", {}, vote_state},
        {"list_notices", op([](auto& a, auto& x) { return c::training::list_notices(a, x, 1); }), "GET",
         "v1/me/training/notices?page=1", {}, page_of_nothing},
        {"mark_notices_read all",
         op([](auto& a, auto& x) { return c::training::mark_notices_read(a, x, std::nullopt); }), "POST",
         "v1/me/training/notices/read", "{}"},
        {"mark_notices_read one",
         op([](auto& a, auto& x) { return c::training::mark_notices_read(a, x, std::vector{uuid(U1)}); }), "POST",
         "v1/me/training/notices/read", R"({"ids":[")" + U1 + R"("]})"},
        {"get_filters", op([](auto& a, auto& x) { return c::training::get_filters(a, x, ""); }), "GET",
         "v1/training/filters", {},
         R"({"maps":[],"categories":[],"tags":[],"grenades":[],"techniques":[],"blocked":[]})"},
        // Runs and played matches.
        {"list_runs",
         op([](auto& a, auto& x) {
             // The limit goes out exactly as given. The answer is a bare list, unlike the object
             // around the items that the other listings get.
             contract::RunListQuery query;
             query.limit = 500;
             return c::runs::list_runs(a, x, query);
         }),
         "GET", "v1/me/runs?limit=500", {}, "[]"},
        {"list_matches",
         op([](auto& a, auto& x) {
             // Here the items sit in an object but without page, per_page and total, so
             // page_of_nothing is not used for this one.
             contract::MatchListQuery query;
             query.limit = 100;
             return c::valve::list_matches(a, x, query);
         }),
         "GET", "v1/me/matches?limit=100", {}, R"({"items":[]})"},
    };
}

// Sends every row of calls() through one client and one server, checking after each call that
// exactly one request was added and that it is the expected one.
TEST(Endpoints, EachOperationSendsItsMethodPathAndBody)
{
    // Declared before the server, whose handler refers to it, so it outlives the server when the
    // test ends.
    std::string answer;
    // Captures the answer by reference: the server is started once, and each row then changes what
    // it says.
    LoopbackServer server([&answer](const RecordedRequest&) {
        // An empty answer becomes a 204 without a body, and anything else a 200 marked as JSON. An
        // operation that has to read a record would find nothing to read in a 204.
        return answer.empty() ? http_answer(204) : http_answer(200, {"Content-Type: application/json"}, answer);
    });
    // The base address already ends in /api/, which is why the targets in the table begin at v1.
    ApiClient client = contract::client::new_launcher_client(server.base_url("/api/"), "1.0").value();
    RequestContext context;
    // Every row runs with this token, so the header check below holds for all operations, signing
    // out included.
    context.bearer_token = "token";
    // How many requests the server should have seen so far.
    std::size_t sent = 0;
    for (const Call& call : calls()) {
        SCOPED_TRACE(call.name);
        // Has to come before the call, as the handler reads it while the request is being
        // answered.
        answer = call.answer;
        auto result = call.run(client, context);
        // The message after the check is put together only when the check fails, so error() is not
        // called on a success.
        EXPECT_TRUE(result.has_value()) << result.error().to_string();
        auto requests = server.requests();
        // The server keeps the requests of all earlier rows, so the count must grow by one each
        // time: 1 after the first row, 2 after the second. A call that sent nothing or sent twice
        // stops the test, because the checks of later rows would be out of step.
        ASSERT_EQ(requests.size(), ++sent);
        // Refers into the local list above, which lives until the end of this turn of the loop.
        const RecordedRequest& request = requests.back();
        EXPECT_EQ(request.method, call.method);
        // Compares the raw target including the query, so the escaping of a segment such as a%2Fb
        // is checked as sent.
        EXPECT_EQ(request.target, "/api/" + call.target);
        EXPECT_EQ(request.header("Authorization"), "Bearer token");
        // Tells a row with no body from one with an empty object: "{}" must arrive as such and
        // with its content type.
        if (call.body) {
            EXPECT_EQ(request.body, *call.body);
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        } else {
            // Without a body the content type must be absent too, not just empty. This holds for
            // POST and PUT rows as well as for GET and DELETE.
            EXPECT_EQ(request.body, "");
            EXPECT_EQ(request.header("Content-Type"), std::nullopt);
        }
    }
}

// An arena id of as many characters as an arena id holds is a path like any other; one more names no arena. Counted
// in characters, not bytes: 128 two-byte letters are as many.
TEST(Endpoints, AnArenaIdAtItsLengthIsAPathAndOneCharacterMoreIsNone)
{
    namespace arenas = contract::client::arenas;
    // Built from a letter that takes two bytes in UTF-8, so with 128 characters the text is 256
    // bytes long. A check that counted bytes would refuse it.
    std::string letters;
    for (std::size_t i = 0; i < arenas::most_arena_id_characters; ++i)
        letters += "\xC3\xA9";
    // Both ids have the greatest length allowed, one of them in single-byte and the other in
    // two-byte letters.
    for (const std::string& id : {std::string(arenas::most_arena_id_characters, 'a'), letters}) {
        // The size in bytes tells the two apart in a failure: 128 or 256.
        SCOPED_TRACE(id.size());
        EXPECT_FALSE(arenas::is_past_arena_ids(id));
        auto path = arenas::arena_path("v1/arenas", id, "/copy");
        // Stops before the dereference in the next line if no path was made.
        ASSERT_TRUE(path.has_value());
        // Checks just the start of the path, since the two-byte letters need not appear in it as
        // they were given.
        EXPECT_TRUE(path->starts_with("v1/arenas/")) << *path;
        // Appends one more letter of the same sort. A plain byte would do for the first id; the
        // second gets both bytes of its letter, so it stays valid UTF-8 and grows by one
        // character, to 129.
        const std::string longer = id.front() == 'a' ? id + "a" : id + "\xC3\xA9";
        EXPECT_TRUE(arenas::is_past_arena_ids(longer));
        auto none = arenas::arena_path("v1/arenas", longer, "/copy");
        ASSERT_FALSE(none.has_value());
        // The error equals the one for an arena that does not exist, so a caller handles both in
        // the same way.
        EXPECT_EQ(none.error(), contract::not_found_error("arena.not_found"));
    }
}

// Each row has a path segment that can name nothing. The client must answer with the not-found
// error itself, and at the end the server must have seen no request.
TEST(Endpoints, MalformedSegmentsFailBeforeAnythingIsSent)
{
    // Should a call get through after all, it would meet a 500, whose error differs from the
    // expected one, so the row at fault is named in the failure.
    LoopbackServer server([](const RecordedRequest&) { return http_answer(500); });
    ApiClient client = contract::client::new_launcher_client(server.base_url("/api/"), "1.0").value();
    // Left without a token, as no request is expected to go out.
    RequestContext context;
    // A shorter row than Call: with nothing sent there is no method, target or body to compare,
    // just the code of the error.
    struct Case {
        std::string name;
        std::function<base::Result<void, ApiError>(const ApiClient&, const RequestContext&)> run;
        std::string code;
    };
    // Where two segments are bad, the first decides: the course "Aim" with the lesson "a_b" gives
    // course.not_found, and with the good course "aim" the same lesson gives lesson.not_found.
    // Slugs with capitals, underscores or letters outside ASCII are refused. Invite codes are 16
    // characters long, so 15 and 17 fail, and so does one of 16 that holds a plus sign. Arena ids
    // allow far more, as the escaped ones in calls() show, but not an empty text or one made of
    // dots.
    const Case cases[] = {
        {"page slug empty", op([](auto& a, auto& x) { return c::get_page(a, x, contract::PageSection::guide, ""); }),
         "page.not_found"},
        {"course slug upper case, lesson slug bad too",
         op([](auto& a, auto& x) { return c::get_lesson(a, x, "Aim", "a_b"); }), "course.not_found"},
        {"lesson slug with underscore", op([](auto& a, auto& x) { return c::get_lesson(a, x, "aim", "a_b"); }),
         "lesson.not_found"},
        {"course slug non-ASCII", op([](auto& a, auto& x) { return c::get_course(a, x, "caf\xC3\xA9"); }),
         "course.not_found"},
        {"invite code of 15", op([](auto& a, auto& x) { return c::get_team_invite(a, x, "AbCdEfGhIjKlMnO"); }),
         "team.invite_invalid"},
        {"invite code of 17", op([](auto& a, auto& x) { return c::accept_team_invite(a, x, "AbCdEfGhIjKlMnOpQ", 0); }),
         "team.invite_invalid"},
        {"invite code with plus", op([](auto& a, auto& x) { return c::get_team_invite(a, x, "AbCdEfGhIjKlMnO+"); }),
         "team.invite_invalid"},
        {"arena id dot", op([](auto& a, auto& x) { return c::arenas::copy_arena(a, x, ".", std::nullopt); }),
         "arena.not_found"},
        {"arena id dot to save",
         op([](auto& a, auto& x) { return c::arenas::save_arena(a, x, ".", 1, base::json::Value()); }),
         "arena.not_found"},
        {"arena id empty to delete", op([](auto& a, auto& x) { return c::arenas::delete_arena(a, x, ""); }),
         "arena.not_found"},
        {"arena id dots to publish", op([](auto& a, auto& x) { return c::arenas::publish_arena(a, x, ".."); }),
         "arena.not_found"},
        {"arena id empty", op([](auto& a, auto& x) { return c::training::vote_arena(a, x, "", contract::Vote::up); }),
         "arena.not_found"},
        {"arena id dots", op([](auto& a, auto& x) { return c::training::clear_arena_vote(a, x, ".."); }),
         "arena.not_found"},
        {"arena id to report",
         op([](auto& a, auto& x) {
             // Three dots are refused just like one or two.
             return c::training::report_arena(a, x, "...", contract::client::ReportReason::impossible, std::nullopt);
         }),
         "arena.not_found"},
        {"arena document",
         op([](auto& a, auto& x) { return c::arenas::get_arena_document(a, x, ".", std::nullopt, std::nullopt); }),
         "arena.not_found"},
        // Past the longest arena id: it names none, and never reaches an address.
        {"arena document of an id past its length", op([](auto& a, auto& x) {
             // 129 letters, one more than an arena id may hold.
             return c::arenas::get_arena_document(a, x, std::string(129, 'a'), std::nullopt, std::nullopt);
         }),
         "arena.not_found"},
        {"arena copy of an id of millions of letters", op([](auto& a, auto& x) {
             // Four million letters must end in the same plain error as one letter too many.
             return c::arenas::copy_arena(a, x, std::string(4'000'000, 'W'), std::nullopt);
         }),
         "arena.not_found"},
        {"arena vote of an id past its length",
         op([](auto& a, auto& x) { return c::training::vote_arena(a, x, std::string(129, 'a'), contract::Vote::up); }),
         "arena.not_found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = c.run(client, context);
        // Stops at the first row that succeeds, because error() below needs a failed result.
        ASSERT_FALSE(result.has_value());
        // Compares the whole error and not just its code, so it must be equal in every part to
        // what not_found_error builds.
        EXPECT_EQ(result.error(), contract::not_found_error(c.code)) << result.error().to_string();
    }
    // Checked once after all rows, since the server keeps each request it gets: a single one from
    // any row would show here.
    EXPECT_TRUE(server.requests().empty());
}

// The operation must hand back the address in the redirect and not follow it. Redirects it cannot
// use, and answers that are no redirect, have to come back as errors.
TEST(Endpoints, MediaLinkReadsTheRedirectItself)
{
    // Declared before the server for the same reason as in the first test: the handler refers to
    // it.
    CannedAnswer answer;
    // Returns a copy of whatever the variable holds when the request arrives, so the test can
    // change the status and headers as well as the body.
    LoopbackServer server([&answer](const RecordedRequest&) { return answer; });
    ApiClient client = contract::client::new_launcher_client(server.base_url("/api/"), "1.0").value();
    // Every case asks for the same media id with an empty context; only the canned answer differs.
    auto link = [&] { return c::media_link(client, {}, uuid(U1)); };

    // The body is there to be passed over. The address has an escaped slash in its query, which
    // must come back as %2F and not be decoded on the way.
    answer = http_answer(302, {"Location: https://cdn.example.test/m/1.png?sig=a%2Fb"}, "ignored");
    EXPECT_EQ(link().value(), "https://cdn.example.test/m/1.png?sig=a%2Fb");
    // Confirms that the last request went to the media path of the API and not to the address in
    // the redirect.
    EXPECT_EQ(server.requests().back().target, "/api/v1/content/media/" + U1);

    // A loopback address is fine here: the client itself talks to loopback over http.
    answer = http_answer(307, {"Location: " + server.base_url("/files/1.png")});
    // Also shows that a 307 is taken as a redirect like the 302 before it.
    EXPECT_EQ(link().value(), server.base_url("/files/1.png"));

    // A canned answer and the complete error it must lead to.
    struct Refused {
        std::string name;
        CannedAnswer answer;
        ApiError error;
    };
    // A redirect whose address is missing or not acceptable is reported with its own status, 302,
    // as an unexpected one. A 200 is unexpected as well, even though it brings content. The 404 is
    // different: its JSON body is read, and its code and title end up in an API error.
    const Refused refused[] = {
        {"direct answer", http_answer(200, {}, "PNG"), ApiError::UnexpectedStatus{200}},
        {"no Location", http_answer(302), ApiError::UnexpectedStatus{302}},
        {"Location with a control byte", http_answer(302, {"Location: https://cdn.example.test/\x01"}),
         ApiError::UnexpectedStatus{302}},
        {"Location to plain http elsewhere", http_answer(302, {"Location: http://cdn.example.test/1.png"}),
         ApiError::UnexpectedStatus{302}},
        {"Location to a file", http_answer(302, {"Location: file:///etc/passwd"}), ApiError::UnexpectedStatus{302}},
        {"not found", http_answer(404, {}, R"({"title":"Not Found","status":404,"code":"media.not_found"})"),
         ApiError::Api{404, contract::client::api_problem(404, "media.not_found", "Not Found"), std::nullopt}},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        // Sets the answer first; link() then sends the request that the handler answers with it.
        answer = r.answer;
        auto result = link();
        // Ends the test if an address was returned, as there would be no error to compare.
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), r.error) << result.error().to_string();
    }
}

} // namespace
