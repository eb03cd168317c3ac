/*
 * Connects the manifest's handler names to the functions that answer from the state, and holds the
 * helpers those functions share. A name is looked up in one fixed table; the chosen function gets
 * a `Call`, through which it reads the body and builds problems that carry the request id. Helpers
 * that can refuse input return a result whose error is a finished response, so a handler can pass
 * it straight back. List handlers read a page window from the query first and then build the page
 * from it.
 */
#include "tools/devapi/handler.h"

#include "tools/devapi/json_access.h"

#include "base/ascii.h"
#include "base/base64.h"
#include "base/random.h"
#include "base/uuid.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace {

using devapi::Handler;

// The keys are the words manifests use and may differ from the function names, as "saved_sets.add"
// does from `save_set`. The size must follow the rows: too small does not compile, while too large
// leaves entries with an empty name and a null function that `find_handler` would return for "".
constexpr std::array<std::pair<std::string_view, Handler>, 63> handler_table { {
    { "me.get", devapi::get_me },
    { "me.update", devapi::update_me },
    { "me.email", devapi::change_email },
    { "media.link", devapi::media_link },
    { "creator.start", devapi::start_creator_connection },
    { "creator.complete", devapi::complete_creator_connection },
    { "academy.progress", devapi::save_lesson_progress },
    { "auth.redeem", devapi::redeem_launcher_code },
    { "auth.logout", devapi::logout },
    { "auth.gameserver_token", devapi::gameserver_token },
    { "arenas.list", devapi::list_arenas },
    { "arenas.copy", devapi::copy_arena },
    { "arenas.create", devapi::create_arena },
    { "arenas.save", devapi::save_arena },
    { "arenas.delete", devapi::delete_arena },
    { "arenas.publish", devapi::publish_arena },
    { "arenas.unpublish", devapi::unpublish_arena },
    { "arenas.document", devapi::get_arena_document },
    { "arenas.vote", devapi::vote_arena },
    { "arenas.clear_vote", devapi::clear_arena_vote },
    { "arenas.report", devapi::report_arena },
    { "zeduvas.list", devapi::list_zeduvas },
    { "sets.list", devapi::list_sets },
    { "sets.create", devapi::create_set },
    { "sets.copy", devapi::copy_set },
    { "sets.delete", devapi::delete_set },
    { "sets.publish", devapi::publish_set },
    { "sets.unpublish", devapi::unpublish_set },
    { "sets.get", devapi::get_set },
    { "sets.update", devapi::update_set },
    { "sets.vote", devapi::vote_set },
    { "sets.clear_vote", devapi::clear_set_vote },
    { "sets.report", devapi::report_set },
    { "saved_sets.add", devapi::save_set },
    { "saved_sets.remove", devapi::unsave_set },
    { "runs.list", devapi::list_runs },
    { "matches.list", devapi::list_matches },
    { "notices.list", devapi::list_notices },
    { "notices.read", devapi::mark_notices_read },
    { "support.list", devapi::list_tickets },
    { "support.get", devapi::get_ticket },
    { "support.create", devapi::create_ticket },
    { "support.reply", devapi::reply_to_ticket },
    { "support.seen", devapi::mark_ticket_seen },
    { "support.upload", devapi::request_upload },
    { "creator.get", devapi::get_creator },
    { "creator.remove", devapi::remove_creator_connection },
    { "creator.apply", devapi::apply_creator },
    { "faceit.get", devapi::get_faceit },
    { "faceit.link", devapi::link_faceit },
    { "faceit.unlink", devapi::unlink_faceit },
    { "valve.get", devapi::get_valve },
    { "valve.link", devapi::link_valve },
    { "valve.unlink", devapi::unlink_valve },
    { "teams.list", devapi::list_teams },
    { "teams.rename", devapi::rename_team },
    { "teams.role", devapi::set_team_role },
    { "teams.remove_member", devapi::remove_team_member },
    { "teams.hand_over", devapi::hand_over_team },
    { "teams.create_link", devapi::create_team_invite_link },
    { "teams.delete_link", devapi::delete_team_invite_link },
    { "invites.get", devapi::get_team_invite },
    { "invites.accept", devapi::accept_team_invite },
} };

