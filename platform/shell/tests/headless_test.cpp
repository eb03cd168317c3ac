// The private virtual display the window tests run on (tests/headless.sh). A display that resets when its last
// client leaves drops a client that connects in that moment: a program started again the moment the one before
// it, the display's only client, was killed is refused its display ("no display could be opened"). The display
// keeps its state instead, which the root window's properties show: one a client set is still there for the next.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

TEST(HeadlessDisplay, KeepsItsStateWhenItsLastClientLeaves)
{
    // Each xprop is the display's only client while it runs.
    auto run = platform::Process::start(
        HEADLESS_SCRIPT, {.args = {"/bin/sh", "-c",
                                   "xprop -root -f MARROWFIN_KEPT 8s -set MARROWFIN_KEPT kept && "
                                   "xprop -root MARROWFIN_KEPT"},
                          .stdin_mode = platform::Stdio::null,
                          .stdout_mode = platform::Stdio::pipe});
    ASSERT_TRUE(run.has_value()) << run.error().to_string();
    std::string out;
    char buffer[256];
    for (ssize_t got; (got = ::read(run->stdout_pipe().get(), buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(got));
    auto ended = run->wait_for(60s);
    ASSERT_TRUE(ended && *ended);
    EXPECT_TRUE((*ended)->success()) << (*ended)->to_string();
    EXPECT_EQ(out, "MARROWFIN_KEPT(STRING) = \"kept\"\n");
}

} // namespace
