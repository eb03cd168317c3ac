// The engine's rules that need no installer program: the manifest and its checks, progress, version relations, the
// folder check, the editor archive's refusals, the silent switches and the registry store.
#include "setup-core/tests/setup_home.h"

#include "setup-core/archive.h"
#include "setup-core/damage.h"
#include "setup-core/install.h"
#include "setup-core/linux_system.h"
#include "setup-core/payloads.h"
#include "setup-core/progress.h"
#include "setup-core/run.h"
#include "setup-core/silent.h"
#include "setup-core/uninstaller.h"

#include "launcher-installer/link_handler.h"
#include "platform/registry.h"
#include "test-support/signed_archives.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <limits>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace setup;

// Every digest below is worked out from this text. Globals of one file are initialised from top to
// bottom, so it has to stand above digest, which hashes it while the program starts.
const std::string blob = "the installer";
const std::string digest = payloads::sha256_hex(blob);

// The digest is pasted raw between JSON quotes, so an escape in it is decoded by the reader. extra
// lands right after installed_bytes, inside the product's braces, and must therefore bring its own
// leading comma, as in ,"signed":true.
std::string manifest_with(const std::string& launcher_digest, const std::string& extra = "")
{
    return R"({"products":[{"product":"launcher","version":"1.0.0","sha256":")" + launcher_digest +
           R"(","installed_bytes":10)" + extra + "}]}";
}

// reads says whether read_payloads gives a value at all; intact says whether the launcher's digest
// then fits the blob. A manifest that does not read has no digest to judge, so intact goes
// unchecked there.
struct ManifestCase {
    const char* name;
    std::string manifest;
    bool reads;
    bool intact;
};

TEST(Payloads, ManifestReadingAndDigestCheck)
{
    std::string upper = digest;
    // toupper is undefined for negative values other than EOF, and plain char may be signed, hence
    // the step through unsigned char.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Reading and judging are two steps: a digest of 63 or 65 digits still reads and fails only
    // the later comparison, while a bad structure or number fails the reading itself. The C++ text
    // \\n leaves a JSON escape, which arrives as a line feed and is trimmed. Of two launchers only
    // the first has the right digest, so an intact result shows that the first one was taken.
    const ManifestCase cases[] = {
        {"lower", manifest_with(digest), true, true},
        {"upper", manifest_with(upper), true, true},
        {"trailing space and line feed", manifest_with(digest + " \\n"), true, true},
        {"63 digits", manifest_with(digest.substr(1)), true, false},
        {"65 digits", manifest_with(digest + "0"), true, false},
        {"inner space", manifest_with(digest.substr(0, 10) + " " + digest.substr(10)), true, false},
        {"unknown member", manifest_with(digest, R"(,"signed":true)"), true, true},
        {"array form", R"({"products":[["launcher","1.0.0",")" + digest + R"(",10]]})", true, true},
        {"first of two launchers",
         R"({"products":[{"product":"launcher","version":"1","sha256":")" + digest +
             R"(","installed_bytes":1},{"product":"launcher","version":"2","sha256":"00","installed_bytes":1}]})",
         true, true},
        {"fraction", R"({"products":[{"product":"launcher","version":"1","sha256":"0","installed_bytes":1.5}]})",
         false, false},
        {"negative", R"({"products":[{"product":"launcher","version":"1","sha256":"0","installed_bytes":-1}]})",
         false, false},
        {"member twice", R"({"products":[],"products":[]})", false, false},
        {"missing member", R"({"products":[{"product":"launcher","version":"1","sha256":"0"}]})", false, false},
        {"text after the value", manifest_with(digest) + " x", false, false},
        {"no launcher", R"({"products":[]})", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = payloads::read_payloads(c.manifest, blob, "");
        // An ASSERT leaves the whole test, not just this round, so the cases after a mismatch do
        // not run.
        ASSERT_EQ(read.has_value(), c.reads);
        if (read) {
            EXPECT_EQ(payloads::payload_intact(read->launcher), c.intact);
            EXPECT_FALSE(read->editor.has_value());
        }
    }
    // The same manifest reads in the first case above, so the refusal comes from the empty blob
    // alone.
    EXPECT_FALSE(payloads::read_payloads(manifest_with(digest), "", "")) << "an empty installer blob";
}

TEST(Payloads, NeededBytesSaturateAndCountTheEditorOnlyWhenCarried)
{
    // The launcher's size is the largest 64-bit number. Adding the editor's 5 bytes in plain
    // unsigned arithmetic would wrap round to 4 and make a huge install look tiny, so the sum has
    // to stop at the top.
    auto text = R"({"products":[{"product":"launcher","version":"1","sha256":"0","installed_bytes":18446744073709551615},
                                 {"product":"editor","version":"1","sha256":"0","installed_bytes":5}]})";
    auto both = payloads::read_payloads(text, "a", "b");
    ASSERT_TRUE(both && both->editor);
    EXPECT_EQ(payloads::needed_bytes(*both), std::numeric_limits<std::uint64_t>::max());
    // The manifest still names the editor, but its blob is empty, and that is what leaves the
    // editor out of the result.
    auto without = payloads::read_payloads(text, "a", "");
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->editor);
    EXPECT_EQ(payloads::needed_bytes(*without), std::numeric_limits<std::uint64_t>::max());
}

