#include "tolvo-editor/gui/fallback_font.h"

#include "base/file.h"
#include "tolvo-editor/gui/ks_hangul.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <initializer_list>
#include <memory>
#include <system_error>
#include <utility>

namespace editor::gui {

namespace {

struct Block {
    char32_t first;
    char32_t last;
};

// CJK punctuation and kana, the fullwidth forms and the Hangul letters first: a handful of glyphs that every CJK
// name around them needs.
constexpr std::array cjk_marks{Block{0x3000, 0x30FF}, Block{0x31F0, 0x31FF}, Block{0xFF00, 0xFF60},
                               Block{0x3130, 0x318F}};
// The alphabets of a few hundred letters each (Hebrew, Arabic, Devanagari, Thai, Georgian), and the halfwidth kana
// and Hangul letters, which old encodings had and today's text seldom does.
constexpr std::array alphabets{Block{0x0590, 0x06FF}, Block{0x0900, 0x097F}, Block{0x0E00, 0x0E7F},
                               Block{0x10A0, 0x10FF}, Block{0xFF61, 0xFFEF}};
// The emoji of the basic plane (dingbats such as ✅ and ❤, the stars and arrows such as ⭐), taken last: a CJK font
// spends its glyphs on letters, and a font for the alphabets after it has room for these.
constexpr std::array emoji_blocks{Block{0x2700, 0x27BF}, Block{0x2B00, 0x2BFF}};
constexpr Block hangul_syllables{0xAC00, 0xD7A3};

// Whether a Hangul syllable has a shape that the Korean reading of a Chinese character can have. Korean surnames,
// and most given names, are such readings, and their shapes are few: never a doubled consonant (ㄲ ㄸ ㅃ ㅆ ㅉ) or
// ㅋ first (快 쾌 and 氏 씨 aside), never the vowel ㅒ; ㅔ ㅖ ㅙ ㅚ ㅞ ㅟ ㅢ end the syllable, ㅐ ㅑ ㅛ take ㄱ or
// ㅇ after them at most, the others ㄱ ㄴ ㄹ ㅁ ㅂ ㅇ. 932 of the 2,350 common syllables have such a shape.
bool reading_shaped(char32_t syllable)
{
    const char32_t index = syllable - hangul_syllables.first;
    const char32_t initial = index / (21 * 28);
    const char32_t vowel = index / 28 % 21;
    const char32_t final = index % 28;
    auto one_of = [](char32_t value, std::initializer_list<char32_t> values) {
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    if (one_of(initial, {1, 4, 8, 10, 13, 15}) || vowel == 3) // ㄲ ㄸ ㅃ ㅆ ㅉ ㅋ, ㅒ
        return false;
    if (one_of(vowel, {5, 7, 10, 11, 15, 16, 19})) // ㅔ ㅖ ㅙ ㅚ ㅞ ㅟ ㅢ
        return final == 0;
    if (one_of(vowel, {1, 2, 12})) // ㅐ ㅑ ㅛ: no end, ㄱ, ㅇ
        return one_of(final, {0, 1, 21});
    return one_of(final, {0, 1, 4, 8, 16, 17, 21}); // no end, ㄱ ㄴ ㄹ ㅁ ㅂ ㅇ
}

// The commonly used ideographs of simplified Chinese and of Japanese, from the atlas's own tables: those common to
// both first, the most likely in any name when fewer are taken, then (after a {0, 0}) the rest of each.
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
    blocks.push_back({0, 0}); // where the common ones end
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

// One letter of each script a fallback is wanted for, with the script's name for the log: those the editor's own
// DejaVu lacks, Hebrew, which it has but does not load (the system's DejaVu Sans draws it where nothing else does),
// Arabic for the few letters of its block the embedded DejaVu lacks, and an emoji of the basic plane.
struct Sample {
    char32_t letter;
    std::string_view script;
};
constexpr std::array samples{Sample{0x4E2D, "Chinese"}, Sample{0x3042, "Japanese"}, Sample{0xD55C, "Korean"},
                             Sample{0x0E01, "Thai"},    Sample{0x0905, "Devanagari"}, Sample{0x05D0, "Hebrew"},
                             Sample{0x0627, "Arabic"},  Sample{0x2705, "emoji"}};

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
    // The order gives each script of a pan-CJK font a fair share of any limit. Of the thousands of ideographs and
    // Hangul syllables, the common Hangul syllables (those of KS X 1001) of a reading's shape come before the
    // ideographs common to Chinese and Japanese, and those before the other common syllables: so that the fonts of
    // fallback_few_glyph_limit, too, draw a Korean name and the likeliest letters of a Chinese or Japanese one. Within
    // fallback_glyph_limit all of the common syllables fit, and the rest goes to the other common ideographs, those of
    // Chinese alone or of Japanese alone; the rare syllables come last.
    const std::vector<Block> ideographs = common_ideographs();
    const std::size_t both = std::size_t(std::find_if(ideographs.begin(), ideographs.end(), [](Block block) {
        return block.first == 0;
    }) - ideographs.begin());
    auto take_common_hangul = [&](bool shaped) {
        for (HangulRun run : ks_hangul_runs)
            for (char32_t c = run.first; c <= run.last; ++c)
                if (reading_shaped(c) == shaped)
                    take({c, c});
    };
    for (Block block : cjk_marks)
        take(block);
    take_common_hangul(true);
    for (std::size_t i = 0; i < both; ++i)
        take(ideographs[i]);
    for (Block block : alphabets)
        take(block);
    take_common_hangul(false);
    for (std::size_t i = both + 1; i < ideographs.size(); ++i)
        take(ideographs[i]);
    take(hangul_syllables);
    for (Block block : emoji_blocks)
        take(block);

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

// Whether a font's glyphs are pictures in colour (a colour emoji font): the atlas draws outlines only, so such a
// font would give blank letters.
bool in_colour(FcPattern* font)
{
    FcBool colour = FcFalse;
    return FcPatternGetBool(font, FC_COLOR, 0, &colour) == FcResultMatch && colour;
}

std::vector<FallbackFont> fallbacks_in(FcConfig* config)
{
    // One font per script that none of those already taken covers, each in the order fontconfig ranks the sans-serif
    // fonts for its letter (the family alone would pick DejaVu again, so the first that has the letter is taken).
    // Each takes only what the earlier ones lack: a later font for an alphabet adds its few hundred letters.
    std::vector<FallbackFont> found;
    auto taken = std::make_unique<std::bitset<0x10000>>();
    std::vector<std::string> files;
    std::vector<std::string_view> missing;
    for (const Sample& sample : samples) {
        if (taken->test(sample.letter))
            continue;
        CharSet wanted{FcCharSetCreate()};
        Pattern pattern{FcPatternCreate()};
        if (!wanted || !pattern)
            return found;
        FcCharSetAddChar(wanted.get(), sample.letter);
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        FontSet sorted{FcFontSort(config, pattern.get(), FcFalse, nullptr, &result)};
        bool drawn = false;
        for (int i = 0; !drawn && sorted && i < sorted->nfont; ++i) {
            FcChar8* file = nullptr;
            FcCharSet* has = nullptr;
            int face = 0;
            if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
                FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetHasChar(has, sample.letter) || in_colour(sorted->fonts[i]))
                continue;
            FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &face);
            const std::string path = reinterpret_cast<const char*>(file) + std::string("#") + std::to_string(face);
            if (std::find(files.begin(), files.end(), path) != files.end())
                continue;
            auto font = read_fallback_font(reinterpret_cast<const char*>(file), face, [has, &taken](char32_t c) {
                return (c >= 0x10000 || !taken->test(c)) && FcCharSetHasChar(has, c) != 0;
            });
            if (!font)
                continue;
            for (std::size_t r = 0; r + 1 < font->ranges.size(); r += 2)
                for (char32_t c = font->ranges[r]; c <= font->ranges[r + 1]; ++c)
                    taken->set(c);
            files.push_back(path);
            drawn = taken->test(sample.letter);
            found.push_back(std::move(*font));
        }
        if (!drawn)
            missing.push_back(sample.script);
    }
    if (!missing.empty()) {
        std::string names;
        for (std::size_t i = 0; i < missing.size(); ++i)
            names += std::string(i == 0 ? "" : i + 1 == missing.size() ? " or " : ", ") + std::string(missing[i]);
        spdlog::warn("gui.fonts: no font of this system draws {}: such letters show as \uFFFD", names);
    }
    return found;
}

} // namespace

std::vector<FallbackFont> find_fallback_fonts(const std::optional<std::filesystem::path>& file)
{
    Config config{file ? FcConfigCreate() : FcInitLoadConfigAndFonts()};
    if (!config)
        return {};
    if (file && (!FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>(file->c_str()), FcTrue) ||
                 !FcConfigBuildFonts(config.get())))
        return {};
    return fallbacks_in(config.get());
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
