#pragma once
// One local route as a feature declares it: its method and path, the name of its handler, the group of the
// router whose layers wrap it, the gate in front of it, and the handler. Each feature lists its routes as a table
// of these; the launcher assembles its router from the tables, so the route table is data that tests can read.
#include "web/request.h"
#include "web/response.h"
#include "web/router.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace state {
struct AppState;
}

namespace routes {

enum class Verb { Get, Post, Any };

// The router's groups, each with its own layers: the pages (error redirects, no-store, time limit), the static
// assets and the data answers (time limit only), the ticket uploads and the folder picks (no time limit, since a
// person sets their pace).
enum class Group { Pages, Assets, Data, TicketUploads, FolderPicks };

// What stands in front of a route within its group: nothing, the set-up gate (the dashboard's routes), or the
// in-game overlay's guard.
enum class Gate { None, Setup, Overlay };

using StateHandler = web::Response (*)(const state::AppState& state, web::Request& request);

struct Route {
    Verb method = Verb::Get;
    std::string_view path;
    std::string_view handler; // the handler's qualified name, as the route table names it
    Group group = Group::Pages;
    Gate gate = Gate::None;
    StateHandler run = nullptr;
    // The largest body of a POST route; nothing keeps the server's default.
    std::optional<std::size_t> body_limit = std::nullopt;
    // Inline only for a route whose handler, gate and group layers never block: no web API call, no file written,
    // no wait on other work. Every other route runs on the blocking pool.
    web::Runs runs = web::Runs::on_blocking_pool;
};

} // namespace routes
