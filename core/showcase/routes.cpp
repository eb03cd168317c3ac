/*
 * Answers the pages' state polls and serves the pictures of the entries. Both paths start from the
 * session's token and its digest, and without a token they end in 401. A poll has its body checked
 * and its asks counted before the showcase answers them. A picture request turns the file name
 * into a typed request, checks that the session may read the arena, and derives the entry folder
 * from the key before it reads the file.
 */
#include "core/showcase/routes.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/entry_pictures.h"
#include "core/showcase/picture_name.h"
#include "core/showcase/states_json.h"

#include "core/game_art/game_art_cache.h"
#include "core/http/api_context.h"
#include "core/page/language_context.h"
#include "core/state/locale.h"
#include "core/http/token_digest.h"
#include "core/server/shutdown.h"
#include "core/session/session.h"

#include "web/header_text.h"
#include "web/json_request.h"

#include "base/runtime.h"
#include "i18n/texts.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;
using ShowcasePicture = showcase::cache::PictureRequest;

// Counted after the body is parsed: 60 asks pass, 61 are answered with 422.
constexpr std::size_t most_asks = 60;
// Sixty asks take a few kilobytes; a page has no reason to send more than this.
constexpr std::size_t states_body_limit = 65'536;

// Gate::None leaves the session check to the handlers, which call digested_context before anything
// else can be answered. The patterns differ in their fixed words or their number of segments, so
// their order does not matter. Only the POST route carries a body limit.
constexpr routes::Route table[] = {
    {Verb::Post, "/showcase/states", "routes::showcase::post_states", Group::Data, Gate::None,
     routes::showcase::post_states, states_body_limit},
    {Verb::Get, "/showcase/arena/{arena}/{key}/gameplay/{file}", "routes::showcase::arena_frame", Group::Data,
     Gate::None, routes::showcase::arena_frame},
    {Verb::Get, "/showcase/arena/{arena}/{key}/{file}", "routes::showcase::arena_still", Group::Data, Gate::None,
     routes::showcase::arena_still},
    {Verb::Get, "/showcase/zeduva/{arena}/{zeduva}/{key}/gameplay/{file}", "routes::showcase::zeduva_frame",
     Group::Data, Gate::None, routes::showcase::zeduva_frame},
    {Verb::Get, "/showcase/zeduva/{arena}/{zeduva}/{key}/{file}", "routes::showcase::zeduva_still", Group::Data,
     Gate::None, routes::showcase::zeduva_still},
};

// Refusals must not be cached: a picture that is missing now may be drawn by the next request.
web::Response no_store(unsigned status)
{
    web::Response response = web::Response::empty(status);
    response.headers.set("cache-control", "no-store");
    return response;
}

std::optional<web::DigestedContext> digested_context(const state::AppState& state, const web::Request& request)
{
    // The token is read once, so the context and the digest belong to the same token even if the
    // session changes meanwhile.
    std::optional<std::string> token = state.session->token();
    if (!token)
        return std::nullopt;
    // The language the pages are shown in: the stored one when the registry holds it, else its fallback.
    auto language = web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
    auto context =
        web::api_context(language.code, token, web::request_id(request.headers()), state.visitor_country);
    return web::with_token_digest(std::move(context), *token);
}

// Chooses only between the two sizes and hands the stem on as it stands: "x.thumb.jpg" gives
// Thumbnail "x", "x.jpg" gives FullPicture "x".
std::optional<ShowcasePicture> still_name(std::string_view file)
{
    auto name = showcase::picture_name(file);
    if (!name)
        return std::nullopt;
    if (name->size == showcase::PictureSize::thumbnail)
        return showcase::cache::Thumbnail{std::move(name->stem)};
    return showcase::cache::FullPicture{std::move(name->stem)};
}

// The frame is known by its number, so "12.jpg" and "0012.jpg" both ask for frame 12.
// "12.thumb.jpg" gives none, because "12.thumb" is left once the suffix is cut.
std::optional<ShowcasePicture> frame_name(std::string_view file)
{
    if (!file.ends_with(".jpg"))
        return std::nullopt;
    std::string_view digits = file.substr(0, file.size() - 4);
    // The empty case is tested apart because all_of is true for an empty range.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint32_t number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Only digits are left at this point, so this catches overflow: 4294967295 passes, 4294967296
    // does not.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return showcase::cache::GameplayFrame{number};
}

// The key names the entry by the current build, renderer version and revision, so a stale address after a game or
// renderer update finds nothing; the arena and zeduva of the address name the folder only through their digests.
std::optional<std::filesystem::path> entry_of_key(showcase::Showcase& showcase, std::string_view key,
                                                  const std::string& arena, const std::optional<std::string>& zeduva)
{
    auto version = showcase.helper_port().renderer_version();
    std::optional<std::string> build;
    {
        // The lock is held just for the copy. clear_pictures holds the same lock while it empties
        // the cache and resets the build, so a request arriving then waits here and afterwards
        // finds no build.
        auto lock = showcase.lock_ask();
        build = showcase.build();
    }
    // The build becomes a folder name: only one that passed the check when it was taken is used.
    if (!build || !version || !showcase::cache::is_safe_name(*build))
        return std::nullopt;
    // The revision is not in the address by itself; it is recovered from the key, given the
    // current build and version.
    auto revision = showcase::cache::revision_of_version_text(key, *build, *version);
    if (!revision)
        return std::nullopt;
    // The cache folder is dereferenced unchecked; serve_picture has made sure it is set before
    // calling.
    return showcase::cache::entry_folder(*showcase.folder(), *build, *version, arena, *revision, zeduva);
}

