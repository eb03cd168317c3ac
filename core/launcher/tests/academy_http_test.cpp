// The academy over HTTP against the web API stand-in: the course list, the course and lesson pages in every
// language, the lesson's sources and progress answers, and the content images of the media route.
#include "core/academy/media.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/tests/languages.h"

#include "html/tests/captured_log.h"
#include "test-support/loopback_server.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::string_view smoke_lineups = "9a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4e";
constexpr std::string_view cover = "1d2c3b4a-5f6e-4d7c-8b9a-0e1f2a3b4c5d";

// An exact byte search, so the expected parts below fix the order of attributes and the blanks
// between them. A template that swaps two attributes fails here even though a browser would show
// the same page.
bool has(const std::string& page, std::string_view part)
{
    return page.find(part) != std::string::npos;
}

// The shared set-up of the tests that need a server. The language is left to each test, since some
// compare texts and others look at JSON or images alone.
class AcademyOverHttp : public testing::Test {
protected:
    // Must be declared before the client, which is built from it: members are constructed in this
    // order and destroyed in the reverse one.
    test::PageServer server{{nullptr, test::put_off_setup()}};
    test::PageClient client{server};
};

TEST_F(AcademyOverHttp, EveryPageInEveryLanguage)
{
    // One server answers in all the languages: the locale is changed in its state between
    // requests, so a text kept from the previous language would show up as a failure here.
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        // The list, a begun and a fresh course, a lesson with a video and one without, so that
        // each shape of the academy's pages is rendered.
        for (std::string_view target :
             {"/dashboard/academy", "/dashboard/academy/aim-fundamentals", "/dashboard/academy/utility-basics",
              "/dashboard/academy/utility-basics/smoke-lineups", "/dashboard/academy/utility-basics/one-way-smokes"}) {
            SCOPED_TRACE(std::string(target));
            auto reply = client.get(std::string(target));
            // ASSERT leaves the whole test at the first page that fails, the remaining languages
            // included. The start of the body is printed because an error page names its reason
            // there.
            ASSERT_EQ(reply.status, 200u) << reply.body.substr(0, 300);
            EXPECT_EQ(reply.headers.get("content-type"), "text/html; charset=utf-8");
            EXPECT_TRUE(has(reply.body, "<html lang=\"" + std::string(code) + "\">"));
            // The academy is the current section of the navigation.
            EXPECT_TRUE(has(reply.body, "href=\"/dashboard/academy\" class=\"icon-btn\" aria-label=\"" +
                                            client.text(code, "nav-academy") + "\" aria-current=\"page\""));
            test::expect_finished_texts(reply.body);
        }
    }
}

TEST_F(AcademyOverHttp, CourseListShowsBegunCoursesWithTheirResumeButton)
{
    state::set_locale(server.state(), "en");
    auto page = client.get("/dashboard/academy").body;
    EXPECT_TRUE(has(page, "<title>Academy · Marrowfin</title>"));
    // The positions of the two headings serve as borders: what lies between them belongs to the
    // begun courses, what follows the second one to the grid of all courses.
    auto begun = page.find("id=\"continue-heading\"");
    auto all = page.find("id=\"courses-heading\"");
    ASSERT_NE(begun, std::string::npos);
    ASSERT_LT(begun, all);
    // The begun course resumes where its course page would: the last lesson is done, so at the next open one; the
    // grid of all courses has no resume button.
    auto resume = page.find("<a href=\"/dashboard/academy/aim-fundamentals?resume=1\" class=\"app-btn");
    // A link that is missing gives npos, the largest position, which passes this comparison and
    // fails the next one. Both are needed to place the button between the headings.
    EXPECT_GT(resume, begun);
    EXPECT_LT(resume, all);
    // The client hands back the redirect itself and does not follow it, so status and target can
    // be checked.
    auto resumed = client.get("/dashboard/academy/aim-fundamentals?resume=1");
    EXPECT_EQ(resumed.status, 303u);
    EXPECT_EQ(resumed.headers.get("location"), "/dashboard/academy/aim-fundamentals/peeking");
    auto course = client.get("/dashboard/academy/aim-fundamentals").body;
    EXPECT_TRUE(has(course, "href=\"/dashboard/academy/aim-fundamentals/peeking\""));
    // The search starts at the heading of all courses, which skips the resume button found above
    // it.
    EXPECT_EQ(page.find("class=\"app-btn app-btn-primary self-start\"", all), std::string::npos);
    EXPECT_TRUE(has(page, "<img class=\"course-card__cover\" src=\"/media/" + std::string(cover) + "\" alt=\"\""));
    // The meter rounds down: 2 of 3 lessons is 66.67 percent and is written as 66, in the value
    // and in the text alike. The label gives the exact count.
    EXPECT_TRUE(has(page, "<progress class=\"course-meter\" max=\"100\" value=\"66\" aria-label=\"2 of 3 lessons "
                          "completed\">66%</progress>"));
    EXPECT_TRUE(has(page, "<span>26 min</span>"));
}

