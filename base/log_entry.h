#pragma once
// A log entry is one line of UTF-8 whatever the texts from outside in it hold (a demo's class names, a peer's
// answer, a helper's output): a line end inside would make one entry look like several, the later ones written as
// if by the program itself, and the log goes out with a support ticket. Every logger of the programs is made here,
// so that every entry passes the same door; a text from outside is quoted and cut by `log_quoted` besides, so that
// it reads as one value and cannot take the day's room of the log.
#include <cstddef>
#include <memory>
#include <spdlog/common.h>
#include <spdlog/logger.h>
#include <string>
#include <string_view>

namespace base {

// The most bytes of one outside text that `log_quoted` keeps: a helper's error line whole (they are cut at this
// length as they are read), a crafted name of millions of letters not.
inline constexpr std::size_t log_value_limit = 4096;

// The most bytes of one entry's message, its escapes counted: a few values at their limit with the sentence around
// them. A day's file of 16 MiB holds a thousand entries at the most, not seven.
inline constexpr std::size_t log_entry_limit = 16384;

// A text from outside as a log entry shows it: in double quotes, '"' and '\' with a backslash before them, line
// ends, tabs and the other control characters, direction marks, embeddings, overrides and isolates escaped (\n, \r,
// \t, else \u{hex}), each byte that is not UTF-8 as \xHH; past `log_value_limit` bytes of the text it is cut at a
// character's start and "…" closes it, followed by " (<n> more bytes)" with the count of the bytes left out.
std::string log_quoted(std::string_view text);

// A log entry's message as it is written: the same escapes as `log_quoted` but for the quotes and backslashes,
// which the sentence's own texts hold; a longer one is cut at a character's start and "… (<n> more bytes)" added,
// all of it within `log_entry_limit` bytes.
std::string log_entry_text(std::string_view message);

// A logger whose every entry goes to its sinks as `log_entry_text` makes it.
class OneLineLogger final : public spdlog::logger {
public:
    OneLineLogger(std::string name, spdlog::sinks_init_list sinks)
        : spdlog::logger(std::move(name), sinks)
    {
    }
    template <typename It>
    OneLineLogger(std::string name, It begin, It end)
        : spdlog::logger(std::move(name), begin, end)
    {
    }

    std::shared_ptr<spdlog::logger> clone(std::string name) override;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
};

} // namespace base
