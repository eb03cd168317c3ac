// The launcher's uninstaller over a list of installed files that a damaged or hostile setup replaced: a pipe (whose
// plain open waits for a writer), a link to an endless device or a list longer than any install writes is not read.
// The uninstaller says so, removes only its own files and ends.
#include "launcher-installer/bundle.h"
#include "launcher-installer/installer.h"

#include "setup-core/tests/setup_home.h"
#include "test-support/planted_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(InstallerFileList, AListThatIsNoSmallRegularFileIsNotReadAndTheUninstallEnds)
{
    setup::testing::SetupHome home;
    const fs::path folder = home.default_folder();
    const fs::path list = folder / "uninstall.dat";
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* said;
    };
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0); }, "not a regular file"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", list); }, "not a regular file"},
        {"longer than any install writes", [&] {
             std::ofstream(list, std::ios::binary) << "kept.txt\n";
             fs::resize_file(list, launcher_installer::file_list_limit + 1);
         }, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "kept.txt") << "the player's";
        c.plant();
        int code = -1;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(test_support::returns_without_waiting(list, [&] {
            code = launcher_installer::run(launcher_installer::present_brand, folder / "uninstall",
                                           {"/S", "_?=" + folder.string()});
        }));
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, launcher_installer::exit_ok) << said;
        EXPECT_NE(said.find("launcher installer: the list of installed files is not read, so only the installer's own "
                            "files are removed: could not "),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_TRUE(fs::exists(folder / "kept.txt"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(list)));
    }
}

// An entry of the launcher's files whose name climbs out of the install folder, or names a place of its own, is
// refused before anything of it is written, and the install fails saying so.
TEST(InstallerFiles, AnEntryThatLeavesTheInstallFolderIsRefusedAndNothingIsWrittenOutside)
{
    setup::testing::SetupHome home;
    const fs::path folder = home.root() / "install" / "tolvo";
    const fs::path outside = home.root() / "outside";
    const fs::path self = home.root() / "installer";
    for (const std::string& name : {std::string("../outside"), std::string("a/../../../outside"), outside.string()}) {
        SCOPED_TRACE(name);
        fs::remove_all(folder);
        fs::remove(outside);
        const std::string archive = setup::testing::tar_gz({{"tolvo", "#!/bin/sh\n", true}, {name, "planted"}});
        std::ofstream(self, std::ios::binary) << launcher_installer::make_bundle("program", archive, {"1.0.0", "tolvo"});
        ::testing::internal::CaptureStderr();
        const int code =
            launcher_installer::run(launcher_installer::present_brand, self, {"/S", "/D=" + folder.string()});
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, launcher_installer::exit_failed) << said;
        EXPECT_NE(said.find("the launcher files hold an entry that cannot be placed"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(outside));
    }
}

// A list of installed files that a damaged or hostile setup rewrote names places outside the install folder: by
// climbing out, by an absolute path, or through a link the folder holds. The uninstall removes none of them, says so,
// and still removes the listed files that lie inside.
TEST(InstallerFileList, AListedPathOutsideTheInstallFolderIsNotRemoved)
{
    setup::testing::SetupHome home;
    const fs::path folder = home.default_folder();
    const fs::path outside = home.root() / "outside";
    fs::create_directories(folder);
    fs::create_directories(outside / "empty");
    std::ofstream(outside / "victim.txt") << "the player's";
    std::ofstream(folder / "inside.txt") << "ours";
    fs::create_directory_symlink(outside, folder / "linked");
    // Climbing from the folder to the very file, so that only the refusal of the name keeps it.
    const std::string climb = fs::relative(outside, folder).generic_string();
    const std::string lines[] = {climb + "/victim.txt", "a/../../outside/victim.txt", (outside / "victim.txt").string(),
                                 "linked/victim.txt",   climb + "/empty/",            "linked/empty/",
                                 "inside.txt"};
    std::string list;
    for (const std::string& line : lines)
        list += line + "\n";
    std::ofstream(folder / "uninstall.dat", std::ios::binary) << list;

    ::testing::internal::CaptureStderr();
    const int code =
        launcher_installer::run(launcher_installer::present_brand, folder / "uninstall", {"/S", "_?=" + folder.string()});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, launcher_installer::exit_ok) << said;
    EXPECT_TRUE(fs::exists(outside / "victim.txt")) << said;
    EXPECT_TRUE(fs::exists(outside / "empty")) << said;
    EXPECT_FALSE(fs::exists(folder / "inside.txt")) << said;
    EXPECT_NE(said.find("launcher installer: the list of installed files names a place outside the install folder, "
                        "which is left alone: " + climb + "/victim.txt"),
              std::string::npos)
        << said;
}

