// Reading lines with a cap: where a line is cut, what is left for the next read with and without skipping its
// rest, line ends, bytes that are not UTF-8, read errors; a pipe read the same way; and the render helper's error
// output, whose over-long lines reach the log cut.
#include "desktop/capped_line.h"
#include "desktop/render_helper.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
namespace helper = desktop::render_helper;

// Bytes from memory; a read that reaches `fail_at` fails instead.
class MemoryReader final : public helper::ByteReader {
public:
    // By default no read fails, because no position can exceed npos.
    explicit MemoryReader(std::string bytes, std::size_t fail_at = std::string::npos)
        : bytes_(std::move(bytes)), fail_at_(fail_at)
    {
    }
    base::Result<void, base::IoError> read_until_line_feed(std::string& into, std::size_t most) override
    {
        // The inner min keeps at_ + most from overflowing when a caller asks for a huge amount.
        // With "abc\ndefgh\n" and most 11, end is first 10; the line feed at 3 then pulls it back
        // to 4, so "abc\n" is handed over and the next read starts at 4.
        auto end = std::min(bytes_.size(), at_ + std::min(most, bytes_.size() - at_));
        auto line_feed = bytes_.find('\n', at_);
        if (line_feed != std::string::npos && line_feed < end)
            end = line_feed + 1;
        // A read ending exactly at fail_at_ still succeeds. The check comes before the append, so
        // a failed read leaves both the caller's text and the position unchanged.
        if (end > fail_at_)
            return base::unexpected(base::IoError{"read", "pipe", std::make_error_code(std::errc::io_error)});
        into.append(bytes_, at_, end - at_);
        at_ = end;
        // At the end of input this is a success that appended nothing, which is how a caller
        // recognises the end.
        return {};
    }

private:
    std::string bytes_;
    std::size_t fail_at_;
    std::size_t at_ = 0;
};

struct Line {
    std::string text;
    bool cut = false;
};

// Every line until the end of input, the cut ones marked.
std::vector<Line> all_lines(helper::ByteReader& reader, std::size_t limit, bool skip)
{
    std::vector<Line> lines;
    // The bound keeps a reader that never reports its end from hanging the test.
    for (int i = 0; i < 100; ++i) {
        auto line = helper::read_capped_line(reader, limit, skip);
        EXPECT_TRUE(line.has_value());
        // EXPECT does not stop the function, so an error has to leave the loop here, as does the
        // empty optional that marks the end of input.
        if (!line || !*line)
            break;
        lines.push_back({(*line)->text, (*line)->cut});
    }
    return lines;
}

// Google Test finds this and PrintTo by argument-dependent lookup, so both must stay in the
// namespace of Line.
bool operator==(const Line& a, const Line& b)
{
    return a.text == b.text && a.cut == b.cut;
}

void PrintTo(const Line& line, std::ostream* out)
{
    *out << "\"" << line.text << "\"" << (line.cut ? " cut" : "");
}

