#pragma once
// The handlers that answer from the in-memory state, named by the manifest's "handler" member, and what they
// share: the call they are given and the small pieces every one of them needs.
#include "tools/devapi/fixtures.h"
#include "tools/devapi/message.h"
#include "tools/devapi/problem.h"
#include "tools/devapi/path_pattern.h"
#include "tools/devapi/state.h"

#include "base/json/value.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devapi {

struct Call {
    const Request& request;
    const PathParams& params;
    State& state; // held under the state lock for the whole call
    const Fixtures& fixtures;
    const std::string& request_id;

    Response problem(unsigned status, std::string_view code, ProblemDetails details = {}) const
    {
        return devapi::problem(status, code, request_id, std::move(details));
    }
    // A problem whose errors name one field.
    Response field_problem(unsigned status, std::string_view code, std::string field, std::string message) const;
    // The request body as a JSON object, or the 400 problem "body.invalid".
    base::Result<base::json::Object, Response> object_body() const;
    std::string_view param(std::string_view name) const { return devapi::param(params, name); }
};

using Handler = Response (*)(Call&);

// The handler of that name, or none.
std::optional<Handler> find_handler(std::string_view name);

// A random version-4 UUID. The OS random source does not fail on supported systems; when it does, this throws
// std::runtime_error and the connection is dropped rather than answered with a weaker identifier.
std::string new_uuid();
// `bytes` random bytes in unpadded base64url, for tokens, codes and states; throws like new_uuid.
std::string random_token(std::size_t bytes);
// Now, as RFC 3339 text in whole seconds ("2025-03-05T12:00:00Z").
std::string now_text();
// Now plus `seconds`, as RFC 3339 text in whole seconds.
std::string later_text(std::int64_t seconds);
// The canonical lower-case form of a UUID text, or none when it is not one.
std::optional<std::string> canonical_uuid(std::string_view text);

// The arena row of that id, or null.
base::json::Object* find_arena(State& state, std::string_view id);
const base::json::Object* find_arena(const State& state, std::string_view id);

// The signed-in player's Steam id, which the service writes as the owner of what the player made.
std::string player_id(const State& state);

// Whether the language list offers the code for a session or an account: any status but "disabled".
bool is_offered_locale(const State& state, std::string_view code);

// The page of a list: {"items", "page", "per_page", "total"}, after reading "page" and "per_page" from the query
// (defaults 1 and `default_per_page`, at most 200 rows); a query value that is not a whole number gives the 422
// problem "validation.failed".
Response page_answer(const Call& call, const std::vector<base::json::Object>& rows, std::uint32_t default_per_page);

// The rows of a list that one page holds: from "page" and "per_page" in the query, as page_answer reads them.
struct PageWindow {
    std::uint32_t page = 1;
    std::uint32_t size = 0;

    // Whether the row at `index` of the whole list is on the page.
    bool holds(std::uint64_t index) const
    {
        std::uint64_t first = static_cast<std::uint64_t>(page - 1) * size;
        return index >= first && index < first + size;
    }
};
base::Result<PageWindow, Response> read_page_window(const Call& call, std::uint32_t default_per_page);
// The page answer of a list whose page holds `items` out of `total` rows.
Response page_answer(const PageWindow& window, base::json::Array items, std::uint64_t total);

// A query number ("limit", "page"); none when absent, the 422 problem when not a whole number of 32 bits.
base::Result<std::optional<std::uint32_t>, Response> query_number(const Call& call, std::string_view name);

// Case-insensitive (ASCII) search of `needle` in `text`; an empty needle is found everywhere.
bool contains_text(std::string_view text, std::string_view needle);

