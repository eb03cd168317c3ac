/*
 * Asks the desktop portal for a file or folder over D-Bus, on a thread the chooser owns, and also
 * holds the scripted chooser that answers from a queue. A portal request is posted to that thread,
 * which connects to the session bus if need be, subscribes to the Response signal and only then
 * calls OpenFile. The call's reply just names the request object; the choice arrives by the signal
 * and goes to `done`. While that thread runs, it alone touches the requests, the call count and
 * the connection, so they have no lock.
 */
#include "platform/shell/file_chooser.h"

#include "platform/shell/file_url.h"

#include "platform/env.h"

#include <gio/gio.h>

#include <algorithm>
#include <condition_variable>
#include <thread>

namespace platform::shell {

namespace {

namespace fs = std::filesystem;

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* chooser_interface = "org.freedesktop.portal.FileChooser";
constexpr const char* request_interface = "org.freedesktop.portal.Request";

// `unsupported` means that no chooser can be had here (no bus, no portal); `failed` is for the
// rest, a request that went wrong or an answer that can't be used.
ShellError unsupported(std::string message) { return ShellError{ShellError::Kind::unsupported, std::move(message)}; }
ShellError failed(std::string message) { return ShellError{ShellError::Kind::failed, std::move(message)}; }

// The session bus's address, without GLib's X11 autolaunch: a file chooser must not start a bus of its own.
std::optional<std::string> session_bus_address()
{
    if (auto address = platform::usable_env_var("DBUS_SESSION_BUS_ADDRESS"))
        return address;
    auto runtime = platform::folder_env_var("XDG_RUNTIME_DIR");
    std::error_code ec;
    // With XDG_RUNTIME_DIR at /run/user/1000 and a "bus" entry in it, the result is
    // "unix:path=/run/user/1000/bus". An error while looking counts as no socket, since this
    // overload reports it in `ec` and does not throw.
    if (runtime && fs::exists(*runtime / "bus", ec))
        return "unix:path=" + (*runtime / "bus").string();
    return std::nullopt;
}

// The portal names its request object after the caller's unique bus name: ":1.42" becomes "1_42".
std::string request_path(const std::string& unique_name, const std::string& token)
{
    std::string sender = unique_name.starts_with(':') ? unique_name.substr(1) : unique_name;
    std::replace(sender.begin(), sender.end(), '.', '_');
    // The name ":1.42" and the token "marrowfin1" give a path that ends in
    // "/request/1_42/marrowfin1".
    return std::string(portal_path) + "/request/" + sender + "/" + token;
}

// Returns a floating reference, which the builder that receives it takes over. Each use therefore
// needs a variant of its own, and the caller unrefs none. A filter "Demos" with {"gz"} becomes
// ("Demos", [(0, "*.[gG][zZ]")]).
GVariant* filter_variant(const FileFilter& filter)
{
    GVariantBuilder patterns;
    g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
    // Kind 0 is a glob; the portal's globs match case-sensitively, hence the bracketed letters.
    for (const std::string& extension : filter.extensions)
        g_variant_builder_add(&patterns, "(us)", 0u, extension_pattern(extension).c_str());
    return g_variant_new("(s@a(us))", filter.name.c_str(), g_variant_builder_end(&patterns));
}

// The arguments of OpenFile: parent window, title and a dictionary of options. The tuple is
// floating too, and g_dbus_connection_call() consumes it.
GVariant* open_file_parameters(const ChooseRequest& request, const std::string& token)
{
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    // The portal ends the request object's path with this token, which is what lets start() work
    // out the path before the call is made.
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(!request.parent_window.empty()));
    g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(FALSE));
    // A folder request drops its filters. A file request without filters sends neither filter key,
    // which also keeps front() off an empty vector.
    if (request.kind == ChooseRequest::Kind::folder) {
        g_variant_builder_add(&options, "{sv}", "directory", g_variant_new_boolean(TRUE));
    } else if (!request.filters.empty()) {
        GVariantBuilder filters;
        g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
        for (const FileFilter& filter : request.filters)
            g_variant_builder_add_value(&filters, filter_variant(filter));
        g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&filters));
        g_variant_builder_add(&options, "{sv}", "current_filter", filter_variant(request.filters.front()));
    }
    // A byte string with its closing NUL, as the portal reads it.
    if (request.start_folder)
        g_variant_builder_add(&options, "{sv}", "current_folder", g_variant_new_bytestring(request.start_folder->c_str()));
    return g_variant_new("(ss@a{sv})", request.parent_window.c_str(), request.title.c_str(),
                         g_variant_builder_end(&options));
}

