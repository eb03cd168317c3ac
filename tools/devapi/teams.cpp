// The teams of the stand-in's players: the team list as each signed-in player sees it, renaming, roles, leaving
// and removing, handing over, invite links and joining through them. Teams are kept in the state in the form of
// the fixture, each member with its owner flag; "i_own" and "my_role" are worked out per player when listed.
#include "tools/devapi/handler.h"
#include "tools/devapi/json_access.h"

#include "base/utf8.h"
#include "base/json/value.h"

#include <algorithm>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;
using devapi::Call;
using devapi::Response;

// The version of the notice for new members that the stand-in asks joining players to have been shown.
constexpr std::int64_t notice_version = 1;

Array& team_rows(devapi::State& state)
{
    Value* teams = state.teams.find("teams");
    if (!teams || !teams->get_if<Array>())
        state.teams.insert_or_assign("teams", Array());
    return *state.teams.find("teams")->get_if<Array>();
}

Array& members_of(Object& team)
{
    Value* members = team.find("members");
    if (!members || !members->get_if<Array>())
        team.insert_or_assign("members", Array());
    return *team.find("members")->get_if<Array>();
}

std::string user_of(const Value& member)
{
    const auto* object = member.get_if<Object>();
    const auto* id = object ? devapi::text_member(*object, "user_id") : nullptr;
    return id ? *id : std::string();
}

Object* member_in(Object& team, std::string_view user)
{
    for (Value& member : members_of(team)) {
        if (user_of(member) == user)
            return member.get_if<Object>();
    }
    return nullptr;
}

bool owns(Object& team, std::string_view user)
{
    Object* member = member_in(team, user);
    return member && devapi::bool_member(*member, "owner").value_or(false);
}

// The kept team of that id, whoever is on it; null otherwise.
Object* kept_team(devapi::State& state, std::string_view team_id)
{
    auto wanted = devapi::canonical_uuid(team_id);
    if (!wanted)
        return nullptr;
    for (Value& row : team_rows(state)) {
        auto* team = row.get_if<Object>();
        const auto* id = team ? devapi::text_member(*team, "id") : nullptr;
        if (id && *id == *wanted)
            return team;
    }
    return nullptr;
}

// The team of the path's id that the caller is on; null otherwise.
Object* callers_team(Call& call)
{
    Object* team = kept_team(call.state, call.param("team"));
    return team && member_in(*team, devapi::caller_id(call)) ? team : nullptr;
}

// The caller's team when the caller owns it, else the refusal the service gives.
base::Result<Object*, Response> owned_team(Call& call)
{
    Object* team = callers_team(call);
    if (!team)
        return base::unexpected(call.problem(404, "team.not_found"));
    if (!owns(*team, devapi::caller_id(call)))
        return base::unexpected(call.problem(403, "team.not_owner"));
    return team;
}

// The team as the caller sees it: "i_own" and "my_role" of the caller's own entry.
Object as_seen_by(const Object& stored, std::string_view caller)
{
    Object team = stored;
    bool i_own = false;
    std::string role = "unknown";
    if (Object* member = member_in(team, caller)) {
        i_own = devapi::bool_member(*member, "owner").value_or(false);
        if (const auto* word = devapi::text_member(*member, "role"))
            role = *word;
    }
    team.insert_or_assign("i_own", i_own);
    team.insert_or_assign("my_role", role);
    // Only the owner sees the team's invite code.
    if (!i_own)
        team.erase("invite_code");
    return team;
}

// The team whose current invite code this is, or null.
Object* team_of_code(devapi::State& state, std::string_view code)
{
    for (Value& row : team_rows(state)) {
        auto* team = row.get_if<Object>();
        const auto* current = team ? devapi::text_member(*team, "invite_code") : nullptr;
        if (current && *current == code)
            return team;
    }
    return nullptr;
}

bool is_paused(const Object& team)
{
    const auto* state = devapi::text_member(team, "state");
    return state && *state == "paused";
}

std::string owner_name(Object& team)
{
    for (Value& member : members_of(team)) {
        auto* object = member.get_if<Object>();
        if (object && devapi::bool_member(*object, "owner").value_or(false)) {
            const auto* name = devapi::text_member(*object, "display_name");
            return name ? *name : std::string();
        }
    }
    return {};
}

// A code of the form the service hands out: 16 characters of A-Z, a-z, 0-9, "-" and "_". Only such codes are
// looked up as fixture files, so a path never leaves the invites folder.
bool is_code(std::string_view code)
{
    return code.size() == 16 && std::all_of(code.begin(), code.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_';
           });
}

} // namespace

std::string devapi::caller_id(const Call& call)
{
    const Object& me = caller(call);
    const auto* id = text_member(me, "id");
    return id ? *id : std::string();
}

const Object& devapi::caller(const Call& call)
{
    if (auto token = bearer_token(call.request)) {
        auto other = call.state.players.find(*token);
        if (other != call.state.players.end())
            return other->second;
    }
    return call.state.me;
}

Response devapi::list_teams(Call& call)
{
    std::string me = caller_id(call);
    Array seen;
    for (Value& row : team_rows(call.state)) {
        auto* team = row.get_if<Object>();
        if (team && member_in(*team, me))
            seen.push_back(as_seen_by(*team, me));
    }
    Object answer;
    answer.insert_or_assign("teams", std::move(seen));
    return json_response(200, Value(std::move(answer)));
}

