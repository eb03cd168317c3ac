// The player's own sets in headless Chromium: the checks are in browser/builder.mjs, which builds "Mirage warm-up"
// as a player does against the launcher's real router and the web API stand-in. The script reads what each write
// left at the stand-in through a test route, GET /_test/sets. Screenshots go to <build>/artifacts/builder.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/builder_arenas.h"
#include "core/launcher/tests/page_server.h"

#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// GET /_test/sets: the stand-in's sets as a JSON array of {"summary", "document"}.
std::function<void(web::RouteSet&, const state::AppState&)> stand_in_sets(std::shared_ptr<devapi::Server*> api)
{
    return [api](web::RouteSet& routes, const state::AppState&) {
        routes.get("/_test/sets", [api](web::Request&) {
            base::json::Array entries;
            for (auto& set : (*api)->sets()) {
                base::json::Object entry;
                entry.insert_or_assign("summary", std::move(set.summary));
                entry.insert_or_assign("document", std::move(set.document));
                entries.emplace_back(std::move(entry));
            }
            auto answer = web::Response::text(200, base::json::to_text(base::json::Value(std::move(entries))).value());
            answer.headers.set("content-type", "application/json");
            return answer;
        });
    };
}

TEST(BuilderBrowser, BuildPublishAndDeleteASet)
{
    auto api = std::make_shared<devapi::Server*>(nullptr);
    test::PageServerOptions options{nullptr, test::put_off_setup()};
    options.extra_routes = stand_in_sets(api);
    test::PageServer server(std::move(options));
    *api = &server.api();
    state::set_locale(server.state(), "en");
    test::add_second_mirage(server);
    test::run_browser_script("builder.mjs", server.bridge().boot_url, "en", "builder");

    // The writes in order: the set created, three arenas added, a drag, a move, the grouping, a move in a second
    // window, the settings refused over the older revision and saved again, a fourth arena, the publish refused,
    // the fourth arena taken out, the publish accepted, the deletion.
    std::vector<std::string> writes;
    for (const auto& logged : server.requests()) {
        if (logged.method != "GET" && logged.target.starts_with("/v1/sets"))
            writes.push_back(logged.method + " " + std::to_string(logged.status));
    }
    EXPECT_EQ(writes, (std::vector<std::string>{"POST 201", "PUT 200", "PUT 200", "PUT 200", "PUT 200", "PUT 200",
                                                "PUT 200", "PUT 200", "PUT 412", "PUT 200", "PUT 200", "POST 409",
                                                "PUT 200", "POST 200", "DELETE 204"}));
}

} // namespace
