// The editor's text: the letters of names people type draw as themselves, and letters no font has draw as one
// placeholder each, never as question marks.
#include "tolvo-editor/gui/fallback_font.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/toolkit_memory.h"
#include "tolvo-editor/gui/visual_text.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/views/shared/overlay_boxes.h"
#include "tolvo-editor/views/shared/overlays.h"
#include "tolvo-editor/views/ui/inspector.h"

#include "tolvo-editor/tests/json_value.h"

#include "platform/tests/temp_folder.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <span>
#include <imgui.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

using FontGlyphs = testing::HeadlessGui;

// The code points of a UTF-8 text, as the atlas decodes them.
std::vector<unsigned> code_points(const std::string& text)
{
    std::vector<unsigned> points;
    const char* at = text.c_str();
    const char* end = at + text.size();
    while (at < end) {
        unsigned c = 0;
        at += ImTextCharFromUtf8(&c, at, end);
        points.push_back(c);
    }
    return points;
}

TEST_F(FontGlyphs, LatinGreekAndCyrillicNamesDrawWithTheirOwnGlyphsInEveryTextFont)
{
    const gui::Fonts& fonts = gui::fonts();
    for (const char* name : {"Жанна Ёлкина", "Αλέξης Παπαδόπουλος", "Łukasz Ørsted", "Nguyễn Thị Ánh", "Ґанна Її"}) {
        for (ImFont* font : {fonts.body, fonts.small, fonts.note, fonts.button, fonts.heading, fonts.strong}) {
            for (unsigned c : code_points(name)) {
                const ImFontGlyph* glyph = font->FindGlyphNoFallback(static_cast<ImWchar>(c));
                ASSERT_NE(glyph, nullptr) << name << " U+" << std::hex << c;
                EXPECT_EQ(glyph->Codepoint, c) << name;
            }
        }
    }
}

TEST_F(FontGlyphs, LettersNoFontHasDrawOnePlaceholderEachNeverAQuestionMark)
{
    ImFont* body = gui::fonts().body;
    ASSERT_NE(body->FallbackChar, '?');
    ASSERT_EQ(body->FallbackChar, 0xFFFD);
    // CJK draws from a fallback font when the system has one, else as the placeholder; an emoji is beyond the atlas's
    // letters and is the placeholder either way.
    for (const std::string text : {"中文字", "김민준", "😀🎯🔥", "Ivan 中 😀"}) {
        float width = 0;
        for (unsigned c : code_points(text)) {
            const ImFontGlyph* glyph = body->FindGlyph(static_cast<ImWchar>(c));
            ASSERT_NE(glyph, nullptr);
            EXPECT_NE(glyph->Codepoint, unsigned('?')) << text;
            EXPECT_TRUE(glyph->Codepoint == c || glyph->Codepoint == 0xFFFD) << text;
            width += glyph->AdvanceX;
        }
        EXPECT_FLOAT_EQ(body->CalcTextSizeA(body->FontSize, 10000, 0, text.c_str()).x, width) << text;
    }
}

TEST(FallbackRanges, TakeOnlyWhatTheFontHasUpToTheLimitKanaBeforeIdeographs)
{
    // A font with some kana, a run of ideographs and Hangul, but no Arabic.
    auto has = [](char32_t c) {
        return (c >= 0x3041 && c <= 0x3096) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3);
    };
    struct Case {
        std::size_t limit;
        std::size_t expected;
    };
    for (Case row : {Case{100000, 0}, Case{200, 200}, Case{10, 10}, Case{0, 0}}) {
        const std::vector<unsigned short> ranges = gui::fallback_ranges(has, row.limit);
        ASSERT_FALSE(ranges.empty());
        EXPECT_EQ(ranges.back(), 0);
        std::size_t count = 0;
        std::set<char32_t> taken;
        for (std::size_t i = 0; i + 1 < ranges.size(); i += 2) {
            ASSERT_LE(ranges[i], ranges[i + 1]);
            for (char32_t c = ranges[i]; c <= ranges[i + 1]; ++c) {
                EXPECT_TRUE(has(c)) << std::hex << unsigned(c);
                taken.insert(c);
                ++count;
            }
        }
        EXPECT_LE(count, row.limit);
        if (row.expected != 0) {
            EXPECT_EQ(count, row.expected);
        }
        if (row.limit == 10) { // the kana come first
            EXPECT_TRUE(taken.count(0x3041) && !taken.count(0x4E00));
        }
        if (row.limit == 100000) { // the common ideographs and every Hangul syllable, but not the whole CJK block
            EXPECT_TRUE(taken.count(0x4E2D) && taken.count(0xAC00) && taken.count(0xD7A3));
            EXPECT_LT(count, std::size_t(0x9FFF - 0x4E00) + 86 + 11172);
        }
    }
    EXPECT_EQ(gui::fallback_ranges([](char32_t) { return false; }, 100).size(), 1u);
}

