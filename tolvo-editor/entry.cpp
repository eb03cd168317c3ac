#include "tolvo-editor/entry.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/window_client.h"
#include "tolvo-editor/build_values.h"
#include "tolvo-editor/cli.h"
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
#include <optional>
#include <iostream>

namespace editor {

namespace {

// Warnings and errors by default; SPDLOG_LEVEL chooses otherwise ("info", or per logger). Colour unless NO_COLOR
// is set, and only on a terminal.
void start_logging()
{
    auto mode = std::getenv("NO_COLOR") ? spdlog::color_mode::never : spdlog::color_mode::automatic;
    auto logger = std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::stderr_color_sink_mt>(mode));
    spdlog::set_level(spdlog::level::warn);
    logger->set_level(spdlog::level::warn);
    spdlog::set_default_logger(std::move(logger));
    spdlog::cfg::load_env_levels();
}

// Says why this start ends, on the standard error and, for a player who started it from a menu or the launcher, in
// a window of its own; a scripted run is unattended and would wait for the window forever.
void say_and_end(const std::string& line, const std::string& heading)
{
    editor::report::line(line);
    if (!process_env("TOLVO_EDITOR_SCRIPT"))
        platform::shell::show_error_window({window_title, heading, line});
}

// The claim on the settings folder for this run, or the exit status of a start that ends because another editor
// works with them. A claim that cannot be made for any other reason (no runtime folder) is logged, and the editor
// runs unguarded rather than not at all.
base::Result<std::optional<platform::shell::SingleInstance>, int> claim_settings(const std::vector<std::string>& args)
{
    const std::filesystem::path config = settings::config_dir(process_env);
    std::error_code ec;
    auto claimed = platform::shell::SingleInstance::acquire({.app_id = std::string(platform::identity::editor_program),
                                                              .scope = std::filesystem::absolute(config, ec),
                                                              .args = args,
                                                              .working_folder = std::filesystem::current_path(ec)});
    if (!claimed) {
        const auto& error = claimed.error();
        const bool held = platform::shell::another_copy_holds(error);
        if (!held) {
            spdlog::warn("editor.start: nothing keeps a second editor from these settings error={}",
                         platform::shell::to_string(error));
            return std::optional<platform::shell::SingleInstance>();
        }
        say_and_end(fmt::format("tolvo-editor: {}; this start ends", platform::shell::to_string(error)),
                    "The arena editor is already open.");
        return base::unexpected(1);
    }
    if (std::holds_alternative<platform::shell::SingleInstance::HandedOver>(*claimed)) {
        say_and_end(fmt::format("tolvo-editor: the arena editor already runs with the settings in {}; this start ends",
                                config.string()),
                    "The arena editor is already open.");
        return base::unexpected(0);
    }
    auto& first = std::get<platform::shell::SingleInstance>(*claimed);
    // A later start is answered, so that it ends at once and says why; what it asked for stays with it.
    auto listening = first.listen([](platform::shell::SecondStart) {
        spdlog::info("editor.instance: a second editor with these settings was turned away");
    });
    if (!listening)
        spdlog::warn("editor.start: a second editor is not answered error={}", listening.error().to_string());
    return std::optional<platform::shell::SingleInstance>(std::move(first));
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
    auto instance = claim_settings(args);
    if (!instance)
        return instance.error();

    auto [start, open_arena] = split_for_window(std::move(request));
    gui::WindowOptions options;
    options.app_name = app_name;
    options.title = window_title;
    options.icon = gui::window_icon();
    auto ran = gui::run_window(options, [start = std::move(start),
                                           open_arena = std::move(open_arena)](const gfx::DevicePtr& device) mutable {
        app::StartContext context{compiled_values(), process_env, std::chrono::steady_clock::now(), device};
        return app::window_client(app::new_app(context, std::move(start), std::move(open_arena)));
    });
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
