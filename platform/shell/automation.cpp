// WebKit's automation: a WebDriver service drives the webview of one window. The code that allows it is compiled in
// only where the build lets it be (MARROWFIN_AUTOMATION, from the build's ALLOW_ENV); a release build has no call
// that could switch it on, whatever the environment or the arguments say.
#include "platform/shell/gtk_internals.h"

#include <array>
#include <charconv>

namespace platform::shell {

bool automation_available()
{
    return MARROWFIN_AUTOMATION != 0;
}

#if MARROWFIN_AUTOMATION

namespace {

// "0.2.0-staging.1" gives 0, 2, 0; a part that is missing or no number counts as 0, and so do the parts after it.
std::array<guint64, 3> version_numbers(std::string_view text)
{
    std::array<guint64, 3> numbers{0, 0, 0};
    for (guint64& number : numbers) {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc())
            break;
        text.remove_prefix(std::size_t(end - text.data()));
        if (!text.starts_with('.'))
            break;
        text.remove_prefix(1);
    }
    return numbers;
}

Application::Impl* app_of(gpointer data)
{
    return static_cast<Application::Impl*>(data);
}

// The service asks for a browsing context (a "window" or "tab" detail): it gets the one window it may drive, which
// exists from the program's start. Null when that window is gone; the service then reports the failure.
WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data)
{
    Application::Impl* app = app_of(data);
    auto found = app->windows.find(app->automation->window_label);
    if (found == app->windows.end())
        return nullptr;
    return WindowFactory::impl(*found->second).webview;
}

gpointer* session_pointer(Application::Impl& app)
{
    return reinterpret_cast<gpointer*>(&app.automation_session);
}

void release_session(Application::Impl& app)
{
    if (app.automation_session == nullptr)
        return;
    g_signal_handlers_disconnect_by_data(app.automation_session, &app);
    g_object_remove_weak_pointer(G_OBJECT(app.automation_session), session_pointer(app));
    app.automation_session = nullptr;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data)
{
    Application::Impl* app = app_of(data);
    release_session(*app);
    // The service matches a session's requested browser name and version against these.
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, app->automation->application_name.c_str());
    auto [major, minor, micro] = version_numbers(app->automation->application_version);
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    // The engine owns the session and lets it go when it ends it (its network process ended, or the service went):
    // held any longer, the session would still take the service's commands with nothing behind it to run them on.
    app->automation_session = session;
    g_object_add_weak_pointer(G_OBJECT(session), session_pointer(*app));
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), app);
}

// The service closes its browsing context when its session ends: the window closes as by its close button.
void on_web_view_close(WebKitWebView*, gpointer data)
{
    auto* self = static_cast<Window::Impl*>(data);
    if (auto keep = self->self.lock())
        (void)keep->close();
}

} // namespace

void enable_automation(Application::Impl& app)
{
    if (!app.automation)
        return;
    g_signal_connect(app.web_context, "automation-started", G_CALLBACK(on_automation_started), &app);
    webkit_web_context_set_automation_allowed(app.web_context, TRUE);
}

bool driven_by_automation(const Application::Impl& app, std::string_view label)
{
    return app.automation && app.automation->window_label == label;
}

void connect_automation_close(Window::Impl& window, WebKitWebView* view)
{
    g_signal_connect(view, "close", G_CALLBACK(on_web_view_close), &window);
}

void end_automation(Application::Impl& app)
{
    release_session(app);
    if (app.web_context != nullptr)
        g_signal_handlers_disconnect_by_data(app.web_context, &app);
}

#else

void enable_automation(Application::Impl&) {}

bool driven_by_automation(const Application::Impl&, std::string_view)
{
    return false;
}

void connect_automation_close(Window::Impl&, WebKitWebView*) {}

void end_automation(Application::Impl&) {}

#endif

} // namespace platform::shell
