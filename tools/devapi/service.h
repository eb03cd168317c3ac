#pragma once
// The stand-in's behaviour behind the network: every request goes through failure injection, the bearer check
// and the route of the fixture manifest to a static answer or a handler of the state; the control paths under
// "/_control/" steer it, and the browser pages of the sign-in and creator flows live beside the API.
#include "tools/devapi/failure.h"
#include "tools/devapi/fixtures.h"
#include "tools/devapi/message.h"
#include "tools/devapi/state.h"

#include "base/locked.h"
#include "base/result.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devapi {

enum class BearerCheck {
    none, // no bearer token was sent
    accepted,
    refused, // a token was sent that no session has
};

// One request as the log keeps it. Tokens, codes and verifiers stay out of it: the Authorization value is
// "Bearer <redacted>", and the JSON members of bodies under "v1/auth/" hold "<redacted>".
// Every "http://127.0.0.1:8000/" of a fixture's text pointed at `origin` instead: the fixtures name the stand-in
// by its usual address, and its answers follow it to whatever port it serves on.
void point_at_origin(std::string& body, std::string_view origin);

struct LoggedRequest {
    std::string method;
    std::string target;
    Headers headers;
    std::string body;
    BearerCheck bearer = BearerCheck::none;
    unsigned status = 0;
};

class Service {
public:
    // Loads and checks the fixture folder and the state it seeds; fails naming the fixture at fault.
    static base::Result<std::unique_ptr<Service>, FixtureError> load(const std::filesystem::path& folder);

    // Takes up the sessions the file holds and writes every later change of the sessions to it; fails with a
    // sentence naming the file when it cannot be read or is not of the stand-in's making, and leaves it as it is.
    base::Result<void, std::string> keep_sessions_in(const std::filesystem::path& file);

    // The origin that addresses pointing back at the stand-in start with ("http://127.0.0.1:8000").
    void set_origin(std::string origin);

    // Answers one request; never fails (a refused request is an answer too). The answer of a slow service's rule
    // says the work waits (Response::work_waits): the server calls handle_late after the wait, or given_up when the
    // client has gone by then.
    Response handle(const Request& request);
    // Does the work of a request whose rule held it back, and answers it.
    Response handle_late(const Request& request);
    // Logs a request whose client gave up before the work started, with the status 499, the work not done.
    void given_up(const Request& request);

    // Every request but those to "/_control/", oldest first.
    std::vector<LoggedRequest> request_log() const;
    void clear_log();

    // Fails with a sentence when the rule's path is not a pattern.
    base::Result<void, std::string> inject_failure(FailureRule rule);
    void clear_failures();
    // Back to the fixtures: the state as seeded, no failures, an empty log.
    void reset();
    // Ends every session the stand-in handed out and every token of its fixtures, as the service does when the
    // player signs out everywhere on the web site: each is answered 401 from now on. A sign-in after it works.
    void revoke_sessions();
    // The sets as the stand-in holds them now (row and document), for tests that check what a write left.
    std::vector<SetEntry> sets() const;
    // Adds an arena row (the list's record) to the arenas the stand-in knows, for a test that needs one more.
    void add_arena(base::json::Object row);
    void add_set(SetEntry set);
    void add_arena_document(std::string id, base::json::Object document);
    // Adds a team (the record of teams/my-teams.json) to the teams the stand-in keeps; its members name who sees it.
    void add_team(base::json::Object team);
    // Adds a zeduva row (the list's record).
    void add_zeduva(base::json::Object row);
    // Keeps the media of `id` at `address` on another storage host: its link points there from now on.
    void place_media(std::string id, std::string address);

    // A sign-in code for the PKCE challenge, as the browser page would hand it out; fails when the challenge is
    // not 43 characters of base64url.
    bool add_staff_answer(std::string_view ticket_id, std::string body);
    base::Result<std::string, std::string> issue_sign_in_code(
        const std::string& challenge, std::optional<std::string> locale);

private:
    struct ActiveFailure {
        FailureRule rule;
        std::optional<PathPattern> pattern;
    };

    Service(Fixtures fixtures, State seed);

    std::optional<FailureRule> take_failure(const Request& request);
    Response answer(const Request& request, std::optional<FailureRule> failure);
    Response dispatch(const Request& request, const std::string& request_id, BearerCheck& bearer);
    Response answer_api(const Request& request, const std::string& request_id, BearerCheck& bearer);
    Response answer_static(const RouteMatch& match, const Request& request, const std::string& request_id);
    Response control(const Request& request);
    void log(const Request& request, BearerCheck bearer, unsigned status);
    // Writes the sessions to the sessions file when there is one; a failure is logged, the sessions stay live.
    void save_sessions(const State& state) const;

    const Fixtures fixtures_;
    const State seed_;
    std::optional<std::filesystem::path> sessions_file_;
    // Lock order: each is taken alone, never two at once.
    mutable base::Locked<State> state_;
    base::Locked<std::vector<ActiveFailure>> failures_;
    mutable base::Locked<std::vector<LoggedRequest>> log_;
};

} // namespace devapi
