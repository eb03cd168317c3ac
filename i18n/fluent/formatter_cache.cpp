/*
 * Makes the ICU number formatter and plural rules of one locale on first use and picks plural
 * categories with them. A flag beside each object records the attempt, not the success, so a
 * failure is remembered and not tried again. Whatever goes wrong on the way, plural_category falls
 * back to "other".
 */
#include "i18n/fluent/formatter_cache.h"

#include "i18n/icu_decimal.h"

i18n::fluent::FormatterCache::FormatterCache(const std::string& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale parsed = icu::Locale::forLanguageTag(locale, status);
    if (U_SUCCESS(status) && !parsed.isBogus())
        locale_ = parsed;
}

const icu::number::LocalizedNumberFormatter* i18n::fluent::FormatterCache::decimal()
{
    std::lock_guard lock(mutex_);
    if (!decimal_made_) {
        decimal_made_ = true;
        if (locale_)
            decimal_ = detail::decimal_formatter(*locale_);
    }
    return decimal_ ? &*decimal_ : nullptr;
}

std::string i18n::fluent::FormatterCache::plural_category(const FluentNumber& number)
{
    auto decimal_text = shortest_decimal(number.value);
    // decimal() locks mutex_ itself and releases it on return, so this call must come before the
    // lock below: std::mutex is not recursive, and calling it under that lock would deadlock.
    const icu::number::LocalizedNumberFormatter* formatter = decimal();
    if (!decimal_text || !formatter)
        return "other";
    // The operands come from the number as it would be shown, so 1.0 written with one fraction digit is not 1.
    auto formatted =
        detail::format_decimal_number(*formatter, *decimal_text, number.minimum_fraction_digits.value_or(0));
    if (!formatted)
        return "other";
    std::lock_guard lock(mutex_);
    if (!rules_made_) {
        rules_made_ = true;
        if (locale_) {
            UErrorCode status = U_ZERO_ERROR;
            rules_.reset(icu::PluralRules::forLocale(*locale_, status));
            if (U_FAILURE(status))
                rules_.reset();
        }
    }
    if (!rules_)
        return "other";
    UErrorCode status = U_ZERO_ERROR;
    std::string category = detail::to_utf8(rules_->select(*formatted, status));
    return U_SUCCESS(status) ? category : "other";
}
