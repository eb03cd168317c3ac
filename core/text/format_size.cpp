/*
 * Turns a byte count into localized text, in whole MiB below 1 GiB and in tenths of a GiB from
 * there on, using integers until the final arguments.
 */
#include "core/text/format_size.h"

#include <algorithm>

namespace {

constexpr std::uint64_t mib = 1024 * 1024;
constexpr std::uint64_t gib = mib * 1024;

} // namespace

std::string matches::format_size(const i18n::Localizer& localizer, std::uint64_t bytes)
{
    if (bytes < gib) {
        // One byte gives 0 + 1 = 1. A byte short of 1 GiB would round up to 1024, so the cap keeps
        // it at 1023.
        std::uint64_t count = std::min<std::uint64_t>(bytes / mib + (bytes % mib != 0), 1023);
        return i18n::localizer::text_with_numbers(localizer, "matches-size-mb",
                                                  {{"count", static_cast<double>(count)}});
    }
    // Ten times the largest count overflows 64 bits.
    auto tenths = static_cast<std::uint64_t>((static_cast<unsigned __int128>(bytes) * 10 + gib / 2) / gib);
    // For 1.25 GiB, 12.5 rounds to 13 tenths: whole 1, tenth 3.
    std::uint64_t whole = tenths / 10;
    std::uint64_t tenth = tenths % 10;
    if (tenth == 0)
        return i18n::localizer::text_with_numbers(localizer, "matches-size-gb-whole",
                                                  {{"whole", static_cast<double>(whole)}});
    return i18n::localizer::text_with_numbers(
        localizer, "matches-size-gb", {{"whole", static_cast<double>(whole)}, {"tenth", static_cast<double>(tenth)}});
}
