/*
 * Draws the page for a service out of reach, the page that asks for an update, and the open-source
 * notices. The first two share one path: the query is read and a failed read is returned at once,
 * a guest frame is built, the view is filled from the query, the configuration and the session,
 * and a template renders it. The notices page reads no query; with a cached token it tries the
 * dashboard's frame first and falls back to the guest frame. Each view takes its frame by move.
 */
#include "core/sign_in/status.h"

#include "core/sign_in/status_views.h"
#include "core/sign_in/templates/licences.h"
#include "core/sign_in/templates/licences_dashboard.h"
#include "core/sign_in/templates/offline.h"
#include "core/sign_in/templates/update_required.h"
#include "web/forms/extract.h"
#include "core/sign_in/forms.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "core/error/error_page.h"
#include "core/error/error_redirects.h"
#include "web/safe_back_path.h"
#include "core/assets/assets.h"
#include "core/session/session.h"
#include "core/state/app_state.h"
#include "core/config/core_config.h"

namespace {

// The page a retry leads to: the failed page's path when it is safe and not a status page of the service's failure
// (the offline page itself, the update-required page), where a retry would retry nothing; else the dashboard.
std::string retry_path(const std::optional<std::string>& asked)
{
    std::optional<std::string> back;
    // An absent path and a refused one both leave `back` empty and end at the dashboard.
    if (asked)
        back = web::safe_back_path(*asked);
    if (!back)
        return "/dashboard";
    // Only the part before a query or fragment is compared, so "/offline?back=/x" counts as
    // "/offline". Without either mark find_first_of gives npos and substr keeps the whole text.
    // The view points into `back`, so it must not be used once `back` is moved out.
    std::string_view path = std::string_view(*back).substr(0, back->find_first_of("?#"));
    if (path == "/offline" || path == "/update-required")
        return "/dashboard";
    return std::move(*back);
}

} // namespace

web::Response routes::status::offline_page(const state::AppState& state, web::Request& request)
{
    auto query = web::forms::read_query<web::forms::OfflineQuery>(request);
    if (!query)
        return std::move(query).error();
    web::page::PageFrame frame = web::page::guest_page(request, state);
    OfflinePage page{std::move(frame), retry_path(query->back)};
    // Whether a session is held is known without asking the service, which this page never calls.
    page.signed_in = state.session->token().has_value();
    // Relies on both fields being settled above: without a `back` in the query the retry link is
    // already "/dashboard", and a second link to it is left out.
    page.offers_dashboard = page.signed_in && page.back != "/dashboard";
    web::ApiUnreachable unreachable;
    // An absent or unknown cause keeps the default reason, so the query can only choose between
    // these two.
    if (query->cause == web::error::offline_no_answer)
        unreachable.why = web::ApiUnreachable::Why::no_answer;
    // The texts also depend on where the service is configured to run, because the advice differs
    // for one on this computer.
    auto words = web::error::failure_texts(unreachable, config::service_on_this_computer(state.config->api_url));
    page.title_id = words.title;
    page.sentence_id = words.body;
    return web::page::render_answer(sign_in::templates::render_offline, page);
}

web::Response routes::status::update_required_page(const state::AppState& state, web::Request& request)
{
    auto query = web::forms::read_query<web::forms::UpdateRequiredQuery>(request);
    if (!query)
        return std::move(query).error();
    web::page::PageFrame frame = web::page::guest_page(request, state);
    std::string min = std::move(query->min).value_or("");
    // The sentence is made while `frame` and `min` still hold their values, since both are moved
    // into the view below. A `min` given as empty text gets the plain sentence, as an absent one
    // does.
    std::string sentence = min.empty() ? frame.t("launcher-update-required-plain")
                                       : frame.t("launcher-update-required", i18n::StringArg{"min", min});
    UpdateRequiredPage page{std::move(frame), std::move(min), state.config->app_url + "/download", std::move(sentence)};
    page.signed_in = state.session->token().has_value();
    return web::page::render_answer(sign_in::templates::render_update_required, page);
}

