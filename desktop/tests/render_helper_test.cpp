// The handle on a render helper process, with small shell scripts playing the helper.
#include "desktop/render_helper.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using desktop::render_helper::HelperProcess;

// A failed spawn makes value() throw, which fails the calling test at once.
std::unique_ptr<HelperProcess> helper(const std::string& script)
{
    return HelperProcess::spawn("/bin/sh", {"-c", script}).value();
}

TEST(RenderHelperHandle, LinesBothWaysThenTheEnd)
{
    auto process = helper("while read line; do echo \"got $line\"; done; exit 7");
    ASSERT_TRUE(process->write_line("first").has_value());
    ASSERT_TRUE(process->write_line("second one").has_value());
    EXPECT_EQ(std::get<ports::HelperLine>(process->next_line(5s)).text, "got first");
    EXPECT_EQ(std::get<ports::HelperLine>(process->next_line(5s)).text, "got second one");
    process->end();
    // Once the handle has ended the helper, a write has to come back as a broken pipe error rather
    // than appear to succeed.
    auto written = process->write_line("late");
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().code, std::make_error_code(std::errc::broken_pipe));
}

TEST(RenderHelperHandle, AHelperThatExitsGivesItsExitCodeOnce)
{
    auto process = helper("echo ready; exit 3");
    EXPECT_EQ(std::get<ports::HelperLine>(process->next_line(5s)).text, "ready");
    // Its own exit code, not a kill's: the handle waited for the exit rather than ending it.
    auto ended = process->next_line(5s);
    ASSERT_TRUE(std::holds_alternative<ports::HelperEnded>(ended));
    EXPECT_EQ(std::get<ports::HelperEnded>(ended).exit_code, 3);
    // The end is remembered, so a further read repeats the same exit code instead of waiting for
    // more output.
    EXPECT_EQ(std::get<ports::HelperEnded>(process->next_line(5s)).exit_code, 3);
}

TEST(RenderHelperHandle, AHelperThatClosesItsOutputButRunsOnIsKilled)
{
    // The first exec closes the shell's output, so the reader meets the end of the stream while
    // the process lives on. The second replaces the shell with sleep, so the process the handle
    // kills is the sleeping one itself.
    auto process = helper("exec 1>&-; exec sleep 30");
    auto started = std::chrono::steady_clock::now();
    auto ended = process->next_line(5s);
    auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(std::holds_alternative<ports::HelperEnded>(ended));
    // A process ended by a signal has no exit code of its own. The time bounds show that it was
    // first given about a second to exit by itself, and that the handle did not use up the 5 s
    // timeout.
    EXPECT_EQ(std::get<ports::HelperEnded>(ended).exit_code, std::nullopt);
    EXPECT_GE(waited, 950ms);
    EXPECT_LT(waited, 4s);
    // The end is kept: asking again does not wait out a second grace period.
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(std::get<ports::HelperEnded>(process->next_line(5s)).exit_code, std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms);
}

TEST(RenderHelperHandle, SilenceLeavesTheHelperAlone)
{
    auto process = helper("read line; echo \"late $line\"");
    // The script blocks in its read until the test writes, so 50 ms pass without output. That
    // timeout must leave the helper running, as the answer it gives afterwards proves.
    EXPECT_TRUE(std::holds_alternative<ports::HelperSilent>(process->next_line(50ms)));
    ASSERT_TRUE(process->write_line("answer").has_value());
    EXPECT_EQ(std::get<ports::HelperLine>(process->next_line(5s)).text, "late answer");
}

TEST(RenderHelperHandle, DroppingTheHandleEndsAHelperThatIgnoresItsInput)
{
    auto started = std::chrono::steady_clock::now();
    {
        // sleep never reads its input, so closing the input would not end it. Leaving the block
        // has to end the process within the bound, far short of its 30 seconds.
        auto process = helper("exec sleep 30");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
}

TEST(RenderHelperHandle, OutputLinesAreCutAtTheirEndsAndDecodedWithReplacement)
{
    // Every carriage return at the end of a line goes, so "x\r\r\n" gives "x", and an empty line
    // is still delivered as a line. The byte \377 is not valid UTF-8 and becomes the three bytes
    // of the replacement character. The last line arrives although no newline ends it.
    auto process = helper("printf 'abc\\r\\n\\r\\nx\\r\\r\\n\\377ok\\nlast'");
    const std::vector<std::string> expected{"abc", "", "x", "\xEF\xBF\xBDok", "last"};
    for (const std::string& line : expected)
        EXPECT_EQ(std::get<ports::HelperLine>(process->next_line(5s)).text, line);
    EXPECT_TRUE(std::holds_alternative<ports::HelperEnded>(process->next_line(5s)));
}

TEST(RenderHelperHandle, ALineOfOneMebibyteIsDeliveredAndALongerOneEndsTheReading)
{
    struct Case {
        const char* name;
        std::size_t length;
        bool delivered;
    };
    // The limit counts the text without its newline: 1048576 letters pass although the newline is
    // one byte more.
    const Case cases[] = {{"exactly the limit", 1048576, true}, {"one byte over", 1048577, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto process = helper("head -c " + std::to_string(c.length) + " /dev/zero | tr '\\0' a; echo; echo after");
        auto first = process->next_line(10s);
        if (c.delivered) {
            ASSERT_TRUE(std::holds_alternative<ports::HelperLine>(first));
            EXPECT_EQ(std::get<ports::HelperLine>(first).text.size(), c.length);
            EXPECT_EQ(std::get<ports::HelperLine>(process->next_line(10s)).text, "after");
        } else {
            // An overlong line is neither cut nor delivered in part: the first read already
            // reports the end, so "after" is never seen.
            EXPECT_TRUE(std::holds_alternative<ports::HelperEnded>(first));
        }
    }
}

} // namespace
