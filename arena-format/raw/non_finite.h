#pragma once
// Numbers of a document too large for a double (1e400): finding them, and a copy of the document in which each is
// a placeholder string, so that a revision can be taken of a document that holds them.
#include "base/json/raw_value.h"

#include <string_view>
#include <vector>

namespace arena::raw {

// True when a number of the tree (in an element or a member's value) reads as a double that is not finite.
bool has_non_finite_number(const base::json::RawValue& value);

// A copy of the tree in which the i-th number (depth first, in document order) that reads as a double that is not
// finite is the string `marker`, i and "-"; for each such number, true is appended to `signs` when its text begins
// with '-', else false. Numbers that read as zero (1e-400) are not marked.
base::json::RawDocument mark_non_finite_numbers(
    const base::json::RawValue& value, std::string_view marker, std::vector<bool>& signs);

} // namespace arena::raw
