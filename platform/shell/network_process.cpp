// The web engine's network process holds the cookie jar of the program's in-memory web context. When it ends
// unasked (a crash, the kernel's out-of-memory killer, a kill), the engine starts a new one for the next request,
// with an empty jar: a page server that lets in only requests with its cookie then refuses every later page and the
// window goes blank on the next click. The shell keeps a copy of the jar, notices the process's end and puts the
// cookies back into the new one. The engine tells the program nothing of that process, so it is told apart below
// this program by its name and watched through a process descriptor.
#include "platform/shell/gtk_internals.h"

#include "platform/process_list.h"

#include <cerrno>
#include <glib-unix.h>
#include <memory>
#include <poll.h>
#include <spdlog/spdlog.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform::shell {

namespace {

// The engine's name for it, as the kernel keeps it: the first 15 bytes.
constexpr std::string_view network_process_name = "WebKitNetworkPr";

WebKitCookieManager* cookie_manager(Application::Impl& app)
{
    return webkit_website_data_manager_get_cookie_manager(webkit_web_context_get_website_data_manager(app.web_context));
}

void free_cookies(GList* cookies)
{
    g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
}

// What an answer of the engine needs to find the application it was asked for, which may have gone by then.
struct Asker {
    std::weak_ptr<bool> alive;
    Application::Impl* app = nullptr;
    // How often the cookies were put back so far.
    int tries = 0;
};

void on_cookies_read(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<Asker> asker(static_cast<Asker*>(data));
    GError* error = nullptr;
    GList* cookies = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
    if (error != nullptr) {
        // A read cut short by the process's end keeps the copy from before.
        g_error_free(error);
        free_cookies(cookies);
        return;
    }
    auto alive = asker->alive.lock();
    // While the cookies are put back, the jar a read finds is the new process's, still without them.
    if (!alive || asker->app->network.putting_back) {
        free_cookies(cookies);
        return;
    }
    free_cookies(std::exchange(asker->app->network.kept_cookies, cookies));
}

void read_cookies(Application::Impl& app)
{
    webkit_cookie_manager_get_all_cookies(cookie_manager(app), nullptr, on_cookies_read,
                                          new Asker{app.network.alive, &app});
}

void on_cookies_changed(WebKitCookieManager*, gpointer data)
{
    read_cookies(*static_cast<Application::Impl*>(data));
}

// The engine learns of its network process's end through its own connection a moment after the descriptor tells
// it here, and a replacement asked before that goes to the process that is gone. So the cookies are put back, read
// back from the new process, and put back again while they are not all there, a few times at this pace.
constexpr guint put_back_pause_ms = 200;
constexpr int most_put_back_tries = 25;

void put_back_later(Application::Impl& app, int tries);

// Each window, for a call that may load a page (which reaches no window's handlers through the map).
template <typename Visit>
void each_window(Application::Impl& app, Visit visit)
{
    std::vector<std::shared_ptr<Window>> windows;
    for (const auto& [label, window] : app.windows)
        windows.push_back(window);
    for (const auto& window : windows)
        if (WindowFactory::impl(*window).window != nullptr)
            visit(WindowFactory::impl(*window));
}

void cookies_are_back(Application::Impl& app)
{
    app.network.putting_back = false;
    each_window(app, cookies_back);
}

// The engine starts a network process for a page's request, but not for the cookie manager's calls, which go
// nowhere while none runs; asking it to look up a name does start one. It looks each name up only once, so each
// start asks for another loopback address, which it resolves without a name server.
void start_network_process(Application::Impl& app)
{
    constexpr int loopback_hosts = 250;
    NetworkProcessWatch& network = app.network;
    network.starts = network.starts % loopback_hosts + 1;
    std::string host = "127.0.0." + std::to_string(network.starts);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    webkit_web_context_prefetch_dns(app.web_context, host.c_str());
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void on_cookies_read_back(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<Asker> asker(static_cast<Asker*>(data));
    GError* error = nullptr;
    GList* cookies = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
    guint found = g_list_length(cookies);
    free_cookies(cookies);
    if (error != nullptr)
        g_error_free(error);
    auto alive = asker->alive.lock();
    if (!alive)
        return;
    NetworkProcessWatch& network = asker->app->network;
    guint kept = g_list_length(network.kept_cookies);
    if (found >= kept) {
        spdlog::info("shell.web: the cookies are back in the new network process cookies={}", kept);
        watch_network_process(*asker->app);
        cookies_are_back(*asker->app);
        return;
    }
    if (asker->tries >= most_put_back_tries) {
        spdlog::error("shell.web: the cookies could not be put back; the pages may be refused cookies={} found={}",
                      kept, found);
        cookies_are_back(*asker->app);
        return;
    }
    put_back_later(*asker->app, asker->tries);
}

void on_cookies_put_back(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<Asker> asker(static_cast<Asker*>(data));
    GError* error = nullptr;
    webkit_cookie_manager_replace_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
    if (error != nullptr)
        g_error_free(error);
    if (asker->alive.expired())
        return;
    webkit_cookie_manager_get_all_cookies(WEBKIT_COOKIE_MANAGER(source), nullptr, on_cookies_read_back,
                                          asker.release());
}

gboolean on_put_back_pause(gpointer data)
{
    std::unique_ptr<Asker> asker(static_cast<Asker*>(data));
    auto alive = asker->alive.lock();
    if (!alive)
        return G_SOURCE_REMOVE;
    asker->tries += 1;
    Application::Impl& app = *asker->app;
    start_network_process(app);
    // The engine takes its own copy of the list.
    webkit_cookie_manager_replace_cookies(cookie_manager(app), app.network.kept_cookies, nullptr, on_cookies_put_back,
                                          asker.release());
    return G_SOURCE_REMOVE;
}

void put_back_later(Application::Impl& app, int tries)
{
    g_timeout_add(put_back_pause_ms, on_put_back_pause, new Asker{app.network.alive, &app, tries});
}

void network_process_ended(Application::Impl& app)
{
    NetworkProcessWatch& network = app.network;
    spdlog::warn("shell.web: the web engine's network process ended; its cookies are put back in a new one pid={} "
                 "cookies={}",
                 network.pid, g_list_length(network.kept_cookies));
    network.source = 0;
    network.descriptor.reset();
    network.pid = 0;
    network.putting_back = true;
    put_back_later(app, 0);
    each_window(app, cookies_lost);
}

gboolean on_network_process_ended(gint, GIOCondition, gpointer data)
{
    network_process_ended(*static_cast<Application::Impl*>(data));
    return G_SOURCE_REMOVE;
}

} // namespace

void keep_cookies(Application::Impl& app)
{
    g_signal_connect(cookie_manager(app), "changed", G_CALLBACK(on_cookies_changed), &app);
}

void watch_network_process(Application::Impl& app)
{
    NetworkProcessWatch& network = app.network;
    if (network.source != 0)
        return;
    auto found = find_descendants_by_name(::getpid(), network_process_name);
    if (!found || found->size() != 1)
        return;
    pid_t pid = found->front();
    int descriptor = int(::syscall(SYS_pidfd_open, pid, 0));
    if (descriptor < 0) {
        if (!network.unwatched_logged)
            spdlog::warn("shell.web: the web engine's network process cannot be watched; its end goes unnoticed "
                         "pid={} errno={}",
                         pid, errno);
        network.unwatched_logged = true;
        return;
    }
    network.descriptor.reset(descriptor);
    network.pid = pid;
    network.source = g_unix_fd_add(descriptor, G_IO_IN, on_network_process_ended, &app);
    // The jar as this process holds it now; its changes come through the cookie manager's signal.
    read_cookies(app);
}

bool cookies_missing(Application::Impl& app)
{
    NetworkProcessWatch& network = app.network;
    if (network.source != 0) {
        pollfd ended{network.descriptor.get(), POLLIN, 0};
        if (::poll(&ended, 1, 0) == 1 && (ended.revents & POLLIN) != 0) {
            g_source_remove(network.source);
            network_process_ended(app);
        }
    }
    return network.putting_back;
}

void stop_network_watch(Application::Impl& app)
{
    NetworkProcessWatch& network = app.network;
    g_signal_handlers_disconnect_by_data(cookie_manager(app), &app);
    network.alive.reset();
    if (network.source != 0)
        g_source_remove(std::exchange(network.source, 0));
    network.descriptor.reset();
    free_cookies(std::exchange(network.kept_cookies, nullptr));
}

} // namespace platform::shell
