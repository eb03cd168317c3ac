#pragma once
// The operations on a language list as the web service sends it: completing and ordering it, finding a language,
// the chain of languages whose texts stand in for one another, and whether a code may be the page language.
#include "i18n/locale_info.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace i18n::texts {

// The row added when a list has none for "pl": "Polski", format locale "pl", public, no fallback, sort order 0.
LocaleInfo base_row();

// The list with base_row() appended when no row has the code "pl" exactly, then sorted stably by sort_order and,
// for equal sort_order, by code (bytewise). Nothing is removed: repeated codes stay.
std::vector<LocaleInfo> normalise_locales(std::vector<LocaleInfo> locales);

// The first row with exactly this code, or null.
const LocaleInfo* find_locale(std::span<const LocaleInfo> locales, std::string_view code);

// The codes whose texts stand in for the code's, in order: the code, its row's fallback, that code's fallback and
// so on, stopping at a repeat or at a code without fallback (a fallback no row lists still takes its place); "pl"
// is always last. A code no row lists gets ["pl"].
std::vector<std::string> fallback_chain(std::span<const LocaleInfo> locales, std::string_view code);

// How a code reached the launcher when asking whether it is offered.
enum class CodeSource {
    menu, // the player picked it in the language menu: only public languages
    account, // it came with the sign-in or the account: hidden languages too
};

// Whether the code may be the page language: "pl" always; any other code when its first row is public, or hidden
// and the code came with the account. A code without a row is not offered.
bool is_offered(std::span<const LocaleInfo> locales, std::string_view code, CodeSource source);

} // namespace i18n::texts
