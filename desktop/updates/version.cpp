/*
 * Orders two version texts by parsing both and comparing their precedence.
 */
#include "desktop/updates/version.h"

#include "base/version.h"

std::optional<std::strong_ordering> desktop::updates::compare_versions(std::string_view a, std::string_view b)
{
    auto left = base::parse_version(a);
    auto right = base::parse_version(b);
    if (!left || !right)
        return std::nullopt;
    return base::precedence(*left, *right);
}

bool desktop::updates::is_newer(std::string_view candidate, std::string_view running)
{
    auto order = compare_versions(candidate, running);
    // An unreadable version on either side gives false, as do equal versions.
    return order && *order == std::strong_ordering::greater;
}
