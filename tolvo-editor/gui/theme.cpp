#include "tolvo-editor/gui/theme.h"

#include "tolvo-editor/gui/atlas_boxes.h"
#include "tolvo-editor/gui/atlas_discs.h"
#include "tolvo-editor/gui/far_glyphs.h"
#include "tolvo-editor/gui/far_letters.h"
#include "tolvo-editor/gui/theme_drawing.h"

#include "base/embedded_file.h"
#include "tolvo-editor/gui/fallback_font.h"

#include <imgui.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace editor::gui {
std::span<const base::EmbeddedFile> font_files();
}

namespace editor::gui {

namespace {

Fonts current;

// The system's fallback font is looked for once: a test or a second window builds another atlas from it.
const std::vector<FallbackFont>& system_fallbacks()
{
    static const std::vector<FallbackFont> found = find_fallback_fonts();
    return found;
}

ImVec4 rgb(int r, int g, int b, int a = 255) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

// Latin with its extensions (and the Vietnamese letters), Greek and Cyrillic, which names people type use and
// DejaVu has; Arabic with its presentation forms, the joined shapes its names are drawn in (see visual_text);
// general punctuation (… “ ” ·), arrows (→ and the turning ⟲ ⟳), mathematical and technical signs (×), geometric
// shapes; and the replacement character, which stands for each letter no loaded font has.
const ImWchar glyph_ranges[] = {
    0x0020, 0x036F, 0x0370, 0x03FF, 0x0400, 0x052F, 0x0600, 0x06FF, 0x1E00, 0x1FFF, 0x2000, 0x206F,
    0x2190, 0x21FF, 0x2200, 0x22FF, 0x2300, 0x23FF, 0x25A0, 0x25FF, 0x2600, 0x26FF, 0x27F0, 0x27FF,
    0xFB50, 0xFDFF, 0xFE70, 0xFEFE, 0xFFFD, 0xFFFD, 0,
};
// The atlas draws U+FFFD, when the font has it, for each letter that no loaded glyph covers (and for each letter
// beyond its 16-bit letters that no font of the system gave a stand-in's glyph): one � per letter, so that a name
// keeps its length.
static_assert(sizeof(ImWchar) == sizeof(unsigned short));

// The position sign of the pick buttons, which the fonts lack: drawn into the atlas as a ring with a cross through it.
constexpr ImWchar position_sign = 0x2316;

struct DrawnGlyph {
    int rect = -1;
};

// A place in the atlas for the position sign of `font`, about as tall as its capitals, centred in the line.
DrawnGlyph reserve_position_sign(ImFont* font, float size)
{
    const int side = static_cast<int>(size * 0.8f + 0.5f);
    const float top = static_cast<float>(static_cast<int>((size - static_cast<float>(side)) / 2 + 0.5f));
    return {ImGui::GetIO().Fonts->AddCustomRectFontGlyph(font, position_sign, side, side, static_cast<float>(side) + 2,
                                                         ImVec2(1, top))};
}

// Paints the sign into the atlas's RGBA pixels (white, its shape in the alpha) once the atlas is built.
void paint_position_sign(const DrawnGlyph& glyph, unsigned char* pixels, int width)
{
    const ImFontAtlasCustomRect* rect = ImGui::GetIO().Fonts->GetCustomRectByIndex(glyph.rect);
    if (!rect || !rect->IsPacked())
        return;
    const float side = rect->Width;
    const float centre = side / 2;
    const float radius = side * 0.3f;
    const float stroke = std::max(1.0f, side / 14);
    for (int y = 0; y < rect->Height; ++y) {
        for (int x = 0; x < rect->Width; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centre;
            const float dy = static_cast<float>(y) + 0.5f - centre;
            const float ring = stroke / 2 + 0.5f - std::abs(std::sqrt(dx * dx + dy * dy) - radius);
            const float cross = stroke / 2 + 0.5f - std::min(std::abs(dx), std::abs(dy));
            const float alpha = std::clamp(std::max(ring, cross), 0.0f, 1.0f);
            unsigned char* pixel = pixels + (static_cast<std::size_t>(rect->Y + y) * static_cast<std::size_t>(width) +
                                             static_cast<std::size_t>(rect->X + x)) * 4;
            pixel[0] = pixel[1] = pixel[2] = 0xff;
            pixel[3] = static_cast<unsigned char>(alpha * 255 + 0.5f);
        }
    }
}

// The basic Latin letters alone, for a font that draws nothing else.
const ImWchar basic_latin[] = {0x0020, 0x007E, 0};

// Adds a font that reads `bytes` where they are. The atlas copies data it is told it does not own, for every font
// added, so it is told it owns them, and then that it does not, so that it neither copies nor frees them.
ImFont* add_shared(const ImFontConfig& config, const char* bytes, std::size_t size, float pixels,
                   const ImWchar* ranges)
{
    ImFontConfig owned = config;
    owned.FontDataOwnedByAtlas = true;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ImFont* font = atlas.AddFontFromMemoryTTF(const_cast<char*>(bytes), static_cast<int>(size), pixels, &owned, ranges);
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    return font;
}

ImFont* add(std::string_view file, float size, const ImWchar* ranges = glyph_ranges)
{
    auto bytes = base::find_embedded_file(font_files(), file);
    if (!bytes)
        std::abort(); // the build embeds every font; a missing one is broken build data
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    // The bytes live in the program's read-only data.
    return add_shared(config, bytes->data(), bytes->size(), size, ranges);
}

// Merges the system's fallback font into the font added last: its glyphs for the scripts DejaVu lacks. Every font
// that merges it reads the fallback's one copy of the bytes, and the atlas keeps pointers to them and to the ranges:
// they live as long as the fallback, the system's as long as the program. A copy for each of the nine text fonts
// took nine times a CJK font's 20 MB or more.
void merge_fallback(const FallbackFont& fallback, float size, const std::vector<unsigned short>& ranges)
{
    if (ranges.size() < 3)
        return;
    ImFontConfig config;
    config.MergeMode = true;
    config.FontNo = fallback.face;
    config.OversampleH = 1;
    config.OversampleV = 1;
    add_shared(config, fallback.bytes.data(), fallback.bytes.size(), size, ranges.data());
}

} // namespace

Fonts load_fonts() { return load_fonts(system_fallbacks()); }

Fonts load_fonts(std::span<const FallbackFont> fallbacks)
{
    const auto start = std::chrono::steady_clock::now();
    current = {};
    // Names people typed are drawn in every one of these, the monospace too (the raw text of a variant has its
    // name): each takes the fallback's letters at its own size, the less used ones fewer of them (see
    // fallback_few_glyph_limit).
    auto with_fallback = [&](std::string_view file, float size, bool most_used) {
        ImFont* added = add(file, size);
        for (const FallbackFont& fallback : fallbacks)
            merge_fallback(fallback, size, most_used ? fallback.ranges : fallback.few_ranges);
        return added;
    };
    current.body = with_fallback("DejaVuSans.ttf", 12, true);
    current.small = with_fallback("DejaVuSans.ttf", 10, true);
    current.note = with_fallback("DejaVuSans.ttf", 11, false);
    current.caption = with_fallback("DejaVuSans.ttf", 10.5f, false);
    current.button = with_fallback("DejaVuSans.ttf", 11.5f, false);
    current.heading = with_fallback("DejaVuSans-Bold.ttf", 14, true);
    current.title = with_fallback("DejaVuSans-Bold.ttf", 15, false);
    current.strong = with_fallback("DejaVuSans-Bold.ttf", 10, false);
    current.monospace = with_fallback("DejaVuSansMono.ttf", 11, false);
    // The tool keys are letters of the basic Latin set: no fallback's glyphs, so the size costs the atlas little.
    current.key_letter = add("DejaVuSans.ttf", 8, basic_latin);
    ImGui::GetIO().FontDefault = current.body;
    const std::pair<ImFont*, float> text_fonts[] = {
        {current.body, 12.0f},     {current.small, 10.0f},  {current.note, 11.0f},
        {current.caption, 10.5f},  {current.button, 11.5f}, {current.heading, 14.0f},
        {current.title, 15.0f},    {current.strong, 10.0f}, {current.monospace, 11.0f}};
    std::vector<DrawnGlyph> drawn;
    for (const auto& [font, size] : text_fonts)
        drawn.push_back(reserve_position_sign(font, size));
    drawn.push_back(reserve_position_sign(current.key_letter, 8.0f));
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // Names are drawn in the text fonts: each keeps places for the far letters a session meets.
    reserve_far_glyphs(atlas, text_fonts);
    reserve_atlas_discs(atlas);
    reserve_atlas_boxes(atlas);
    // The atlas is built here so that the drawn signs, discs and boxes are in its pixels before anyone uploads them.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    for (const DrawnGlyph& glyph : drawn)
        if (pixels)
            paint_position_sign(glyph, pixels, width);
    paint_atlas_discs(atlas, pixels, width);
    paint_atlas_boxes(atlas, pixels, width);
    // Each fallback glyph is drawn once per font that takes it: the log tells what the atlas came to.
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    spdlog::info("gui.fonts: atlas width={} height={} bytes={} ms={}", width, height,
                 static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, took.count());
    return current;
}

const Fonts& fonts() { return current; }

// The font's own scale, not the window's: the windows begun inside (a text box's, a scroll area's) take the size too.
FontAt::FontAt(ImFont* font, float size) : font_(font), kept_scale_(font->Scale)
{
    font->Scale = size / font->FontSize;
    ImGui::PushFont(font);
}

FontAt::~FontAt()
{
    font_->Scale = kept_scale_;
    ImGui::PopFont();
}

std::optional<std::string> undrawn_letters_note(std::string_view text)
{
    if (!current.body)
        return std::nullopt;
    bool beyond = false;
    bool missing = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 1;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (needs_stand_in(c)) {
            // Drawn through its stand-in, once a font of the system had its glyph drawn into the atlas.
            const std::optional<char32_t> stand_in = stand_ins().stand_in_of(c);
            if (stand_in)
                draw_far_glyphs(stand_ins().drawn_form(text.substr(i - length, length)));
            if (!stand_in || !current.body->FindGlyphNoFallback(static_cast<ImWchar>(*stand_in)))
                (c > 0xFFFF ? beyond : missing) = true;
        } else if (c >= 0x20 && c != 0xFFFD && !current.body->FindGlyphNoFallback(static_cast<ImWchar>(c)))
            missing = true;
    }
    if (beyond)
        return std::string("\u201c\uFFFD\u201d stands for signs beyond U+FFFF (emoji, rare ideographs) that no font on "
                           "this computer has: install a font with them (Symbola for emoji) and start the editor "
                           "again. The name is kept as typed.");
    if (missing)
        return std::string("\u201c\uFFFD\u201d stands for letters no font on this computer has: install a font "
                           "with them (Noto Sans CJK for Chinese, Japanese and Korean) and start the editor again. "
                           "The name is kept as typed.");
    return std::nullopt;
}

