// The system's file choosers in the editor, answered by the scripted chooser (no desktop): what each button asks
// for, where a chosen path goes, what a cancel and a desktop without a chooser do, and files dropped on the window.
#include "tolvo-editor/app/choosers.h"
#include "tolvo-editor/app/demo_window.h"
#include "tolvo-editor/app/new_arena_dialog.h"
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/tests/headless_gui.h"

#include "platform/shell/tests/recording_file_chooser.h"
#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"
#include "tools/cs2_files/training_map.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using editor::app::ChoiceFor;
using editor::testing::make_app;
using platform::shell::ChooseAnswer;
using platform::shell::ChooseRequest;

class Choosers : public editor::testing::HeadlessGui {
protected:
    editor::app::App app = make_app();
    std::shared_ptr<platform::shell::testing::RecordingFileChooser> chooser =
        std::make_shared<platform::shell::testing::RecordingFileChooser>();

    void SetUp() override
    {
        HeadlessGui::SetUp();
        app.game_files.cs2_notice.reset();
        app.choosers.file_chooser = chooser;
        app.choosers.window_handle = "x11:4a0000b";
    }

    // Opens the chooser for `purpose` with `answer` prepared, and lets the frame loop take the answer.
    void choose(ChoiceFor purpose, ChooseAnswer answer)
    {
        chooser->prepare(std::move(answer));
        editor::app::start_choosing(app, purpose);
        editor::app::poll_chooser(app);
    }

    std::string toast() const { return app.toast ? std::string(app.toast->text) : std::string(); }
};

TEST_F(Choosers, EachButtonAsksForItsOwnKindOfPath)
{
    struct Case {
        ChoiceFor purpose;
        ChooseRequest::Kind kind;
        std::string title;
        std::vector<platform::shell::FileFilter> filters;
    };
    const std::vector<Case> cases = {
        {ChoiceFor::demo, ChooseRequest::Kind::file, "Import a CS2 demo", {{"CS2 demo", {"dem", "zst"}}}},
        {ChoiceFor::training_package, ChooseRequest::Kind::file, "Pick a training map", {{"Workshop map", {"vpk"}}}},
        {ChoiceFor::cs2_folder, ChooseRequest::Kind::folder, "Choose your Counter-Strike 2 folder", {}},
        {ChoiceFor::settings_folder, ChooseRequest::Kind::folder, "Choose your Counter-Strike 2 folder", {}},
    };
    for (const Case& c : cases) {
        const ChooseRequest request = editor::app::chooser_request(app, c.purpose);
        EXPECT_EQ(request.kind, c.kind) << c.title;
        EXPECT_EQ(request.title, c.title);
        ASSERT_EQ(request.filters.size(), c.filters.size()) << c.title;
        for (std::size_t i = 0; i < c.filters.size(); ++i) {
            EXPECT_EQ(request.filters[i].name, c.filters[i].name);
            EXPECT_EQ(request.filters[i].extensions, c.filters[i].extensions);
        }
        EXPECT_EQ(request.parent_window, "x11:4a0000b");
    }
    // The folder chooser starts in the install the editor uses.
    app.game_files.cs2_install = editor::app::Cs2Install{"/games/cs2"};
    EXPECT_EQ(editor::app::chooser_request(app, ChoiceFor::cs2_folder).start_folder, fs::path("/games/cs2"));
}

TEST_F(Choosers, AChosenDemoIsRead)
{
    choose(ChoiceFor::demo, std::optional<fs::path>("/no/such/folder/match.dem"));
    ASSERT_NE(app.import_reads.demo_reading, nullptr);
    EXPECT_EQ(app.import_reads.demo_reading->name, "match.dem");
    EXPECT_EQ(toast(), "Reading match.dem\u2026");
    ASSERT_EQ(chooser->requests().size(), 1u);
    EXPECT_EQ(chooser->requests()[0].title, "Import a CS2 demo");
}

