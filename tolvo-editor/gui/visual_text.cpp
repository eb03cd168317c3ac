/*
 * Puts text stored in reading order into the left-to-right order in which glyphs are drawn, with
 * FriBidi doing the ordering and the Arabic joining. For a string, UTF-8 is decoded, laid out a
 * line at a time and encoded again, or returned as it is when nothing in it runs right to left.
 * For a caret, the laid-out line ties each glyph to its letters and is passed back with the
 * glyphs' x edges; indexes there count code points, not bytes.
 */
#include "tolvo-editor/gui/visual_text.h"

#include "base/utf8.h"

#include <fribidi.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace editor::gui {

namespace {

// The code points of `text`, a malformed or cut sequence one U+FFFD per byte (as the atlas draws it).
std::vector<FriBidiChar> decode(std::string_view text)
{
    std::vector<FriBidiChar> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Letter> letter = letter_at(text, i);
        out.push_back(letter ? letter->letter : 0xFFFD);
        i += letter ? letter->length : 1;
    }
    return out;
}

// Takes whole blocks, marks and direction controls, as a hit only sends the text through the
// layout. The range that ends at U+FEFE keeps a byte order mark, U+FEFF, from counting.
bool right_to_left(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE) || c == 0x200F
        || c == 0x202B || c == 0x202E || c == 0x2067 || (c >= 0x10800 && c <= 0x10FFF)
        || (c >= 0x1E800 && c <= 0x1EFFF);
}

// One line laid out in `direction` (from its own first strong letter when neutral).
LaidOutLine lay_out(std::u32string_view letters, FriBidiParType direction)
{
    LaidOutLine out;
    const std::vector<FriBidiChar> line(letters.begin(), letters.end());
    const auto length = static_cast<FriBidiStrIndex>(line.size());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    std::vector<FriBidiArabicProp> joining(line.size());
    std::vector<FriBidiStrIndex> map(line.size());
    // The reordering moves these indexes along with the glyphs, so from 0, 1, 2 and on, `map[v]`
    // ends as the stored index of the glyph drawn at place v.
    for (std::size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<FriBidiStrIndex>(i);
    fribidi_get_bidi_types(line.data(), length, types.data());
    fribidi_get_bracket_types(line.data(), length, types.data(), brackets.data());
    std::vector<FriBidiChar> shaped = line;
    bool ordered = false;
    // Replaces a neutral `direction` with the one it finds, and returns 0 on failure; the joining
    // and shaping below need its levels.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) != 0) {
        fribidi_get_joining_types(line.data(), length, joining.data());
        fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
        fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels.data(), length, joining.data(),
                      shaped.data());
        std::vector<FriBidiChar> reordered = shaped;
        if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), length, 0, direction, levels.data(),
                                 reordered.data(), map.data())
            != 0) {
            shaped = std::move(reordered);
            ordered = true;
        }
    }
    if (!ordered) {
        // Out of memory inside the library: the line as stored, left to right.
        shaped = line;
        for (std::size_t i = 0; i < map.size(); ++i)
            map[i] = static_cast<FriBidiStrIndex>(i);
        std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
        direction = FRIBIDI_PAR_LTR;
    }
    out.right_to_left = FRIBIDI_IS_RTL(direction);
    // The fill sign a ligature leaves in the place of one of its two letters draws nothing: that letter, beside
    // the ligature's own, is the ligature's.
    std::vector<bool> filled(line.size(), false);
    // A pass of its own, since in right-to-left text the ligature comes up before its fill sign:
    // with the fill at stored index 4 and the ligature at 5, 5 is drawn left of 4.
    for (std::size_t v = 0; v < shaped.size(); ++v)
        if (shaped[v] == FRIBIDI_CHAR_FILL)
            filled[static_cast<std::size_t>(map[v])] = true;
    for (std::size_t v = 0; v < shaped.size(); ++v) {
        if (shaped[v] == FRIBIDI_CHAR_FILL)
            continue;
        const auto at = static_cast<std::size_t>(map[v]);
        std::size_t first = at;
        std::size_t count = 1;
        if (at > 0 && filled[at - 1]) {
            // Clearing the mark lets only one glyph claim the letter: once 5 has taken 4 (first 4,
            // count 2), letter 3 finds no mark beside it and keeps count 1.
            filled[at - 1] = false;
            first = at - 1;
            count = 2;
        } else if (at + 1 < filled.size() && filled[at + 1]) {
            filled[at + 1] = false;
            count = 2;
        }
        // Levels are looked up by stored index, not by place; an odd one reads right to left.
        out.glyphs.push_back({shaped[v], first, count, (levels[at] & 1) != 0});
    }
    return out;
}

