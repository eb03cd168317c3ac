#pragma once
// The one-time question "launch the game?" that the page after a play request asks about the item to play.
#include "core/state/app_state.h"

#include "i18n/localizer.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace web::page {

struct LaunchAskView {
    // The hidden inputs of the question's form: what to play.
    std::vector<std::pair<std::string_view, std::string>> fields;
    std::string sentence;
    std::optional<std::string> extra; // the note that the game joins through a console command
};

LaunchAskView launch_ask_view(const state::LaunchAsk& ask, bool by_command, const i18n::Localizer& localizer);

} // namespace web::page
