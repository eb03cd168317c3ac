#pragma once
// Why one demo download stopped: the one failure value of every step (the address request, the fetch, the check,
// the hand-over). The registry keeps it per match, the logs carry its code and its text, the match list shows it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace matches::download {

// The match's demo no longer exists (or the player forgot the match).
struct Gone {
    bool operator==(const Gone&) const = default;
};
// The service is busy or throttles demo requests; the text is its code ("demo.busy").
struct Throttled {
    std::string code;
    bool operator==(const Throttled&) const = default;
};
// The demo cannot be had; the text is a machine-readable code ("download.address_refused").
struct Unavailable {
    std::string code;
    bool operator==(const Unavailable&) const = default;
};
// The transfer or a step before it stopped without a usable answer; the partial download stays so that a later
// download resumes it. `done` and `total` describe what the partial file holds.
struct Stopped {
    std::uint64_t done = 0;
    std::optional<std::uint64_t> total;
    bool operator==(const Stopped&) const = default;
};
// The service gave no address within the address wait.
struct Slow {
    bool operator==(const Slow&) const = default;
};
// The demo passes the size cap.
struct TooLarge {
    bool operator==(const TooLarge&) const = default;
};
// The file is no bzip2-packed CS2 demo within the unpacked limit.
struct Damaged {
    bool operator==(const Damaged&) const = default;
};
// A file could not be written, moved or taken; the text is for people.
struct Io {
    std::string text;
    bool operator==(const Io&) const = default;
};
struct Cancelled {
    bool operator==(const Cancelled&) const = default;
};

using DownloadError = std::variant<Gone, Throttled, Unavailable, Stopped, Slow, TooLarge, Damaged, Io, Cancelled>;

// The code that tells the failures apart: "download.gone", "download.throttled", ... "download.cancelled".
std::string_view code(const DownloadError& error);

// The code, with the carried text after ": " ("download.io: disk full"), or for a stopped download its byte counts
// ("download.http after 1024 of Some(4096)").
std::string to_string(const DownloadError& error);

// The code a refused address, match id or replay host address carries.
inline constexpr std::string_view address_refused = "download.address_refused";

} // namespace matches::download
