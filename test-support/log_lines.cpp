/*
 * Supplies awkward texts to log and checks the log that results. The check splits the log at line
 * feeds, measures each line against the cut, then walks it character by character, decoding UTF-8
 * by hand. Faults come back as text, one a line, so an empty string means none was found.
 */
#include "test-support/log_lines.h"

#include "base/utf8.h"

#include <fmt/format.h>

std::vector<test_support::CraftedText> test_support::crafted_outside_texts()
{
    // The second text gives its length, 11, because building the string from the literal alone
    // would stop at the NUL.
    return {
        {"LineFeed", "CCSPlayerPawn\n2027-01-03T06:00:00.000000Z info [1] launcher.start: the launcher is ready"},
        {"CarriageReturnNulAndEscape", std::string("a\rb\0c\x1b[31md", 11)},
        {"BytesThatAreNoUtf8", "lone \x80 cut \xE2\x82 overlong \xC0\xAF end \xFF"},
        {"DirectionOverrideAndIsolate", "name \xE2\x80\xAEgpj.exe \xE2\x81\xA6x\xE2\x81\xA9"},
        {"LineSeparatorAndNextLine", "one\xE2\x80\xA8two\xC2\x85three"},
        {"FourMillionLetters", std::string(4'000'000, 'W')},
    };
}

namespace {

// The character at `at` when it is one a line must not hold, else 0; a byte that is no UTF-8 gives U+FFFD.
char32_t unfit_character(std::string_view line, std::size_t at, std::size_t& length)
{
    // Set before any return, so that the caller's walk moves on by at least one byte.
    length = 1;
    auto lead = static_cast<unsigned char>(line[at]);
    if (lead < 0x80)
        return lead < 0x20 || lead == 0x7F ? lead : 0;
    // Takes the lead and up to three continuation bytes; a sequence cut short ends at the next
    // other byte and fails the validity check.
    std::size_t end = at + 1;
    while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80 && end - at < 4)
        ++end;
    std::string_view bytes = line.substr(at, end - at);
    if (!base::is_valid_utf8(bytes))
        return 0xFFFD;
    length = bytes.size();
    // The mask keeps the lead's payload bits: for E2 80 A8, length 3 gives 0x0F and so 2, and two
    // rounds of six bits make U+2028.
    char32_t c = lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3F);
    bool unfit = (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029 ||
                 (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    return unfit ? c : 0;
}

} // namespace

std::vector<std::string_view> test_support::log_lines(std::string_view log)
{
    // The views point into `log`, which must outlive them. A final line feed adds no empty line,
    // but an empty line between two others is kept.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < log.size();) {
        std::size_t end = log.find('\n', start);
        if (end == std::string_view::npos)
            end = log.size();
        lines.push_back(log.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string test_support::one_line_faults(std::string_view log, std::size_t most_line_bytes)
{
    std::string faults;
    std::size_t number = 0;
    for (std::string_view line : log_lines(log)) {
        ++number;
        if (line.size() > most_line_bytes)
            faults += fmt::format("line {} has {} bytes, over {}\n", number, line.size(), most_line_bytes);
        for (std::size_t at = 0, length = 1; at < line.size(); at += length) {
            if (char32_t c = unfit_character(line, at, length)) {
                faults += fmt::format("line {} holds U+{:04X} at byte {}: {}\n", number, static_cast<std::uint32_t>(c),
                                      at, line.substr(0, 200));
                // One unfit character a line is enough, which keeps the report short; an overlong
                // line can still have both faults.
                break;
            }
        }
    }
    return faults;
}
