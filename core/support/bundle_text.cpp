/*
 * Each text goes through the caller's scrubber before anything is cut, so the scrubber sees whole
 * values and the length limit applies to the scrubbed line.
 */
#include "core/support/bundle_text.h"

namespace {

std::string cut_line(std::string line)
{
    if (line.size() <= support::bundle::longest_line)
        return line;
    // Three bytes stay free for the ellipsis. If a two-byte character starts at 2044, byte 2045 is
    // a continuation byte, so the cut moves to 2044 and the result has 2047 bytes.
    std::size_t end = support::bundle::longest_line - 3;
    // Back up to the first byte of the character the cut falls into.
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        --end;
    line.resize(end);
    line += "\xE2\x80\xA6";
    return line;
}

} // namespace

std::vector<std::string> support::bundle::scrub_lines(const std::vector<std::string>& lines, std::size_t skip,
                                                      const Scrubber& scrub)
{
    std::vector<std::string> kept;
    for (std::size_t i = skip; i < lines.size(); ++i)
        kept.push_back(cut_line(scrub(lines[i])));
    return kept;
}

std::map<std::string, std::string>
support::bundle::scrub_values(const std::vector<std::pair<std::string, std::string>>& entries, const Scrubber& scrub)
{
    std::map<std::string, std::string> values;
    for (const auto& [name, text] : entries)
        values[name] = scrub(text);
    return values;
}
