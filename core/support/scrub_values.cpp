/*
 * Filters the candidates by character count, then sorts and removes repeats.
 */
#include "core/support/scrub_values.h"

#include "base/utf8.h"

#include <algorithm>

std::vector<std::string> support::scrub_values(const std::vector<std::optional<std::string>>& candidates)
{
    std::vector<std::string> values;
    for (const auto& candidate : candidates) {
        if (candidate && base::utf8_character_count(*candidate) > 5)
            values.push_back(*candidate);
    }
    // Sorting comes first because std::unique drops only equal neighbours.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}
