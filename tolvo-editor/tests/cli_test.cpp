// The editor's command-line grammar: every option, its value checks, the combinations and the refusals.
#include "tolvo-editor/cli.h"

#include <gtest/gtest.h>

namespace {

using editor::CommandLineError;
using editor::DemoImportRequest;
using editor::LaunchRequest;
using editor::NoRequest;
using editor::OpenArena;
using editor::ReadTrainingMap;

// One row of the grammar table: the arguments handed to the parser, without a program name, and
// the one result they must give.
struct Case {
    // Becomes the end of the generated test's name, so it must be unique in the table and hold
    // only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::vector<std::string> args;
    // A refusal is a result too: CommandLineError is one of the alternatives of LaunchRequest, so
    // accepted and refused lines share one table.
    LaunchRequest expected;
};

// Builds the expected demo import. An option left out stays an empty optional, which differs from
// a given zero: `demo("m.dem", 7, 18446744073709551615ull, 0)` expects grenade index 0,
// `demo("d")` expects no index at all.
DemoImportRequest demo(std::string path, std::optional<std::uint32_t> round = {}, std::optional<std::uint64_t> as = {},
                       std::optional<std::size_t> grenade = {})
{
    return DemoImportRequest{std::filesystem::path(path), round, as, grenade};
}

// Lets a row state only the message, which is compared in full, so rewording a refusal in the
// parser means changing its rows here.
CommandLineError error(std::string message) { return CommandLineError{std::move(message)}; }

// Number rows sit in pairs around the limits. A round fits 32 bits and starts at 1: 4294967295 is
// taken, 4294967296 and 0 are refused. A leading plus is accepted ("+7" gives 7), a leading space
// is not. Bytes that aren't valid UTF-8 come back in the message as the replacement character, EF
// BF BD.
const Case cases[] = {
    {"Nothing", {}, NoRequest{}},
    {"OpenArena", {"--open-arena", "abc_DEF-123"}, OpenArena{"abc_DEF-123"}},
    {"ArenaIdOf64", {"--open-arena", std::string(64, 'a')}, OpenArena{std::string(64, 'a')}},
    {"ArenaIdOf65", {"--open-arena", std::string(65, 'a')},
     error("--open-arena " + std::string(65, 'a') + ": that isn't an arena id")},
    {"ArenaIdWithSpace", {"--open-arena", "a b"}, error("--open-arena a b: that isn't an arena id")},
    {"ArenaIdEmpty", {"--open-arena", ""}, error("--open-arena : that isn't an arena id")},
    {"ArenaWithRound", {"--open-arena", "x", "--round", "2"}, error("--open-arena <id> goes alone")},
    {"ArenaWithTrainingMap", {"--read-training-map", "m.vpk", "--open-arena", "x"}, error("--open-arena <id> goes alone")},
    {"TrainingMap", {"--read-training-map", "/maps/aim.vpk"}, ReadTrainingMap{"/maps/aim.vpk"}},
    {"TrainingMapWithSteamId", {"--read-training-map", "m.vpk", "--as", "76561198000000001"},
     error("--read-training-map <vpk> goes alone")},
    {"DemoAlone", {"--import-demo", "/d/match.dem"}, demo("/d/match.dem")},
    {"DemoWithEverything",
     {"--grenade", "0", "--import-demo", "m.dem", "--round", "+7", "--as", "18446744073709551615"},
     demo("m.dem", 7, 18446744073709551615ull, 0)},
    {"RoundWithoutDemo", {"--round", "3"}, error("--round, --as and --grenade go with --import-demo <demo>")},
    {"GrenadeWithoutDemo", {"--grenade", "1"}, error("--round, --as and --grenade go with --import-demo <demo>")},
    {"DemoFollowedByRound", {"--import-demo", "--round", "3"}, error("--import-demo needs the demo's path")},
    {"DemoWithoutValue", {"--import-demo"}, error("--import-demo needs the demo's path")},
    {"ArenaWithoutValue", {"--open-arena"}, error("--open-arena needs an arena's id")},
    {"AsWithoutValue", {"--import-demo", "d", "--as"}, error("--as needs a SteamID64")},
    {"GrenadeWithoutValue", {"--import-demo", "d", "--grenade"}, error("--grenade needs a grenade's index")},
    {"RoundWithoutValue", {"--import-demo", "d", "--round"}, error("--round needs a round number")},
    {"TrainingMapWithoutValue", {"--read-training-map"}, error("--read-training-map needs the training map's .vpk")},
    // A lone "-" is a value, not an option.
    {"DashIsAValue", {"--import-demo", "-"}, demo("-")},
    {"RoundZero", {"--import-demo", "d", "--round", "0"}, error("--round 0: rounds are numbered from 1")},
    {"RoundNegative", {"--import-demo", "d", "--round", "-1"}, error("--round -1: rounds are numbered from 1")},
    {"RoundTooLarge", {"--import-demo", "d", "--round", "4294967296"},
     error("--round 4294967296: rounds are numbered from 1")},
    {"RoundLargest", {"--import-demo", "d", "--round", "4294967295"}, demo("d", 4294967295u)},
    {"RoundWithSpace", {"--import-demo", "d", "--round", " 3"}, error("--round  3: rounds are numbered from 1")},
    {"SteamIdZero", {"--import-demo", "d", "--as", "0"},
     error("--as 0: a SteamID64 is a number like 76561198000000001")},
    {"SteamIdTooLarge", {"--import-demo", "d", "--as", "18446744073709551616"},
     error("--as 18446744073709551616: a SteamID64 is a number like 76561198000000001")},
    {"SteamIdNotUtf8", {"--import-demo", "d", "--as", "7\xff"},
     error("--as 7\xEF\xBF\xBD: a SteamID64 is a number like 76561198000000001")},
    {"GrenadeNotANumber", {"--import-demo", "d", "--grenade", "x"},
     error("--grenade x: a grenade's index is a whole number from 0")},
    {"SteamIdTwice", {"--import-demo", "d", "--as", "1", "--as", "2"}, error("--as is given twice")},
    {"TwiceIsCheckedBeforeTheValue", {"--open-arena", "a", "--open-arena"}, error("--open-arena is given twice")},
    {"HelpIsUnknown", {"--help"}, error("unknown argument --help")},
    {"SingleDashWordIsUnknown", {"-round", "3"}, error("unknown argument -round")},
    {"CaseMatters", {"--Open-Arena", "x"}, error("unknown argument --Open-Arena")},
    {"UnknownShownAsText", {"--x\xc3"}, error("unknown argument --x\xEF\xBF\xBD")},
    // The first problem wins.
    {"FirstProblemWins", {"--round", "0", "--bogus"}, error("--round 0: rounds are numbered from 1")},
};

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, ReadsTheRequest)
{
    // Variants are equal only when they hold the same alternative with equal contents, so a
    // refusal where a request was expected fails, and so does the right refusal with other words.
    EXPECT_EQ(editor::parse_args(GetParam().args), GetParam().expected);
}

