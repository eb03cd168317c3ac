#include "platform/shell/window.h"

#include "platform/shell/file_url.h"
#include "platform/shell/gtk_internals.h"
#include "platform/shell/page_bridge.h"
#include "platform/shell/software_gl.h"

#include "base/json/writer.h"
#include "base/url.h"

#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <gdk/gdkx.h>

namespace platform::shell {

namespace {

ShellError closed_error(const std::string& label)
{
    return ShellError{ShellError::Kind::closed, "the window \"" + label + "\" is closed"};
}

GdkRGBA to_gdk(Rgba colour)
{
    return GdkRGBA{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0};
}

int to_pixels(double logical)
{
    return int(std::lround(logical));
}

// A drag from another program that may carry files. Drags that start inside the page stay the page's own.
bool foreign_uri_drag(GdkDragContext* context)
{
    if (gtk_drag_get_source_widget(context) != nullptr)
        return false;
    GdkAtom uri_list = gdk_atom_intern_static_string("text/uri-list");
    for (GList* target = gdk_drag_context_list_targets(context); target != nullptr; target = target->next) {
        if (GDK_POINTER_TO_ATOM(target->data) == uri_list)
            return true;
    }
    return false;
}

Window::Impl* impl_of(gpointer data)
{
    return static_cast<Window::Impl*>(data);
}

void release_views(Window::Impl& self);
void cancel_move(Window::Impl& self, bool navigation_goes_on);

// Gives up the move whose fresh view is `view` once the signal that asks for it has returned (a view is not
// destroyed inside its own signal); the held navigation goes on in the shown view.
void cancel_move_later(Window::Impl& self, WebKitWebView* view)
{
    self.move->given_up = true;
    WindowFactory::poster(self.app->queue).post([owner = self.self, view] {
        auto window = owner.lock();
        if (!window)
            return;
        Window::Impl& later = WindowFactory::impl(*window);
        if (later.window != nullptr && later.move && later.move->view == view)
            cancel_move(later, true);
    });
}

// --- window signals -------------------------------------------------------------------------------------------

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data)
{
    Window::Impl* self = impl_of(data);
    auto keep = self->self.lock();
    bool refuse = self->refuse_close;
    self->deliver(WindowEvent::close_requested);
    return refuse ? TRUE : FALSE; // FALSE goes on: the window is destroyed
}

void on_destroy(GtkWidget* widget, gpointer data)
{
    Window::Impl* self = impl_of(data);
    // The Application's map may hold the last reference; keep the Window alive until this handler returns.
    auto keep = self->self.lock();
    g_signal_handlers_disconnect_by_data(widget, data);
    release_views(*self);
    self->window = nullptr;
    self->webview = nullptr;
    self->views = nullptr;
    self->announcer.reset();
    if (self->app->shutting_down)
        return;
    auto found = self->app->windows.find(self->label);
    if (found != self->app->windows.end() && found->second == keep)
        self->app->windows.erase(found);
    self->deliver(WindowEvent::destroyed);
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer data)
{
    auto keep = impl_of(data)->self.lock();
    impl_of(data)->deliver(WindowEvent::focused);
    return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer data)
{
    auto keep = impl_of(data)->self.lock();
    impl_of(data)->deliver(WindowEvent::unfocused);
    return FALSE;
}

void on_size_allocate(GtkWidget*, GdkRectangle*, gpointer data)
{
    auto keep = impl_of(data)->self.lock();
    impl_of(data)->deliver(WindowEvent::resized);
}

// --- webview signals ------------------------------------------------------------------------------------------

std::string request_uri(WebKitNavigationAction* action)
{
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    return uri != nullptr ? uri : "";
}

// A navigation that could as well be a fresh load of its address: a GET going forward. Going back or forward in
// history restores an entry, which a fresh load would not; a POST cannot be sent again unasked.
bool may_move(WebKitNavigationAction* action)
{
    WebKitNavigationType type = webkit_navigation_action_get_navigation_type(action);
    if (type == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD || type == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED)
        return false;
    const char* method = webkit_uri_request_get_http_method(webkit_navigation_action_get_request(action));
    return method == nullptr || std::string_view(method) == "GET";
}

bool begin_move(Window::Impl& self, WebKitWebView* view, WebKitResponsePolicyDecision* decision);

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data)
{
    Window::Impl* self = impl_of(data);
    auto keep = self->self.lock();
    bool fresh_view = self->move && view == self->move->view;
    // A replaced view only waits to go.
    if (view == self->retiring && type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        std::string uri = request_uri(action);
        // The fresh view's load is the moved navigation, which was allowed already.
        if (fresh_view && uri == self->move->uri)
            return FALSE;
        // The shown page goes elsewhere after all: the move is given up, as a normal navigation would be.
        if (!fresh_view && self->move)
            cancel_move(*self, false);
        if (self->hooks.navigation && self->hooks.navigation(uri) == NavigationDecision::deny) {
            webkit_policy_decision_ignore(decision);
            // Asked again, the address leads where the window may not go: the shown view takes its own answer.
            if (fresh_view)
                cancel_move_later(*self, view);
            return TRUE;
        }
        if (!fresh_view && self->web_process)
            self->web_process->candidate = may_move(action) ? uri : std::string();
        // The network process may have ended a moment ago, before the main loop has heard of it. What would be
        // loaded again is a GET's own address; a form's is no page, and its request is never sent again unasked, so
        // the page it was sent from comes back in its place.
        if (view == self->webview) {
            const char* method = webkit_uri_request_get_http_method(webkit_navigation_action_get_request(action));
            const char* shown = webkit_web_view_get_uri(view);
            const bool get = method == nullptr || std::string_view(method) == "GET";
            self->navigation = get ? uri : shown != nullptr ? shown : "";
            self->navigation_without_cookies = cookies_missing(*self->app);
        }
        return FALSE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        if (fresh_view)
            return FALSE;
        return begin_move(*self, view, WEBKIT_RESPONSE_POLICY_DECISION(decision)) ? TRUE : FALSE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        std::string uri = request_uri(webkit_navigation_policy_decision_get_navigation_action(navigation));
        webkit_policy_decision_ignore(decision);
        if (self->hooks.new_window)
            self->hooks.new_window(uri);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// window.open() asks for a new view without a new-window policy decision first.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data)
{
    Window::Impl* self = impl_of(data);
    auto keep = self->self.lock();
    if (self->hooks.new_window)
        self->hooks.new_window(request_uri(action));
    return nullptr;
}

void finish_move(Window::Impl& self);
void retire_soon(Window::Impl& self);

// The shown view's load has begun. One whose request went, or will go, to a cookie jar without the kept cookies
// (the network process ended) is loaded again once they are back, or at once when they are back by now: the page
// server answers such a request with an empty page, and the player's click would show nothing.
void load_started(Window::Impl& self)
{
    const char* shown = webkit_web_view_get_uri(self.webview);
    self.loading = !self.navigation.empty() ? self.navigation : shown != nullptr ? shown : "";
    const bool asked_without_cookies = std::exchange(self.navigation_without_cookies, false);
    self.navigation.clear();
    if (self.loading.empty())
        return;
    if (self.app->network.putting_back) {
        self.load_after_cookies = self.loading;
        return;
    }
    if (!asked_without_cookies)
        return;
    spdlog::info("shell.web: the page asked while the cookies were missing is loaded again label={}", self.label);
    self.reload_after_end(std::string(self.loading));
}

// The window is titled as its shown page is, as a browser's window is: a screen reader says the title when a page
// arrives, and the task switcher lists it. While the next page loads the view has no title until that page's own
// comes, which may be after its load has finished: the window keeps the last page's title until then rather than
// take its own name between the two, which a screen reader says as the window's new name. A page still without a
// title a moment after it finished leaves the window's own.
void show_page_title(Window::Impl& self)
{
    if (!self.title_follows_page || self.window == nullptr || self.webview == nullptr)
        return;
    const char* page = webkit_web_view_get_title(self.webview);
    if (page != nullptr && *page != '\0')
        gtk_window_set_title(self.window, page);
}

constexpr guint untitled_wait_ms = 250;

gboolean on_untitled(gpointer data)
{
    auto& self = *static_cast<Window::Impl*>(data);
    self.untitled_source = 0;
    if (self.window == nullptr || self.webview == nullptr || webkit_web_view_is_loading(self.webview))
        return G_SOURCE_REMOVE;
    const char* page = webkit_web_view_get_title(self.webview);
    if (page == nullptr || *page == '\0')
        gtk_window_set_title(self.window, self.title.c_str());
    return G_SOURCE_REMOVE;
}

// The shown page has finished loading: the window takes its own title once it is clear that the page has none.
void look_for_untitled(Window::Impl& self)
{
    if (!self.title_follows_page)
        return;
    if (self.untitled_source != 0)
        g_source_remove(self.untitled_source);
    self.untitled_source = g_timeout_add(untitled_wait_ms, on_untitled, &self);
}

void on_title_changed(WebKitWebView* webview, GParamSpec*, gpointer data)
{
    Window::Impl* self = impl_of(data);
    // A view being built under the shown one (a page's move) is titled once it is shown.
    if (webview == self->webview)
        show_page_title(*self);
}

void on_load_changed(WebKitWebView* webview, WebKitLoadEvent event, gpointer data)
{
    Window::Impl* self = impl_of(data);
    auto keep = self->self.lock();
    if (webview == self->retiring) {
        if (event == WEBKIT_LOAD_FINISHED)
            retire_soon(*self);
        return;
    }
    if (self->move && webview == self->move->view) {
        if (self->move->given_up)
            return;
        // The hooks saw the navigation start in the shown view; they see it end once the fresh view shows it.
        if (event == WEBKIT_LOAD_COMMITTED && self->move->storage != nullptr) {
            webkit_user_content_manager_remove_script(webkit_web_view_get_user_content_manager(webview),
                                                      self->move->storage);
            webkit_user_script_unref(std::exchange(self->move->storage, nullptr));
        }
        if (event != WEBKIT_LOAD_FINISHED)
            return;
        finish_move(*self);
    }
    if (event != WEBKIT_LOAD_STARTED && event != WEBKIT_LOAD_FINISHED)
        return;
    if (event == WEBKIT_LOAD_STARTED)
        load_started(*self);
    if (event == WEBKIT_LOAD_FINISHED) {
        self->loading.clear();
        look_for_untitled(*self);
    }
    // A load has gone through the network process by now: one that runs is there to be watched.
    if (event == WEBKIT_LOAD_FINISHED)
        watch_network_process(*self->app);
    if (event == WEBKIT_LOAD_FINISHED)
        self->own_reload = false;
    if (self->web_process && event == WEBKIT_LOAD_FINISHED)
        self->web_process->page_finished();
    else if (self->web_process)
        self->web_process->page_started();
    if (!self->hooks.page_load)
        return;
    const char* uri = webkit_web_view_get_uri(self->webview);
    self->hooks.page_load(event == WEBKIT_LOAD_STARTED ? PageLoad::started : PageLoad::finished, uri ? uri : "");
}

const char* termination_text(WebKitWebProcessTerminationReason reason)
{
    switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
        return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
        return "over the engine's memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
        return "ended by the program";
    }
    return "unknown";
}

void on_web_process_terminated(WebKitWebView* webview, WebKitWebProcessTerminationReason reason, gpointer data)
{
    Window::Impl* self = impl_of(data);
    auto keep = self->self.lock();
    // Without its fresh view the moved navigation goes on in the shown one, as it would have without the limit.
    if (self->move && webview == self->move->view) {
        cancel_move_later(*self, webview);
        return;
    }
    if (webview != self->webview)
        return;
    if (self->web_process)
        self->web_process->process_ended();
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
        return;
    // A move under way shows the next page in a process of its own: a reload now would race it for the window.
    if (self->move) {
        self->move->shown_ended = true;
        spdlog::warn("shell.web: the page's web process ended during a move; the moved page is shown instead "
                     "label={} reason={}",
                     self->label, termination_text(reason));
        return;
    }
    const char* shown = webkit_web_view_get_uri(webview);
    std::string uri = shown != nullptr ? shown : "";
    if (uri.empty()) {
        spdlog::warn("shell.web: the web process ended before a page was shown label={} reason={}", self->label,
                     termination_text(reason));
        return;
    }
    if (!self->crash_reloads.take(std::chrono::steady_clock::now())) {
        spdlog::error("shell.web: the page's web process ended again; the page stays blank label={} reason={} "
                      "url={} reloads={} within_s={}",
                      self->label, termination_text(reason), uri, most_crash_reloads, crash_reload_window.count());
        return;
    }
    spdlog::warn("shell.web: the page's web process ended; loading the page again label={} reason={} url={}",
                 self->label, termination_text(reason), uri);
    // The kernel's out-of-memory killer takes the network process with it as often as not: loaded now, the page
    // would be asked of a jar without the launch cookie.
    if (cookies_missing(*self->app)) {
        self->load_after_cookies = uri;
        return;
    }
    self->reload_after_end(uri);
}

} // namespace

