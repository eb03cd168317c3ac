/*
 * Captures the log lines that RepeatedEvent writes and compares them with exact text. The fixture
 * swaps spdlog's default logger for one writing into a string stream, so anything logged through
 * the default logger ends up in text_, and lines() splits that into lines. The tests drive add(),
 * end() and destruction: the first add of a run is logged at once, later ones are only counted,
 * and the count is logged when the run ends.
 */
#include "base/log_repeats.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

class RepeatedEventTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = spdlog::default_logger();
        // The sink keeps a reference to text_, so TearDown must put the old logger back before the
        // fixture's members are destroyed. The pattern drops time and logger name, leaving level
        // and message, which makes whole lines comparable.
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(text_);
        sink->set_pattern("%l %v");
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    }
    void TearDown() override { spdlog::set_default_logger(previous_); }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> all;
        std::istringstream in(text_.str());
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }

    std::ostringstream text_;
    std::shared_ptr<spdlog::logger> previous_;
};

TEST_F(RepeatedEventTest, ARunCostsItsFirstLineAndOneCount)
{
    struct Case {
        int times;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, {}},
        {1, {"error files.read: an entry cannot be read error=first"}},
        {2,
         {"error files.read: an entry cannot be read error=first",
          "error files.read: an entry cannot be read and 1 more like it"}},
        {100000,
         {"error files.read: an entry cannot be read error=first",
          "error files.read: an entry cannot be read and 99999 more like it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times);
        text_.str("");
        {
            // The inner block destroys the event before lines() is read, because the count line of
            // an unfinished run is written at destruction. With 100000 adds, one is logged in full
            // and 99999 are counted.
            base::RepeatedEvent event(spdlog::level::err, "files.read: an entry cannot be read");
            for (int i = 0; i < c.times; ++i)
                event.add(i == 0 ? "error=first" : "error=later");
        }
        EXPECT_EQ(lines(), c.expected);
    }
}

// A run ends where the caller says (a write that works again); the next one is logged afresh.
TEST_F(RepeatedEventTest, AfterTheEndOfARunTheNextOneIsLoggedAgain)
{
    base::RepeatedEvent event(spdlog::level::warn, "files.write: the file could not be written");
    EXPECT_FALSE(event.running());
    event.add("error=full");
    EXPECT_TRUE(event.running());
    event.add("");
    event.add("");
    event.end();
    EXPECT_FALSE(event.running());
    // Ending when no run is open must log nothing: a stray count here would make a fourth line.
    event.end();
    event.add("error=gone");
    EXPECT_EQ(lines(), (std::vector<std::string>{"warning files.write: the file could not be written error=full",
                                                 "warning files.write: the file could not be written and 2 more like it",
                                                 "warning files.write: the file could not be written error=gone"}));
}

TEST_F(RepeatedEventTest, ThreadsCountIntoOneRun)
{
    {
        base::RepeatedEvent event(spdlog::level::err, "files.read: an entry cannot be read");
        std::vector<std::thread> threads;
        // 4 threads of 1000 adds make 4000: one logged, 3999 counted. The texts are all alike
        // because any thread may come first.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 1000; ++i)
                    event.add("error=x");
            });
        for (auto& thread : threads)
            thread.join();
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"error files.read: an entry cannot be read error=x",
                                                 "error files.read: an entry cannot be read and 3999 more like it"}));
}

} // namespace
