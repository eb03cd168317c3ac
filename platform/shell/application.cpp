#include "platform/shell/application.h"

#include "platform/shell/gtk_internals.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <glib-unix.h>
#include <unistd.h>
#include <utility>

namespace platform::shell {

namespace {

// GTK keeps one display connection and one default main context per process.
std::atomic<bool> application_alive{false};

// GDK's own answer to a broken display connection: it ends the program at once, with nothing in the program's log,
// so that a support log could not tell a lost display from a kill.
XIOErrorHandler toolkit_io_error = nullptr;

int display_lost(Display* display)
{
    const int error = errno;
    spdlog::error("shell.display: the connection to the display was lost; the program ends display={} error={}",
                  DisplayString(display), std::strerror(error));
    spdlog::default_logger()->flush();
    errno = error;
    if (toolkit_io_error != nullptr)
        return toolkit_io_error(display);
    _exit(1);
}

void display_closed(GdkDisplay* display, gboolean is_error, gpointer)
{
    if (is_error)
        spdlog::error("shell.display: the display went away display={}", gdk_display_get_name(display));
    else
        spdlog::info("shell.display: the display was closed display={}", gdk_display_get_name(display));
    spdlog::default_logger()->flush();
}

// Once per process: a second application in the same process finds the handler in place.
void watch_the_display()
{
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr)
        return;
    static bool watched = false;
    if (watched)
        return;
    watched = true;
    g_signal_connect(display, "closed", G_CALLBACK(display_closed), nullptr);
    if (GDK_IS_X11_DISPLAY(display))
        toolkit_io_error = XSetIOErrorHandler(display_lost);
}

gboolean drain_queue(gpointer data)
{
    auto& queue = *static_cast<std::shared_ptr<Poster::Queue>*>(data);
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard lock(queue->mutex);
        queue->scheduled = false;
        if (queue->closed)
            return G_SOURCE_REMOVE;
        tasks.swap(queue->tasks);
    }
    for (auto& task : tasks) {
        // A task may close the application; the rest of the batch is dropped then, as later posts would be.
        {
            std::lock_guard lock(queue->mutex);
            if (queue->closed)
                break;
        }
        task();
    }
    return G_SOURCE_REMOVE;
}

void free_queue_ref(gpointer data)
{
    delete static_cast<std::shared_ptr<Poster::Queue>*>(data);
}

void post_to(const std::shared_ptr<Poster::Queue>& queue, std::function<void()> task)
{
    {
        std::lock_guard lock(queue->mutex);
        if (queue->closed)
            return;
        queue->tasks.push_back(std::move(task));
        if (queue->scheduled)
            return;
        queue->scheduled = true;
    }
    // Attaching a source to the default context is thread-safe and wakes the loop.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, drain_queue, new std::shared_ptr<Poster::Queue>(queue), free_queue_ref);
    g_source_attach(source, nullptr);
    g_source_unref(source);
}

// The requests to end that a desktop, a terminal or a service manager sends. GLib turns each into an event of the
// loop through a wake-up descriptor its handler writes, so nothing but that write runs inside the handler.
constexpr int end_signals[] = {SIGTERM, SIGINT, SIGHUP};

struct EndSignal {
    Application::Impl* impl;
    int signal;
};

gboolean on_end_signal(gpointer data)
{
    const auto& [impl, signal] = *static_cast<EndSignal*>(data);
    const char* abbreviation = sigabbrev_np(signal);
    std::string name = abbreviation != nullptr ? std::string("SIG") + abbreviation : std::to_string(signal);
    if (impl->on_end_signal)
        impl->on_end_signal(name);
    {
        std::lock_guard lock(impl->exit_mutex);
        if (!impl->exit_code)
            impl->exit_code = 0;
    }
    g_main_loop_quit(impl->loop);
    // Kept: a signal while the program ends after run() is taken by this source, not by the default action.
    return G_SOURCE_CONTINUE;
}

void free_end_signal(gpointer data)
{
    delete static_cast<EndSignal*>(data);
}

} // namespace

ShellError not_on_gui_thread(std::string_view what)
{
    return ShellError{ShellError::Kind::wrong_thread, std::string(what) + " must run on the GUI thread"};
}

void Poster::post(std::function<void()> task) const
{
    post_to(queue_, std::move(task));
}

bool Poster::on_gui_thread() const
{
    return std::this_thread::get_id() == queue_->gui_thread;
}

Application::Impl::~Impl()
{
    shutting_down = true;
    end_automation(*this);
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(queue->mutex);
        queue->closed = true;
        dropped.swap(queue->tasks);
    }
    dropped.clear();
    // Destroying a window removes it from the map through its destroy handler; work on a copy.
    auto open = windows;
    for (auto& [label, window] : open) {
        auto& state = WindowFactory::impl(*window);
        if (state.window != nullptr)
            gtk_widget_destroy(GTK_WIDGET(state.window));
    }
    windows.clear();
    for (guint source : signal_sources)
        g_source_remove(source);
    if (web_context != nullptr) {
        stop_network_watch(*this);
        g_object_unref(web_context);
    }
    if (loop != nullptr)
        g_main_loop_unref(loop);
    application_alive = false;
}

