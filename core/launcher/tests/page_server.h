#pragma once
// A launcher page server for the HTTP and browser tests: the real loaders, renderers, error layer, assets and
// security headers behind the real boot gate, serving the launcher's own pages that are built and a sample page on
// each layout, against the web API stand-in (tools/devapi) on a port of its own, with the failures a test injects.
#include "core/assets/assets.h"
#include "core/bridge/bridge.h"
#include "core/i18n_refresh/language_refresh.h"
#include "core/launcher/router.h"
#include "core/tests/languages.h"
#include "core/tests/sample_pages.h"
#include "core/tests/templates/samples/account.h"
#include "core/tests/templates/samples/dashboard.h"
#include "core/tests/templates/samples/failing.h"
#include "core/tests/templates/samples/overlay.h"
#include "core/tests/templates/samples/setup.h"
#include "core/tests/test_state.h"
#include "web/content_security_policy.h"
#include "core/error/error_page.h"
#include "core/page/loading.h"
#include "core/page/memory_give_back.h"
#include "core/page/overlay_frame.h"
#include "core/page/render.h"
#include "core/matches/download/downloader.h"
#include "core/matches/library.h"
#include "core/ports/desktop_services.h"
#include "core/showcase/showcase.h"

#include "tools/devapi/server.h"
#include "test-support/loopback_server.h"

#include "contract/client/account.h"

#include "base/runtime.h"
#include "contract/client/api_client.h"
#include "core/ports/browser.h"
#include "core/ports/cs2.h"
#include "core/ports/map_art.h"
#include "i18n/texts.h"

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test {

// What the web API stand-in answers to GET v1/me: its fixture player, or a failure injected on that path, or
// nothing at all (Unreachable: the stand-in stops listening until the next answer is set; Stalled: a listener in
// its place takes every connection and never answers, as a service that hangs).
enum class MeAnswer { Ok, Unauthorized, Unavailable, RateLimited, UpdateRequired, NotMe, Unreachable, Stalled };

// A loopback listener that the kernel completes connections for and that never reads or answers one.
class SilentListener {
public:
    explicit SilentListener(std::uint16_t port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 128) != 0)
            throw std::runtime_error("the silent listener could not take port " + std::to_string(port));
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    ~SilentListener() { ::close(fd_); }

private:
    int fd_ = -1;
};

// A set-up the player put off, so that the dashboard's pages open without the set-up's gate stepping in.
inline std::shared_ptr<ports::Setup> put_off_setup()
{
    ports::ServerSetup setup;
    setup.later = true;
    return std::make_shared<ports::MemorySetup>(setup);
}

// What a test puts in place of the defaults before the pages are served.
enum class LanguageList { received, missing };

struct PageServerOptions {
    // Where the session is kept; by default in memory, holding a token the stand-in accepts from the start.
    std::shared_ptr<session::SessionStore> store = nullptr;
    // The game set-up; by default a fresh one in memory.
    std::shared_ptr<ports::Setup> setup = nullptr;
    // The game server's control; by default none.
    std::shared_ptr<ports::ServerControl> server = nullptr;
    // The search for CS2, the folder dialog and the browser; by default the core's and a quiet browser.
    std::shared_ptr<ports::Cs2FolderPort> cs2 = nullptr;
    std::shared_ptr<ports::FolderDialogPort> folder_dialog = nullptr;
    std::shared_ptr<ports::Browser> browser = nullptr;
    // The launcher's self-update; by default none is ever found.
    std::shared_ptr<ports::Updates> updates = nullptr;
    // Routes a test adds beside the pages, behind the same boot gate (stand-ins of the desktop's own parts).
    std::function<void(web::RouteSet&, const state::AppState&)> extra_routes = nullptr;
    // The map pictures and the data folder their cache keeps files in; by default none and memory only.
    std::shared_ptr<ports::MapArt> map_art = nullptr;
    std::optional<std::filesystem::path> data_folder = std::nullopt;
    // Where play requests go; by default nowhere (playing is not supported).
    std::shared_ptr<ports::ServerPlay> server_play = nullptr;
    // What a support bundle reads of the desktop; by default nothing.
    std::shared_ptr<ports::SupportSources> support_sources = nullptr;
    // The match library, the demo download service and the demo dialog; by default a library in memory that reads
    // no demo, no download service and the core's dialog, which chooses nothing.
    std::shared_ptr<matches::Library> matches = nullptr;
    std::shared_ptr<matches::download::Downloader> downloads = nullptr;
    std::shared_ptr<ports::DemoDialog> demo_dialog = nullptr;
    // The showcase; by default none, so no pictures are drawn.
    std::shared_ptr<showcase::Showcase> showcase = nullptr;
    // The arena editor; by default the core's, which is never installed.
    std::shared_ptr<ports::Editor> editor = nullptr;
    // Whether the service's language list was received before the test begins, as a start with the service up
    // has it soon after; missing: the launcher runs on what it was built with.
    LanguageList languages = LanguageList::received;
    // The service's address as the launcher's configuration names it, in place of the stand-in's on this computer
    // (an address elsewhere, say); the calls still go to the stand-in.
    std::optional<std::string> named_api_url = std::nullopt;
    // The stand-in's fixture folder, in place of the one in the tree (a copy a test has changed).
    std::optional<std::filesystem::path> fixtures = std::nullopt;
};

