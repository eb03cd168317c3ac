/*
 * Checks how a language list served over HTTP by a loopback server becomes the registry that a
 * Texts object holds. Two tests call refresh_languages_once directly and look at its result and at
 * the registry afterwards; the third spawns refresh_languages on a runtime and lets it go through
 * several rounds. Registries are compared in two ways: by codes() for their content, and by shared
 * pointer for whether the object was replaced at all.
 */
#include "core/i18n_refresh/language_refresh.h"

#include "i18n/resources.h"
#include "i18n/tests/log_capture.h"
#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::CannedAnswer;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;
using namespace std::chrono_literals;
namespace texts = i18n::texts;
using i18n_refresh::refresh_languages;
using i18n_refresh::refresh_languages_once;

// Names pl as the fallback without having a row for it; the registry gets a pl row all the same,
// so this list reads back as "pl en ".
const std::string english_list = R"([{"code":"en","native_name":"English","format_locale":"en-GB",)"
                                 R"("status":"public","fallback":"pl","sort_order":1}])";
// The rows stand against their sort_order, de (2) before en (1), so reading back "pl en de " shows
// that they were sorted. The line break after the array is legal JSON whitespace and must be
// accepted, unlike the " x" among the failures below.
const std::string english_and_german_list =
    R"([{"code":"de","native_name":"Deutsch","format_locale":"de","status":"hidden","fallback":"en","sort_order":2},)"
    R"({"code":"en","native_name":"English","format_locale":"en-GB","status":"public","sort_order":1}])"
    "\r\n";

CannedAnswer json_answer(const std::string& body)
{
    return http_answer(200, {"Content-Type: application/json"}, body);
}

// Puts a space after the last code too, so expected strings end in one.
std::string codes(const i18n::LanguageRegistry& registry)
{
    std::string out;
    for (const auto& row : registry.locales)
        out += row.code + " ";
    return out;
}

class LanguageRefresh : public ::testing::Test {
protected:
    void SetUp() override { texts_ = texts::new_texts(i18n::resources()); }

    static contract::client::ApiClient client_for(const std::string& base_url)
    {
        return contract::client::new_launcher_client(base_url, "1.0.0").value();
    }

    // A shared pointer because the spawned task is handed it as well; the direct calls get the
    // object by reference.
    std::shared_ptr<i18n::Texts> texts_;
};

TEST_F(LanguageRefresh, AServedListReplacesTheRegistry)
{
    LoopbackServer server([](const RecordedRequest&) { return json_answer(english_and_german_list); });
    auto installed = refresh_languages_once(client_for(server.base_url("/api/")), *texts_);
    ASSERT_TRUE(installed.has_value()) << installed.error().to_string();
    EXPECT_TRUE(*installed);

    auto registry = texts::current_texts(*texts_);
    EXPECT_EQ(codes(*registry), "pl en de ");
    EXPECT_EQ(texts::localizer_for(*registry, "de")->code(), "de");
    EXPECT_EQ(texts::localizer_for(*registry, "en")->code(), "en");

    // Only the client's own headers: the list is the same for everyone.
    RecordedRequest request = server.only_request();
    // The request is fetched before the second refresh below, which sends one of its own to the
    // same server.
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/api/v1/i18n/locales");
    for (const char* name : {"authorization", "accept-language", "x-request-id", "x-client-ip", "x-visitor-country"})
        EXPECT_FALSE(request.header(name)) << name;

    // The same list again changes nothing.
    EXPECT_FALSE(refresh_languages_once(client_for(server.base_url("/api/")), *texts_).value());
    // Compares pointers: an unchanged list must leave the same object in place, not an equal copy.
    EXPECT_EQ(texts::current_texts(*texts_), registry);
}

