#include "contract/client/api_client.h"

#include "base/overloaded.h"

#include "contract/client/client_state.h"

#include <fmt/format.h>

namespace {

using namespace std::chrono_literals;

// Long enough for any ordinary answer, short enough that a page does not hang on a stalled service.
constexpr std::chrono::milliseconds request_timeout = 10s;

} // namespace

std::string_view contract::client::client_app_word(ClientApp app)
{
    switch (app) {
    case ClientApp::launcher:
        return "launcher";
    case ClientApp::editor:
        return "editor";
    case ClientApp::gameserver:
        return "gameserver";
    }
    return "launcher";
}

const std::string& contract::client::ApiClient::base_url() const
{
    return state_->base_url_text;
}

base::Result<contract::client::ApiClient, contract::ApiError>
contract::client::new_client(std::string_view base_url, const ClientIdentity& identity,
                             std::shared_ptr<base::MemoryBudget> answers)
{
    auto url = base::Url::parse(base_url);
    // A URL whose path has no hierarchy ("mailto:x") can never take a relative path.
    if (!url || url->has_opaque_path())
        return base::unexpected(ApiError::InvalidBaseUrl{std::string(base_url)});
    // Without the final "/" a relative path would replace the last segment instead of going below it.
    std::string path = url->path();
    if (path.empty() || path.back() != '/') {
        if (!url->set_path(path + "/"))
            return base::unexpected(ApiError::InvalidBaseUrl{std::string(base_url)});
    }

    // The platform word is fixed: the service keys its statistics and download offers on it.
    const std::string& version = std::visit([](const auto& form) -> const std::string& { return form.version; },
                                            identity);
    std::string user_agent;
    std::vector<Header> default_headers;
    std::visit(base::Overloaded {
                   [&](const LauncherIdentity&) {
                       user_agent = fmt::format("QuarroLauncher/{} ({})", version, "windows");
                       default_headers.push_back({"x-launcher-version", version});
                   },
                   [&](const ApplicationIdentity& form) {
                       std::string word(client_app_word(form.app));
                       user_agent = fmt::format("tolvo-{}/{} ({})", word, version, "windows");
                       default_headers.push_back({"x-client-app", word});
                       if (form.app == ClientApp::launcher)
                           default_headers.push_back({"x-launcher-version", version});
                       default_headers.push_back({"x-client-version", version});
                   },
               },
               identity);
    if (!is_header_value(version))
        return base::unexpected(ApiError::InvalidBaseUrl{version});

    // Each request sets its own time-out, so the transport's stays unlimited.
    net::HttpClientOptions options;
    options.user_agent = std::move(user_agent);
    options.answers = std::move(answers);
    net::HttpClient http = TRY(net::HttpClient::create(std::move(options)));
    auto state = std::make_shared<detail::ClientState>(std::move(*url), std::move(http));
    state->base_url_text = state->base_url.href();
    state->default_headers = std::move(default_headers);
    state->timeout = request_timeout;
    return ApiClient(std::move(state));
}

base::Result<contract::client::ApiClient, contract::ApiError>
contract::client::new_launcher_client(std::string_view base_url, std::string_view version,
                                      std::shared_ptr<base::MemoryBudget> answers)
{
    return new_client(base_url, LauncherIdentity{std::string(version)}, std::move(answers));
}
