#include "tools/devapi/service.h"

#include "tools/devapi/entity_tag.h"
#include "tools/devapi/handler.h"
#include "tools/devapi/json_access.h"
#include "tools/devapi/problem.h"
#include "tools/devapi/sign_in.h"

#include "base/file.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

constexpr std::string_view redacted = "<redacted>";
// The most served of one media file: the service serves what it holds, and a test may plant a large one to show the
// launcher's own limits.
constexpr std::uintmax_t media_file_limit = std::uintmax_t{1} << 30;

// Visible ASCII only, so a space, a control character or a byte of a longer UTF-8 character fails,
// whether char is signed or not.
bool is_printable(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x21 && c <= 0x7e; });
}

// A client's own id is echoed when it has 1 to 128 visible characters; otherwise the request's
// number is used, padded to six digits, so 7 gives "devapi-000007". The largest 64-bit number
// takes 20 digits and still fits the buffer.
std::string request_id_of(const devapi::Request& request, std::uint64_t number)
{
    if (const auto* given = request.header("x-request-id"); given && !given->empty() && given->size() <= 128
        && is_printable(*given))
        return *given;
    char text[32];
    std::snprintf(text, sizeof text, "devapi-%06llu", static_cast<unsigned long long>(number));
    return text;
}

// The body as the log keeps it: under "v1/auth/" the values of a JSON object's members are replaced, since they
// are one-time codes and verifiers; elsewhere the body as sent.
std::string loggable_body(const devapi::Request& request)
{
    if (!request.path.starts_with("v1/auth/") || request.body.empty())
        return request.body;
    auto value = devapi::parse_json(request.body);
    auto* object = value ? value->get_if<Object>() : nullptr;
    // What is not a JSON object has no member names to keep, so all of it is replaced.
    if (!object)
        return std::string(redacted);
    for (auto& [name, member] : *object)
        member = Value(redacted);
    // json_response serves here only as the writer of JSON text; the status is thrown away with
    // the rest of the response.
    auto text = devapi::json_response(200, Value(std::move(*object)));
    return text.body;
}

// Extensions are compared exactly, so "a.PNG" is served as application/octet-stream.
std::string_view content_type_of(const std::filesystem::path& file)
{
    auto extension = file.extension();
    if (extension == ".png")
        return "image/png";
    if (extension == ".jpg")
        return "image/jpeg";
    if (extension == ".webp")
        return "image/webp";
    if (extension == ".mp4")
        return "video/mp4";
    if (extension == ".webm")
        return "video/webm";
    return "application/octet-stream";
}

// Control calls get no request number, so their problems carry the word "control" as the request
// id.
devapi::Response control_refusal(std::string detail)
{
    return devapi::problem(400, "control.invalid", "control", { .detail = std::move(detail) });
}

} // namespace

base::Result<std::unique_ptr<devapi::Service>, devapi::FixtureError> devapi::Service::load(
    const std::filesystem::path& folder)
{
    // The loader is told which handler names exist; answer_api later dereferences find_handler's
    // result without asking, so a route with an unknown name must not get past here.
    auto fixtures = Fixtures::load(folder, [](std::string_view name) { return find_handler(name).has_value(); });
    if (!fixtures)
        return base::unexpected(fixtures.error());
    auto seed = seed_state(*fixtures);
    if (!seed)
        return base::unexpected(seed.error());
    return std::unique_ptr<Service>(new Service(std::move(*fixtures), std::move(*seed)));
}

// state_ starts as a copy of seed_, which means seed_ has to be declared before it in the class.
// seed_ itself is left as loaded, since reset copies it again.
devapi::Service::Service(Fixtures fixtures, State seed)
    : fixtures_(std::move(fixtures))
    , seed_(std::move(seed))
    , state_("devapi state", seed_)
    , failures_("devapi failures")
    , log_("devapi log")
{
}

base::Result<void, std::string> devapi::Service::keep_sessions_in(const std::filesystem::path& file)
{
    auto kept = read_sessions(file, base::Timestamp::now().seconds());
    if (!kept)
        return base::unexpected(kept.error());
    // Set only after the file was read, so a file that was refused is not written over.
    sessions_file_ = file;
    state_.lock()->sessions = std::move(*kept);
    return {};
}