// Loaded afresh rather than reloaded: the engine's reload of a page whose process is gone asks for it as from
// no site at all, without the page's strict same-site cookies, and a page server that lets in only requests with
// its cookie answers with nothing to draw. A fresh load also never sends a form again unasked. The load starts the view's new process, which the limit's watch learns as on any load that starts one.
void Window::Impl::reload_after_end(const std::string& uri)
{
    load_uri(uri);
    own_reload = true;
}

namespace {

} // namespace

void cookies_lost(Window::Impl& self)
{
    if (self.webview == nullptr)
        return;
    if (self.move)
        self.load_after_cookies = self.move->uri;
    else if (webkit_web_view_is_loading(self.webview) && !self.loading.empty())
        self.load_after_cookies = self.loading;
}

void cookies_back(Window::Impl& self)
{
    if (self.webview == nullptr || self.load_after_cookies.empty())
        return;
    std::string uri = std::exchange(self.load_after_cookies, std::string());
    spdlog::info("shell.web: the page asked while the cookies were missing is loaded again label={}", self.label);
    self.reload_after_end(uri);
}

namespace {

// --- file drops: kept from the page, which would otherwise navigate to a dropped file ---------------------------

gboolean on_drag_motion(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer data)
{
    Window::Impl* self = impl_of(data);
    if (!foreign_uri_drag(context))
        return FALSE;
    self->file_drag = true;
    gdk_drag_status(context, self->hooks.file_drop ? GDK_ACTION_COPY : GdkDragAction(0), time);
    return TRUE;
}

void on_drag_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer data)
{
    Window::Impl* self = impl_of(data);
    if (!self->file_drag || !foreign_uri_drag(context))
        return;
    self->file_drag = false;
    g_signal_stop_emission_by_name(widget, "drag-leave");
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer data)
{
    Window::Impl* self = impl_of(data);
    if (!foreign_uri_drag(context))
        return FALSE;
    self->file_drag = false;
    if (!self->hooks.file_drop) {
        gtk_drag_finish(context, FALSE, FALSE, time);
        return TRUE;
    }
    self->dropping = true;
    gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
    return TRUE;
}

