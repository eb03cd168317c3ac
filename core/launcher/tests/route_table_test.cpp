#include "core/launcher/router.h"

#include "core/tests/test_state.h"
#include "core/web/router.h"

#include <gtest/gtest.h>

#include <set>

// The launcher's whole local route table, as data. `built` marks the routes whose handlers exist; the others are
// left to the features that own them and must not be answered until then (their paths reach the not-found
// answer). Each feature flips its rows when it registers its handlers.
namespace {

enum class R { Get, Post, Any };
enum class G { Pages, Assets, Data, TicketUploads, FolderPicks };

struct Row {
    R method;
    const char* path;
    const char* handler;
    G group;
    bool built;
};

const Row table[] = {
    {R::Get, "/", "routes::root::index", G::Pages, true},
    {R::Get, "/login", "routes::auth::login_page", G::Pages, true},
    {R::Get, "/login/steam", "routes::steam::waiting_page", G::Pages, true},
    {R::Post, "/login/steam", "routes::steam::start_sign_in", G::Pages, true},
    {R::Post, "/login/steam/cancel", "routes::steam::cancel_sign_in", G::Pages, true},
    {R::Post, "/logout", "routes::auth::logout", G::Pages, true},
    {R::Post, "/locale", "routes::locale::switch_locale", G::Pages, true},
    {R::Get, "/team/join/{code}", "routes::team::invite_page", G::Pages, false},
    {R::Post, "/team/join/{code}", "routes::team::accept_invite", G::Pages, false},
    {R::Get, "/offline", "routes::status::offline_page", G::Pages, true},
    {R::Get, "/licences", "routes::status::licences_page", G::Pages, true},
    {R::Get, "/update-required", "routes::status::update_required_page", G::Pages, true},
    {R::Get, "/update", "routes::update::update_page", G::Pages, true},
    {R::Post, "/update", "routes::update::install_update", G::Pages, true},
    {R::Get, "/assets/{*path}", "assets::serve_asset", G::Assets, true},
    {R::Get, "/media/{id}", "routes::media::serve_media", G::Data, false},
    {R::Get, "/game/maps/{map}/art.png", "routes::game_art::map_art", G::Data, false},
    {R::Get, "/game/maps/{map}/radar.png", "routes::game_art::radar_png", G::Data, false},
    {R::Get, "/game/maps/{map}/radar.json", "routes::game_art::radar_json", G::Data, false},
    {R::Post, "/showcase/states", "routes::showcase::post_states", G::Data, false},
    {R::Get, "/showcase/arena/{arena}/{key}/gameplay/{file}", "routes::showcase::arena_frame", G::Data, false},
    {R::Get, "/showcase/arena/{arena}/{key}/{file}", "routes::showcase::arena_still", G::Data, false},
    {R::Get, "/showcase/zeduva/{arena}/{zeduva}/{key}/gameplay/{file}", "routes::showcase::zeduva_frame", G::Data, false},
    {R::Get, "/showcase/zeduva/{arena}/{zeduva}/{key}/{file}", "routes::showcase::zeduva_still", G::Data, false},
    {R::Get, "/dashboard/matches/status", "routes::matches::status", G::Data, false},
    {R::Get, "/dashboard/matches/overlays/points.json", "routes::matches::overlay_points", G::Data, false},
    {R::Get, "/dashboard/matches/{id}/match.json", "routes::matches::match_json", G::Data, false},
    {R::Get, "/dashboard/matches/{id}/rounds/{file}", "routes::matches::round_file", G::Data, false},
    {R::Post, "/dashboard/matches/{id}/practise", "routes::matches::practise", G::Data, false},
    {R::Get, "/dashboard/matches/{id}/notes", "routes::matches::notes", G::Data, false},
    {R::Post, "/dashboard/matches/{id}/notes", "routes::matches::add_note", G::Data, false},
    {R::Post, "/dashboard/matches/{id}/notes/{note}/delete", "routes::matches::delete_note", G::Data, false},
    {R::Post, "/dashboard/tickets", "routes::tickets::send_ticket", G::TicketUploads, false},
    {R::Post, "/dashboard/tickets/attachments", "routes::tickets::add_picture", G::TicketUploads, false},
    {R::Post, "/dashboard/game/cs2/pick", "routes::game::pick_cs2_folder", G::FolderPicks, false},
    {R::Post, "/setup/cs2/pick", "routes::setup::cs2::pick", G::FolderPicks, true},
    {R::Post, "/editor/open", "routes::editor::open", G::Pages, true},
    {R::Get, "/dashboard", "routes::dashboard::overview_page", G::Pages, true},
    {R::Get, "/dashboard/profile", "routes::profile::profile_page", G::Pages, false},
    {R::Get, "/dashboard/connections", "routes::connections::page", G::Pages, false},
    {R::Post, "/dashboard/connections/faceit", "routes::connections::link_faceit", G::Pages, false},
    {R::Post, "/dashboard/connections/faceit/disconnect", "routes::connections::unlink_faceit", G::Pages, false},
    {R::Post, "/dashboard/connections/valve", "routes::connections::link_valve", G::Pages, false},
    {R::Post, "/dashboard/connections/valve/disconnect", "routes::connections::unlink_valve", G::Pages, false},
    {R::Get, "/dashboard/creator", "routes::creator::page", G::Pages, false},
    {R::Post, "/dashboard/creator/connect/{platform}", "routes::creator::connect", G::Pages, false},
    {R::Post, "/dashboard/creator/disconnect/{platform}", "routes::creator::disconnect", G::Pages, false},
    {R::Post, "/dashboard/creator/apply", "routes::creator::apply", G::Pages, false},
    {R::Get, "/dashboard/team", "routes::team::team_page", G::Pages, false},
    {R::Post, "/dashboard/team/{team_id}/name", "routes::team::rename", G::Pages, false},
    {R::Get, "/dashboard/team/{team_id}/members/{user_id}/role", "routes::team::role_page", G::Pages, false},
    {R::Post, "/dashboard/team/{team_id}/members/{user_id}/role", "routes::team::change_role", G::Pages, false},
    {R::Get, "/dashboard/team/{team_id}/members/{user_id}/remove", "routes::team::confirm_remove", G::Pages, false},
    {R::Post, "/dashboard/team/{team_id}/members/{user_id}/remove", "routes::team::remove_member", G::Pages, false},
    {R::Get, "/dashboard/team/{team_id}/members/{user_id}/hand-over", "routes::team::confirm_hand_over", G::Pages, false},
    {R::Post, "/dashboard/team/{team_id}/members/{user_id}/hand-over", "routes::team::hand_over", G::Pages, false},
    {R::Get, "/dashboard/team/{team_id}/leave", "routes::team::confirm_leave", G::Pages, false},
    {R::Post, "/dashboard/team/{team_id}/leave", "routes::team::leave", G::Pages, false},
    {R::Post, "/dashboard/team/{team_id}/invite-link", "routes::team::create_invite_link", G::Pages, false},
    {R::Post, "/dashboard/team/{team_id}/invite-link/delete", "routes::team::delete_invite_link", G::Pages, false},
    {R::Get, "/dashboard/guide", "routes::help::guide_index", G::Pages, false},
    {R::Get, "/dashboard/guide/{slug}", "routes::help::guide_page", G::Pages, false},
    {R::Get, "/dashboard/support", "routes::help::support_index", G::Pages, false},
    {R::Get, "/dashboard/support/{slug}", "routes::help::support_page", G::Pages, false},
    {R::Get, "/dashboard/tickets", "routes::tickets::ticket_list", G::Pages, false},
    {R::Get, "/dashboard/tickets/new", "routes::tickets::new_ticket_page", G::Pages, false},
    {R::Get, "/dashboard/tickets/new/preview", "routes::tickets::preview", G::Pages, false},
    {R::Get, "/dashboard/tickets/{id}", "routes::tickets::ticket_page", G::Pages, false},
    {R::Post, "/dashboard/tickets/{id}/messages", "routes::tickets::send_answer", G::Pages, false},
    {R::Get, "/dashboard/academy", "routes::academy::course_list", G::Pages, false},
    {R::Get, "/dashboard/academy/{course}", "routes::academy::course_page", G::Pages, false},
    {R::Get, "/dashboard/academy/{course}/{lesson}", "routes::academy::lesson::lesson_page", G::Pages, false},
    {R::Get, "/dashboard/academy/{course}/{lesson}/sources", "routes::academy::lesson::sources", G::Pages, false},
    {R::Post, "/dashboard/academy-progress/{lesson_id}", "routes::academy::lesson::save_progress", G::Pages, false},
    {R::Get, "/dashboard/arenas", "routes::training::arenas::arena_list", G::Pages, false},
    {R::Get, "/dashboard/arenas/{id}", "routes::training::arenas::arena_page", G::Pages, false},
    {R::Get, "/dashboard/sets", "routes::training::sets::set_list", G::Pages, false},
    {R::Get, "/dashboard/community", "routes::training::sets::community_sets", G::Pages, false},
    {R::Get, "/dashboard/community/arenas", "routes::training::arenas::community_arenas", G::Pages, false},
    {R::Get, "/dashboard/community/zeduvas", "routes::training::zeduvas::community_zeduvas", G::Pages, false},
    {R::Get, "/dashboard/team/sets", "routes::training::team::team_sets", G::Pages, false},
    {R::Get, "/dashboard/team/arenas", "routes::training::team::team_arenas", G::Pages, false},
    {R::Get, "/dashboard/team/zeduvas", "routes::training::team::team_zeduvas", G::Pages, false},
    {R::Get, "/dashboard/sets/{id}", "routes::training::sets::set_page", G::Pages, false},
    {R::Post, "/dashboard/sets/{id}/save", "routes::training::sets::save_set", G::Pages, false},
    {R::Post, "/dashboard/sets/{id}/unsave", "routes::training::sets::unsave_set", G::Pages, false},
    {R::Post, "/dashboard/sets/{id}/copy", "routes::training::sets::copy_set", G::Pages, false},
    {R::Post, "/dashboard/sets/{id}/copy-to-team", "routes::training::copies::copy_set_to_team", G::Pages, false},
    {R::Post, "/dashboard/arenas/{id}/copy-to-team", "routes::training::copies::copy_arena_to_team", G::Pages, false},
    {R::Post, "/dashboard/arenas/{id}/copy-to-mine", "routes::training::copies::copy_arena_to_mine", G::Pages, false},
    {R::Post, "/dashboard/team/sets/new", "routes::training::copies::new_team_set", G::Pages, false},
    {R::Post, "/dashboard/sets/{id}/report", "routes::training::reports::report_set", G::Pages, false},
    {R::Post, "/dashboard/arenas/{id}/report", "routes::training::reports::report_arena", G::Pages, false},
    {R::Post, "/dashboard/arenas/{id}/vote", "routes::training::votes::vote_arena", G::Pages, false},
    {R::Post, "/dashboard/sets/{id}/vote", "routes::training::votes::vote_set", G::Pages, false},
    {R::Post, "/dashboard/arenas/{id}/add-to-set", "routes::training::builder::add_to_set", G::Pages, false},
    {R::Get, "/dashboard/search", "routes::training::search::search_page", G::Pages, false},
    {R::Get, "/dashboard/zeduvas", "routes::training::zeduvas::zeduva_list", G::Pages, false},
    {R::Get, "/dashboard/zeduvas/{arena_id}/{zeduva_id}", "routes::training::zeduvas::zeduva_page", G::Pages, false},
    {R::Get, "/dashboard/my-sets", "routes::training::my_sets::my_sets_page", G::Pages, false},
    {R::Post, "/dashboard/my-sets", "routes::training::my_sets::create_set", G::Pages, false},
    {R::Get, "/dashboard/my-sets/{id}", "routes::training::builder::builder_page", G::Pages, false},
    {R::Post, "/dashboard/my-sets/{id}", "routes::training::builder::save_settings", G::Pages, false},
    {R::Post, "/dashboard/my-sets/{id}/add", "routes::training::builder::add_arena", G::Pages, false},
    {R::Post, "/dashboard/my-sets/{id}/remove", "routes::training::builder::remove_item", G::Pages, false},
    {R::Post, "/dashboard/my-sets/{id}/move", "routes::training::builder::move_item", G::Pages, false},
    {R::Post, "/dashboard/my-sets/{id}/group-by-map", "routes::training::builder::group_by_map", G::Pages, false},
    {R::Post, "/dashboard/my-sets/{id}/publish", "routes::training::builder::publish", G::Pages, false},
    {R::Post, "/dashboard/my-sets/{id}/unpublish", "routes::training::builder::unpublish", G::Pages, false},
    {R::Post, "/dashboard/my-sets/{id}/delete", "routes::training::builder::delete_set", G::Pages, false},
    {R::Post, "/dashboard/notices/read", "routes::training::notices::mark_read", G::Pages, false},
    {R::Post, "/dashboard/play", "routes::training::play::play", G::Pages, false},
    {R::Get, "/dashboard/matches", "routes::matches::match_list", G::Pages, false},
    {R::Post, "/dashboard/matches/pick", "routes::matches::pick_demo", G::Pages, false},
    {R::Post, "/dashboard/matches/scan", "routes::matches::scan_replays", G::Pages, false},
    {R::Post, "/dashboard/matches/settings", "routes::matches::save_settings", G::Pages, false},
    {R::Post, "/dashboard/matches/download", "routes::matches::download", G::Pages, false},
    {R::Post, "/dashboard/matches/download/cancel", "routes::matches::cancel_download", G::Pages, false},
    {R::Get, "/dashboard/matches/overlays", "routes::matches::overlays_page", G::Pages, false},
    {R::Get, "/dashboard/matches/{id}", "routes::matches::match_page", G::Pages, false},
    {R::Post, "/dashboard/matches/{id}/forget", "routes::matches::forget", G::Pages, false},
    {R::Get, "/dashboard/game", "routes::game::game_page", G::Pages, false},
    {R::Post, "/dashboard/game/launch", "routes::game::launch", G::Pages, false},
    {R::Post, "/dashboard/game/server/start", "routes::game::start_server", G::Pages, false},
    {R::Post, "/dashboard/game/server/stop", "routes::game::stop_server", G::Pages, false},
    {R::Post, "/dashboard/game/server/test", "routes::game::test_server", G::Pages, false},
    {R::Post, "/dashboard/game/server/check", "routes::game::check_server", G::Pages, false},
    {R::Post, "/dashboard/game/autostart", "routes::game::set_autostart", G::Pages, false},
    {R::Post, "/dashboard/game/showcase", "routes::game::set_showcase", G::Pages, false},
    {R::Post, "/dashboard/game/showcase/clear", "routes::game::clear_showcase", G::Pages, false},
    {R::Post, "/dashboard/game/repair", "routes::game::repair", G::Pages, false},
    {R::Post, "/dashboard/game/reset", "routes::game::reset", G::Pages, false},
    {R::Get, "/dashboard/game/status", "routes::game::status", G::Pages, false},
    {R::Get, "/dashboard/{section}", "routes::dashboard::section_page", G::Pages, true},
    {R::Post, "/dashboard/profile/email", "routes::profile::change_email", G::Pages, false},
    {R::Get, "/setup", "routes::setup::start", G::Pages, true},
    {R::Get, "/setup/cs2", "routes::setup::cs2::show_page", G::Pages, true},
    {R::Post, "/setup/cs2", "routes::setup::cs2::choose_found", G::Pages, true},
    {R::Post, "/setup/cs2/install", "routes::setup::cs2::install", G::Pages, true},
    {R::Post, "/setup/later", "routes::setup::later", G::Pages, true},
    {R::Get, "/setup/server", "routes::setup::server::server_page", G::Pages, false},
    {R::Get, "/setup/server/local", "routes::setup::server::local_page", G::Pages, false},
    {R::Post, "/setup/server/local", "routes::setup::server::choose_local", G::Pages, false},
    {R::Get, "/setup/server/remote", "routes::setup::remote::show", G::Pages, false},
    {R::Post, "/setup/server/remote", "routes::setup::remote::save", G::Pages, false},
    {R::Post, "/setup/server/remote/test", "routes::setup::remote::test", G::Pages, false},
    {R::Get, "/overlay", "routes::overlay::overlay_page", G::Pages, false},
    {R::Get, "/overlay/play/{kind}/{id}", "routes::overlay::play_page", G::Pages, false},
    {R::Any, "/overlay/{*rest}", "routes::overlay::not_found", G::Pages, true},
};

// A path that the pattern matches: each parameter becomes "v", a rest "v/w".
std::string sample_path(std::string pattern)
{
    std::string out;
    std::size_t at = 0;
    while (at < pattern.size()) {
        auto open = pattern.find('{', at);
        if (open == std::string::npos) {
            out += pattern.substr(at);
            break;
        }
        auto close = pattern.find('}', open);
        out += pattern.substr(at, open - at);
        out += pattern[open + 1] == '*' ? "v/w" : "v";
        at = close + 1;
    }
    return out;
}

// "/dashboard/<word>" without a parameter: a path that the section page's pattern also matches.
bool is_section_word_path(std::string_view path)
{
    constexpr std::string_view prefix = "/dashboard/";
    if (!path.starts_with(prefix))
        return false;
    std::string_view word = path.substr(prefix.size());
    return !word.empty() && word.find('/') == std::string_view::npos && word.find('{') == std::string_view::npos;
}

web::Method method_of(R method)
{
    return method == R::Post ? web::Method::Post : web::Method::Get;
}

TEST(RouteTable, EveryRowReachesItsOwnHandlerInTheRouterModel)
{
    web::RouteSet routes;
    for (const auto& row : table) {
        web::Handler handler = [name = std::string(row.handler)](web::Request&) { return web::Response::text(200, name); };
        if (row.method == R::Any)
            routes.any(row.path, handler);
        else
            routes.route(method_of(row.method), row.path, handler);
    }
    web::Router router(std::move(routes));
    std::set<std::string> paths;
    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        paths.insert(row.path);
        web::Request request(method_of(row.method), sample_path(row.path));
        auto match = router.match(request.method(), request.path());
        ASSERT_EQ(match.kind, web::Match::Kind::Route);
        EXPECT_EQ(web::Router::run(match, request).body.view(), row.handler);
    }
    EXPECT_EQ(std::size(table), 149u);
    EXPECT_EQ(paths.size(), 135u);
    // Paths of POST routes answer GET with 405 rather than falling to a broader pattern.
    for (const char* path : {"/dashboard/play", "/dashboard/matches/pick", "/dashboard/game/launch"})
        EXPECT_EQ(router.match(web::Method::Get, path).kind, web::Match::Kind::MethodNotAllowed) << path;
}

