/*
 * Checks how failures of the web API become page errors, log lines and player-facing messages.
 * Hand-built ApiError and Problem values are passed to the error functions, and the outcome is
 * compared with the expected error kind, with text looked up through the same English localizer,
 * or with the log lines captured meanwhile. The message tests therefore pin which text is chosen
 * and in what order texts are joined, not the wording itself. The last test covers parts a page
 * can do without, where most failures are logged and swallowed instead of failing the page.
 */
#include "core/tests/languages.h"
#include "core/error/api_errors.h"
#include "core/page/render.h"

#include "html/tests/captured_log.h"

#include <gtest/gtest.h>

namespace {

using contract::ApiError;

// Built on the first call and kept for the whole run, so the returned reference stays valid in
// every test. The registry is declared before the localizer made from it, so it is also destroyed
// after it.
const i18n::Localizer& english()
{
    static auto registry = test::registry_of(test::public_languages());
    static auto localizer = i18n::texts::localizer_for(*registry, "en");
    return *localizer;
}

// Builds the error for an answer that carried a problem body. The status goes both into the error
// and into the problem, so the two agree whichever one the code under test reads. The default code
// "x" serves the cases where the status alone should decide.
ApiError api(std::uint16_t status, std::string code = "x", std::optional<std::string> min_version = std::nullopt)
{
    contract::Problem problem;
    problem.status = status;
    problem.code = std::move(code);
    problem.min_version = std::move(min_version);
    return ApiError::Api{status, problem, std::nullopt};
}

TEST(FromApiError, SortsEveryFailureAndLogsTheServiceFaults)
{
    // One failure with the error it should become. The log text is only the beginning of the
    // expected line, so a row can stop before details such as the error's own text.
    struct Case {
        std::string name;
        ApiError error;
        web::WebError expected;
        std::string log; // the line logged, empty for none
    };
    // The rows also fix the log level. Faults the service may recover from (out of reach, 502 to
    // 504, 429, no room) are warnings, while answers that make no sense or cannot be read are
    // errors. 401, 404 and 426 log nothing, as they are ordinary outcomes for a page. A 503 gives
    // the same result with a problem body or as a bare UnexpectedStatus.
    std::vector<Case> cases = {
        {"InvalidBaseUrl", ApiError::InvalidBaseUrl{"x"}, web::Unexpected{}, "error web.error: unexpected API response"},
        {"Transport", ApiError::Transport{ApiError::Transport::Kind::connect, "refused"}, web::ApiUnreachable{},
         "warning web.error: API unreachable err="},
        // A service that took the call and gave no answer is told apart from one out of reach: the connection works.
        {"TimedOut", ApiError::Transport{ApiError::Transport::Kind::timeout, "Timeout was reached"},
         web::ApiUnreachable{web::ApiUnreachable::Why::no_answer}, "warning web.error: the API does not answer err="},
        // An answer that came and was not taken is no lost connection.
        {"Unreadable", ApiError::Transport{ApiError::Transport::Kind::decode, "a string with half a surrogate pair"},
         web::AnswerRefused{web::AnswerRefused::Why::unreadable},
         "error web.error: the API's answer could not be read err=\"request to the API failed: a string with half"},
        // So is an answer that breaks HTTP: the service answered, and wrongly.
        {"Malformed", ApiError::Transport{ApiError::Transport::Kind::malformed, "Transferred a partial file"},
         web::AnswerRefused{web::AnswerRefused::Why::unreadable},
         "error web.error: the API's answer breaks HTTP err=request to the API failed: Transferred a partial file"},
        {"TooLong", ApiError::Transport{ApiError::Transport::Kind::too_long, "the answer is longer than 67108864 bytes"},
         web::AnswerRefused{web::AnswerRefused::Why::too_long},
         "error web.error: the API's answer is longer than the launcher takes err="},
        {"NoRoom", ApiError::Transport{ApiError::Transport::Kind::no_room, "the answers in flight take more"},
         web::AnswerRefused{web::AnswerRefused::Why::no_room}, "warning web.error: no room for the API's answer err="},
        {"Unauthorized", api(401), web::Unauthorized{}, ""},
        {"NotFound", api(404), web::NotFound{}, ""},
        {"UpdateRequired", api(426, "client.outdated", "2.1"), web::UpdateRequired{"2.1"}, ""},
        {"UpdateRequiredWithoutVersion", api(426), web::UpdateRequired{""}, ""},
        {"BadGateway", api(502), web::ApiUnavailable{}, "warning web.error: API unavailable error="},
        {"Unavailable", api(503), web::ApiUnavailable{}, "warning web.error: API unavailable"},
        {"GatewayTimeout", api(504), web::ApiUnavailable{}, "warning web.error: API unavailable"},
        {"ServerError", api(500), web::Unexpected{}, "error web.error: unexpected API response error="},
        {"RateLimited", api(429), web::RateLimited{}, "warning web.error: the web API limits the requests error="},
        {"UnexpectedStatus503", ApiError::UnexpectedStatus{503}, web::ApiUnavailable{}, "warning web.error: API unavailable"},
        {"UnexpectedStatus418", ApiError::UnexpectedStatus{418}, web::Unexpected{}, "error web.error: unexpected API"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so that the line count below covers this row's call alone.
        html::testing::CapturedLog log;
        web::WebError error = web::error::from_api_error(c.error);
        // Compares only which alternative the variant holds. The blocks below compare the contents
        // of the three alternatives whose details differ between rows.
        EXPECT_EQ(error.index(), c.expected.index());
        if (auto* refused = std::get_if<web::AnswerRefused>(&error)) {
            EXPECT_EQ(refused->why, std::get<web::AnswerRefused>(c.expected).why);
        }
        if (auto* unreachable = std::get_if<web::ApiUnreachable>(&error)) {
            EXPECT_EQ(unreachable->why, std::get<web::ApiUnreachable>(c.expected).why);
        }
        // A 426 without a minimum version must still give UpdateRequired, with an empty string in
        // place of the version.
        if (auto* update = std::get_if<web::UpdateRequired>(&error)) {
            EXPECT_EQ(update->min_version, std::get<web::UpdateRequired>(c.expected).min_version);
        }
        auto lines = log.lines();
        if (c.log.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            // Must be an ASSERT, since the next line reads the first element. A failure here ends
            // the whole test, so the rows after it do not run.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(lines[0].starts_with(c.log)) << lines[0];
        }
    }
}

TEST(ProblemMessage, RetryFieldCodesOrTheProblemsCode)
{
    contract::Problem limited;
    limited.code = "rate_limited";
    // With a waiting time the "-retry" form of the text is chosen and given the seconds, here 30.
    // Without one, below, the plain text of the same code is used.
    EXPECT_EQ(web::error::problem_message(limited, 30, english()),
              i18n::localizer::text_with_numbers(english(), "error-rate_limited-retry", {{"seconds", 30}}));
    EXPECT_EQ(web::error::problem_message(limited, std::nullopt, english()),
              i18n::localizer::text(english(), "error-rate_limited"));

    contract::Problem fields;
    fields.code = "validation";
    // The role is listed first but the name's texts are expected first: fields come in order of
    // their names, and the codes within a field keep their given order. The problem's own code
    // "validation" adds nothing once fields have messages.
    fields.errors = {{"role", {"role.invalid"}}, {"name", {"name.invalid", "name.taken"}}};
    EXPECT_EQ(web::error::problem_message(fields, std::nullopt, english()),
              i18n::localizer::error_text(english(), "name.invalid") + " " +
                  i18n::localizer::error_text(english(), "name.taken") + " " +
                  i18n::localizer::error_text(english(), "role.invalid"));

    contract::Problem unknown;
    // A code without a text of its own falls back to the general message, so the player never sees
    // the raw code.
    unknown.code = "no.such.code";
    EXPECT_EQ(web::error::problem_message(unknown, std::nullopt, english()),
              i18n::localizer::text(english(), "error-unknown"));
}

TEST(FormErrors, FieldsOfTheFormAndAMessageForTheRest)
{
    contract::Problem problem;
    problem.code = "validation";
    problem.errors = {{"name", {"name.invalid"}}, {"role", {"role.invalid"}}};
    std::string name_text = i18n::localizer::error_text(english(), "name.invalid");
    std::string role_text = i18n::localizer::error_text(english(), "role.invalid");

    // These are the fields the form can show a message beside. The role is not among them, so its
    // error would be lost if the general message did not carry it.
    std::vector<std::string_view> name_only{"name"};
    auto one = web::error::form_errors(problem, std::nullopt, english(), name_only);
    EXPECT_EQ(one.fields, (std::map<std::string, std::vector<std::string>>{{"name", {name_text}}}));
    // The general message joins the texts of all fields, including the name's, which also stands
    // at its own field.
    EXPECT_EQ(one.message, name_text + " " + role_text);

    std::vector<std::string_view> both{"name", "role"};
    auto two = web::error::form_errors(problem, std::nullopt, english(), both);
    EXPECT_EQ(two.fields.size(), 2u);
    // Both errors have a place in the form, so there is no general message to repeat them.
    EXPECT_FALSE(two.message);

    contract::Problem plain;
    plain.code = "team.full";
    auto none = web::error::form_errors(plain, std::nullopt, english(), both);
    EXPECT_TRUE(none.fields.empty());
    EXPECT_EQ(none.message, i18n::localizer::error_text(english(), "team.full"));
    // A form that shows no field errors gets everything through the general message, even though
    // the problem names fields.
    auto no_fields = web::error::form_errors(problem, std::nullopt, english(), {});
    EXPECT_TRUE(no_fields.fields.empty());
    EXPECT_TRUE(no_fields.message);

    // A field the service names without any message is no field message: the player is told the problem's own
    // message instead of nothing at all.
    contract::Problem silent;
    silent.code = "team.full";
    silent.errors["name"] = {};
    auto unexplained = web::error::form_errors(silent, std::nullopt, english(), name_only);
    EXPECT_TRUE(unexplained.fields.empty());
    EXPECT_EQ(unexplained.message, i18n::localizer::error_text(english(), "team.full"));

    // The earlier result had no field entries, so the first call has to create the entry. The
    // second must append to it, keeping the order of the calls.
    web::error::add_field_error(none, "name", "first");
    web::error::add_field_error(none, "name", "second");
    EXPECT_EQ(none.fields["name"], (std::vector<std::string>{"first", "second"}));
}

// The result is nested: the outer one says whether the page may go on, the inner optional whether
// the part is there. A 401 or 426 fails the outer result, because the page as a whole needs a new
// login or an update.
TEST(OptionalPart, OnlyAnExpiredSessionOrAnOldLauncherFailsThePage)
{
    using Outcome = base::Result<int, ApiError>;
    EXPECT_EQ(web::page::optional_part(Outcome(7), "own sets").value(), 7);
    auto expired = web::page::optional_part(Outcome(base::unexpected(api(401))), "own sets");
    ASSERT_FALSE(expired);
    EXPECT_TRUE(std::holds_alternative<web::Unauthorized>(expired.error()));
    auto old = web::page::optional_part(Outcome(base::unexpected(api(426, "x", "3.0"))), "own sets");
    ASSERT_FALSE(old);
    EXPECT_TRUE(std::holds_alternative<web::UpdateRequired>(old.error()));
    // A missing record, a server fault, a bare status and a timeout are all treated alike. Even
    // the 404, which from_api_error passes over silently, leaves a line in the log here.
    for (ApiError error : {api(404), api(500), ApiError(ApiError::UnexpectedStatus{502}),
                           ApiError(ApiError::Transport{ApiError::Transport::Kind::timeout, "slow"})}) {
        html::testing::CapturedLog log;
        auto left_out = web::page::optional_part(Outcome(base::unexpected(error)), "saved sets");
        // The outer result succeeds while the optional inside it is empty, which tells the page to
        // leave the part out.
        ASSERT_TRUE(left_out);
        EXPECT_FALSE(*left_out);
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with("warning web.error: a part of the page could not be loaded error="));
        // The second argument serves to name the missing part in the log line.
        EXPECT_NE(lines[0].find("part=saved sets"), std::string::npos);
    }
}

} // namespace
