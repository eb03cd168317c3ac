#pragma once
// The fixture tables the build embeds from tests/fixtures/<folder>/ as it embeds the real texts.
#include "i18n/resources.h"

#include <span>

namespace i18n_fixtures {

std::span<const i18n::LocaleSource> good();       // pl, en and de; de with CRLF line ends
std::span<const i18n::LocaleSource> no_default(); // a select without a default variant in pl/common
std::span<const i18n::LocaleSource> twice();      // `nav-menu` in pl/common and pl/auth, and in en/common

} // namespace i18n_fixtures
