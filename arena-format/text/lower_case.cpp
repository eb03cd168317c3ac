/*
 * Lower-cases text one code point at a time, by arithmetic for ASCII and by a binary search in a
 * sorted table of runs for the rest.
 */
#include "arena-format/text/lower_case.h"

#include "arena-format/text/code_points.h"
#include "arena-format/text/lower_case_table.h"

#include <algorithm>

char32_t arena::text::lower_case(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    auto after = std::upper_bound(lower_case_runs.begin(), lower_case_runs.end(), c,
        [](char32_t value, const LowerCaseRun& run) { return value < run.first; });
    if (after == lower_case_runs.begin())
        return c;
    // The last run starting at or before `c` is the only one that can hold it, as runs do not
    // overlap.
    const LowerCaseRun& run = *(after - 1);
    if (c > run.last || (c - run.first) % run.stride != 0)
        return c;
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + run.distance);
}

std::string arena::text::lower_case(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for_each_code_point(text, [&](char32_t c) { append_utf8(lower_case(c), out); });
    return out;
}
