/*
 * Each PageServer runs two servers on the loopback address: api_, which plays the web API, and the
 * bridge, which serves the sample pages. The constructor points the configuration at the first,
 * makes the state from it, and only then builds the routes and starts the bridge. A sample page
 * loads its data through that state, and the calls to the web API end in answer(). set_me and
 * set_notices_status choose what it says, under a mutex, so a test can change them between or
 * during requests.
 */
#pragma once
// A launcher page server for the HTTP and browser tests: the real loaders, renderers, error layer, assets and
// security headers behind the real boot gate, serving a sample page on each layout, against a loopback stand-in of
// the web API whose answers the test chooses.
#include "core/assets/assets.h"
#include "core/bridge/bridge.h"
#include "core/routes/router.h"
#include "core/tests/languages.h"
#include "core/tests/sample_pages.h"
#include "core/tests/templates/samples/account.h"
#include "core/tests/templates/samples/dashboard.h"
#include "core/tests/templates/samples/failing.h"
#include "core/tests/templates/samples/overlay.h"
#include "core/tests/templates/samples/setup.h"
#include "core/tests/test_state.h"
#include "core/web/content_security_policy.h"
#include "core/web/error/error_page.h"
#include "core/web/page/loading.h"
#include "core/web/page/overlay_frame.h"
#include "core/web/page/render.h"

#include "contract/tests/loopback_server.h"

#include "base/runtime.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace test {

// What the stand-in answers to GET v1/me.
enum class MeAnswer { Ok, Unauthorized, Unavailable, ServerError, UpdateRequired, NotMe, Closed };

// A player record of the web API; `name` is written into JSON as it is (callers pass JSON-safe escapes).
inline std::string me_json(std::string_view name_json)
{
    // The argument brings its own quotes: "Ola" with them gives "display_name":"Ola", and a bare
    // null gives a JSON null. Without quotes a name makes the whole record invalid JSON.
    return R"({"id":"6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8","display_name":)" + std::string(name_json) +
           R"(,"email":null,"pending_email":null,"has_password":false,"locale":"en","referral":null,)"
           R"("steam":{"steam_id64":"76561198000000001","nickname":"olka","avatar_url":"/assets/img/mark.svg",)"
           R"("profile_url":"https://steamcommunity.com/profiles/76561198000000001"}})";
}

inline std::string notices_json()
{
    // Three notices for three cases: unread with a reason that has spaces at both ends, unread
    // with no reason, and already read. The total of 3 counts the read one too, so a count of
    // unread notices made from this list is 2.
    return R"({"items":[)"
           R"({"id":"0b8e2f4c-1d2a-4b3c-9d8e-7f6a5b4c3d2e","kind":"set","subject_id":"set-1",)"
           R"("subject_name":"Mirage A","action":"unpublished","reason":"  Duplicate of another set  ",)"
           R"("created_at":"2025-03-14T10:00:00Z","read":false},)"
           R"({"id":"1c9f3a5d-2e3b-4c4d-8e9f-0a1b2c3d4e5f","kind":"arena","subject_id":"a-1",)"
           R"("subject_name":"Dust B","action":"unpublished","reason":null,)"
           R"("created_at":"2025-03-15T10:00:00Z","read":false},)"
           R"({"id":"2d0a4b6e-3f4c-4d5e-9f0a-1b2c3d4e5f60","kind":"arena","subject_id":"a-2",)"
           R"("subject_name":"Read one","action":"deleted","reason":null,)"
           R"("created_at":"2025-03-16T10:00:00Z","read":true})"
           R"(],"page":1,"per_page":20,"total":3})";
}

// An instance stays where it was made: api_ holds a lambda with its this pointer, and the mutex
// member rules out copying and moving.
class PageServer {
public:
    PageServer()
        : api_([this](const contract::testing::RecordedRequest& request) { return answer(request); })
    {
        // The token is in the store before make_state receives it, so the state never sees an
        // empty store.
        store_ = std::make_shared<MemorySessionStore>();
        store_->stored = "token-1";
        config::CoreConfig config;
        config.api_url = api_.base_url("");
        config.app_url = "https://site.example";
        config.version = "1.4.0";
        state_ = make_state(runtime_, store_, config);
        // The languages are applied before the bridge starts, so no request can be answered
        // without them.
        i18n::texts::apply_locales(*state_.texts, public_languages());

        auto app = web::App::create(web::Router(routes()), app_options(), runtime_);
        bridge_ = bridge::serve(app, runtime_).value();
        // The port is read back from the running bridge: an address ending in ":49152" gives
        // 49152. This needs the port to follow the last colon of base_url.
        port_ = static_cast<std::uint16_t>(std::stoi(bridge_.base_url.substr(bridge_.base_url.rfind(':') + 1)));
        // The token is whatever follows the last "/" of boot_url, so it has to stay the last part
        // of that address.
        boot_token_ = bridge_.boot_url.substr(bridge_.boot_url.rfind('/') + 1);
    }
    ~PageServer() { runtime_.stop(); }

    // The page handlers hold copies of this state made in the constructor. A member replaced here
    // does not reach them; a change to an object that both copies point to does.
    state::AppState& state() { return state_; }
    const bridge::Bridge& bridge() const { return bridge_; }
    std::uint16_t port() const { return port_; }
    const std::string& boot_token() const { return boot_token_; }
    contract::testing::LoopbackServer& api() { return api_; }

