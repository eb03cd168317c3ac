/*
 * Looks rows up by scanning for an exact code, and the first match wins, so the order of the list
 * decides which of several rows with one code counts. The chain and the offer check both rest on
 * that lookup. The base language is treated apart from its row: it is added when absent, is part
 * of every chain and is offered whatever its status.
 */
#include "i18n/locale_list.h"

#include "i18n/languages.h"

#include <algorithm>
#include <optional>

i18n::LocaleInfo i18n::texts::base_row()
{
    return LocaleInfo { std::string(base_language_code), "Polski", std::string(base_language_code),
        LocaleStatus::public_, std::nullopt, 0 };
}

std::vector<i18n::LocaleInfo> i18n::texts::normalise_locales(std::vector<LocaleInfo> locales)
{
    // Appended before the sort, so that the added row takes its place by sort order 0, behind any
    // negative ones.
    if (find_locale(locales, base_language_code) == nullptr)
        locales.push_back(base_row());
    std::stable_sort(locales.begin(), locales.end(), [](const LocaleInfo& a, const LocaleInfo& b) {
        if (a.sort_order != b.sort_order)
            return a.sort_order < b.sort_order;
        return a.code < b.code;
    });
    return locales;
}

const i18n::LocaleInfo* i18n::texts::find_locale(std::span<const LocaleInfo> locales, std::string_view code)
{
    auto found = std::find_if(locales.begin(), locales.end(), [&](const auto& row) { return row.code == code; });
    // The pointer leads into the caller's rows and is valid only as long as they are.
    return found == locales.end() ? nullptr : &*found;
}

std::vector<std::string> i18n::texts::fallback_chain(std::span<const LocaleInfo> locales, std::string_view code)
{
    std::vector<std::string> chain;
    if (find_locale(locales, code)) {
        std::string current(code);
        // With "uk" falling back to "ru" and "ru" to "uk", the chain grows to uk, ru, stops at the
        // second uk, and the base language is appended after the loop.
        for (;;) {
            // A cycle of fallbacks ends where it comes round again.
            if (std::find(chain.begin(), chain.end(), current) != chain.end())
                break;
            const LocaleInfo* row = find_locale(locales, current);
            std::optional<std::string> next = row ? row->fallback : std::nullopt;
            // A fallback may name a code the list does not hold; it still takes its place in the chain.
            chain.push_back(current);
            if (!next)
                break;
            current = *next;
        }
    }
    if (std::find(chain.begin(), chain.end(), base_language_code) == chain.end())
        chain.emplace_back(base_language_code);
    return chain;
}

bool i18n::texts::is_offered(std::span<const LocaleInfo> locales, std::string_view code, CodeSource source)
{
    // Tested before the lookup, so a disabled "pl" row does not withdraw the base language.
    if (code == base_language_code)
        return true;
    const LocaleInfo* row = find_locale(locales, code);
    if (row == nullptr)
        return false;
    switch (row->status) {
    case LocaleStatus::public_:
        return true;
    case LocaleStatus::hidden:
        return source == CodeSource::account;
    case LocaleStatus::disabled:
        return false;
    }
    // Reached only by a status outside the enumerators, which counts as not offered.
    return false;
}
