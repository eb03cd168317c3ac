/*
 * Answers the requests for a map's artwork, radar picture and radar JSON. Each handler takes the
 * map name from the path, turns away a player without a session token with 401, and only then asks
 * the readers, which work through the shared game art cache. When they give nothing, the answer is
 * 404. What was found leaves through one helper that sets the content type and the day of caching,
 * so refusals never get that caching from it.
 */
#include "core/game_art/routes.h"

#include "core/game_art/game_art_cache.h"
#include "core/game_art/readers.h"
#include "core/state/app_state.h"
#include "web/forms/extract.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;

// The rows carry Gate::None, so the session check is made inside each handler.
constexpr routes::Route table[] = {
    { Verb::Get, "/game/maps/{map}/art.png", "routes::game_art::map_art", Group::Data, Gate::None,
        routes::game_art::map_art },
    { Verb::Get, "/game/maps/{map}/radar.png", "routes::game_art::radar_png", Group::Data, Gate::None,
        routes::game_art::radar_png },
    { Verb::Get, "/game/maps/{map}/radar.json", "routes::game_art::radar_json", Group::Data, Gate::None,
        routes::game_art::radar_json },
};

struct RadarQuery {
    std::optional<std::string> level;
    static constexpr std::array<web::forms::Field<RadarQuery>, 1> fields {
        { { "level", web::forms::assign<&RadarQuery::level> } }
    };
};

// 86400 seconds are 24 hours; "private" keeps shared caches from storing an answer that depends on
// the player being signed in.
constexpr const char* kept_for_a_day = "private, max-age=86400";

web::Response answer(std::string content_type, web::Body body)
{
    web::Response response;
    response.status = 200;
    response.headers.set("content-type", std::move(content_type));
    response.headers.set("cache-control", kept_for_a_day);
    response.body = std::move(body);
    return response;
}

web::Response picture(const ::game_art::Picture& png)
{
    return answer("image/png", web::Body::shared(png));
}

bool signed_in(const state::AppState& state)
{
    return state.session->token().has_value();
}

// A missing parameter becomes an empty name, which breaks the readers' name rule and so ends as
// 404.
std::string map_of(const web::Request& request)
{
    return std::string(request.param("map").value_or(""));
}

} // namespace

std::span<const routes::Route> routes::game_art_routes()
{
    return table;
}

web::Response routes::game_art::map_art(const state::AppState& state, web::Request& request)
{
    const std::string map = map_of(request);
    if (!signed_in(state))
        return web::Response::empty(401);
    auto art = ::game_art::load_picture(*state.game_art, map);
    if (!art || !*art)
        return web::Response::empty(404);
    return picture(*art);
}

web::Response routes::game_art::radar_json(const state::AppState& state, web::Request& request)
{
    const std::string map = map_of(request);
    if (!signed_in(state))
        return web::Response::empty(401);
    auto radar = ::game_art::load_radar(*state.game_art, map);
    if (!radar || !*radar)
        return web::Response::empty(404);
    auto json = ::game_art::to_json((*radar)->info);
    if (!json)
        return web::Response::empty(404);
    return answer("application/json", web::Body(std::move(*json)));
}

web::Response routes::game_art::radar_png(const state::AppState& state, web::Request& request)
{
    // Read before the session check, so a query that does not read gets the form error even when
    // nobody is signed in.
    auto query = web::forms::read_query<RadarQuery>(request);
    if (!query)
        return std::move(query).error();
    const std::string map = map_of(request);
    if (!signed_in(state))
        return web::Response::empty(401);
    auto radar = ::game_art::load_radar(*state.game_art, map);
    if (!radar || !*radar)
        return web::Response::empty(404);
    const ::game_art::Radar& found = *radar;
    std::string level = query->level.value_or("");
    // The radar's own picture stands for its first level.
    auto own = [&] {
        // The pointer addresses the PNG inside the radar but shares ownership of the whole radar,
        // so the bytes stay alive for the body without a copy.
        return answer("image/png", web::Body::shared(std::shared_ptr<const std::string>(found, &found->png)));
    };
    if (level.empty())
        return own();
    const auto& levels = found->info.levels;
    auto match = std::find_if(levels.begin(), levels.end(), [&](const auto& entry) { return entry.name == level; });
    // Must come before the test for the first level: in an empty list begin() equals end(), and an
    // unknown level would get the radar's own picture.
    if (match == levels.end())
        return web::Response::empty(404);
    if (match == levels.begin())
        return own();
    // The search above meets this reader's precondition that the level is in the radar's list.
    // With levels "a" and "b", only "b" gets here: "a" has the radar's own picture and "c" was
    // answered 404.
    auto png = ::game_art::load_radar_level(*state.game_art, map, level);
    if (!png || !*png)
        return web::Response::empty(404);
    return picture(*png);
}
