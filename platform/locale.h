#pragma once
// The user's preferred language as the system states it.
#include <optional>
#include <string>

namespace platform {

// The first of the user's preferred locales as a language tag ("de-DE"): the first usable entry of LANGUAGE (with
// or without a locale set), else LC_ALL, LC_MESSAGES or LANG, with the encoding and modifier dropped and "_"
// written as "-". Nothing when none is set or the setting is the plain "C" or "POSIX" locale.
std::optional<std::string> preferred_locale();

} // namespace platform
