/*
 * Builds the part of a page's frame that needs no service call, from values the caller has already
 * gathered. The language context supplies the registry for the menu and the localizer for each
 * text, and the flash and the update offer are turned into finished sentences here. An error page
 * goes through the same builder with the optional parts empty. The remaining functions derive the
 * current path from a request and the bell's count and label from a filled frame.
 */
#include "core/page/page_frame.h"

#include "core/http/page_for_path.h"

#include <algorithm>
#include <limits>

namespace {

std::vector<web::page::LanguageOption> language_options(const i18n::LanguageRegistry& registry,
                                                        std::string_view code)
{
    std::vector<web::page::LanguageOption> options;
    // "pl" is listed whatever its status, other locales only when public. A page in a non-public
    // language therefore has no selected option.
    for (const auto& row : registry.locales)
        if (row.code == "pl" || row.status == i18n::LocaleStatus::public_)
            options.push_back({row.code, row.native_name, row.code == code});
    return options;
}

std::string language_name(const i18n::LanguageRegistry& registry, const std::string& code)
{
    for (const auto& row : registry.locales)
        if (row.code == code)
            return row.native_name;
    // A code without a row is shown as it is, so the name is empty only if the code or the row's
    // name is.
    return code;
}

// The banner's sentence for an update whose last try failed at `step`.
std::string_view failure_id(ports::UpdateStep step)
{
    switch (step) {
    case ports::UpdateStep::download:
        return "launcher-update-failed-download";
    case ports::UpdateStep::signature:
        return "launcher-update-failed-signature";
    case ports::UpdateStep::start:
        return "launcher-update-failed-start";
    }
    // Reached only by a value outside the enumerators above; the banner then still gets a
    // sentence.
    return "launcher-update-failed-download";
}

} // namespace

web::page::UpdateOffer web::page::update_offer(ports::Updates& updates)
{
    return UpdateOffer{updates.available_version(), updates.last_failure()};
}

web::page::PageFrame web::page::page_frame(LanguageContext language, std::optional<state::Flash> flash,
                                           std::optional<std::string> account_name, std::string current_path,
                                           std::string version, UpdateOffer update)
{
    PageFrame frame;
    frame.languages = language_options(*language.registry, language.code);
    frame.language_name = ::language_name(*language.registry, language.code);
    if (flash)
        frame.flash = flash_view(*language.localizer, *flash);
    // A failure of an earlier offer is not this one's: a check may have found a newer version since.
    if (update.version && update.failure && update.failure->version == *update.version)
        frame.update_failure = i18n::localizer::text_with_args(*language.localizer, failure_id(update.failure->step),
                                                               {{"version", *update.version}});
    // An empty prefix gives "/", a prefix of "/en" gives "/en/".
    frame.home_href = language.link_prefix + "/";
    frame.launch_label = i18n::localizer::text(*language.localizer, "game-launch");
    // Moved only now, because the menu, the texts and the link above still read the registry,
    // localizer and prefix through it.
    frame.language = std::move(language);
    frame.current_path = std::move(current_path);
    frame.version = std::move(version);
    frame.account_name = std::move(account_name);
    // Moved after the comparison with the failure's version, which needs it intact.
    frame.update_version = std::move(update.version);
    return frame;
}

web::page::FlashView web::page::flash_view(const i18n::Localizer& localizer, const state::Flash& flash)
{
    // A folder wins over a count: a flash carrying both is formatted with the folder alone.
    std::string text = flash.folder ? i18n::localizer::text_with_args(localizer, flash.id, {{"folder", *flash.folder}})
                       : flash.count
                           ? i18n::localizer::text_with_numbers(
                                 localizer, flash.id, {i18n::NumberArg{"count", static_cast<double>(*flash.count)}})
                           : i18n::localizer::text(localizer, flash.id);
    // The four flags after the kind follow from the message id alone, so a renamed id must be
    // changed here too.
    return FlashView{std::move(text),
                     state::flash_kind(flash),
                     flash.id == "play-starting" || flash.id == "play-starting-game" || flash.id == "play-sending",
                     flash.id == "launcher-editor-installing",
                     flash.id == "flash-matches-scanned" || flash.id == "flash-matches-scanned-settling" ||
                         flash.id == "flash-matches-scanned-more-settling",
                     flash.id == "flash-error-matches-opening"};
}

web::page::PageFrame web::page::error_frame(LanguageContext language)
{
    return page_frame(std::move(language), std::nullopt, std::nullopt, "/", MARROWFIN_VERSION, std::nullopt);
}

std::string web::page::current_path(const Request& request)
{
    if (request.method() == Method::Get)
        return request.target().empty() ? std::string("/") : request.target();
    // A form's action is no page to return to, so its path is mapped to one.
    return std::string(page_for_path(request.path()));
}

std::uint32_t web::page::notice_count(const PageFrame& frame)
{
    // Capped before the cast, which would otherwise wrap: 4294967296 notices would count as 0.
    return static_cast<std::uint32_t>(
        std::min<std::size_t>(frame.notices.size(), std::numeric_limits<std::uint32_t>::max()));
}

std::string web::page::notice_bell_label(const PageFrame& frame)
{
    return frame.t("notice-bell", i18n::NumberArg{"count", static_cast<double>(notice_count(frame))});
}
