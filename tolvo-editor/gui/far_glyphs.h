#pragma once
// The glyphs of far letters' stand-ins (far_letters.h) in the font atlas. The atlas holds 16-bit letters only, and
// which far letters a session meets is known only as they are typed, pasted or opened: each font keeps empty places
// in the atlas, and a stand-in's glyph is drawn into the next one the first time its letter is shown, from a font of
// the system that has the letter (a monochrome one: the atlas draws outlines only).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

struct ImFont;
struct ImFontAtlas;

namespace editor::gui {

// The far letters one atlas draws: past them, a letter shows as U+FFFD (it is still stored as it is).
inline constexpr std::size_t far_glyph_limit = 128;

// Keeps far_glyph_limit places in `atlas` for each of `fonts` (each font with its size in points). Call before the
// atlas is built.
void reserve_far_glyphs(ImFontAtlas& atlas, std::span<const std::pair<ImFont*, float>> fonts);

// Draws into the current context's atlas the glyph of each stand-in of `held` (a text in the held form) that it
// lacks and a font of the system has, in every font that keeps places. Does nothing for an atlas without places.
void draw_far_glyphs(std::string_view held);

// How many times far glyphs were drawn into `atlas` after it was built: a renderer uploads its pixels again when this
// has grown since it last did.
std::uint64_t far_glyphs_drawn(const ImFontAtlas& atlas);

} // namespace editor::gui