void on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* selection,
                           guint, guint time, gpointer data)
{
    Window::Impl* self = impl_of(data);
    if (!self->dropping)
        return;
    self->dropping = false;
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    auto keep = self->self.lock();
    const guchar* bytes = gtk_selection_data_get_data(selection);
    int length = gtk_selection_data_get_length(selection);
    std::vector<std::filesystem::path> paths;
    if (bytes != nullptr && length > 0)
        paths = paths_from_uri_list(std::string_view(reinterpret_cast<const char*>(bytes), size_t(length)));
    gtk_drag_finish(context, !paths.empty(), FALSE, time);
    if (!paths.empty() && self->hooks.file_drop)
        self->hooks.file_drop(std::move(paths));
}

// --- the page's call object -----------------------------------------------------------------------------------

std::string text_property(JSCValue* object, const char* name)
{
    JSCValue* value = jsc_value_object_get_property(object, name);
    std::string text;
    if (jsc_value_is_string(value)) {
        char* raw = jsc_value_to_string(value);
        text = raw;
        g_free(raw);
    }
    g_object_unref(value);
    return text;
}

// Runs one command of the page; the error's message goes back to the page as the promise's rejection.
base::Result<JSCValue*, std::string> run_page_command(Window& window, Window::Impl& self, WebKitWebView* view,
                                                      JSCContext* context, JSCValue* message,
                                                      WebKitScriptMessageReply* reply)
{
    std::string command = text_property(message, "command");
    auto done = [&](base::Result<void, ShellError> result) -> base::Result<JSCValue*, std::string> {
        if (!result)
            return base::unexpected(result.error().message);
        return jsc_value_new_undefined(context);
    };
    if (command == "minimize")
        return done(window.minimize());
    if (command == "toggle-maximize")
        return done(window.toggle_maximize());
    if (command == "close")
        return done(window.close());
    if (command == "start-drag")
        return done(window.start_drag());
    if (command == "announce") {
        if (self.announcer)
            self.announcer->announce(text_property(message, "text"));
        return jsc_value_new_undefined(context);
    }
    if (command == "is-maximized") {
        auto maximized = window.is_maximized();
        if (!maximized)
            return base::unexpected(maximized.error().message);
        return jsc_value_new_boolean(context, *maximized);
    }
    if (command == "invoke") {
        PageCall call{text_property(message, "name"), text_property(message, "args"), "",
                      make_call_reply(WindowFactory::poster(self.app->queue), reply, context)};
        const char* uri = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
        call.page_url = uri != nullptr ? uri : "";
        if (call.name.empty())
            return base::unexpected(std::string("a call needs a name"));
        if (!self.hooks.call)
            return base::unexpected("unknown call \"" + call.name + "\"");
        self.hooks.call(std::move(call));
        // Answered through the call's reply, now or later.
        return nullptr;
    }
    if (command == "emit") {
        PageEvent event{text_property(message, "event"), text_property(message, "payload"), ""};
        if (event.name.empty())
            return base::unexpected(std::string("an event needs a name"));
        JSCValue* payload = jsc_value_new_from_json(context, event.payload_json.c_str());
        if (payload == nullptr || jsc_context_get_exception(context) != nullptr) {
            jsc_context_clear_exception(context);
            if (payload != nullptr)
                g_object_unref(payload);
            return base::unexpected(std::string("the payload is not JSON"));
        }
        g_object_unref(payload);
        const char* uri = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
        event.page_url = uri != nullptr ? uri : "";
        if (self.hooks.page_event)
            self.hooks.page_event(event);
        return jsc_value_new_undefined(context);
    }
    return base::unexpected("unknown command \"" + command + "\"");
}

