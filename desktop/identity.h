#pragma once
// How the launcher names itself towards the desktop: its product name, its application identifier (which names
// its per-application folder, its instance socket and its desktop entry), the earlier brand's identifier whose
// folder the data is carried over from, and the URL schemes of its links. The values live in platform, where the
// setup that installs and removes the launcher reads them too.
#include "platform/app_identity.h"

namespace desktop {

inline constexpr std::string_view product_name = platform::identity::product_name;
inline constexpr std::string_view app_id = platform::identity::app_id;
inline constexpr std::string_view earlier_app_id = platform::identity::earlier_app_id;
inline constexpr auto url_schemes = platform::identity::url_schemes;

} // namespace desktop
