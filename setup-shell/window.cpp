/*
 * Runs the setup or uninstall window: a page served from embedded files, with a shell behind it
 * that does the work. run_window builds the shell around a GuiPort, claims the single instance in
 * setup mode, creates the Application and attaches the port to it. From then on calls from the
 * page go through run_command into the shell, and the shell's updates come back through the port
 * as tasks on the GUI thread. The port must be attached before it can deliver and detached before
 * the Application is destroyed, since it holds a plain pointer to it.
 */
#include "setup-shell/window.h"

#include "setup-core/linux_system.h"
#include "setup-shell/commands.h"
#include "setup-shell/logging.h"
#include "setup-shell/shell.h"
#include "setup-shell/uninstall_copy.h"
#include "setup-ui/embedded.h"
#include "setup-ui/texts.h"

#include "platform/app_identity.h"
#include "platform/shell/application.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/opener.h"
#include "platform/shell/single_instance.h"

#include "web/content_security_policy.h"

#include <spdlog/spdlog.h>

#include <mutex>

namespace {

namespace fs = std::filesystem;
namespace ps = platform::shell;
using namespace setup;
using namespace setup::shell;

constexpr std::string_view window_label = "setup";
constexpr std::string_view page_scheme = "tolvo-setup";
constexpr std::string_view page_origin = "tolvo-setup://app/";
constexpr std::string_view site_address = "https://tolvo.app";
constexpr std::string_view installer_id = "com.tolvo.installer";
constexpr std::string_view shipped_version = "0.2.0-staging.127";

// Goes by the ending, in lower case only; "logo.png" gets text/plain. The pages are sent with
// "nosniff", under which a browser refuses scripts and style sheets of the wrong type, so a new
// kind of file needs its line here.
std::string content_type(std::string_view path)
{
    auto ends = [&](std::string_view suffix) { return path.ends_with(suffix); };
    if (ends(".html"))
        return "text/html; charset=utf-8";
    if (ends(".css"))
        return "text/css; charset=utf-8";
    if (ends(".js"))
        return "text/javascript; charset=utf-8";
    if (ends(".svg"))
        return "image/svg+xml";
    if (ends(".woff2"))
        return "font/woff2";
    return "text/plain; charset=utf-8";
}

// The window side of the shell: every call may come from any thread and reaches the window on the GUI thread.
class GuiPort final : public WindowPort {
public:
    void attach(ps::Application& app)
    {
        // Both members change under one lock, so on_gui sees either a complete pair or none.
        std::lock_guard guard(mutex_);
        poster_ = app.poster();
        app_ = &app;
    }
    // The Application is about to go; nothing reaches it any more.
    void detach()
    {
        std::lock_guard guard(mutex_);
        poster_.reset();
        app_ = nullptr;
    }

    // Success means the task was queued, not that the page got the message. By the time it runs
    // the window may be missing, and the message is then dropped; a refusal by the window is only
    // logged.
    base::Result<void, std::string> post(const std::string& channel, const std::string& json) override
    {
        // Tasks run only while the Application lives, so the pointer they carry is good when they run.
        return on_gui([channel, json](ps::Application& app) {
            auto window = app.window(window_label);
            if (!window)
                return;
            if (auto posted = window->post_message(channel, json); !posted)
                spdlog::warn("setup.shell: the window did not take an update error={}", posted.error().message);
        });
    }
    void set_progress(TaskbarState state, int percent) override
    {
        // This desktop's task bars show no progress of a window; the state is only kept in the debug log.
        spdlog::debug("setup.shell: progress mark state={} percent={}", static_cast<int>(state), percent);
    }
    void quit(int exit_code) override
    {
        // The lock is held through the call so that detach cannot take the Application away in the
        // middle of it. Before attach and after detach the request does nothing.
        std::lock_guard guard(mutex_);
        if (app_ != nullptr)
            app_->quit(exit_code);
    }
    // Works on the caller's thread and needs no window, so it also answers before attach. The
    // system's opener is looked up anew on each call.
    base::Result<void, std::string> open_url(const std::string& url) override
    {
        auto program = ps::find_system_opener();
        if (!program)
            return base::unexpected(ps::to_string(program.error()));
        ps::Opener opener(*program);
        if (auto opened = opener.open_url(url, ps::LinkKind::web); !opened)
            return base::unexpected(ps::to_string(opened.error()));
        return {};
    }
    base::Result<void, std::string> open_file(const fs::path& file) override
    {
        auto program = ps::find_system_opener();
        if (!program)
            return base::unexpected(ps::to_string(program.error()));
        ps::Opener opener(*program);
        if (auto opened = opener.open_path(file); !opened)
            return base::unexpected(ps::to_string(opened.error()));
        return {};
    }
    // The qualified name is needed: the bare one would find this method and call itself.
    void schedule_folder_removal(const fs::path& folder) override { uninstall_copy::schedule_folder_removal(folder); }

private:
    // Hands a task to the GUI thread and returns without waiting for it. Checking and posting
    // happen under one lock, so no task is queued once detach has returned. The lock is not
    // recursive: do not call this, or quit, with mutex_ already held.
    base::Result<void, std::string> on_gui(std::function<void(ps::Application&)> task)
    {
        std::lock_guard guard(mutex_);
        if (!poster_ || app_ == nullptr)
            return base::unexpected(std::string("the window is not open"));
        auto* app = app_;
        poster_->post([app, task = std::move(task)] { task(*app); });
        return {};
    }

