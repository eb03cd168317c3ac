#pragma once
// The four play options of a training set and the sentences the set page shows about them.
#include "i18n/localizer.h"

#include "base/json/value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace training {

struct PlayOptions {
    std::uint64_t repeat = 1;          // how often each arena must be cleared, at least 1
    std::uint64_t auto_skip_after = 0; // failed attempts before an arena is skipped; 0: never
    bool random_order = false;
    bool endless = false;

    bool operator==(const PlayOptions&) const = default;
};

// The options of a set document ("Repeat", "AutoSkipAfter", "RandomOrder", "Endless"); a member that is missing or
// of another kind takes its default. Only unsigned integers count as numbers (2.0 and -2 do not); a repeat of 0
// is read as 1.
PlayOptions read_play_options(const base::json::Object& document);

// The order sentence, the repeat sentence (plural by `count`), the endless sentence when set, and the skip
// sentence when arenas are skipped: two to four texts.
std::vector<std::string> play_option_texts(const PlayOptions& options, const i18n::Localizer& localizer);

} // namespace training
