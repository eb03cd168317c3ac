/*
 * Turns libsecret's asynchronous calls into blocking ones with a time limit. Each store operation
 * wraps its start call in a lambda and hands it to run_call, which turns a private main loop until
 * on_complete has recorded the result. The operation then passes that result to the matching
 * finish function on its own thread. The lambdas may capture by reference because run_call invokes
 * them before it returns.
 */
#include "platform/credentials/secret_service.h"

#include "platform/env.h"

#include <filesystem>
#include <functional>
#include <libsecret/secret.h>
#include <memory>

namespace {

using platform::credentials::StoreError;

// The schema name is left out of matching, so an item stored under another schema name is found by
// its attributes alone.
const SecretSchema schema = {
    "app.tolvo.Session",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {
        {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// GLib starts a session bus of its own when it finds none (X11 autolaunch); a credential lookup must not do that.
bool session_bus_known()
{
    if (platform::usable_env_var("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // Without the variable, a socket named "bus" in the runtime folder counts as a bus. The error
    // code overload reports false instead of throwing when the path cannot be examined.
    auto runtime = platform::folder_env_var("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && std::filesystem::exists(*runtime / "bus", ec);
}

// One asynchronous call's completion. Shared with the callback, which may in theory outlive the waiting call.
struct Completion {
    bool done = false;
    bool timed_out = false; // cancelled because the store did not answer in time
    // An owned reference, null until the callback has run.
    GAsyncResult* result = nullptr;
    ~Completion()
    {
        if (result != nullptr)
            g_object_unref(result);
    }
};

// `data` is a heap-allocated shared_ptr that belongs to this callback. The result needs a
// reference of its own because it is read only after the callback has returned, and deleting the
// pointer gives up the callback's share of the completion.
void on_complete(GObject*, GAsyncResult* result, gpointer data)
{
    auto* completion = static_cast<std::shared_ptr<Completion>*>(data);
    (*completion)->result = G_ASYNC_RESULT(g_object_ref(result));
    (*completion)->done = true;
    delete completion;
}

using StartCall = std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>;

// Starts one call on a private main context of this thread and waits for it at most `timeout` (then cancels it
// and waits briefly for the cancellation). Fails without a session bus, or when the call never finished.
base::Result<std::shared_ptr<Completion>, StoreError> run_call(std::chrono::milliseconds timeout,
                                                                      const StartCall& start)
{
    if (!session_bus_known())
        return base::unexpected(StoreError{"no session bus"});
    GMainContext* context = g_main_context_new();
    // GIO delivers a callback to the context that was the thread's default when the call started,
    // so the push has to precede start(). As the context is private, waiting here runs none of the
    // program's other event sources.
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    auto completion = std::make_shared<Completion>();
    start(cancellable, &on_complete, new std::shared_ptr<Completion>(completion));

    auto deadline = std::chrono::steady_clock::now() + timeout;
    // The extra second lets a cancelled call still report back: with a 2 s timeout, cancellation
    // comes at 2 s and the wait ends at about 3 s.
    auto give_up = deadline + std::chrono::seconds(1);
    // The iteration below blocks until some source is ready. This 20 ms tick wakes it so that both
    // time limits are checked even when the bus stays silent.
    GSource* tick = g_timeout_source_new(20);
    g_source_set_callback(tick, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
    g_source_attach(tick, context);
    while (!completion->done && std::chrono::steady_clock::now() < give_up) {
        if (!completion->timed_out && std::chrono::steady_clock::now() >= deadline) {
            // Set once, so the call is cancelled once. A call that still succeeds after this keeps
            // its result, because the flag is consulted only when an error is reported.
            completion->timed_out = true;
            g_cancellable_cancel(cancellable);
        }
        g_main_context_iteration(context, TRUE);
    }
    g_source_destroy(tick);
    g_source_unref(tick);
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    // Without completion there is no result object, so the caller must not get as far as its
    // finish function.
    if (!completion->done)
        return base::unexpected(StoreError{"the credential store did not answer in time"});
    return completion;
}

// The failure a finished call reported; frees it.
StoreError error_of(GError* error, const Completion& completion)
{
    // After a timeout the library's own message would speak of a cancellation, so the timeout is
    // named instead. The text is copied before the error that holds it is freed.
    std::string message = completion.timed_out ? "the credential store did not answer in time" : error->message;
    g_error_free(error);
    return {std::move(message)};
}

} // namespace

base::Result<std::optional<std::string>, platform::credentials::StoreError>
platform::credentials::SecretServiceStore::read(const Entry& entry)
{
    auto lookup = [&](GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
        secret_password_lookup(&schema, cancellable, callback, data, "service", entry.service.c_str(), "username",
                               entry.account.c_str(), nullptr);
    };
    auto completion = TRY(run_call(timeout_, lookup));
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_finish(completion->result, &error);
    if (error != nullptr)
        return base::unexpected(error_of(error, *completion));
    // No value and no error means there is no such entry, which stays distinct from an entry whose
    // secret is empty.
    if (value == nullptr)
        return std::optional<std::string>();
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    // The bytes belong to `value`, so they are copied before it is released.
    std::string secret(bytes, length);
    secret_value_unref(value);
    if (!g_utf8_validate(secret.data(), static_cast<gssize>(secret.size()), nullptr))
        return base::unexpected(StoreError{"the stored secret is not UTF-8 text"});
    return std::optional<std::string>(std::move(secret));
}

base::Result<void, platform::credentials::StoreError>
platform::credentials::SecretServiceStore::remove(const Entry& entry)
{
    auto clear = [&](GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
        secret_password_clear(&schema, cancellable, callback, data, "service", entry.service.c_str(), "username",
                              entry.account.c_str(), nullptr);
    };
    auto completion = TRY(run_call(timeout_, clear));
    GError* error = nullptr;
    // The returned flag tells only whether something was deleted. It is ignored so that a missing
    // entry counts as success; the error alone decides.
    secret_password_clear_finish(completion->result, &error);
    if (error != nullptr)
        return base::unexpected(error_of(error, *completion));
    return {};
}

base::Result<void, platform::credentials::StoreError>
platform::credentials::SecretServiceStore::write(const Entry& entry, const std::string& secret)
{
    // The label is for people browsing their stored secrets; lookups go by the two attributes.
    const std::string label = entry.service + " " + entry.account;
    auto store = [&](GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
        secret_password_store(&schema, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), cancellable,
                              callback, data, "service", entry.service.c_str(), "username", entry.account.c_str(),
                              nullptr);
    };
    auto completion = TRY(run_call(timeout_, store));
    GError* error = nullptr;
    secret_password_store_finish(completion->result, &error);
    if (error != nullptr)
        return base::unexpected(error_of(error, *completion));
    return {};
}
