#include "tolvo-editor/gui/fallback_font.h"

#include "base/file.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>
#include <system_error>
#include <utility>

namespace editor::gui {

namespace {

struct Block {
    char32_t first;
    char32_t last;
};

// Punctuation and kana first: a handful of glyphs that every CJK name around them needs; then the alphabets of a
// few hundred letters each; the ideographs and Hangul syllables, thousands each, come last and take what is left.
constexpr std::array small_blocks{
    Block{0x3000, 0x30FF}, Block{0x31F0, 0x31FF}, Block{0xFF00, 0xFFEF}, Block{0x3130, 0x318F},
    Block{0x0590, 0x06FF}, Block{0x0900, 0x097F}, Block{0x0E00, 0x0E7F}, Block{0x10A0, 0x10FF},
};
constexpr Block hangul_syllables{0xAC00, 0xD7A3};

// The commonly used ideographs of simplified Chinese and of Japanese, from the atlas's own tables: those common to
// both first, the most likely in any name when fewer are taken, then the rest of each.
std::vector<Block> common_ideographs()
{
    ImFontAtlas tables;
    auto in = [](const ImWchar* ranges) {
        auto set = std::make_unique<std::bitset<0x10000>>();
        for (const ImWchar* range = ranges; range[0] != 0; range += 2)
            for (char32_t c = std::max<char32_t>(range[0], 0x4E00); c <= range[1]; ++c)
                set->set(c);
        return set;
    };
    const auto chinese = in(tables.GetGlyphRangesChineseSimplifiedCommon());
    const auto japanese = in(tables.GetGlyphRangesJapanese());
    std::vector<Block> blocks;
    for (char32_t c = 0x4E00; c < 0x10000; ++c)
        if (chinese->test(c) && japanese->test(c))
            blocks.push_back({c, c});
    for (char32_t c = 0x4E00; c < 0x10000; ++c)
        if (chinese->test(c) != japanese->test(c))
            blocks.push_back({c, c});
    return blocks;
}

// fontconfig's objects, each freed with its own function.
template <typename T, void (*Free)(T*)> struct Freed {
    void operator()(T* object) const { Free(object); }
};
using Pattern = std::unique_ptr<FcPattern, Freed<FcPattern, FcPatternDestroy>>;
using CharSet = std::unique_ptr<FcCharSet, Freed<FcCharSet, FcCharSetDestroy>>;
using Config = std::unique_ptr<FcConfig, Freed<FcConfig, FcConfigDestroy>>;

// One letter of each script a fallback is wanted for that DejaVu lacks: a font with none of them is no help.
constexpr std::array<char32_t, 5> samples{0x4E2D, 0x3042, 0xD55C, 0x0E01, 0x0905};

} // namespace

std::vector<unsigned short> fallback_ranges(const std::function<bool(char32_t)>& has, std::size_t limit)
{
    auto taken = std::make_unique<std::bitset<0x10000>>();
    std::size_t count = 0;
    auto take = [&](Block block) {
        for (char32_t c = block.first; c <= block.last && count < limit; ++c) {
            if (!taken->test(c) && has(c)) {
                taken->set(c);
                ++count;
            }
        }
    };
    for (Block block : small_blocks)
        take(block);
    for (Block block : common_ideographs())
        take(block);
    take(hangul_syllables);

    std::vector<unsigned short> ranges;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (!taken->test(c))
            continue;
        char32_t last = c;
        while (last + 1 < 0x10000 && taken->test(last + 1))
            ++last;
        ranges.push_back(static_cast<unsigned short>(c));
        ranges.push_back(static_cast<unsigned short>(last));
        c = last;
    }
    ranges.push_back(0);
    return ranges;
}

namespace {

std::size_t glyph_count(const std::vector<unsigned short>& ranges)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < ranges.size(); i += 2)
        count += std::size_t(ranges[i + 1]) - ranges[i] + 1;
    return count;
}

using FontSet = std::unique_ptr<FcFontSet, Freed<FcFontSet, FcFontSetDestroy>>;

std::optional<FallbackFont> fallback_in(FcConfig* config)
{
    // The sans-serif fonts in the order fontconfig ranks them for a letter: the family alone would pick DejaVu
    // again, so the first of them that has the letter is taken.
    for (char32_t sample : samples) {
        CharSet wanted{FcCharSetCreate()};
        Pattern pattern{FcPatternCreate()};
        if (!wanted || !pattern)
            return std::nullopt;
        FcCharSetAddChar(wanted.get(), sample);
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        FontSet sorted{FcFontSort(config, pattern.get(), FcFalse, nullptr, &result)};
        for (int i = 0; sorted && i < sorted->nfont; ++i) {
            FcChar8* file = nullptr;
            FcCharSet* has = nullptr;
            int face = 0;
            if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
                FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetHasChar(has, sample))
                continue;
            FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &face);
            return read_fallback_font(reinterpret_cast<const char*>(file), face,
                                      [has](char32_t c) { return FcCharSetHasChar(has, c) != 0; });
        }
    }
    spdlog::warn("gui.fonts: no font of this system draws Chinese, Japanese, Korean, Thai or Devanagari: such "
                 "letters show as \uFFFD");
    return std::nullopt;
}

} // namespace

std::optional<FallbackFont> find_fallback_font(const std::optional<std::filesystem::path>& file)
{
    Config config{file ? FcConfigCreate() : FcInitLoadConfigAndFonts()};
    if (!config)
        return std::nullopt;
    if (file && (!FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>(file->c_str()), FcTrue) ||
                 !FcConfigBuildFonts(config.get())))
        return std::nullopt;
    return fallback_in(config.get());
}

std::optional<FallbackFont> read_fallback_font(const std::filesystem::path& file, int face,
                                               const std::function<bool(char32_t)>& has)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > fallback_file_limit) {
        spdlog::warn("gui.fonts: fallback font not used file={} size={}", file.string(), error ? 0 : size);
        return std::nullopt;
    }
    // Read no further than the limit, should the file have grown since its size was taken.
    auto bytes = base::read_file(file, fallback_file_limit);
    if (!bytes) {
        spdlog::warn("gui.fonts: fallback font unreadable file={} error={}", file.string(), bytes.error().to_string());
        return std::nullopt;
    }
    FallbackFont font{std::move(*bytes), face, fallback_ranges(has, fallback_glyph_limit), {}};
    // The first of those in the order they were taken: the same taking, from no more than them.
    auto taken = std::make_unique<std::bitset<0x10000>>();
    for (std::size_t i = 0; i + 1 < font.ranges.size(); i += 2)
        for (char32_t c = font.ranges[i]; c <= font.ranges[i + 1]; ++c)
            taken->set(c);
    font.few_ranges =
        fallback_ranges([&](char32_t c) { return c < 0x10000 && taken->test(c); }, fallback_few_glyph_limit);
    spdlog::info("gui.fonts: fallback font file={} ranges={} glyphs={} few={}", file.string(), font.ranges.size() / 2,
                 taken->count(), glyph_count(font.few_ranges));
    return font;
}

} // namespace editor::gui
