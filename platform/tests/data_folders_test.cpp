/*
 * Checks platform::data_dir against a table of environments, one test per row. The fixture first
 * clears the variables involved, the test sets those of its row, and the row then gives the
 * expected folder for each system and for the rule of this build.
 */
#include "platform/data_folders.h"

#include "platform/tests/scoped_env.h"

#include <gtest/gtest.h>

namespace {

using platform::SystemKind;

struct Case {
    // Also the last part of the test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    // Variables not listed stay unset, which is a different case from one set to an empty text.
    std::vector<std::pair<std::string, std::string>> env;
    // Expected folder per system; empty: none.
    std::string windows;
    std::string macos;
    std::string other;
    // This build's rule (the Windows variables first, then this system's).
    std::string this_build;
};

// GoogleTest finds this by its name and argument type; without it, a failure would print the row
// as raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class DataFolders : public ::testing::TestWithParam<Case> {
protected:
    // Runs anew for each row, so neither the environment of the caller nor an earlier row decides
    // a result.
    DataFolders()
    {
        for (const char* variable : {"LOCALAPPDATA", "USERPROFILE", "HOME", "XDG_STATE_HOME"})
            env_.unset(variable);
    }
    platform::testing::ScopedEnv env_;
};

// Turns no folder into the empty text the table uses for it.
std::string text_of(const std::optional<std::filesystem::path>& path)
{
    return path ? path->string() : "";
}

TEST_P(DataFolders, EachSystemHasItsRule)
{
    const Case& c = GetParam();
    for (const auto& [name, value] : c.env)
        env_.set(name, value);
    // The system is an argument, so all three rules can be checked on one machine.
    EXPECT_EQ(text_of(platform::data_dir(SystemKind::windows)), c.windows);
    EXPECT_EQ(text_of(platform::data_dir(SystemKind::macos)), c.macos);
    EXPECT_EQ(text_of(platform::data_dir(SystemKind::other)), c.other);
    EXPECT_EQ(text_of(platform::data_dir()), c.this_build);
}

// In each row the last text equals the Windows one or, where that is empty, the one for other
// systems.
const Case cases[] = {
    {"NothingSet", {}, "", "", "", ""},
    {"LocalAppDataWins",
     {{"LOCALAPPDATA", "/w/local"}, {"USERPROFILE", "/w/profile"}, {"HOME", "/h"}},
     "/w/local/tolvo", "/h/Library/Application Support/tolvo", "/h/.local/state/tolvo", "/w/local/tolvo"},
    {"EmptyLocalAppDataFallsToTheProfile",
     {{"LOCALAPPDATA", ""}, {"USERPROFILE", "/w/profile"}},
     "/w/profile/AppData/Local/tolvo", "", "", "/w/profile/AppData/Local/tolvo"},
    {"ValuesAreNotTrimmed", {{"LOCALAPPDATA", "/w "}}, "/w /tolvo", "", "", "/w /tolvo"},
    // A folder that isn't absolute here would depend on the folder the program was started from: a Windows path on
    // this system, or a relative one, leaves the rule to the next variable, whichever variable it is.
    {"WindowsStyleLocalAppDataIsIgnored",
     {{"LOCALAPPDATA", "C:\\Users\\x\\AppData\\Local"}, {"USERPROFILE", "C:\\Users\\x"}, {"HOME", "/h"}},
     "", "/h/Library/Application Support/tolvo", "/h/.local/state/tolvo", "/h/.local/state/tolvo"},
    {"RelativeLocalAppDataFallsToTheProfile", {{"LOCALAPPDATA", "local"}, {"USERPROFILE", "/w/profile"}},
     "/w/profile/AppData/Local/tolvo", "", "", "/w/profile/AppData/Local/tolvo"},
    {"RelativeHomeIsIgnored", {{"HOME", "h"}, {"XDG_STATE_HOME", "state"}}, "", "", "", ""},
    {"NotUnicodeDoesNotCount", {{"LOCALAPPDATA", "/w\xff"}, {"HOME", "/h"}},
     "", "/h/Library/Application Support/tolvo", "/h/.local/state/tolvo", "/h/.local/state/tolvo"},
    {"StateHomeWhenAbsolute", {{"XDG_STATE_HOME", "/state"}, {"HOME", "/h"}},
     "", "/h/Library/Application Support/tolvo", "/state/tolvo", "/state/tolvo"},
    {"RelativeStateHomeIsIgnored", {{"XDG_STATE_HOME", "state"}, {"HOME", "/h"}},
     "", "/h/Library/Application Support/tolvo", "/h/.local/state/tolvo", "/h/.local/state/tolvo"},
};

// Names the tests after their rows, as in Cases/DataFolders.EachSystemHasItsRule/NothingSet,
// instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Cases, DataFolders, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
