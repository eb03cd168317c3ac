// The services' worker threads and the run's report lines: a thread that ended is joined by the next poll, the
// owner asks the rest to stop and waits for each as it goes, and the report keeps each line as it was written.
#include "tolvo-editor/services/report_lines.h"
#include "tolvo-editor/services/workers.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using editor::services::Workers;

// Waits up to two seconds for `done`.
template <typename Done> bool eventually(Done done)
{
    for (int i = 0; i < 200 && !done(); ++i)
        std::this_thread::sleep_for(10ms);
    return done();
}

TEST(Workers, AThreadThatEndedIsJoinedByTheNextReapAndARunningOneIsKept)
{
    Workers workers;
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    workers.start([&] { ++ran; });
    workers.start([&] {
        while (!release.load())
            std::this_thread::sleep_for(1ms);
        ++ran;
    });
    EXPECT_EQ(workers.size(), 2u);
    ASSERT_TRUE(eventually([&] { return ran.load() == 1; }));
    ASSERT_TRUE(eventually([&] {
        workers.reap();
        return workers.size() == 1;
    }));
    release = true;
    ASSERT_TRUE(eventually([&] {
        workers.reap();
        return workers.size() == 0;
    }));
    EXPECT_EQ(ran.load(), 2);
}

// A job's end wakes the window (which may be waiting for input), after its answer is there to take, from any owner.
TEST(Workers, EveryJobEndCallsTheWakeUpAfterItsWork)
{
    std::atomic<int> calls{0};
    std::atomic<bool> answer{false};
    std::atomic<bool> answer_seen_first{true};
    Workers::set_job_end_call([&] {
        answer_seen_first = answer_seen_first && answer.load();
        ++calls;
    });
    {
        Workers one;
        one.start([&] { answer = true; });
    }
    EXPECT_EQ(calls.load(), 1);
    EXPECT_TRUE(answer_seen_first.load());
    {
        Workers other;
        other.start_stoppable([](std::stop_token) {});
    }
    Workers::set_job_end_call(nullptr);
    EXPECT_EQ(calls.load(), 2);
    // Without a call set, nothing is called.
    {
        Workers workers;
        workers.start([] {});
    }
    EXPECT_EQ(calls.load(), 2);
}

TEST(Workers, TheOwnerStopsTheStoppableAndWaitsForEveryThreadAsItGoes)
{
    auto finished = std::make_shared<std::atomic<int>>(0);
    std::atomic<bool> stopped_early{false};
    {
        Workers workers;
        workers.start_stoppable([&, finished](std::stop_token stop) {
            while (!stop.stop_requested())
                std::this_thread::sleep_for(1ms);
            stopped_early = true;
            ++*finished;
        });
        // A job that cannot stop early runs to its end before the owner is gone.
        workers.start([finished] {
            std::this_thread::sleep_for(50ms);
            ++*finished;
        });
    }
    EXPECT_TRUE(stopped_early.load());
    EXPECT_EQ(finished->load(), 2);
}

TEST(Workers, AMovedOwnerKeepsTheThreads)
{
    std::atomic<int> finished{0};
    Workers first;
    first.start([&] {
        std::this_thread::sleep_for(20ms);
        ++finished;
    });
    Workers second = std::move(first);
    EXPECT_EQ(second.size(), 1u);
    second.stop_all();
    EXPECT_EQ(finished.load(), 1);
    EXPECT_EQ(second.size(), 0u);
}

TEST(ReportLines, EachWrittenLineGoesOutAsItIsAndTheRestWhenTheStreamEnds)
{
    auto seen = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    seen->set_pattern("%v");
    spdlog::logger& report = editor::report::lines();
    report.sinks().push_back(seen);
    {
        editor::report::LineStream out;
        out << "script: wait:2\n" << "arena: {\"Name\":\"a b\"}" << '\n' << "two\nlines\n";
        out.flush();
        EXPECT_EQ(seen->last_formatted().size(), 4u);
        out << "no newline";
    }
    editor::report::line("local: run “Duel” cleared");
    report.sinks().pop_back();
    std::vector<std::string> lines = seen->last_formatted();
    for (std::string& line : lines)
        line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"script: wait:2", "arena: {\"Name\":\"a b\"}", "two", "lines",
                                               "no newline", "local: run “Duel” cleared"}));
}

} // namespace
