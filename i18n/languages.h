#pragma once
// The languages whose texts are compiled into the launcher and the resources each of them has, in the order the
// resource table lists them. The build reads these two lists from this file to check the names of
// `locales/<code>/<name>.ftl`, so they are the one place where the names and the order are written down.
#include <array>
#include <string_view>

namespace i18n {

// The base language comes first: every other language falls back to it.
inline constexpr std::array<std::string_view, 11> language_codes{"pl", "en", "de", "fr", "es", "ru",
                                                                 "uk", "it", "cs", "sv", "sk"};

inline constexpr std::array<std::string_view, 11> resource_names{
    "common", "auth", "content", "dashboard", "errors", "launcher", "matches", "overlay", "replay", "tickets", "training"};

// The language every chain ends with and every unknown code is served in.
inline constexpr std::string_view base_language_code = "pl";

} // namespace i18n
