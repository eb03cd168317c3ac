#pragma once
// The literal values that the support bundle masks before diagnostics leave the computer.
#include <optional>
#include <string>
#include <vector>

namespace support {

// The candidates that are present and longer than five characters (Unicode scalar values, not bytes), sorted by
// their bytes, each listed once. Shorter values are never masked: they would blank out ordinary words.
std::vector<std::string> scrub_values(const std::vector<std::optional<std::string>>& candidates);

} // namespace support
