#include "platform/locale.h"

#include "platform/env.h"

#include <algorithm>
#include <string_view>

namespace {

std::optional<std::string> tag_of(std::string value)
{
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX")
        return std::nullopt;
    std::replace(value.begin(), value.end(), '_', '-');
    return value;
}

} // namespace

std::optional<std::string> platform::preferred_locale()
{
    // LANGUAGE is the user's list of interface languages in order ("de_DE:en"): it states the wish for the
    // interface whether or not a locale is set, and its first usable entry comes before the locale's language.
    if (auto language = usable_env_var("LANGUAGE")) {
        std::string_view list = *language;
        while (!list.empty()) {
            std::string_view entry = list.substr(0, list.find(':'));
            list.remove_prefix(std::min(list.size(), entry.size() + 1));
            if (auto tag = tag_of(std::string(entry)))
                return tag;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = usable_env_var(name))
            return tag_of(*value);
    }
    return std::nullopt;
}
