#pragma once
// Private to the i18n library (includes ICU): the per-bundle cache of the locale's decimal formatter and plural
// rules. Both are made on first use under the cache's mutex and then kept for the bundle's life.
#include "i18n/fluent/bundle.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace i18n::fluent {

class FormatterCache {
public:
    explicit FormatterCache(const std::string& locale);

    // The decimal formatter of the bundle's locale (no rounding); nullptr when none can be made for it.
    // LocalizedNumberFormatter is immutable, so the pointer may be used without the lock.
    const icu::number::LocalizedNumberFormatter* decimal();

    // The CLDR cardinal plural category of the number ("zero", "one", "two", "few", "many" or "other"), from its
    // integer digits and visible fraction digits; "other" when the locale has no rules.
    std::string plural_category(const FluentNumber& number);

private:
    std::mutex mutex_;
    std::optional<icu::Locale> locale_; // empty when the tag does not name a locale ICU accepts
    bool decimal_made_ = false;
    std::optional<icu::number::LocalizedNumberFormatter> decimal_;
    bool rules_made_ = false;
    std::unique_ptr<icu::PluralRules> rules_;
};

} // namespace i18n::fluent