// The callers pass the state they hold locked, which keeps the file in step with the memory. A
// failed write is only logged: the sessions go on in memory and the request is answered as usual.
void devapi::Service::save_sessions(const State& state) const
{
    if (!sessions_file_)
        return;
    if (auto saved = write_sessions(*sessions_file_, state.sessions); !saved)
        spdlog::warn("devapi.sessions: {}", saved.error());
}

void devapi::Service::set_origin(std::string origin)
{
    state_.lock()->origin = std::move(origin);
}

devapi::Response devapi::Service::handle(const Request& request)
{
    // Checked before take_failure, so a control call cannot use up a rule or be failed by one, and
    // it does not reach the request log.
    if (request.path.starts_with("_control/"))
        return control(request);
    auto failure = take_failure(request);
    // Nothing is done, numbered or logged yet, though the rule's count is already spent. The
    // caller waits out the delay and then calls handle_late, or given_up if the client has left.
    if (failure && failure->kind == FailureKind::slow) {
        Response waiting;
        waiting.delay = failure->delay;
        waiting.work_waits = true;
        return waiting;
    }
    return answer(request, std::move(failure));
}

devapi::Response devapi::Service::handle_late(const Request& request)
{
    // No rule is looked for again, so one request spends at most one.
    return answer(request, std::nullopt);
}

void devapi::Service::given_up(const Request& request)
{
    // 499: the client closed the connection before the answer, the word some servers log for it.
    constexpr unsigned client_closed = 499;
    log(request, BearerCheck::none, client_closed);
    spdlog::debug("devapi.request: the client gave up before the work method={} path={}", request.method,
        request.path);
}

devapi::Response devapi::Service::answer(const Request& request, std::optional<FailureRule> failure)
{
    std::string request_id;
    {
        // The lock is let go at the end of this block because dispatch takes it again.
        auto state = state_.lock();
        request_id = request_id_of(request, ++state->requests);
    }
    BearerCheck bearer = BearerCheck::none;
    Response response;
    // A failure other than these two stands in for the work: dispatch is not called, and the log
    // shows no bearer check.
    if (failure && failure->kind != FailureKind::delay && failure->kind != FailureKind::malformed_body) {
        response = failure_response(*failure, request_id, request.target);
    } else {
        // A late answer and a body broken on the way both come after the service did the work.
        response = dispatch(request, request_id, bearer);
        if (failure && failure->kind == FailureKind::delay)
            response.delay = failure->delay;
        else if (failure)
            break_body(response, *failure);
    }
    // Logged after the failure has been applied, so the entry has the response's final status; a
    // delayed answer is logged before its wait.
    log(request, bearer, response.status);
    spdlog::debug("devapi.request: answered method={} path={} status={}", request.method, request.path,
        response.status);
    return response;
}

std::optional<devapi::FailureRule> devapi::Service::take_failure(const Request& request)
{
    auto failures = failures_.lock();
    for (auto it = failures->begin(); it != failures->end(); ++it) {
        const auto& rule = it->rule;
        if (rule.method && *rule.method != request.method)
            continue;
        // A rule without a path covers every "v1/" path but not the pages, media or uploads.
        if (it->pattern ? !it->pattern->match(request.path) : !request.path.starts_with("v1/"))
            continue;
        // Copied before the erase below, since `rule` refers into the element. A rule with times 2
        // is counted down to 1 by its first request and erased by its second; without times it
        // stays until cleared.
        auto taken = rule;
        if (it->rule.times && --*it->rule.times == 0)
            failures->erase(it);
        return taken;
    }
    return std::nullopt;
}