TEST_F(Choosers, ACancelChangesNothingAndOneChooserIsOpenAtATime)
{
    choose(ChoiceFor::demo, std::optional<fs::path>{});
    EXPECT_EQ(app.import_reads.demo_reading, nullptr);
    EXPECT_EQ(app.choosers.choosing, nullptr);
    EXPECT_FALSE(app.toast);

    // A chooser whose answer has not come keeps a second one from opening.
    class Silent final : public platform::shell::FileChooser {
    public:
        void choose(ChooseRequest, std::function<void(ChooseAnswer)>) override { ++asked; }
        int asked = 0;
    };
    auto silent = std::make_shared<Silent>();
    app.choosers.file_chooser = silent;
    editor::app::start_choosing(app, ChoiceFor::demo);
    editor::app::start_choosing(app, ChoiceFor::training_package);
    EXPECT_EQ(silent->asked, 1);
    editor::app::poll_chooser(app);
    ASSERT_NE(app.choosers.choosing, nullptr);
    EXPECT_EQ(app.choosers.choosing->purpose, ChoiceFor::demo);
}

TEST_F(Choosers, ADesktopWithoutAChooserGreysTheButtons)
{
    EXPECT_TRUE(editor::app::can_choose(app));
    choose(ChoiceFor::cs2_folder, base::unexpected(platform::shell::ShellError{
                                      platform::shell::ShellError::Kind::unsupported, "this desktop offers no file chooser"}));
    EXPECT_FALSE(editor::app::can_choose(app));
    EXPECT_EQ(app.choosers.chooser_missing, "this desktop offers no file chooser");
    EXPECT_EQ(toast(), "Couldn't open the file chooser: this desktop offers no file chooser.");

    // Another failure is shown, but the chooser stays usable.
    app.choosers.chooser_missing.reset();
    choose(ChoiceFor::demo, base::unexpected(platform::shell::ShellError{platform::shell::ShellError::Kind::failed,
                                                                         "the file chooser closed with an error"}));
    EXPECT_TRUE(editor::app::can_choose(app));
    EXPECT_EQ(toast(), "Couldn't open the file chooser: the file chooser closed with an error.");
}

TEST_F(Choosers, AChosenFolderThatIsNoInstallIsSaidWhereItWasAskedFor)
{
    platform::testing::TempFolder folder;
    // From the Maps menu, with an install already known: a toast.
    app.game_files.cs2_install = editor::app::Cs2Install{folder.path() / "old"};
    choose(ChoiceFor::cs2_folder, std::optional<fs::path>(folder.path()));
    const std::string refusal = folder.path().string() +
                                " isn't a CS2 install. Pick the \"Counter-Strike Global Offensive\" folder (it holds "
                                "game/csgo/pak01_dir.vpk), or your Steam library folder.";
    EXPECT_EQ(toast(), refusal);
    EXPECT_EQ(app.game_files.cs2_install->root, folder.path() / "old");

    // From the prompt that stands in for the window while no install is known: its own line.
    app.toast.reset();
    app.game_files.cs2_install.reset();
    app.game_files.cs2_notice = "No CS2 install found.";
    choose(ChoiceFor::cs2_folder, std::optional<fs::path>(folder.path()));
    EXPECT_EQ(app.game_files.cs2_notice, refusal);
    EXPECT_FALSE(app.toast);
}

// The Workshop search looks next to the install it was given: a search made before another install was chosen
// is made again for the new one; with none made yet, the first training-map dialog makes it.
TEST_F(Choosers, AChosenInstallSearchesTheWorkshopAgain)
{
    platform::testing::TempFolder folder;
    const fs::path game = folder.path() / "Counter-Strike Global Offensive";
    fs::create_directories(game / "game" / "csgo" / "maps");
    std::ofstream(game / "game" / "csgo" / "pak01_dir.vpk") << "vpk";
    choose(ChoiceFor::cs2_folder, std::optional<fs::path>(game));
    ASSERT_TRUE(app.game_files.cs2_install);
    EXPECT_EQ(app.import_reads.training_scan, nullptr);

    auto old = std::make_shared<editor::app::TrainingScanHandle>();
    old->done = true;
    app.import_reads.training_scan = old;
    app.game_files.cs2_install.reset();
    choose(ChoiceFor::cs2_folder, std::optional<fs::path>(game));
    ASSERT_TRUE(app.game_files.cs2_install);
    ASSERT_NE(app.import_reads.training_scan, nullptr);
    EXPECT_NE(app.import_reads.training_scan, old);
}

