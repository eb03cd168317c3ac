#pragma once
// The paging line under a training list: "page n of m" with links to the page before and after. One builder serves
// every list; the lists differ only in how the link to another page is made.
#include "core/training/list_query.h"

#include "i18n/localizer.h"

#include "base/uuid.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace training::pager {

struct Pager {
    std::string label; // "sets-page" with the shown page and the page count
    std::optional<std::string> prev;
    std::optional<std::string> next;
    friend bool operator==(const Pager&, const Pager&) = default;
};

// The link to page n (at least 1) of the list.
using PageHref = std::function<std::string(std::uint32_t)>;

// None when the list fits on one page. A page size of 0 counts as 1; a requested page of 0 shows page 1, one past
// the end shows the last page.
std::optional<Pager> paging(const i18n::Localizer& localizer, std::uint32_t page, std::uint64_t total,
                            std::uint32_t per_page, const PageHref& href);

// The link of a sets list to page n: the list's own link with the query for that page, and "team=<id>" when the
// page shows one of the player's several teams.
std::string page_href(const routes::training::SetListQuery& query, std::string_view path,
                      const std::optional<base::Uuid>& team, std::uint32_t page);

} // namespace training::pager