// The view whose pages post to `content`: the shown one, the fresh one of a move or the one it replaced.
WebKitWebView* view_of(Window::Impl& self, WebKitUserContentManager* content)
{
    if (self.move && self.move->view != nullptr && webkit_web_view_get_user_content_manager(self.move->view) == content)
        return self.move->view;
    if (self.retiring != nullptr && webkit_web_view_get_user_content_manager(self.retiring) == content)
        return self.retiring;
    return self.webview;
}

gboolean on_script_message(WebKitUserContentManager* content, JSCValue* value, WebKitScriptMessageReply* reply,
                           gpointer data)
{
    Window::Impl* self = impl_of(data);
    auto keep = self->self.lock();
    JSCContext* context = jsc_value_get_context(value);
    base::Result<JSCValue*, std::string> result = base::unexpected(std::string("the message is not a call"));
    if (keep && jsc_value_is_string(value)) {
        char* text = jsc_value_to_string(value);
        JSCValue* message = jsc_value_new_from_json(context, text);
        g_free(text);
        if (message != nullptr && jsc_value_is_object(message))
            result = run_page_command(*keep, *self, view_of(*self, content), context, message, reply);
        jsc_context_clear_exception(context);
        if (message != nullptr)
            g_object_unref(message);
    }
    if (result && *result == nullptr) {
        // A call the program answers through its CallReply.
    } else if (result) {
        webkit_script_message_reply_return_value(reply, *result);
        g_object_unref(*result);
    } else {
        webkit_script_message_reply_return_error_message(reply, result.error().c_str());
    }
    return TRUE;
}

void add_bridge(WebKitUserContentManager* content, Window::Impl* self)
{
    webkit_user_content_manager_register_script_message_handler_with_reply(content, bridge::handler, bridge::world);
    g_signal_connect(content, (std::string("script-message-with-reply-received::") + bridge::handler).c_str(),
                     G_CALLBACK(on_script_message), self);
    std::string page(bridge::page_script());
    std::string forwarding(bridge::forwarding_script());
    WebKitUserScript* page_script =
        webkit_user_script_new(page.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    WebKitUserScript* forwarding_script = webkit_user_script_new_for_world(
        forwarding.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        bridge::world, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, forwarding_script);
    webkit_user_content_manager_add_script(content, page_script);
    webkit_user_script_unref(forwarding_script);
    webkit_user_script_unref(page_script);
}

// Paints the window; gives the colour its views paint under their pages.
GdkRGBA paint_background(GtkWindow* window, Rgba colour, bool transparent)
{
    if (transparent) {
        colour = Rgba{0, 0, 0, 0};
        GdkScreen* screen = gtk_window_get_screen(window);
        if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen))
            gtk_widget_set_visual(GTK_WIDGET(window), visual);
        gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
    }
    GtkCssProvider* css = gtk_css_provider_new();
    std::string rule = fmt::format("window {{ background-color: rgba({}, {}, {}, {:.4f}); }}", colour.red,
                                   colour.green, colour.blue, colour.alpha / 255.0);
    gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    return to_gdk(colour);
}