TEST_F(Choosers, WithoutAChooserThePathIsTyped)
{
    // The desktop turns out to have no chooser: the CS2 folder is asked for by hand.
    choose(ChoiceFor::cs2_folder, base::unexpected(platform::shell::ShellError{
                                      platform::shell::ShellError::Kind::unsupported, "no portal"}));
    ASSERT_TRUE(app.modal);
    auto* typed = std::get_if<editor::app::TypedPathModal>(&*app.modal);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->purpose, ChoiceFor::cs2_folder);

    // From then on, File > Import demo asks for the demo's path at once.
    app.modal.reset();
    editor::app::open_demo_picker(app);
    ASSERT_TRUE(app.modal);
    typed = std::get_if<editor::app::TypedPathModal>(&*app.modal);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->purpose, ChoiceFor::demo);

    // Nothing typed, or a path that isn't there: the dialog stays with its error line.
    bool keep_open = true;
    editor::app::open_typed_path(*typed, keep_open, app);
    EXPECT_TRUE(keep_open);
    EXPECT_EQ(typed->error, "Type a path first.");
    typed->path = "  /nowhere/round.dem ";
    editor::app::open_typed_path(*typed, keep_open, app);
    EXPECT_TRUE(keep_open);
    EXPECT_EQ(typed->error, "/nowhere/round.dem doesn't exist.");

    // A CS2 folder typed: the install is taken.
    platform::testing::TempFolder folder;
    const fs::path game = folder.path() / "Counter-Strike Global Offensive";
    fs::create_directories(game / "game" / "csgo" / "maps");
    std::ofstream(game / "game" / "csgo" / "pak01_dir.vpk") << "vpk";
    editor::app::TypedPathModal cs2{ChoiceFor::cs2_folder, game.string(), ""};
    editor::app::open_typed_path(cs2, keep_open, app);
    EXPECT_FALSE(keep_open);
    ASSERT_TRUE(app.game_files.cs2_install);
    EXPECT_EQ(app.game_files.cs2_install->root, game);
}

TEST_F(Choosers, TheSettingsDialogsFolderFieldTakesTheChosenFolder)
{
    app.modal = editor::app::SettingsModal{"typed", "an old error"};
    choose(ChoiceFor::settings_folder, std::optional<fs::path>("/games/Counter-Strike Global Offensive"));
    const auto* dialog = std::get_if<editor::app::SettingsModal>(&*app.modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->path, "/games/Counter-Strike Global Offensive");
    EXPECT_EQ(dialog->error, "");

    // The dialog closed while the chooser was open: the folder goes nowhere.
    app.modal.reset();
    choose(ChoiceFor::settings_folder, std::optional<fs::path>("/games/other"));
    EXPECT_FALSE(app.modal);
}

