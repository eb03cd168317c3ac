#pragma once
// A byte count as the short size text that the pages show (downloads, demo copies, caches).
#include "i18n/localizer.h"

#include <cstdint>
#include <string>

namespace matches {

// In units of 1024. Below 1 GiB: "matches-size-mb" with `count` = whole MiB rounded up (0 for 0 bytes), at most
// 1023. From 1 GiB: tenths of a GiB rounded to the nearest (halves up), as "matches-size-gb-whole" with `whole`
// when the tenth is 0, else "matches-size-gb" with `whole` and `tenth`. The arguments are numbers.
std::string format_size(const i18n::Localizer& localizer, std::uint64_t bytes);

} // namespace matches