namespace {

// The whole file, or the one byte range "bytes=<first>-[<last>]" asked for, as a storage host answers: a video
// element seeks only within a file served in ranges.
devapi::Response file_response(std::string content_type, std::string bytes, const std::string* range)
{
    // content_type is copied here, not moved, because the partial answer needs it again.
    devapi::Response whole = devapi::text_response(200, content_type, std::move(bytes));
    whole.set_header("accept-ranges", "bytes");
    constexpr std::string_view unit = "bytes=";
    // An empty body must leave here: it has no last byte, and size - 1 would wrap.
    if (!range || !range->starts_with(unit) || whole.body.empty())
        return whole;
    std::string_view spec = std::string_view(*range).substr(unit.size());
    auto dash = spec.find('-');
    // Anything that is not a single plain range is answered with the whole file and status 200, as
    // if there were no range header.
    if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos)
        return whole;
    const std::size_t size = whole.body.size();
    std::size_t first = 0;
    std::size_t last = size - 1;
    // Both checks matter: "bytes=-500" has no first number and fails the one, "bytes=5x-" stops
    // short of the dash and fails the other.
    auto [first_end, first_error] = std::from_chars(spec.data(), spec.data() + dash, first);
    if (first_error != std::errc() || first_end != spec.data() + dash)
        return whole;
    if (dash + 1 < spec.size()) {
        auto [last_end, last_error] = std::from_chars(spec.data() + dash + 1, spec.data() + spec.size(), last);
        if (last_error != std::errc() || last_end != spec.data() + spec.size())
            return whole;
        // A range reaching past the end is cut: for 1000 bytes, "bytes=900-5000" becomes 900 to
        // 999, and since both ends are inclusive that is 100 bytes.
        last = std::min(last, size - 1);
    }
    // For 1000 bytes, "bytes=1000-" starts after the last byte, 999, and gets 416 with the size,
    // so that the client can ask again.
    if (first > last) {
        devapi::Response refused;
        refused.status = 416;
        refused.set_header("content-range", "bytes */" + std::to_string(size));
        return refused;
    }
    devapi::Response part = devapi::text_response(206, std::move(content_type), whole.body.substr(first, last - first + 1));
    part.set_header("accept-ranges", "bytes");
    part.set_header("content-range",
                    "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
    return part;
}

} // namespace

void devapi::point_at_origin(std::string& body, std::string_view origin)
{
    constexpr std::string_view usual = "http://127.0.0.1:8000/";
    const std::string target = std::string(origin) + "/";
    // With no origin set the links would lose their host, and with the usual one there is nothing
    // to change.
    if (origin.empty() || target == usual)
        return;
    // The search goes on behind the text just written, so a replacement is not searched again.
    for (auto at = body.find(usual); at != std::string::npos; at = body.find(usual, at + target.size()))
        body.replace(at, usual.size(), target);
}

devapi::Response devapi::Service::dispatch(const Request& request, const std::string& request_id, BearerCheck& bearer)
{
    // Left before the lock below is taken, since answer_api takes it itself. The other paths leave
    // `bearer` untouched, so they are logged without a check.
    if (request.path.starts_with("v1/"))
        return answer_api(request, request_id, bearer);

    auto state = state_.lock();
    if (request.method == "GET" && request.path == "launcher/auth")
        return sign_in_page(*state, request);
    // Parsed once, on the first request to get here. The text is a constant, so the result is
    // dereferenced unchecked.
    static const auto consent = *PathPattern::parse("_devapi/creator/{platform}/authorize");
    if (auto params = consent.match(request.path); params && request.method == "GET")
        return creator_consent_page(*state, request, param(*params, "platform"));
    static const auto media = *PathPattern::parse("_media/{file}");
    if (auto params = media.match(request.path); params && request.method == "GET") {
        auto file = param(*params, "file");
        // The name comes from the request and is joined to a folder, so it has to be a bare file
        // name. A refused name and an absent file both get the same 404.
        if (is_file_name_segment(file)) {
            auto bytes = base::read_file(fixtures_.folder() / "media" / std::string(file), media_file_limit);
            if (bytes)
                return file_response(std::string(content_type_of(std::string(file))), std::move(*bytes),
                                     request.header("range"));
        }
        return problem(404, "media.not_found", request_id);
    }
    static const auto upload = *PathPattern::parse("_upload/{id}");
    if (auto params = upload.match(request.path); params && request.method == "PUT") {
        // Only an id the state already holds can be filled; a second PUT replaces the first one's
        // bytes.
        auto found = state->uploads.find(std::string(param(*params, "id")));
        if (found == state->uploads.end())
            return problem(404, "support.attachment_invalid", request_id);
        found->second.received = request.body.size();
        found->second.bytes = request.body;
        Response response;
        response.status = 200;
        return response;
    }
    if (auto params = upload.match(request.path); params && request.method == "GET") {
        auto found = state->uploads.find(std::string(param(*params, "id")));
        if (found == state->uploads.end() || !found->second.received)
            return problem(404, "support.attachment_invalid", request_id);
        return file_response(found->second.content_type, found->second.bytes, nullptr);
    }
    return problem(404, "route.not_found", request_id);
}