Response devapi::rename_team(Call& call)
{
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    auto team = owned_team(call);
    if (!team)
        return std::move(team).error();
    const Value* name = body->find("name");
    if (!name || name->is_null()) {
        (*team)->erase("name");
        return no_content();
    }
    const auto* text = name->get_if<std::string>();
    if (!text || base::utf8_character_count(*text) < 2 || base::utf8_character_count(*text) > 32)
        return call.field_problem(422, "validation.failed", "name", "name.invalid");
    (*team)->insert_or_assign("name", *text);
    return no_content();
}

Response devapi::set_team_role(Call& call)
{
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    auto team = owned_team(call);
    if (!team)
        return std::move(team).error();
    const auto* role = text_member(*body, "role");
    if (!role || (*role != "player" && *role != "coach"))
        return call.field_problem(422, "validation.failed", "role", "role.invalid");
    auto user = canonical_uuid(call.param("user"));
    Object* member = user ? member_in(**team, *user) : nullptr;
    if (!member)
        return call.problem(404, "team.member_not_found");
    member->insert_or_assign("role", *role);
    return no_content();
}

Response devapi::remove_team_member(Call& call)
{
    Object* team = kept_team(call.state, call.param("team"));
    if (!team)
        return call.problem(404, "team.not_found");
    std::string me = caller_id(call);
    auto user = canonical_uuid(call.param("user"));
    if (!user)
        return call.problem(404, "team.member_not_found");
    // Leaving is the own id; removing someone else needs the team's owner.
    if (*user != me && !owns(*team, me))
        return call.problem(member_in(*team, me) ? 403 : 404, member_in(*team, me) ? "team.not_owner" : "team.not_found");
    if (!member_in(*team, *user))
        return call.problem(404, "team.member_not_found");
    // The owner cannot go: the team would have nobody to manage it.
    if (owns(*team, *user))
        return call.problem(409, "team.cannot_remove_owner");
    Array& members = members_of(*team);
    std::erase_if(members, [&](const Value& member) { return user_of(member) == *user; });
    return no_content();
}

Response devapi::hand_over_team(Call& call)
{
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    auto team = owned_team(call);
    if (!team)
        return std::move(team).error();
    const auto* text = text_member(*body, "user_id");
    auto user = text ? canonical_uuid(*text) : std::nullopt;
    if (!user)
        return call.field_problem(422, "validation.failed", "user_id", "must be a UUID");
    Object* member = member_in(**team, *user);
    if (!member)
        return call.problem(404, "team.member_not_found");
    if (owns(**team, *user))
        return call.problem(409, "team.already_owner");
    for (Value& row : members_of(**team)) {
        if (auto* object = row.get_if<Object>())
            object->insert_or_assign("owner", user_of(row) == *user);
    }
    // A new owner starts with a new link: the old owner's link stops working.
    (*team)->erase("invite_code");
    return no_content();
}

Response devapi::create_team_invite_link(Call& call)
{
    auto team = owned_team(call);
    if (!team)
        return std::move(team).error();
    if (is_paused(**team))
        return call.problem(409, "team.paused");
    std::string code = random_token(12);
    (*team)->insert_or_assign("invite_code", code);
    Object answer;
    answer.insert_or_assign("code", std::move(code));
    return json_response(201, Value(std::move(answer)));
}

Response devapi::delete_team_invite_link(Call& call)
{
    auto team = owned_team(call);
    if (!team)
        return std::move(team).error();
    (*team)->erase("invite_code");
    return no_content();
}

Response devapi::get_team_invite(Call& call)
{
    std::string_view code = call.param("code");
    if (!is_code(code))
        return call.problem(404, "team.invite_invalid");
    if (Object* team = team_of_code(call.state, code); team && !is_paused(*team)) {
        Object invite;
        invite.insert_or_assign("owner_display_name", owner_name(*team));
        invite.insert_or_assign("team_id", *text_member(*team, "id"));
        if (const auto* name = text_member(*team, "name"))
            invite.insert_or_assign("team_name", *name);
        else
            invite.insert_or_assign("team_name", nullptr);
        invite.insert_or_assign("notice_version", notice_version);
        return json_response(200, Value(std::move(invite)));
    }
    // Invites of teams the stand-in does not keep come from the fixture folder.
    auto fixture = call.fixtures.read_json("teams/invites/" + std::string(code) + ".json");
    if (!fixture)
        return call.problem(404, "team.invite_invalid");
    return json_response(200, *fixture);
}

Response devapi::accept_team_invite(Call& call)
{
    std::string_view code = call.param("code");
    if (!is_code(code))
        return call.problem(404, "team.invite_invalid");
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    Object* team = team_of_code(call.state, code);
    if (!team || is_paused(*team)) {
        // A fixture invite is accepted without keeping a team.
        if (!team && call.fixtures.read_json("teams/invites/" + std::string(code) + ".json"))
            return no_content();
        return call.problem(404, "team.invite_invalid");
    }
    if (integer_member(*body, "notice_version") != notice_version)
        return call.field_problem(422, "validation.failed", "notice_version", "notice_version.invalid");
    const Object& me = caller(call);
    std::string id = caller_id(call);
    if (member_in(*team, id))
        return call.problem(409, "team.already_member");
    Object member;
    member.insert_or_assign("user_id", id);
    const auto* name = text_member(me, "display_name");
    member.insert_or_assign("display_name", name ? *name : std::string());
    member.insert_or_assign("avatar_url", nullptr);
    member.insert_or_assign("role", "player");
    member.insert_or_assign("owner", false);
    member.insert_or_assign("joined_at", now_text());
    members_of(*team).push_back(Value(std::move(member)));
    return no_content();
}
