#pragma once
// Right-to-left text as the GUI must draw it. The atlas draws one glyph per code point from left to right, with no
// shaping: an Arabic or Hebrew name handed to it as stored (in logical order) would show its letters unjoined and
// backwards. Text boxes are the exception: they edit the stored text, and so show it in logical order.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace editor::gui {

// `c`, a Unicode scalar value, appended to `out` in UTF-8.
void append_utf8(char32_t c, std::string& out);

// The letter whose UTF-8 starts at byte `at` of `text`, with the bytes it takes; none where the bytes there start no
// well-formed letter (a stray or cut sequence, an overlong form, a surrogate, past U+10FFFF).
struct Letter {
    char32_t letter = 0;
    std::size_t length = 0;
};
std::optional<Letter> letter_at(std::string_view text, std::size_t at);

// Whether `text` (UTF-8) holds a letter or mark of a right-to-left script (Hebrew, Arabic and their neighbours, and
// the directional marks that start right-to-left runs).
bool has_right_to_left(std::string_view text);

// `text` (UTF-8, in logical order) in the order and forms the GUI draws, left to right: each line's runs ordered by
// the bidirectional algorithm (the line's direction taken from its first strong letter), Arabic letters joined into
// their presentation forms (lam with alef as one ligature), mirrored brackets turned. Text without right-to-left
// letters comes back as it is, without any work beyond the one look for them.
std::string visual_text(std::string_view text);

// One line `part` of the paragraph `paragraph` (a line of it that wrapping made) in the same visual form, ordered in
// the paragraph's direction rather than one of its own.
std::string visual_text_within(std::string_view part, std::string_view paragraph);

} // namespace editor::gui