namespace {

// One row of the table below. Its views point at string literals, which live as long as the
// program, so the notices can take them without copying.
struct Component {
    std::string_view key; // the licence text is the embedded asset "licences/<key>.txt"
    std::string_view name;
    std::string_view use_id;
    std::string_view licences;
};

// What a Linux build links and ships, in the order of the page.
constexpr Component components[] = {
    {"gtk", "GTK", "launcher-licences-use-window", "LGPL-2.1-or-later"},
    {"webkitgtk", "WebKitGTK", "launcher-licences-use-window", "LGPL-2.1-or-later, BSD-2-Clause and others"},
    {"boost", "Boost", "launcher-licences-use-network", "BSL-1.0"},
    {"curl", "libcurl", "launcher-licences-use-network", "curl"},
    {"openssl", "OpenSSL", "launcher-licences-use-network", "Apache-2.0"},
    {"icu", "ICU", "launcher-licences-use-text", "Unicode-3.0"},
    {"re2", "RE2", "launcher-licences-use-text", "BSD-3-Clause"},
    {"cmark-gfm", "cmark-gfm (GitHub Flavored Markdown)", "launcher-licences-use-text", "BSD-2-Clause and MIT"},
    {"fmt", "fmt", "launcher-licences-use-text", "MIT"},
    {"spdlog", "spdlog", "launcher-licences-use-logs", "MIT"},
    {"libsecret", "libsecret", "launcher-licences-use-secrets", "LGPL-2.1-or-later"},
    {"libsodium", "libsodium", "launcher-licences-use-secrets", "ISC"},
    {"zstd", "zstd", "launcher-licences-use-archives", "BSD-3-Clause or GPL-2.0"},
    {"lz4", "LZ4", "launcher-licences-use-archives", "BSD-2-Clause"},
    {"snappy", "Snappy", "launcher-licences-use-archives", "BSD-3-Clause"},
    {"zlib", "zlib", "launcher-licences-use-archives", "Zlib"},
    {"bzip2", "bzip2", "launcher-licences-use-archives", "bzip2-1.0.6"},
    {"libarchive", "libarchive", "launcher-licences-use-archives", "BSD-2-Clause"},
    {"libpng", "libpng", "launcher-licences-use-pictures", "libpng-2.0"},
    {"libjpeg-turbo", "libjpeg-turbo (JPEG codec)", "launcher-licences-use-pictures", "IJG, BSD-3-Clause and Zlib"},
    {"onetbb", "oneTBB", "launcher-licences-use-render", "Apache-2.0"},
    {"vulkan-loader", "Vulkan loader", "launcher-licences-use-render", "Apache-2.0"},
    {"imgui", "Dear ImGui", "launcher-licences-use-editor", "MIT"},
    {"glfw", "GLFW", "launcher-licences-use-editor", "Zlib"},
    {"font-inter", "Inter", "launcher-licences-use-fonts", "OFL-1.1"},
    {"font-jetbrains-mono", "JetBrains Mono", "launcher-licences-use-fonts", "OFL-1.1"},
    {"font-space-grotesk", "Space Grotesk", "launcher-licences-use-fonts", "OFL-1.1"},
    {"tailwindcss", "Tailwind CSS", "launcher-licences-use-styles", "MIT"},
};

} // namespace

web::Response routes::status::licences_page(const state::AppState& state, web::Request& request)
{
    // A signed-in player reaches the page from the dashboard's account menu and keeps its menus: the page is drawn
    // as the pages on this computer are, without the account when the service cannot say who the player is.
    std::optional<web::page::LoadedPage> loaded;
    if (state.session->cached_token()) {
        // A failed load is not answered as an error: `loaded` stays empty and the page is drawn
        // with the guest frame.
        if (auto local = web::page::load_local_page(request, state))
            loaded = std::move(*local);
    }
    // Moving the frame out does not empty the optional: `loaded` still tells below which kind of
    // page this is.
    LicencesPage page{loaded ? std::move(loaded->frame) : web::page::guest_page(request, state)};
    // This can be true with a guest frame, when a token is cached but the local page did not load;
    // the way back is then still the dashboard.
    page.signed_in = loaded.has_value() || state.session->cached_token().has_value();
    if (loaded)
        page.me = std::move(loaded->context.me);
    for (const auto& component : components) {
        // The key "zlib" looks up "licences/zlib.txt". A text that is not found becomes empty, and
        // the component is still listed with its name and licences.
        auto text = assets::get_asset("licences/" + std::string(component.key) + ".txt");
        page.notices.push_back({component.key, component.name, component.use_id, component.licences,
                                text.value_or(std::string_view())});
    }
    // The template follows the frame that was loaded, not `signed_in`: the dashboard's menus need
    // the account context that only a loaded page brings.
    if (loaded)
        return web::page::render_answer(sign_in::templates::render_licences_dashboard, page);
    return web::page::render_answer(sign_in::templates::render_licences, page);
}
