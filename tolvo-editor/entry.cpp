#include "tolvo-editor/entry.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/window_client.h"
#include "tolvo-editor/build_values.h"
#include "tolvo-editor/cli.h"
#include "tolvo-editor/handed_starts.h"
#include "tolvo-editor/logging.h"
#include "tolvo-editor/gui/png.h"
#include "tolvo-editor/gui/window.h"
#include "tolvo-editor/imports/training_report.h"
#include "tolvo-editor/services/files/folders.h"
#include "tolvo-editor/services/report_lines.h"

#include "platform/descriptor_limit.h"
#include "platform/shell/message_window.h"
#include "platform/shell/single_instance.h"

#include <spdlog/cfg/env.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <iostream>

namespace editor {

namespace {

// Colour unless NO_COLOR is set, and only on a terminal.
void start_logging()
{
    auto mode = std::getenv("NO_COLOR") ? spdlog::color_mode::never : spdlog::color_mode::automatic;
    editor::start_logging(std::make_shared<spdlog::sinks::stderr_color_sink_mt>(mode));
}

// Says why this start ends, on the standard error and, for a player who started it from a menu or the launcher, in
// a window of its own; a scripted run is unattended and would wait for the window forever.
void say_and_end(const std::string& line, const std::string& heading)
{
    editor::report::line(line);
    if (!process_env("TOLVO_EDITOR_SCRIPT"))
        platform::shell::show_error_window({window_title, heading, line});
}

// The claim on the settings folder for this run and the queue of what later starts hand over, or the exit status
// of a start that ends because another editor works with them (0 once that one took this start's request). A claim
// that cannot be made for any other reason (no runtime folder) is logged, and the editor runs unguarded rather than
// not at all.
struct Claim {
    std::optional<platform::shell::SingleInstance> instance;
    std::shared_ptr<HandedStarts> handed_starts;
};

base::Result<Claim, int> claim_settings(const std::vector<std::string>& args)
{
    const auto found = settings::config_dir(process_env);
    if (!found) {
        // Nothing the player chose would outlast this run, and nothing is written where the editor was started from.
        say_and_end(fmt::format("tolvo-editor: the arena editor has no folder for its settings ({}); set HOME, or "
                                "TOLVO_EDITOR_CONFIG to a folder, and start it again",
                                found.error()),
                    "The arena editor has no folder for its settings.");
        return base::unexpected(1);
    }
    const std::filesystem::path& config = *found;
    std::error_code ec;
    auto claimed = platform::shell::SingleInstance::acquire({.app_id = std::string(platform::identity::editor_program),
                                                              .scope = std::filesystem::absolute(config, ec),
                                                              .args = args,
                                                              .working_folder = std::filesystem::current_path(ec)});
    if (!claimed) {
        const auto& error = claimed.error();
        if (std::holds_alternative<platform::shell::InstanceClosing>(error)) {
            say_and_end(fmt::format("tolvo-editor: the arena editor with the settings in {} is closing; start it "
                                    "again once it has ended",
                                    config.string()),
                        "The arena editor is closing.");
            return base::unexpected(1);
        }
        const bool held = platform::shell::another_copy_holds(error);
        if (!held) {
            spdlog::warn("editor.start: nothing keeps a second editor from these settings error={}",
                         platform::shell::to_string(error));
            return Claim{};
        }
        say_and_end(fmt::format("tolvo-editor: {}; this start ends", platform::shell::to_string(error)),
                    "The arena editor is already open.");
        return base::unexpected(1);
    }
    if (std::holds_alternative<platform::shell::SingleInstance::HandedOver>(*claimed)) {
        // The running editor opens what this start was asked for: nothing is wrong, so no window says so.
        editor::report::line(fmt::format(
            "tolvo-editor: the arena editor already runs with the settings in {}; this start handed its request to it",
            config.string()));
        return base::unexpected(0);
    }
    auto& first = std::get<platform::shell::SingleInstance>(*claimed);
    // A later start hands its command line over and ends once the window's frame has taken what it asked for (or
    // hears that the editor closes first). The layer below takes only this user's starts and bounds what they send;
    // the queue bounds how many wait.
    auto handed = std::make_shared<HandedStarts>();
    auto listening = listen_for_starts(first, handed);
    if (!listening)
        spdlog::warn("editor.start: a second editor is not answered error={}", listening.error().to_string());
    return Claim{std::move(first), std::move(handed)};
}

} // namespace

int main(const std::vector<std::string>& args)
{
    start_logging();
    // The map's files, the game server's links and the GPU's each hold descriptors; the usual soft limit of 1,024
    // is far below what the system grants.
    if (auto raised = platform::raise_descriptor_limit(); !raised)
        spdlog::warn("editor.start: the descriptor limit stays as it was error={}", raised.error().to_string());
    LaunchRequest request = parse_args(args);
    // On Linux the standard streams are the console of whatever started the editor (or nothing); there is nothing
    // to attach to.
    if (const auto* error = std::get_if<CommandLineError>(&request)) {
        editor::report::line(fmt::format("tolvo-editor: {}", error->message));
        editor::report::line(fmt::format("usage: {}", usage_line));
    }

    if (const auto* report = std::get_if<ReadTrainingMap>(&request)) {
        auto text = training::read_training_map(report->package);
        if (!text) {
            editor::report::line(fmt::format("tolvo-editor: {}", text.error()));
            return 1;
        }
        std::cout << *text;
        std::cout.flush();
        return 0;
    }

    // One editor per settings folder: a second would hold a copy of the settings, the filters and the window places
    // of its own, and the last to end would write it over what the other kept.
    auto claim = claim_settings(args);
    if (!claim)
        return claim.error();
    // Once the window has decided to close, a later start is told so rather than handed over to nothing.
    if (claim->instance && claim->handed_starts)
        claim->handed_starts->set_stop_taking([instance = &*claim->instance] { instance->stop_taking(); });

    auto [start, open_arena] = split_for_window(std::move(request));
    gui::WindowOptions options;
    options.app_name = app_name;
    options.title = window_title;
    options.icon = gui::window_icon();
    base::Result<void, gui::WindowError> ran;
    try {
        ran = gui::run_window(options, [start = std::move(start), open_arena = std::move(open_arena),
                                        handed = claim->handed_starts](const gfx::DevicePtr& device) mutable {
            app::StartContext context{compiled_values(), process_env, std::chrono::steady_clock::now(), device, handed};
            return app::window_client(app::new_app(context, std::move(start), std::move(open_arena)));
        });
    } catch (const std::bad_alloc&) {
        // Too little memory for the window, its fonts or the arena (a limit on the address space, a full machine):
        // said as such, where it would have ended by a fault or an abort with no word.
        spdlog::error("editor.start: the editor was refused the memory it needs");
        say_and_end("tolvo-editor: the arena editor was refused the memory it needs and ends; close other programs, "
                    "or raise the memory this program may take, and start it again",
                    "The arena editor does not have enough memory.");
        return 1;
    }
    if (!ran) {
        std::string failure = ran.error().to_string();
        editor::report::line(fmt::format("Error: {}", failure));
        // Started from a menu or by the launcher, nobody reads the standard error: the failure gets a window of its
        // own. A scripted run is unattended and would wait for it forever.
        if (!process_env("TOLVO_EDITOR_SCRIPT"))
            platform::shell::show_error_window(
                {window_title, "The arena editor could not start.", "Error: " + failure});
        return 1;
    }
    return 0;
}

} // namespace editor