TEST_F(AcademyOverHttp, CoursePageStartsOrResumesAndOpensThatModule)
{
    state::set_locale(server.state(), "en");
    auto fresh = client.get("/dashboard/academy/utility-basics").body;
    EXPECT_TRUE(has(fresh, "<title>Utility basics · Academy · Marrowfin</title>"));
    EXPECT_TRUE(has(fresh, "<a href=\"/dashboard/academy/utility-basics/smoke-lineups\" class=\"app-btn "
                           "app-btn-primary\">Start course</a>"));
    EXPECT_FALSE(has(fresh, "<progress"));

    auto begun = client.get("/dashboard/academy/aim-fundamentals").body;
    // The last lesson is completed, so the button leads to the first lesson not completed, in the second module.
    EXPECT_TRUE(has(begun, "<a href=\"/dashboard/academy/aim-fundamentals/peeking\" class=\"app-btn "
                           "app-btn-primary\">Continue</a>"));
    // The two searches differ in the open attribute alone. The closed card is the first module and
    // the open one the second, because the lesson to continue with lies there.
    auto first = begun.find("<details class=\"group app-card\">");
    auto second = begun.find("<details open class=\"group app-card\">");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, second);
    // The course page marks no lesson as the current one; that mark belongs to the lesson's own
    // page, which the player test checks.
    EXPECT_FALSE(has(begun, "aria-current=\"page\"><span class=\"min-w-0"));
    EXPECT_TRUE(has(begun, "<span class=\"ml-auto text-xs text-fg-muted\">8:30</span>"));
    EXPECT_TRUE(has(begun, "<li><span>Stop dead before you shoot</span></li>"));
    EXPECT_TRUE(has(begun, "<section class=\"cms-content\""));
    EXPECT_TRUE(has(begun, "src=\"/media/" + std::string(cover) + "\""));
    // The note must be missing here, or the Polish check below would also pass on a page that
    // shows it in every language.
    EXPECT_FALSE(has(begun, client.text("en", "help-fallback-language")));

    // Content in English on a Polish page says so.
    state::set_locale(server.state(), "pl");
    EXPECT_TRUE(has(client.get("/dashboard/academy/utility-basics").body, client.text("pl", "help-fallback-language")));
}

