#pragma once
// The language registry: the web service's language list joined with the compiled-in texts, one localizer per
// offered language. `Texts` holds the registry in force and swaps in a new one, whole, when the list changes;
// until the first list arrives it serves Polish alone.
#include "i18n/locale_info.h"
#include "i18n/locale_list.h"
#include "i18n/localizer.h"
#include "i18n/resources.h"

#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace i18n {

// Immutable; shared by reference count, freed when the last request holding it finishes.
struct LanguageRegistry {
    // Sorted by sort_order, then code (bytewise); always holds a row "pl".
    std::vector<LocaleInfo> locales;
    // "pl" and every code whose row is not disabled; in the first registry, before any list, every built-in language.
    std::map<std::string, std::shared_ptr<const Localizer>, std::less<>> localizers;
    // The registry of the start, made before the service gave any list: its localizers are not those its rows give.
    bool before_any_list = false;
};

class Texts {
public:
    // `resources` must outlive the Texts (the process-wide map does).
    Texts(const ResourceMap& resources, std::shared_ptr<const LanguageRegistry> first);

    const ResourceMap& resources() const { return resources_; }
    // The registry in force; the lock is held only to copy the reference.
    std::shared_ptr<const LanguageRegistry> current() const;
    // Makes `registry` the one in force; the lock is held only for the swap.
    void replace(std::shared_ptr<const LanguageRegistry> registry);

private:
    const ResourceMap& resources_;
    // Guards `current_`, the reference only: registries themselves are immutable.
    mutable std::shared_mutex mutex_;
    std::shared_ptr<const LanguageRegistry> current_;
};

namespace texts {

// The Texts of the resources whose first registry lists the base row alone and serves every language the resources
// hold in its own texts (any other code in Polish): until the service's list arrives, and for good when the service
// never answers, a player's language is one the program was built with.
std::shared_ptr<Texts> new_texts(const ResourceMap& resources);

std::shared_ptr<const LanguageRegistry> current_texts(const Texts& texts);

// The localizer of the code, else the one of "pl". Codes are compared exactly: "PL" and "pl-PL" get "pl"'s.
std::shared_ptr<const Localizer> localizer_for(const LanguageRegistry& registry, std::string_view code);

// The first row with the code, or nullopt.
std::optional<LocaleInfo> locale_info(const LanguageRegistry& registry, std::string_view code);

// The rows the registry is built from: normalise_locales under the name the registry's callers know it by.
inline std::vector<LocaleInfo> with_base_language(std::vector<LocaleInfo> rows)
{
    return normalise_locales(std::move(rows));
}

// The registry of rows already passed through with_base_language: a localizer for "pl" and for every row that is
// not disabled (the later of two rows with one code wins).
std::shared_ptr<const LanguageRegistry> build_registry(const ResourceMap& resources, std::vector<LocaleInfo> rows);

// Installs a registry for the rows unless they equal the rows in force; the localizers are built outside any
// lock. Returns whether a new registry was installed.
bool apply_locales(Texts& texts, std::vector<LocaleInfo> rows);

} // namespace texts
} // namespace i18n
