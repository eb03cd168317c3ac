/*
 * Checks how a support bundle's parts are made: the log text, the diagnostics JSON and the
 * compressed frame. The log and diagnostics tests put chosen files, snapshots and secrets into a
 * FixedSources and compare the result with text worked out by hand. The inputs are sized so that a
 * budget or limit cuts at a known place, which ties many expected values to the line widths used
 * here. The last tests call diagnostics_text and compress directly, without any sources.
 */
#include "core/support/bundle.h"

#include "core/tests/test_state.h"

#include "test-support/planted_files.h"

#include "base/json/parse.h"
#include "base/runtime.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace bundle = support::bundle;
namespace fs = std::filesystem;

// Answers each request with a copy of a public field, so a test can change files between two calls
// and the next call sees the change.
class FixedSources : public ports::SupportSources {
public:
    std::vector<fs::path> log_files() override { return files; }
    std::optional<ports::DiagnosticsSnapshot> diagnostics_snapshot() override { return snapshot; }
    std::vector<std::string> secrets() override { return known_secrets; }

    std::vector<fs::path> files;
    std::optional<ports::DiagnosticsSnapshot> snapshot;
    std::vector<std::string> known_secrets;
};

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = temp_->path();
        fs::create_directories(folder_);
    }
    void TearDown() override { temp_.reset(); }

    fs::path write(const std::string& name, const std::string& bytes)
    {
        auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::optional<test_support::TempFolder> temp_{std::in_place, "bundle-test"};
    fs::path folder_;
};

// Words of one letter, as `width` bytes of text.
std::string words_of(char letter, std::size_t width)
{
    // Letters fall on even positions and spaces on odd ones, so a width of 5 gives "q q q".
    // One-letter words keep the filler from looking like a long random token, which the scrubber
    // would replace and so change the sizes.
    std::string text;
    while (text.size() < width)
        text += text.size() % 2 == 0 ? letter : ' ';
    return text;
}

// Whole lines of `width` bytes (line feed included) filling `size` bytes.
std::string lines_of(char letter, std::size_t size, std::size_t width = 64)
{
    std::string text;
    auto line = words_of(letter, width - 1) + '\n';
    // A line that would pass `size` is not added, so the result is `size` rounded down to a
    // multiple of `width`.
    while (text.size() + width <= size)
        text += line;
    return text;
}

// Each file has its own letter, so the text shows which files were read. The middle one uses
// 128-byte lines: losing its first line leaves 1,048,576 - 128 = 1,048,448 bytes of it in front of
// the newest file.
TEST_F(BundleTest, LogsTakeTheNewestFilesWithinTheBudget)
{
    FixedSources sources;
    const std::size_t mib = 1024 * 1024;
    auto first = lines_of('a', mib);
    auto middle = lines_of('b', mib, 128);
    auto last = lines_of('c', mib);
    sources.files = {write("launcher.1.log", first), write("launcher.2.log", middle), write("launcher.3.log", last)};
    auto text = bundle::collect_logs(sources, support::scrub::Scrubber({}));
    ASSERT_LE(text.size(), bundle::log_budget);
    EXPECT_EQ(text.find('a'), std::string::npos) << "the oldest file is not read";
    // Must hold before the subtraction below, which would wrap around if the text were shorter
    // than the newest file.
    ASSERT_TRUE(text.ends_with(last));
    auto middle_piece = text.substr(0, text.size() - last.size());
    // The middle file is cut: what is kept starts at a line start and is whole lines of its end.
    EXPECT_EQ(middle_piece, middle.substr(128));
}

TEST_F(BundleTest, LogWindowAtALineStartKeepsItsFirstLine)
{
    FixedSources sources;
    auto body = lines_of('x', bundle::log_budget, 128);
    // Holds only while the budget is a multiple of 128; otherwise the body would not fill the
    // window and both cases below would test something else.
    ASSERT_EQ(body.size(), bundle::log_budget);
    // The 99 letters and the line feed are exactly the 100 bytes in front of the window, so the
    // body begins at a line start and nothing of it is lost.
    sources.files = {write("launcher.log", std::string(99, 'p') + "\n" + body)};
    EXPECT_EQ(bundle::collect_logs(sources, support::scrub::Scrubber({})), body);
    // One byte more and the window starts inside a line, which is left out.
    sources.files = {write("launcher.log", std::string(99, 'p') + "\n" + "z" + body)};
    // The window still begins at the body's first byte, but the byte before it is now z, so those
    // first 128 bytes are the tail of a longer line.
    EXPECT_EQ(bundle::collect_logs(sources, support::scrub::Scrubber({})), body.substr(128));
}

