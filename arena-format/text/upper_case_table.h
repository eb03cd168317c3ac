#pragma once
// The tables behind upper_case: the characters whose upper-case form is one other character, and those whose form
// is several.
#include <array>
#include <cstdint>

namespace arena::text {

struct UpperCaseRun {
    char32_t first;
    char32_t last;
    // Added to a character of the run to give its upper-case form.
    std::int32_t distance;
    // 1: every character from first to last; 2: every second one, from first.
    std::uint8_t stride;
};

struct UpperCaseExpansion {
    char32_t from;
    const char* to; // UTF-8
};

// Both sorted by their first member; runs do not overlap.
extern const std::array<UpperCaseRun, 194> upper_case_runs;
extern const std::array<UpperCaseExpansion, 102> upper_case_expansions;

} // namespace arena::text
