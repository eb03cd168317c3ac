/*
 * Looks up the shot's own text first, then sets it into the surrounding label message.
 */
#include "core/showcase/shot_label.h"

std::string training::showcase::gameplay_shot_label(const i18n::Localizer& localizer, std::string_view shot_id)
{
    const std::string shot = i18n::localizer::text(localizer, shot_id);
    return i18n::localizer::text_with_args(localizer, "showcase-gameplay-shot", {{"shot", shot}});
}
