// What a later start of the editor hands to the one that runs: read as a command line, within its limits, with a
// relative demo path taken from the folder that start was made in; and the queue the window's frame takes them from.
#include "tolvo-editor/handed_starts.h"

#include <gtest/gtest.h>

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

} // namespace