Application::Application(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Application::Application(Application&&) noexcept = default;
Application& Application::operator=(Application&&) noexcept = default;
Application::~Application() = default;

base::Result<Application, ShellError> Application::create(const ApplicationOptions& options)
{
    if (options.automation && !automation_available())
        return base::unexpected(
            ShellError{ShellError::Kind::unsupported, "this build cannot be driven by automation"});
    bool expected = false;
    if (!application_alive.compare_exchange_strong(expected, true))
        return base::unexpected(
            ShellError{ShellError::Kind::already_running, "another application is running in this process"});

    if (!options.name.empty())
        g_set_prgname(options.name.c_str());
    if (!gtk_init_check(nullptr, nullptr)) {
        application_alive = false;
        return base::unexpected(ShellError{ShellError::Kind::no_display, "no display could be opened"});
    }
    watch_the_display();

    auto impl = std::make_unique<Impl>();
    impl->gui_thread = std::this_thread::get_id();
    impl->queue = std::make_shared<Poster::Queue>();
    impl->queue->gui_thread = impl->gui_thread;
    impl->loop = g_main_loop_new(nullptr, FALSE);
    impl->devtools = options.devtools;
    // Ephemeral: cookies (the launch cookie above all), local storage and caches live in memory only.
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    impl->web_context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    // The pages are many and share one stylesheet, their scripts and fonts: the engine keeps a moderate number of
    // resources between loads (a bounded memory cache), so a page takes them from memory, already decoded, instead
    // of asking the page server again. No cache at all made every page parse the stylesheet and decode its fonts
    // anew.
    webkit_web_context_set_cache_model(impl->web_context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    keep_cookies(*impl);
    impl->automation = options.automation;
    enable_automation(*impl);
    impl->pages = options.pages;
    register_page_files(*impl);
    return Application(std::move(impl));
}

int Application::run()
{
    g_main_loop_run(impl_->loop);
    std::lock_guard lock(impl_->exit_mutex);
    int code = impl_->exit_code.value_or(0);
    impl_->exit_code.reset();
    return code;
}

void Application::quit(int exit_code)
{
    {
        std::lock_guard lock(impl_->exit_mutex);
        if (!impl_->exit_code)
            impl_->exit_code = exit_code;
    }
    // Through the queue rather than at once, so that a quit() made before run() still ends the next run().
    GMainLoop* loop = impl_->loop;
    post_to(impl_->queue, [loop] { g_main_loop_quit(loop); });
}

void Application::end_run_on_signals(std::function<void(std::string_view signal)> on_signal)
{
    impl_->on_end_signal = std::move(on_signal);
    if (!impl_->signal_sources.empty())
        return;
    for (int signal : end_signals)
        impl_->signal_sources.push_back(
            g_unix_signal_add_full(G_PRIORITY_HIGH, signal, on_end_signal, new EndSignal{impl_.get(), signal},
                                   free_end_signal));
}

void Application::post(std::function<void()> task) const
{
    post_to(impl_->queue, std::move(task));
}

Poster Application::poster() const
{
    return Poster(impl_->queue);
}

bool Application::on_gui_thread() const
{
    return std::this_thread::get_id() == impl_->gui_thread;
}

base::Result<std::optional<LogicalSize>, ShellError> Application::primary_monitor_size() const
{
    if (!on_gui_thread())
        return base::unexpected(not_on_gui_thread("reading the monitor size"));
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr)
        return base::unexpected(ShellError{ShellError::Kind::no_display, "the display has gone away"});
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr)
        return std::optional<LogicalSize>();
    // GDK reports monitor geometry in application pixels already: physical pixels over the scale factor.
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    return std::optional<LogicalSize>(LogicalSize{double(area.width), double(area.height)});
}

namespace {

MonitorArea area_of(GdkMonitor* monitor)
{
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    return MonitorArea{{double(area.x), double(area.y)}, {double(area.width), double(area.height)}};
}

} // namespace

base::Result<std::optional<MonitorArea>, ShellError> Application::primary_monitor_area() const
{
    if (!on_gui_thread())
        return base::unexpected(not_on_gui_thread("reading the monitor area"));
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr)
        return base::unexpected(ShellError{ShellError::Kind::no_display, "the display has gone away"});
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // Without a monitor marked primary (a bare X server names none), the first one stands in.
    if (monitor == nullptr)
        monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr)
        return std::optional<MonitorArea>();
    return std::optional(area_of(monitor));
}

base::Result<std::optional<MonitorArea>, ShellError> Application::monitor_under_pointer() const
{
    if (!on_gui_thread())
        return base::unexpected(not_on_gui_thread("finding the monitor under the pointer"));
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr)
        return base::unexpected(ShellError{ShellError::Kind::no_display, "the display has gone away"});
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr)
        return base::unexpected(ShellError{ShellError::Kind::no_display, "the display has no pointer"});
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
    if (monitor == nullptr)
        return std::optional<MonitorArea>();
    return std::optional(area_of(monitor));
}

std::shared_ptr<Window> Application::window(std::string_view label) const
{
    auto found = impl_->windows.find(label);
    return found == impl_->windows.end() ? nullptr : found->second;
}

} // namespace platform::shell
