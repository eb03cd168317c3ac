#include "core/training/routes.h"

#include "core/training/play_request.h"
#include "core/training/set_actions.h"
#include "core/training/sets_page.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;
namespace sets = routes::training::sets;

constexpr routes::Route table[] = {
    // The route checks the set-up itself: an unfinished one leads to "/setup" only after the target was read.
    {Verb::Post, "/dashboard/play", "routes::training::play::play_request", Group::Pages, Gate::None,
     routes::training::play::play_request},
    {Verb::Get, "/dashboard/sets", "routes::training::sets::sets_page", Group::Pages, Gate::Setup,
     sets::sets_page},
    {Verb::Get, "/dashboard/community", "routes::training::sets::community_page", Group::Pages, Gate::Setup,
     sets::community_page},
    {Verb::Post, "/dashboard/sets/{id}/copy", "routes::training::sets::copy_set", Group::Pages, Gate::Setup,
     sets::copy_set},
    {Verb::Post, "/dashboard/sets/{id}/save", "routes::training::sets::save_set", Group::Pages, Gate::Setup,
     sets::save_set},
    {Verb::Post, "/dashboard/sets/{id}/unsave", "routes::training::sets::unsave_set", Group::Pages, Gate::Setup,
     sets::unsave_set},
};

} // namespace

std::span<const routes::Route> routes::training_routes()
{
    return table;
}
