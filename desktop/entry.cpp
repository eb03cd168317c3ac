#include "desktop/entry.h"

#include "core/showcase/worker.h"

#include "desktop/crash_watch.h"
#include "desktop/deep_links.h"
#include "desktop/game/shortcut.h"
#include "desktop/identity.h"
#include "desktop/launcher.h"
#include "desktop/logging.h"
#include "desktop/main_window.h"
#include "desktop/setup_app.h"
#include "desktop/start_args.h"

#include "cs2-render/helper/process/process.h"

#include "core/config/from_env.h"
#include "core/matches/reading_crew.h"
#include "core/state/locale.h"

#include "i18n/localizer.h"
#include "i18n/texts.h"

#include "net/http_client.h"

#include "platform/data_folders.h"
#include "platform/descriptor_limit.h"
#include "platform/free_memory.h"
#include "platform/locale.h"
#include "platform/process.h"
#include "platform/shell/address_space.h"
#include "platform/shell/application.h"
#include "platform/shell/message_window.h"
#include "platform/shell/single_instance.h"
#include "platform/shell/software_gl.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <pthread.h>
#include <spdlog/spdlog.h>
#include <string>
#include <vector>

namespace {

// The exit status of a launcher that could not be built.
constexpr int build_failed = 101;
constexpr std::size_t context_stack = 8 * 1024 * 1024;

// Whether the player is also shown why the run ends in a window of its own.
enum class Say { on_the_terminal, in_a_window_too };

// A launcher started from a menu or a file manager has no terminal anyone reads: why it cannot start is said in a
// window too, where a display can be opened, with a heading in the system's language. Returns once the player has
// closed it, or at once where there is no display.
void show_why_it_cannot_start(const std::string& message)
{
    auto texts = i18n::texts::new_texts(i18n::resources());
    auto registry = i18n::texts::current_texts(*texts);
    std::optional<std::string> tag = platform::preferred_locale();
    std::string language = state::language_of_locale(tag ? std::optional<std::string_view>(*tag) : std::nullopt);
    std::string heading =
        i18n::localizer::text(*i18n::texts::localizer_for(*registry, language), "launcher-cannot-start");
    platform::shell::show_error_window({std::string(desktop::product_name), std::move(heading), message});
}

// Ends the process: threads of the runtime may be running, so nothing is torn down.
[[noreturn]] void stop(const std::string& message, Say say = Say::in_a_window_too)
{
    spdlog::default_logger()->flush();
    std::fprintf(stderr, "quarro_launcher: %s\n", message.c_str());
    std::fflush(stderr);
    if (say == Say::in_a_window_too)
        show_why_it_cannot_start(message);
    std::_Exit(build_failed);
}

// Ends the process as stop() does, with the message in the log as well: logging starts only to say it (its
// copy on stderr is the line a terminal shows), or the message goes to stderr alone when it cannot start.
[[noreturn]] void stop_with_log_line(const std::string& message, Say say = Say::in_a_window_too)
{
    auto folder = platform::app_local_dir(desktop::app_id);
    if (!folder || !desktop::init_logging(*folder / "logs"))
        stop(message, say);
    spdlog::error("launcher.start: {}", message);
    spdlog::default_logger()->flush();
    if (say == Say::in_a_window_too)
        show_why_it_cannot_start(message);
    std::_Exit(build_failed);
}

bool is_identifier(std::string_view text)
{
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    });
}

base::Result<desktop::ShellContext, std::string> build_context()
{
    desktop::ShellContext context;
    context.product_name = std::string(desktop::product_name);
    context.app_id = std::string(desktop::app_id);
    for (std::string_view scheme : desktop::url_schemes)
        context.url_schemes.emplace_back(scheme);
    if (!is_identifier(context.app_id))
        return base::unexpected("the application identifier " + context.app_id + " cannot name files");
    return context;
}

