#pragma once
// The localizer of one language: its Fluent bundle chain down to the base language "pl", and the number and date
// formats of its format locale. Every visible text goes through it; its operations never fail: a missing
// message shows its id, a message that formats with errors shows what could be formatted, and both are logged.
#include "i18n/fluent/bundle.h"
#include "i18n/format.h"
#include "i18n/language_id.h"
#include "i18n/locale_info.h"
#include "i18n/locale_list.h"
#include "i18n/resources.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace i18n {

// Immutable once built; shared by reference count between the registry and the requests using it.
class Localizer {
public:
    Localizer(std::string code, std::vector<std::unique_ptr<const fluent::Bundle>> bundles, LocaleFormats formats);

    // The code served: the first code of the fallback chain.
    const std::string& code() const { return code_; }
    const LocaleFormats& formats() const { return formats_; }
    // In chain order; a message is taken from the first bundle that has it.
    const std::vector<std::unique_ptr<const fluent::Bundle>>& bundles() const { return bundles_; }

private:
    std::string code_;
    std::vector<std::unique_ptr<const fluent::Bundle>> bundles_;
    LocaleFormats formats_;
};

struct NumberArg {
    std::string_view name;
    double value; // counts and sizes are converted by the caller
};

struct StringArg {
    std::string_view name;
    std::string_view value;
};

namespace localizer {

// The chain of codes a localizer's bundles follow; the same as the language list's.
using texts::fallback_chain;

// The language of the code's numbers, dates and plural rules: its row's format_locale, else the code itself,
// else "pl", whichever parses first.
LanguageId format_language(std::span<const LocaleInfo> locales, std::string_view code);

// A bundle of the code's resources whose one locale is the code's format language, numbers shown through
// format::fluent_number and no isolation marks around placeables.
std::unique_ptr<const fluent::Bundle> new_bundle(std::span<const LocaleInfo> locales, std::string_view code,
                                                 const ResourceList& resources);

// The localizer of `code` for the registry's sorted rows. Logs "unparsable format_locale" when the row's format
// locale is no language identifier (the code's own conventions are used then).
std::shared_ptr<const Localizer> new_localizer(const ResourceMap& resources, std::span<const LocaleInfo> locales,
                                               std::string_view code);

// The message's value formatted by the first bundle that has it with a value. Formatting errors are logged
// ("Fluent message failed to format") and the partial text returned; a message no bundle has is logged
// ("missing Fluent message") and its id returned.
std::string format_message(const Localizer& localizer, std::string_view id, const fluent::FluentArgs* args);

std::string text(const Localizer& localizer, std::string_view id);
// Numbers take part in plural selection and are shown in the locale's number format.
std::string text_with_numbers(const Localizer& localizer, std::string_view id, std::span<const NumberArg> args);
std::string text_with_numbers(const Localizer& localizer, std::string_view id, std::initializer_list<NumberArg> args);
// Strings are shown as they are and select only a variant whose key is the same text.
std::string text_with_args(const Localizer& localizer, std::string_view id, std::span<const StringArg> args);
std::string text_with_args(const Localizer& localizer, std::string_view id, std::initializer_list<StringArg> args);

// True when some bundle has the id with a value; formats and logs nothing.
bool has_message(const Localizer& localizer, std::string_view id);

// The message id of a web service error code: "error-" + the code with "." written as "-".
std::string error_id(std::string_view code);
// The text of the code's message, or of "error-unknown" when no bundle has one.
std::string error_text(const Localizer& localizer, std::string_view code);

std::string format_number(const Localizer& localizer, std::int64_t value);
// value / 10^digits, see LocaleFormats::fixed_point.
std::string format_decimal(const Localizer& localizer, std::uint32_t value, std::uint32_t digits);
std::string format_date(const Localizer& localizer, Instant instant);

} // namespace localizer
} // namespace i18n
