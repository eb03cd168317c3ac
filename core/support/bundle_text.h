#pragma once
// The texts of a support bundle made safe to send: every log line and named value passed through the scrubber of
// personal data, and over-long lines cut.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace support::bundle {

// Replaces personal data in a text (user folders, addresses, tokens, passwords, ...).
using Scrubber = std::function<std::string(std::string_view)>;

// The longest line kept whole, in bytes; longer ones are cut to at most 2045 bytes at a character boundary and end
// with "…".
inline constexpr std::size_t longest_line = 2048;

// The lines after the first `skip`, each scrubbed and cut when too long.
std::vector<std::string> scrub_lines(const std::vector<std::string>& lines, std::size_t skip, const Scrubber& scrub);

// Each entry's text scrubbed, by name; of two entries with one name the later wins.
std::map<std::string, std::string> scrub_values(const std::vector<std::pair<std::string, std::string>>& entries,
                                                const Scrubber& scrub);

} // namespace support::bundle