void apply_theme(ImGuiStyle& style)
{
    style = ImGuiStyle();
    ImGui::StyleColorsDark(&style);

    style.ItemSpacing = ImVec2(6, 4);
    style.ItemInnerSpacing = ImVec2(8, 3);
    // Buttons and fields are at least 22 high with 12-point text.
    style.FramePadding = ImVec2(8, 5);
    style.WindowRounding = 8;
    style.WindowBorderSize = 1;
    style.ChildRounding = 4;
    style.PopupRounding = 6;
    style.PopupBorderSize = 1;
    style.FrameRounding = 4;
    style.FrameBorderSize = 1;
    style.GrabRounding = 4;
    style.TabRounding = 4;
    style.ScrollbarRounding = 4;
    style.GrabMinSize = 22;
    style.WindowMinSize = ImVec2(24, 22);

    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = rgb(0xe3, 0xe3, 0xe3);
    c[ImGuiCol_TextDisabled] = rgb(0x8a, 0x8a, 0x8a);
    c[ImGuiCol_WindowBg] = rgb(0x2c, 0x2c, 0x2c);
    c[ImGuiCol_ChildBg] = rgb(0, 0, 0, 0);
    c[ImGuiCol_PopupBg] = rgb(0x2c, 0x2c, 0x2c);
    c[ImGuiCol_Border] = rgb(0x4a, 0x4a, 0x4a);
    c[ImGuiCol_BorderShadow] = rgb(0, 0, 0, 0);
    c[ImGuiCol_FrameBg] = rgb(0x1e, 0x1e, 0x1e);
    // Hovered and pressed frames carry their marks; the drawing gives them the theme's fills and their borders.
    c[ImGuiCol_FrameBgHovered] = ImGui::ColorConvertU32ToFloat4(hovered_fill_mark);
    c[ImGuiCol_FrameBgActive] = ImGui::ColorConvertU32ToFloat4(pressed_fill_mark);
    c[ImGuiCol_TitleBg] = rgb(0x26, 0x26, 0x26);
    c[ImGuiCol_TitleBgActive] = rgb(0x26, 0x26, 0x26);
    c[ImGuiCol_TitleBgCollapsed] = rgb(0x26, 0x26, 0x26);
    c[ImGuiCol_MenuBarBg] = rgb(0x26, 0x26, 0x26);
    c[ImGuiCol_ScrollbarBg] = rgb(0x1e, 0x1e, 0x1e);
    c[ImGuiCol_ScrollbarGrab] = rgb(0x3a, 0x3a, 0x3a);
    c[ImGuiCol_ScrollbarGrabHovered] = rgb(0x44, 0x44, 0x44);
    c[ImGuiCol_ScrollbarGrabActive] = rgb(0x4a, 0x4a, 0x4a);
    c[ImGuiCol_CheckMark] = rgb(0xff, 0xff, 0xff);
    c[ImGuiCol_SliderGrab] = rgb(0x37, 0x8e, 0xf0);
    c[ImGuiCol_SliderGrabActive] = rgb(0x4b, 0x9c, 0xf5);
    c[ImGuiCol_Button] = rgb(0x3a, 0x3a, 0x3a);
    c[ImGuiCol_ButtonHovered] = ImGui::ColorConvertU32ToFloat4(hovered_fill_mark);
    c[ImGuiCol_ButtonActive] = ImGui::ColorConvertU32ToFloat4(pressed_fill_mark);
    // A selected entry's fill carries its mark; the drawing gives it the accent and its white stroke.
    c[ImGuiCol_Header] = ImGui::ColorConvertU32ToFloat4(selection_fill_mark);
    c[ImGuiCol_HeaderHovered] = rgb(0x44, 0x44, 0x44);
    c[ImGuiCol_HeaderActive] = rgb(0x4a, 0x4a, 0x4a);
    c[ImGuiCol_Separator] = rgb(0x3a, 0x3a, 0x3a);
    c[ImGuiCol_SeparatorHovered] = rgb(0x55, 0x55, 0x55);
    c[ImGuiCol_SeparatorActive] = rgb(0x37, 0x8e, 0xf0);
    c[ImGuiCol_ResizeGrip] = rgb(0x3a, 0x3a, 0x3a);
    c[ImGuiCol_ResizeGripHovered] = rgb(0x44, 0x44, 0x44);
    c[ImGuiCol_ResizeGripActive] = rgb(0x37, 0x8e, 0xf0);
    c[ImGuiCol_Tab] = rgb(0x3a, 0x3a, 0x3a);
    c[ImGuiCol_TabHovered] = rgb(0x44, 0x44, 0x44);
    c[ImGuiCol_TabActive] = rgb(0x4a, 0x4a, 0x4a);
    c[ImGuiCol_TableRowBgAlt] = rgb(0x32, 0x32, 0x32);
    c[ImGuiCol_TableBorderLight] = rgb(0x3a, 0x3a, 0x3a);
    c[ImGuiCol_TableBorderStrong] = rgb(0x4a, 0x4a, 0x4a);
    c[ImGuiCol_TextSelectedBg] = rgb(0x37, 0x8e, 0xf0, 0x80);
    c[ImGuiCol_NavHighlight] = rgb(0x37, 0x8e, 0xf0);
    c[ImGuiCol_ModalWindowDimBg] = rgb(0, 0, 0, 150);

    // The shadows and the state borders have no place in the style: they are drawn into each frame of the context
    // whose style this is.
    if (ImGui::GetCurrentContext() && &style == &ImGui::GetStyle())
        install_theme_drawing();
}

} // namespace editor::gui