TEST_F(AcademyOverHttp, MalformedSlugsAreNotFoundWithoutAsking)
{
    state::set_locale(server.state(), "en");
    // A capital, an underscore, a dot and a capital in the lesson part break the slug rule. The
    // last target is well formed but unknown, so its 404 needs the service's answer.
    for (std::string target : {"/dashboard/academy/Intro", "/dashboard/academy/intro_1", "/dashboard/academy/intro.1",
                               "/dashboard/academy/utility-basics/Smoke", "/dashboard/academy/no-such-course"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(client.get(target).status, 404u);
    }
    // Only the well-formed slug reached the service.
    auto asked = client.requests("GET", "/v1/content/courses/");
    // One request for five pages also shows that a malformed lesson slug stops the request before
    // its course is read, though that course exists.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].target, "/v1/content/courses/no-such-course");
}

TEST_F(AcademyOverHttp, LessonPageCarriesThePlayerAndItsNeighbours)
{
    state::set_locale(server.state(), "en");
    auto page = client.get("/dashboard/academy/utility-basics/smoke-lineups").body;
    EXPECT_TRUE(has(page, "<title>Reading a smoke line-up · Utility basics · Marrowfin</title>"));
    // These attributes are what the page hands to the player's script: where to start, the length,
    // and the two addresses for reading the sources and saving progress. The lesson id in the
    // progress address must be the one in data-lesson.
    EXPECT_TRUE(has(page, "data-player data-lesson=\"" + std::string(smoke_lineups) +
                              "\" data-position=\"4\" data-duration=\"12\" data-completed=\"false\" "
                              "data-sources-url=\"/dashboard/academy/utility-basics/smoke-lineups/sources\" "
                              "data-progress-url=\"/dashboard/academy-progress/" +
                              std::string(smoke_lineups) + "\""));
    EXPECT_TRUE(has(page, "type=\"video/mp4\" data-quality=\"360p\">"));
    // The quality list is rendered hidden; the page as sent offers no choice until something
    // reveals it.
    EXPECT_TRUE(has(page, "<select data-quality hidden class=\"lesson-quality\">"));
    EXPECT_TRUE(has(page, "<a href=\"/dashboard/academy/utility-basics/one-way-smokes\" class=\"app-btn "
                          "app-btn-primary\" rel=\"next\">"));
    EXPECT_TRUE(has(page, "<a href=\"/dashboard/academy/utility-basics/smoke-lineups\" aria-current=\"page\">"));
    // The form carries its own lesson as the return path. The progress route redirects there after
    // a save, which the progress test below posts by hand.
    EXPECT_TRUE(has(page, "<input type=\"hidden\" name=\"return\" "
                          "value=\"/dashboard/academy/utility-basics/smoke-lineups\">"));
    EXPECT_TRUE(has(page, "<script type=\"module\" src=\"/assets/js/player.js\"></script>"));

    // This lesson has no video and is the last of its course: no player, a way back and no way on.
    auto plain = client.get("/dashboard/academy/utility-basics/one-way-smokes").body;
    EXPECT_FALSE(has(plain, "data-player"));
    EXPECT_TRUE(has(plain, "rel=\"prev\""));
    EXPECT_FALSE(has(plain, "rel=\"next\""));

    auto completed = client.get("/dashboard/academy/aim-fundamentals/crosshair-placement").body;
    EXPECT_TRUE(has(completed, "data-completed=\"true\""));
    // A finished lesson cannot be completed a second time from its page, since the button arrives
    // disabled and already has its done look.
    EXPECT_TRUE(has(completed, "class=\"app-btn app-btn-muted\" data-complete data-done-text=\"Completed ✓\" disabled>"));
}

TEST_F(AcademyOverHttp, SourcesAnswerTheVideoOrTheRefusal)
{
    auto fresh = client.get("/dashboard/academy/utility-basics/smoke-lineups/sources");
    ASSERT_EQ(fresh.status, 200u);
    EXPECT_EQ(fresh.headers.get("content-type"), "application/json");
    EXPECT_TRUE(has(fresh.body, "{\"sources\":[{\"quality\":\"360p\",\"url\":\"" + server.api().origin() + "/_media/"));
    // A lesson without a video is no refusal: the player gets an empty list and a null poster in
    // place of an error code.
    EXPECT_EQ(client.get("/dashboard/academy/utility-basics/one-way-smokes/sources").body,
              "{\"sources\":[],\"poster\":null}");
    struct Case {
        std::string target;
        std::string body;
    };
    // The course slug is judged first. In the first case both slugs are malformed and the answer
    // names the course; in the others the course is good and the lesson is named.
    for (const Case& c : {Case{"/dashboard/academy/Utility/Smoke/sources", "{\"code\":\"course.not_found\"}"},
                          Case{"/dashboard/academy/utility-basics/Smoke/sources", "{\"code\":\"lesson.not_found\"}"},
                          Case{"/dashboard/academy/utility-basics/none/sources", "{\"code\":\"lesson.not_found\"}"}}) {
        SCOPED_TRACE(c.target);
        auto reply = client.get(c.target);
        EXPECT_EQ(reply.status, 404u);
        EXPECT_EQ(reply.body, c.body);
    }
}

TEST_F(AcademyOverHttp, ProgressFromTheFormAndFromThePlayer)
{
    state::set_locale(server.state(), "en");
    const std::string path = "/dashboard/academy-progress/" + std::string(smoke_lineups);
    const std::string lesson = "/dashboard/academy/utility-basics/smoke-lineups";
    auto saves = [&] { return client.requests("PUT", "/v1/content/lessons/"); };

    // The completion form goes back to its lesson, which shows the flash once.
    auto form = client.post(path, "completed=true&return=%2Fdashboard%2Facademy%2Futility-basics%2Fsmoke-lineups");
    EXPECT_EQ(form.status, 303u);
    EXPECT_EQ(form.headers.get("location"), lesson);
    ASSERT_EQ(saves().size(), 1u);
    // A field the form leaves out is sent as null, so the service can tell an unnamed position
    // from position 0.
    EXPECT_EQ(saves()[0].body, "{\"position_seconds\":null,\"completed\":true}");
    EXPECT_TRUE(has(client.get(lesson).body, client.text("en", "flash-lesson-completed")));

    // A return path elsewhere, or one the check refuses, leads to the academy.
    for (std::string back : {"%2Fdashboard%2Farenas", "%2F%2Fevil.example%2Fdashboard%2Facademy%2Fx",
                             "%2Fdashboard%2Facademy"}) {
        SCOPED_TRACE(back);
        EXPECT_EQ(client.post(path, "completed=true&return=" + back).headers.get("location"), "/dashboard/academy");
    }
    // A form that does not read is not sent.
    std::size_t sent = saves().size();
    for (std::string body : {"completed=yes", "position_seconds=-4", "position_seconds="}) {
        SCOPED_TRACE(body);
        // The return path here lies below the academy, yet a form that cannot be read leads to the
        // academy page itself.
        auto reply = client.post(path, body + "&return=%2Fdashboard%2Facademy%2Fa");
        EXPECT_EQ(reply.status, 303u);
        EXPECT_EQ(reply.headers.get("location"), "/dashboard/academy");
    }
    EXPECT_EQ(saves().size(), sent);
    // The loop opens no page, so the message is still waiting and is shown by this first one.
    EXPECT_TRUE(has(client.get("/dashboard/academy").body, client.text("en", "flash-error-lesson-progress")));

    // The player's JSON, as a request or as a page-leave beacon.
    auto json = client.send("POST", path, "{\"position_seconds\":7}", {"Content-Type: application/json"});
    EXPECT_EQ(json.status, 204u);
    // A completion the post does not name is sent as unknown, never as "not completed".
    EXPECT_EQ(saves().back().body, "{\"position_seconds\":7,\"completed\":null}");
    // Browsers send a beacon made from a string as text/plain, so the body must be read as JSON
    // under that type too.
    auto beacon = client.send("POST", path, "{\"position_seconds\":9,\"completed\":true}", {"Content-Type: text/plain"});
    EXPECT_EQ(beacon.status, 204u);
    EXPECT_EQ(saves().back().body, "{\"position_seconds\":9,\"completed\":true}");
    sent = saves().size();
    // A fraction, a repeated key, a value that is no object and text behind the object: each
    // parses in some lenient reader, and none may be turned into a save.
    for (std::string body : {"{\"position_seconds\":12.5}", "{\"completed\":true,\"completed\":true}", "[]", "{} x"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(client.send("POST", path, body, {"Content-Type: application/json"}).status, 400u);
    }
    // Only the exact form type is a form: a capital letter makes the body JSON.
    EXPECT_EQ(client.send("POST", path, "completed=true", {"Content-Type: Application/x-www-form-urlencoded"}).status,
              400u);
    EXPECT_EQ(saves().size(), sent);

    // A refusal of the service is answered 204 to the player and with its message to the form.
    EXPECT_EQ(client.send("POST", path, "{}", {"Content-Type: application/json"}).status, 204u);
    // A form with neither field is readable, unlike those above, so it goes to the service and
    // comes back to its lesson with the service's message.
    auto empty = client.post(path, "return=%2Fdashboard%2Facademy%2Futility-basics%2Fsmoke-lineups");
    EXPECT_EQ(empty.headers.get("location"), lesson);
    EXPECT_TRUE(has(client.get(lesson).body, client.text("en", "error-progress-empty")));

    // A form that saves only the place in the lesson says so, not that the lesson was completed.
    auto place = client.post(path, "position_seconds=40&return=%2Fdashboard%2Facademy%2Futility-basics%2Fsmoke-lineups");
    EXPECT_EQ(place.headers.get("location"), lesson);
    EXPECT_EQ(saves().back().body, "{\"position_seconds\":40,\"completed\":null}");
    auto shown = client.get(lesson).body;
    EXPECT_TRUE(has(shown, client.text("en", "flash-lesson-progress-saved")));
    EXPECT_FALSE(has(shown, client.text("en", "flash-lesson-completed")));

    EXPECT_EQ(client.send("POST", "/dashboard/academy-progress/not-a-uuid", "{}", {"Content-Type: application/json"})
                  .status,
              400u);
}

TEST_F(AcademyOverHttp, ProgressOfASignedOutPlayerEndsTheSession)
{
    // The rule's path is written without the leading slash that the logged targets carry.
    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::unauthorized;
    rule.path = "v1/content/lessons/" + std::string(smoke_lineups) + "/progress";
    server.api().inject_failure(rule).value();
    auto reply = client.send("POST", "/dashboard/academy-progress/" + std::string(smoke_lineups),
                             "{\"position_seconds\":3}", {"Content-Type: text/plain"});
    // The exception to the 204 that other refusals give the player: a lost sign-in is answered
    // with the way to the login page, for a beacon as well.
    EXPECT_EQ(reply.status, 303u);
    EXPECT_EQ(reply.headers.get("location"), "/login");
}

TEST_F(AcademyOverHttp, MediaComesFromTheCacheAfterTheFirstFetch)
{
    const std::string target = "/media/" + std::string(cover);
    auto first = client.get(target);
    ASSERT_EQ(first.status, 200u);
    EXPECT_EQ(first.headers.get("content-type"), "image/png");
    // The browser may keep the picture for 2700 seconds, which is 45 minutes, and private keeps it
    // out of shared caches.
    EXPECT_EQ(first.headers.get("cache-control"), "private, max-age=2700");
    // A PNG file begins with the byte 0x89 and these letters. The escape ends before the P, which
    // is no hexadecimal digit.
    EXPECT_TRUE(first.body.starts_with("\x89PNG"));
    auto second = client.get(target);
    EXPECT_EQ(second.body, first.body);
    // Two equal answers and one request to the service: the second came from the launcher's own
    // cache.
    EXPECT_EQ(client.requests("GET", "/v1/content/media/").size(), 1u);

    EXPECT_EQ(client.get("/media/00000000-0000-4000-8000-000000000000").status, 404u);
}

// A picture on the storage host longer than the media cache keeps: read no further than the cache's item limit (its
// announced length refused before any of it), answered as a failed fetch, and not fetched again at the next view.
TEST_F(AcademyOverHttp, AContentImageOverTheItemLimitIsCutThereAndNotFetchedAgain)
{
    WEIGHS_MEMORY();
    struct Case {
        const char* name;
        const char* id;
        std::string head;
    };
    // The first head announces 262144000 bytes, which is 250 MiB, so it can be refused unread. The
    // second gives no length and ends with the connection, so the limit has to be noticed while
    // reading.
    const Case cases[] = {
        {"announced", "2a2a2a2a-0000-4000-8000-000000000001",
         "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 262144000\r\n\r\n"},
        {"unannounced", "2a2a2a2a-0000-4000-8000-000000000002",
         "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new storage host for each case, so its request count starts at zero. The handler
        // refers to the loop's case and must not outlive this round.
        test_support::LoopbackServer storage([&](const test_support::RecordedRequest&) {
            test_support::CannedAnswer answer{c.head};
            answer.endless = std::string(64 * 1024, 'x');
            return answer;
        });
        server.api().place_media(c.id, storage.base_url("/pictures/huge.png"));
        const std::string target = "/media/" + std::string(c.id);
        // The peak is a high-water mark. Without the reset, a larger peak from earlier work would
        // hide what this fetch takes.
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        EXPECT_EQ(client.get(target).status, 502u);
        const long taken = test_support::peak_kib() - before;
        // 24 MiB is less than a tenth of the announced 250 MiB, so a fetch that read the picture
        // whole could not pass.
        EXPECT_LT(taken, 24 * 1024) << "KiB of peak memory taken";
        EXPECT_EQ(client.get(target).status, 502u);
        EXPECT_EQ(storage.requests().size(), 1u) << "the picture was fetched again";
        EXPECT_EQ(client.requests("GET", "/v1/content/media/" + std::string(c.id)).size(), 1u);
        // The remembered failure must leave nothing in the held count: the part that was read is
        // given up.
        EXPECT_EQ(server.state().answers->held(), 0u);
    }
}

// A file of the storage host that is no picture the page may show (one that could carry script, a page, one of no
// type) is a failed fetch, and the log says why: the answer alone, a bare 502, does not.
TEST_F(AcademyOverHttp, AContentImageRefusedForItsTypeIsLoggedWithTheType)
{
    struct Case {
        const char* name;
        const char* id;
        std::string head;
        std::string logged;
    };
    // The expected text is the start of the log line. With no Content-Type at all the type is
    // logged as empty, directly followed by the id.
    const Case cases[] = {
        {"svg", "2b2b2b2b-0000-4000-8000-000000000001", "Content-Type: image/svg+xml\r\n",
         "warning routes.media: the content image is of a type the pages do not show type=image/svg+xml id="
         "2b2b2b2b-0000-4000-8000-000000000001"},
        {"html", "2b2b2b2b-0000-4000-8000-000000000002", "Content-Type: text/html; charset=utf-8\r\n",
         "warning routes.media: the content image is of a type the pages do not show type=text/html; charset=utf-8 "
         "id=2b2b2b2b-0000-4000-8000-000000000002"},
        {"no type", "2b2b2b2b-0000-4000-8000-000000000003", "",
         "warning routes.media: the content image is of a type the pages do not show type= id="
         "2b2b2b2b-0000-4000-8000-000000000003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::LoopbackServer storage([&](const test_support::RecordedRequest&) {
            // The body is the same five bytes in each case, matching the announced length, so the
            // type alone decides the outcome.
            return test_support::CannedAnswer{"HTTP/1.1 200 OK\r\n" + c.head + "Content-Length: 5\r\n\r\n<svg>"};
        });
        server.api().place_media(c.id, storage.base_url("/pictures/drawn"));
        // Has to exist before the request, or the warning would be written without being captured.
        html::testing::CapturedLog log;
        EXPECT_EQ(client.get("/media/" + std::string(c.id)).status, 502u);
        const std::vector<std::string> lines = log.lines();
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& line) { return line.starts_with(c.logged); }),
                  lines.end())
            << testing::PrintToString(lines);
    }
}