// A pan-CJK font has more letters than the atlas takes: a Korean name, and the ideographs a Chinese or Japanese
// name most likely has, draw as typed in every font, the few-glyph ones too, and each of the atlas's tables of
// common ideographs keeps most of its letters in the fonts that take the full count.
TEST(FallbackRanges, APanCjkFontKeepsKoreanNamesAndTheCommonIdeographsWithinEachLimit)
{
    auto everything = [](char32_t) { return true; };
    ImFontAtlas tables;
    auto ideographs_of = [](const ImWchar* ranges) {
        std::set<char32_t> set;
        for (const ImWchar* range = ranges; range[0] != 0; range += 2)
            for (char32_t c = std::max<char32_t>(range[0], 0x4E00); c <= std::min<char32_t>(range[1], 0x9FFF); ++c)
                set.insert(c);
        return set;
    };
    const std::set<char32_t> chinese = ideographs_of(tables.GetGlyphRangesChineseSimplifiedCommon());
    const std::set<char32_t> japanese = ideographs_of(tables.GetGlyphRangesJapanese());
    for (std::size_t limit : {gui::fallback_glyph_limit, gui::fallback_few_glyph_limit}) {
        const std::vector<unsigned short> ranges = gui::fallback_ranges(everything, limit);
        std::set<char32_t> taken;
        for (std::size_t i = 0; i + 1 < ranges.size(); i += 2)
            for (char32_t c = ranges[i]; c <= ranges[i + 1]; ++c)
                taken.insert(c);
        EXPECT_LE(taken.size(), limit);
        for (unsigned c : code_points("이박최정김한황윤백中国人日本田山李王")) {
            EXPECT_TRUE(taken.count(c)) << limit << " U+" << std::hex << c;
        }
        auto of = [&](const std::set<char32_t>& table) {
            return std::count_if(table.begin(), table.end(), [&](char32_t c) { return taken.count(c) != 0; });
        };
        if (limit == gui::fallback_glyph_limit) {
            // Everyday words beyond the names, and no fewer syllables than the common set has.
            for (unsigned c : code_points("했어요뭐쌀꽃빨래힘")) {
                EXPECT_TRUE(taken.count(c)) << " U+" << std::hex << c;
            }
            EXPECT_GE(
                std::count_if(taken.begin(), taken.end(), [](char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }), 2350);
            EXPECT_GT(std::size_t(of(chinese)) * 5, chinese.size() * 3);
            EXPECT_GT(std::size_t(of(japanese)) * 5, japanese.size() * 3);
        }
    }
}

