// The CS2 folder the editor takes from the launcher's setup file.
#include "tolvo-editor/services/files/launcher_setup.h"

#include "platform/tests/temp_folder.h"

#include "test-support/planted_files.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>

namespace {

using editor::settings::launcher_cs2_folder;

TEST(LauncherSetup, TheFolderOfTheSetupFile)
{
    // `text` is the whole content of a setup file, and an empty `folder` means that no folder is
    // taken. The function gives no cause, so a row can't tell a wrong version from broken JSON;
    // `name` is what tells the rows apart when one fails.
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::filesystem::path> folder;
    };
    // The version has to be the number 1: left out, 2 or "1" in quotes all lose a folder that is
    // otherwise well written. The "not JSON" row lacks just its last closing brace. Among the
    // later rows, port 27015 keeps "/g" while 65536, one past the highest port of 65535, loses it
    // although the folder itself is fine. A null `server` counts as none at all, but an empty
    // object fails for want of a kind.
    const Case cases[] = {
        {"folder", R"({"version": 1, "cs2": {"root": "/games/cs2"}, "server": {"kind": "local"}, "done": true})",
         "/games/cs2"},
        {"written twice, the later counts", R"({"version": 1, "cs2": {"root": "/a"}, "cs2": {"root": "/b"}})", "/b"},
        {"no cs2", R"({"version": 1, "later": true})", std::nullopt},
        {"cs2 null", R"({"version": 1, "cs2": null})", std::nullopt},
        {"root not text", R"({"version": 1, "cs2": {"root": 7}})", std::nullopt},
        {"root empty", R"({"version": 1, "cs2": {"root": ""}})", std::nullopt},
        {"cs2 not an object", R"({"version": 1, "cs2": "/games/cs2"})", std::nullopt},
        {"no version", R"({"cs2": {"root": "/games/cs2"}})", std::nullopt},
        {"version 2", R"({"version": 2, "cs2": {"root": "/games/cs2"}})", std::nullopt},
        {"version as text", R"({"version": "1", "cs2": {"root": "/games/cs2"}})", std::nullopt},
        {"not an object", R"([1])", std::nullopt},
        {"not JSON", R"({"version": 1, "cs2": {"root": "/games/cs2"})", std::nullopt},
        {"empty", "", std::nullopt},
        // The file is all or nothing: one member the launcher could not have written makes it count as absent.
        {"remote server", R"({"version": 1, "cs2": {"root": "/g"}, "server": {"kind": "remote", "host": "h", "port": 27015}})", "/g"},
        {"local without autostart", R"({"version": 1, "cs2": {"root": "/g"}, "server": {"kind": "local"}})", "/g"},
        {"server null", R"({"version": 1, "cs2": {"root": "/g"}, "server": null, "later": false})", "/g"},
        {"port out of range", R"({"version": 1, "cs2": {"root": "/g"}, "server": {"kind": "remote", "host": "h", "port": 65536}})", std::nullopt},
        {"remote without host", R"({"version": 1, "cs2": {"root": "/g"}, "server": {"kind": "remote", "port": 1}})", std::nullopt},
        {"autostart not a bool", R"({"version": 1, "cs2": {"root": "/g"}, "server": {"kind": "local", "autostart": 1}})", std::nullopt},
        {"unknown kind", R"({"version": 1, "cs2": {"root": "/g"}, "server": {"kind": "cloud"}})", std::nullopt},
        {"server without kind", R"({"version": 1, "cs2": {"root": "/g"}, "server": {}})", std::nullopt},
        {"later not a bool", R"({"version": 1, "cs2": {"root": "/g"}, "later": "yes"})", std::nullopt},
        {"done not a bool", R"({"version": 1, "cs2": {"root": "/g"}, "done": 1})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional equals only another empty one, so the "root empty" row would fail if
        // the result were a path of no characters instead of no folder.
        EXPECT_EQ(launcher_cs2_folder(c.text), c.folder);
    }
}

TEST(LauncherSetup, TheFileIsTheChannels)
{
    // The channel is part of the file name, so the setups of two channels lie side by side in one
    // data folder.
    EXPECT_EQ(editor::settings::launcher_setup_path("/data/tolvo", editor::Channel::nightly),
              std::filesystem::path("/data/tolvo/setup-nightly.json"));
    EXPECT_EQ(editor::settings::launcher_setup_path("/data/tolvo", editor::Channel::dev),
              std::filesystem::path("/data/tolvo/setup-dev.json"));
    // A file that isn't there gives an empty result and no exception, which would fail the test.
    EXPECT_FALSE(editor::settings::read_launcher_cs2_folder("/nonexistent/setup-nightly.json"));
}

// A pipe, a link to an endless device or a file longer than any the launcher writes: no folder, at once and with
// little memory; one at the limit is read.
TEST(LauncherSetup, WhatIsNoSetupFileNamesNoFolder)
{
    WEIGHS_MEMORY();
    platform::testing::TempFolder temp;
    const auto file = temp.path() / "setup-nightly.json";
    // This text does name a folder, so a planted file that holds it has to be refused for its kind
    // or its length, not for its content.
    const std::string good = R"({"version": 1, "cs2": {"root": "/games/cs2"}})";
    for (const auto& planted : test_support::planted_files()) {
        SCOPED_TRACE(planted.name);
        planted.plant(file, editor::settings::launcher_setup_limit, good);
        // The peak is reset after planting, so that memory used to plant the file isn't counted
        // against the read.
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        // Starts with a folder in it, so the empty value expected below can only come from the
        // read having run and assigned its result.
        std::optional<std::filesystem::path> folder = "/unchanged";
        EXPECT_TRUE(test_support::returns_without_waiting(
            file, [&] { folder = editor::settings::read_launcher_cs2_folder(file); }));
        EXPECT_LT(test_support::peak_kib() - before, 8 * 1024) << "KiB taken";
        EXPECT_EQ(folder, std::nullopt);
    }
    // Padded to exactly the limit: the bound is inclusive, and a check that refused this length
    // would fail here.
    test_support::write_padded(file, good, editor::settings::launcher_setup_limit);
    EXPECT_EQ(editor::settings::read_launcher_cs2_folder(file), std::filesystem::path("/games/cs2"));
}

} // namespace