devapi::Response devapi::Service::answer_api(
    const Request& request, const std::string& request_id, BearerCheck& bearer)
{
    auto match = fixtures_.match(request);
    auto token = bearer_token(request);
    auto state = state_.lock();
    // Judged for public routes and unknown paths too, so that the log shows what became of the
    // token.
    if (token)
        bearer = accepts_token(*state, *token) ? BearerCheck::accepted : BearerCheck::refused;
    if (!match) {
        // From the narrowest cause to the widest: the path and method exist but the query does not
        // fit (422), the path exists for another method (405), nothing has the path (404). All of
        // this comes before the 401 below.
        if (fixtures_.knows_path(request.path, request.method))
            return problem(422, "validation.failed", request_id, { .detail = "the query does not fit the path" });
        if (fixtures_.knows_path(request.path, std::nullopt))
            return problem(405, "method.not_allowed", request_id);
        return problem(404, "route.not_found", request_id);
    }
    if (!match->route->is_public && bearer != BearerCheck::accepted)
        return problem(401, "auth.unauthenticated", request_id);
    if (match->route->handler) {
        Call call { request, match->params, *state, fixtures_, request_id };
        auto changes_before = state->sessions_changed;
        // Any route but a read may change the rows the lists keep their facts of.
        if (request.method != "GET")
            ++state->rows_changed;
        auto response = (*find_handler(*match->route->handler))(call);
        // The count tells whether the handler touched the sessions, so the file is not written
        // after every request.
        if (state->sessions_changed != changes_before)
            save_sessions(*state);
        return response;
    }
    auto response = answer_static(*match, request, request_id);
    // The fixtures point back at the stand-in by its usual address; served on another port, their links follow.
    point_at_origin(response.body, state->origin);
    return response;
}

devapi::Response devapi::Service::answer_static(
    const RouteMatch& match, const Request& request, const std::string& request_id)
{
    const auto& answer = match.route->answer;
    Response response;
    response.status = answer.status;
    response.headers = answer.headers;
    if (answer.body_file) {
        // A filled name that may not name a file, or names none, is an item the service does not have.
        auto file = fill_file_template(*answer.body_file, match.params);
        if (!file)
            return problem(404, answer.not_found_code, request_id);
        auto body = fixtures_.read_text(*file);
        if (!body) {
            // A route with a not-found code takes a file that cannot be read for a missing item;
            // without one it is an error of the fixtures themselves, 500 with the reader's
            // message.
            if (!answer.not_found_code.empty())
                return problem(404, answer.not_found_code, request_id);
            return problem(500, "internal", request_id, { .detail = body.error().message });
        }
        response.body = std::move(*body);
        if (!response.header("content-type"))
            response.set_header("content-type", "application/json");
    }
    // Looked up only now because set_header above may move the headers this pointer leads to.
    const auto* etag = response.header("etag");
    const auto* if_none_match = request.header("if-none-match");
    if (etag && if_none_match && request.method == "GET" && none_match_hits(*if_none_match, *etag)) {
        response.status = 304;
        response.body.clear();
        // etag points into these headers too, so it must not be used after the erase.
        std::erase_if(response.headers, [](const Header& header) { return header.name == "content-type"; });
    }
    return response;
}