class PageServer {
public:
    explicit PageServer(PageServerOptions options = {})
        : api_(devapi::Server::create(options.fixtures.value_or(DEVAPI_FIXTURES_DIR)).value())
    {
        api_->start(0).value();
        if (!options.store) {
            auto memory = std::make_shared<MemorySessionStore>();
            memory->stored = "marrowfin-dev-token";
            options.store = std::move(memory);
        }
        store_ = std::move(options.store);
        config::CoreConfig config;
        config.api_url = api_->origin();
        config.app_url = "https://site.example";
        config.version = "1.4.0";
        state_ = make_state(runtime_, store_, config);
        if (options.named_api_url) {
            config.api_url = *options.named_api_url;
            state_.config = std::make_shared<const config::CoreConfig>(config);
        }
        if (options.setup)
            state_ = state::with_setup(state_, std::move(options.setup), state_.cs2);
        if (options.server)
            state_ = state::with_server(state_, std::move(options.server));
        if (options.server_play)
            state_ = state::with_server_play(state_, std::move(options.server_play));
        if (options.cs2)
            state_ = state::with_setup(state_, state_.setup, std::move(options.cs2));
        if (options.folder_dialog)
            state_ = state::with_folder_dialog(state_, std::move(options.folder_dialog));
        if (options.browser)
            state_.browser = std::move(options.browser);
        if (options.updates)
            state_.updates = std::move(options.updates);
        if (options.map_art)
            state_ = state::with_game_art(state_, std::move(options.map_art), options.data_folder);
        if (options.support_sources)
            state_ = state::with_support_sources(state_, std::move(options.support_sources));
        if (!options.matches)
            options.matches = matches::open_library(std::nullopt, std::make_shared<matches::NoDemoReader>(),
                                                    std::make_shared<matches::NoReplayFolders>());
        state_ = state::with_matches(state_, std::move(options.matches));
        if (options.downloads)
            state_ = state::with_downloads(state_, std::move(options.downloads));
        if (options.demo_dialog)
            state_ = state::with_demo_dialog(state_, std::move(options.demo_dialog));
        if (options.showcase)
            state_ = state::with_showcase(state_, options.showcase, options.showcase);
        if (options.editor)
            state_.editor = std::move(options.editor);
        extra_routes_ = std::move(options.extra_routes);
        // The service's language list, as the launcher's refresh installs it.
        if (options.languages == LanguageList::received) {
            auto rows = contract::client::get_locales(*state_.api, {}).value();
            i18n::texts::apply_locales(
                *state_.texts, i18n::texts::with_base_language(i18n_refresh::to_locale_infos(std::move(rows))));
        }

        auto app = web::App::create(web::Router(routes()), app_options(), runtime_);
        bridge_ = bridge::serve(app, runtime_).value();
        port_ = static_cast<std::uint16_t>(std::stoi(bridge_.base_url.substr(bridge_.base_url.rfind(':') + 1)));
        boot_token_ = bridge_.boot_url.substr(bridge_.boot_url.rfind('/') + 1);
    }
    ~PageServer() { runtime_.stop(); }

