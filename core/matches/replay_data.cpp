// GET /dashboard/matches/{id}/match.json and /dashboard/matches/{id}/rounds/{file}: the replay's header and rounds.
// Both check only the session token; a match the library cannot give is a 404 with an empty body.
#include "core/matches/replay_data.h"

#include "core/matches/jobs.h"
#include "core/matches/library.h"
#include "core/matches/routes.h"
#include "core/matches/tasks.h"

#include "web/json_answer.h"

#include "base/decimal.h"

#include <exception>
#include <string>

namespace {

// Every return of both handlers goes through this, so a 401, 404 or 500 is kept out of caches just
// as the match data is.
web::Response no_store(web::Response answer)
{
    answer.headers.set("cache-control", "no-store");
    return answer;
}

} // namespace

std::optional<std::uint64_t> routes::matches::round_file_number(std::string_view file)
{
    constexpr std::string_view ending = ".json";
    // The size test refuses a bare ".json" and so leaves at least one character for the number:
    // "12.json" has 7 characters, of which the first 2 go to the parser and give 12.
    if (file.size() <= ending.size() || !file.ends_with(ending))
        return std::nullopt;
    return base::parse_decimal(file.substr(0, file.size() - ending.size()));
}

std::optional<std::uint32_t> routes::matches::read_u32_segment(std::string_view text)
{
    auto value = base::parse_decimal(text);
    // The range is tested on the 64-bit value, before the cast: 4294967295 passes, while
    // 4294967296 would turn into 0 if it were narrowed first.
    if (!value || *value > 0xFFFFFFFFULL)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

web::Response routes::matches::match_json(const state::AppState& state, web::Request& request)
{
    std::string id(request.param("id").value_or(""));
    // The token is asked for before any library work, so a request without a session gets 401
    // whether or not the match exists.
    if (!state.session->token())
        return no_store(web::Response::empty(401));
    auto header = run_opening_job(state, [&] { return ::matches::header_for_pages(*state.matches, id); },
                                  std::shared_ptr<const replay::MatchHeader>{});
    if (!header)
        return no_store(web::Response::empty(404));
    auto json = replay::to_json(*header);
    if (!json)
        return no_store(web::Response::text(500, json.error().to_string()));
    return no_store(web::json_answer(std::move(json)));
}

web::Response routes::matches::round_json(const state::AppState& state, web::Request& request)
{
    std::string id(request.param("id").value_or(""));
    std::string_view file = request.param("file").value_or("");
    if (!state.session->token())
        return no_store(web::Response::empty(401));
    // The name is parsed before the job starts, so one such as "x.json" ends as a 404 without the
    // library being asked for a round.
    auto number = round_file_number(file);
    if (!number)
        return no_store(web::Response::empty(404));
    auto round = run_opening_job(
        state, [&] { return ::matches::read_round(*state.matches, id, *number); },
        std::shared_ptr<const replay::RoundData>{});
    if (!round)
        return no_store(web::Response::empty(404));
    return no_store(web::json_answer(replay::to_json(*round)));
}
