#include "tolvo-editor/entry.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/window_client.h"
#include "tolvo-editor/build_values.h"
#include "tolvo-editor/cli.h"
#include "tolvo-editor/gui/png.h"
#include "tolvo-editor/gui/window.h"
#include "tolvo-editor/imports/training_report.h"
#include "tolvo-editor/services/report_lines.h"

#include "platform/descriptor_limit.h"
#include "platform/shell/message_window.h"

#include <spdlog/cfg/env.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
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
