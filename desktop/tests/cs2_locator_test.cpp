// The search for CS2 over fake Steam folders below a temporary home folder.
#include "desktop/cs2/cs2_locator.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using desktop::cs2::Cs2Locator;
using ports::Cs2Outcome;
using ports::Cs2Readiness;
using ports::FolderProblem;

// Parent folders are made on the way, so callers can name a file deep in a tree that does not
// exist yet. An existing file is replaced, which lets a test write a library's manifest a second
// time with other flags.
void write_text(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Which pieces of an install a fake one has.
struct Pieces {
    // The tests fill this by position as pak, maps, program: Pieces{true, true, false} is an
    // install without its program. Reordering the fields would silently change those cases.
    bool pak = true;
    bool maps = true;
    bool program = true;
};

// Holds nothing but the home path and creates files only when asked, so a test can delete the
// whole home folder and go on using the same object.
class FakeSteam {
public:
    explicit FakeSteam(fs::path home) : home_(std::move(home)) {}

    fs::path steam() const { return home_ / ".local/share/Steam"; }

    void write(const fs::path& file, const std::string& text) const
    {
        write_text(file, text);
    }
    // A CS2 install in the library with its manifest's StateFlags (none: no manifest).
    fs::path install(const fs::path& library, std::optional<std::string> flags, Pieces pieces = {},
                     std::string folder = "Counter-Strike Global Offensive") const
    {
        fs::path root = library / "steamapps/common" / folder;
        // Made whatever the pieces are, so an install with none of them is still an existing
        // folder.
        fs::create_directories(root / "game/csgo");
        if (pieces.pak)
            write(root / "game/csgo/pak01_dir.vpk", "vpk");
        if (pieces.maps)
            fs::create_directories(root / "game/csgo/maps");
        if (pieces.program)
            write(root / "game/bin/linuxsteamrt64/cs2", "elf");
        // The flags go in unchanged, so a case can try odd spellings such as "+4 ". The manifest's
        // installdir is the folder name used above, so the two agree for an install named "cs2"
        // too.
        if (flags)
            write(library / "steamapps/appmanifest_730.acf",
                  "\"AppState\"\n{\n\t\"appid\"\t\t\"730\"\n\t\"StateFlags\"\t\t\"" + *flags +
                      "\"\n\t\"installdir\"\t\t\"" + folder + "\"\n}\n");
        return root;
    }
    // The Steam folder with steamapps and a library list naming the libraries (with "730" in their apps).
    void list_libraries(const std::vector<fs::path>& libraries) const
    {
        std::string text = "\"libraryfolders\"\n{\n";
        // Entries are keyed "0", "1" and so on in the order given. The Steam folder itself is not
        // added; a test that wants it listed has to name it.
        for (std::size_t i = 0; i < libraries.size(); ++i)
            text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + libraries[i].string() +
                    "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"730\"\t\t\"123\"\n\t\t}\n\t}\n";
        write(steam() / "steamapps/libraryfolders.vdf", text + "}\n");
    }

private:
    fs::path home_;
};

class LocatorTest : public testing::Test {
protected:
    platform::testing::TempFolder temp;
    // Members are initialised in this order and build on each other: home needs temp, and steam
    // and locator need home. The folder itself is not created here, so a test starts without any
    // Steam.
    fs::path home = temp.path() / "home";
    FakeSteam steam{home};
    // Shared with the locator, so a test can read the number that check_remembered leaves in it.
    std::shared_ptr<desktop::cs2::ReadinessCell> cell = std::make_shared<desktop::cs2::ReadinessCell>(0);
    Cs2Locator locator{home, cell};
};

TEST_F(LocatorTest, LooksThroughTheSteamLibraries)
{
    struct Case {
        const char* name;
        // Builds the case's files and returns the folders the search should give, in the expected
        // order.
        std::function<std::vector<fs::path>(const FakeSteam&, const fs::path& temp)> make;
        Cs2Outcome outcome;
    };
    const fs::path other = "other/SteamLibrary";
    const Case cases[] = {
        {"Ready",
         [](const FakeSteam& s, const fs::path&) { return std::vector{s.install(s.steam(), "4")}; },
         Cs2Outcome::Ready},
        {"SeveralReadyInstalledFirst",
         [&](const FakeSteam& s, const fs::path& t) {
             // Only the other library is listed, yet the install in the Steam folder itself is
             // expected too.
             s.list_libraries({t / other});
             // The Steam folder's own install is being updated; the other library's is installed.
             auto updating = s.install(s.steam(), "1030");
             // The flags 1030 above are 1024 + 4 + 2 and so contain the 4 of an installed game:
             // looking for that bit alone would count the updating install as ready. Here the sign
             // and the space around the 4 must not matter.
             auto installed = s.install(t / other, "+4 ");
             return std::vector{installed, updating};
         },
         Cs2Outcome::Ready},
        {"UpdatingWithMissingFiles",
         [](const FakeSteam& s, const fs::path&) {
             return std::vector{s.install(s.steam(), "1030", Pieces{true, true, false})};
         },
         Cs2Outcome::Updating},
        {"ReadyLeavesOutAnUpdatingOneWithoutTheProgram",
         [&](const FakeSteam& s, const fs::path& t) {
             s.list_libraries({t / other});
             // The returned path is dropped on purpose: this install must not appear in the
             // result. In the case before, where nothing is ready, an equally incomplete one is
             // listed.
             s.install(s.steam(), "1026", Pieces{true, true, false});
             return std::vector{s.install(t / other, "4", {}, "cs2")};
         },
         Cs2Outcome::Ready},
        {"SteamWithoutCs2",
         [](const FakeSteam& s, const fs::path&) {
             // An empty steamapps folder is all that separates this case from NoSteam, where even
             // the home folder is absent.
             fs::create_directories(s.steam() / "steamapps");
             return std::vector<fs::path>{};
         },
         Cs2Outcome::SteamWithoutCs2},
        {"NoSteam", [](const FakeSteam&, const fs::path&) { return std::vector<fs::path>{}; }, Cs2Outcome::NoSteam},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both places a case may write to are cleared, or an install from an earlier case would be
        // found again.
        fs::remove_all(home);
        fs::remove_all(temp.path() / "other");
        auto expected = c.make(steam, temp.path());
        auto search = locator.look();
        EXPECT_EQ(search.outcome, c.outcome);
        // Compares the order as well as the paths.
        EXPECT_EQ(search.folders, expected);
    }
}

TEST_F(LocatorTest, AnInstallReachedTwiceIsListedOnce)
{
    auto root = steam.install(steam.steam(), "4");
    // As on many systems, ~/.steam/steam leads to the same Steam folder.
    fs::create_directories(home / ".steam");
    fs::create_directory_symlink(steam.steam(), home / ".steam/steam");
    // A third spelling of the same folder, so comparing path texts alone would not reveal the
    // duplicate.
    steam.list_libraries({steam.steam() / "."});
    auto search = locator.look();
    ASSERT_EQ(search.folders.size(), 1u);
    // The install is reported by its path through the link, not by its real one; the canonical
    // paths below show that both are the same folder.
    EXPECT_EQ(search.folders.front(), home / ".steam/steam/steamapps/common/Counter-Strike Global Offensive");
    EXPECT_EQ(fs::canonical(search.folders.front()), fs::canonical(root));
}

TEST_F(LocatorTest, AChosenFolderMustHoldEveryPiece)
{
    struct Case {
        const char* name;
        Pieces pieces;
        std::optional<FolderProblem> problem;
    };
    const Case cases[] = {
        {"Complete", {}, std::nullopt},
        {"NoPak", {false, true, true}, FolderProblem::NoPak},
        {"NoMaps", {true, false, true}, FolderProblem::NoMaps},
        {"NoProgram", {true, true, false}, FolderProblem::NoProgram},
        {"NothingAtAll", {false, false, false}, FolderProblem::NoPak},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a library of its own, named after it, so no pieces are left over from the
        // case before. There is no manifest: the files alone decide. With everything missing, the
        // pak is the problem reported.
        auto root = steam.install(temp.path() / c.name, std::nullopt, c.pieces);
        // The detour through "game/.." names the same folder in a form that any normalising would
        // change, which makes the check of the returned path meaningful.
        auto checked = locator.check_folder(root / "game/..");
        if (c.problem) {
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error(), *c.problem);
        } else {
            ASSERT_TRUE(checked);
            EXPECT_EQ(*checked, root / "game/..") << "the folder comes back as it was given";
        }
    }
}

