#pragma once
// The table behind lower_case: where the Unicode lower-case form of a character is one other character.
#include <array>
#include <cstdint>

namespace arena::text {

struct LowerCaseRun {
    char32_t first;
    char32_t last;
    // Added to a character of the run to give its lower-case form.
    std::int32_t distance;
    // 1: every character from first to last; 2: every second one, from first.
    std::uint8_t stride;
};

// Sorted by `first`; runs do not overlap.
extern const std::array<LowerCaseRun, 181> lower_case_runs;

} // namespace arena::text
