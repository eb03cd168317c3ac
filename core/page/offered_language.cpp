/*
 * Looks the code up among the registry's localizers, so a locale row alone isn't enough.
 */
#include "core/page/offered_language.h"

std::string web::page::offered_language(const i18n::Texts& texts, std::string_view code)
{
    auto registry = i18n::texts::current_texts(texts);
    if (registry->localizers.find(code) != registry->localizers.end())
        return std::string(code);
    return "pl";
}
