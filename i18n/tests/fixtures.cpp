/*
 * Builds one locale table per embedded fixture folder on first use and returns a view of its
 * locales; the tables are function-local statics, so a returned span stays valid for as long as
 * the tests run.
 */
#include "i18n/tests/fixtures.h"

namespace i18n_fixtures {
// The files of each fixture folder; generated at build time (i18n/CMakeLists.txt).
std::span<const base::EmbeddedFile> good_files();
std::span<const base::EmbeddedFile> no_default_files();
std::span<const base::EmbeddedFile> twice_files();
} // namespace i18n_fixtures

std::span<const i18n::LocaleSource> i18n_fixtures::good()
{
    static const i18n::LocaleTable table(good_files());
    return table.locales();
}

std::span<const i18n::LocaleSource> i18n_fixtures::no_default()
{
    static const i18n::LocaleTable table(no_default_files());
    return table.locales();
}

std::span<const i18n::LocaleSource> i18n_fixtures::twice()
{
    static const i18n::LocaleTable table(twice_files());
    return table.locales();
}
