/*
 * Builds a request's language context from the registry.
 */
#include "core/page/language_context.h"

web::page::LanguageContext web::page::language_context(std::shared_ptr<const i18n::LanguageRegistry> registry,
                                                       std::string_view code)
{
    LanguageContext context;
    context.localizer = i18n::texts::localizer_for(*registry, code);
    // Taken from the localizer, so the lookup below uses the code served, not the one asked for.
    context.code = context.localizer->code();
    auto row = i18n::texts::locale_info(*registry, context.code);
    context.hidden = row && row->status == i18n::LocaleStatus::hidden;
    // Moved last, because the lookups above still read it.
    context.registry = std::move(registry);
    return context;
}