// --- views ----------------------------------------------------------------------------------------------------

// A view of the window: its settings, the shell's call object, the window's background under its pages and every
// signal the window handles. Floating until a container takes it.
WebKitWebView* make_view(Window::Impl& self)
{
    if (!self.app->drawing_logged) {
        self.app->drawing_logged = true;
        if (pages_drawn_in_memory_by_choice())
            spdlog::info("shell.web: GL is drawn in software here; the pages are drawn in memory");
        else if (pages_drawn_in_memory())
            spdlog::info("shell.web: the environment has the pages drawn in memory");
    }
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, self.app->devtools);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    add_bridge(content, &self);
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", self.app->web_context, "settings",
                                              settings, "user-content-manager", content, "is-controlled-by-automation",
                                              gboolean(self.automated), nullptr));
    g_object_unref(settings);
    g_object_unref(content);
    if (self.automated)
        connect_automation_close(self, view);
    webkit_web_view_set_background_color(view, &self.view_background);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &self);
    g_signal_connect(view, "create", G_CALLBACK(on_create), &self);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &self);
    g_signal_connect(view, "notify::title", G_CALLBACK(on_title_changed), &self);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &self);
    g_signal_connect(view, "drag-motion", G_CALLBACK(on_drag_motion), &self);
    g_signal_connect(view, "drag-leave", G_CALLBACK(on_drag_leave), &self);
    g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), &self);
    g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data_received), &self);
    return view;
}

void disconnect_view(Window::Impl& self, WebKitWebView* view)
{
    g_signal_handlers_disconnect_by_data(view, &self);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view), &self);
}

// The shown page's session storage as JSON entries, read from the shell's own world, which the page cannot change.
constexpr const char* read_storage_script = "JSON.stringify(Object.entries(sessionStorage))";

// Hands a fresh page of `origin` the session storage its view's last page had, before any of its own scripts run;
// `entries_json` is what read_storage_script gave. Nothing when the origin cannot be written as JSON.
std::optional<std::string> storage_script(const std::string& origin, const std::string& entries_json)
{
    auto origin_json = base::json::to_text(base::json::Value(origin));
    if (!origin_json)
        return std::nullopt;
    return "(() => { if (window.top !== window || location.origin !== " + *origin_json + ") return;\n" +
           "for (const [key, value] of " + entries_json + ") { try { sessionStorage.setItem(key, value); } " +
           "catch (error) {} } })();";
}

// Builds the fresh view of a move under the shown one, with the shown one's history and session storage, and
// loads the moved address in it.
void build_fresh_view(Window::Impl& self, const std::string& entries_json)
{
    ViewMove& move = *self.move;
    WebKitWebView* view = make_view(self);
    WebKitWebViewSessionState* history = webkit_web_view_get_session_state(self.webview);
    webkit_web_view_restore_session_state(view, history);
    webkit_web_view_session_state_unref(history);
    auto address = base::Url::parse(move.uri);
    if (auto source = address ? storage_script(address->origin(), entries_json) : std::nullopt) {
        move.storage = webkit_user_script_new_for_world(source->c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, bridge::world,
                                                        nullptr, nullptr);
        webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), move.storage);
    }
    move.view = view;
    gtk_overlay_add_overlay(self.views, GTK_WIDGET(view));
    gtk_overlay_reorder_overlay(self.views, GTK_WIDGET(view), 0);
    gtk_widget_show(GTK_WIDGET(view));
    webkit_web_view_load_uri(view, move.uri.c_str());
}

// Builds the fresh view, telling its process apart: the engine may start it as soon as the view is made or shown,
// not only when it loads.
void open_fresh_view(Window::Impl& self, const std::string& entries_json)
{
    self.move->process = process_started_by([&] { build_fresh_view(self, entries_json); });
}

