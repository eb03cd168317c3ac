#pragma once
// The label of one gameplay shot of the zeduva viewer ("Gameplay · Throw"), which the viewer's controls show for
// each of its shots.
#include "i18n/localizer.h"

#include <string>
#include <string_view>

namespace training::showcase {

// The text of "showcase-gameplay-shot" with `shot` set to the text of the shot's own message id
// ("showcase-shot-throw", "showcase-shot-flight" or "showcase-shot-landing"). Never fails: a shot no bundle has
// a text for is shown by its id, as every missing message is.
std::string gameplay_shot_label(const i18n::Localizer& localizer, std::string_view shot_id);

} // namespace training::showcase
