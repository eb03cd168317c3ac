#pragma once
// Private to date.cpp and time.cpp: the scanner both readers are built on, and the date part they share.
#include "base/date.h"
#include "base/result.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace base::calendar_text {

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    std::size_t position() const { return position_; }
    std::optional<char> peek() const;
    void advance() { ++position_; }

    // A decimal number of `min_digits` to `max_digits` digits, taking as many as are there.
    Result<unsigned, TimeParseError> number(std::size_t min_digits, std::size_t max_digits);
    // Exactly the character `c`.
    Result<void, TimeParseError> literal(char c);
    // Succeeds when the whole text has been read.
    Result<void, TimeParseError> finish() const;

    TimeParseError error_here(TimeParseError::Kind kind) const { return {kind, position_}; }
    // Invalid at the next character, or TooShort at the end of the text.
    TimeParseError unexpected_here() const;

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// "YYYY-MM-DD" with the given month and day digits, checked to exist.
Result<std::chrono::year_month_day, TimeParseError> read_date(Scanner& scanner, DateDigits digits);

// Appends "YYYY-MM-DD".
void append_date(std::string& out, std::chrono::year_month_day ymd);

} // namespace base::calendar_text