void on_storage_read(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<std::weak_ptr<Window>> owner(static_cast<std::weak_ptr<Window>*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    // A page whose storage cannot be read (or holds none) hands over none.
    std::string entries = "[]";
    if (value != nullptr && jsc_value_is_string(value)) {
        char* text = jsc_value_to_string(value);
        entries = text;
        g_free(text);
    }
    if (value != nullptr)
        g_object_unref(value);
    bool cancelled = error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (error != nullptr)
        g_error_free(error);
    auto window = owner->lock();
    if (cancelled || !window)
        return;
    Window::Impl& self = WindowFactory::impl(*window);
    if (self.window == nullptr || !self.move || self.move->view != nullptr)
        return;
    open_fresh_view(self, entries);
}

// Moves the top-level page's navigation answered by `decision` to a fresh web process when the shown view's process
// holds more than the window's limit. Only an answer tells the top-level page from a frame, hence the check here
// rather than when the navigation was allowed; the answer waits undecided while the fresh view loads the address
// again (the page server answers it twice), and is dropped once that view has taken the shown one's place.
bool begin_move(Window::Impl& self, WebKitWebView* view, WebKitResponsePolicyDecision* decision)
{
    if (!self.web_process || self.move || self.own_reload || self.retiring != nullptr || view != self.webview ||
        self.views == nullptr ||
        !webkit_response_policy_decision_is_main_frame_main_resource(decision) ||
        !webkit_response_policy_decision_is_mime_type_supported(decision))
        return false;
    WebProcessWatch& watch = *self.web_process;
    const char* answered = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(decision));
    std::string uri = answered != nullptr ? answered : "";
    bool candidate = !uri.empty() && uri == watch.candidate;
    watch.candidate.clear();
    if (!candidate || !watch.over_limit(uri))
        return false;
    ViewMove& move = self.move.emplace();
    move.uri = uri;
    move.held = WEBKIT_POLICY_DECISION(g_object_ref(decision));
    move.reading = g_cancellable_new();
    webkit_web_view_evaluate_javascript(view, read_storage_script, -1, bridge::world, nullptr, move.reading,
                                        on_storage_read, new std::weak_ptr<Window>(self.self));
    return true;
}

// Ends the view a move replaced: its page leaves as it would for any navigation (its pagehide handlers run and what
// they send goes out), and its process ends with it.
void retire_view(Window::Impl& self)
{
    if (self.retire_source != 0)
        g_source_remove(std::exchange(self.retire_source, 0));
    if (self.retiring == nullptr)
        return;
    WebKitWebView* view = std::exchange(self.retiring, nullptr);
    disconnect_view(self, view);
    gtk_widget_destroy(GTK_WIDGET(view));
}

gboolean on_retire(gpointer data)
{
    Window::Impl* self = impl_of(data);
    self->retire_source = 0;
    retire_view(*self);
    return G_SOURCE_REMOVE;
}

// How long a replaced view waits for the end of its held navigation at most.
constexpr guint retire_wait_ms = 2000;

// The held navigation of the replaced view has ended: it goes before anything else runs, so that nothing asks it
// for its page in between (an automation session's next command finds the shown view).
void retire_soon(Window::Impl& self)
{
    if (self.retire_source != 0)
        g_source_remove(self.retire_source);
    self.retire_source = g_idle_add_full(G_PRIORITY_HIGH, on_retire, &self, nullptr);
}

// The fresh view has its page: it becomes the shown view. The old one is hidden at once and its held navigation
// dropped; it goes once that navigation has ended.
void finish_move(Window::Impl& self)
{
    ViewMove move = std::move(*self.move);
    self.move.reset();
    retire_view(self);
    WebKitWebView* old = self.webview;
    bool focused = gtk_window_get_focus(self.window) == GTK_WIDGET(old);
    self.webview = move.view;
    show_page_title(self);
    if (self.web_process)
        self.web_process->process_replaced(move.process);
    g_object_unref(move.reading);
    if (move.storage != nullptr)
        webkit_user_script_unref(move.storage);
    self.retiring = old;
    gtk_widget_hide(GTK_WIDGET(old));
    if (focused)
        gtk_widget_grab_focus(GTK_WIDGET(self.webview));
    self.retire_source = g_timeout_add(retire_wait_ms, on_retire, &self);
    webkit_policy_decision_ignore(move.held);
    g_object_unref(move.held);
}

// Gives up a move: the fresh view goes, and the held navigation goes on in the shown view or is dropped.
void cancel_move(Window::Impl& self, bool navigation_goes_on)
{
    if (!self.move)
        return;
    ViewMove move = std::move(*self.move);
    self.move.reset();
    g_cancellable_cancel(move.reading);
    g_object_unref(move.reading);
    if (move.view != nullptr) {
        disconnect_view(self, move.view);
        gtk_widget_destroy(GTK_WIDGET(move.view));
    }
    if (move.storage != nullptr)
        webkit_user_script_unref(move.storage);
    // The shown view has no process to go on in: the moved page is loaded in it afresh.
    bool load_afresh = navigation_goes_on && move.shown_ended;
    if (navigation_goes_on && !load_afresh)
        webkit_policy_decision_use(move.held);
    else
        webkit_policy_decision_ignore(move.held);
    g_object_unref(move.held);
    if (load_afresh)
        self.reload_after_end(move.uri);
}

// The window is going: no handler may reach its state any more, and the window destroys its views with itself.
void release_views(Window::Impl& self)
{
    if (self.move && self.move->view != nullptr) {
        disconnect_view(self, self.move->view);
        self.move->view = nullptr;
    }
    cancel_move(self, false);
    if (self.retire_source != 0)
        g_source_remove(std::exchange(self.retire_source, 0));
    if (self.untitled_source != 0)
        g_source_remove(std::exchange(self.untitled_source, 0));
    if (self.retiring != nullptr)
        disconnect_view(self, std::exchange(self.retiring, nullptr));
    if (self.webview != nullptr)
        disconnect_view(self, self.webview);
}