// Building the context may recurse deeply on some systems; it runs on a thread of its own with a stack of a
// known size, whatever the main thread's stack is.
desktop::ShellContext context_on_large_stack()
{
    struct Job {
        std::optional<base::Result<desktop::ShellContext, std::string>> result;
    } job;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, context_stack);
    pthread_t thread;
    int created = pthread_create(
        &thread, &attributes,
        [](void* data) -> void* {
            static_cast<Job*>(data)->result = build_context();
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attributes);
    if (created != 0)
        stop("unable to create thread with 8MiB stack");
    pthread_join(thread, nullptr);
    if (!job.result || !*job.result)
        stop("the application context could not be built: " + (job.result ? job.result->error() : std::string()));
    return std::move(**job.result);
}

// Only a press of the overlay's combination counts; its release and every other combination are ignored.
void install_shortcuts(desktop::Shell& shell)
{
    auto shortcuts = platform::shell::GlobalShortcuts::create(
        shell.app, [&shell](const platform::shell::Shortcut& shortcut, platform::shell::ShortcutState state) {
            if (desktop::game::shortcut::opens_overlay(shortcut, state) && shell.toggle_overlay)
                shell.toggle_overlay();
        });
    if (shortcuts)
        shell.shortcuts.emplace(std::move(*shortcuts));
    else
        spdlog::warn("launcher.start: global shortcuts are off error={}", shortcuts.error().to_string());
}

} // namespace