TEST_F(AcademyOverHttp, AMediaIdThatIsNoUuidReachesNeitherTheServiceNorTheCache)
{
    // With their slashes and dots encoded these ids stay one segment of the path, so they reach
    // the media route and get its 400, not the router's 404.
    for (std::string id : {"..%2F..%2Fetc%2Fpasswd", "1d2c3b4a-5f6e-4d7c-8b9a-0e1f2a3b4c5d.png", "%2E%2E", "x"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(client.get("/media/" + id).status, 400u);
    }
    // The cache is only ever filled by a fetch from the service, so no request there means nothing cached either.
    EXPECT_TRUE(client.requests("GET", "/v1/content/media/").empty());
}

TEST(MediaTypes, OnlyPicturesThatCarryNoScript)
{
    struct Case {
        std::string type;
        bool image;
    };
    // Letter case, outer blanks and parameters do not count. What starts with image/ passes, even
    // with nothing behind it, except SVG, which can carry script; "imag" is shorter than the
    // prefix and must not match.
    const Case cases[] = {{"image/png", true},           {"IMAGE/PNG; charset=binary", true},
                          {" image/webp ", true},        {"image/", true},
                          {"image/svg+xml", false},      {"Image/SVG+XML; charset=utf-8", false},
                          {"text/html", false},          {"", false},
                          {"imag", false},               {"video/webm", false}};
    for (const auto& c : cases)
        EXPECT_EQ(routes::media::is_image_type(c.type), c.image) << c.type;
}

} // namespace