TEST_F(BundleTest, LogsSkipUnreadableFilesJoinPiecesAndScrub)
{
    FixedSources sources;
    sources.files = {write("launcher.1.log", "token=sekret-token-1 \xff in /home/alice"),
                     folder_ / "launcher.gone.log", write("launcher.2.log", "mail bob@example.com\n")};
    auto text = bundle::collect_logs(sources, support::scrub::Scrubber({"sekret-token-1"}));
    // The first file has no final line feed, so one is put between the pieces, and its byte 0xFF,
    // which is not UTF-8, comes out as U+FFFD. The missing file between them leaves no trace.
    EXPECT_EQ(text, "token=<secret> \xEF\xBF\xBD in ~\nmail <email>\n");
    sources.files.clear();
    EXPECT_EQ(bundle::collect_logs(sources, support::scrub::Scrubber({})), "");
}

// A log file that is a pipe (whose plain open waits for a writer) or a link to an endless device is left out at once,
// and the other logs still go.
TEST_F(BundleTest, LogsThatAreNoRegularFilesAreLeftOutWithoutWaiting)
{
    for (const auto& planted : test_support::planted_files()) {
        if (planted.name != "Fifo" && planted.name != "LinkToDevZero")
            continue;
        SCOPED_TRACE(planted.name);
        FixedSources sources;
        // The odd file takes the newest place, which the budget serves first, so finding the older
        // run's line also shows that the odd file used up no budget.
        auto odd = folder_ / "launcher.2.log";
        planted.plant(odd, 0, "");
        sources.files = {write("launcher.1.log", "the older run\n"), odd};
        std::string text;
        EXPECT_TRUE(test_support::returns_without_waiting(
            odd, [&] { text = bundle::collect_logs(sources, support::scrub::Scrubber({})); }));
        EXPECT_EQ(text, "the older run\n");
    }
}

// The document must have a server_log with more than `i` elements, as neither is checked here.
std::string server_log_of(const base::json::RawValue& diagnostics, std::size_t i)
{
    return std::string(diagnostics.find("server_log")->elements()[i].string());
}

// A home outside /home (here one no home folder names) still keeps the login name out of the diagnostics.
TEST_F(BundleTest, DiagnosticsHideTheRunningUsersHome)
{
    // HOME belongs to the whole process, so the destructor puts the earlier value back, or unsets
    // it if there was none, even when the test ends early. The object comes before the runtime and
    // the state, so they are built under the test's home and destroyed before it is restored.
    struct HomeForTheTest {
        std::optional<std::string> earlier;
        explicit HomeForTheTest(const char* home)
        {
            // Copied into a string, because the setenv below may invalidate the pointer that
            // getenv returned.
            if (const char* value = std::getenv("HOME"))
                earlier = value;
            ::setenv("HOME", home, 1);
        }
        ~HomeForTheTest() { earlier ? ::setenv("HOME", earlier->c_str(), 1) : ::unsetenv("HOME"); }
    } home("/data/people/bob");
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto sources = std::make_shared<FixedSources>();
    ports::DiagnosticsSnapshot snapshot;
    snapshot.plugin_version = "1.2.3";
    snapshot.metamod = "2.0";
    snapshot.server_log = {"open /data/people/bob/.steam/sdk64/steamclient.so failed"};
    sources->snapshot = snapshot;
    auto state = state::with_support_sources(test::make_state(runtime), sources);
    auto text = bundle::build_diagnostics(state, bundle::scrubber_for(state));
    auto document = base::json::parse(text).value();
    EXPECT_EQ(server_log_of(document.root(), 0), "open ~/.steam/sdk64/steamclient.so failed");
}

TEST_F(BundleTest, DiagnosticsWithoutALocalServerSayNotAvailable)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    config::CoreConfig config;
    config.version = "1.4.0";
    auto state = test::make_state(runtime, nullptr, config);
    auto text = bundle::build_diagnostics(state, bundle::scrubber_for(state));
#if defined(_WIN32)
    constexpr std::string_view os = "windows";
#else
    constexpr std::string_view os = "linux";
#endif
    // The whole text is compared, so key order, indentation and the choice between null and an
    // empty list are all fixed: absent snapshot values are null, but server_log stays a list.
    EXPECT_EQ(text, R"({
  "launcher_version": "1.4.0",
  "channel": "nightly",
  "os": ")" + std::string(os) + R"(",
  "arch": "x86_64",
  "cs2_found": false,
  "server_choice": "none",
  "server_state": "NotChosen",
  "plugin_version": null,
  "metamod": null,
  "tolvo_info": null,
  "server_log": []
})");
}