// The answer in a Response signal's results: the first URI, which must name a local file.
ChooseAnswer chosen_path(GVariant* results)
{
    // "^a&s" allocates the array alone; its strings still belong to `results`. So g_free() is
    // enough, and the first URI must be read before it.
    const gchar** uris = nullptr;
    if (!g_variant_lookup(results, "uris", "^a&s", &uris) || uris == nullptr)
        return base::unexpected(failed("the file chooser answered without a file"));
    std::optional<fs::path> path;
    // An empty list is kept apart from a URI that names no local file: the first counts as a
    // cancel, the second is an error.
    bool any = uris[0] != nullptr;
    if (any)
        path = path_from_file_url(uris[0]);
    g_free(uris);
    if (!any)
        return std::optional<fs::path>{};
    if (!path)
        return base::unexpected(failed("the chosen item isn't a file on this computer"));
    return std::optional<fs::path>{std::move(*path)};
}

// Used from two threads: callers post work through invoke(), and thread_ does it. `done` runs on
// thread_ as well, so the chooser must not be destroyed from inside it: the destructor joins that
// thread.
class PortalChooser final : public FileChooser {
public:
    explicit PortalChooser(std::optional<std::string> address)
        : address_(std::move(address)), context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE))
    {
        // Started in the body, once the members that run() and the posted work use have been
        // initialised.
        thread_ = std::thread([this] { run(); });
    }

    ~PortalChooser() override
    {
        // The loop quits only from work done on its own thread. After the join nothing uses the
        // connection, the loop or the context any more, so the references can go.
        invoke([](PortalChooser& self) { self.shut_down(); });
        thread_.join();
        if (connection_)
            g_object_unref(connection_);
        g_object_unref(cancel_);
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    void choose(ChooseRequest request, std::function<void(ChooseAnswer)> done) override
    {
        auto pending = std::make_shared<Pending>();
        pending->request = std::move(request);
        pending->done = std::move(done);
        invoke([pending](PortalChooser& self) { self.start(pending); });
    }

private:
    // One request, shared by pending_, its signal subscription and its OpenFile call; the last of
    // them to let go frees it. `owner` is a plain pointer, so the chooser has to outlive the
    // callbacks, which shut_down() sees to.
    struct Pending {
        PortalChooser* owner = nullptr;
        ChooseRequest request;
        std::function<void(ChooseAnswer)> done;
        std::string handle;
        guint subscription = 0;
        bool answered = false;
    };

    // Runs `work` on the chooser's thread.
    void invoke(std::function<void(PortalChooser&)> work)
    {
        struct Call {
            PortalChooser* self;
            std::function<void(PortalChooser&)> work;
        };
        // From another thread this queues the call and returns; on the chooser's own thread it
        // runs at once. Queued calls run in the order they were posted, so shut_down() comes after
        // the requests made before it.
        g_main_context_invoke_full(
            context_, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                auto* call = static_cast<Call*>(data);
                call->work(*call->self);
                return G_SOURCE_REMOVE;
            },
            new Call{this, std::move(work)}, [](gpointer data) { delete static_cast<Call*>(data); });
    }

    void run()
    {
        // Signals and call answers are delivered in the context that was the thread's default when they were
        // asked for: this one.
        g_main_context_push_thread_default(context_);
        g_main_loop_run(loop_);
        // Whatever the connection still has queued for this context is let go here.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_pop_thread_default(context_);
    }

    // Drops the open requests without running their `done`. With no OpenFile call under way the
    // loop quits here; otherwise the cancel brings each call back through on_opened(), and the
    // last one quits it. With calls_ at 2, the first return leaves 1 and the second reaches 0.
    void shut_down()
    {
        closing_ = true;
        g_cancellable_cancel(cancel_);
        for (const auto& pending : pending_)
            unsubscribe(*pending);
        pending_.clear();
        if (calls_ == 0)
            g_main_loop_quit(loop_);
    }

    void unsubscribe(Pending& pending)
    {
        if (pending.subscription != 0 && connection_)
            g_dbus_connection_signal_unsubscribe(connection_, pending.subscription);
        pending.subscription = 0;
    }

    // Ends a request that has entered pending_. The caller passes a pointer of its own, not an
    // element of pending_, because the erase would change what the reference names. `answered`
    // keeps `done` to one run should both the call and the signal end up here.
    void finish(const std::shared_ptr<Pending>& pending, ChooseAnswer answer)
    {
        unsubscribe(*pending);
        std::erase(pending_, pending);
        if (pending->answered || closing_)
            return;
        pending->answered = true;
        pending->done(std::move(answer));
    }

    // Returns nothing on success, else the reason. Connecting blocks the chooser's thread, not the
    // caller of choose(). An open connection is reused; a closed one is replaced, with the address
    // looked up again unless a fixed one was given.
    std::optional<ShellError> connect()
    {
        if (connection_ && !g_dbus_connection_is_closed(connection_))
            return std::nullopt;
        if (connection_) {
            g_object_unref(connection_);
            connection_ = nullptr;
        }
        std::optional<std::string> address = address_ ? address_ : session_bus_address();
        if (!address)
            return unsupported("there is no session bus, so no file chooser");
        GError* error = nullptr;
        // The message bus flag makes GLib register with the bus while connecting, which yields the
        // unique name that request_path() needs.
        connection_ = g_dbus_connection_new_for_address_sync(
            address->c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, cancel_, &error);
        if (!connection_) {
            ShellError refused = unsupported(std::string("the session bus could not be reached: ") + error->message);
            g_error_free(error);
            return refused;
        }
        // Losing the bus must not end the whole program.
        g_dbus_connection_set_exit_on_close(connection_, FALSE);
        return std::nullopt;
    }

    void subscribe(const std::shared_ptr<Pending>& pending, const std::string& handle)
    {
        unsubscribe(*pending);
        pending->handle = handle;
        // The signal's user data is a strong reference of its own, let go when the subscription ends.
        pending->subscription = g_dbus_connection_signal_subscribe(
            connection_, portal_name, request_interface, "Response", handle.c_str(), nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, on_response,
            new std::shared_ptr<Pending>(pending),
            [](gpointer data) { delete static_cast<std::shared_ptr<Pending>*>(data); });
    }

    // A closing chooser drops the request silently; a failed connection answers it at once, before
    // it enters pending_. Otherwise it enters pending_ before subscribing, so that shut_down() can
    // find and end its subscription.
    void start(const std::shared_ptr<Pending>& pending)
    {
        pending->owner = this;
        if (closing_)
            return;
        if (auto refused = connect()) {
            pending->done(base::unexpected(std::move(*refused)));
            return;
        }
        pending_.push_back(pending);
        // The counter gives each request its own token, "marrowfin1", then "marrowfin2", so that
        // two open choosers listen on different paths.
        const std::string token = "marrowfin" + std::to_string(++counter_);
        // Listen before asking, so that an answer that comes at once is not missed.
        subscribe(pending, request_path(g_dbus_connection_get_unique_name(connection_), token));
        ++calls_;
        // The 30000 ms limit the wait for the reply with the request's path, not the time the user
        // takes to choose.
        g_dbus_connection_call(connection_, portal_name, portal_path, chooser_interface, "OpenFile",
                               open_file_parameters(pending->request, token), G_VARIANT_TYPE("(o)"),
                               G_DBUS_CALL_FLAGS_NONE, 30000, cancel_, on_opened, new std::shared_ptr<Pending>(pending));
    }

    static void on_opened(GObject* source, GAsyncResult* result, gpointer data)
    {
        // Takes back the reference allocated for this call, so that each return below frees it.
        std::unique_ptr<std::shared_ptr<Pending>> holder(static_cast<std::shared_ptr<Pending>*>(data));
        std::shared_ptr<Pending> pending = *holder;
        PortalChooser& self = *pending->owner;
        // Counted down before the closing check, so that the last call to return sees 0 there and
        // quits the loop.
        --self.calls_;
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (self.closing_) {
            if (reply)
                g_variant_unref(reply);
            if (error)
                g_error_free(error);
            if (self.calls_ == 0)
                g_main_loop_quit(self.loop_);
            return;
        }
        if (!reply) {
            // A missing service, owner, object, interface or method means that there is no portal
            // chooser here; another error, such as a timeout, is a failure.
            const bool absent = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                                g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
                                g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD) ||
                                g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
                                g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT);
            std::string text = error->message;
            g_error_free(error);
            self.finish(pending, base::unexpected(absent ? unsupported("this desktop offers no file chooser (" + text + ")")
                                                         : failed("the file chooser could not be opened: " + text)));
            return;
        }
        // Points into `reply`, which is therefore released only after subscribe(). `answered` is
        // tested because a finished request has left pending_, and shut_down() would not find a
        // new subscription of it.
        const gchar* handle = nullptr;
        g_variant_get(reply, "(&o)", &handle);
        // An older portal names the request its own way; its answer comes on the path it gives.
        if (handle && pending->handle != handle && !pending->answered)
            self.subscribe(pending, handle);
        g_variant_unref(reply);
    }

    static void on_response(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                            GVariant* parameters, gpointer data)
    {
        // A copy of its own, because finish() ends the subscription that owns `data`.
        std::shared_ptr<Pending> pending = *static_cast<std::shared_ptr<Pending>*>(data);
        PortalChooser& self = *pending->owner;
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) {
            self.finish(pending, base::unexpected(failed("the file chooser answered in a form this program can't read")));
            return;
        }
        guint32 code = 2;
        GVariant* results = nullptr;
        g_variant_get(parameters, "(u@a{sv})", &code, &results);
        // Code 1 is a cancel and gives an empty answer, not an error. The answer owns its path, so
        // `results` can go afterwards.
        ChooseAnswer answer = code == 0   ? chosen_path(results)
                              : code == 1 ? ChooseAnswer(std::optional<fs::path>{})
                                          : ChooseAnswer(base::unexpected(failed("the file chooser closed with an error")));
        g_variant_unref(results);
        self.finish(pending, std::move(answer));
    }

    std::optional<std::string> address_;
    GMainContext* context_;
    GMainLoop* loop_;
    GCancellable* cancel_ = g_cancellable_new();
    GDBusConnection* connection_ = nullptr;
    std::vector<std::shared_ptr<Pending>> pending_; // shown and not answered yet
    unsigned counter_ = 0;
    int calls_ = 0; // OpenFile calls without an answer
    bool closing_ = false;
    std::thread thread_;
};

} // namespace

// Starts the thread but connects to nothing yet: a missing bus shows in the answer to a request,
// not here.
std::unique_ptr<FileChooser> portal_file_chooser(std::optional<std::string> bus_address)
{
    return std::make_unique<PortalChooser>(std::move(bus_address));
}

void ScriptedFileChooser::prepare(ChooseAnswer answer)
{
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

// The request goes unread: the next answer is given whatever its kind or filters.
void ScriptedFileChooser::choose(ChooseRequest, std::function<void(ChooseAnswer)> done)
{
    ChooseAnswer answer = std::optional<fs::path>{};
    {
        std::lock_guard lock(mutex_);
        if (!answers_.empty()) {
            answer = std::move(answers_.front());
            answers_.pop_front();
        }
    }
    // Runs after the lock is released, so that `done` may call prepare() or choose() itself; the
    // mutex is not recursive.
    done(std::move(answer));
}

} // namespace platform::shell
