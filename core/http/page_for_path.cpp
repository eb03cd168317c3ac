/*
 * Maps the path of an action to the path of the page it belongs to. The rules run from top to
 * bottom and the first match wins, so a narrow rule has to stand above a wider one; a path that
 * matches none comes back unchanged. The result is a view of a literal or of the caller's own
 * text, so that text has to outlive it.
 */
#include "core/http/page_for_path.h"

namespace {

// The page of an action below a detail page of sets: the path up to its last "/", when that "/" lies after the
// prefix's own.
std::string_view parent_below(std::string_view path, std::string_view prefix)
{
    if (!path.starts_with(prefix))
        return {};
    auto last = path.rfind('/');
    // "/dashboard/sets/" has 16 characters with its own last "/" at index 15.
    // "/dashboard/sets/12/edit" has its last "/" at 18 and gives "/dashboard/sets/12", while
    // "/dashboard/sets/12" has it at 15 and gives nothing.
    if (last == std::string_view::npos || last < prefix.size())
        return {};
    return path.substr(0, last);
}

} // namespace

std::string_view web::page_for_path(std::string_view path)
{
    // Has to come before the general team rule, which matches this path too.
    if (path == "/dashboard/team/sets/new")
        return "/dashboard/team/sets";
    if (path.starts_with("/dashboard/team/"))
        return "/dashboard/team";
    if (path.starts_with("/dashboard/profile/"))
        return "/dashboard/profile";
    if (path == "/dashboard/tickets")
        return "/dashboard/tickets/new";
    constexpr std::string_view tickets = "/dashboard/tickets/";
    constexpr std::string_view messages = "/messages";
    // The strict size test rules out an empty id. "/dashboard/tickets/7/messages" leaves the id
    // "7" and gives "/dashboard/tickets/7"; an id containing a "/" is not shortened.
    if (path.starts_with(tickets) && path.ends_with(messages) && path.size() > tickets.size() + messages.size()) {
        std::string_view id = path.substr(tickets.size(), path.size() - tickets.size() - messages.size());
        if (id.find('/') == std::string_view::npos)
            return path.substr(0, path.size() - messages.size());
    }
    if (path == "/dashboard/creator/apply")
        return "/dashboard/creator";
    if (path.starts_with("/dashboard/game/") && path != "/dashboard/game/status")
        return "/dashboard/game";
    if (path.starts_with("/setup/cs2"))
        return "/setup/cs2";
    if (path.starts_with("/setup/server/remote"))
        return "/setup/server/remote";
    if (path.starts_with("/dashboard/matches/"))
        return "/dashboard/matches";
    if (path.starts_with("/dashboard/academy-progress/"))
        return "/dashboard/academy";
    if (path.starts_with("/dashboard/connections/"))
        return "/dashboard/connections";
    if (path.starts_with("/dashboard/arenas/"))
        return "/dashboard/sets";
    if (path == "/setup/later")
        return "/setup";
    if (path == "/dashboard/play" || path == "/dashboard/notices/read" || path == "/update" || path == "/editor/open")
        return "/dashboard";
    // The prefix's own final "/" is its last character.
    for (std::string_view prefix : {std::string_view("/dashboard/sets/"), std::string_view("/dashboard/my-sets/")}) {
        if (auto parent = parent_below(path, prefix); !parent.empty())
            return parent;
    }
    constexpr std::string_view sources = "/sources";
    if (path.starts_with("/dashboard/academy/") && path.ends_with(sources))
        return path.substr(0, path.size() - sources.size());
    return path;
}
