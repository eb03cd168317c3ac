/*
 * Maps the URLs of the player's set list, the set builder and the notices' read mark to their
 * handlers, as one constant table handed out through a single function. Nothing is dispatched
 * here: a caller gets the rows and matches verb and path itself. The reads are Get rows and the
 * form posts are Post rows, so one path can stand twice with different handlers.
 */
#include "core/training/builder_routes.h"

#include "core/training/builder_page.h"
#include "core/training/my_sets_page.h"
#include "core/training/notices_read.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;
namespace builder = routes::training::builder;
namespace my_sets = routes::training::my_sets;

// Each row's string repeats the qualified name of the handler at its end; the compiler doesn't
// compare the two, so a rename must change both. Rows with the same verb differ in segment count
// or in a fixed segment: "cards/{list}/{page}" is two segments longer than "{id}", so neither
// pattern covers the other's paths.
constexpr routes::Route table[] = {
    {Verb::Get, "/dashboard/my-sets", "routes::training::my_sets::my_sets_page", Group::Pages, Gate::Setup,
     my_sets::my_sets_page},
    {Verb::Post, "/dashboard/my-sets", "routes::training::my_sets::create_set", Group::Pages, Gate::Setup,
     my_sets::create_set},
    {Verb::Get, "/dashboard/my-sets/cards/{list}/{page}", "routes::training::my_sets::later_cards", Group::Pages,
     Gate::Setup, my_sets::later_cards},
    {Verb::Get, "/dashboard/my-sets/{id}", "routes::training::builder::builder_page_handler", Group::Pages,
     Gate::Setup, builder::builder_page_handler},
    {Verb::Post, "/dashboard/my-sets/{id}", "routes::training::builder::save_settings", Group::Pages, Gate::Setup,
     builder::save_settings},
    {Verb::Post, "/dashboard/my-sets/{id}/add", "routes::training::builder::add_arena", Group::Pages, Gate::Setup,
     builder::add_arena},
    {Verb::Post, "/dashboard/my-sets/{id}/move", "routes::training::builder::move_arena", Group::Pages, Gate::Setup,
     builder::move_arena},
    {Verb::Post, "/dashboard/my-sets/{id}/group-by-map", "routes::training::builder::group_arenas_by_map",
     Group::Pages, Gate::Setup, builder::group_arenas_by_map},
    {Verb::Post, "/dashboard/my-sets/{id}/remove", "routes::training::builder::remove_arena", Group::Pages,
     Gate::Setup, builder::remove_arena},
    {Verb::Post, "/dashboard/my-sets/{id}/publish", "routes::training::builder::publish_set", Group::Pages,
     Gate::Setup, builder::publish_set},
    {Verb::Post, "/dashboard/my-sets/{id}/unpublish", "routes::training::builder::unpublish_set", Group::Pages,
     Gate::Setup, builder::unpublish_set},
    {Verb::Post, "/dashboard/my-sets/{id}/delete", "routes::training::builder::delete_set", Group::Pages,
     Gate::Setup, builder::delete_set},
    {Verb::Post, "/dashboard/notices/read", "routes::training::notices::mark_read", Group::Pages, Gate::Setup,
     routes::training::notices::mark_read},
};

} // namespace

std::span<const routes::Route> routes::builder_routes()
{
    // The span takes its length from the array, so a new row needs no count changed, and it stays
    // valid after the return because the table has static storage.
    return table;
}