    std::mutex mutex_;
    std::optional<ps::Poster> poster_; // guarded by mutex_
    ps::Application* app_ = nullptr;   // guarded by mutex_
};

// Answers the page's requests from the files built into the program; a path that is not among them
// gives nothing.
std::optional<ps::PageFile> find_page_file(std::string_view path)
{
    auto bytes = base::find_embedded_file(ui::page_assets(), path);
    if (!bytes)
        return std::nullopt;
    return ps::PageFile{*bytes, content_type(path)};
}

} // namespace

bool setup::shell::webview_runtime_missing()
{
    std::error_code ec;
    // With an error code, exists() answers false when the path cannot be examined, so an
    // unreadable helper folder counts as missing as well.
    return !fs::exists(fs::path(MARROWFIN_WEBKIT_HELPERS) / "WebKitWebProcess", ec);
}

// Blocks until the window's loop ends. An error means the Application or the window could not be
// created; success also covers a second setup that handed over to the first and never opened a
// window.
base::Result<void, std::string> setup::shell::run_window(const WindowStart& start)
{
    auto system = std::make_shared<LinuxSystem>();
    auto port = std::make_shared<GuiPort>();
    ShellOptions options;
    options.mode = start.mode;
    options.payloads = start.payloads;
    // An update counts only in setup mode and a restart only with an update: an uninstall started
    // with both set gets neither.
    options.update = start.mode == WindowMode::Setup && start.update;
    options.restart = options.update && start.restart;
    options.launcher_args = start.launcher_args;
    options.copy_folder = start.copy_folder;
    options.last_install_cut_off = start.last_install_cut_off;
    options.system = system;
    options.lang = std::string(texts::pick_language(texts::system_language()));
    options.site_address = std::string(site_address);
    options.log_path =
        log_path(start.mode == WindowMode::Setup ? "tolvo-setup.log" : "tolvo-uninstall.log").value_or(fs::path());
    auto shell = Shell::create(std::move(options), port);

    // One setup window per user; a second setup brings the first to the front. The uninstaller has no such rule.
    std::optional<ps::SingleInstance> instance;
    if (start.mode == WindowMode::Setup) {
        auto acquired = ps::SingleInstance::acquire({.app_id = std::string(installer_id), .args = {}, .working_folder = {}});
        if (!acquired)
            spdlog::warn("setup.shell: no single-instance claim; this window runs alone error={}",
                         ps::to_string(acquired.error()));
        else if (std::holds_alternative<ps::SingleInstance::HandedOver>(*acquired))
            return {};
        else
            instance = std::move(std::get<ps::SingleInstance>(*acquired));
    }

    std::optional<ps::AutomationOptions> automation;
    if (start.automation)
        automation = ps::AutomationOptions{std::string(window_label), std::string(platform::identity::product_name),
                                           start.payloads ? start.payloads->launcher.version : std::string(shipped_version)};
    ps::PageFiles pages{std::string(page_scheme), find_page_file,
                        {{"Content-Security-Policy", web::content_security_policy("", site_address)},
                         {"X-Content-Type-Options", "nosniff"},
                         {"Referrer-Policy", "no-referrer"}}};
    auto created = ps::Application::create({.name = std::string(platform::identity::product_name),
                                            .automation = automation,
                                            .pages = std::move(pages)});
    if (!created)
        return base::unexpected(created.error().message);
    auto& app = *created;
    // Attached before the window is created: an update posted in between is accepted, but its task
    // drops it if the window is still not there.
    port->attach(app);
    ps::Dialogs dialogs(app);

    CommandWindow command_window;
    // The window is looked up at the time of the call, as it does not exist yet when these
    // functions are made. They refer to `app` and `dialogs` in this function, so they must not be
    // called after it returns.
    command_window.minimize = [&app]() -> base::Result<void, std::string> {
        auto window = app.window(window_label);
        if (!window)
            return base::unexpected(std::string("the window is not open"));
        if (auto minimized = window->minimize(); !minimized)
            return base::unexpected(minimized.error().message);
        return {};
    };
    command_window.pick_folder = [&app, &dialogs](std::optional<fs::path> from,
                                                  std::function<void(std::optional<fs::path>)> done) {
        dialogs.pick_folder({.title = {}, .start_folder = std::move(from), .parent = app.window(window_label)},
                            std::move(done));
    };
    // Holds a share of the shell, so the shell lives at least as long as this object and its
    // copies.
    command_window.in_background = [shell](std::function<void()> work) { shell->spawn(std::move(work)); };

    ps::WindowOptions window;
    window.label = std::string(window_label);
    window.title = std::string(platform::identity::product_name);
    window.url = std::string(page_origin) + "index.html";
    window.inner_size = {760, 480};
    window.centred = true;
    window.resizable = false;
    window.decorations = false;
    // Starts hidden and is shown by the page_load hook once the page has finished loading, so no
    // empty window appears first.
    window.visible = false;
    window.background = {15, 20, 26, 255};
    window.hooks.navigation = [](const std::string& url) {
        // The page is the program's own; nothing else loads in this window.
        return url.starts_with(page_origin) ? ps::NavigationDecision::allow : ps::NavigationDecision::deny;
    };
    window.hooks.page_load = [&app](ps::PageLoad event, const std::string&) {
        if (event != ps::PageLoad::finished)
            return;
        if (auto shown = app.window(window_label)) {
            (void)shown->show();
            (void)shown->focus();
        }
    };
    window.hooks.call = [shell, command_window](ps::PageCall call) {
        // The calls reach the install and uninstall commands, so the sender's address is checked
        // here as well and not left to the navigation rule alone.
        if (!call.page_url.starts_with(page_origin)) {
            call.reply.reject("calls are taken from the setup page only");
            return;
        }
        // `reply` is copied into both functions, so the answer can be given after this hook has
        // returned.
        auto reply = call.reply;
        run_command(shell, command_window, call.name, call.args_json,
                    {[reply](std::string json) { reply.resolve(std::move(json)); },
                     [reply](std::string message) { reply.reject(std::move(message)); }});
    };
    auto built = app.create_window(std::move(window));
    if (!built)
        return base::unexpected(built.error().message);

    if (instance) {
        // A second start of the setup: the running window comes to the front.
        auto poster = app.poster();
        ps::Application* running = &app;
        (void)instance->listen([poster, running](ps::SecondStart) {
            // The window is touched only inside the posted task, on the GUI thread, and looked up
            // there, so a second start after the window has closed does nothing.
            poster.post([running] {
                if (auto window = running->window(window_label)) {
                    (void)window->unminimize();
                    (void)window->show();
                    (void)window->focus();
                }
            });
        });
    }
    // Threads still working end with the process: a window closed by the desktop ends the setup even during a run.
    app.run();
    // Comes before the return destroys the Application: a thread still working now gets "the
    // window is not open" from the port instead of using a dead pointer.
    port->detach();
    shell->detach_threads();
    return {};
}
