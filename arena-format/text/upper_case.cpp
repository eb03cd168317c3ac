/*
 * Appends the upper-case form of one character, trying ASCII first, then the mappings to several
 * characters, then the runs of single mappings. A character found in none of them is appended
 * unchanged.
 */
#include "arena-format/text/upper_case.h"

#include "arena-format/text/code_points.h"
#include "arena-format/text/upper_case_table.h"

#include <algorithm>

void arena::text::append_upper_case(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c >= U'a' && c <= U'z' ? c - 32 : c));
        return;
    }
    const auto expansion = std::lower_bound(upper_case_expansions.begin(), upper_case_expansions.end(), c,
        [](const UpperCaseExpansion& entry, char32_t value) { return entry.from < value; });
    if (expansion != upper_case_expansions.end() && expansion->from == c) {
        out += expansion->to;
        return;
    }
    auto after = std::upper_bound(upper_case_runs.begin(), upper_case_runs.end(), c,
        [](char32_t value, const UpperCaseRun& run) { return value < run.first; });
    if (after != upper_case_runs.begin()) {
        const UpperCaseRun& run = *(after - 1);
        // In a run of stride 2 only characters at an even distance from `first` are mapped; those
        // between them fall through unchanged.
        if (c <= run.last && (c - run.first) % run.stride == 0) {
            append_utf8(static_cast<char32_t>(static_cast<std::int32_t>(c) + run.distance), out);
            return;
        }
    }
    append_utf8(c, out);
}
