#include "tolvo-editor/gui/far_glyphs.h"

#include "tolvo-editor/gui/atlas_places.h"
#include "tolvo-editor/gui/fallback_font.h"
#include "tolvo-editor/gui/far_letters.h"

#include "base/file.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <spdlog/spdlog.h>

// The toolkit's own copy of the TrueType rasterizer, compiled here for this file alone: the toolkit keeps its copy
// private, and its atlas can't take letters beyond 16 bits from a font.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <imstb_truetype.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace editor::gui {

namespace {

// A font of the system that draws a far letter.
struct Source {
    std::shared_ptr<const std::string> bytes;
    stbtt_fontinfo info{};
};

// What the system's fonts give far letters, found once a letter (and read once a file): the GUI thread's alone.
struct ConfigEnd {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

struct Sources {
    std::unique_ptr<FcConfig, ConfigEnd> config;
    bool config_tried = false;
    std::map<std::string, std::shared_ptr<const std::string>> files; // by path, none read when unreadable
    std::map<std::pair<std::string, int>, std::shared_ptr<Source>> faces;
    std::unordered_map<char32_t, std::shared_ptr<Source>> by_letter; // null: no font has it
};

Sources& sources()
{
    static Sources kept;
    return kept;
}

bool in_colour(FcPattern* font)
{
    FcBool colour = FcFalse;
    return FcPatternGetBool(font, FC_COLOR, 0, &colour) == FcResultMatch && colour;
}

std::shared_ptr<Source> open_face(const std::string& path, int face)
{
    Sources& all = sources();
    if (const auto found = all.faces.find({path, face}); found != all.faces.end())
        return found->second;
    std::shared_ptr<const std::string>& bytes = all.files[path];
    if (!bytes) {
        auto read = base::read_file(path, fallback_file_limit);
        if (!read) {
            spdlog::warn("gui.fonts: a font for letters beyond U+FFFF is unreadable file={} error={}", path,
                         read.error().to_string());
            return nullptr;
        }
        bytes = std::make_shared<const std::string>(std::move(*read));
    }
    auto source = std::make_shared<Source>();
    source->bytes = bytes;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
    const int offset = stbtt_GetFontOffsetForIndex(data, face);
    if (offset < 0 || !stbtt_InitFont(&source->info, data, offset))
        source.reset();
    all.faces[{path, face}] = source;
    return source;
}

// The first font fontconfig ranks for sans-serif text that has `letter` in outlines; null when none has.
std::shared_ptr<Source> source_for(char32_t letter)
{
    Sources& all = sources();
    if (const auto found = all.by_letter.find(letter); found != all.by_letter.end())
        return found->second;
    std::shared_ptr<Source>& chosen = all.by_letter[letter];
    if (!all.config_tried) {
        all.config_tried = true;
        all.config.reset(FcInitLoadConfigAndFonts());
    }
    if (!all.config)
        return nullptr;
    FcCharSet* wanted = FcCharSetCreate();
    FcPattern* pattern = FcPatternCreate();
    if (wanted && pattern) {
        FcCharSetAddChar(wanted, letter);
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcConfigSubstitute(all.config.get(), pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcFontSet* sorted = FcFontSort(all.config.get(), pattern, FcFalse, nullptr, &result)) {
            for (int i = 0; !chosen && i < sorted->nfont; ++i) {
                FcChar8* file = nullptr;
                FcCharSet* has = nullptr;
                int face = 0;
                if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
                    FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
                    !FcCharSetHasChar(has, letter) || in_colour(sorted->fonts[i]))
                    continue;
                FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &face);
                auto source = open_face(reinterpret_cast<const char*>(file), face);
                if (source && stbtt_FindGlyphIndex(&source->info, static_cast<int>(letter)) != 0)
                    chosen = source;
            }
            FcFontSetDestroy(sorted);
        }
    }
    if (pattern)
        FcPatternDestroy(pattern);
    if (wanted)
        FcCharSetDestroy(wanted);
    return chosen;
}

// The places one font keeps, square, `side` texels.
struct FontPlaces {
    ImFont* font = nullptr;
    float size = 0;
    int side = 0;
    std::vector<int> rects;
};

struct AtlasGlyphs {
    std::vector<FontPlaces> fonts;
    std::unordered_map<char32_t, bool> drawn; // by stand-in: whether it has a glyph
    std::size_t used = 0;                     // places taken in each font
    std::uint64_t times = 0;
};

std::mutex atlases_lock; // guards atlases
std::map<const ImFontAtlas*, AtlasGlyphs> atlases;

