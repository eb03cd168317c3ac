// Stopping everything the launcher runs for the player (sign-out, an expired session, a setup reset, a self-update)
// stops the showcase's render work together with the game server, and a server stop that breaks leaves the render
// work stopped all the same.
#include "core/server/shutdown.h"
#include "core/showcase/showcase.h"
#include "core/showcase/worker.h"
#include "core/tests/test_state.h"

#include "core/ports/desktop_services.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

class BreakingServer : public ports::NoServerControl {
public:
    void shutdown() override
    {
        ++shutdowns;
        if (breaks)
            throw std::runtime_error("the port broke");
    }
    bool breaks = false;
    int shutdowns = 0;
};

showcase::QueuedJob waiting_job()
{
    showcase::QueuedJob job;
    job.key = {"arena", std::nullopt, 1};
    job.entry = "entry-arena";
    job.part = showcase::Part::poster;
    return job;
}

class ShowcaseShutdown : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = state::with_showcase(state::with_server(test::make_state(runtime), server), pictures, pictures);
        {
            // A hold keeps the worker waiting without a helper, so the job stays queued until something stops it.
            auto lock = pictures->lock_state();
            pictures->work().holds = 1;
            showcase::push_job(pictures->work(), waiting_job());
        }
        ASSERT_TRUE(showcase::start_worker(pictures, std::make_shared<ports::SystemClock>()));
    }
    void TearDown() override
    {
        showcase::stop_worker_at_exit(pictures);
        runtime.stop();
    }
    // The queue's length and the work generation, read under the work lock.
    std::pair<std::size_t, std::uint64_t> work_now()
    {
        auto lock = pictures->lock_state();
        return {pictures->work().queue.size(), pictures->work().generation};
    }

    base::Runtime runtime{base::RuntimeOptions{.threads = 1, .blocking_threads = 2}};
    std::shared_ptr<BreakingServer> server = std::make_shared<BreakingServer>();
    std::shared_ptr<showcase::Showcase> pictures = showcase::new_showcase(
        std::make_shared<ports::NoRenderHelper>(), std::make_shared<ports::NoGameWatch>(), std::nullopt);
    state::AppState state;
};

TEST_F(ShowcaseShutdown, TheRenderWorkStopsWithTheServerAndTakesWorkAgainAfterwards)
{
    ASSERT_EQ(work_now(), (std::pair<std::size_t, std::uint64_t>{1, 0}));
    server::shutdown_all(state);
    EXPECT_EQ(server->shutdowns, 1);
    EXPECT_EQ(work_now(), (std::pair<std::size_t, std::uint64_t>{0, 1}));

    // The worker is stopped for this work only: a job queued afterwards is taken up.
    auto lock = pictures->lock_state();
    pictures->work().holds = 0;
    showcase::push_job(pictures->work(), waiting_job());
    pictures->wake().notify_all();
    EXPECT_TRUE(pictures->wake().wait_for(lock, 5s, [&] { return pictures->work().jobs_started == 1; }));
}

TEST_F(ShowcaseShutdown, AServerStopThatBreaksIsLoggedAndTheRenderWorkStopsAnyway)
{
    server->breaks = true;
    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(logger);
    EXPECT_NO_THROW(server::shutdown_all(state));
    spdlog::set_default_logger(previous);
    EXPECT_EQ(work_now().first, 0u);
    EXPECT_NE(log.str().find("the server's shutdown did not finish error=the port broke"), std::string::npos)
        << log.str();
    EXPECT_EQ(log.str().find("the render helper's end did not finish"), std::string::npos) << log.str();
}

} // namespace