TEST_F(BundleTest, DiagnosticsScrubTheSnapshotAndKeepTheNewestLines)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto sources = std::make_shared<FixedSources>();
    ports::DiagnosticsSnapshot snapshot;
    snapshot.plugin_version = "1.2.3 built in /home/alice";
    snapshot.metamod = "2.0";
    snapshot.tolvo_info = std::map<std::string, std::string>{{"version", "1.2.3"}, {"map", "-"}, {"player", "u@x.io"}};
    for (int i = 0; i < 500; ++i)
        snapshot.server_log.push_back("line " + std::to_string(i) + " rcon_password hunter22 token GSLT-0123456789");
    snapshot.server_log.back() = words_of('q', 5000);
    sources->snapshot = snapshot;
    // A secret of fewer than six characters would blank out ordinary words: it is left alone.
    sources->known_secrets = {"GSLT-0123456789", "line"};
    auto state = state::with_support_sources(test::make_state(runtime), sources);
    auto text = bundle::build_diagnostics(state, bundle::scrubber_for(state));
    auto document = base::json::parse(text).value();
    const auto& value = document.root();
    EXPECT_EQ(value.find("plugin_version")->string(), "1.2.3 built in ~");
    EXPECT_EQ(value.find("tolvo_info")->find("player")->string(), "<email>");
    ASSERT_EQ(value.find("server_log")->elements().size(), 200u);
    EXPECT_EQ(server_log_of(value, 0), "line 300 rcon_password <secret> token <secret>");
    // The ellipsis takes 3 bytes in UTF-8, so the cut line has 2045 + 3 = 2048 bytes.
    EXPECT_EQ(server_log_of(value, 199), words_of('q', 2045) + "\u2026");
}

TEST(DiagnosticsText, OverTheLimitTheOldestLinesGiveWayToAMarker)
{
    bundle::SupportDiagnostics diagnostics;
    const std::size_t count = 2000;
    for (std::size_t i = 0; i < count; ++i)
        diagnostics.server_log.push_back(std::to_string(i) + " " + words_of('l', 190) + "\"\\");
    auto text = bundle::diagnostics_text(diagnostics);
    ASSERT_GT(count * 200, 300'000u);
    EXPECT_LE(text.size(), bundle::diagnostics_limit);
    // A line numbered 100 or more takes over 200 bytes with its quotes and comma, so a gap under
    // 400 leaves no room for two more.
    EXPECT_GT(text.size(), bundle::diagnostics_limit - 400) << "no more lines are dropped than needed";
    auto document = base::json::parse(text).value();
    const auto& value = document.root();
    // One element is the marker. With 1451 elements, 1450 lines are kept and 550 dropped, and as
    // numbering starts at 0 the first kept line begins with "550 ".
    auto kept = value.find("server_log")->elements().size() - 1;
    auto dropped = count - kept;
    EXPECT_EQ(server_log_of(value, 0), "\u2026 (" + std::to_string(dropped) + " earlier lines left out)");
    EXPECT_TRUE(server_log_of(value, 1).starts_with(std::to_string(dropped) + " "));
}

// Only log lines can be dropped to save space, so a caller may get a text above the limit when
// another field is huge.
TEST(DiagnosticsText, WithoutLinesToDropTheTextStaysWhole)
{
    bundle::SupportDiagnostics diagnostics;
    diagnostics.launcher_version = std::string(300'000, 'v');
    EXPECT_GT(bundle::diagnostics_text(diagnostics).size(), bundle::diagnostics_limit);
}

TEST(Compress, OneFrameHoldingTheWholeText)
{
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "launcher.start: line " + std::to_string(i) + "\n";
    auto frame = bundle::compress(text);
    EXPECT_LT(frame.size(), text.size());
    // The first frame ends where the output ends, so no second frame or stray byte follows it.
    EXPECT_EQ(ZSTD_findFrameCompressedSize(frame.data(), frame.size()), frame.size());
    ASSERT_EQ(ZSTD_getFrameContentSize(frame.data(), frame.size()), text.size());
    std::string back(text.size(), '\0');
    EXPECT_EQ(ZSTD_decompress(back.data(), back.size(), frame.data(), frame.size()), text.size());
    EXPECT_EQ(back, text);
    // An empty text still gives a frame that records its size as 0. Data and size come from two
    // separate calls, which works because equal input gives equally long output.
    EXPECT_EQ(ZSTD_getFrameContentSize(bundle::compress("").data(), bundle::compress("").size()), 0u);
}

} // namespace