// The letter's glyph in the font's place, white with its shape in the alpha, and the font's glyph for the stand-in.
void draw_into(ImFontAtlas& atlas, const FontPlaces& places, int rect_index, const Source& source, int glyph,
               char32_t stand_in)
{
    const ImFontAtlasCustomRect* rect = packed_place(atlas, rect_index, places.side, places.side);
    if (!rect || !atlas.TexPixelsRGBA32)
        return;
    float scale = stbtt_ScaleForPixelHeight(&source.info, places.size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&source.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    // A sign drawn larger than its line (some emoji fonts' are) is made smaller to fit its place.
    if (const int larger = std::max(x1 - x0, y1 - y0); larger > places.side) {
        scale *= static_cast<float>(places.side) / static_cast<float>(larger);
        stbtt_GetGlyphBitmapBox(&source.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    }
    const int width = std::min(x1 - x0, places.side);
    const int height = std::min(y1 - y0, places.side);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&source.info, glyph, &advance, &bearing);
    const float advance_x = std::round(static_cast<float>(advance) * scale);
    if (width > 0 && height > 0) {
        std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        stbtt_MakeGlyphBitmap(&source.info, coverage.data(), width, height, width, scale, scale, glyph);
        auto* pixels = reinterpret_cast<unsigned char*>(atlas.TexPixelsRGBA32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t at = static_cast<std::size_t>(rect->Y + y) * static_cast<std::size_t>(atlas.TexWidth) +
                                       static_cast<std::size_t>(rect->X + x);
                unsigned char* pixel = pixels + at * 4;
                pixel[0] = pixel[1] = pixel[2] = 0xff;
                pixel[3] = coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)];
                if (atlas.TexPixelsAlpha8)
                    atlas.TexPixelsAlpha8[at] = pixel[3];
            }
    }
    // The glyph sits on the font's own baseline, as the toolkit places the glyphs it draws from a merged font.
    const float top = std::round(places.font->Ascent) + static_cast<float>(y0);
    const float left = static_cast<float>(x0);
    const ImVec2 uv0(static_cast<float>(rect->X) * atlas.TexUvScale.x, static_cast<float>(rect->Y) * atlas.TexUvScale.y);
    const ImVec2 uv1(static_cast<float>(rect->X + width) * atlas.TexUvScale.x,
                     static_cast<float>(rect->Y + height) * atlas.TexUvScale.y);
    places.font->AddGlyph(nullptr, static_cast<ImWchar>(stand_in), left, top, left + static_cast<float>(width),
                          top + static_cast<float>(height), uv0.x, uv0.y, uv1.x, uv1.y,
                          std::max(advance_x, static_cast<float>(width)));
    places.font->BuildLookupTable();
}

} // namespace

void reserve_far_glyphs(ImFontAtlas& atlas, std::span<const std::pair<ImFont*, float>> fonts)
{
    AtlasGlyphs glyphs;
    for (const auto& [font, size] : fonts) {
        FontPlaces places{font, size, static_cast<int>(std::ceil(size * 1.25f)) + 1, {}};
        places.rects.reserve(far_glyph_limit);
        for (std::size_t i = 0; i < far_glyph_limit; ++i)
            places.rects.push_back(atlas.AddCustomRectRegular(places.side, places.side));
        glyphs.fonts.push_back(std::move(places));
    }
    const std::lock_guard held(atlases_lock);
    atlases[&atlas] = std::move(glyphs);
}

void draw_far_glyphs(std::string_view held)
{
    if (!may_need_stand_ins(held) || !ImGui::GetCurrentContext())
        return;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const std::lock_guard lock(atlases_lock);
    const auto found = atlases.find(&atlas);
    if (found == atlases.end() || !atlas.IsBuilt())
        return;
    AtlasGlyphs& glyphs = found->second;
    // An atlas made again at the place of one that kept places has fonts of its own.
    for (const FontPlaces& places : glyphs.fonts)
        if (std::find(atlas.Fonts.begin(), atlas.Fonts.end(), places.font) == atlas.Fonts.end()) {
            atlases.erase(found);
            return;
        }
    for_each_stand_in(held, stand_ins(), [&](char32_t stand_in, char32_t letter) {
        if (glyphs.drawn.contains(stand_in))
            return;
        const std::shared_ptr<Source> source = source_for(letter);
        const int glyph = source ? stbtt_FindGlyphIndex(&source->info, static_cast<int>(letter)) : 0;
        // A letter no font has, or one past the places, keeps the toolkit's U+FFFD.
        if (glyph == 0 || glyphs.used >= far_glyph_limit) {
            glyphs.drawn[stand_in] = false;
            return;
        }
        for (const FontPlaces& places : glyphs.fonts)
            draw_into(atlas, places, places.rects[glyphs.used], *source, glyph, stand_in);
        ++glyphs.used;
        ++glyphs.times;
        glyphs.drawn[stand_in] = true;
    });
}

std::uint64_t far_glyphs_drawn(const ImFontAtlas& atlas)
{
    const std::lock_guard held(atlases_lock);
    const auto found = atlases.find(&atlas);
    return found == atlases.end() ? 0 : found->second.times;
}

} // namespace editor::gui