int desktop::main(int argc, char** argv)
{
    // What the launcher writes (logs, notes, matches, the set-up) is the player's alone, whatever umask the desktop
    // hands down: on a shared machine another user must not read it. The programs it starts (the browser, the game,
    // the editor, the setup) get the desktop's umask back. Before any thread, so every file and folder of the run is
    // made with it.
    platform::keep_own_files_private();
    // Before any thread: an arena for each of the library's readers at once and one more, shared by every thread; an
    // arena for each thread would keep every one's peak for the rest of the run.
    platform::keep_few_allocator_arenas(matches::readers_at_once());
    // Before any thread too: the page server, the RCON links and the demo reads each hold descriptors, and the
    // usual soft limit of 1,024 is far below what the system grants.
    if (auto raised = platform::raise_descriptor_limit(); !raised)
        spdlog::warn("launcher.start: the descriptor limit stays as it was error={}", raised.error().to_string());
    StartArgs start = read_start_args({argv, argv + argc}, platform::shell::automation_available());
    if (start.role == StartRole::render_helper)
        render::helper::main();
    if (start.role == StartRole::crash_watch)
        crash_watch::main(start.args);
    // Before any thread: it changes the environment.
    const std::optional<platform::crash_watch::Restarts> restarts =
        platform::crash_watch::take_restarts(crash_watch::restarts_variable);
    // Before the web engine is loaded: under too low a limit on the address space it ends the process at once,
    // with no word and before the log has begun.
    if (auto room = platform::shell::make_room_for_the_web_engine(); !room)
        stop_with_log_line("the launcher cannot start: " + platform::shell::to_string(room.error()));
    // Before any thread as well, since it may change the environment the engine reads.
    platform::shell::draw_pages_in_memory_where_gl_is_software(platform::shell::gl_is_software());
    const std::vector<std::string>& args = start.args;
    config::CoreConfig config = config::from_env();
    ShellContext context = context_on_large_stack();

    std::error_code ec;
    // One launcher per data folder: a start with another home is a launcher of its own, not a guest of one that
    // works in someone else's folders.
    std::filesystem::path data_folder = platform::app_local_dir(context.app_id).value_or(std::filesystem::path());
    auto instance = platform::shell::SingleInstance::acquire({.app_id = context.app_id,
                                                              .scope = data_folder,
                                                              .args = args,
                                                              .working_folder = std::filesystem::current_path(ec)});
    // Logging has not begun yet; a refused runtime folder is said in the log as well, where the player looks. That
    // another launcher holds the data folder is no failure of this one's build, and is said as what it is.
    if (!instance && platform::shell::another_copy_holds(instance.error()))
        stop_with_log_line(platform::shell::to_string(instance.error()), Say::on_the_terminal);
    if (!instance)
        stop_with_log_line("the launcher builds: " + platform::shell::to_string(instance.error()));
    if (std::holds_alternative<platform::shell::SingleInstance::HandedOver>(*instance)) {
        std::string folder = data_folder.empty() ? std::string() : " for " + data_folder.string();
        std::printf("quarro_launcher: the launcher already runs%s; this start handed its arguments to it\n",
                    folder.c_str());
        return 0;
    }
    std::optional<platform::shell::SingleInstance> first(std::move(std::get<platform::shell::SingleInstance>(*instance)));
    // The window's run only, once this start holds the instance: a crash from here on (a fatal error inside the
    // web engine, say) brings the launcher back, until the run's end has begun.
    auto watcher = crash_watch::start_watcher({argv, argv + argc}, restarts);

    std::optional<platform::shell::AutomationOptions> automation;
    if (start.automation)
        automation = platform::shell::AutomationOptions{std::string(main_label), context.product_name, config.version};
    auto created = platform::shell::Application::create({.name = context.product_name, .automation = automation});
    if (!created)
        stop("the launcher builds: " + created.error().to_string());
    std::optional<platform::shell::Application> app(std::move(*created));
    // A log-out, `kill` or a closed terminal ends the launcher as its close button does, so the orderly end below
    // still stops the local server and writes what is to be kept.
    std::optional<std::string> ending_signal;
    app->end_run_on_signals([&ending_signal](std::string_view signal) {
        if (!ending_signal) {
            ending_signal = std::string(signal);
            spdlog::info("launcher.exit: the launcher was asked to end signal={}", signal);
        }
    });
    int status = build_failed;
    {
        base::Runtime runtime;
        Shell shell(*app, runtime, std::move(context));
        auto listening = first->listen([&shell, poster = app->poster()](platform::shell::SecondStart start) {
            poster.post([&shell, start = std::move(start)] { on_second_instance(shell, start); });
        });
        if (!listening)
            stop("the launcher builds: " + listening.error().to_string());
        install_shortcuts(shell);

        auto ready = setup_app(shell, std::move(config), args, first->data_folder_refused(), restarts.has_value());
        if (!ready)
            stop("the launcher builds: " + ready.error());
        if (watcher)
            spdlog::info("launcher.start: the crash watcher runs pid={}", watcher->pid());
        else
            spdlog::warn("launcher.start: the launcher does not come back after a crash; its watcher could not be "
                         "started error={}",
                         watcher.error().to_string());
        if (start.automation)
            spdlog::warn("launcher.start: automation is allowed; a WebDriver service may drive the window");
        status = app->run();
        // The player ended the run (the window closed, a signal asked for it): a crash on the way out must not open
        // the window again.
        if (watcher)
            watcher->stand_down();
        if (!ending_signal)
            spdlog::info("launcher.exit: the launcher window was closed status={}", status);
        // No page or task gets an answer shown any more: the calls in flight stop now, so that the end does not
        // wait out the time limit of a service that does not answer.
        net::cancel_every_call();
        // A demo read waiting on a disk or share that does not answer holds the end a moment at most: it is left
        // behind, and read again at the next start.
        if (shell.launcher && shell.launcher->app_state.matches)
            matches::end_reads(*shell.launcher->app_state.matches);
        // The local server is stopped (or handed back) before anything else ends; its wait is bounded.
        if (shell.launcher)
            shell.launcher->app_state.server->exit();
        // The showcase's helper is ended and its worker thread joined before the runtime and the log go.
        if (shell.launcher && shell.launcher->app_state.showcase)
            showcase::stop_worker_at_exit(shell.launcher->app_state.showcase);
        // The registered state holds the self-update service, which holds this cell: emptied, nothing keeps the
        // other alive.
        shell.registered_state->lock()->reset();

        // Later starts are no longer taken; tasks posted to the GUI from now on are dropped, which also releases
        // blocking jobs that wait for a dialog. Then the runtime's tasks end.
        first.reset();
        shell.shortcuts.reset();
        app.reset();
        if (shell.launcher)
            shell.launcher->page_ready->set();
        runtime.stop();
    }
    return status;
}
