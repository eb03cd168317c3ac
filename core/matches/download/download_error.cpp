/*
 * Turns a failure into its fixed code and, for logs, into a line that adds the carried details.
 * `to_string` builds on `code`, so both start from the same word.
 */
#include "core/matches/download/download_error.h"

#include "base/overloaded.h"

#include <fmt/format.h>

std::string_view matches::download::code(const DownloadError& error)
{
    // There is no catch-all here, so a new kind of failure does not compile until it gets a code.
    // The views point to literals and stay valid after the error is gone.
    return std::visit(base::Overloaded{
                          [](const Gone&) { return std::string_view("download.gone"); },
                          [](const Throttled&) { return std::string_view("download.throttled"); },
                          [](const Unavailable&) { return std::string_view("download.unavailable"); },
                          [](const Stopped&) { return std::string_view("download.http"); },
                          [](const Slow&) { return std::string_view("download.slow"); },
                          [](const TooLarge&) { return std::string_view("download.too_large"); },
                          [](const Damaged&) { return std::string_view("download.damaged"); },
                          [](const Io&) { return std::string_view("download.io"); },
                          [](const Cancelled&) { return std::string_view("download.cancelled"); },
                      },
                      error);
}

std::string matches::download::to_string(const DownloadError& error)
{
    std::string_view word = code(error);
    // The exact overloads win over the generic last one, which prints the bare code. A new kind
    // that carries text therefore needs its own line here, or its text is silently left out.
    return std::visit(base::Overloaded{
                          [&](const Throttled& e) { return fmt::format("{}: {}", word, e.code); },
                          [&](const Unavailable& e) { return fmt::format("{}: {}", word, e.code); },
                          [&](const Io& e) { return fmt::format("{}: {}", word, e.text); },
                          [&](const Stopped& e) {
                              // A stop before any byte, with no known total, reads "download.http
                              // after 0 of None".
                              std::string total = e.total ? fmt::format("Some({})", *e.total) : "None";
                              return fmt::format("{} after {} of {}", word, e.done, total);
                          },
                          [&](const auto&) { return std::string(word); },
                      },
                      error);
}