void apply_sizes(GtkWindow* window, const WindowOptions& options)
{
    gtk_window_set_default_size(window, to_pixels(options.inner_size.width), to_pixels(options.inner_size.height));
    if (options.centred)
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    if (options.min_inner_size) {
        GdkGeometry geometry{};
        geometry.min_width = to_pixels(options.min_inner_size->width);
        geometry.min_height = to_pixels(options.min_inner_size->height);
        gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
    }
    gtk_window_set_resizable(window, options.resizable);
}

guint32 server_time(GtkWindow* window)
{
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    if (gdk_window != nullptr && GDK_IS_X11_WINDOW(gdk_window))
        return gdk_x11_get_server_time(gdk_window);
    return GDK_CURRENT_TIME;
}

} // namespace

// --- Window::Impl ---------------------------------------------------------------------------------------------

base::Result<void, ShellError> Window::Impl::check_open() const
{
    if (window == nullptr)
        return base::unexpected(closed_error(label));
    return {};
}

void Window::Impl::load_uri(const std::string& uri)
{
    // The program's load takes over from a navigation being moved, as it would from any other navigation.
    cancel_move(*this, false);
    auto load = [&] { webkit_web_view_load_uri(webview, uri.c_str()); };
    if (web_process)
        web_process->around_load(load);
    else
        load();
}

void Window::Impl::deliver(WindowEvent event)
{
    if (window_event && !app->shutting_down)
        window_event(event);
}

base::Result<GtkWindow*, ShellError> toplevel_of(const Window& window)
{
    auto& impl = WindowFactory::impl(window);
    TRY(impl.check_open());
    return impl.window;
}

// --- Application::create_window -------------------------------------------------------------------------------

base::Result<std::shared_ptr<Window>, ShellError> Application::create_window(WindowOptions options)
{
    if (!on_gui_thread())
        return base::unexpected(not_on_gui_thread("creating a window"));
    if (options.label.empty())
        return base::unexpected(ShellError{ShellError::Kind::invalid, "a window needs a label"});
    if (impl_->windows.contains(options.label))
        return base::unexpected(
            ShellError{ShellError::Kind::duplicate_label, "a window \"" + options.label + "\" is open already"});
    if (!options.url.empty()) {
        if (auto parsed = base::Url::parse(options.url); !parsed)
            return base::unexpected(ShellError{ShellError::Kind::invalid, "not an address: " + parsed.error().to_string()});
    }

    auto state = std::make_unique<Window::Impl>();
    Window::Impl* self = state.get();
    self->app = impl_.get();
    self->label = options.label;
    self->title = options.title;
    self->title_follows_page = options.title_follows_page;
    self->hooks = std::move(options.hooks);
    self->window_event = std::move(options.window_event);
    self->refuse_close = options.refuse_close;
    auto window = WindowFactory::make(std::move(state));
    self->self = window;

    // Whether automation drives a view is fixed when it is built.
    self->automated = driven_by_automation(*impl_, options.label);
    if (options.web_process_limit)
        self->web_process.emplace(options.label, *options.web_process_limit);

    self->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(self->window, options.title.c_str());
    gtk_window_set_decorated(self->window, options.decorations);
    gtk_window_set_keep_above(self->window, options.always_on_top);
    gtk_window_set_skip_taskbar_hint(self->window, options.skip_taskbar);
    gtk_window_set_skip_pager_hint(self->window, options.skip_taskbar);
    gtk_window_set_accept_focus(self->window, options.takes_focus);
    gtk_window_set_focus_on_map(self->window, options.takes_focus);
    apply_sizes(self->window, options);
    self->view_background = paint_background(self->window, options.background, options.transparent);
    self->webview = make_view(*self);
    if (self->web_process) {
        // A page that moves to a fresh process is built in a view of its own under the shown one (ViewMove).
        self->views = GTK_OVERLAY(gtk_overlay_new());
        gtk_overlay_add_overlay(self->views, GTK_WIDGET(self->webview));
        self->announcer = std::make_unique<Announcer>(self->window, GTK_WIDGET(self->views));
        gtk_widget_show(GTK_WIDGET(self->views));
    } else {
        self->announcer = std::make_unique<Announcer>(self->window, GTK_WIDGET(self->webview));
    }
    gtk_widget_show(GTK_WIDGET(self->webview));

    g_signal_connect(self->window, "delete-event", G_CALLBACK(on_delete), self);
    g_signal_connect(self->window, "destroy", G_CALLBACK(on_destroy), self);
    g_signal_connect(self->window, "focus-in-event", G_CALLBACK(on_focus_in), self);
    g_signal_connect(self->window, "focus-out-event", G_CALLBACK(on_focus_out), self);
    g_signal_connect(self->window, "size-allocate", G_CALLBACK(on_size_allocate), self);

    impl_->windows.emplace(options.label, window);
    if (!options.url.empty())
        self->load_uri(options.url);
    if (options.visible)
        gtk_widget_show(GTK_WIDGET(self->window));
    return window;
}

// --- Window ---------------------------------------------------------------------------------------------------

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window()
{
    // A Window outlives its GTK window only after the destroy handler ran, which disconnected every handler that
    // points at this state. One still open here belongs to an Application that is going away.
    if (impl_->window != nullptr) {
        g_signal_handlers_disconnect_by_data(impl_->window, impl_.get());
        release_views(*impl_);
        gtk_widget_destroy(GTK_WIDGET(impl_->window));
    }
}

