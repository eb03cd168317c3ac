#pragma once
// The forms of the match library.
// A field's name is also the key that the pages send.
#include "web/forms/record_reader.h"

#include <array>
#include <optional>
#include <string>

namespace web::forms {

// The match library's actions that only return.
struct MatchesNextForm {
    std::optional<std::string> next;
    static constexpr std::array<Field<MatchesNextForm>, 1> fields{{{"next", assign<&MatchesNextForm::next>}}};
};

struct MatchDownloadForm {
    std::string match;
    std::optional<std::string> next;
    static constexpr std::array<Field<MatchDownloadForm>, 2> fields{{
        {"match", assign<&MatchDownloadForm::match>},
        {"next", assign<&MatchDownloadForm::next>},
    }};
};

// `budget_gb` is a whole number of gibibytes (the handler trims and bounds it); `watch_downloads` is on when
// present.
struct MatchSettingsForm {
    std::string budget_gb;
    std::optional<std::string> watch_downloads;
    std::optional<std::string> next;
    static constexpr std::array<Field<MatchSettingsForm>, 3> fields{{
        {"budget_gb", assign<&MatchSettingsForm::budget_gb>},
        {"watch_downloads", assign<&MatchSettingsForm::watch_downloads>},
        {"next", assign<&MatchSettingsForm::next>},
    }};
};

} // namespace web::forms
