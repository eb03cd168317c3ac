#include "core/launcher/router.h"

#include "core/tests/test_state.h"
#include "web/router.h"

#include "base/runtime.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The launcher's route table is production data (routes::route_table, assembled from the features' tables). The
// routes of the features not built yet are listed here: they must not be answered until their feature registers
// them (their paths reach the not-found answer), and together with the built ones every path must still reach its
// own handler. A feature deletes its rows here when it adds them to its own table.
namespace {

using routes::Group;
using routes::Verb;

struct Planned {
    Verb method;
    const char* path;
    const char* handler;
    Group group;
};

// Every feature's routes are built now; the list stays for the next planned one.
const std::vector<Planned> planned = {};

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

web::Method method_of(Verb method)
{
    return method == Verb::Post ? web::Method::Post : web::Method::Get;
}

// Every route, built and planned, with its handler's name.
std::vector<Planned> all_rows()
{
    std::vector<Planned> rows;
    for (const routes::Route& route : routes::route_table())
        rows.push_back({route.method, route.path.data(), route.handler.data(), route.group});
    rows.insert(rows.end(), std::begin(planned), std::end(planned));
    return rows;
}

TEST(RouteTable, EveryRowReachesItsOwnHandlerInTheRouterModel)
{
    const std::vector<Planned> rows = all_rows();
    web::RouteSet routes;
    for (const auto& row : rows) {
        web::Handler handler = [name = std::string(row.handler)](web::Request&) { return web::Response::text(200, name); };
        if (row.method == Verb::Any)
            routes.any(row.path, handler);
        else
            routes.route(method_of(row.method), row.path, handler);
    }
    web::Router router(std::move(routes));
    std::set<std::string> paths;
    std::set<std::string> handlers;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        paths.insert(row.path);
        EXPECT_TRUE(handlers.insert(row.handler).second) << "one handler on two rows: " << row.handler;
        web::Request request(method_of(row.method), sample_path(row.path));
        auto match = router.match(request.method(), request.path());
        ASSERT_EQ(match.kind, web::Match::Kind::Route);
        EXPECT_EQ(web::Router::run(match, request).body.view(), row.handler);
    }
    EXPECT_EQ(rows.size(), 155u);
    EXPECT_EQ(paths.size(), 141u);
    // Paths of POST routes answer GET with 405 rather than falling to a broader pattern.
    for (const char* path : {"/dashboard/play", "/dashboard/matches/pick", "/dashboard/game/launch"})
        EXPECT_EQ(router.match(web::Method::Get, path).kind, web::Match::Kind::MethodNotAllowed) << path;
}

TEST(RouteTable, TheRouterRegistersTheTableAndNoPlannedRoute)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto app = routes::router(test::make_state(runtime));
    const std::vector<routes::Route> table = routes::route_table();
    for (const routes::Route& route : table) {
        SCOPED_TRACE(route.path);
        auto match = app->router().match(method_of(route.method), sample_path(std::string(route.path)));
        ASSERT_EQ(match.kind, web::Match::Kind::Route);
        // The person-paced groups have no time limit.
        bool timed = route.group != Group::TicketUploads && route.group != Group::FolderPicks;
        EXPECT_EQ(match.endpoint->time_limit.has_value(), timed);
    }
    for (const auto& row : planned) {
        SCOPED_TRACE(row.path);
        auto match = app->router().match(method_of(row.method), sample_path(row.path));
        if (row.method == Verb::Get && is_section_word_path(row.path)) {
            // Until their pages are built, one-word dashboard paths reach the section page, which answers an
            // unknown word with not found.
            ASSERT_EQ(match.params.size(), 1u);
            EXPECT_EQ(match.params[0].name, "section");
        } else {
            EXPECT_NE(match.kind, web::Match::Kind::Route);
        }
    }
    EXPECT_EQ(app->router().route_count(), table.size());
    runtime.stop();
}

} // namespace