TEST(RouteTable, OnlyBuiltRoutesAreRegistered)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto app = routes::router(test::make_state(runtime));
    std::size_t built = 0;
    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        auto match = app->router().match(method_of(row.method), sample_path(row.path));
        if (row.built) {
            ++built;
            ASSERT_EQ(match.kind, web::Match::Kind::Route);
            // The person-paced groups have no time limit.
            bool timed = row.group != G::TicketUploads && row.group != G::FolderPicks;
            EXPECT_EQ(match.endpoint->time_limit.has_value(), timed);
        } else if (row.method == R::Get && is_section_word_path(row.path)) {
            // Until their pages are built, one-word dashboard paths reach the section page, which answers an
            // unknown word with not found.
            ASSERT_EQ(match.params.size(), 1u);
            EXPECT_EQ(match.params[0].name, "section");
        } else if (!std::string_view(row.path).starts_with("/overlay/")) {
            EXPECT_NE(match.kind, web::Match::Kind::Route);
        } else {
            // Until the overlay's own pages are built, their paths fall to the overlay's catch-all.
            ASSERT_EQ(match.params.size(), 1u);
            EXPECT_EQ(match.params[0].name, "rest");
        }
    }
    EXPECT_EQ(app->router().route_count(), built);
    runtime.stop();
}

} // namespace
