#include "platform/shell/page_calls.h"

#include "platform/shell/gtk_internals.h"

#include <atomic>

namespace platform::shell {

// Holds the page's pending answer and the script context it belongs to. Both are toolkit objects: they are
// touched and released on the GUI thread only, through the poster.
struct CallReply::State {
    Poster poster;
    WebKitScriptMessageReply* reply = nullptr;
    JSCContext* context = nullptr;
    std::atomic<bool> answered{false};

    State(Poster p, WebKitScriptMessageReply* r, JSCContext* c) : poster(std::move(p)), reply(r), context(c) {}
    ~State()
    {
        if (answered.exchange(true))
            return;
        auto* r = reply;
        auto* c = context;
        poster.post([r, c] {
            webkit_script_message_reply_return_error_message(r, "the call was not answered");
            webkit_script_message_reply_unref(r);
            g_object_unref(c);
        });
    }
};

namespace {

void answer(const std::shared_ptr<CallReply::State>& state, bool ok, std::string text)
{
    if (!state || state->answered.exchange(true))
        return;
    auto* r = state->reply;
    auto* c = state->context;
    state->poster.post([r, c, ok, text = std::move(text)] {
        if (ok) {
            // The answer crosses as JSON text; the page's side parses it.
            JSCValue* value = jsc_value_new_string(c, text.c_str());
            webkit_script_message_reply_return_value(r, value);
            g_object_unref(value);
        } else {
            webkit_script_message_reply_return_error_message(r, text.c_str());
        }
        webkit_script_message_reply_unref(r);
        g_object_unref(c);
    });
}

void serve_page_file(WebKitURISchemeRequest* request, gpointer data)
{
    auto* app = static_cast<Application::Impl*>(data);
    const PageFiles* pages = app->pages ? &*app->pages : nullptr;
    const char* raw_path = webkit_uri_scheme_request_get_path(request);
    std::string_view path = raw_path != nullptr ? raw_path : "";
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty())
        path = "index.html";
    std::optional<PageFile> file = pages && pages->find ? pages->find(path) : std::nullopt;
    if (!file) {
        GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such page file");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    GInputStream* stream = g_memory_input_stream_new_from_data(file->bytes.data(), gssize(file->bytes.size()), nullptr);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(file->bytes.size()));
    webkit_uri_scheme_response_set_content_type(response, file->content_type.c_str());
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", file->content_type.c_str());
    for (const auto& [name, value] : pages->headers)
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

} // namespace

void CallReply::resolve(std::string json) const
{
    answer(state_, true, std::move(json));
}

void CallReply::reject(std::string message) const
{
    answer(state_, false, std::move(message));
}

CallReply make_call_reply(const Poster& poster, WebKitScriptMessageReply* reply, JSCContext* context)
{
    webkit_script_message_reply_ref(reply);
    g_object_ref(context);
    return CallReply(std::make_shared<CallReply::State>(poster, reply, context));
}

void register_page_files(Application::Impl& app)
{
    if (!app.pages || app.pages->scheme.empty())
        return;
    webkit_web_context_register_uri_scheme(app.web_context, app.pages->scheme.c_str(), serve_page_file, &app, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(app.web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, app.pages->scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app.pages->scheme.c_str());
}

} // namespace platform::shell
