#include "core/academy/routes.h"

#include "core/academy/lesson/lesson_page.h"
#include "core/academy/media.h"
#include "core/academy/pages.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;

// The player script asks for sources and saves progress while the lesson page is open; like the page, they wait
// for the set-up.
constexpr routes::Route table[] = {
    {Verb::Get, "/dashboard/academy", "routes::academy::course_list", Group::Pages, Gate::Setup,
     routes::academy::course_list},
    {Verb::Get, "/dashboard/academy/{course}", "routes::academy::course_page", Group::Pages, Gate::Setup,
     routes::academy::course_page},
    {Verb::Get, "/dashboard/academy/{course}/{lesson}", "routes::academy::lesson::lesson_page", Group::Pages,
     Gate::Setup, routes::academy::lesson::lesson_page},
    {Verb::Get, "/dashboard/academy/{course}/{lesson}/sources", "routes::academy::lesson::sources", Group::Pages,
     Gate::Setup, routes::academy::lesson::sources},
    {Verb::Post, "/dashboard/academy-progress/{lesson_id}", "routes::academy::lesson::save_progress", Group::Pages,
     Gate::Setup, routes::academy::lesson::save_progress},
    {Verb::Get, "/media/{id}", "routes::media::serve_media", Group::Data, Gate::None, routes::media::serve_media},
};

} // namespace

std::span<const routes::Route> routes::academy_routes()
{
    return table;
}
