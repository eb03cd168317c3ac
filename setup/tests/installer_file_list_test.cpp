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

} // namespace
