#pragma once
// The page language that a requested language code gives.
#include "i18n/texts.h"

#include <string>
#include <string_view>

namespace web::page {

// The code when the language registry in force offers it ("pl" always), else "pl".
std::string offered_language(const i18n::Texts& texts, std::string_view code);

} // namespace web::page