base::Result<void, ShellError> Window::post_message(std::string_view channel, std::string_view json)
{
    TRY(impl_->check_open());
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "channel", "s", std::string(channel).c_str());
    g_variant_dict_insert(&arguments, "message", "s", std::string(json).c_str());
    // Dispatched from the shell's own world; the DOM event and its text detail are what the page's world sees.
    webkit_web_view_call_async_javascript_function(
        impl_->webview,
        "document.dispatchEvent(new CustomEvent('marrowfin-shell:message', "
        "{ detail: JSON.stringify({ channel: channel, message: message }) })); return null;",
        -1, g_variant_dict_end(&arguments), bridge::world, nullptr, nullptr, nullptr, nullptr);
    return {};
}

base::Result<void, ShellError> Window::show()
{
    TRY(impl_->check_open());
    gtk_widget_show(GTK_WIDGET(impl_->window));
    return {};
}

base::Result<void, ShellError> Window::hide()
{
    TRY(impl_->check_open());
    gtk_widget_hide(GTK_WIDGET(impl_->window));
    return {};
}

base::Result<void, ShellError> Window::focus()
{
    TRY(impl_->check_open());
    gtk_window_deiconify(impl_->window);
    // With the X server's time rather than "now", window managers that prevent focus stealing let it through.
    gtk_window_present_with_time(impl_->window, server_time(impl_->window));
    return {};
}

base::Result<void, ShellError> Window::minimize()
{
    TRY(impl_->check_open());
    gtk_window_iconify(impl_->window);
    return {};
}

base::Result<void, ShellError> Window::unminimize()
{
    TRY(impl_->check_open());
    gtk_window_deiconify(impl_->window);
    return {};
}

base::Result<void, ShellError> Window::toggle_maximize()
{
    TRY(impl_->check_open());
    if (gtk_window_is_maximized(impl_->window))
        gtk_window_unmaximize(impl_->window);
    else
        gtk_window_maximize(impl_->window);
    return {};
}

base::Result<void, ShellError> Window::close()
{
    TRY(impl_->check_open());
    // GTK's own close sends its delete event through the main loop's event dispatch, which drops it while another
    // window holds the grab (a popup, a drag, a tooltip's window): the close button then needed a second click. The
    // event goes to the window itself instead, after the page's command has returned (a view is not destroyed
    // inside its own signal), and a window that does not refuse it is destroyed, as GTK does.
    WindowFactory::poster(impl_->app->queue).post([owner = impl_->self] {
        auto window = owner.lock();
        if (!window)
            return;
        Window::Impl& later = WindowFactory::impl(*window);
        if (later.window == nullptr)
            return;
        // A window that has no X window yet gets one now, unmapped, so that hidden windows close the same way.
        GtkWidget* widget = GTK_WIDGET(later.window);
        gtk_widget_realize(widget);
        GdkEvent* event = gdk_event_new(GDK_DELETE);
        event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
        event->any.send_event = TRUE;
        g_object_ref(widget);
        if (!gtk_widget_event(widget, event))
            gtk_widget_destroy(widget);
        g_object_unref(widget);
        gdk_event_free(event);
    });
    return {};
}

base::Result<void, ShellError> Window::start_drag()
{
    TRY(impl_->check_open());
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(impl_->window));
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    if (pointer == nullptr)
        return base::unexpected(ShellError{ShellError::Kind::failed, "there is no pointer to drag with"});
    gint x = 0;
    gint y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(impl_->window, 1, x, y, GDK_CURRENT_TIME);
    return {};
}

base::Result<bool, ShellError> Window::is_visible() const
{
    TRY(impl_->check_open());
    return bool(gtk_widget_get_visible(GTK_WIDGET(impl_->window)));
}

base::Result<bool, ShellError> Window::is_maximized() const
{
    TRY(impl_->check_open());
    return bool(gtk_window_is_maximized(impl_->window));
}

base::Result<void, ShellError> Window::set_inner_size(LogicalSize size)
{
    TRY(impl_->check_open());
    gtk_window_resize(impl_->window, to_pixels(size.width), to_pixels(size.height));
    return {};
}

base::Result<LogicalPosition, ShellError> Window::outer_position() const
{
    TRY(impl_->check_open());
    gint x = 0;
    gint y = 0;
    gtk_window_get_position(impl_->window, &x, &y);
    return LogicalPosition{double(x), double(y)};
}

base::Result<void, ShellError> Window::set_outer_position(LogicalPosition position)
{
    TRY(impl_->check_open());
    gtk_window_move(impl_->window, to_pixels(position.x), to_pixels(position.y));
    return {};
}

base::Result<LogicalPosition, ShellError> Window::inner_position() const
{
    TRY(impl_->check_open());
    GdkWindow* area = gtk_widget_get_window(GTK_WIDGET(impl_->window));
    if (area == nullptr)
        return base::unexpected(ShellError{ShellError::Kind::failed, "the window has not been shown yet"});
    gint x = 0;
    gint y = 0;
    gdk_window_get_origin(area, &x, &y);
    return LogicalPosition{double(x), double(y)};
}

base::Result<void, ShellError> Window::load_url(std::string_view url)
{
    TRY(impl_->check_open());
    if (auto parsed = base::Url::parse(url); !parsed)
        return base::unexpected(ShellError{ShellError::Kind::invalid, "not an address: " + parsed.error().to_string()});
    impl_->load_uri(std::string(url));
    return {};
}

} // namespace platform::shell