TEST_F(LocatorTest, TheRememberedFolderAndTheReadinessCell)
{
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("captured", sink));

    // Steam updates CS2 in this library: updating, whatever the folder holds, with the names in any case.
    fs::path library = temp.path() / "Library";
    steam.install(library, "1030");
    // The manifest lies under "steamapps" and names another folder as its installdir. This empty
    // folder still counts as updating, because it sits in the same library apart from upper and
    // lower case.
    fs::path empty = library / "SteamApps" / "COMMON" / "Empty";
    fs::create_directories(empty);
    EXPECT_EQ(locator.check_remembered(empty), Cs2Readiness::Cs2Updating);
    // The cell holds 0 for ready, 1 for missing and 2 for updating.
    EXPECT_EQ(cell->load(), 2);

    // Outside such a layout the files decide.
    auto broken = steam.install(temp.path() / "loose", std::nullopt, Pieces{true, false, true});
    EXPECT_EQ(locator.check_remembered(broken), Cs2Readiness::Cs2Missing);
    EXPECT_EQ(cell->load(), 1);

    // A ready folder sets the cell back to 0 and says nothing.
    auto ready = steam.install(temp.path() / "ready", "4");
    auto lines_before = sink->last_formatted().size();
    EXPECT_EQ(locator.check_remembered(ready), Cs2Readiness::Ready);
    EXPECT_EQ(cell->load(), 0);
    EXPECT_EQ(sink->last_formatted().size(), lines_before);

    // A library that is installed again: the folder's files decide.
    steam.install(library, "4");
    // Same empty folder as at the start: only the manifest changed, from 1030 to 4, and the answer
    // moves from updating to missing.
    EXPECT_EQ(locator.check_remembered(empty), Cs2Readiness::Cs2Missing);

    auto lines = sink->last_formatted();
    // The default logger belongs to the whole process. It is put back before the first ASSERT,
    // which could leave the test early and let later tests log into this sink.
    spdlog::set_default_logger(previous);
    ASSERT_GE(lines.size(), 2u);
    // Searched for as a part of the line, since the sink's formatted lines also carry the logger's
    // pattern, such as time and level.
    EXPECT_NE(lines[0].find("setup.cs2: the remembered folder is not ready code=cs2_updating"), std::string::npos);
    EXPECT_NE(lines[1].find("setup.cs2: the remembered folder is not ready code=cs2_missing"), std::string::npos);
}

} // namespace