    // Both values are replaced on each call: set_me(MeAnswer::Ok) after a call with another name
    // brings back "Ola Nowak".
    void set_me(MeAnswer answer, std::string name_json = R"("Ola Nowak")")
    {
        std::lock_guard lock(mutex_);
        me_answer_ = answer;
        me_name_ = std::move(name_json);
    }
    // With 200 the notices list is sent; with another status an error body goes out in its place,
    // until the next call.
    void set_notices_status(int status)
    {
        std::lock_guard lock(mutex_);
        notices_status_ = status;
    }

    // The headers of a request as the booted webview sends it.
    std::vector<std::string> page_headers() const
    {
        // The port and the token belong to this instance, so the headers of one PageServer do not
        // fit another.
        return {"Host: 127.0.0.1:" + std::to_string(port_),
                "Cookie: " + std::string(bridge::launch_cookie) + "=" + boot_token_};
    }

private:
    contract::testing::CannedAnswer answer(const contract::testing::RecordedRequest& request)
    {
        using contract::testing::http_answer;
        // Held until the answer is built, so the kind of answer and the name come from the same
        // set_me call.
        std::lock_guard lock(mutex_);
        const std::vector<std::string> json = {"Content-Type: application/json"};
        // A prefix match, so a query such as "?page=1" is accepted here, while "/v1/me" below must
        // match exactly and gets the 404 if anything follows it.
        if (request.target.starts_with("/v1/me/training/notices")) {
            if (notices_status_ != 200)
                return http_answer(notices_status_, json, R"({"title":"x","status":503,"code":"unavailable"})");
            return http_answer(200, json, notices_json());
        }
        if (request.target == "/v1/me") {
            switch (me_answer_) {
            case MeAnswer::Ok:
                return http_answer(200, json, me_json(me_name_));
            case MeAnswer::Unauthorized:
                return http_answer(401, json, R"({"title":"Unauthorized","status":401,"code":"unauthorized"})");
            case MeAnswer::Unavailable:
                return http_answer(503, json, R"({"title":"Unavailable","status":503,"code":"unavailable"})");
            case MeAnswer::ServerError:
                return http_answer(500, json, R"({"title":"Broken","status":500,"code":"internal"})");
            case MeAnswer::UpdateRequired:
                return http_answer(426, json,
                                   R"({"title":"Upgrade","status":426,"code":"client.outdated","min_version":"2.0 beta"})");
            // The status says success, but the body has a number for the name and lacks the other
            // fields of me_json, so the failure can only show when the body is read.
            case MeAnswer::NotMe:
                return http_answer(200, json, R"({"display_name":5})");
            // The answer's text is empty: unlike the other cases, there is no status line or body
            // for the client to read.
            case MeAnswer::Closed:
                return {"", std::chrono::milliseconds(0), true};
            }
        }
        return http_answer(404, json, R"({"title":"Not Found","status":404,"code":"not_found"})");
    }

    web::RouteSet routes()
    {
        // Capturing this name by value copies the AppState itself, not the reference, so each
        // handler owns its copy. routes() must therefore run after state_ is filled.
        const state::AppState& state = state_;
        web::RouteSet pages;
        pages.get("/dashboard/sample", [state](web::Request& request) {
            auto loaded = web::page::load_page_with_notices(request, state);
            if (!loaded)
                return web::into_response(loaded.error());
            // Both texts are looked up before the frame is moved into the page on the way to
            // rendering.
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
            // Only the language and the path come from the loaded frame; the rest is what
            // full_frame supplies.
            DashboardSample page{full_frame(std::move(loaded->frame.language), path), std::move(loaded->context.me),
                                 "sets", "", ""};
            // The texts are read from the new frame, because the loaded one has given its language
            // away.
            page.title = page.frame.t("nav-sets");
            page.body = page.frame.t("lead-sets");
            return web::page::render_answer(test_pages::samples::render_dashboard, page);
        });
        pages.get("/dashboard/failing", [state](web::Request& request) {
            auto loaded = web::page::load_page_with_notices(request, state);
            if (!loaded)
                return web::into_response(loaded.error());
            // Loading succeeds as on the other pages; the failure sits in the page's last field
            // and so is first met when rendering.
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
        // The request is ignored: the frame is made from the state alone.
        pages.get("/overlay", [state](web::Request&) {
            OverlaySample page{web::page::overlay_frame(state), ""};
            page.body = page.overlay.t("overlay-close-hint");
            return web::page::render_answer(test_pages::samples::render_overlay, page);
        });
        pages.fallback(routes::not_found);
        // The layer goes on before the merge, so it covers the pages and not the asset route,
        // which is registered on the outer set.
        pages.layer(web::error::error_redirects(state, web::error::error_pages(state.texts)));

        web::RouteSet all;
        all.get("/assets/{*path}", assets::serve_asset);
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
        return options;
    }

    // Declared first, so it is built before the members that use it and destroyed after them.
    base::Runtime runtime_{base::RuntimeOptions{.threads = 2, .blocking_threads = 4}};
    contract::testing::LoopbackServer api_;
    std::shared_ptr<MemorySessionStore> store_;
    state::AppState state_;
    bridge::Bridge bridge_;
    std::uint16_t port_ = 0;
    std::string boot_token_;
    std::mutex mutex_; // guards the answers below
    MeAnswer me_answer_ = MeAnswer::Ok;
    std::string me_name_ = R"("Ola Nowak")";
    int notices_status_ = 200;
};

} // namespace test
