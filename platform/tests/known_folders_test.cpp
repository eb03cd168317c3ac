#include "platform/known_folders.h"

#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const folder_variables[] = {"LOCALAPPDATA", "APPDATA",         "USERPROFILE", "HOME",   "XDG_DATA_HOME",
                                        "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TMPDIR"};

// Every variable the lookups read starts unset; a case sets what it needs.
class KnownFolders : public ::testing::Test {
protected:
    KnownFolders()
    {
        for (const char* variable : folder_variables)
            env_.unset(variable);
    }
    platform::testing::ScopedEnv env_;
    platform::testing::TempFolder temp_;
};

using Lookup = base::Result<fs::path, platform::FolderError> (*)();

struct Case {
    const char* name;
    Lookup lookup;
    // Values starting with "@" name a folder below the test's temporary folder.
    std::vector<std::pair<std::string, std::string>> env;
    // "@..." as above; empty when the lookup must fail.
    std::string expected;
    std::vector<std::string> tried = {};
};

// Test names already say which case ran; the default would print the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class FolderLookup : public KnownFolders, public ::testing::WithParamInterface<Case> {
protected:
    std::string resolve(const std::string& value) const
    {
        return value.starts_with("@") ? (temp_.path() / value.substr(1)).string() : value;
    }
};

TEST_P(FolderLookup, PicksTheFirstUsableVariable)
{
    const Case& c = GetParam();
    for (const auto& [variable, value] : c.env)
        env_.set(variable, resolve(value));

    auto folder = c.lookup();
    if (c.expected.empty()) {
        ASSERT_FALSE(folder.has_value()) << folder->string();
        auto* not_set = std::get_if<platform::FolderNotSet>(&folder.error());
        ASSERT_NE(not_set, nullptr) << platform::to_string(folder.error());
        EXPECT_EQ(not_set->variables, c.tried);
        return;
    }
    ASSERT_TRUE(folder.has_value()) << platform::to_string(folder.error());
    EXPECT_EQ(*folder, fs::path(resolve(c.expected)));
}

const Case cases[] = {
    {"LocalAppDataWins", platform::local_app_data,
     {{"LOCALAPPDATA", "@local"}, {"XDG_DATA_HOME", "@xdg"}, {"HOME", "@home"}}, "@local"},
    {"EmptyLocalAppDataFallsToXdg", platform::local_app_data,
     {{"LOCALAPPDATA", ""}, {"XDG_DATA_HOME", "@xdg"}, {"HOME", "@home"}}, "@xdg"},
    {"RelativeXdgDataHomeIsIgnored", platform::local_app_data,
     {{"XDG_DATA_HOME", "relative/data"}, {"HOME", "@home"}}, "@home/.local/share"},
    {"LocalAppDataNowhere", platform::local_app_data, {{"HOME", ""}}, "",
     {"LOCALAPPDATA", "XDG_DATA_HOME", "HOME"}},
    {"AppDataWins", platform::app_data, {{"APPDATA", "@roaming"}, {"XDG_CONFIG_HOME", "@xdg"}}, "@roaming"},
    {"XdgConfigHome", platform::app_data, {{"XDG_CONFIG_HOME", "@xdg"}, {"HOME", "@home"}}, "@xdg"},
    {"ConfigBelowHome", platform::app_data, {{"HOME", "@home"}}, "@home/.config"},
    {"AppDataNowhere", platform::app_data, {}, "", {"APPDATA", "XDG_CONFIG_HOME", "HOME"}},
    {"HomeWins", platform::home, {{"USERPROFILE", "@profile"}, {"HOME", "@home"}}, "@home"},
    {"HomeFromUserProfile", platform::home, {{"USERPROFILE", "@profile"}}, "@profile"},
    {"HomeNowhere", platform::home, {}, "", {"HOME", "USERPROFILE"}},
    {"RuntimeDirFromXdg", platform::runtime_dir, {{"XDG_RUNTIME_DIR", "@run"}}, "@run"},
    {"TmpDir", platform::temp_dir, {{"TMPDIR", "@tmp"}}, "@tmp"},
    {"RelativeTmpDirIsIgnored", platform::temp_dir, {{"TMPDIR", "tmp"}}, "/tmp"},
};

INSTANTIATE_TEST_SUITE_P(Env, FolderLookup, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnownFolders, MissingFolderErrorNamesTheFolderAndEveryVariable)
{
    auto folder = platform::local_app_data();
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(platform::to_string(folder.error()),
              "no local application data folder: none of LOCALAPPDATA, XDG_DATA_HOME, HOME is set");
}

TEST_F(KnownFolders, RuntimeDirFallbackIsCreatedPrivateAndReused)
{
    env_.set("TMPDIR", temp_.path().string());
    auto expected = temp_.path() / ("marrowfin-" + std::to_string(::getuid()));
    ::mode_t old_umask = ::umask(0777);
    auto first = platform::runtime_dir();
    ::umask(old_umask);
    ASSERT_TRUE(first.has_value()) << platform::to_string(first.error());
    EXPECT_EQ(*first, expected);
    struct stat st {};
    ASSERT_EQ(::lstat(expected.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    auto again = platform::runtime_dir();
    ASSERT_TRUE(again.has_value()) << platform::to_string(again.error());
    EXPECT_EQ(*again, expected);
}

TEST_F(KnownFolders, RuntimeDirFallbackRefusesAnOpenFolderOrALink)
{
    env_.set("TMPDIR", temp_.path().string());
    auto path = temp_.path() / ("marrowfin-" + std::to_string(::getuid()));
    auto elsewhere = temp_.path() / "elsewhere";
    fs::create_directory(elsewhere);
    ::chmod(elsewhere.c_str(), 0700);

    fs::create_directory_symlink(elsewhere, path);
    auto linked = platform::runtime_dir();
    ASSERT_FALSE(linked.has_value());
    EXPECT_TRUE(std::holds_alternative<platform::UnsafeFolder>(linked.error())) << platform::to_string(linked.error());

    fs::remove(path);
    fs::create_directory(path);
    ::chmod(path.c_str(), 0755);
    auto open = platform::runtime_dir();
    ASSERT_FALSE(open.has_value());
    EXPECT_EQ(platform::to_string(open.error()),
              "refusing to use " + path.string() + ": other users have access to it");
}

} // namespace
