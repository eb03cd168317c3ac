/*
 * Pins the text of the setup file and the secrets file, and how such a file is put on disk. For
 * the setup file, one table goes from text to values or to a refusal, and another goes from an old
 * text through the parser's members to the exact new text. The secrets test takes the same cases
 * through writing and reading back. The last test works in a temporary folder, where each step
 * builds on the files and permissions the step before it left, so its order matters.
 */
#include "desktop/setup/setup_file.h"

#include "platform/tests/temp_folder.h"
#include "test-support/planted_files.h"

#include "base/file.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using desktop::setup::Local;
using desktop::setup::Remote;
using desktop::setup::SetupValues;

// Without arguments these are the values of a file that holds only its version: no CS2 folder, no
// server and both flags false.
SetupValues values(std::optional<fs::path> cs2 = {}, desktop::setup::ServerChoice server = {}, bool later = false,
                   bool done = false)
{
    // The braces fill by position, and the two flags are both bool, so swapping them would still
    // compile.
    return {std::move(cs2), std::move(server), later, done};
}

struct ReadCase {
    const char* name;
    std::string text;
    std::optional<SetupValues> expected; // none: the file counts as absent
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages;
// without it, the raw bytes of the struct would be printed.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class SetupFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SetupFileRead, AcceptsOnlyAWholeValidFile)
{
    auto file = desktop::setup::parse_setup_file(GetParam().text);
    // An assertion that ends the test on a mismatch, because the comparison below dereferences the
    // expected values and relies on both being present together.
    ASSERT_EQ(file.has_value(), GetParam().expected.has_value());
    if (file) {
        EXPECT_EQ(file->values, *GetParam().expected);
    }
}

// One bad member refuses the whole file, not just that member. A null "cs2" means no folder, while
// an empty object is refused for its missing root. Ports run from 0 to 65535, so 65536 and -1 are
// refused and 0 is taken, as is an empty host. The version must be the integer 1: 1.0 is refused
// although its value is equal.
const ReadCase read_cases[] = {
    {"VersionOnly", R"({"version":1})", values()},
    {"Everything",
     R"({"version":1,"cs2":{"root":"/games/cs2"},"server":{"kind":"remote","host":"h","port":27015},"later":true,"done":true})",
     values(fs::path("/games/cs2"), Remote{"h", 27015}, true, true)},
    {"LocalAutostartDefaultsToTrue", R"({"version":1,"server":{"kind":"local"}})", values({}, Local{true})},
    {"LocalAutostartOff", R"({"version":1,"server":{"kind":"local","autostart":false}})",
     values({}, Local{false})},
    {"NullsMeanNothing", R"({"version":1,"cs2":null,"server":null})", values()},
    {"EmptyHostAndPortZero", R"({"version":1,"server":{"kind":"remote","host":"","port":0}})",
     values({}, Remote{"", 0})},
    {"UnknownMembersAreNoProblem", R"({"x":[1],"version":1,"cs2":{"root":"r","y":2}})", values(fs::path("r"))},
    {"RemoteWithoutPort", R"({"version":1,"server":{"kind":"remote","host":"h"}})", std::nullopt},
    {"PortAbove65535", R"({"version":1,"server":{"kind":"remote","host":"h","port":65536}})", std::nullopt},
    {"NegativePort", R"({"version":1,"server":{"kind":"remote","host":"h","port":-1}})", std::nullopt},
    {"FractionalPort", R"({"version":1,"server":{"kind":"remote","host":"h","port":27015.5}})", std::nullopt},
    {"ThirdKind", R"({"version":1,"server":{"kind":"cloud"}})", std::nullopt},
    {"Version2", R"({"version":2})", std::nullopt},
    {"VersionAsFraction", R"({"version":1.0})", std::nullopt},
    {"VersionAsText", R"({"version":"1"})", std::nullopt},
    {"NoVersion", R"({"later":true})", std::nullopt},
    {"DoneAsText", R"({"version":1,"done":"yes"})", std::nullopt},
    {"Cs2WithoutRoot", R"({"version":1,"cs2":{}})", std::nullopt},
    {"Cs2NotAnObject", R"({"version":1,"cs2":"/games"})", std::nullopt},
    {"NotAnObject", R"([1])", std::nullopt},
    {"NotJson", "version=1", std::nullopt},
};

// The names become part of the test names, so each must be unique and made of letters, digits and
// underscores only; a space would be rejected by GoogleTest.
INSTANTIATE_TEST_SUITE_P(Cases, SetupFileRead, ::testing::ValuesIn(read_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    std::string before; // the file as it was; "" for none
    SetupValues values;
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class SetupFileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SetupFileWrite, RewritesByteForByte)
{
    const WriteCase& c = GetParam();
    base::json::Object members;
    // An empty text skips the parser, which would refuse it, and leaves no members, as for a first
    // write. Any other text must be one the parser takes.
    if (!c.before.empty())
        members = desktop::setup::parse_setup_file(c.before).value().members;
    // The old members go in along with the new values, which is how members the launcher does not
    // know reach the new text.
    EXPECT_EQ(desktop::setup::setup_file_text(std::move(members), c.values), c.after);
}

// The order in the unknown-members case, traced: from version, cs2, server, later, done, extra,
// taking out cs2 moves extra into second place and cs2 goes last; taking out server then moves cs2
// into third place and server goes last. That gives version, extra, cs2, later, done, server. The
// flags are changed where they stand, or added at the end when absent.
const WriteCase write_cases[] = {
    {"NewFileWithDefaults", "", values(), "{\n  \"version\": 1,\n  \"later\": false,\n  \"done\": false\n}\n"},
    {"NewFileWithEverything", "", values(fs::path("/g/cs2"), Remote{"srv", 27015}, false, true),
     "{\n  \"version\": 1,\n  \"cs2\": {\n    \"root\": \"/g/cs2\"\n  },\n  \"server\": {\n    \"kind\": \"remote\",\n"
     "    \"host\": \"srv\",\n    \"port\": 27015\n  },\n  \"later\": false,\n  \"done\": true\n}\n"},
    // Rewriting "cs2" and "server" takes each out (the last member fills its place) and puts it back at the end.
    {"UnknownMembersSurviveAndOrderFollowsTheRules",
     R"({"version":1,"cs2":{"root":"/a","note":"n"},"server":{"kind":"local","autostart":true,"x":1},)"
     R"("later":false,"done":false,"extra":[1,2.5]})",
     values(fs::path("/a"), Local{true}, false, true),
     "{\n  \"version\": 1,\n  \"extra\": [\n    1,\n    2.5\n  ],\n  \"cs2\": {\n    \"root\": \"/a\",\n"
     "    \"note\": \"n\"\n  },\n  \"later\": false,\n  \"done\": true,\n  \"server\": {\n    \"kind\": \"local\",\n"
     "    \"autostart\": true,\n    \"x\": 1\n  }\n}\n"},
    {"NewKindDropsTheOldServerMembers", R"({"version":1,"server":{"kind":"local","autostart":false,"x":1}})",
     values({}, Remote{"h", 1}),
     "{\n  \"version\": 1,\n  \"server\": {\n    \"kind\": \"remote\",\n    \"host\": \"h\",\n    \"port\": 1\n  },\n"
     "  \"later\": false,\n  \"done\": false\n}\n"},
    {"RemovedMembersMakeWay", R"({"version":1,"cs2":{"root":"/a"},"later":true,"done":false,"z":null})",
     values(),
     "{\n  \"version\": 1,\n  \"z\": null,\n  \"later\": false,\n  \"done\": false\n}\n"},
    {"VersionKeepsItsPlace", R"({"done":true,"version":1})", values({}, {}, true, true),
     "{\n  \"done\": true,\n  \"version\": 1,\n  \"later\": true\n}\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SetupFileWrite, ::testing::ValuesIn(write_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SecretsFile, CompactJsonWithOptionalMembers)
{
    struct Case {
        ports::ServerSecrets secrets;
        std::string text;
    };
    // A missing join password and an empty one are different: the first writes no member, the
    // second writes "" and must read back as present. The refused mark is written only when true,
    // so a text without it reads as false.
    const Case cases[] = {
        {{"r", std::nullopt, false}, "{\"rcon_password\":\"r\"}\n"},
        {{"r\"1", "j", true}, "{\"rcon_password\":\"r\\\"1\",\"join_password\":\"j\",\"refused\":true}\n"},
        {{"", "", false}, "{\"rcon_password\":\"\",\"join_password\":\"\"}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(desktop::setup::secrets_text(c.secrets), c.text);
        auto read = desktop::setup::parse_secrets(c.text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->rcon_password, c.secrets.rcon_password);
        EXPECT_EQ(read->join_password, c.secrets.join_password);
        EXPECT_EQ(read->refused, c.secrets.refused);
    }
    // The rcon password is the one member that must be there, and a member of the wrong type
    // refuses the whole text.
    for (std::string bad : {"{}", R"({"rcon_password":1})", R"({"rcon_password":"r","refused":"no"})", "[]"})
        EXPECT_FALSE(desktop::setup::parse_secrets(bad).has_value()) << bad;
}

TEST(PrivateFile, OwnerOnlyThroughANamedTemporary)
{
    platform::testing::TempFolder temp;
    fs::path folder = temp.path() / "deep" / "tolvo";
    fs::path file = desktop::setup::setup_file_path(folder, "nightly");
    EXPECT_EQ(file.filename(), "setup-nightly.json");
    EXPECT_EQ(desktop::setup::secrets_file_path(folder, "beta").filename(), "server-secret-beta.json");
    // The process id in the name keeps two launchers that write the same file from sharing a
    // temporary.
    std::string temporary = desktop::setup::temporary_name(file);
    EXPECT_EQ(temporary, "setup-nightly.json." + std::to_string(::getpid()) + ".tmp");

    // A leftover temporary of this process is reused and gone afterwards.
    fs::create_directories(folder);
    { std::ofstream(folder / temporary) << "leftover"; }
    ASSERT_TRUE(desktop::setup::write_private_file(file, "one").has_value());
    EXPECT_EQ(base::read_file(file, test_file_limit).value(), "one");
    EXPECT_FALSE(fs::exists(folder / temporary));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // st_mode also carries the file type, so the mask leaves only the permission bits to compare.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // What launchers that crashed in the middle of a write left goes with the next write, another's that runs stays.
    const fs::path crashed = folder / ("setup-nightly.json." + std::to_string(test_support::ended_process_id()) + ".tmp");
    // Process 1 runs for as long as the system does, so this name stands for a launcher that is
    // still writing.
    const fs::path running = folder / "setup-nightly.json.1.tmp";
    { std::ofstream(crashed) << "{"; }
    { std::ofstream(running) << "{"; }
    // The text is the same as before, so the clean-up must not depend on the contents having
    // changed.
    ASSERT_TRUE(desktop::setup::write_private_file(file, "one").has_value());
    EXPECT_FALSE(fs::exists(crashed));
    EXPECT_TRUE(fs::exists(running));

    // An existing folder that others could enter is closed.
    fs::permissions(folder, fs::perms::all);
    ASSERT_TRUE(desktop::setup::write_private_file(file, "two").has_value());
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(base::read_file(file, test_file_limit).value(), "two");

    // A folder that is a file: the failure, and the target untouched.
    fs::path blocked = temp.path() / "file" / "setup-dev.json";
    { std::ofstream(temp.path() / "file") << "x"; }
    // The parent is a regular file, so the write fails for root too, which a folder closed by
    // permissions would not ensure.
    EXPECT_FALSE(desktop::setup::write_private_file(blocked, "three").has_value());
}

} // namespace