// account.cpp
Response get_me(Call& call);
Response update_me(Call& call);
Response change_email(Call& call);
Response media_link(Call& call);
Response start_creator_connection(Call& call);
Response complete_creator_connection(Call& call);
Response get_creator(Call& call);
// The administrator's approval of the pending application (POST _control/creator/approve); 404 without one.
Response approve_creator_application(State& state, const Fixtures& fixtures);
// The administrator's refusal of the pending application (POST _control/creator/reject) or withdrawal of an approved
// one (POST _control/creator/revoke), with the reason the player is shown when `reason` holds one; 404 without an
// application, 409 for one in another status.
Response decide_against_creator_application(State& state, std::string_view status, const std::string* reason);
// The creator overview's entry of the platform word, or null.
base::json::Object* creator_platform(State& state, std::string_view platform);
Response remove_creator_connection(Call& call);
Response apply_creator(Call& call);
Response get_faceit(Call& call);
Response link_faceit(Call& call);
Response unlink_faceit(Call& call);
Response get_valve(Call& call);
Response link_valve(Call& call);
Response unlink_valve(Call& call);
Response save_lesson_progress(Call& call);
// auth.cpp
Response redeem_launcher_code(Call& call);
Response logout(Call& call);
Response gameserver_token(Call& call);
// arenas.cpp
Response list_arenas(Call& call);
Response copy_arena(Call& call);
Response get_arena_document(Call& call);
Response vote_arena(Call& call);
Response clear_arena_vote(Call& call);
Response report_arena(Call& call);
Response list_zeduvas(Call& call);
// arena_writes.cpp
Response create_arena(Call& call);
Response save_arena(Call& call);
Response delete_arena(Call& call);
Response publish_arena(Call& call);
Response unpublish_arena(Call& call);
// Another save of the arena, as from another editor: its revision moves on by one. False when there is no such arena.
bool revise_arena(State& state, std::string_view id);
// Staff took the arena down and want it changed: private, and refused publication until a new revision is saved;
// false when there is no such arena.
bool ask_for_arena_changes(State& state, std::string_view id);
// Staff took the set down and want it changed: private, and refused publication until a new revision is stored;
// false when there is no such set.
bool ask_for_set_changes(State& state, std::string_view id);
// sets.cpp
Response list_sets(Call& call);
Response create_set(Call& call);
Response copy_set(Call& call);
Response delete_set(Call& call);
Response publish_set(Call& call);
Response unpublish_set(Call& call);
Response get_set(Call& call);
Response update_set(Call& call);
Response vote_set(Call& call);
Response clear_set_vote(Call& call);
Response report_set(Call& call);
Response save_set(Call& call);
Response unsave_set(Call& call);
// player.cpp
Response list_runs(Call& call);
Response list_matches(Call& call);
Response list_notices(Call& call);
Response mark_notices_read(Call& call);
// support.cpp
Response list_tickets(Call& call);
// A message of the support staff on the ticket: the ticket then has an unread answer and waits for the player.
// False when no ticket has the id.
bool add_staff_answer(State& state, std::string_view ticket_id, std::string body);
Response get_ticket(Call& call);
Response create_ticket(Call& call);
Response reply_to_ticket(Call& call);
Response mark_ticket_seen(Call& call);
Response request_upload(Call& call);

// teams.cpp
Response list_teams(Call& call);
Response rename_team(Call& call);
Response set_team_role(Call& call);
Response remove_team_member(Call& call);
Response hand_over_team(Call& call);
Response create_team_invite_link(Call& call);
Response delete_team_invite_link(Call& call);
Response get_team_invite(Call& call);
Response accept_team_invite(Call& call);
// The signed-in player of the call's bearer token: one of the other players, else the fixture player.
const base::json::Object& caller(const Call& call);
// The caller's "id".
std::string caller_id(const Call& call);

// votes.cpp: the vote tally of an arena or set row, shared by both.
Response cast_vote(Call& call, base::json::Object& row);
Response withdraw_vote(Call& call, base::json::Object& row);
// The 422 problem "report.invalid" unless the body holds a known reason and an optional text note.
std::optional<Response> check_report(const Call& call);
// Keeps a report that was taken, for tests to read back: the kind ("arena" or "set"), the id and the body.
void keep_report(Call& call, std::string_view kind, std::string_view id);

} // namespace devapi