// Accepts digits only, to the end of the text: "12x", "-1", "+1", " 1" and the empty text give
// none, and so does 4294967296, which is one past the range.
std::optional<std::uint32_t> parse_u32(std::string_view text)
{
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

// The message goes into a list under the field, the shape `ProblemDetails` has for several
// messages per field.
devapi::Response devapi::Call::field_problem(
    unsigned status, std::string_view code, std::string field, std::string message) const
{
    ProblemDetails details;
    details.errors[std::move(field)].push_back(std::move(message));
    return problem(status, code, std::move(details));
}

// Text that does not parse and JSON that is not an object share the code "body.invalid"; only the
// detail tells them apart. The object is moved out of the local value, so the caller owns it.
base::Result<base::json::Object, devapi::Response> devapi::Call::object_body() const
{
    auto value = parse_json(request.body);
    if (!value)
        return base::unexpected(problem(400, "body.invalid", { .detail = value.error() }));
    auto* object = value->get_if<base::json::Object>();
    if (!object)
        return base::unexpected(problem(400, "body.invalid", { .detail = "the body is a JSON object" }));
    return std::move(*object);
}

std::optional<devapi::Handler> devapi::find_handler(std::string_view name)
{
    for (const auto& [key, handler] : handler_table) {
        if (key == name)
            return handler;
    }
    return std::nullopt;
}

std::string devapi::new_uuid()
{
    auto uuid = base::Uuid::v4();
    if (!uuid)
        throw std::runtime_error("the OS random source is unavailable: " + uuid.error().to_string());
    return uuid->to_string();
}

// The count is of random bytes, not of characters: 32 bytes give a text of 43 characters.
std::string devapi::random_token(std::size_t bytes)
{
    auto random = base::random_bytes(bytes);
    if (!random)
        throw std::runtime_error("the OS random source is unavailable: " + random.error().to_string());
    return base::base64url_encode(*random);
}

std::string devapi::now_text()
{
    return base::format_rfc3339(base::Timestamp::now(), base::SecondsFormat::Secs);
}

// A negative `seconds` gives a time in the past.
std::string devapi::later_text(std::int64_t seconds)
{
    return base::format_rfc3339(base::Timestamp::now() + std::chrono::seconds(seconds), base::SecondsFormat::Secs);
}

// Parsing and printing again gives each id one spelling, so that ids can be compared as plain
// text.
std::optional<std::string> devapi::canonical_uuid(std::string_view text)
{
    auto uuid = base::Uuid::parse(text);
    if (!uuid)
        return std::nullopt;
    return uuid->to_string();
}

// Gives an empty text when the profile has no `steam` object or that has no text id, so a caller
// that compares owners must allow for it.
std::string devapi::player_id(const State& state)
{
    if (const auto* steam = object_member(state.me, "steam")) {
        if (const auto* id = text_member(*steam, "steam_id64"))
            return *id;
    }
    return {};
}

// There are three outcomes: a number, an empty optional inside a successful result when the query
// lacks the name, and the 422 problem. Callers must check the result before they look at the
// optional.
base::Result<std::optional<std::uint32_t>, devapi::Response> devapi::query_number(
    const Call& call, std::string_view name)
{
    auto text = call.request.query_value(name);
    if (!text)
        return std::optional<std::uint32_t>();
    auto number = parse_u32(*text);
    if (!number)
        return base::unexpected(
            call.field_problem(422, "validation.failed", std::string(name), "must be a whole number"));
    return number;
}

// `page` is read first, so when both values are bad the problem names `page`.
base::Result<devapi::PageWindow, devapi::Response> devapi::read_page_window(
    const Call& call, std::uint32_t default_per_page)
{
    auto page = query_number(call, "page");
    if (!page)
        return base::unexpected(std::move(page).error());
    auto per_page = query_number(call, "per_page");
    if (!per_page)
        return base::unexpected(std::move(per_page).error());
    // Page 0 is raised to 1 because the row arithmetic subtracts one from the unsigned page and
    // would wrap round. A `per_page` of 500 becomes 200, and the cap holds for the default as
    // well; 0 stays 0 and gives an empty page with the true total.
    return PageWindow { .page = std::max<std::uint32_t>(page->value_or(1), 1),
        .size = std::min<std::uint32_t>(per_page->value_or(default_per_page), 200) };
}

// `per_page` reports the size in use after the cap, which may be less than the client asked for.
devapi::Response devapi::page_answer(const PageWindow& window, base::json::Array items, std::uint64_t total)
{
    base::json::Object answer;
    answer.insert_or_assign("items", std::move(items));
    answer.insert_or_assign("page", window.page);
    answer.insert_or_assign("per_page", window.size);
    answer.insert_or_assign("total", total);
    return json_response(200, base::json::Value(std::move(answer)));
}

devapi::Response devapi::page_answer(
    const Call& call, const std::vector<base::json::Object>& rows, std::uint32_t default_per_page)
{
    auto window = read_page_window(call, default_per_page);
    if (!window)
        return std::move(window).error();
    base::json::Array items;
    // The index starts at the page's first row: page 3 of size 20 over 45 rows starts at 40 and
    // takes five. The cast comes before the product, since a high page times 200 does not fit 32
    // bits. A page past the end gives no items, not an error.
    for (auto i = static_cast<std::uint64_t>(window->page - 1) * window->size; i < rows.size() && window->holds(i); ++i)
        items.emplace_back(rows[i]);
    return page_answer(*window, std::move(items), rows.size());
}

// Both sides are lowered into copies; letters outside ASCII must match exactly.
bool devapi::contains_text(std::string_view text, std::string_view needle)
{
    return base::ascii_lower(text).find(base::ascii_lower(needle)) != std::string::npos;
}

// The code is compared exactly, case included. An entry that is not an object, or lacks a text
// `code` or `status`, does not count as offered.
bool devapi::is_offered_locale(const State& state, std::string_view code)
{
    for (const auto& element : state.locales) {
        const auto* locale = element.get_if<base::json::Object>();
        if (!locale)
            continue;
        const auto* locale_code = text_member(*locale, "code");
        const auto* status = text_member(*locale, "status");
        if (locale_code && *locale_code == code && status && *status != "disabled")
            return true;
    }
    return false;
}

// Every arena row must hold a text `id`, because it is read here without a null check. The result
// points into `state.arenas`, so do not keep it across adding or removing rows.
const base::json::Object* devapi::find_arena(const State& state, std::string_view id)
{
    for (const auto& arena : state.arenas) {
        if (*text_member(arena, "id") == id)
            return &arena;
    }
    return nullptr;
}

base::json::Object* devapi::find_arena(State& state, std::string_view id)
{
    // `as_const` selects the const overload; without it this function would call itself without
    // end. Casting const away is allowed because the caller's state is not const.
    return const_cast<base::json::Object*>(find_arena(std::as_const(state), id));
}