web::Response serve_picture(const state::AppState& state, const web::Request& request, const std::string& arena,
                            const std::optional<std::string>& zeduva, const std::optional<ShowcasePicture>& picture,
                            std::string_view key)
{
    auto context = digested_context(state, request);
    // The session is judged before the file name, so a bad name without a session is still 401.
    if (!context)
        return no_store(401);
    if (!picture)
        return no_store(404);
    showcase::Showcase& showcase = *state.showcase;
    // With rendering switched off, pictures already in the cache are not served either.
    if (!showcase.folder() || !showcase.helper_port().renderer_version() || !showcase.render_on())
        return no_store(404);
    // This comes before any file is touched, and an arena the session may not read gets the same
    // 404 as a missing picture.
    if (!showcase::is_readable(showcase, context->token_digest, arena))
        return no_store(404);
    auto folder = entry_of_key(showcase, key, arena, zeduva);
    if (!folder)
        return no_store(404);
    auto bytes = showcase::cache::read_picture(*folder, *picture);
    if (!bytes)
        return no_store(404);
    web::Response response = web::Response::empty(200);
    response.headers.set("content-type", "image/jpeg");
    // A year (365 * 86400 seconds) without asking again is possible because a new build, renderer
    // version or revision changes the key and so the address. "private" keeps shared caches from
    // handing the picture to another session.
    response.headers.set("cache-control", "private, immutable, max-age=31536000");
    response.body = web::Body(std::move(*bytes));
    return response;
}

// A missing parameter becomes an empty string, so callers cannot tell the two apart.
std::string param(const web::Request& request, std::string_view name)
{
    return std::string(request.param(name).value_or(""));
}

} // namespace

std::span<const routes::Route> routes::showcase_routes()
{
    return table;
}

showcase::AnswerServices routes::showcase::answer_services(const state::AppState& state)
{
    ::showcase::AnswerServices services;
    services.clock = state.clock;
    services.api = state.api;
    // The function is kept and may run after this call has returned, so it captures the two
    // members it needs and not the `state` reference. It reads the install anew on each call, and
    // gives none until both the stamp and the folder are known.
    services.read_install = [setup = state.setup, art = state.game_art]() -> std::optional<::showcase::InstallFacts> {
        if (!setup || !art)
            return std::nullopt;
        auto stamp = game_art::cache_stamp(*art);
        auto folder = setup->current().cs2_root;
        if (!stamp || !folder)
            return std::nullopt;
        return ::showcase::InstallFacts{*stamp, *folder};
    };
    // Work is posted, never run inside the call, so an answer does not wait for it. Without a
    // runtime `spawn` keeps its default.
    if (base::Runtime* runtime = state.runtime)
        services.spawn = [runtime](std::function<void()> work) {
            boost::asio::post(runtime->blocking_executor(), std::move(work));
        };
    return services;
}

web::Response routes::showcase::post_states(const state::AppState& state, web::Request& request)
{
    auto context = digested_context(state, request);
    if (!context)
        return no_store(401);
    if (!web::is_json_request(request.headers()))
        return no_store(415);
    auto body = request.body();
    if (!body) {
        web::Response refused = web::body_rejection(body.error());
        // The rejection is built elsewhere, so it needs the header that no_store gives the other
        // refusals.
        refused.headers.set("cache-control", "no-store");
        return refused;
    }
    auto asks = read_states_body(*body);
    if (!asks)
        return no_store(400);
    if (asks->items.size() > most_asks)
        return no_store(422);
    // The token comes from the context, so the one expired is the one whose digest was refused,
    // not a newer one the session may hold by now. The shutdown and the flash message follow only
    // when expire returns false; the answer is 401 either way.
    if (::showcase::is_refused(*state.showcase, context->token_digest)) {
        // The service refused this token on a background task: end the session as a refused page would.
        if (auto token = context->context.bearer_token; token && !state.session->expire(*token)) {
            server::shutdown_all(state);
            state::set_flash(state, {"flash-session-expired", false});
        }
        return no_store(401);
    }
    auto rows = ::showcase::answer_states(state.showcase, answer_services(state), *context, asks->items, false);
    auto json = states_answer_json(rows);
    if (!json)
        return no_store(500);
    web::Response response = web::Response::text(200, std::move(*json));
    response.headers.set("content-type", "application/json");
    response.headers.set("cache-control", "no-store");
    return response;
}

web::Response routes::showcase::arena_still(const state::AppState& state, web::Request& request)
{
    // A file name that does not parse arrives as an empty picture and is refused inside
    // serve_picture. The strings from param live until the call ends, which keeps the key's view
    // valid.
    return serve_picture(state, request, param(request, "arena"), std::nullopt, still_name(param(request, "file")),
                         param(request, "key"));
}

web::Response routes::showcase::arena_frame(const state::AppState& state, web::Request& request)
{
    return serve_picture(state, request, param(request, "arena"), std::nullopt, frame_name(param(request, "file")),
                         param(request, "key"));
}

web::Response routes::showcase::zeduva_still(const state::AppState& state, web::Request& request)
{
    // The zeduva is passed as a set value even when its text is empty, so this route never falls
    // back to the arena's own entry.
    return serve_picture(state, request, param(request, "arena"), param(request, "zeduva"),
                         still_name(param(request, "file")), param(request, "key"));
}

web::Response routes::showcase::zeduva_frame(const state::AppState& state, web::Request& request)
{
    return serve_picture(state, request, param(request, "arena"), param(request, "zeduva"),
                         frame_name(param(request, "file")), param(request, "key"));
}
