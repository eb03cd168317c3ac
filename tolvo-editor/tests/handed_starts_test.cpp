// What a later start of the editor hands to the one that runs: read as a command line, within its limits, with a
// relative demo path taken from the folder that start was made in; and the queue the window's frame takes them from.
#include "tolvo-editor/handed_starts.h"

#include "platform/shell/single_instance.h"
#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using editor::CommandLineError;
using editor::DemoImportRequest;
using editor::HandedStart;
using editor::LaunchRequest;
using editor::OpenArena;

TEST(HandedStarts, ARequestIsReadAsACommandLineWithinItsLimits)
{
    struct Case {
        const char* name;
        HandedStart start;
        LaunchRequest expected;
    };
    const std::vector<std::string> too_many(editor::handed_args_limit + 1, "x");
    const std::string too_long(editor::handed_arg_bytes + 1, 'a');
    // At the limits the command line is read: the arguments reach the parser, whatever it makes of them.
    const std::vector<std::string> most(editor::handed_args_limit, "x");
    const std::string longest = "/" + std::string(editor::handed_arg_bytes - 1, 'a');
    const Case cases[] = {
        {"AnArena", {{"--open-arena", "abc_DEF-123"}, "/home/nova"}, OpenArena{"abc_DEF-123"}},
        {"ARelativeDemoIsTheStartsFolders",
         {{"--import-demo", "demos/match.dem", "--round", "2"}, "/home/nova"},
         DemoImportRequest{"/home/nova/demos/match.dem", 2, std::nullopt, std::nullopt}},
        {"AnAbsoluteDemoStays", {{"--import-demo", "/data/match.dem"}, "/home/nova"},
         DemoImportRequest{"/data/match.dem", std::nullopt, std::nullopt, std::nullopt}},
        {"ARelativeDemoWithoutAFolder", {{"--import-demo", "match.dem"}, "somewhere"},
         CommandLineError{"--import-demo match.dem: the path is relative and the folder it was given in is unknown"}},
        {"NotUnderstood", {{"--help"}, "/home/nova"}, CommandLineError{"unknown argument --help"}},
        {"AReportIsNoWindowsWork", {{"--read-training-map", "/maps/a.vpk"}, "/home/nova"},
         CommandLineError{"--read-training-map <vpk> is printed by the start that asks for it"}},
        {"TooManyArguments", {too_many, "/home/nova"},
         CommandLineError{"another start handed over 17 arguments; the editor reads at most 16"}},
        {"AsManyArgumentsAsItReads", {most, "/home/nova"}, CommandLineError{"unknown argument x"}},
        {"AnArgumentAsLongAsItReads", {{"--import-demo", longest}, "/home/nova"},
         DemoImportRequest{longest, std::nullopt, std::nullopt, std::nullopt}},
        {"AnArgumentTooLong", {{"--import-demo", too_long}, "/home/nova"},
         CommandLineError{"another start handed over an argument of 4097 bytes; the editor reads at most 4096"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor::handed_request(c.start), c.expected);
    }
}

TEST(HandedStarts, TheQueueKeepsTheOrderWakesTheWindowAndTurnsAwayPastItsLimit)
{
    editor::HandedStarts handed;
    int wakes = 0;
    EXPECT_TRUE(handed.push({{"--open-arena", "a0"}, "/"})); // before the window: it waits for the first frame
    handed.set_wake([&] { ++wakes; });
    for (std::size_t i = 1; i < editor::handed_starts_waiting_limit; ++i)
        EXPECT_TRUE(handed.push({{"--open-arena", "a" + std::to_string(i)}, "/"}));
    EXPECT_FALSE(handed.push({{"--open-arena", "one too many"}, "/"}));
    EXPECT_EQ(wakes, int(editor::handed_starts_waiting_limit) - 1);
    const std::vector<HandedStart> taken = handed.take();
    ASSERT_EQ(taken.size(), editor::handed_starts_waiting_limit);
    for (std::size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(taken[i].args.back(), "a" + std::to_string(i));
    EXPECT_TRUE(handed.take().empty());
    EXPECT_TRUE(handed.push({{}, "/"})); // room again once taken
}

// Through the instance layer, a later start hears what became of its request: handed over once a frame took it,
// turned away past the queue's limit, and told the editor is closing when it came after the last frame took the
// queue, or after the close began.
TEST(HandedStarts, ALaterStartHearsWhatBecameOfItsRequest)
{
    using platform::shell::SingleInstance;
    namespace fs = std::filesystem;
    using namespace std::chrono_literals;
    platform::testing::TempFolder root;
    platform::testing::ScopedEnv env;
    fs::create_directory(root.path() / "run");
    fs::permissions(root.path() / "run", fs::perms::owner_all, fs::perm_options::replace);
    env.set("XDG_RUNTIME_DIR", (root.path() / "run").string());
    const fs::path settings = root.path() / "settings";
    auto claimed = SingleInstance::acquire({.app_id = "marrowfin-editor-test", .scope = settings});
    ASSERT_TRUE(claimed.has_value()) << platform::shell::to_string(claimed.error());
    SingleInstance& first = std::get<SingleInstance>(*claimed);
    auto handed = std::make_shared<editor::HandedStarts>();
    std::mutex mutex;
    std::condition_variable woken;
    std::size_t wakes = 0;
    handed->set_wake([&] {
        std::lock_guard lock(mutex);
        ++wakes;
        woken.notify_all();
    });
    handed->set_stop_taking([&] { first.stop_taking(); });
    ASSERT_TRUE(editor::listen_for_starts(first, handed).has_value());
    const auto later = [&](std::string arena) {
        return std::async(std::launch::async, [&settings, arena] {
            return SingleInstance::acquire({.app_id = "marrowfin-editor-test",
                                            .scope = settings,
                                            .args = {"--open-arena", arena},
                                            .timeout = 10s});
        });
    };
    const auto woken_times = [&](std::size_t count) {
        std::unique_lock lock(mutex);
        return woken.wait_for(lock, 10s, [&] { return wakes >= count; });
    };
    const auto handed_over = [](auto heard) {
        return heard.has_value() && std::holds_alternative<SingleInstance::HandedOver>(*heard);
    };
    const auto told = []<typename Kind>(auto heard, Kind) {
        if (heard.has_value())
            return testing::AssertionFailure() << "handed over";
        if (!std::holds_alternative<Kind>(heard.error()))
            return testing::AssertionFailure() << platform::shell::to_string(heard.error());
        return testing::AssertionSuccess();
    };

    // Taken by the next frame.
    auto one = later("a1");
    ASSERT_TRUE(woken_times(1));
    EXPECT_EQ(handed->take().size(), 1u);
    EXPECT_TRUE(handed_over(one.get()));

    // As many as may wait, and one more, which is turned away; the next frame takes the others.
    std::vector<std::future<decltype(SingleInstance::acquire({}))>> waiting;
    for (std::size_t i = 0; i < editor::handed_starts_waiting_limit; ++i) {
        waiting.push_back(later("b" + std::to_string(i)));
        ASSERT_TRUE(woken_times(2 + i));
    }
    EXPECT_TRUE(told(later("one too many").get(), platform::shell::StartTurnedAway{}));
    EXPECT_EQ(handed->take().size(), editor::handed_starts_waiting_limit);
    for (auto& start : waiting)
        EXPECT_TRUE(handed_over(start.get()));

    // After the last frame took the queue and before the close began: no frame opens it.
    auto between = later("c1");
    ASSERT_TRUE(woken_times(2 + editor::handed_starts_waiting_limit));
    EXPECT_EQ(handed->close().size(), 1u);
    EXPECT_TRUE(told(between.get(), platform::shell::InstanceClosing{}));
    EXPECT_TRUE(told(later("d1").get(), platform::shell::InstanceClosing{}));
}

} // namespace
