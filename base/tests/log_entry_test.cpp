// Each log entry is one line of UTF-8 under its cut, whatever the texts from outside in it hold, and a day's file
// keeps room for the errors that come after a flood of long refusals.
#include "base/log_entry.h"

#include "base/daily_file_sink.h"
#include "base/file.h"
#include "base/log.h"
#include "base/tests/temp_folder.h"
#include "base/utf8.h"
#include "test-support/log_lines.h"

#include <chrono>
#include <gtest/gtest.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/spdlog.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;
// The layout's lead of time, level and thread before the message.
constexpr std::size_t lead_bytes = 64;

class LogEntries : public ::testing::Test {
protected:
    void SetUp() override { previous_ = spdlog::default_logger(); }
    void TearDown() override { spdlog::set_default_logger(previous_); }

    std::string todays_file()
    {
        spdlog::default_logger()->flush();
        auto name = base::daily_file_name("launcher", "log", system_clock::now());
        return base::read_file(temp_.path() / name, test_file_limit).value_or("<missing " + name + ">");
    }

    base::testing::TempFolder temp_{"base-log-entries"};
    std::shared_ptr<spdlog::logger> previous_;
};

// An outside text written raw into a sentence, as a caller that forgets to quote it does, and the same text
// quoted: either way the entry is one line.
TEST_F(LogEntries, EachEntryIsOneLineOfUtf8UnderTheCutWhateverItsOutsideTextsHold)
{
    ASSERT_TRUE(base::init_logging({.folder = temp_.path(), .prefix = "launcher", .suffix = "log"}).has_value());
    const auto texts = test_support::crafted_outside_texts();
    for (const auto& crafted : texts) {
        spdlog::warn("matches.read: a demo was not read error={} id=7", crafted.text);
        spdlog::warn("matches.read: a demo was not read error={} id=7", base::log_quoted(crafted.text));
    }
    std::string log = todays_file();
    EXPECT_EQ(test_support::log_lines(log).size(), 2 * texts.size()) << log.substr(0, 2000);
    EXPECT_EQ(test_support::one_line_faults(log, base::log_entry_limit + lead_bytes), "");
    // The sentence's own fields stay readable after a quoted value.
    EXPECT_NE(log.find("error=\"CCSPlayerPawn\\n2027-01-03T06:00:00.000000Z info [1] launcher.start: the launcher "
                       "is ready\" id=7\n"),
              std::string::npos)
        << log.substr(0, 2000);
}

TEST(LogQuoted, EscapesWhatWouldEndTheLineOrTurnItAndCutsALongText)
{
    struct Case {
        std::string name;
        std::string text;
        std::string quoted;
    };
    const std::string at_limit(base::log_value_limit, 'W');
    const Case cases[] = {
        {"Plain", "CCSPlayerPawn", "\"CCSPlayerPawn\""},
        {"QuotesAndBackslashes", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"Controls", std::string("a\nb\rc\td\0e\x1b\x7f", 11), "\"a\\nb\\rc\\td\\u{0}e\\u{1b}\\u{7f}\""},
        {"NotUtf8", "a\x80z\xE2\x82z\xC0\xAFz\xFF", "\"a\\x80z\\xE2\\x82z\\xC0\\xAFz\\xFF\""},
        {"DirectionAndSeparators", "\xE2\x80\xAE\xE2\x81\xA6\xE2\x80\x8F\xE2\x80\xA8\xC2\x85",
         "\"\\u{202e}\\u{2066}\\u{200f}\\u{2028}\\u{85}\""},
        {"OtherUtf8Kept", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        {"AtTheLimit", at_limit, "\"" + at_limit + "\""},
        {"FourMillionLetters", std::string(4'000'000, 'W'),
         "\"" + at_limit + "\xE2\x80\xA6\" (" + std::to_string(4'000'000 - base::log_value_limit) + " more bytes)"},
        // A cut never splits a character: the "é" across the limit goes whole to the part left out.
        {"CutAtACharacter", std::string(base::log_value_limit - 1, 'W') + "\xC3\xA9" + "tail",
         "\"" + std::string(base::log_value_limit - 1, 'W') + "\xE2\x80\xA6\" (6 more bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::log_quoted(c.text), c.quoted);
    }
}

// Over-long refusals logged again and again (each a warning, or an error of its own) no longer fill the day's file
// in a few lines: each entry is cut, and the last part of the file is kept for errors, so that an error logged
// after thousands of them is still written.
TEST_F(LogEntries, ARunThatLogsManyOverLongRefusalsStillLogsItsLaterError)
{
    constexpr std::uint64_t limit = 1 << 20;
    ASSERT_TRUE(base::init_logging({.folder = temp_.path(), .prefix = "launcher", .suffix = "log",
                                    .max_file_bytes = limit})
                    .has_value());
    const std::string word(4'000'000, 'W');
    for (int i = 0; i < 200; ++i)
        spdlog::warn("api.answer: the answer could not be read error=unknown variant `{}`, expected one of `win`, "
                     "`loss`, `draw`",
                     word);
    spdlog::error("web.error: the page could not be made error=the service is out of reach");
    std::string log = todays_file();
    EXPECT_LE(log.size(), limit);
    EXPECT_NE(log.find(base::log_others_full_text(limit) + "\n"), std::string::npos);
    EXPECT_NE(log.find("web.error: the page could not be made error=the service is out of reach\n"),
              std::string::npos)
        << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
}

} // namespace
