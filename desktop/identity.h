#pragma once
// How the launcher names itself towards the desktop: its product name, its application identifier (which names
// its per-application folder, its instance socket and its desktop entry), the earlier brand's identifier whose
// folder the data is carried over from, and the URL schemes of its links.
#include <array>
#include <string_view>

namespace desktop {

inline constexpr std::string_view product_name = "Marrowfin";
inline constexpr std::string_view app_id = "app.tolvo.launcher";
inline constexpr std::string_view earlier_app_id = "app.quarro.launcher";
// The second is the earlier brand's scheme; both behave the same.
inline constexpr std::array<std::string_view, 2> url_schemes = {"tolvo", "quarro"};

} // namespace desktop
