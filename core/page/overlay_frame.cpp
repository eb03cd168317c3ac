/*
 * Pairs the state's current texts and locale with its pending flag, read per call.
 */
#include "core/page/overlay_frame.h"

web::page::OverlayFrame web::page::overlay_frame(const state::AppState& state)
{
    return {language_context(i18n::texts::current_texts(*state.texts), state::locale(state)),
            state::pending_flag(state)};
}