TEST(CappedLine, LinesAreCutAtTheLimitAndTheirRestSkippedOrLeft)
{
    struct Case {
        const char* name;
        std::string input;
        std::size_t limit;
        bool skip;
        std::vector<Line> lines;
    };
    const std::string ten = "0123456789";
    // The limit counts the bytes before the line feed, a carriage return included: ten digits fit
    // a limit of 10, but ten digits and CR LF are cut. Without skipping, the leftover "\r\n" then
    // reads as an empty line of its own. Trailing carriage returns are dropped after the cut, so
    // "abc\rdef" at limit 4 gives "abc", marked cut. The literals around \xff and \xBD are split
    // because a following "b" would be read as another hex digit.
    const Case cases[] = {
        {"ten bytes", ten + "\n", 10, true, {{ten}}},
        {"eleven bytes, skipped", ten + "A\nnext\n", 10, true, {{ten, true}, {"next"}}},
        {"eleven bytes, left", ten + "A\nnext\n", 10, false, {{ten, true}, {""}, {"next"}}},
        {"ten bytes and CR LF, skipped", ten + "\r\nnext\n", 10, true, {{ten, true}, {"next"}}},
        {"ten bytes and CR LF, left", ten + "\r\nnext\n", 10, false, {{ten, true}, {""}, {"next"}}},
        {"CR CR LF", "abc\r\r\n", 10, true, {{"abc"}}},
        {"an empty line", "\n", 10, true, {{""}}},
        {"a last line without LF", "one\nlast", 10, true, {{"one"}, {"last"}}},
        {"no input", "", 10, true, {}},
        {"a limit of nothing", "x\n\n", 0, true, {{"", true}, {""}}},
        {"a cut line ending in CR", "abc\rdef\n", 4, true, {{"abc", true}}},
        {"bytes that are not UTF-8", "a\xff" "b\n", 10, true, {{"a\xEF\xBF\xBD" "b"}}},
        {"a long rest skipped in pieces", ten + std::string(200000, 'z') + "\nnext\n", 10, true,
         {{ten, true}, {"next"}}},
        {"a cut last line", ten + "tail", 10, true, {{ten, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryReader reader(c.input);
        EXPECT_EQ(all_lines(reader, c.limit, c.skip), c.lines);
    }
}

TEST(CappedLine, AReadErrorIsReturnedAndItsLineDropped)
{
    struct Case {
        const char* name;
        std::string input;
        std::size_t fail_at;
    };
    // Both inputs begin with a line that ends at byte 4, below the failing position. In the
    // second, the ten bytes within the limit end at 14 and can be read; the rest of the line runs
    // to 21 and passes 16, so the error falls in the skipping.
    const Case cases[] = {
        {"within a line", "abc\ndefgh\n", 6},
        {"while the rest is skipped", "abc\n0123456789ABCDEF\n", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryReader reader(c.input, c.fail_at);
        auto first = helper::read_capped_line(reader, 10, true);
        ASSERT_TRUE(first.has_value() && *first);
        EXPECT_EQ((*first)->text, "abc");
        auto failed = helper::read_capped_line(reader, 10, true);
        ASSERT_FALSE(failed.has_value());
        EXPECT_EQ(failed.error().code, std::make_error_code(std::errc::io_error));
    }
}

TEST(CappedLine, APipeIsReadLineByLineWhateverPiecesItsWriterWrites)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    platform::UniqueFd read_end(ends[0]);
    std::thread writer([fd = ends[1]] {
        // The text is 10018 bytes, sent as 13 writes of at most 777. The long line spans all of
        // them, and the last write carries its end together with both other lines.
        std::string text = std::string(10000, 'x') + "\nshort\n" + "no line end";
        for (std::size_t at = 0; at < text.size(); at += 777)
            (void)!::write(fd, text.data() + at, std::min<std::size_t>(777, text.size() - at));
        ::close(fd);
    });
    std::atomic<bool> stopping{false};
    helper::PipeReader reader(read_end, stopping);
    // The pipe is drained before the join, so a writer blocked on a full pipe can always finish.
    auto lines = all_lines(reader, helper::error_line_limit, true);
    writer.join();
    EXPECT_EQ(lines, (std::vector<Line>{{std::string(4096, 'x'), true}, {"short"}, {"no line end"}}));
}

// Each error line is logged as it came, cut, and every line of the handle names the helper's process, so that the
// lines of one helper can be told from the next one's; a helper's answer line over the limit ends the reading.
TEST(CappedLine, TheRenderHelpersErrorLinesReachTheLogCut)
{
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    auto previous = spdlog::default_logger();
    auto logger = std::make_shared<spdlog::logger>("captured", sink);
    // Only the message text is kept, so the comparisons below need no time or level.
    logger->set_pattern("%v");
    spdlog::set_default_logger(logger);
    const std::string prefix = "render_helper: ";
    const std::string too_long = "render_helper.read: the render helper wrote a line over 1 MiB; ended";
    std::string pid;
    {
        // The shell first answers with its own process id, then writes a 9000-byte error line, a
        // short one, and an answer line of 1048577 bytes, one more than 1 MiB. The final read
        // keeps it from exiting by itself while its input stays open.
        auto process = helper::HelperProcess::spawn(
                           "/bin/sh", {"-c", "echo $$; head -c 9000 /dev/zero | tr '\\0' x >&2; echo >&2; "
                                             "echo after >&2; head -c 1048577 /dev/zero | tr '\\0' a; echo; "
                                             "read line"})
                           .value();
        auto first = process->next_line(30s);
        if (const auto* line = std::get_if<ports::HelperLine>(&first))
            pid = line->text;
        // The two openings differ after "render_helper" (a colon or a dot), so one line cannot
        // match both.
        auto logged = [&] {
            auto all = sink->last_formatted();
            return std::count_if(all.begin(), all.end(), [&](const std::string& line) {
                return line.starts_with(prefix) || line.starts_with(too_long);
            });
        };
        // Three lines are expected: two from the error output and one for the over-long answer.
        // They are polled for because they need not be in the log when the first answer arrives.
        auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline && logged() < 3)
            std::this_thread::sleep_for(20ms);
        process->end();
    }
    // Restored after the process object is gone and before the first fatal check, so a failing
    // ASSERT does not leave the capturing logger in place for later tests.
    spdlog::set_default_logger(previous);
    ASSERT_FALSE(pid.empty()) << "the helper's first answer line names its process";
    std::vector<std::string> errors;
    std::vector<std::string> ended;
    for (auto line : sink->last_formatted()) {
        // The formatter ends a message with a line feed, which the expected texts do not have.
        while (!line.empty() && line.back() == '\n')
            line.pop_back();
        if (line.starts_with(prefix))
            errors.push_back(line.substr(prefix.size()));
        if (line.starts_with(too_long))
            ended.push_back(line);
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"\"" + std::string(4096, 'x') + "\" pid=" + pid,
                                               "\"after\" pid=" + pid}));
    EXPECT_EQ(ended, std::vector<std::string>{too_long + " pid=" + pid});
}

} // namespace
