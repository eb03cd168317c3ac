#pragma once
// Right-to-left text as the GUI must draw it. The atlas draws one glyph per code point from left to right, with no
// shaping: an Arabic or Hebrew name handed to it as stored (in logical order) would show its letters unjoined and
// backwards. A text box edits the stored text and draws it in the same visual form, its caret and selection put
// where the letters they stand at are drawn (`LaidOutLine`).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// One line of letters (logical order, no line break) as the GUI draws it: the glyphs from left to right, as
// visual_text gives them, each with the letters it draws (a lam-alef ligature draws two) and its direction.
struct LaidOutLine {
    struct Glyph {
        char32_t glyph = 0;
        std::size_t first = 0; // the first letter of the line it draws
        std::size_t count = 1; // how many letters it draws
        bool right_to_left = false;
    };
    std::vector<Glyph> glyphs;
    bool right_to_left = false; // the line's own direction, from its first strong letter
};
LaidOutLine lay_out_line(std::u32string_view letters);

// Where a caret before letter `at` (0 to the line's length) is drawn, `x` of glyph i being the left edge of the
// i-th glyph and `x[glyphs.size()]` the right edge of the last: at the edge of the letter at `at` where reading
// it starts, at the line's end behind the last letter read; within a ligature, at its middle.
float caret_x(const LaidOutLine& line, const std::vector<float>& x, std::size_t at);
// The caret place (0 to the line's length) nearest the drawn place `to` (the same measure as `x`).
std::size_t caret_at(const LaidOutLine& line, const std::vector<float>& x, float to);

} // namespace editor::gui