devapi::Response devapi::Service::control(const Request& request)
{
    auto what = std::string_view(request.path).substr(std::string_view("_control/").size());
    // A control write may change rows as a write route does (another editor's save, staff taking a row down).
    if (request.method != "GET")
        ++state_.lock()->rows_changed;
    if (what == "fail" && request.method == "POST") {
        auto rule = read_failure_rule(request.body);
        if (!rule)
            return control_refusal(rule.error());
        auto injected = inject_failure(std::move(*rule));
        if (!injected)
            return control_refusal(injected.error());
        return no_content();
    }
    if (what == "fail" && request.method == "DELETE") {
        clear_failures();
        return no_content();
    }
    if (what == "reset" && request.method == "POST") {
        reset();
        return no_content();
    }
    if (what == "sessions/revoke" && request.method == "POST") {
        revoke_sessions();
        return no_content();
    }
    if (what == "log" && request.method == "DELETE") {
        clear_log();
        return no_content();
    }
    if (what == "log" && request.method == "GET") {
        Array entries;
        // request_log gives a copy, so the log is not locked while the JSON is built.
        for (const auto& logged : request_log()) {
            Object headers;
            for (const auto& header : logged.headers)
                headers.insert_or_assign(header.name, header.value);
            Object entry;
            entry.insert_or_assign("method", logged.method);
            entry.insert_or_assign("target", logged.target);
            entry.insert_or_assign("headers", std::move(headers));
            entry.insert_or_assign("body", logged.body);
            entry.insert_or_assign("bearer",
                logged.bearer == BearerCheck::none           ? "none"
                    : logged.bearer == BearerCheck::accepted ? "accepted"
                                                              : "refused");
            entry.insert_or_assign("status", logged.status);
            entries.emplace_back(std::move(entry));
        }
        return json_response(200, Value(std::move(entries)));
    }
    if (what == "sets" && request.method == "GET") {
        Array entries;
        // sets gives a copy as well, so its rows can be moved out without touching the state.
        for (auto& set : sets()) {
            Object entry;
            entry.insert_or_assign("summary", std::move(set.summary));
            entry.insert_or_assign("document", std::move(set.document));
            entries.emplace_back(std::move(entry));
        }
        return json_response(200, Value(std::move(entries)));
    }
    if (what == "reports" && request.method == "GET") {
        auto state = state_.lock();
        Array reports;
        for (const auto& report : state->reports)
            reports.emplace_back(report);
        return json_response(200, Value(std::move(reports)));
    }
    static const auto arena_control = *PathPattern::parse("arenas/{arena}");
    static const auto arena_revise = *PathPattern::parse("arenas/{arena}/revise");
    if (auto params = arena_control.match(what); params && request.method == "GET") {
        auto state = state_.lock();
        auto found = state->arena_documents.find(std::string(param(*params, "arena")));
        if (found == state->arena_documents.end())
            return problem(404, "arena.not_found", "control");
        return json_response(200, Value(found->second));
    }
    if (auto params = arena_revise.match(what); params && request.method == "POST") {
        auto state = state_.lock();
        if (!revise_arena(*state, param(*params, "arena")))
            return problem(404, "arena.not_found", "control");
        return no_content();
    }
    static const auto arena_changes = *PathPattern::parse("arenas/{arena}/changes-required");
    if (auto params = arena_changes.match(what); params && request.method == "POST") {
        auto state = state_.lock();
        if (!devapi::ask_for_arena_changes(*state, param(*params, "arena")))
            return problem(404, "arena.not_found", "control");
        return no_content();
    }
    static const auto set_changes = *PathPattern::parse("sets/{set}/changes-required");
    if (auto params = set_changes.match(what); params && request.method == "POST") {
        auto state = state_.lock();
        if (!devapi::ask_for_set_changes(*state, param(*params, "set")))
            return problem(404, "set.not_found", "control");
        return no_content();
    }
    if (what == "creator/approve" && request.method == "POST") {
        auto state = state_.lock();
        return approve_creator_application(*state, fixtures_);
    }
    if ((what == "creator/reject" || what == "creator/revoke") && request.method == "POST") {
        // The body is optional: {"reason": "..."}, the administrator's words to the player.
        auto body = parse_json(request.body.empty() ? std::string("{}") : request.body);
        const auto* object = body ? body->get_if<Object>() : nullptr;
        if (!object)
            return control_refusal("the body is {\"reason\": \"...\"} or empty");
        // Null when no reason was given. It points into `body`, which has to live until the
        // decision is made.
        const std::string* reason = text_member(*object, "reason");
        auto state = state_.lock();
        return decide_against_creator_application(*state, what == "creator/reject" ? "rejected" : "revoked", reason);
    }
    if (what == "sign-in" && request.method == "POST") {
        auto body = parse_json(request.body);
        const auto* object = body ? body->get_if<Object>() : nullptr;
        // A body that does not parse, is not an object or has no challenge ends as a null here, so
        // one refusal covers all three.
        const auto* challenge = object ? text_member(*object, "challenge") : nullptr;
        if (!challenge)
            return control_refusal("the body is {\"challenge\": \"...\", \"locale\": \"...\"}");
        const auto* locale = text_member(*object, "locale");
        // The member function takes the state lock itself, so none is held here.
        auto code = issue_sign_in_code(*challenge, locale ? std::optional(*locale) : std::nullopt);
        if (!code)
            return control_refusal(code.error());
        Object answer;
        answer.insert_or_assign("code", *code);
        return json_response(200, Value(std::move(answer)));
    }
    return problem(404, "route.not_found", "control");
}

