#pragma once
// Numbers and dates in a language's conventions (CLDR data through ICU, kept out of this header): the per-language
// formatters, and the hook through which every Fluent bundle displays numbers.
#include "i18n/fluent/bundle.h"
#include "i18n/fluent/value.h"
#include "i18n/language_id.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace i18n {

// A point in time in UTC, to the millisecond.
using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

// The decimal and short-date formatters of one format language. Immutable; any thread may use it.
class LocaleFormats {
public:
    // Formatters for the language, or for "pl" should ICU not take its canonical text.
    explicit LocaleFormats(const LanguageId& language);
    ~LocaleFormats();
    LocaleFormats(LocaleFormats&&) noexcept;
    LocaleFormats& operator=(LocaleFormats&&) noexcept;

    // The integer with the locale's grouping and minus sign: "-12 345" in Polish, "1234" (no grouping of four
    // digits there), "1,234" in English.
    std::string integer(std::int64_t value) const;

    // value / 10^digits: a whole result shows no fraction ((30, 1) gives "3"); otherwise exactly `digits` fraction
    // digits (capped at 32,767) with the locale's separator: (7, 1) "0,7", (5, 2) "0,05", (150, 2) "1,50".
    std::string fixed_point(std::uint32_t value, std::uint32_t digits) const;

    // The calendar date of the instant in Europe/Warsaw, in the locale's short numeric year-month-day form
    // ("1.01.2025" in Polish, "1/1/25" in English). Instants outside the years -9999..9999 are taken as UTC.
    std::string date(Instant instant) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

namespace format {

// The formatters of a format language.
LocaleFormats new_formats(const LanguageId& language);

// The number hook of every bundle: a number is displayed with the CLDR decimal format of the bundle's locale,
// padded to its minimum fraction digits. nullopt (the runtime shows the value itself) for a string, a number that
// is not finite, more than 32,767 fraction digits, or a locale without a formatter.
std::optional<std::string> fluent_number(const fluent::FluentValue& value, fluent::FormatterCache& cache);

} // namespace format
} // namespace i18n
