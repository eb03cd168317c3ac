#include "core/support/routes.h"

#include "core/support/tickets/screenshot.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;

// A picture upload waits on the storage, at the player's pace, so it is outside the pages' time limit.
constexpr routes::Route table[] = {
    {Verb::Post, "/dashboard/tickets/attachments", "routes::tickets::add_picture", Group::TicketUploads, Gate::None,
     routes::tickets::add_picture, routes::tickets::screenshot_body_limit},
};

} // namespace

std::span<const routes::Route> routes::support_routes()
{
    return table;
}
