#include "platform/known_folders.h"

#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const folder_variables[] = {"LOCALAPPDATA",    "APPDATA",        "USERPROFILE",     "HOME",  "XDG_DATA_HOME",
                                        "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"};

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
    // Whichever variable names a folder, a value that isn't an absolute path here (a Windows path, a relative one)
    // would depend on the working folder and leaves the lookup to the next one.
    {"RelativeLocalAppDataIsIgnored", platform::local_app_data,
     {{"LOCALAPPDATA", "C:\\Users\\x\\AppData\\Local"}, {"HOME", "@home"}}, "@home/.local/share"},
    {"RelativeAppDataIsIgnored", platform::app_data, {{"APPDATA", "roaming"}, {"HOME", "@home"}}, "@home/.config"},
    {"RelativeHomeIsIgnored", platform::home, {{"HOME", "home"}, {"USERPROFILE", "@profile"}}, "@profile"},
    {"RelativeHomeAndProfileFindNoHome", platform::home, {{"HOME", "home"}, {"USERPROFILE", "C:\\Users\\x"}}, "",
     {"HOME", "USERPROFILE"}},
    {"RelativeDataHomeAndHomeFindNoFolder", platform::local_app_data, {{"XDG_DATA_HOME", "data"}, {"HOME", "h"}}, "",
     {"LOCALAPPDATA", "XDG_DATA_HOME", "HOME"}},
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

// Without XDG_RUNTIME_DIR the runtime folder is one of the temporary folder's, in which every user may make entries.
class RuntimeFallback : public KnownFolders {
protected:
    RuntimeFallback()
    {
        fs::create_directory(tmp_);
        env_.set("TMPDIR", tmp_.string());
        env_.set("LOCALAPPDATA", (temp_.path() / "local").string());
    }
    // What the shared data folder records, without the line feed; empty when there is no record.
    std::string recorded() const
    {
        std::ifstream in(record_);
        std::string line;
        std::getline(in, line);
        return line;
    }
    // The folders of the temporary folder whose names start with `prefix`.
    std::vector<fs::path> made() const
    {
        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(tmp_))
            if (entry.path().filename().string().starts_with(prefix_))
                folders.push_back(entry.path());
        return folders;
    }
    const fs::path tmp_ = temp_.path() / "tmp";
    const fs::path record_ = temp_.path() / "local" / "tolvo" / "runtime-folder";
    const std::string prefix_ = "marrowfin-" + std::to_string(::getuid()) + "-";
};

