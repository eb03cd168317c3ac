#pragma once
// The texts from outside that once broke a log entry into several lines or filled a day's log, as a crafted file or
// peer gives them, and the check that a program's log holds each entry as one line of UTF-8 within its cut.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct CraftedText {
    std::string name;
    std::string text;
};

// A line feed with a line that looks like the program's own after it, a carriage return, a NUL and an escape,
// bytes that are no UTF-8 (a lone continuation, a cut sequence, an overlong form), a right-to-left override and an
// isolate, a line separator, and a fixed word of 4,000,000 letters.
std::vector<CraftedText> crafted_outside_texts();

// The lines of a log's text, without their line feeds.
std::vector<std::string_view> log_lines(std::string_view log);

// What is wrong with the lines of `log` (a log's text, one entry a line), each to be at most `most_line_bytes`
// long: a line that is no UTF-8 or holds a control character, a direction mark or a line separator, a line over the
// cut. Empty when nothing is. A line feed inside an entry shows as a line count other than the entries logged.
std::string one_line_faults(std::string_view log, std::size_t most_line_bytes);

} // namespace test_support