void devapi::Service::log(const Request& request, BearerCheck bearer, unsigned status)
{
    // The entry is finished before the log is locked, so a reader of the log does not see the
    // authorization header as it was sent.
    LoggedRequest entry { request.method, request.target, request.headers, loggable_body(request), bearer, status };
    for (auto& header : entry.headers) {
        if (header.name == "authorization")
            header.value = "Bearer " + std::string(redacted);
    }
    log_.lock()->push_back(std::move(entry));
}

std::vector<devapi::LoggedRequest> devapi::Service::request_log() const
{
    return *log_.lock();
}

void devapi::Service::clear_log()
{
    log_.lock()->clear();
}

base::Result<void, std::string> devapi::Service::inject_failure(FailureRule rule)
{
    ActiveFailure failure { std::move(rule), std::nullopt };
    // A path that does not parse returns before the push_back, leaving the active rules as they
    // were. Parsing it here also saves take_failure from doing so for each request.
    if (failure.rule.path) {
        auto pattern = PathPattern::parse(*failure.rule.path);
        if (!pattern)
            return base::unexpected(pattern.error());
        failure.pattern = std::move(*pattern);
    }
    spdlog::info("devapi.fail: a failure was injected kind={} path={}", failure_kind_word(failure.rule.kind),
        failure.rule.path.value_or("v1/*"));
    failures_.lock()->push_back(std::move(failure));
    return {};
}

void devapi::Service::clear_failures()
{
    failures_.lock()->clear();
}

void devapi::Service::revoke_sessions()
{
    auto state = state_.lock();
    state->sessions.clear();
    state->tokens.clear();
    ++state->sessions_changed;
    // Written here directly, since the comparison of counts in answer_api covers only handlers.
    save_sessions(*state);
    spdlog::info("devapi.sessions: every session was revoked");
}

void devapi::Service::reset()
{
    {
        auto state = state_.lock();
        // seed_ does not know the origin that was set at start, so it is carried across the
        // assignment.
        auto origin = std::move(state->origin);
        // The count only moves on, so that nothing kept under an earlier count passes for the seeded rows.
        auto rows_changed = state->rows_changed + 1;
        *state = seed_;
        state->origin = std::move(origin);
        state->rows_changed = rows_changed;
        // The sessions file follows the state, so sessions ended by the reset are not read back at
        // the next start.
        save_sessions(*state);
    }
    clear_failures();
    clear_log();
}

std::vector<devapi::SetEntry> devapi::Service::sets() const
{
    return state_.lock()->sets;
}

void devapi::Service::add_arena(base::json::Object row)
{
    auto state = state_.lock();
    state->arenas.push_back(std::move(row));
    // The raised count tells the kept facts and positions of a list to look at the rows again.
    ++state->rows_changed;
}

void devapi::Service::add_set(SetEntry set)
{
    auto state = state_.lock();
    state->sets.push_back(std::move(set));
    ++state->rows_changed;
}

void devapi::Service::add_arena_document(std::string id, base::json::Object document)
{
    state_.lock()->arena_documents.insert_or_assign(std::move(id), std::move(document));
}

void devapi::Service::add_team(base::json::Object team)
{
    auto state = state_.lock();
    base::json::Value* teams = state->teams.find("teams");
    // The new team needs an array to go into; a missing or differently typed "teams" member is
    // replaced by an empty one.
    if (!teams || !teams->get_if<base::json::Array>())
        state->teams.insert_or_assign("teams", base::json::Array());
    // Looked up anew because after an insert the pointer above is null or out of date.
    state->teams.find("teams")->get_if<base::json::Array>()->emplace_back(std::move(team));
}

void devapi::Service::add_zeduva(base::json::Object row)
{
    state_.lock()->zeduvas.push_back(std::move(row));
}

void devapi::Service::place_media(std::string id, std::string address)
{
    state_.lock()->media_elsewhere.insert_or_assign(std::move(id), std::move(address));
}

bool devapi::Service::add_staff_answer(std::string_view ticket_id, std::string body)
{
    // The qualified name picks the free function; the bare name would find this member. The
    // temporary lock lasts until the end of the statement, so the state is held for the whole
    // call.
    return devapi::add_staff_answer(*state_.lock(), ticket_id, std::move(body));
}

base::Result<std::string, std::string> devapi::Service::issue_sign_in_code(
    const std::string& challenge, std::optional<std::string> locale)
{
    return devapi::issue_sign_in_code(*state_.lock(), challenge, std::move(locale));
}