TEST(Progress, ReportsNeverGoBackAndEstimateTheRest)
{
    // The numbers below rest on install_phases: copying covers 0.1 to 0.9 of the whole, and
    // finishing starts at 0.9. A change to those shares changes the expected targets.
    ProgressTracker tracker(install_phases);
    tracker.enter_phase(Phase::Copying);
    // A fraction above 1 is capped at 0.99 of its phase, so the target is 0.1 + 0.8 * 0.99 = 0.892
    // and the bar cannot reach the next phase's start before that phase is entered.
    EXPECT_NEAR(tracker.tick(2.0, 0s).target, 0.1 + 0.8 * 0.99, 1e-12);
    EXPECT_NEAR(tracker.tick(0.5, 1s).target, 0.892, 1e-12) << "a smaller fraction changes nothing";
    EXPECT_DOUBLE_EQ(tracker.enter_phase(Phase::Finishing).target, 0.9);
    // Asking for an earlier phase is ignored: both the phase and the target stay where finishing
    // put them.
    auto back = tracker.enter_phase(Phase::Copying);
    EXPECT_EQ(back.phase, Phase::Finishing);
    EXPECT_DOUBLE_EQ(back.target, 0.9);
    // The closing report stands at 1.0 and carries no estimate, since nothing is left to wait for.
    EXPECT_EQ(tracker.last_report(), (Progress{std::nullopt, 1.0, true, Phase::Finishing}));

    // 0.3 to 0.5 in 20 s: 0.01 a second, 50 s to go.
    ProgressTracker timed(uninstall_phases);
    // The first uninstall phase starts at 0 and spans 0.85 of the whole, so dividing by 0.85 makes
    // the overall target come out as the round 0.3. One sample gives no speed, hence no estimate
    // yet.
    auto first = timed.tick(0.3 / 0.85, 10s);
    EXPECT_FALSE(first.eta_seconds);
    EXPECT_FALSE(timed.tick(0.31 / 0.85, 10s + 999ms).eta_seconds) << "less than a whole second since the first";
    // The speed is taken from the first sample at 10 s, not from the one just before, so the early
    // tick at 0.31 has no part in the result.
    EXPECT_EQ(timed.tick(0.5 / 0.85, 30s).eta_seconds, 50u);

    ProgressTracker slow(uninstall_phases);
    slow.tick(0.3 / 0.85, 0s);
    // 0.002 in 20 s is 0.0001 a second, and the 0.698 left would take 6980 s. An estimate that
    // long is withheld instead of shown.
    EXPECT_FALSE(slow.tick(0.302 / 0.85, 20s).eta_seconds) << "6980 s is above an hour";

    ProgressTracker fast(uninstall_phases);
    fast.tick(0.0, 0s);
    // 0.99 * 0.85 = 0.8415 is done in one second, which leaves about 0.19 s. The estimate is given
    // as 1, so that unfinished work does not show 0 seconds.
    EXPECT_EQ(fast.tick(0.99, 1s).eta_seconds, 1u);
}

TEST(Versions, CarriedAgainstInstalled)
{
    // A release ranks above its own release candidate. Where a side is no version number, equal
    // texts are Same and different ones make the carried version Newer, so an unreadable or empty
    // installed version does not hold back an install.
    struct Case {
        const char* carried;
        const char* installed;
        Relation relation;
    } cases[] = {
        {"1.4.0", "1.3.2", Relation::Newer},    {"1.3.2", "1.4.0", Relation::Older},
        {"1.3.2", "1.3.2", Relation::Same},     {"1.0.0", "1.0.0-rc.1", Relation::Newer},
        {"weekly", "weekly", Relation::Same},   {"weekly", "1.0.0", Relation::Newer},
        {"1.0.0", "", Relation::Newer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.carried) + " against " + c.installed);
        EXPECT_EQ(install::compare_versions(c.carried, c.installed), c.relation);
    }
}

class FolderCheck : public ::testing::Test {
protected:
    // Members are built in the order they are declared and destroyed in reverse, so the test's
    // home exists before system_ is made and outlives it.
    setup::testing::SetupHome home_;
    LinuxSystem system_;
};

