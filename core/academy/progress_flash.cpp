#include "core/academy/progress_flash.h"

#include "core/page/language_context.h"

#include "i18n/localizer.h"
#include "i18n/texts.h"

std::string routes::academy::progress_flash(const state::AppState& state, const contract::ApiError& error)
{
    constexpr std::string_view fallback = "flash-error-lesson-progress";
    const auto* api = error.get_if<contract::ApiError::Api>();
    if (!api)
        return std::string(fallback);
    std::string id = i18n::localizer::error_id(api->problem.code);
    auto language = web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
    if (i18n::localizer::has_message(*language.localizer, id))
        return id;
    return std::string(fallback);
}
