#pragma once
// The editor's one dark theme and its fonts: DejaVu at the sizes the panels use.
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct ImFont;
struct ImGuiStyle;

namespace editor::gui {
struct FallbackFont;
}

namespace editor::gui {

struct Fonts {
    ImFont* body = nullptr;      // 12, the default
    ImFont* small = nullptr;     // 10
    ImFont* caption = nullptr;   // 10.5 (log lines)
    ImFont* note = nullptr;      // 11 (hints, notes, key caps)
    ImFont* button = nullptr;    // 11.5 (compact and small buttons)
    ImFont* heading = nullptr;   // 14, bold
    ImFont* title = nullptr;     // 15, bold (the welcome prompt)
    ImFont* strong = nullptr;    // 10, bold (section labels)
    ImFont* monospace = nullptr; // 11
    ImFont* key_letter = nullptr; // 8 (the tool bar's shortcut letters)
};

// Adds the fonts to the current ImGui context's atlas (from the copies compiled into the program) and makes `body`
// the default. Call before the atlas is built.
Fonts load_fonts();
// The same with `fallbacks` (none: no fallback) in place of the system's fallback fonts, merged in that order. The
// atlas keeps pointers to their ranges: they must outlive the atlas.
Fonts load_fonts(std::span<const FallbackFont> fallbacks);

// The fonts of the current context, as load_fonts made them.
const Fonts& fonts();

// Why `text` shows "�" in the editor's fonts: none when every letter of it is drawn. A letter, of the basic plane
// or beyond it (emoji), is drawn once the system has a font with it.
std::optional<std::string> undrawn_letters_note(std::string_view text);

// Draws the current window's text in `font` at `size` points while it lives: the font's glyphs scaled, for a size
// the atlas holds no font of. Each font of the atlas holds its own copy of the fallback's thousands of letters, so a
// size used by a title or two is drawn from the nearest font rather than added.
class FontAt {
public:
    FontAt(ImFont* font, float size);
    ~FontAt();
    FontAt(const FontAt&) = delete;
    FontAt& operator=(const FontAt&) = delete;

private:
    ImFont* font_;
    float kept_scale_;
};

// Starts from ImGui's dark style and writes the editor's values into it. For the current context's own style it
// also has that context draw the windows' shadows and the hovered and pressed borders (theme_drawing.h).
void apply_theme(ImGuiStyle& style);

} // namespace editor::gui
