/*
 * Builds a localizer from language rows and parsed resources, then answers requests for text,
 * numbers and dates with it. Construction resolves the fallback chain, makes a bundle for each
 * chain code that has resources, and takes the formats from the served code's format language.
 * Message requests turn their arguments into Fluent values and meet in format_message, which walks
 * the bundles in chain order. Direct number and date requests use the formats alone and never
 * touch the bundles.
 */
#include "i18n/localizer.h"

#include "i18n/languages.h"

#include "base/text_direction.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

// The text the code's format language is read from: its row's format_locale, or the code itself.
std::string_view format_locale_of(std::span<const i18n::LocaleInfo> locales, std::string_view code)
{
    // The returned view points into the row or into the caller's code and must not outlive them.
    // An empty format_locale is returned as it is; format_language then moves on to the code
    // because empty text does not parse.
    const i18n::LocaleInfo* row = i18n::texts::find_locale(locales, code);
    return row ? std::string_view(row->format_locale) : code;
}

// Shared by the number and string variants: `make` turns one argument into its Fluent value. The
// set lives on this stack frame, which is enough because the finished text is returned as a
// string.
template <typename Arg, typename Make>
std::string format_with(const i18n::Localizer& localizer, std::string_view id, std::span<const Arg> args, Make make)
{
    i18n::fluent::FluentArgs set;
    for (const Arg& arg : args)
        set.set(arg.name, make(arg));
    return i18n::localizer::format_message(localizer, id, &set);
}

} // namespace

// Checks nothing: the code, the bundle order and the formats have to belong together, as
// new_localizer arranges.
i18n::Localizer::Localizer(std::string code, std::vector<std::unique_ptr<const fluent::Bundle>> bundles,
                           LocaleFormats formats)
    : code_(std::move(code)), bundles_(std::move(bundles)), formats_(std::move(formats))
{
}

i18n::LanguageId i18n::localizer::format_language(std::span<const LocaleInfo> locales, std::string_view code)
{
    // For code "en", a format_locale of "en_GB" gives en-GB and an unparsable one gives en. A code
    // such as "x" without a row fails both attempts and ends at the base language.
    if (auto language = parse_language_id(format_locale_of(locales, code)))
        return *language;
    if (auto language = parse_language_id(code))
        return *language;
    return base_language();
}

std::unique_ptr<const i18n::fluent::Bundle> i18n::localizer::new_bundle(std::span<const LocaleInfo> locales,
                                                                        std::string_view code,
                                                                        const ResourceList& resources)
{
    fluent::BundleOptions options;
    // Isolation would wrap every placeable in direction marks, numbers included. text_with_args
    // passes its own strings through base::isolated instead.
    options.use_isolating = false;
    options.number_hook = &format::fluent_number;
    // The locale is that of the bundle's own code, not of the language served, so a Polish message
    // reached from an English localizer still picks its plural form by the rules of Polish.
    auto bundle = std::make_unique<fluent::Bundle>(format_language(locales, code).to_string(), options);
    // Ids are unique per language (checked when the resources were parsed), so nothing is refused here.
    for (const auto& resource : resources)
        (void)bundle->add_resource(resource);
    return bundle;
}

std::shared_ptr<const i18n::Localizer> i18n::localizer::new_localizer(const ResourceMap& resources,
                                                                      std::span<const LocaleInfo> locales,
                                                                      std::string_view code)
{
    std::vector<std::string> chain = fallback_chain(locales, code);
    // The chain has at least the base language, so front() is there. For a code without a row the
    // localizer reports "pl", not the code asked for.
    std::string served = chain.front();
    std::vector<std::unique_ptr<const fluent::Bundle>> bundles;
    for (const auto& chain_code : chain) {
        auto found = resources.find(chain_code);
        // Codes without resources get no bundle, so the bundles can be fewer than the chain's
        // codes. With none at all, every message shows its id.
        if (found != resources.end() && !found->second.empty())
            bundles.push_back(new_bundle(locales, chain_code, found->second));
    }
    std::string_view format_locale = format_locale_of(locales, served);
    // Only the served code's format locale is reported; those of the fallback languages are
    // replaced silently in format_language.
    if (!parse_language_id(format_locale))
        spdlog::warn("i18n.localizer: unparsable format_locale code={} format_locale={}", served, format_locale);
    LocaleFormats formats = format::new_formats(format_language(locales, served));
    // The code is moved away here, so the formats and the view that may point into it have to be
    // finished with above.
    return std::make_shared<const Localizer>(std::move(served), std::move(bundles), std::move(formats));
}

