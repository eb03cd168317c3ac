/*
 * Feeds prepared input to the file choosers, the drop handling and the training import.
 * step_choose stores an answer and step_browse opens a chooser, so the answer has to be prepared
 * first. The training steps change or read the state of the open training modal and print a line
 * when there is none. Steps that open or change something set the script's next to 2 before later
 * steps go on.
 */
#include "tolvo-editor/app/scripted_runs/import_steps.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/choosers.h"
#include "tolvo-editor/app/new_arena_dialog.h"
#include "tolvo-editor/app/training_window.h"

#include <ostream>

namespace editor::debug {

bool step_choose(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    // Starts as an empty optional, which is a cancel, so "cancel" needs no branch. A path in the
    // optional is a choice, and an error means there is no chooser.
    platform::shell::ChooseAnswer answer = std::optional<std::filesystem::path>{};
    if (argument == "missing")
        answer = base::unexpected(platform::shell::ShellError{platform::shell::ShellError::Kind::unsupported,
                                                              "this desktop offers no file chooser"});
    else if (argument != "cancel")
        answer = std::optional<std::filesystem::path>(std::filesystem::path(argument));
    app::prepare_scripted_choice(app, std::move(answer));
    return true;
}

bool step_browse(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    if (argument == "demo")
        app::open_demo_picker(app);
    else if (argument == "vpk")
        app::start_choosing(app, app::ChoiceFor::training_package);
    else if (argument == "cs2")
        app::start_choosing(app, app::ChoiceFor::cs2_folder);
    else if (argument == "settings")
        app::start_choosing(app, app::ChoiceFor::settings_folder);
    else
        out << "script: browse: no chooser " << argument << '\n';
    app.scripted.script->next = 2;
    return true;
}

bool step_drop(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    std::vector<std::filesystem::path> paths;
    std::size_t at = 0;
    // After the last | find gives npos, which min turns into the end of the text. "a||b" takes a
    // at 0, skips the empty piece at 2, takes b at 3 and stops with at = 5.
    while (at <= argument.size()) {
        const std::size_t end = std::min(argument.find('|', at), argument.size());
        if (end > at)
            paths.emplace_back(argument.substr(at, end - at));
        at = end + 1;
    }
    app::open_dropped(app, paths);
    app.scripted.script->next = 2;
    return true;
}

namespace {

app::TrainingImportWindow* open_training(app::App& app, std::string_view step, std::ostream& out)
{
    auto* dialog = app.modal ? std::get_if<app::TrainingImportModal>(&*app.modal) : nullptr;
    if (!dialog)
        out << step << ": no training import is open\n";
    // The pointer is borrowed from the open modal and must not be kept past it.
    return dialog ? dialog->state.get() : nullptr;
}

} // namespace

bool step_trainingon(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    if (auto* window = open_training(app, "trainingon", out))
        window->state.plays_on = std::string(argument);
    app.scripted.script->next = 2;
    return true;
}

bool step_trainingshow(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    auto* window = open_training(app, "trainingshow", out);
    // With no plays-on map set, nothing is loaded and nothing printed.
    if (window && window->state.plays_on)
        app::show_plays_on(app, *window->state.plays_on);
    app.scripted.script->next = 2;
    return true;
}

} // namespace editor::debug