TEST_F(FolderCheck, ResolvesTheProductFolderAndLeavesTheDiskAsItWas)
{
    // Each folder stands for one state the check tells apart: empty, holding unrelated files, and
    // holding a file that marks an install of ours. A fourth path, missing, is not created at all.
    fs::path empty = home_.root() / "empty";
    fs::path full = home_.root() / "full";
    fs::path earlier = home_.root() / "earlier";
    for (const auto& folder : {empty, full, earlier})
        fs::create_directories(folder);
    base::write_file_atomic(full / "notes.txt", "x", "t").value();
    base::write_file_atomic(earlier / "quarro-uninstall", "x", "t").value();
    fs::path missing = home_.root() / "new" / "deeper";

    EXPECT_EQ(install::check_folder(system_, empty.string(), 0).path, empty);
    // A folder with someone else's files is not used directly: the product's own subfolder is
    // added to the path, and appended tells the caller that the result differs from what was asked
    // for.
    auto appended = install::check_folder(system_, full.string(), 0);
    EXPECT_EQ(appended.path, full / "tolvo");
    EXPECT_TRUE(appended.appended);
    // The uninstaller's file marks this folder as ours although it is not empty, so nothing is
    // appended. Without that rule a second install would end up in a tolvo folder inside the
    // first.
    EXPECT_EQ(install::check_folder(system_, earlier.string(), 0).path, earlier);
    // An install of ours cut off before the launcher's files arrived holds only what the setup placed first.
    fs::path cut_off = home_.root() / "cut-off";
    // Neither of these two names is a finished program, yet a folder holding just them must be
    // recognised, or a retry after an interrupted install would go one level deeper.
    fs::create_directories(cut_off / "editor.part");
    base::write_file_atomic(cut_off / "editor-chosen", "", "t").value();
    EXPECT_EQ(install::check_folder(system_, cut_off.string(), 0).path, cut_off);
    // A path that does not exist yet is acceptable, and free space is still reported for it.
    auto fresh = install::check_folder(system_, missing.string(), 0);
    EXPECT_EQ(fresh.path, missing);
    EXPECT_FALSE(fresh.problem);
    EXPECT_TRUE(fresh.free_bytes.has_value());
    // Looking at the topmost new folder covers both levels: if either new or new/deeper had been
    // left behind, new would still exist.
    EXPECT_FALSE(fs::exists(home_.root() / "new")) << "the folders the write test made are gone again";
    // The write test ran in this folder too and has to take its probe away again.
    EXPECT_TRUE(fs::is_empty(empty));

    // A relative path is turned down before the disk is asked anything, which is why no free space
    // comes back with the problem.
    auto relative = install::check_folder(system_, "games/tolvo", 0);
    EXPECT_EQ(relative.problem, FolderProblem(NotAbsolute{}));
    EXPECT_FALSE(relative.free_bytes);

    // The launcher's data folder (the shared resolver's) gives way to the default install folder.
    fs::create_directories(home_.state() / "tolvo");
    auto data = install::check_folder(system_, (home_.state() / "tolvo").string(), 0);
    EXPECT_EQ(data.path, home_.default_folder());

    // Half of the largest number is more than a disk has free, yet leaves room above it for what
    // is added to the need.
    auto huge = install::check_folder(system_, empty.string(), std::numeric_limits<std::uint64_t>::max() / 2);
    ASSERT_TRUE(huge.problem && std::holds_alternative<FolderNoSpace>(*huge.problem));
    // The shortfall is the counted need plus the margin, less the free space. The free bytes come
    // from the same result, because the disk's free space may change between two calls.
    EXPECT_EQ(std::get<FolderNoSpace>(*huge.problem).missing_bytes,
              install::counted_need(std::numeric_limits<std::uint64_t>::max() / 2) + install::space_margin -
                  *huge.free_bytes);

    fs::create_directories(home_.root() / "locked");
    // The owner may list and enter the folder but not create anything in it.
    fs::permissions(home_.root() / "locked", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    // Permission bits do not stop root from writing, so under root the check would find the folder
    // writable and this expectation could not hold.
    if (::geteuid() != 0) {
        EXPECT_EQ(install::check_folder(system_, (home_.root() / "locked" / "x").string(), 0).problem,
                  FolderProblem(FolderNotWritable{}));
    }
    // An ordinary user cannot delete anything inside a folder without write permission, so it is
    // given back before the test ends.
    fs::permissions(home_.root() / "locked", fs::perms::owner_all, fs::perm_options::replace);
}

// The install and the uninstall measure their folder to show how far they are: every file counts, and a link counts
// as the link it is, never as what it points at.
TEST_F(FolderCheck, AFolderMeasuresItsFilesAndItsLinksWithoutFollowingThem)
{
    fs::path folder = home_.root() / "measured";
    fs::path elsewhere = home_.root() / "elsewhere";
    fs::create_directories(folder / "sub");
    fs::create_directories(elsewhere);
    base::write_file_atomic(folder / "a.bin", std::string(100, 'a'), "t").value();
    base::write_file_atomic(folder / "sub" / "b.bin", std::string(50, 'b'), "t").value();
    base::write_file_atomic(elsewhere / "big.bin", std::string(1000, 'c'), "t").value();
    // The size of a symbolic link is the length in bytes of the path it holds, so both target
    // texts are kept for the sum below.
    const std::string to_folder = elsewhere.string();
    const std::string to_file = (elsewhere / "big.bin").string();
    fs::create_directory_symlink(to_folder, folder / "folder-link");
    fs::create_symlink(to_file, folder / "sub" / "file-link");

    // The two files give 100 + 50 = 150, and the links add only the lengths of their paths.
    // Following them would add the 1000 bytes of big.bin, once through each link.
    EXPECT_EQ(run::folder_size(folder), 150 + to_folder.size() + to_file.size());
    // A folder that is not there measures 0 instead of failing.
    EXPECT_EQ(run::folder_size(home_.root() / "missing"), 0u);
}

TEST_F(FolderCheck, EntryLocationsAreTrimmedAndTheProgramMustExist)
{
    auto store = platform::Registry::user().value();
    std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Marrowfin";
    fs::path folder = home_.root() / "two words";
    fs::create_directories(folder);
    // The stored location has blanks outside and quotes inside them. Both must come off, while the
    // blank within "two words" belongs to the path and stays.
    ASSERT_TRUE(store.set_value(key, "InstallLocation", "  \"" + folder.string() + "\"  ", true).has_value());
    ASSERT_TRUE(store.set_value(key, "MainBinaryName", " tolvo ", true).has_value());
    // The two readers ask for different things: the uninstall entry counts only when its program
    // is in the folder, while the install folder is offered as soon as the folder itself exists.
    EXPECT_FALSE(install::read_uninstall_entry(system_)) << "the program is not there";
    EXPECT_EQ(install::read_install_folder(system_), folder);
    // A location that is relative, or no folder (a file, a place that is gone), is not offered: the default is.
    std::ofstream(home_.root() / "a file") << "x";
    for (const std::string& location :
         {std::string("."), (home_.root() / "a file").string(), (home_.root() / "gone").string()}) {
        SCOPED_TRACE(location);
        ASSERT_TRUE(store.set_value(key, "InstallLocation", location, true).has_value());
        EXPECT_EQ(install::read_install_folder(system_), system_.default_install_folder());
    }
    ASSERT_TRUE(store.set_value(key, "InstallLocation", folder.string(), true).has_value());
    // With the program's file in place the same entry now reads as an installation. Its name was
    // stored as " tolvo ", so finding the file depends on the name being trimmed as well.
    base::write_file_atomic(folder / "tolvo", "x", "t").value();
    auto installation = install::read_uninstall_entry(system_);
    ASSERT_TRUE(installation);
    EXPECT_EQ(installation->folder, folder);
    EXPECT_EQ(installation->main_binary, "tolvo");

    // A path that ends in a backslash, a blank path and an empty entry name are all refused. An
    // empty last part joined to its parent names the parent itself, and deleting a tree there
    // would take its other keys along.
    EXPECT_FALSE(system_.delete_registry_key("Software\\quarro\\").has_value());
    EXPECT_FALSE(system_.delete_registry_key("  ").has_value());
    EXPECT_FALSE(system_.delete_uninstall_entry("").has_value());
    // Deleting a key that is not there counts as success, so an uninstall can be repeated after it
    // was interrupted.
    EXPECT_TRUE(system_.delete_registry_key("Software\\nothing").has_value());
    EXPECT_TRUE(system_.delete_uninstall_entry("MARROWFIN").has_value()) << "keys match without letter case";
    // Here value() says that the read itself worked, and the false result inside it says that no
    // such key is left.
    EXPECT_FALSE(store.read_key(key).value());
    EXPECT_FALSE(fs::exists(store.file())) << "an empty store leaves no file";

    EXPECT_FALSE(system_.write_uninstall_commands("a", "b").has_value()) << "the entry is never created";
    ASSERT_TRUE(store.set_value("Software\\tolvo-installer", "PendingTakeover", "relative", true).has_value());
    // A pending takeover that is no absolute path is treated as if none were stored.
    EXPECT_FALSE(system_.read_pending_takeover());
    ASSERT_TRUE(system_.write_pending_takeover(std::nullopt).has_value());
    EXPECT_TRUE(store.read_key("Software\\tolvo-installer").value()) << "clearing the value leaves the key";
}

TEST(Registry, ABrokenStoreIsNeverOverwritten)
{
    platform::testing::TempFolder folder;
    platform::Registry store(folder.path() / "store.json");
    // The JSON stops before its closing brace, as a file cut off while being written would.
    base::write_file_atomic(store.file(), "{\"a\": 1", "t").value();
    // Writing has to fail here: starting from an empty store instead would replace whatever the
    // broken file still holds. The read below likewise reports an error, not a missing key.
    EXPECT_FALSE(store.set_value("Software\\x", "v", "1", true).has_value());
    EXPECT_FALSE(store.read_key("Software\\x").has_value());
    // Comparing the bytes shows that the failed calls did not rewrite the file, not even with
    // equal content in another form.
    EXPECT_EQ(setup::testing::read_bytes(store.file()), "{\"a\": 1");

    platform::Registry good(folder.path() / "good.json");
    // The two keys differ in the case of x, and the delete uses a third spelling. All three mean
    // the same key, so the value under y goes as well.
    ASSERT_TRUE(good.set_value("Software\\x\\y", "v", "1", true).has_value());
    ASSERT_TRUE(good.set_value("Software\\X", "w", "2", true).has_value());
    EXPECT_EQ(good.delete_tree("software\\x").value(), true);
    EXPECT_FALSE(good.read_key("Software\\x\\y").value()) << "keys below go with the key";
}

// placed says whether install_editor succeeds. Every other expectation about the folder follows
// from it.
struct ArchiveCase {
    const char* name;
    std::vector<test_support::ArchiveMember> members;
    bool placed;
};

TEST(EditorArchive, RefusesWhatCouldLandOutsideAndKeepsThePreviousEditor)
{
    using Member = test_support::ArchiveMember;
    // A valid program of 10 bytes. Most refused archives begin with it, so what gets them refused
    // is the member after it and not a missing program.
    const Member program{"tolvo-editor", "#!/bin/sh\n"};
    // Colons and backslashes are ordinary characters in Linux file names, but on Windows they mark
    // drives and separate folders, so such names are refused here too. A link is refused for being
    // a link, and the last archive because its program is not at the top level.
    const ArchiveCase cases[] = {
        {"dot folder first", {{"./", "", Member::folder}, {"./tolvo-editor", "#!/bin/sh\n"}}, true},
        {"parent", {program, {"../x", "x"}}, false},
        {"absolute", {program, {"/x", "x"}}, false},
        {"colon", {program, {"dir/a:b", "x"}}, false},
        {"backslash", {program, {"a\\b", "x"}}, false},
        {"link", {program, {"dir/link", "/etc/passwd", Member::link}}, false},
        {"program in a subfolder", {{"bin/tolvo-editor", "x"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempFolder folder;
        fs::path editor = folder.path() / "editor";
        fs::create_directories(editor);
        base::write_file_atomic(editor / "tolvo-editor", "previous", "t").value();
        // Leftovers of an earlier interrupted run: a half-unpacked editor and a set-aside old one.
        // Neither may get in the way, and both must be gone afterwards whether the new archive is
        // accepted or not.
        fs::create_directories(folder.path() / "editor.part" / "left");
        fs::create_directories(folder.path() / "editor.old");
        test_support::write_archive(folder.path() / "a.tar.gz", c.members, true);
        auto bytes = setup::testing::read_bytes(folder.path() / "a.tar.gz");
        std::vector<std::uint64_t> totals;
        auto placed = archive::install_editor(bytes, "1.0", editor, "tolvo-editor",
                                              [&](std::uint64_t total) { totals.push_back(total); });
        EXPECT_EQ(placed.has_value(), c.placed);
        EXPECT_FALSE(fs::exists(folder.path() / "editor.part"));
        EXPECT_FALSE(fs::exists(folder.path() / "editor.old"));
        // The member ../x, unpacked in a folder next to the editor, would appear exactly here.
        EXPECT_FALSE(fs::exists(folder.path() / "x"));
        if (c.placed) {
            EXPECT_EQ(archive::read_installed_version(editor), "1.0");
            EXPECT_EQ(setup::testing::read_bytes(editor / "version.json"), R"({"version":"1.0"})");
            // The callback gets a running total of bytes written. The folder entry adds nothing,
            // so the last total is the program's 10 bytes.
            EXPECT_EQ(totals.back(), 10u);
        } else {
            EXPECT_EQ(placed.error(), SetupError(CorruptPayload{}));
            // A refused archive must leave the working editor in place, which means it may be
            // replaced only after the new one has been checked.
            EXPECT_EQ(setup::testing::read_bytes(editor / "tolvo-editor"), "previous");
        }
    }
}

TEST(EditorArchive, TheCapBoundsTheBytesWritten)
{
    platform::testing::TempFolder folder;
    test_support::write_archive(folder.path() / "a.tar.gz", {{"a", std::string(600, 'a')}, {"b", std::string(400, 'b')}},
                                true);
    auto bytes = setup::testing::read_bytes(folder.path() / "a.tar.gz");
    fs::create_directories(folder.path() / "exact");
    // The files hold 600 + 400 = 1000 bytes unpacked. A cap of 1000 is therefore just enough, and
    // one of 999 is a single byte short.
    EXPECT_TRUE(archive::unpack_checked(bytes, folder.path() / "exact", 1000, {}).has_value());
    fs::create_directories(folder.path() / "over");
    EXPECT_FALSE(archive::unpack_checked(bytes, folder.path() / "over", 999, {}).has_value());
    // Measured before anything is written: not even the files within the cap are.
    EXPECT_FALSE(fs::exists(folder.path() / "over" / "a"));
    EXPECT_FALSE(fs::exists(folder.path() / "over" / "b")) << "the chunk that crosses the cap is not written";
    EXPECT_FALSE(archive::unpack_checked("not an archive", folder.path() / "over", 999, {}).has_value());
}

TEST(EditorArchive, InstalledVersionReading)
{
    platform::testing::TempFolder folder;
    // The version has to be a JSON string: the number 3 gives nothing. Members the reader does not
    // know are passed over.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"not json", std::nullopt},
        {R"({"version": 3})", std::nullopt},
        {R"({"version":"1.0","other":true})", "1.0"},
    };
    // This must come before the loop, while the folder has no version.json at all.
    EXPECT_FALSE(archive::read_installed_version(folder.path()));
    for (const auto& [text, version] : cases) {
        base::write_file_atomic(folder.path() / "version.json", text, "t").value();
        EXPECT_EQ(archive::read_installed_version(folder.path()), version) << text;
    }
}

TEST(Silent, SwitchesMatchExactly)
{
    EXPECT_FALSE(silent::read_options({"--SILENT"}));
    EXPECT_FALSE(silent::read_options({}));
    EXPECT_EQ(silent::read_options({"--silent"}), silent::SilentOptions{});
    // --dir as the last word has no value and is dropped without an error, which leaves the
    // defaults.
    EXPECT_EQ(silent::read_options({"--silent", "--dir"}), silent::SilentOptions{});
    // The word after --dir is its value even when it looks like a switch, so the folder becomes
    // "--purge" and it takes the second --purge to ask for purging. --silent also counts when it
    // is not the first word.
    auto all = silent::read_options({"--no-editor", "--dir", "--purge", "--silent", "--uninstall", "--purge",
                                     "--no-desktop-shortcut"});
    EXPECT_EQ(all, (silent::SilentOptions{fs::path("--purge"), true, true, false, false}));
    // The detail an error carries, such as a byte count or a path, has no influence on the code:
    // its kind alone decides.
    EXPECT_EQ(silent::exit_code(NoSpace{1}), silent::exit_folder);
    EXPECT_EQ(silent::exit_code(TakeoverLeft{"x"}), silent::exit_takeover);
    EXPECT_EQ(silent::exit_code(UninstallFailed{2}), silent::exit_failed);
}

TEST(SystemOps, IoFailuresMapByKind)
{
    EXPECT_EQ(run::error_from_io(std::make_error_code(std::errc::permission_denied)), SetupError(NotWritable{}));
    EXPECT_EQ(run::error_from_io(std::make_error_code(std::errc::read_only_file_system)), SetupError(NotWritable{}));
    EXPECT_EQ(run::error_from_io(std::make_error_code(std::errc::no_space_on_device)), SetupError(DiskFull{}));
    // A kind without an error of its own falls back to the general Io error.
    EXPECT_EQ(run::error_from_io(std::make_error_code(std::errc::no_such_file_or_directory)), SetupError(Io{}));
}

} // namespace

namespace {

TEST(DesktopMenu, TheUninstallActionIsAddedOnceAndQuotesItsProgram)
{
    const std::string entry = "[Desktop Entry]\nType=Application\nName=Marrowfin\nExec=\"/x/tolvo\" %u\n";
    auto with = with_uninstall_action(entry, "/home/p/My $Games 100%/tolvo-uninstall");
    // The path is escaped for two readings. A dollar sign needs a backslash inside the quotes, and
    // that backslash is doubled because the file's string values are unescaped first. A percent
    // sign is doubled, or it would start a field code such as the %u above.
    EXPECT_EQ(with, entry + "Actions=uninstall;\n\n[Desktop Action uninstall]\nName=Uninstall\n"
                            "Exec=\"/home/p/My \\\\$Games 100%%/tolvo-uninstall\" --uninstall\n");
    // The second call names another program, yet the text comes back unchanged. Running it twice
    // therefore neither doubles the action nor redirects it.
    EXPECT_EQ(with_uninstall_action(with, "/elsewhere/tolvo-uninstall"), with) << "an entry that has it keeps it";

    // An entry with actions of its own and a group after the main one.
    auto other = with_uninstall_action("[Desktop Entry]\nName=M\nActions=new\n\n[Desktop Action new]\nName=New\n",
                                       "/p/tolvo-uninstall");
    EXPECT_EQ(other, "[Desktop Entry]\nName=M\nActions=new;uninstall;\n\n[Desktop Action new]\nName=New\n\n"
                     "[Desktop Action uninstall]\nName=Uninstall\nExec=\"/p/tolvo-uninstall\" --uninstall\n");
}

struct HandlerCase {
    const char* name;
    std::string before;
    std::string installed; // after with_default_handlers
    std::string removed;   // after without_handlers of the installed text
};

TEST(LinkHandler, TheInstallSetsTheDefaultsAndTheUninstallTakesOnlyItsOwn)
{
    // The order of the schemes is also the order in which their lines are written, and the
    // expected texts depend on it.
    constexpr std::array<std::string_view, 2> schemes = {"tolvo", "quarro"};
    const std::string ours = "x-scheme-handler/tolvo=app.tolvo.launcher.desktop\n"
                             "x-scheme-handler/quarro=app.tolvo.launcher.desktop\n";
    // Our lines go directly below the group's heading, ahead of those already there. Removing them
    // also drops a heading left with nothing under it, together with the blank line before it. The
    // replaced old.desktop is not brought back by the removal.
    const std::vector<HandlerCase> cases = {
        {"NoListBefore", "", "[Default Applications]\n" + ours, ""},
        {"OtherDefaults", "[Default Applications]\ntext/html=web.desktop\n",
         "[Default Applications]\n" + ours + "text/html=web.desktop\n", "[Default Applications]\ntext/html=web.desktop\n"},
        {"AnotherHandlerReplaced", "[Default Applications]\nx-scheme-handler/tolvo=old.desktop\n",
         "[Default Applications]\n" + ours, ""},
        {"OnlyOtherGroups", "[Added Associations]\nimage/png=view.desktop;\n",
         "[Added Associations]\nimage/png=view.desktop;\n\n[Default Applications]\n" + ours,
         "[Added Associations]\nimage/png=view.desktop;\n"},
    };
    for (const auto& c : cases) {
        auto installed = launcher_installer::with_default_handlers(c.before, "app.tolvo.launcher.desktop", schemes);
        EXPECT_EQ(installed, c.installed) << c.name;
        // The removal works on what the first call really returned, so this checks the round trip
        // and not two unrelated texts.
        EXPECT_EQ(launcher_installer::without_handlers(installed, "app.tolvo.launcher.desktop", schemes), c.removed)
            << c.name;
    }
    // Associations that list ours among others keep the others.
    EXPECT_EQ(launcher_installer::without_handlers(
                  "[Added Associations]\nx-scheme-handler/tolvo=a.desktop;app.tolvo.launcher.desktop;b.desktop;\n",
                  "app.tolvo.launcher.desktop", schemes),
              "[Added Associations]\nx-scheme-handler/tolvo=a.desktop;b.desktop;\n");
}

} // namespace

namespace {

// A launcher program the system cannot start whole is damaged, however it was cut: it would start and die at once.
TEST(InstallDamage, AProgramCutShortOrNoLongerAProgramIsDamaged)
{
    setup::testing::SetupHome home;
    const std::string elf = setup::testing::read_bytes("/bin/sleep");
    // The cuts below mean something only for a program much larger than its 64-byte header.
    ASSERT_GT(elf.size(), 4096u);
    struct Case {
        std::string name;
        std::string bytes;
        bool executable;
        bool whole;
    };
    // An ELF program commonly ends with its section headers, beyond its last loaded segment, so
    // the loss of one final byte shows only if that table is checked too. The last case keeps all
    // bytes and loses just the right to be run.
    const std::vector<Case> cases = {
        {"the program", elf, true, true},
        {"a script", "#!/bin/sh\nexit 0\n", true, true},
        {"one byte short", elf.substr(0, elf.size() - 1), true, false},
        {"cut at half", elf.substr(0, elf.size() / 2), true, false},
        {"only its header", elf.substr(0, 64), true, false},
        {"cut inside its header", elf.substr(0, 20), true, false},
        {"empty", "", true, false},
        {"not a program", "MZ\x90\x00 some other system's program", true, false},
        {"not to be run", elf, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = home.root() / "tolvo";
        // The file is made anew for each case, so neither the content nor the permissions of the
        // one before carry over.
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << c.bytes;
        fs::permissions(file, c.executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace);
        EXPECT_EQ(damage::program_whole(file), c.whole);
    }
    EXPECT_FALSE(damage::program_whole(home.root() / "missing"));
    // Folders normally have the execute bit set, so that bit alone must not make one pass for a
    // program.
    fs::create_directories(home.root() / "a-folder");
    EXPECT_FALSE(damage::program_whole(home.root() / "a-folder"));
}

} // namespace

namespace {

// An ELF file made from its layout: a header of either class and byte order, program headers at `phoff` and the
// rest of the file as padding, with the fields a reader meets set as a case needs them, hostile ones included.
struct Elf {
    // The defaults describe a whole file: 512 bytes, 64-bit, little-endian, with one loaded
    // segment that covers everything. A case changes only what it is about.
    bool wide = true;          // 64-bit class; else 32-bit
    bool little = true;        // byte order
    char elf_class = 0;        // when set, stands in the class byte as it is
    char data = 0;             // likewise for the byte-order byte
    std::uint64_t phoff = 0;   // 0: right after the header
    // With shoff and shnum at 0 the file says it has no section headers, which a loadable program
    // may do.
    std::uint64_t shoff = 0;
    std::uint16_t phentsize = 0; // 0: the class's own size
    std::uint16_t phnum = 1;
    // At 0 the class's own entry size is written, 64 or 40 bytes.
    std::uint16_t shentsize = 0;
    std::uint16_t shnum = 0;
    struct Segment {
        std::uint32_t type = 1; // loaded
        std::uint64_t offset = 0;
        // Left at 0, the segment is written as reaching from its offset to the end of the uncut
        // file.
        std::uint64_t filesz = 0;
    };
    std::vector<Segment> segments = {Segment{}};
    std::size_t size = 512;     // the file's length; the last loaded segment runs to it unless it says otherwise
    // The cut is made after all fields are written, so the headers go on describing the full
    // length.
    std::size_t cut = 0;        // when set, the file ends there
};

// Writes the lowest size bytes of value, the least significant one first or last. The value 0x40
// in two bytes becomes 40 00 when little-endian and 00 40 when big-endian.
void put(std::string& bytes, std::size_t at, std::uint64_t value, std::size_t size, bool little)
{
    if (bytes.size() < at + size)
        return; // a field of a file cut before it
    for (std::size_t i = 0; i < size; ++i) {
        auto byte = static_cast<char>((value >> (8 * i)) & 0xFF);
        bytes[at + (little ? i : size - 1 - i)] = byte;
    }
}

std::string elf_bytes(const Elf& e)
{
    // The header's size, a program header's size and the width of an offset in each class. The
    // wider offsets push back the fields after them, which is why most positions below come in
    // pairs.
    const std::size_t header = e.wide ? 64 : 52;
    const std::size_t entry = e.wide ? 56 : 32;
    const std::size_t word = e.wide ? 8 : 4;
    std::string bytes(e.size, '\0');
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, the E would become part of the number.
    bytes.replace(0, 4, "\x7f" "ELF");
    bytes[4] = e.elf_class ? e.elf_class : (e.wide ? 2 : 1);
    bytes[5] = e.data ? e.data : (e.little ? 1 : 2);
    bytes[6] = 1;
    const std::uint64_t phoff = e.phoff ? e.phoff : header;
    const std::uint64_t phentsize = e.phentsize ? e.phentsize : entry;
    put(bytes, 0x10, 2, 2, e.little); // an executable
    put(bytes, e.wide ? 0x20 : 0x1C, phoff, word, e.little);
    put(bytes, e.wide ? 0x28 : 0x20, e.shoff, word, e.little);
    put(bytes, e.wide ? 0x34 : 0x28, header, 2, e.little);
    put(bytes, e.wide ? 0x36 : 0x2A, phentsize, 2, e.little);
    put(bytes, e.wide ? 0x38 : 0x2C, e.phnum, 2, e.little);
    put(bytes, e.wide ? 0x3A : 0x2E, e.shentsize ? e.shentsize : (e.wide ? 64 : 40), 2, e.little);
    put(bytes, e.wide ? 0x3C : 0x30, e.shnum, 2, e.little);
    for (std::size_t i = 0; i < e.segments.size(); ++i) {
        const auto& s = e.segments[i];
        // Entries are laid out at the declared step and not at the class's own size, as a reader
        // has to walk them.
        const std::uint64_t at = phoff + i * phentsize;
        // This also protects put. With phoff at the largest number, its at + size would wrap to a
        // small value, pass the length check and write outside the string.
        if (at >= bytes.size())
            break;
        put(bytes, at, s.type, 4, e.little);
        put(bytes, at + (e.wide ? 8 : 4), s.offset, word, e.little);
        const std::uint64_t filesz = s.filesz ? s.filesz : e.size - s.offset;
        put(bytes, at + (e.wide ? 0x20 : 0x10), filesz, word, e.little);
    }
    if (e.cut)
        bytes.resize(e.cut);
    return bytes;
}

// Whatever its headers say, a program file is read only inside itself and is whole only when the system could load
// every segment it names from it: a header cut short, counts and offsets that run past the end or past the largest
// number, entries too small to be entries, or no loaded segment at all make it damaged.
TEST(InstallDamage, AProgramIsReadOnlyInsideItselfWhateverItsHeadersSay)
{
    setup::testing::SetupHome home;
    // Added to an offset of 16 this wraps round to 15, which lies inside the 512 bytes. A reader
    // that compares only the sum would take such a segment for a good one.
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    // The same for 32-bit files: 16 + top32 is 15 when added in 32 bits and 4294967311 in 64, well
    // past the end of the file.
    constexpr std::uint32_t top32 = std::numeric_limits<std::uint32_t>::max();
    // Starts from the whole default file and applies one change, so a damaged result can be traced
    // to that change.
    auto with = [](auto change) {
        Elf e;
        change(e);
        return e;
    };
    struct Case {
        std::string name;
        std::string bytes;
        bool whole;
    };
    // Several cases sit right at a limit. Four section headers of 64 bytes from 256 end exactly at
    // 512 and pass, while 500 + 13 = 513 is one byte too many. A cut at 94 falls inside the first
    // program header, which runs from 64 to 120. Segments that are not loaded may claim anything,
    // since the system does not map them.
    const std::vector<Case> cases = {
        {"64-bit, little-endian", elf_bytes(Elf{}), true},
        {"64-bit, big-endian", elf_bytes(with([](Elf& e) { e.little = false; })), true},
        {"32-bit, little-endian", elf_bytes(with([](Elf& e) { e.wide = false; })), true},
        {"32-bit, big-endian", elf_bytes(with([](Elf& e) { e.wide = false; e.little = false; })), true},
        {"section headers inside it", elf_bytes(with([](Elf& e) { e.shoff = 256; e.shnum = 4; })), true},
        {"a second segment that is not loaded, past the end",
         elf_bytes(with([](Elf& e) { e.phnum = 2; e.segments.push_back({.type = 4, .offset = top, .filesz = top}); })),
         true},
        {"larger entries than the class's", elf_bytes(with([](Elf& e) { e.phentsize = 100; e.phnum = 2;
                                                                       // With entries of 100 bytes the second one begins at
                                                                       // 64 + 100 = 164, not at 120.
                                                                       e.segments.push_back({.type = 6}); })),
         true},

        {"no class", elf_bytes(with([](Elf& e) { e.elf_class = 3; })), false},
        {"no byte order", elf_bytes(with([](Elf& e) { e.data = 3; })), false},
        {"only the magic", std::string("\x7f" "ELF"), false},
        {"the identification alone", elf_bytes(with([](Elf& e) { e.cut = 16; })), false},
        {"a 32-bit header cut short", elf_bytes(with([](Elf& e) { e.wide = false; e.cut = 51; })), false},
        {"a 64-bit header cut where a 32-bit one would end", elf_bytes(with([](Elf& e) { e.cut = 52; })), false},
        {"a 64-bit header cut short by a byte", elf_bytes(with([](Elf& e) { e.cut = 63; })), false},
        {"the program headers cut short", elf_bytes(with([](Elf& e) { e.cut = 64 + 30; })), false},
        {"no program headers", elf_bytes(with([](Elf& e) { e.phnum = 0; })), false},
        {"entries too small to be entries", elf_bytes(with([](Elf& e) { e.phentsize = 8; })), false},
        {"program headers past the end", elf_bytes(with([](Elf& e) { e.phoff = 4096; })), false},
        {"program headers at the largest offset", elf_bytes(with([](Elf& e) { e.phoff = top; })), false},
        {"program headers that wrap past the largest offset",
         elf_bytes(with([](Elf& e) { e.phoff = top - 8; e.phnum = 0xFFFF; e.phentsize = 0xFFFF; })), false},
        {"more program headers than the file holds", elf_bytes(with([](Elf& e) { e.phnum = 0xFFFF; })), false},
        {"32-bit program headers at the largest offset",
         elf_bytes(with([=](Elf& e) { e.wide = false; e.phoff = top32; })), false},
        {"section headers past the end", elf_bytes(with([](Elf& e) { e.shoff = 4096; e.shnum = 1; })), false},
        {"section headers that wrap past the largest offset",
         elf_bytes(with([](Elf& e) { e.shoff = top - 8; e.shnum = 0xFFFF; e.shentsize = 0xFFFF; })), false},
        {"a loaded segment one byte past the end",
         elf_bytes(with([](Elf& e) { e.segments[0] = {.offset = 0, .filesz = 513}; })), false},
        {"a loaded segment at the largest offset",
         elf_bytes(with([](Elf& e) { e.segments[0] = {.offset = top, .filesz = 1}; })), false},
        {"a loaded segment whose end wraps", elf_bytes(with([](Elf& e) { e.segments[0] = {.offset = 16, .filesz = top}; })),
         false},
        {"a 32-bit loaded segment whose end passes the largest 32-bit offset",
         elf_bytes(with([=](Elf& e) { e.wide = false; e.segments[0] = {.offset = 16, .filesz = top32}; })), false},
        {"no loaded segment", elf_bytes(with([](Elf& e) { e.segments[0].type = 4; })), false},
        {"a loaded segment after a good one runs past the end",
         elf_bytes(with([](Elf& e) { e.phnum = 2; e.segments.push_back({.offset = 500, .filesz = 13}); })), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = home.root() / "tolvo";
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << c.bytes;
        // Each file may be run, so the outcome hangs on its headers alone.
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::replace);
        EXPECT_EQ(damage::program_whole(file), c.whole);
    }
}

// Only a half-written copy of the uninstaller is cleared away: a folder or a link under its name is not a file of
// this setup's writing, and stays with what it holds or points at.
TEST(HalfCopies, OnlyAFileUnderTheHalfCopysNameGoes)
{
    setup::testing::SetupHome home;
    const fs::path folder = home.root() / "install";
    // The half copy's name is the uninstaller's with a dot before it and .new after it. It must
    // match what remove_half_copies looks for, or the test would pass over the wrong file.
    const std::string name = "." + setup::names::setup_uninstaller() + ".new";
    fs::create_directories(folder);
    std::ofstream(folder / name) << "half";
    EXPECT_TRUE(setup::uninstaller::remove_half_copies(folder));
    EXPECT_FALSE(fs::exists(folder / name));

    fs::create_directories(home.root() / "elsewhere");
    std::ofstream(home.root() / "elsewhere" / "kept.txt") << "the player's";
    fs::create_symlink(home.root() / "elsewhere" / "kept.txt", folder / name);
    // False reports that something still stands under the name, here a link that was left alone.
    EXPECT_FALSE(setup::uninstaller::remove_half_copies(folder));
    // Plain exists follows a link and would answer for kept.txt. symlink_status looks at the link
    // itself.
    EXPECT_TRUE(fs::exists(fs::symlink_status(folder / name)));
    // This removes the link and not its target, which frees the name for the folder.
    fs::remove(folder / name);
    fs::create_directories(folder / name);
    EXPECT_FALSE(setup::uninstaller::remove_half_copies(folder));
    EXPECT_TRUE(fs::is_directory(folder / name));
    // Checked last, so it covers the refused call on the link as well as the link's removal by the
    // test.
    EXPECT_TRUE(fs::exists(home.root() / "elsewhere" / "kept.txt"));
}

} // namespace
