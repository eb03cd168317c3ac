#pragma once
// The system's file and folder choosers in the editor: which chooser each button opens (a demo, a training map's
// .vpk, the CS2 folder), the one answer in flight, what the frame loop does with it once it came, and the files
// dropped on the window, which go the same ways.
#include "tolvo-editor/imports/answer.h"

#include "platform/shell/file_chooser.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor::app {

struct App;

// What a chosen path is for.
enum class ChoiceFor : std::uint8_t {
    demo,             // the demo import
    training_package, // the training-map import's Browse…
    cs2_folder,       // the CS2 folder prompt and the Maps menu: the install is taken at once
    settings_folder,  // the Settings dialog's folder field
};

// The chooser that is open: one at a time.
struct Choosing {
    ChoiceFor purpose = ChoiceFor::demo;
    imports::AnswerPtr<platform::shell::ChooseAnswer> answer;
};

// The request each purpose shows: its title, filter and starting folder.
platform::shell::ChooseRequest chooser_request(const App& app, ChoiceFor purpose);

// Opens the system's chooser (made on first use) for `purpose` and returns at once. While another is open this
// one is not opened.
void start_choosing(App& app, ChoiceFor purpose);

// Once a frame: takes the chosen path when it came and hands it on; a cancel changes nothing, and a desktop
// without a chooser is remembered (the choose buttons then say why they are greyed) and shown once.
void poll_chooser(App& app);

// Whether the choose buttons can be used: false once the desktop said it has no chooser.
bool can_choose(const App& app);

// Hands a chosen or dropped path on to what it is for.
void use_chosen(App& app, ChoiceFor purpose, const std::filesystem::path& path);

// Files dropped on the window, in the order given: the first .vpk (any letter case) opens in the training-map
// import; without one, the first demo starts a demo import; the rest are ignored.
void open_dropped(App& app, const std::vector<std::filesystem::path>& paths);

// Whether a file name ends in ".vpk" in any letter case.
bool is_package_file(const std::filesystem::path& path);

// Scripted runs: the next chooser the editor opens answers `answer` without showing anything (the editor's chooser
// becomes a scripted one for the rest of the run).
void prepare_scripted_choice(App& app, platform::shell::ChooseAnswer answer);

} // namespace editor::app