    state::AppState& state() { return state_; }
    const bridge::Bridge& bridge() const { return bridge_; }
    std::uint16_t port() const { return port_; }
    const std::string& boot_token() const { return boot_token_; }
    devapi::Server& api() { return *api_; }
    // A header of a logged request, or nothing.
    static std::optional<std::string> header(const devapi::LoggedRequest& request, std::string_view name)
    {
        const std::string* value = devapi::find_header(request.headers, name);
        return value ? std::optional<std::string>(*value) : std::nullopt;
    }
    // The requests that reached the stand-in, oldest first.
    std::vector<devapi::LoggedRequest> requests() const { return api_->request_log(); }

    // Replaces the failures on GET v1/me by the one of the answer.
    void set_me(MeAnswer answer)
    {
        if (answer == MeAnswer::Unreachable || answer == MeAnswer::Stalled) {
            if (api_->port() != 0)
                api_port_ = api_->port();
            api_->stop();
            silent_.reset();
            raw_.reset();
            if (answer == MeAnswer::Stalled)
                silent_ = std::make_unique<SilentListener>(api_port_);
            return;
        }
        silent_.reset();
        raw_.reset();
        if (api_->port() == 0)
            api_->start(api_port_).value();
        api_->clear_failures();
        devapi::FailureRule rule;
        rule.method = "GET";
        rule.path = "v1/me";
        switch (answer) {
        case MeAnswer::Ok:
            return;
        case MeAnswer::Unauthorized:
            rule.kind = devapi::FailureKind::unauthorized;
            break;
        case MeAnswer::Unavailable:
            rule.kind = devapi::FailureKind::bad_gateway;
            break;
        case MeAnswer::RateLimited:
            rule.kind = devapi::FailureKind::rate_limited;
            break;
        case MeAnswer::UpdateRequired:
            rule.kind = devapi::FailureKind::upgrade_required;
            rule.min_version = "2.0 beta";
            break;
        case MeAnswer::NotMe:
            rule.kind = devapi::FailureKind::malformed_body;
            break;
        case MeAnswer::Unreachable:
        case MeAnswer::Stalled:
            return;
        }
        api_->inject_failure(rule).value();
    }
    // Every request to the service is answered with `bytes` as they are, the connection then closed, until set_me
    // brings the stand-in back: answers that break HTTP, which the stand-in never gives.
    void set_raw_answers(std::string bytes)
    {
        if (api_->port() != 0)
            api_port_ = api_->port();
        api_->stop();
        silent_.reset();
        raw_.reset();
        raw_ = std::make_unique<test_support::LoopbackServer>(
            [bytes = std::move(bytes)](const test_support::RecordedRequest&) {
                return test_support::CannedAnswer{bytes, std::chrono::milliseconds(0), true};
            },
            api_port_);
    }
    // GET v1/me answers 200 with `body` from now on, whatever it holds.
    void set_me_body(std::string body)
    {
        api_->clear_failures();
        devapi::FailureRule rule;
        rule.kind = devapi::FailureKind::malformed_body;
        rule.method = "GET";
        rule.path = "v1/me";
        rule.body = std::move(body);
        api_->inject_failure(rule).value();
    }
    // The staff notices fail with a bad gateway from now on.
    void fail_notices()
    {
        devapi::FailureRule rule;
        rule.kind = devapi::FailureKind::bad_gateway;
        rule.path = "v1/me/training/notices";
        api_->inject_failure(rule).value();
    }

