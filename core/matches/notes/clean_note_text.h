#pragma once
// Cleaning of the free text of a match note before it is trimmed, checked and stored.
#include <string>
#include <string_view>

namespace matches::notes {

// A copy of UTF-8 text in which a tab becomes a space, CR and LF each become LF, every other control character
// (U+0000-U+001F, U+007F-U+009F) is dropped, and everything else is kept.
std::string clean_note_text(std::string_view text);

} // namespace matches::notes
