/*
 * Asks for a file or folder without blocking the frame loop and routes the path to the import or
 * setting it was chosen for. start_choosing leaves a shared cell in app.choosers.choosing and the
 * chooser's callback fills it; poll_chooser empties it on a later frame and calls use_chosen.
 * Dropped files go straight to use_chosen. Once the chooser is known to be missing, a typed-path
 * dialog takes over for the demo and the CS2 folder.
 */
#include "tolvo-editor/app/choosers.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/demo_window.h"
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/imports/demo_start.h"

#include "cs2-assets/discovery.h"

#include "base/ascii.h"

namespace editor::app {

namespace {

namespace fs = std::filesystem;
using platform::shell::ChooseRequest;

void take_cs2_folder(App& app, const fs::path& folder)
{
    if (auto root = assets::find_cs2(folder)) {
        set_cs2_install(app, *root);
        save_settings(app);
        open_map(app, app.loaded_map.map_name, true);
        app.game_files.cs2_notice.reset();
        return;
    }
    const std::string text = folder.string() + " isn't a CS2 install.";
    // The prompt that stands in for the window while no install is known says it in its own line.
    if (!app.game_files.cs2_install && app.game_files.cs2_notice)
        app.game_files.cs2_notice = text;
    else
        show_toast_owned(app, text, 5, ToastKind::Error);
}

TrainingImportWindow* open_training_window(App& app)
{
    // An import dialog that is already open is reused with its state; otherwise one is opened and
    // read back from app.modal, which must then hold a TrainingImportModal. The returned pointer
    // is borrowed from that modal.
    auto* dialog = app.modal ? std::get_if<TrainingImportModal>(&*app.modal) : nullptr;
    if (!dialog) {
        open_training_import(app);
        dialog = std::get_if<TrainingImportModal>(&*app.modal);
    }
    return dialog->state.get();
}

} // namespace

ChooseRequest chooser_request(const App& app, ChoiceFor purpose)
{
    ChooseRequest request;
    request.parent_window = app.choosers.window_handle;
    switch (purpose) {
    case ChoiceFor::demo:
        request.title = "Import a CS2 demo";
        request.filters = {{"CS2 demo", {"dem", "zst"}}};
        break;
    case ChoiceFor::training_package:
        request.title = "Pick a training map";
        request.filters = {{"Workshop map", {"vpk"}}};
        break;
    case ChoiceFor::cs2_folder:
    case ChoiceFor::settings_folder:
        request.kind = ChooseRequest::Kind::folder;
        request.title = "Choose your Counter-Strike 2 folder";
        if (app.game_files.cs2_install)
            request.start_folder = app.game_files.cs2_install->root;
        break;
    }
    return request;
}

bool can_choose(const App& app)
{
    return !app.choosers.chooser_missing;
}

namespace {

// Where the desktop has no chooser, a demo or the CS2 folder is typed instead (the Settings dialog has its own
// field, and the training import its own pick field, whose dialogs stay open).
bool type_instead(App& app, ChoiceFor purpose)
{
    if (purpose != ChoiceFor::demo && purpose != ChoiceFor::cs2_folder)
        return false;
    app.modal = TypedPathModal{purpose, std::string(), std::string()};
    return true;
}

} // namespace

void start_choosing(App& app, ChoiceFor purpose)
{
    if (app.choosers.choosing)
        return;
    // The training and settings purposes get false from type_instead and carry on to the chooser
    // even when it is known to be missing.
    if (!can_choose(app) && type_instead(app, purpose))
        return;
    if (!app.choosers.file_chooser)
        app.choosers.file_chooser = platform::shell::portal_file_chooser();
    auto choosing = std::make_shared<Choosing>();
    choosing->purpose = purpose;
    choosing->answer = std::make_shared<imports::Answer<platform::shell::ChooseAnswer>>();
    // The answer comes on the chooser's thread: it is left in the cell, and the frame loop is woken to take it.
    app.choosers.file_chooser->choose(chooser_request(app, purpose), [answer = choosing->answer, wake = app.backend.state().wake](
                                                                platform::shell::ChooseAnswer chosen) {
        // Sent before the wake, so that the woken frame finds it. The callback holds its own
        // copies of the cell and the wake function and doesn't touch app from the chooser's
        // thread.
        answer->send(std::move(chosen));
        if (wake)
            wake();
    });
    // An answer that came before this line isn't lost: it waits in the cell for poll_chooser.
    app.choosers.choosing = std::move(choosing);
}

void poll_chooser(App& app)
{
    if (!app.choosers.choosing)
        return;
    auto answer = app.choosers.choosing->answer->take();
    if (!answer)
        return;
    const ChoiceFor purpose = app.choosers.choosing->purpose;
    // The slot is freed before the result is looked at, so a path, a cancel and an error each let
    // start_choosing open the next chooser.
    app.choosers.choosing.reset();
    if (!*answer) {
        const platform::shell::ShellError& error = answer->error();
        show_toast_owned(app, "Couldn't open the file chooser: " + error.message + ".", 6, ToastKind::Error);
        if (error.kind == platform::shell::ShellError::Kind::unsupported) {
            app.choosers.chooser_missing = error.message;
            type_instead(app, purpose);
        }
        return;
    }
    // The outer layers are already checked: an answer came and it is no error. What is left is
    // empty after a cancel, which ends here without a message.
    if (**answer)
        use_chosen(app, purpose, ***answer);
}

void use_chosen(App& app, ChoiceFor purpose, const fs::path& path)
{
    switch (purpose) {
    case ChoiceFor::demo:
        start_demo_import(app, path, std::nullopt);
        break;
    case ChoiceFor::training_package:
        pick_training_package(app, *open_training_window(app), path);
        break;
    case ChoiceFor::cs2_folder:
        take_cs2_folder(app, path);
        break;
    case ChoiceFor::settings_folder:
        // The dialog may have closed while the chooser was open: then the folder goes nowhere.
        if (auto* dialog = app.modal ? std::get_if<SettingsModal>(&*app.modal) : nullptr) {
            dialog->path = path.string();
            dialog->error.clear();
        }
        break;
    }
}

bool is_package_file(const fs::path& path)
{
    const std::string name = base::ascii_lower(path.filename().string());
    // A file named just ".vpk" has four characters and no stem, so it doesn't count; "a.VPK" does,
    // since the name was lowered first.
    return name.size() > 4 && name.ends_with(".vpk");
}

void open_dropped(App& app, const std::vector<fs::path>& paths)
{
    // Two passes, so that a package wins wherever it stands: dropping "a.dem" and then "b.vpk"
    // opens the package.
    for (const fs::path& path : paths)
        if (is_package_file(path)) {
            use_chosen(app, ChoiceFor::training_package, path);
            return;
        }
    for (const fs::path& path : paths)
        if (imports::is_demo_file(path)) {
            use_chosen(app, ChoiceFor::demo, path);
            return;
        }
}

void prepare_scripted_choice(App& app, platform::shell::ChooseAnswer answer)
{
    auto* scripted = dynamic_cast<platform::shell::ScriptedFileChooser*>(app.choosers.file_chooser.get());
    if (!scripted) {
        auto made = std::make_shared<platform::shell::ScriptedFileChooser>();
        scripted = made.get();
        // Replacing the chooser also forgets that the desktop had none, or can_choose would stay
        // false and demos would still go to the typed-path dialog.
        app.choosers.file_chooser = std::move(made);
        app.choosers.chooser_missing.reset();
    }
    scripted->prepare(std::move(answer));
}

} // namespace editor::app
