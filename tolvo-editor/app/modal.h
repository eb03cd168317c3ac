#pragma once
// The one modal dialog the editor may show over its window. Any piece of the editor opens a dialog by storing a
// `Modal` in `App::modal`; the per-frame update hosts it and puts it back each frame while it stays open.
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
// A message with copyable details (a sign-in address, a publish failure).
struct MessageModal {
    std::string title;
    std::string body;
};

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

using Modal = std::variant<ShortcutsModal, AboutModal, MessageModal, DemoImportModal, TrainingImportModal, NewArenaModal>;

// Whether a backdrop click or Escape may close the dialog.
bool dismissable(const Modal& modal);

// Draws the dialog's content for one frame inside the open modal window. `keep_open` is true on entry; after the
// call `put_back` holds the dialog if and only if it stays open. The content may also store a new dialog in
// `app.modal`.
void show_modal(Modal modal, bool& keep_open, App& app, std::optional<Modal>& put_back);

// The host, once a frame: takes the dialog out of `app.modal`, shows it in the modal window "modal" and stores it
// back while it stays open (a dialog opened meanwhile wins).
void host_modal(App& app);

} // namespace editor::app
