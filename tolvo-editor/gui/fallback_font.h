#pragma once
// A font of the system for the scripts the editor's own fonts lack (CJK, Hangul, Arabic, ...), merged into each text
// font so that names people typed draw as typed. Without one, such letters show as the fonts' U+FFFD.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace editor::gui {

// At most this many of the fallback font's glyphs go into each of the fonts that draw names most (the body text,
// the small rows, the headings): a full CJK font would make the atlas hundreds of megabytes, and the GPU's textures
// have a largest side.
inline constexpr std::size_t fallback_glyph_limit = 6000;
// The other fonts (notes, captions, buttons, titles, section labels, the monospace) take the first this many in the
// same order: with a pan-CJK font, the punctuation and kana, the common Hangul syllables a Korean name is made of
// and most of the ideographs common to Chinese and Japanese (see fallback_ranges). With all nine
// fonts at the full count, a CJK font made the atlas 4096 x 4096 (64 MiB, the largest side many GPUs take) and its
// build two to three times as long as with the body text alone; with these it is 2048 x 4096 (32 MiB).
inline constexpr std::size_t fallback_few_glyph_limit = 2500;
// A fallback font file larger than this is not read.
inline constexpr std::uintmax_t fallback_file_limit = 48u * 1024 * 1024;

struct FallbackFont {
    std::string bytes;
    int face = 0; // the face inside a font collection
    std::vector<unsigned short> ranges; // pairs of first and last code point, ending in 0, as the atlas takes them
    std::vector<unsigned short> few_ranges; // the same, for the first fallback_few_glyph_limit of them
};

// The code point ranges to take from a font that has the code points `has` says, in the order of the blocks names
// most often need, never more than `limit` code points in all. Ends with the 0 the atlas expects; only the 0 when
// the font has none of them.
std::vector<unsigned short> fallback_ranges(const std::function<bool(char32_t)>& has, std::size_t limit);

// The font file `file` read into memory with the ranges to take from it (`face` inside a collection, `has` the code
// points it covers); none, with a warning logged, when it is larger than fallback_file_limit (then it is not read)
// or can't be read.
std::optional<FallbackFont> read_fallback_font(const std::filesystem::path& file, int face,
                                               const std::function<bool(char32_t)>& has);

// The system's fonts (through fontconfig) for the scripts the editor's own fonts don't draw (CJK, Hangul, Thai,
// Devanagari, Hebrew, Arabic, the emoji of the basic plane), read into memory: for each script that none found so
// far covers, the best font for sans-serif text that has its letters, whatever its family, never a colour emoji
// font (the atlas draws outlines only). Each takes only what the ones before it lack, at most fallback_glyph_limit.
// Empty when the system has none; the scripts no font draws are said in the log. With
// `config`, fontconfig reads that file in place of the system's configuration.
std::vector<FallbackFont> find_fallback_fonts(const std::optional<std::filesystem::path>& config = std::nullopt);

} // namespace editor::gui
