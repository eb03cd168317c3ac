/*
 * Turns a list's total and page size into a page count, pulls the requested page into that range
 * and builds the paging line. The caller's `href` is called only for pages that exist, so it needs
 * no range check of its own.
 */
#include "core/training/pager.h"

#include "core/page/team_query.h"

#include <algorithm>
#include <limits>

std::optional<training::pager::Pager> training::pager::paging(const i18n::Localizer& localizer, std::uint32_t page,
                                                              std::uint64_t total, std::uint32_t per_page,
                                                              const PageHref& href)
{
    std::uint64_t size = std::max<std::uint32_t>(per_page, 1);
    // Rounds up without adding to the total first, so a huge total cannot wrap: 41 entries at 20 a
    // page give 2 + 1 = 3 pages, and 0 entries give 0.
    std::uint64_t pages = total / size + (total % size != 0 ? 1 : 0);
    if (pages <= 1)
        return std::nullopt;
    // Capped before the cast, since narrowing a larger count would wrap to a small one.
    auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(pages, std::numeric_limits<std::uint32_t>::max()));
    std::uint32_t shown = page == 0 ? 1 : std::min(page, count);
    Pager pager;
    pager.label = i18n::localizer::text_with_numbers(
        localizer, "sets-page", {{"page", static_cast<double>(shown)}, {"pages", static_cast<double>(count)}});
    if (shown >= 2)
        pager.prev = href(shown - 1);
    if (shown < count)
        pager.next = href(shown + 1);
    return pager;
}

std::string training::pager::page_href(const routes::training::SetListQuery& query, std::string_view path,
                                       const std::optional<base::Uuid>& team, std::uint32_t page)
{
    return web::page::with_team_query(
        team, routes::training::sets::list_url(routes::training::sets::with_page(query, page), path));
}
