/*
 * Checks which data root a sub-folder is used from after an upgrade, and whether its content was
 * moved there. The table test builds an old and a new root in a temporary folder, runs the
 * decision for "matches" and then looks at both the returned root and the files on disk. Two
 * further tests cover the decision for all sub-folders at once and the process check that tells
 * whether the earlier launcher still runs. Old data must be either moved whole or left where it
 * was, and content in the new folder must survive.
 */
#include "desktop/data_move/carry_over.h"

#include "platform/tests/temp_folder.h"

#include "base/file.h"

#include <gtest/gtest.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;

// How a sub-folder looks before the carry-over: in the old root and in the new one.
enum class Old { missing, with_file };
enum class New { missing, empty, with_file, plain_file };
enum class Answer { new_root, old_root };

struct Case {
    const char* name;
    bool old_running;
    Old old_state;
    New new_state;
    Answer answer;
    bool moved; // the old folder's file is now in the new folder and the old folder is gone
    // Has a default so that only the row that needs it names it. It belongs with New::missing,
    // since no sub-folder can be made below a plain file.
    bool new_root_is_file = false;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(base::write_file_atomic(file, text, ".tmp").has_value());
}

class CarryOver : public ::testing::TestWithParam<Case> {};

TEST_P(CarryOver, MovesOnlyWhenItIsSafe)
{
    const Case& c = GetParam();
    platform::testing::TempFolder temp;
    // Both roots share one temporary folder. Neither exists yet; the steps below create just what
    // the row asks for.
    data_move::Context context{c.old_running, temp.path() / "old.app", temp.path() / "new.app"};
    if (c.old_state == Old::with_file)
        write(context.old_root / "matches" / "index.json", "old");
    if (c.new_root_is_file)
        write(context.new_root, "not a folder");
    switch (c.new_state) {
    case New::missing:
        break;
    case New::empty:
        fs::create_directories(context.new_root / "matches");
        break;
    case New::with_file:
        write(context.new_root / "matches" / "index.json", "new");
        break;
    case New::plain_file:
        // A file sits where the folder should go, so renaming the old folder onto it fails.
        write(context.new_root / "matches", "a file");
        break;
    }

    // The answer is the root to use, not the sub-folder in it.
    fs::path answer = data_move::carry_over_folder(context, "matches");
    EXPECT_EQ(answer, c.answer == Answer::new_root ? context.new_root : context.old_root);
    if (c.moved) {
        EXPECT_EQ(base::read_file(context.new_root / "matches" / "index.json", test_file_limit).value_or(""), "old");
        EXPECT_FALSE(fs::exists(context.old_root / "matches"));
    } else if (c.old_state == Old::with_file) {
        // Applies to the rows where the old folder is kept, including those in which the move was
        // tried and failed.
        EXPECT_EQ(base::read_file(context.old_root / "matches" / "index.json", test_file_limit).value_or(""), "old")
            << "old data left where it was";
    }
    // Compared by content, because a move that replaced the file would leave one of the same name.
    if (c.new_state == New::with_file) {
        EXPECT_EQ(base::read_file(context.new_root / "matches" / "index.json", test_file_limit).value_or(""), "new");
    }
}

// Together the rows fix an order of precedence. Content in the new folder wins even while the old
// launcher runs; with nothing in the old folder the new root is used; a running old launcher keeps
// the old root; otherwise the folder is moved, and a failed move falls back to the old root.
const Case cases[] = {
    {"NothingOld", false, Old::missing, New::missing, Answer::new_root, false},
    {"OldMovedIntoMissingNew", false, Old::with_file, New::missing, Answer::new_root, true},
    {"EmptyNewMakesWay", false, Old::with_file, New::empty, Answer::new_root, true},
    {"NewWithContentWins", false, Old::with_file, New::with_file, Answer::new_root, false},
    {"RunningOldIsReadInPlace", true, Old::with_file, New::missing, Answer::old_root, false},
    {"RunningOldWithEmptyNew", true, Old::with_file, New::empty, Answer::old_root, false},
    {"RunningOldButNewHasContent", true, Old::with_file, New::with_file, Answer::new_root, false},
    {"RunningOldWithoutOldFolder", true, Old::missing, New::empty, Answer::new_root, false},
    {"NewRootCannotBeCreated", false, Old::with_file, New::missing, Answer::old_root, false, true},
    {"RenameFailsOverAFile", false, Old::with_file, New::plain_file, Answer::old_root, false},
};

// The row names become part of the test names, where Google Test accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CarryOver, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CarryOverAll, EachSubFolderIsDecidedOnItsOwn)
{
    platform::testing::TempFolder temp;
    fs::path old_root = temp.path() / "old.app";
    fs::path new_root = temp.path() / "new.app";
    write(old_root / "matches" / "a", "1");
    write(old_root / "editor" / "b", "2");
    write(new_root / "editor" / "c", "3");
    // The old root is given by name alone and is looked up beside the new one. "matches" exists
    // only in the old root and moves, "editor" has content in both and stays apart, and the game
    // cache exists in neither, which gives the new root.
    auto folders = data_move::carry_over_from_sibling(new_root, "old.app");
    EXPECT_EQ(folders.matches, new_root);
    EXPECT_EQ(folders.game_cache, new_root);
    EXPECT_EQ(folders.editor, new_root);
    EXPECT_TRUE(fs::exists(new_root / "matches" / "a"));
    EXPECT_TRUE(fs::exists(old_root / "editor" / "b")) << "the new editor folder had content";

    // A second start finds nothing left to move.
    auto again = data_move::carry_over({false, old_root, new_root});
    EXPECT_EQ(again.matches, new_root);
}

TEST(OldLauncherRunning, CountsOnlyTheSameUsersEarlierLauncher)
{
    using platform::ProcessInfo;
    // The process list also holds this process, and its entry tells which user counts as the same.
    const pid_t own = 100;
    auto process = [](pid_t pid, std::string name, std::optional<uid_t> uid, bool zombie = false) {
        ProcessInfo info;
        info.pid = pid;
        info.name = name;
        info.uid = uid;
        info.zombie = zombie;
        return info;
    };
    struct Case {
        const char* name;
        std::vector<ProcessInfo> others;
        bool running;
    };
    // The name must match exactly, letter case included, once a final ".exe" is dropped. A process
    // whose user is unknown is not taken for the same user's.
    const Case cases[] = {
        {"none", {process(7, "bash", 1000)}, false},
        {"earlier launcher", {process(7, "quarro", 1000)}, true},
        {"earlier launcher long name", {process(7, "quarro-launcher", 1000)}, true},
        {"final .exe dropped", {process(7, "quarro-launcher.exe", 1000)}, true},
        {"letter case counts", {process(7, "Quarro", 1000)}, false},
        {".EXE is not dropped", {process(7, "quarro.EXE", 1000)}, false},
        {"another user", {process(7, "quarro", 1001)}, false},
        {"unknown user", {process(7, "quarro", std::nullopt)}, false},
        {"zombie", {process(7, "quarro", 1000, true)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ProcessInfo> all = c.others;
        // The own entry bears a matching name and user, so the rows that expect false also prove
        // that a launcher does not count itself.
        all.push_back(process(own, "quarro", 1000));
        EXPECT_EQ(data_move::old_launcher_running(all, own), c.running);
    }
    // Without the own process in the list, the user is not known and every user's process counts.
    EXPECT_TRUE(data_move::old_launcher_running(std::vector{process(7, "quarro", 1001)}, own));
}

} // namespace
