#include "i18n/texts.h"

#include "i18n/contract.h"
#include "i18n/languages.h"

#include <mutex>
#include <shared_mutex>

i18n::Texts::Texts(const ResourceMap& resources, std::shared_ptr<const LanguageRegistry> first)
    : resources_(resources), current_(std::move(first))
{
}

std::shared_ptr<const i18n::LanguageRegistry> i18n::Texts::current() const
{
    std::shared_lock lock(mutex_);
    return current_;
}

void i18n::Texts::replace(std::shared_ptr<const LanguageRegistry> registry)
{
    std::unique_lock lock(mutex_);
    current_.swap(registry);
    // The old registry is released after the lock, by `registry` going out of scope.
}

std::shared_ptr<i18n::Texts> i18n::texts::new_texts(const ResourceMap& resources)
{
    // The service decides which languages are offered, but not which ones the program can speak: a player who kept
    // German is not served Polish only because the service has not answered (or never will).
    std::vector<LocaleInfo> rows = with_base_language({});
    auto registry = std::make_shared<LanguageRegistry>();
    // Each built-in language is its own row for its localizer alone (its code as its format language, Polish after
    // it); the list offered stays the base row.
    for (const auto& [code, resource_list] : resources) {
        std::vector<LocaleInfo> own = rows;
        if (code != base_language_code)
            own.push_back(LocaleInfo{code, code, code, LocaleStatus::public_, std::nullopt, 0});
        registry->localizers.insert_or_assign(code, localizer::new_localizer(resources, own, code));
    }
    registry->localizers.insert_or_assign(std::string(base_language_code),
                                          localizer::new_localizer(resources, rows, base_language_code));
    registry->locales = std::move(rows);
    registry->before_any_list = true;
    return std::make_shared<Texts>(resources, std::move(registry));
}

std::shared_ptr<const i18n::LanguageRegistry> i18n::texts::current_texts(const Texts& texts)
{
    return texts.current();
}

std::shared_ptr<const i18n::Localizer> i18n::texts::localizer_for(const LanguageRegistry& registry,
                                                                  std::string_view code)
{
    auto found = registry.localizers.find(code);
    if (found == registry.localizers.end())
        found = registry.localizers.find(base_language_code);
    if (found == registry.localizers.end())
        detail::broken_contract("the base language is always served");
    return found->second;
}

std::optional<i18n::LocaleInfo> i18n::texts::locale_info(const LanguageRegistry& registry, std::string_view code)
{
    const LocaleInfo* row = find_locale(registry.locales, code);
    if (row == nullptr)
        return std::nullopt;
    return *row;
}

std::shared_ptr<const i18n::LanguageRegistry> i18n::texts::build_registry(const ResourceMap& resources,
                                                                          std::vector<LocaleInfo> rows)
{
    auto registry = std::make_shared<LanguageRegistry>();
    for (const auto& row : rows) {
        if (row.code != base_language_code && row.status == LocaleStatus::disabled)
            continue;
        registry->localizers.insert_or_assign(row.code, localizer::new_localizer(resources, rows, row.code));
    }
    registry->locales = std::move(rows);
    return registry;
}

bool i18n::texts::apply_locales(Texts& texts, std::vector<LocaleInfo> rows)
{
    std::shared_ptr<const LanguageRegistry> current = texts.current();
    // Same count and the same rows in the same order: the localizers in force stay. The start's registry holds the
    // base row too, but speaks every built-in language: a first list of Polish alone must still end those.
    if (!current->before_any_list && current->locales == rows)
        return false;
    texts.replace(build_registry(texts.resources(), std::move(rows)));
    return true;
}