// One line in visual order, appended to `out`: in `direction` (from its own first strong letter when neutral).
void visual_line(const std::vector<FriBidiChar>& line, std::string& out, FriBidiParType direction = FRIBIDI_PAR_ON)
{
    for (const LaidOutLine::Glyph& glyph : lay_out(std::u32string(line.begin(), line.end()), direction).glyphs)
        append_utf8(glyph.glyph, out);
}

} // namespace

LaidOutLine lay_out_line(std::u32string_view letters) { return lay_out(letters, FRIBIDI_PAR_ON); }

// `x` holds the glyphs' edges from left to right, one more than there are glyphs. With edges 0,
// 10, 20, 30 and letters drawn 0, 2, 1, the last two right to left, index 0 lies at 0, index 1 at
// 30, index 2 at 20 and the end, 3, at 10.
float caret_x(const LaidOutLine& line, const std::vector<float>& x, std::size_t at)
{
    if (line.glyphs.empty())
        return x.empty() ? 0.0f : x.front();
    const LaidOutLine::Glyph* behind = nullptr;
    std::size_t behind_at = 0;
    for (std::size_t v = 0; v < line.glyphs.size(); ++v) {
        const LaidOutLine::Glyph& glyph = line.glyphs[v];
        if (glyph.first == at)
            return glyph.right_to_left ? x[v + 1] : x[v];
        // Inside a ligature the caret stands halfway: edges 20 and 30 give 25.
        if (glyph.first < at && at < glyph.first + glyph.count)
            return (x[v] + x[v + 1]) / 2;
        if (glyph.first < at && (!behind || glyph.first > behind->first)) {
            behind = &glyph;
            behind_at = v;
        }
    }
    if (!behind) // before every letter: where the line starts to be read
        return line.right_to_left ? x.back() : x.front();
    return behind->right_to_left ? x[behind_at] : x[behind_at + 1];
}

// Each half of a glyph answers with the index at its nearer edge, so a ligature's inner index is
// never returned. A right-to-left one with first 4, count 2 and edges 20 and 30 gives 6 for 23 and
// 4 for 27.
std::size_t caret_at(const LaidOutLine& line, const std::vector<float>& x, float to)
{
    for (std::size_t v = 0; v < line.glyphs.size(); ++v) {
        const LaidOutLine::Glyph& glyph = line.glyphs[v];
        const std::size_t left = glyph.right_to_left ? glyph.first + glyph.count : glyph.first;
        const std::size_t right = glyph.right_to_left ? glyph.first : glyph.first + glyph.count;
        if (to < (x[v] + x[v + 1]) / 2)
            return left;
        if (to < x[v + 1])
            return right;
    }
    if (line.glyphs.empty())
        return 0;
    const LaidOutLine::Glyph& last = line.glyphs.back();
    return last.right_to_left ? last.first : last.first + last.count;
}

bool has_right_to_left(std::string_view text)
{
    // Every such code point is at least two bytes long, with a lead byte of 0xD6 and up: plain ASCII and the
    // Latin, Greek and Cyrillic letters below U+0590 are passed over by their lead bytes alone.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0xD6 || (lead & 0xC0) == 0x80)
            continue;
        const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        for (FriBidiChar c : decode(text.substr(i, length)))
            if (right_to_left(c))
                return true;
    }
    return false;
}

std::string visual_text_within(std::string_view part, std::string_view paragraph)
{
    if (!has_right_to_left(part))
        return std::string(part);
    const std::vector<FriBidiChar> whole = decode(paragraph);
    std::vector<FriBidiCharType> types(whole.size());
    fribidi_get_bidi_types(whole.data(), static_cast<FriBidiStrIndex>(whole.size()), types.data());
    // The whole paragraph sets the base direction: in one that opens in Hebrew, a part made of an
    // English word and then a Hebrew one still starts from the right.
    const FriBidiParType direction = fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(types.size()));
    std::string out;
    visual_line(decode(part), out, direction);
    return out;
}

std::string visual_text(std::string_view text)
{
    // Returned byte for byte; malformed bytes become U+FFFD only in text that is laid out.
    if (!has_right_to_left(text))
        return std::string(text);
    std::string out;
    // A two-byte Arabic letter may take a three-byte joined form, hence half as much again.
    out.reserve(text.size() + text.size() / 2);
    // Each line is a paragraph of its own: the GUI draws lines one under another, each from the left.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line
            = text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        visual_line(decode(line), out);
        if (end == std::string_view::npos)
            break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

// `c` is taken as a valid code point, with no check. U+05D0 gives 0xC0 | 0x17 and 0x80 | 0x10, the
// bytes D7 90.
void append_utf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::optional<Letter> letter_at(std::string_view text, std::size_t at)
{
    const std::size_t length = base::utf8_character_length(text, at);
    if (length == 0)
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[at]);
    // The shift leaves the lead byte's own bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. D7 90 gives 0x17, then 0x17 << 6 | 0x10, which is U+05D0.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
        c = c << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return Letter{c, length};
}

} // namespace editor::gui