TEST_F(LanguageRefresh, AFailedReadingKeepsTheRegistry)
{
    // The address outlives its server, which ends with the block, so the request at the end of the
    // test finds nobody to answer and fails in transport.
    std::string closed_url;
    {
        LoopbackServer closed([](const RecordedRequest&) { return http_answer(200); });
        closed_url = closed.base_url("/");
    }
    // The error is a part of the message to look for, not the whole. The object case cuts the
    // outer brackets off english_list, leaving its single row as valid JSON of the wrong type.
    struct Case {
        std::string name;
        CannedAnswer answer;
        std::string error;
    } cases[] = {
        {"unavailable", http_answer(503), "API returned unexpected status 503"},
        {"problem body",
         http_answer(500, {"Content-Type: application/problem+json"},
                     R"({"type":"about:blank","title":"Oops","status":500,"code":"internal"})"),
         "API returned 500"},
        {"not JSON", json_answer("<html>"), "request to the API failed"},
        {"object instead of array", json_answer(english_list.substr(1, english_list.size() - 2)),
         "request to the API failed"},
        {"text after the array", json_answer(english_list + " x"), "request to the API failed"},
        {"one bad row",
         json_answer(R"([{"code":"en","native_name":"E","format_locale":"en","status":"beta","sort_order":1}])"),
         "request to the API failed"},
    };
    // Puts a registry in force that differs from the starting one, so that keeping it can be told
    // from going back to the start.
    i18n::LocaleInfo czech{"cs", "Čeština", "cs", i18n::LocaleStatus::public_, std::nullopt, 3};
    texts::apply_locales(*texts_, texts::normalise_locales({czech}));
    auto before = texts::current_texts(*texts_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&c](const RecordedRequest&) { return c.answer; });
        auto refreshed = refresh_languages_once(client_for(server.base_url("/")), *texts_);
        ASSERT_FALSE(refreshed.has_value());
        EXPECT_NE(refreshed.error().to_string().find(c.error), std::string::npos) << refreshed.error().to_string();
        EXPECT_EQ(texts::current_texts(*texts_), before);
    }
    auto refused = refresh_languages_once(client_for(closed_url), *texts_);
    ASSERT_FALSE(refused.has_value());
    ASSERT_NE(refused.error().get_if<contract::ApiError::Transport>(), nullptr);
    EXPECT_EQ(texts::current_texts(*texts_), before);
}

TEST_F(LanguageRefresh, TheTaskAsksAtOnceAndThenEveryIntervalAndLogsFailures)
{
    // What each request found in force when it arrived: a failed round must leave the registry as it was.
    std::mutex seen_mutex;
    // Filled by the server's handler and read by the test body, hence the mutex.
    std::vector<std::shared_ptr<const i18n::LanguageRegistry>> seen;
    auto state = texts_;
    LoopbackServer server([&](const RecordedRequest&) {
        std::size_t number;
        {
            std::lock_guard lock(seen_mutex);
            seen.push_back(texts::current_texts(*state));
            // The size after the push numbers the request, so the first gets 1. It is taken under
            // the lock, and the answer is chosen after the lock is released.
            number = seen.size();
        }
        // The two failures stand between two good lists, so reaching the last list also shows that
        // the task goes on after a failed round.
        switch (number) {
        case 1:
            return json_answer(english_list);
        case 2:
            return http_answer(503);
        case 3:
            return json_answer("not json");
        default:
            return json_answer(english_and_german_list);
        }
    });
    LogCapture log;
    auto started = std::chrono::steady_clock::now();
    {
        base::Runtime runtime({.threads = 1, .blocking_threads = 1});
        runtime.spawn("i18n.refresh_languages",
                      refresh_languages(runtime, client_for(server.base_url("/")), texts_, 50ms));
        // The deadline merely ends the wait; the ASSERT after the runtime has stopped reports a
        // list that did not arrive.
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (codes(*texts::current_texts(*texts_)) != "pl en de " && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        runtime.stop();
    }
    ASSERT_EQ(codes(*texts::current_texts(*texts_)), "pl en de ");

    std::vector<RecordedRequest> requests = server.requests();
    // More than four are possible, since further rounds may pass before the stop. Fewer would make
    // the indexes up to 3 below invalid.
    ASSERT_GE(requests.size(), 4u);
    std::lock_guard lock(seen_mutex);
    EXPECT_EQ(codes(*seen[0]), "pl ");
    EXPECT_EQ(codes(*seen[1]), "pl en ");
    EXPECT_EQ(seen[2], seen[1]);
    EXPECT_EQ(seen[3], seen[1]);
    // Rounds are an interval apart, so four take at least three intervals.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 150ms);

    // Of the two failed rounds, the 503 and the unreadable body, the first alone carries this
    // error text.
    EXPECT_EQ(log.count("i18n.texts: reading the language registry failed error=API returned unexpected status 503"),
              1u);
    EXPECT_EQ(log.count("warning i18n.texts: reading the language registry failed"), 2u);
}

} // namespace
