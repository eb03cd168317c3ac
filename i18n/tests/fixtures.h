#pragma once
// The fixture tables the build embeds from tests/fixtures/<folder>/ as it embeds the real texts.
#include "i18n/locale_list.h"
#include "i18n/resources.h"

#include <cstdint>
#include <span>
#include <string>

namespace i18n_fixtures {

std::span<const i18n::LocaleSource> good();       // pl, en and de; de with CRLF line ends
std::span<const i18n::LocaleSource> no_default(); // a select without a default variant in pl/common
std::span<const i18n::LocaleSource> twice();      // `nav-menu` in pl/common and pl/auth, and in en/common

// A language list row named after its code ("<code> name"), its own format locale and no fallback.
inline i18n::LocaleInfo row(std::string code, std::int32_t sort_order,
                            i18n::LocaleStatus status = i18n::LocaleStatus::public_)
{
    return i18n::LocaleInfo{code, code + " name", code, status, std::nullopt, sort_order};
}

} // namespace i18n_fixtures
