#pragma once
// The one modal dialog the editor may show over its window. Any piece of the editor opens a dialog by storing a
// `Modal` in `App::modal`; the per-frame update hosts it and puts it back each frame while it stays open.
#include "tolvo-editor/views/shared/confirm.h"
#include "base/uuid.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace editor::imports {
struct DemoImportWindow;
}

namespace editor::app {

struct App;
struct TrainingImportWindow;
struct NewArenaDialog;

// The keyboard shortcuts.
struct ShortcutsModal {};
// About the editor: what it does, the map's build figures, the CS2 folder and the version.
struct AboutModal {};
// A message with copyable details (a publish failure). With an `address` (the sign-in's, when no browser opened
// it) the body is the line above it and the address stands in a read-only field beside a Copy button, which puts it
// on the system's clipboard.
struct MessageModal {
    std::string title;
    std::string body;
    std::string address = {};
    bool copied = false;
};

// What a confirmation dialog does when it is confirmed (the views ask the question).
using views::ConfirmAction;
using views::DeleteArena;
using views::DeleteObject;
using views::MakeEditable;
using views::ReloadNewerRevision;
using views::RestoreUnsaved;
using views::SaveInMyLibrary;
using views::SwitchToMap;

// A question before something that cannot be taken back; Enter confirms.
struct ConfirmModal {
    std::string title;
    std::string text;
    std::string button;
    ConfirmAction action;
};
// The settings: the CS2 folder being edited (saved with the dialog), the live mouse speed and autosave rows.
struct SettingsModal {
    std::string path;
    std::string error;
};
// The unread staff notices; closes by itself when none is unread.
struct StaffNoticesModal {};

// The rounds of a read demo to import.
struct DemoImportModal {
    std::shared_ptr<imports::DemoImportWindow> state;
};

// A Workshop training map to import.
struct TrainingImportModal {
    std::shared_ptr<TrainingImportWindow> state;
};

// A new arena from a template.
struct NewArenaModal {
    std::shared_ptr<NewArenaDialog> state;
};

enum class ChoiceFor : std::uint8_t;

// A path typed by hand where the desktop offers no file chooser: what it is for, the text typed, the error line.
struct TypedPathModal {
    ChoiceFor purpose;
    std::string path;
    std::string error;
};

// A copy of the open arena into a team's library: the team chosen in the dialog's list.
struct CopyToTeamModal {
    base::Uuid team;
};

using Modal = std::variant<ShortcutsModal, AboutModal, MessageModal, ConfirmModal, SettingsModal, StaffNoticesModal,
    DemoImportModal, TrainingImportModal, NewArenaModal, CopyToTeamModal, TypedPathModal>;

// Whether a backdrop click or Escape may close the dialog.
bool dismissable(const Modal& modal);

// Draws the dialog's content for one frame inside the open modal window. `keep_open` is true on entry; after the
// call `put_back` holds the dialog if and only if it stays open. The content may also store a new dialog in
// `app.modal`.
// The typed-path dialog's Open: the trimmed path goes where a chosen one would, or the error line says why not
// ("Type a path first.", "<path> doesn't exist.") and the dialog stays open.
void open_typed_path(TypedPathModal& dialog, bool& keep_open, App& app);

void show_modal(Modal modal, bool& keep_open, App& app, std::optional<Modal>& put_back);

// The host, once a frame: takes the dialog out of `app.modal`, shows it in the modal window "modal" and stores it
// back while it stays open (a dialog opened meanwhile wins).
void host_modal(App& app);

// The bottom row of a confirmation: the red confirm button (or Enter) runs the action once and closes the dialog;
// "Cancel" closes it.
void confirm_row(const std::string& button, bool& keep_open, App& app, const ConfirmAction& action);

// Saving the Settings dialog: a folder that names no install keeps it open with "<folder> isn't a CS2 install."; an
// empty one (blanks count as empty), or the install already in use, only writes the settings; another install
// becomes the editor's and reloads the map.
void save_settings_dialog(SettingsModal& dialog, bool& keep_open, App& app);

// The Settings dialog as the File menu opens it: the folder field holds the settings' CS2 folder.
SettingsModal settings_dialog(const App& app);

} // namespace editor::app