    // The headers of a request as the booted webview sends it.
    std::vector<std::string> page_headers() const
    {
        return {"Host: 127.0.0.1:" + std::to_string(port_),
                "Cookie: " + std::string(bridge::launch_cookie) + "=" + boot_token_};
    }

private:
    web::RouteSet routes()
    {
        const state::AppState& state = state_;
        web::RouteSet pages;
        pages.get("/dashboard/sample", [state](web::Request& request) {
            auto loaded = web::page::load_page_with_notices(request, state);
            if (!loaded)
                return web::into_response(loaded.error());
            std::string title = loaded->frame.t("nav-dashboard");
            std::string body = loaded->frame.t("lead-sets");
            DashboardSample page{std::move(loaded->frame), std::move(loaded->context.me), "", title, body};
            return web::page::render_answer(test_pages::samples::render_dashboard, page);
        });
        pages.get("/dashboard/full", [state](web::Request& request) {
            auto loaded = web::page::load_page_with_notices(request, state);
            if (!loaded)
                return web::into_response(loaded.error());
            std::string path = loaded->frame.current_path;
            DashboardSample page{full_frame(std::move(loaded->frame.language), path), std::move(loaded->context.me),
                                 "sets", "", ""};
            page.title = page.frame.t("nav-sets");
            page.body = page.frame.t("lead-sets");
            return web::page::render_answer(test_pages::samples::render_dashboard, page);
        });
        pages.get("/dashboard/failing", [state](web::Request& request) {
            auto loaded = web::page::load_page_with_notices(request, state);
            if (!loaded)
                return web::into_response(loaded.error());
            FailingSample page{std::move(loaded->frame), std::move(loaded->context.me), "", "Failing",
                               base::unexpected(FormatFailure{})};
            return web::page::render_answer(test_pages::samples::render_failing, page);
        });
        pages.get("/account/sample", [state](web::Request& request) {
            AccountSample page{web::page::guest_page(request, state), "", ""};
            page.title = page.frame.t("account-hero-title");
            page.body = page.frame.t("account-hero-lead");
            return web::page::render_answer(test_pages::samples::render_account, page);
        });
        pages.get("/setup/sample", [state](web::Request& request) {
            auto loaded = web::page::render_page(state, request);
            if (!loaded)
                return web::into_response(loaded.error());
            SetupSample page{std::move(loaded->frame), "", "2", ""};
            page.title = page.frame.t("setup-server-title");
            page.body = page.frame.t("setup-server-unavailable-soon");
            return web::page::render_answer(test_pages::samples::render_setup, page);
        });
        pages.get("/overlay-sample", [state](web::Request&) {
            OverlaySample page{web::page::overlay_frame(state), ""};
            page.body = page.overlay.t("overlay-close-hint");
            return web::page::render_answer(test_pages::samples::render_overlay, page);
        });
        if (extra_routes_)
            extra_routes_(pages, state);
        // The launcher's own pages and their set-up gate, beside the samples.
        pages.merge(routes::page_routes(state));
        pages.fallback(routes::not_found);
        pages.layer(web::error::error_redirects(state, web::error::error_pages(state.texts)));

        web::RouteSet all;
        all.merge(routes::folder_pick_router(state, web::error::error_pages(state.texts)));
        all.merge(routes::ticket_upload_router(state, web::error::error_pages(state.texts)));
        all.get("/assets/{*path}", assets::serve_asset);
        all.merge(routes::data_routes(state));
        all.merge(std::move(pages));
        return all;
    }

    web::AppOptions app_options() const
    {
        web::AppOptions options;
        options.answer_headers = {
            {"content-security-policy", web::content_security_policy(state_.config->api_url, state_.config->app_url)},
            {"x-content-type-options", "nosniff"},
            {"referrer-policy", "no-referrer"}};
        options.large_work = web::page::large_work(state_.answers);
        options.give_back = web::page::give_back_memory;
        return options;
    }

    base::Runtime runtime_{base::RuntimeOptions{.threads = 2, .blocking_threads = 4}};
    std::unique_ptr<devapi::Server> api_;
    std::uint16_t api_port_ = 0; // where the stand-in listens again after MeAnswer::Unreachable
    std::unique_ptr<SilentListener> silent_;
    std::unique_ptr<test_support::LoopbackServer> raw_;
    std::shared_ptr<session::SessionStore> store_;
    std::function<void(web::RouteSet&, const state::AppState&)> extra_routes_;
    state::AppState state_;
    bridge::Bridge bridge_;
    std::uint16_t port_ = 0;
    std::string boot_token_;
};

} // namespace test