// Runs the frame loop's polls of the training import until `done` holds (bounded, so that a broken read fails the
// test instead of hanging it).
template <typename Done>
bool poll_until(editor::app::App& app, editor::app::TrainingImportWindow& window, Done done)
{
    for (int i = 0; i < 1200 && !done(); ++i) {
        editor::app::poll_summary_read(app, window);
        editor::app::poll_training_read(window);
        if (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return done();
}

TEST_F(Choosers, APickedPackageIsReadAndItsFirstMapChosen)
{
    platform::testing::TempFolder folder;
    const fs::path package = cs2_files::write_training_item(folder.path(), "3141592653", "Smokes for practice");
    choose(ChoiceFor::training_package, std::optional<fs::path>(package));
    ASSERT_TRUE(app.modal);
    auto* dialog = std::get_if<editor::app::TrainingImportModal>(&*app.modal);
    ASSERT_NE(dialog, nullptr);
    editor::app::TrainingImportWindow& window = *dialog->state;
    ASSERT_NE(window.summary, nullptr);
    ASSERT_TRUE(poll_until(app, window, [&] { return window.state.reading.has_value() || window.read_error; }));
    EXPECT_FALSE(window.read_error) << *window.read_error;
    ASSERT_EQ(window.picked.size(), 1u);
    EXPECT_EQ(window.picked[0].map.path, package);
    ASSERT_TRUE(window.choice);
    EXPECT_EQ(window.choice->map, "mf_smokes_mirage");
    EXPECT_EQ(window.state.reading->zeduvas.size(), 3u);

    // Picking the same package again replaces its entry instead of listing it twice.
    editor::app::pick_training_package(app, window, package);
    ASSERT_TRUE(poll_until(app, window, [&] { return window.summary == nullptr; }));
    EXPECT_EQ(window.picked.size(), 1u);

    // A file that is no package: the page names the file and the reason, nothing is picked, and the map read
    // before stays on the page.
    const fs::path broken = folder.path() / "broken.vpk";
    std::ofstream(broken) << "not a package";
    editor::app::pick_training_package(app, window, broken);
    ASSERT_TRUE(poll_until(app, window, [&] { return window.summary == nullptr; }));
    ASSERT_TRUE(window.error);
    const std::string named = "Couldn't read " + broken.string() + ": ";
    EXPECT_TRUE(window.error->starts_with(named) && window.error->size() > named.size()) << *window.error;
    EXPECT_FALSE(window.read_error) << *window.read_error;
    EXPECT_TRUE(window.state.reading.has_value());
    EXPECT_EQ(window.picked.size(), 1u);

    // The package picked last is listed first.
    const fs::path other = cs2_files::write_training_item(folder.path() / "other", "2718281828", "More smokes");
    editor::app::pick_training_package(app, window, other);
    ASSERT_TRUE(poll_until(app, window, [&] { return window.summary == nullptr; }));
    ASSERT_EQ(window.picked.size(), 2u);
    EXPECT_EQ(window.picked[0].map.path, other);
    EXPECT_EQ(window.picked[1].map.path, package);
}

TEST_F(Choosers, DroppedFilesOpenAPackageElseTheFirstDemo)
{
    EXPECT_TRUE(editor::app::is_package_file("/maps/Training_DIR.VPK"));
    EXPECT_TRUE(editor::app::is_package_file("x.vpk"));
    EXPECT_FALSE(editor::app::is_package_file(".vpk"));
    EXPECT_FALSE(editor::app::is_package_file("/maps/x.vpk.txt"));
    EXPECT_FALSE(editor::app::is_package_file("/maps/"));

    // A package, its extension in capitals, wins over a demo dropped before it; the demos are ignored.
    editor::app::open_dropped(app, {"/a/notes.txt", "/a/first.DEM", "/a/PACK.VPK", "/a/second.dem.zst"});
    EXPECT_EQ(app.import_reads.demo_reading, nullptr);
    ASSERT_TRUE(app.modal);
    ASSERT_TRUE(std::holds_alternative<editor::app::TrainingImportModal>(*app.modal));

    // Without a package, the first demo is read; the later one is ignored.
    app.modal.reset();
    editor::app::open_dropped(app, {"/a/notes.txt", "/a/first.DEM", "/a/second.dem.zst"});
    ASSERT_NE(app.import_reads.demo_reading, nullptr);
    EXPECT_EQ(app.import_reads.demo_reading->name, "first.DEM");
    EXPECT_FALSE(app.modal);
    app.import_reads.demo_reading.reset();

    // Nothing the editor opens: nothing happens.
    app.modal.reset();
    editor::app::open_dropped(app, {"/a/notes.txt", "/a/picture.png"});
    EXPECT_FALSE(app.modal);
    EXPECT_EQ(app.import_reads.demo_reading, nullptr);
    // Choosers were never asked.
    EXPECT_TRUE(chooser->requests().empty());
}

} // namespace
