#pragma once
// What the in-game overlay's layout shows besides the page: the page language and whether the game runs full
// screen (then the game is minimised while the overlay shows, and the bar says so).
#include "core/state/app_state.h"
#include "core/page/language_context.h"

#include "i18n/localizer.h"

#include <string>
#include <string_view>

namespace web::page {

struct OverlayFrame {
    LanguageContext language;
    bool fullscreen = false;

    std::string t(std::string_view id) const { return i18n::localizer::text(*language.localizer, id); }
};

// The page language and the display flag as the overlay window last set it.
OverlayFrame overlay_frame(const state::AppState& state);

} // namespace web::page
