/*
 * Lists the support area's routes in one constant table and hands it out as a span. An entry holds
 * the verb, the path, the handler's name as text, the group, the gate and the handler itself; the
 * screenshot upload adds a body limit. The name is a separate string, so renaming a handler means
 * changing both. The path "/dashboard/tickets" stands in the table twice, as the list under Get
 * and as the creation of a ticket under Post, so a path alone does not identify an entry.
 */
#include "core/support/routes.h"

#include "core/support/help/help_page.h"
#include "core/support/tickets/pages.h"
#include "core/support/tickets/screenshot.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;

// Sending a ticket and a picture upload wait on the storage, at the player's pace, so they are outside the pages'
// time limit.
constexpr routes::Route table[] = {
    {Verb::Get, "/dashboard/tickets", "routes::tickets::list_page", Group::Pages, Gate::Setup,
     routes::tickets::list_page},
    {Verb::Get, "/dashboard/tickets/new", "routes::tickets::new_ticket_page", Group::Pages, Gate::Setup,
     routes::tickets::new_ticket_page},
    {Verb::Get, "/dashboard/tickets/new/preview", "routes::tickets::preview", Group::Pages, Gate::Setup,
     routes::tickets::preview},
    {Verb::Get, "/dashboard/tickets/{id}", "routes::tickets::ticket_page", Group::Pages, Gate::Setup,
     routes::tickets::ticket_page},
    {Verb::Post, "/dashboard/tickets/{id}/messages", "routes::tickets::send_answer", Group::Pages, Gate::Setup,
     routes::tickets::send_answer},
    {Verb::Get, "/dashboard/guide", "routes::help::guide_index", Group::Pages, Gate::Setup, routes::help::guide_index},
    {Verb::Get, "/dashboard/support", "routes::help::support_index", Group::Pages, Gate::Setup,
     routes::help::support_index},
    {Verb::Get, "/dashboard/guide/{slug}", "routes::help::guide_page", Group::Pages, Gate::Setup,
     routes::help::guide_page},
    {Verb::Get, "/dashboard/support/{slug}", "routes::help::support_page", Group::Pages, Gate::Setup,
     routes::help::support_page},
    {Verb::Post, "/dashboard/tickets", "routes::tickets::create_ticket", Group::TicketUploads, Gate::None,
     routes::tickets::create_ticket},
    {Verb::Post, "/dashboard/tickets/attachments", "routes::tickets::add_picture", Group::TicketUploads, Gate::None,
     routes::tickets::add_picture, routes::tickets::screenshot_body_limit},
};

} // namespace

std::span<const routes::Route> routes::support_routes()
{
    // The span refers to the table without copying it; the table has static storage, so the span
    // stays valid.
    return table;
}