// The fallback font's file is met by its size before it is read: one of fallback_file_limit bytes is read, one of a
// byte more is not used, with a warning, and costs no memory.
TEST(FallbackFile, AFileOverTheLimitIsNotRead)
{
    WEIGHS_MEMORY();
    platform::testing::TempFolder temp;
    auto sparse_file = [&](const char* name, std::uintmax_t size) {
        const std::filesystem::path path = temp.path() / name;
        std::ofstream{path};
        std::filesystem::resize_file(path, size);
        return path;
    };
    auto none = [](char32_t) { return false; };
    auto at = gui::read_fallback_font(sparse_file("at.ttc", gui::fallback_file_limit), 2, none);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->bytes.size(), gui::fallback_file_limit);
    EXPECT_EQ(at->face, 2);

    const std::filesystem::path over = sparse_file("over.ttc", gui::fallback_file_limit + 1);
    auto seen = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4);
    seen->set_pattern("%v");
    spdlog::default_logger()->sinks().push_back(seen);
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    auto refused = gui::read_fallback_font(over, 0, none);
    const long taken = test_support::peak_kib() - before;
    spdlog::default_logger()->sinks().pop_back();
    EXPECT_FALSE(refused);
    EXPECT_LT(taken, 8 * 1024) << "KiB of peak memory taken";
    std::vector<std::string> lines = seen->last_formatted();
    for (std::string& line : lines)
        line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    EXPECT_EQ(lines, std::vector<std::string>{"gui.fonts: fallback font not used file=" + over.string() + " size=50331649"});
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// A TrueType font of our own with empty glyphs for the code points `letters` (each below 0xFFFF, in rising order),
// named `family`: what fontconfig needs to list it and say which letters it has.
std::string tiny_font(const std::vector<char16_t>& letters, const std::string& family)
{
    const auto u16 = [](std::string& out, unsigned v) {
        out += static_cast<char>(v >> 8 & 0xff);
        out += static_cast<char>(v & 0xff);
    };
    const auto u32 = [&](std::string& out, unsigned v) {
        u16(out, v >> 16);
        u16(out, v & 0xffff);
    };
    const unsigned glyphs = static_cast<unsigned>(letters.size()) + 1;
    std::string head;
    u32(head, 0x00010000), u32(head, 0x00010000), u32(head, 0), u32(head, 0x5F0F3CF5), u16(head, 0), u16(head, 1000);
    for (int i = 0; i < 4; ++i)
        u32(head, 0); // created, modified
    for (int i = 0; i < 4; ++i)
        u16(head, 0); // the bounding box
    u16(head, 0), u16(head, 8), u16(head, 2), u16(head, 0), u16(head, 0);
    std::string hhea;
    u32(hhea, 0x00010000), u16(hhea, 800), u16(hhea, 0x10000 - 200), u16(hhea, 0), u16(hhea, 1000);
    for (int i = 0; i < 3; ++i)
        u16(hhea, 0);
    u16(hhea, 1), u16(hhea, 0), u16(hhea, 0);
    for (int i = 0; i < 5; ++i)
        u16(hhea, 0);
    u16(hhea, glyphs);
    std::string maxp;
    u32(maxp, 0x00010000), u16(maxp, glyphs), u16(maxp, 0), u16(maxp, 0), u16(maxp, 0), u16(maxp, 0), u16(maxp, 2);
    for (int i = 0; i < 8; ++i)
        u16(maxp, 0);
    std::string hmtx;
    for (unsigned g = 0; g < glyphs; ++g)
        u16(hmtx, 1000), u16(hmtx, 0);
    // cmap: one Windows Unicode table of format 4, a segment per letter and the closing one.
    const unsigned segments = glyphs;
    std::string map;
    u16(map, 4), u16(map, 16 + segments * 8), u16(map, 0), u16(map, segments * 2);
    unsigned search = 1, selector = 0;
    while (search * 2 <= segments)
        search *= 2, ++selector;
    u16(map, search * 2), u16(map, selector), u16(map, segments * 2 - search * 2);
    for (char16_t c : letters)
        u16(map, c);
    u16(map, 0xFFFF), u16(map, 0);
    for (char16_t c : letters)
        u16(map, c);
    u16(map, 0xFFFF);
    for (std::size_t i = 0; i < letters.size(); ++i)
        u16(map, (i + 1 - letters[i]) & 0xffff);
    u16(map, 1);
    for (unsigned s = 0; s < segments; ++s)
        u16(map, 0);
    std::string cmap;
    u16(cmap, 0), u16(cmap, 1), u16(cmap, 3), u16(cmap, 1), u32(cmap, 12);
    cmap += map;
    std::string loca;
    for (unsigned g = 0; g <= glyphs; ++g)
        u16(loca, 0);
    const std::string glyf(4, '\0');
    std::string name;
    std::string family16;
    for (char c : family)
        u16(family16, static_cast<unsigned char>(c));
    u16(name, 0), u16(name, 2), u16(name, 6 + 2 * 12);
    for (unsigned id : {1u, 4u})
        u16(name, 3), u16(name, 1), u16(name, 0x409), u16(name, id), u16(name, family16.size()), u16(name, 0);
    name += family16;
    const std::vector<std::pair<const char*, std::string>> tables = {
        {"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
        {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}, {"name", name}};
    std::string font;
    u32(font, 0x00010000), u16(font, tables.size()), u16(font, 128), u16(font, 3), u16(font, tables.size() * 16 - 128);
    std::size_t offset = 12 + 16 * tables.size();
    std::string bodies;
    for (const auto& [tag, body] : tables) {
        font += tag;
        u32(font, 0), u32(font, static_cast<unsigned>(offset + bodies.size())), u32(font, body.size());
        bodies += body;
        bodies.resize((bodies.size() + 3) / 4 * 4, '\0');
    }
    return font + bodies;
}

// A fontconfig of its own that knows only the fonts of `folders`, its cache in `temp`.
std::filesystem::path fontconfig_of(const std::filesystem::path& temp, const std::vector<std::filesystem::path>& folders)
{
    const std::filesystem::path file = temp / "fonts.conf";
    std::ofstream out(file);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
    for (const std::filesystem::path& folder : folders)
        out << "  <dir>" << folder.string() << "</dir>\n";
    out << "  <cachedir>" << (temp / "cache").string() << "</cachedir>\n</fontconfig>\n";
    return file;
}

// Names people typed are drawn in every text font (headers, rows, the status bar, dialogs, the raw variant text),
// so a system font with CJK letters is merged into each of them, not only the body text. The fonts names use most
// take the full count of its letters, the others the first of them.
TEST(FallbackMerge, EveryFontThatDrawsNamesHasTheFallbackFontsLetters)
{
    platform::testing::TempFolder temp;
    std::vector<char16_t> letters = {0x3042, 0x4E2D};
    const std::size_t hangul = gui::fallback_few_glyph_limit + 500;
    for (std::size_t i = 0; i < hangul; ++i)
        letters.push_back(static_cast<char16_t>(0xAC00 + i));
    const std::filesystem::path file = temp.path() / "cjk.ttf";
    std::ofstream(file, std::ios::binary) << tiny_font(letters, "Marrowfin Test CJK");
    const auto fallback = gui::read_fallback_font(file, 0, [&](char32_t c) {
        return std::find(letters.begin(), letters.end(), c) != letters.end();
    });
    ASSERT_TRUE(fallback);

    ImGui::CreateContext();
    const gui::Fonts fonts = gui::load_fonts(std::span(&*fallback, 1));
    struct Case {
        const char* name;
        ImFont* font;
        bool full;
    };
    const Case cases[] = {{"body", fonts.body, true},        {"small", fonts.small, true},
                          {"heading", fonts.heading, true},  {"note", fonts.note, false},
                          {"caption", fonts.caption, false}, {"button", fonts.button, false},
                          {"title", fonts.title, false},     {"strong", fonts.strong, false},
                          {"monospace", fonts.monospace, false}};
    const char16_t last = letters.back();
    for (const Case& row : cases) {
        for (char16_t c : {char16_t(0x3042), char16_t(0x4E2D), char16_t(0xAC00)}) {
            const ImFontGlyph* glyph = row.font->FindGlyphNoFallback(static_cast<ImWchar>(c));
            ASSERT_NE(glyph, nullptr) << row.name << " U+" << std::hex << unsigned(c);
            EXPECT_EQ(glyph->Codepoint, unsigned(c)) << row.name;
        }
        EXPECT_EQ(row.font->FindGlyphNoFallback(static_cast<ImWchar>(last)) != nullptr, row.full) << row.name;
        std::size_t taken = 0;
        for (char16_t c : letters)
            taken += row.font->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
        EXPECT_EQ(taken, row.full ? letters.size() : gui::fallback_few_glyph_limit) << row.name;
        // Its own letters stay DejaVu's.
        EXPECT_NE(row.font->FindGlyphNoFallback('A'), nullptr) << row.name;
    }
    ImGui::DestroyContext();
}

// The fallback font is read once and shared: every text font that merges it reads the fallback's own bytes, where
// each of the nine took a copy of its own (a CJK font of 20 MB or more nine times over, enough to refuse the editor
// its start under a memory limit).
TEST(FallbackMerge, EveryFontReadsTheFallbacksOneCopyOfItsBytes)
{
    platform::testing::TempFolder temp;
    const std::vector<char16_t> letters = {0x3042, 0x4E2D, 0xAC00};
    const std::filesystem::path file = temp.path() / "cjk.ttf";
    std::ofstream(file, std::ios::binary) << tiny_font(letters, "Marrowfin Test CJK");
    const auto fallback = gui::read_fallback_font(file, 0, [&](char32_t c) {
        return std::find(letters.begin(), letters.end(), c) != letters.end();
    });
    ASSERT_TRUE(fallback);
    ImGui::CreateContext();
    const gui::Fonts fonts = gui::load_fonts(std::span(&*fallback, 1));
    std::size_t merged = 0;
    for (const ImFontConfig& config : ImGui::GetIO().Fonts->ConfigData) {
        if (!config.MergeMode)
            continue;
        ++merged;
        EXPECT_EQ(config.FontData, static_cast<const void*>(fallback->bytes.data()));
        EXPECT_FALSE(config.FontDataOwnedByAtlas);
    }
    EXPECT_EQ(merged, 9u);
    // The atlas drew from them.
    EXPECT_NE(fonts.title->FindGlyphNoFallback(static_cast<ImWchar>(0x4E2D)), nullptr);
    ImGui::DestroyContext();
}

// An allocation the toolkit is refused while the fonts load ends the load with std::bad_alloc, which the editor's
// start says, where the toolkit wrote through the null it was given and the editor ended by a fault.
TEST(ToolkitMemory, ARefusedAllocationWhileTheFontsLoadThrowsBadAlloc)
{
    // The largest block the load asks for: the atlas's pixels.
    std::size_t largest = 0;
    gui::ToolkitHeap measuring{[&](std::size_t size) {
        largest = std::max(largest, size);
        return std::malloc(size);
    }};
    gui::check_toolkit_allocations(&measuring);
    ImGui::CreateContext();
    gui::load_fonts({});
    ImGui::DestroyContext();
    ASSERT_GT(largest, std::size_t{1} << 20);

    struct Case {
        const char* name;
        std::function<bool(std::size_t size, std::size_t count)> refuses;
    };
    const Case cases[] = {
        {"the first block", [](std::size_t, std::size_t) { return true; }},
        {"the atlas's pixels", [&](std::size_t size, std::size_t) { return size >= largest; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool loading = false;
        bool refused = false;
        std::size_t count = 0;
        gui::ToolkitHeap heap{[&](std::size_t size) -> void* {
            if (loading && c.refuses(size, count++)) {
                refused = true;
                return nullptr;
            }
            return std::malloc(size);
        }};
        gui::check_toolkit_allocations(&heap);
        ImGui::CreateContext();
        loading = true;
        EXPECT_THROW(gui::load_fonts({}), std::bad_alloc);
        loading = false;
        EXPECT_TRUE(refused);
        ImGui::DestroyContext();
    }
    gui::check_toolkit_allocations();
}

// The letters the editor's own fonts lack come from the fonts fontconfig finds for them, whatever their family: a
// CJK font for its letters, and the system's DejaVu Sans for Hebrew and Arabic, which only the CJK font would leave
// out. The scripts that no font draws are said once.
TEST(FallbackLookup, AFontForEachScriptIsFoundAndWhatNoneDrawsIsSaid)
{
    platform::testing::TempFolder temp;
    const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu";
    const std::filesystem::path fonts = temp.path() / "fonts";
    std::filesystem::create_directories(fonts);
    std::ofstream(fonts / "cjk.ttf", std::ios::binary) << tiny_font({0x3042, 0x4E2D, 0xD55C}, "Marrowfin Test CJK");

    auto seen = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    seen->set_pattern("%v");
    spdlog::default_logger()->sinks().push_back(seen);
    const auto found = gui::find_fallback_fonts(fontconfig_of(temp.path(), {dejavu, fonts}));
    const auto only_dejavu = gui::find_fallback_fonts(fontconfig_of(temp.path(), {dejavu}));
    const auto nothing = gui::find_fallback_fonts(fontconfig_of(temp.path(), {}));
    spdlog::default_logger()->sinks().pop_back();

    auto takes = [](const gui::FallbackFont& font, char32_t c) {
        for (std::size_t i = 0; i + 1 < font.ranges.size(); i += 2)
            if (font.ranges[i] <= c && c <= font.ranges[i + 1])
                return true;
        return false;
    };
    ASSERT_EQ(found.size(), 2u);
    const std::vector<unsigned short> wanted = {0x3042, 0x3042, 0x4E2D, 0x4E2D, 0xD55C, 0xD55C, 0};
    EXPECT_EQ(found[0].ranges, wanted);
    EXPECT_EQ(found[0].few_ranges, wanted);
    for (char32_t c : {0x05D0, 0x0627, 0x2764})
        EXPECT_TRUE(takes(found[1], c)) << std::hex << unsigned(c);
    EXPECT_FALSE(takes(found[1], 0x4E2D)) << "what the first font has stays the first's";
    ASSERT_EQ(only_dejavu.size(), 1u) << "Hebrew and Arabic are drawn without a CJK font too";
    EXPECT_TRUE(takes(only_dejavu[0], 0x05D0) && takes(only_dejavu[0], 0x0627));
    EXPECT_TRUE(nothing.empty());

    std::vector<std::string> lines = seen->last_formatted();
    for (std::string& line : lines)
        line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    auto said = [&](const char* line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(said("gui.fonts: no font of this system draws Thai, Devanagari or emoji: such letters show as \uFFFD"),
              1)
        << ::testing::PrintToString(lines);
    EXPECT_EQ(said("gui.fonts: no font of this system draws Chinese, Japanese, Korean, Thai, Devanagari or emoji: "
                   "such letters show as \uFFFD"),
              1)
        << ::testing::PrintToString(lines);
    EXPECT_EQ(said("gui.fonts: no font of this system draws Chinese, Japanese, Korean, Thai, Devanagari, Hebrew, "
                   "Arabic or emoji: such letters show as \uFFFD"),
              1)
        << ::testing::PrintToString(lines);
}

// A name with letters no loaded font has says why they show as "\uFFFD"; one the fonts draw says nothing.
TEST(FallbackLookup, WhyALetterShowsAsTheReplacementSign)
{
    platform::testing::TempFolder temp;
    const auto dejavu = gui::find_fallback_fonts(fontconfig_of(temp.path(), {"/usr/share/fonts/truetype/dejavu"}));
    ASSERT_FALSE(dejavu.empty());
    struct Case {
        const char* name;
        bool fallback;
        const char* text;
        const char* note_starts; // none: no note
    };
    const Case cases[] = {
        {"latin", false, "Mid \u00e9", nullptr},
        {"hebrew without a fallback", false, "\u05e9\u05dc\u05d5\u05dd", "\u201c\uFFFD\u201d stands for letters no font"},
        {"hebrew with the system's DejaVu", true, "\u05e9\u05dc\u05d5\u05dd", nullptr},
        {"arabic with the system's DejaVu", true, "\u0645\u0631\u062d\u0628\u0627", nullptr},
        {"an emoji beyond the basic plane, which a font of the system draws", true, "Mid \U0001F600", nullptr},
        {"a sign beyond the basic plane no font has", true, "Mid \U000E01EF", "\u201c\uFFFD\u201d stands for signs beyond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImGui::CreateContext();
        gui::load_fonts(c.fallback ? std::span<const gui::FallbackFont>(dejavu) : std::span<const gui::FallbackFont>());
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        const auto note = gui::undrawn_letters_note(c.text);
        if (c.note_starts) {
            ASSERT_TRUE(note);
            EXPECT_TRUE(note->starts_with(c.note_starts)) << *note;
        } else {
            EXPECT_FALSE(note) << *note;
        }
        ImGui::DestroyContext();
    }
}

// The bold texts at sizes the atlas has no font of (the object header's title and the loading box's map at 13, the
// recording box's header at the default 12, the guide chip's count at 11 and the wake prompt at 11.5) are the bold
// font's glyphs drawn at that size, with the letters its fallback font gave it: a Hebrew name draws as itself, never
// as the "\uFFFD" of a font without them.
TEST(FallbackMerge, BoldTextsAtSizesOfTheirOwnAreTheBoldFontScaledWithItsFallbackLetters)
{
    platform::testing::TempFolder temp;
    const auto dejavu = gui::find_fallback_fonts(fontconfig_of(temp.path(), {"/usr/share/fonts/truetype/dejavu"}));
    ASSERT_FALSE(dejavu.empty());
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1200, 400);
    const gui::Fonts fonts = gui::load_fonts(dejavu);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);

    const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd"; // not among the bold font's own letters
    const base::json::Value capture = testing::arena_value(R"({"kind":"zone","label":")" + hebrew + R"("})");
    std::optional<std::string_view> action;
    bool done = false;
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::string shown; // what it draws, in the order drawn
        float size;
        bool has_hebrew;
    };
    const Case cases[] = {
        {"object header", [&] { ui::inspector_header(0xff3d5a, hebrew, std::nullopt); }, gui::visual_text(hebrew), 13,
         true},
        {"loading header", [&] { overlays::loading_header("de_" + hebrew); },
         gui::visual_text("Loading " + map_display_name("de_" + hebrew)), 13, true},
        {"recording header", [&] { overlays::capture_header(capture, action); },
         gui::visual_text("Recording zone: " + hebrew), 12, true},
        {"guide steps count", [&] { overlays::steps_chip_content(3, 1, "Place a bot"); }, "Next steps 1 / 3", 11,
         false},
        {"wake prompt", [&] { overlays::wake_prompt_row(hebrew, 2, done); },
         gui::visual_text("Pick the bots " + hebrew + " wakes up"), 11.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ImDrawVert> drawn;
        std::vector<ImDrawVert> wanted;
        // A new window takes its size in its first frames.
        for (int i = 0; i < 3; ++i) {
            io.DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(1200, 400));
            ImGui::Begin("bold texts", nullptr, ImGuiWindowFlags_NoDecoration);
            drawn = testing::drawn_vertices(c.draw);
            ImGui::NewLine();
            wanted = testing::drawn_vertices([&] {
                ImGui::GetWindowDrawList()->AddText(fonts.heading, c.size, ImGui::GetCursorScreenPos(),
                                                    ImGui::GetColorU32(ImGuiCol_Text), c.shown.c_str());
            });
            ImGui::End();
            ImGui::Render();
        }
        EXPECT_TRUE(testing::drawn_among(drawn, wanted, ImGui::GetColorU32(ImGuiCol_Text)));
        const std::u32string letters = testing::drawn_letters(wanted, *fonts.heading);
        EXPECT_EQ(letters.find(U'\uFFFD'), std::u32string::npos);
        EXPECT_EQ(letters.find(U'\u05e9') != std::u32string::npos, c.has_hebrew);
    }
    ImGui::DestroyContext();
}

} // namespace
} // namespace editor
