// The editor's text: the letters of names people type draw as themselves, and letters no font has draw as one
// placeholder each, never as question marks.
#include "tolvo-editor/gui/fallback_font.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/headless_gui.h"

#include "platform/tests/temp_folder.h"
#include "test-support/peak_memory.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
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

// The fallback font's file is met by its size before it is read: one of fallback_file_limit bytes is read, one of a
// byte more is not used, with a warning, and costs no memory.
TEST(FallbackFile, AFileOverTheLimitIsNotRead)
{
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
    reset_peak();
    const long before = peak_kib();
    auto refused = gui::read_fallback_font(over, 0, none);
    const long taken = peak_kib() - before;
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
