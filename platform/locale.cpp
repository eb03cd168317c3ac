#include "platform/locale.h"

#include "platform/env.h"

#include <algorithm>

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
    // LANGUAGE is a priority list ("de_DE:en"), and only counts when a locale is set at all.
    auto language = usable_env_var("LANGUAGE");
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = usable_env_var(name);
        if (!value)
            continue;
        if (language) {
            if (auto tag = tag_of(language->substr(0, language->find(':'))))
                return tag;
        }
        return tag_of(*value);
    }
    return std::nullopt;
}