std::string i18n::localizer::format_message(const Localizer& localizer, std::string_view id,
                                            const fluent::FluentArgs* args)
{
    for (const auto& bundle : localizer.bundles()) {
        const fluent::ast::Message* message = bundle->message(id);
        // A message with attributes but no value counts as absent, so a later bundle can still
        // supply the text.
        if (!message || !message->value)
            continue;
        std::vector<fluent::ResolverError> errors;
        std::string text = bundle->format_pattern(*message->value, args, errors);
        // Errors do not send the search on to the next bundle. The locale logged is the one
        // served, even when the message came from a fallback language.
        if (!errors.empty())
            spdlog::warn("i18n.localizer: Fluent message failed to format key={} locale={} errors={}", id,
                         localizer.code(), fluent::to_string(errors));
        return text;
    }
    spdlog::warn("i18n.localizer: missing Fluent message key={} locale={}", id, localizer.code());
    return std::string(id);
}

std::string i18n::localizer::text(const Localizer& localizer, std::string_view id)
{
    return format_message(localizer, id, nullptr);
}

std::string i18n::localizer::text_with_numbers(const Localizer& localizer, std::string_view id,
                                               std::span<const NumberArg> args)
{
    return format_with(localizer, id, args,
                       [](const NumberArg& arg) { return fluent::FluentValue(fluent::FluentNumber{arg.value, {}}); });
}

std::string i18n::localizer::text_with_numbers(const Localizer& localizer, std::string_view id,
                                               std::initializer_list<NumberArg> args)
{
    // The list's array lives until the caller's full expression ends, so the span stays valid
    // throughout the call.
    return text_with_numbers(localizer, id, std::span<const NumberArg>(args.begin(), args.size()));
}

std::string i18n::localizer::text_with_args(const Localizer& localizer, std::string_view id,
                                            std::span<const StringArg> args)
{
    // A text of a right-to-left script is isolated in the sentence it stands in, so that it reads by its own
    // letters and leaves the sentence's order alone ("by <name>" stays in the page's direction): a page turns the
    // marks into a <bdi>. Its own marks of direction go first, so that the isolate it is given is the only one.
    // None of the messages' variant keys is a word of such a script, so no choice of variant changes.
    return format_with(localizer, id, args,
                       [](const StringArg& arg) { return fluent::FluentValue(base::isolated(arg.value)); });
}

std::string i18n::localizer::text_with_args(const Localizer& localizer, std::string_view id,
                                            std::initializer_list<StringArg> args)
{
    return text_with_args(localizer, id, std::span<const StringArg>(args.begin(), args.size()));
}

bool i18n::localizer::has_message(const Localizer& localizer, std::string_view id)
{
    // The same test as in format_message, so a true result means that function will find the
    // message.
    return std::any_of(localizer.bundles().begin(), localizer.bundles().end(), [&](const auto& bundle) {
        const fluent::ast::Message* message = bundle->message(id);
        return message && message->value;
    });
}

std::string i18n::localizer::error_id(std::string_view code)
{
    std::string id = "error-" + std::string(code);
    // A Fluent identifier cannot contain a dot: "auth.expired" becomes "error-auth-expired". Codes
    // that differ only in "." against "-" share one message.
    std::replace(id.begin(), id.end(), '.', '-');
    return id;
}

std::string i18n::localizer::error_text(const Localizer& localizer, std::string_view code)
{
    std::string id = error_id(code);
    // Asking first keeps an unknown code from being logged as missing and shown as a raw id. If
    // "error-unknown" is missing as well, that id is what appears.
    return format_message(localizer, has_message(localizer, id) ? id : "error-unknown", nullptr);
}

std::string i18n::localizer::format_number(const Localizer& localizer, std::int64_t value)
{
    return localizer.formats().integer(value);
}

std::string i18n::localizer::format_decimal(const Localizer& localizer, std::uint32_t value, std::uint32_t digits)
{
    // The value is a scaled integer: 125 with one digit stands for 12.5.
    return localizer.formats().fixed_point(value, digits);
}

std::string i18n::localizer::format_date(const Localizer& localizer, Instant instant)
{
    return localizer.formats().date(instant);
}