TEST_F(RuntimeFallback, IsMadeFreshUnderANameNobodyGuessesAndFoundAgain)
{
    ::mode_t old_umask = ::umask(0777);
    auto first = platform::runtime_dir();
    ::umask(old_umask);
    ASSERT_TRUE(first.has_value()) << platform::to_string(first.error());
    EXPECT_EQ(first->parent_path(), tmp_);
    const std::string name = first->filename().string();
    EXPECT_TRUE(name.starts_with(prefix_) && name.size() == prefix_.size() + 6) << name;
    struct stat st {};
    ASSERT_EQ(::lstat(first->c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(recorded(), first->string());

    auto again = platform::runtime_dir();
    ASSERT_TRUE(again.has_value()) << platform::to_string(again.error());
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(made().size(), 1u);

    // Gone, as after a reboot: the next start makes another and records it.
    fs::remove(*first);
    auto after = platform::runtime_dir();
    ASSERT_TRUE(after.has_value()) << platform::to_string(after.error());
    EXPECT_NE(*after, *first);
    EXPECT_EQ(recorded(), after->string());
}

// Whatever stands at the recorded name or in the record, only a folder this start may trust is used; anything
// else gives way to a fresh folder, recorded in its place, and no start is stopped.
TEST_F(RuntimeFallback, AnythingButOurOwnFolderAtTheRecordedNameGivesAFreshOne)
{
    const fs::path elsewhere = temp_.path() / "elsewhere";
    fs::create_directory(elsewhere);
    fs::permissions(elsewhere, fs::perms::owner_all, fs::perm_options::replace);
    struct Case {
        const char* name;
        // Spoils the folder the record names, or the record itself.
        std::function<void(const fs::path& folder, const fs::path& record)> spoil;
    };
    const Case cases[] = {
        {"ALinkToAPrivateFolder",
         [&](const fs::path& folder, const fs::path&) {
             fs::remove(folder);
             fs::create_directory_symlink(elsewhere, folder);
         }},
        {"AFolderOpenToOthers", [](const fs::path& folder, const fs::path&) { ::chmod(folder.c_str(), 0755); }},
        {"AFile",
         [](const fs::path& folder, const fs::path&) {
             fs::remove(folder);
             std::ofstream(folder) << "x";
         }},
        {"ARecordOfAPrivateFolderElsewhere",
         [&](const fs::path&, const fs::path& record) { std::ofstream(record) << elsewhere.string() << "\n"; }},
        {"ARecordOfTheFixedNameOfEarlierStarts",
         [&](const fs::path&, const fs::path& record) {
             const fs::path fixed = tmp_ / ("marrowfin-" + std::to_string(::getuid()));
             fs::create_directory(fixed);
             fs::permissions(fixed, fs::perms::owner_all, fs::perm_options::replace);
             std::ofstream(record) << fixed.string() << "\n";
         }},
        {"ARecordThatIsAPipe",
         [](const fs::path&, const fs::path& record) {
             fs::remove(record);
             ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
         }},
        {"ARecordPastItsLimit",
         [](const fs::path& folder, const fs::path& record) {
             std::ofstream(record) << folder.string() << std::string(5000, '/') << "\n";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = platform::runtime_dir();
        ASSERT_TRUE(before.has_value()) << platform::to_string(before.error());
        c.spoil(*before, record_);
        auto after = platform::runtime_dir();
        ASSERT_TRUE(after.has_value()) << platform::to_string(after.error());
        EXPECT_NE(*after, *before);
        EXPECT_NE(*after, elsewhere);
        EXPECT_EQ(after->parent_path(), tmp_);
        EXPECT_TRUE(after->filename().string().starts_with(prefix_));
        EXPECT_EQ(recorded(), after->string());
        auto again = platform::runtime_dir();
        ASSERT_TRUE(again.has_value()) << platform::to_string(again.error());
        EXPECT_EQ(*again, *after);
    }
}

// Another local user who makes a folder first, at the name earlier starts used or at the one recorded, stops no
// start. Another user's folder can only be made by root.
TEST_F(RuntimeFallback, AnotherUsersFolderStopsNoStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a folder of another user takes root";
    constexpr ::uid_t nobody = 65534;
    const fs::path fixed = tmp_ / ("marrowfin-" + std::to_string(::getuid()));
    fs::create_directory(fixed);
    ::chmod(fixed.c_str(), 0700);
    ASSERT_EQ(::chown(fixed.c_str(), nobody, nobody), 0);
    auto first = platform::runtime_dir();
    ASSERT_TRUE(first.has_value()) << platform::to_string(first.error());
    EXPECT_NE(*first, fixed);

    // The recorded folder gone and made again by another user, who can read the record.
    fs::remove(*first);
    fs::create_directory(*first);
    ::chmod(first->c_str(), 0700);
    ASSERT_EQ(::chown(first->c_str(), nobody, nobody), 0);
    auto second = platform::runtime_dir();
    ASSERT_TRUE(second.has_value()) << platform::to_string(second.error());
    EXPECT_NE(*second, *first);
    EXPECT_EQ(recorded(), second->string());
}

// Starts at once all find one folder: each would otherwise make and record one of its own, and a second launcher
// would not find the first.
TEST_F(RuntimeFallback, StartsAtOnceAllFindOneFolder)
{
    constexpr int starts = 8;
    std::vector<std::optional<fs::path>> found(starts);
    std::vector<std::thread> threads;
    for (int i = 0; i < starts; ++i)
        threads.emplace_back([&found, i] {
            auto folder = platform::runtime_dir();
            if (folder)
                found[i] = *folder;
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto& folder : found) {
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(*folder, *found[0]);
    }
    EXPECT_EQ(made().size(), 1u);
}

// What is truly wrong is still refused: a temporary folder in which others may rename what it holds, and no
// folder of the user's own to record the name in.
TEST_F(RuntimeFallback, RefusesAnOpenTemporaryFolderAndHavingNoDataFolder)
{
    ::chmod(tmp_.c_str(), 0777);
    auto open = platform::runtime_dir();
    ASSERT_FALSE(open.has_value());
    EXPECT_EQ(platform::to_string(open.error()),
              "refusing to use " + tmp_.string() + ": other users may rename what it holds");
    EXPECT_TRUE(made().empty());

    ::chmod(tmp_.c_str(), 0700);
    env_.unset("LOCALAPPDATA");
    auto homeless = platform::runtime_dir();
    ASSERT_FALSE(homeless.has_value());
    EXPECT_EQ(platform::to_string(homeless.error()), "no runtime folder: none of XDG_RUNTIME_DIR, LOCALAPPDATA, "
                                                     "USERPROFILE, XDG_STATE_HOME, HOME is set");
}

// The data folder's states that take no writes, each made in a mount namespace of a child process of its own.
enum class Unwritable { read_only, read_only_with_a_record, read_only_with_the_name_taken, full };

struct UnwritableCase {
    const char* name;
    Unwritable state;
};

void PrintTo(const UnwritableCase& c, std::ostream* out)
{
    *out << c.name;
}

class RuntimeFallbackUnwritable : public RuntimeFallback, public ::testing::WithParamInterface<UnwritableCase> {};

// Mounts `data` as the case has it, in this process's own mount namespace; false when the system allows none.
bool make_unwritable(const fs::path& data, Unwritable state)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    if (state == Unwritable::full) {
        if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
            return false;
        std::ofstream filler(data / "filler");
        const std::string block(4096, '\0');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
        return true;
    }
    return ::mount(data.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, data.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// A data folder on a read-only file system or a full disk keeps no record, and no start is stopped for it: the
// recorded folder is used while it is good, else one of a name every start knows, so that a later start finds the
// same folder; where another user took that name, a fresh one of ours alone.
TEST_P(RuntimeFallbackUnwritable, AnUnwritableDataFolderStopsNoStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a folder read-only for its owner takes a mount, which needs root here";
    const fs::path data = record_.parent_path();
    fs::create_directories(data);
    std::optional<fs::path> recorded_folder;
    const fs::path known = tmp_ / (prefix_ + "unrecorded");
    if (GetParam().state == Unwritable::read_only_with_the_name_taken) {
        fs::create_directory(known);
        ASSERT_EQ(::chown(known.c_str(), 65534, 65534), 0);
    }
    if (GetParam().state == Unwritable::read_only_with_a_record) {
        auto earlier = platform::runtime_dir();
        ASSERT_TRUE(earlier.has_value()) << platform::to_string(earlier.error());
        recorded_folder = *earlier;
    }
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        if (!make_unwritable(data, GetParam().state))
            ::_exit(77);
        std::string said;
        // Two starts on the unwritable folder, one after the other.
        for (int start = 0; start < 2; ++start) {
            auto folder = platform::runtime_dir();
            said += (folder ? folder->string() : "failed: " + platform::to_string(folder.error())) + "\n";
        }
        [[maybe_unused]] ssize_t written = ::write(report[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, std::size_t(got));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "this system gives no mount namespace";
    const fs::path folder(said.substr(0, said.find('\n')));
    const fs::path later(said.substr(said.find('\n') + 1, said.size() - said.find('\n') - 2));
    if (GetParam().state == Unwritable::read_only_with_the_name_taken) {
        EXPECT_NE(folder, known) << said;
        EXPECT_NE(later, folder) << "each start runs on a folder of its own";
    } else {
        EXPECT_EQ(later, folder) << "the later start finds the first one's folder";
    }
    if (GetParam().state == Unwritable::read_only || GetParam().state == Unwritable::full) {
        EXPECT_EQ(folder, known) << said;
    }
    EXPECT_EQ(folder.parent_path(), tmp_) << said;
    EXPECT_TRUE(folder.filename().string().starts_with(prefix_)) << said;
    if (recorded_folder) {
        EXPECT_EQ(folder, *recorded_folder);
    }
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << said;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

const UnwritableCase unwritable_cases[] = {
    {"ReadOnly", Unwritable::read_only},
    {"ReadOnlyWithARecord", Unwritable::read_only_with_a_record},
    {"ReadOnlyWithTheNameAnotherUserTook", Unwritable::read_only_with_the_name_taken},
    {"Full", Unwritable::full},
};

INSTANTIATE_TEST_SUITE_P(States, RuntimeFallbackUnwritable, ::testing::ValuesIn(unwritable_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct UserDirsCase {
    const char* name;
    // The lines of HOME/.config/user-dirs.dirs; no file when empty.
    std::string file;
    // XDG_DESKTOP_DIR in the environment, when set.
    std::optional<std::string> variable;
    // Below HOME unless absolute.
    std::string desktop;
};

TEST_F(KnownFolders, TheDesktopIsTheOneTheUsersFolderNamesGive)
{
    const UserDirsCase cases[] = {
        {"NoFile", "", std::nullopt, "Desktop"},
        {"BelowHome", "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                      "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
         std::nullopt, "Schreibtisch"},
        {"Absolute", "XDG_DESKTOP_DIR=\"/srv/desk\"\n", std::nullopt, "/srv/desk"},
        {"HomeItself", "XDG_DESKTOP_DIR=\"$HOME/\"\n", std::nullopt, ""},
        {"AnotherForm", "XDG_DESKTOP_DIR=\"Desktop2\"\n", std::nullopt, "Desktop"},
        {"Unquoted", "XDG_DESKTOP_DIR=$HOME/Elsewhere\n", std::nullopt, "Desktop"},
        {"TheVariableWins", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/var/desk", "/var/desk"},
    };
    fs::path home = temp_.path() / "home";
    env_.set("HOME", home.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(home);
        fs::create_directories(home / ".config");
        if (!c.file.empty())
            std::ofstream(home / ".config" / "user-dirs.dirs") << c.file;
        if (c.variable)
            env_.set("XDG_DESKTOP_DIR", *c.variable);
        else
            env_.unset("XDG_DESKTOP_DIR");
        auto desktop = platform::desktop();
        ASSERT_TRUE(desktop.has_value()) << platform::to_string(desktop.error());
        fs::path expected = c.desktop.empty() ? home : home / c.desktop;
        EXPECT_EQ(*desktop, c.desktop.starts_with("/") ? fs::path(c.desktop) : expected);
    }

    // A file longer than any list of folder names is not read.
    env_.unset("XDG_DESKTOP_DIR");
    std::string long_file = "XDG_DESKTOP_DIR=\"$HOME/Big\"\n";
    long_file.resize(65'537, '#');
    std::ofstream(home / ".config" / "user-dirs.dirs") << long_file;
    EXPECT_EQ(platform::desktop().value(), home / "Desktop");
    long_file.resize(65'536);
    std::ofstream(home / ".config" / "user-dirs.dirs") << long_file;
    EXPECT_EQ(platform::desktop().value(), home / "Big");

    // The file is read where XDG_CONFIG_HOME says, and names the other folders too.
    env_.unset("XDG_DESKTOP_DIR").set("XDG_CONFIG_HOME", (temp_.path() / "config").string());
    fs::create_directories(temp_.path() / "config");
    std::ofstream(temp_.path() / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Hämtningar\"\n";
    EXPECT_EQ(platform::xdg_user_dir("XDG_DOWNLOAD_DIR"), home / "Hämtningar");
    EXPECT_EQ(platform::xdg_user_dir("XDG_DESKTOP_DIR"), std::nullopt);
    EXPECT_EQ(platform::desktop().value(), home / "Desktop");
}

// What may already stand at a private folder's name, or around it, and whether it is taken as it is.
struct PrivateCase {
    const char* name;
    // Makes what stands at `path` (whose holder is a fresh folder of the test's) before the call.
    std::function<void(const fs::path& path)> plant;
    // Empty when private_folder takes the folder; else the UnsafeFolder text's reason.
    std::string refused;
    // Only root can give a folder to another user.
    bool needs_root = false;
};

void make_folder(const fs::path& path, ::mode_t mode, ::uid_t owner = ::getuid())
{
    fs::create_directory(path);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_EQ(::lchown(path.c_str(), owner, static_cast<::gid_t>(-1)), 0);
}

constexpr ::uid_t nobody = 65534;

const PrivateCase private_cases[] = {
    {"Missing", [](const fs::path&) {}, ""},
    {"OwnAndClosed", [](const fs::path& path) { make_folder(path, 0700); }, ""},
    {"OwnButOpen", [](const fs::path& path) { make_folder(path, 0777); }, "other users have access to it"},
    {"AnotherUsers", [](const fs::path& path) { make_folder(path, 0700, nobody); }, "it belongs to another user",
     true},
    {"ALinkToAnOwnClosedFolder",
     [](const fs::path& path) {
         make_folder(path.parent_path() / "elsewhere", 0700);
         fs::create_directory_symlink(path.parent_path() / "elsewhere", path);
     },
     "it is not a folder"},
    {"AFile", [](const fs::path& path) { std::ofstream(path) << "x"; }, "it is not a folder"},
    {"InAFolderOthersMayWriteIn", [](const fs::path& path) { ::chmod(path.parent_path().c_str(), 0777); },
     "other users may rename what it holds"},
    {"InAnotherUsersFolder",
     [](const fs::path& path) { ASSERT_EQ(::chown(path.parent_path().c_str(), nobody, -1), 0); },
     "it belongs to another user", true},
    {"InAStickyFolderOpenToAll", [](const fs::path& path) { ::chmod(path.parent_path().c_str(), 01777); }, ""},
};

TEST_F(KnownFolders, APrivateFolderIsTakenOnlyWhenItIsAClosedFolderOfThisUsersInAFolderOthersCannotRearrange)
{
    for (const auto& c : private_cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_root && ::geteuid() != 0)
            continue;
        fs::path holder = temp_.path() / c.name;
        make_folder(holder, 0755);
        fs::path path = holder / "private";
        c.plant(path);
        auto before = fs::symlink_status(path).type();
        ::mode_t old_umask = ::umask(0777);
        auto taken = platform::private_folder(path);
        ::umask(old_umask);
        if (c.refused.empty()) {
            ASSERT_TRUE(taken.has_value()) << platform::to_string(taken.error());
            EXPECT_EQ(*taken, path);
            struct stat st {};
            ASSERT_EQ(::lstat(path.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0700u);
        } else {
            ASSERT_FALSE(taken.has_value());
            const auto* unsafe = std::get_if<platform::UnsafeFolder>(&taken.error());
            ASSERT_NE(unsafe, nullptr) << platform::to_string(taken.error());
            EXPECT_EQ(unsafe->reason, c.refused);
            EXPECT_EQ(fs::symlink_status(path).type(), before) << "nothing is made or changed";
        }
        // A fresh folder is never one that stood there already, whatever it is.
        if (fs::symlink_status(path).type() != fs::file_type::not_found) {
            auto fresh = platform::new_private_folder(path);
            ASSERT_FALSE(fresh.has_value());
            const auto* io = std::get_if<base::IoError>(&fresh.error());
            ASSERT_NE(io, nullptr) << platform::to_string(fresh.error());
            EXPECT_EQ(io->code, std::errc::file_exists);
        }
    }
}

TEST_F(KnownFolders, ANewPrivateFolderIsMadeClosedWhereNothingWas)
{
    fs::path path = temp_.path() / "work";
    ::mode_t old_umask = ::umask(0777);
    auto made = platform::new_private_folder(path);
    ::umask(old_umask);
    ASSERT_TRUE(made.has_value()) << platform::to_string(made.error());
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());

    ASSERT_EQ(::chmod(temp_.path().c_str(), 0777), 0);
    auto open_holder = platform::new_private_folder(temp_.path() / "other");
    ASSERT_FALSE(open_holder.has_value());
    EXPECT_TRUE(std::holds_alternative<platform::UnsafeFolder>(open_holder.error()));
    EXPECT_FALSE(fs::exists(temp_.path() / "other"));
    ::chmod(temp_.path().c_str(), 0700);
}

} // namespace
