#include "core/support/scrub_values.h"

#include <algorithm>

namespace {

// Characters of UTF-8 text: every byte that is not a continuation byte starts one.
std::size_t character_count(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

std::vector<std::string> support::scrub_values(const std::vector<std::optional<std::string>>& candidates)
{
    std::vector<std::string> values;
    for (const auto& candidate : candidates) {
        if (candidate && character_count(*candidate) > 5)
            values.push_back(*candidate);
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}