// An install over an earlier one lists again what the earlier list named and this version does not carry, so that the
// uninstall still takes it away; a line of that list naming a place outside the folder is not listed again.
TEST(InstallerFileList, AnEarlierListedPathOutsideTheInstallFolderIsNotListedAgain)
{
    setup::testing::SetupHome home;
    const fs::path folder = home.root() / "install" / "tolvo";
    const fs::path outside = home.root() / "outside";
    const fs::path self = home.root() / "installer";
    fs::create_directories(folder);
    fs::create_directories(outside);
    std::ofstream(outside / "victim.txt") << "the player's";
    std::ofstream(folder / "dropped.txt") << "an earlier version's";
    fs::create_directory_symlink(outside, folder / "linked");
    std::ofstream(folder / "uninstall.dat", std::ios::binary)
        << "../outside/victim.txt\n" << (outside / "victim.txt").string() << "\nlinked/victim.txt\ndropped.txt\n";
    const std::string archive = setup::testing::tar_gz({{"tolvo", "#!/bin/sh\n", true}});
    std::ofstream(self, std::ios::binary) << launcher_installer::make_bundle("program", archive, {"1.0.0", "tolvo"});
    ::testing::internal::CaptureStderr();
    const int code = launcher_installer::run(launcher_installer::present_brand, self, {"/S", "/D=" + folder.string()});
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, launcher_installer::exit_ok) << said;
    std::ifstream list(folder / "uninstall.dat", std::ios::binary);
    const std::string listed((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    EXPECT_EQ(listed, "tolvo\ndropped.txt\n");
}

// A folder given as a relative path would be taken from wherever the program was started: the install writes nothing
// and the uninstall removes nothing there.
TEST(InstallerFileList, AFolderGivenAsARelativePathIsRefused)
{
    setup::testing::SetupHome home;
    const fs::path folder = home.default_folder();
    const fs::path self = home.root() / "installer";
    const std::string relative = fs::relative(folder, fs::current_path()).string();
    std::ofstream(self, std::ios::binary) << launcher_installer::make_bundle(
        "program", setup::testing::tar_gz({{"tolvo", "#!/bin/sh\n", true}}), {"1.0.0", "tolvo"});
    ::testing::internal::CaptureStderr();
    const int install = launcher_installer::run(launcher_installer::present_brand, self, {"/S", "/D=" + relative});
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(install, launcher_installer::exit_usage) << said;
    EXPECT_FALSE(fs::exists(folder));

    fs::create_directories(folder);
    std::ofstream(folder / "kept.txt") << "ours";
    std::ofstream(folder / "uninstall.dat", std::ios::binary) << "kept.txt\n";
    ::testing::internal::CaptureStderr();
    const int uninstall =
        launcher_installer::run(launcher_installer::present_brand, folder / "uninstall", {"/S", "_?=" + relative});
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(uninstall, launcher_installer::exit_usage) << said;
    EXPECT_TRUE(fs::exists(folder / "kept.txt"));
    EXPECT_TRUE(fs::exists(folder / "uninstall.dat"));
}

// On the install's last uninstall an "editor" folder that does not hold the editor is not known to be ours: it stays.
TEST(InstallerFileList, TheLastUninstallLeavesAnEditorFolderWithoutTheEditor)
{
    setup::testing::SetupHome home;
    const fs::path folder = home.default_folder();
    fs::create_directories(folder / "editor");
    std::ofstream(folder / "editor" / "notes.txt") << "the player's";
    std::ofstream(folder / "uninstall.dat", std::ios::binary) << "";
    ::testing::internal::CaptureStderr();
    const int last = launcher_installer::run(launcher_installer::present_brand, folder / "uninstall", {"/S"});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(last, launcher_installer::exit_ok) << said;
    EXPECT_TRUE(fs::exists(folder / "editor" / "notes.txt")) << said;
}

} // namespace