// The last argument names each test after its row instead of its index, as in
// Grammar/CommandLine.ReadsTheRequest/RoundZero, so a single row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Grammar, CommandLine, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(CommandLineValue, ARefusedArgumentIsConsumed)
{
    // What follows `--import-demo` on the command line; the option itself is already taken off.
    std::vector<std::string> rest{"--round", "3"};
    // Hides the helper function `error` inside this test.
    std::string error;
    EXPECT_FALSE(editor::next_value(rest, "--import-demo", "the demo's path", error));
    EXPECT_EQ(error, "--import-demo needs the demo's path");
    // "--round" was refused as a value, yet it is gone from the list: a caller that went on
    // reading would meet "3" next, not the option.
    EXPECT_EQ(rest, std::vector<std::string>{"3"});
}

TEST(CommandLineValue, TheWindowGetsTheArenaApart)
{
    // An arena to open leaves the request and comes back as a separate id, with NoRequest in its
    // place.
    auto [start, arena] = editor::split_for_window(OpenArena{"abc"});
    EXPECT_TRUE(std::holds_alternative<NoRequest>(start));
    EXPECT_EQ(arena, "abc");
    // Any other alternative, here a refusal, passes through unchanged and the id stays empty.
    auto [kept, none] = editor::split_for_window(error("bad"));
    EXPECT_EQ(std::get<CommandLineError>(kept).message, "bad");
    EXPECT_FALSE(none);
}

} // namespace
