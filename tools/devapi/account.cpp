// The player's account, the creator connections, the media links and the academy progress.
#include "tools/devapi/handler.h"
#include "tools/devapi/json_access.h"

#include "web/forms/email_address.h"

#include <array>

namespace {

using base::json::Object;
using base::json::Value;

// Matching is exact and case-sensitive, so "Twitch" is answered with 404. A platform name goes
// into a fixture path and a URL only after it is found in this list.
constexpr std::array<std::string_view, 3> platforms { "twitch", "kick", "tiktok" };
// The order is the search order of media_link: where one id has both a .png and an .mp4 file, the
// .png is the one linked.
constexpr std::array<std::string_view, 5> media_extensions { ".png", ".jpg", ".webp", ".mp4", ".webm" };
// The currencies the service sells in.
constexpr std::array<std::string_view, 7> currencies { "PLN", "EUR", "USD", "GBP", "CZK", "SEK", "UAH" };

// What saving progress needs to know about a lesson's course: the slug of the lesson asked for,
// and the whole course's lessons so that completion can be counted.
struct LessonPlace {
    std::string lesson_slug;
    std::vector<std::pair<std::string, bool>> lessons; // id and completed flag of every lesson of the course
};

// Finds the lesson in the courses of the academy fixtures.
std::optional<LessonPlace> find_lesson(const devapi::Fixtures& fixtures, std::string_view lesson_id)
{
    // Each course file gets a fresh LessonPlace, so lessons of different courses never mix. A file
    // that can't be read, or that has no card or modules, is passed over and the search goes on.
    for (const auto& file : fixtures.json_files("academy/courses")) {
        auto course = fixtures.read_json(file);
        const auto* detail = course ? course->get_if<Object>() : nullptr;
        const auto* card = detail ? devapi::object_member(*detail, "card") : nullptr;
        const auto* modules = detail ? devapi::array_member(*detail, "modules") : nullptr;
        if (!card || !modules)
            continue;
        LessonPlace place;
        bool found = false;
        for (const auto& module : *modules) {
            const auto* lessons = module.get_if<Object>() ? devapi::array_member(*module.get_if<Object>(), "lessons")
                                                          : nullptr;
            // The conditional yields a copy of the array, or an empty one for a module without
            // lessons, and the loop keeps it alive. The id pointers lead into that copy, which is
            // why the text itself is stored in the place.
            for (const auto& element : lessons ? *lessons : base::json::Array()) {
                const auto* lesson = element.get_if<Object>();
                const auto* id = lesson ? devapi::text_member(*lesson, "id") : nullptr;
                if (!id)
                    continue;
                place.lessons.emplace_back(*id, devapi::bool_member(*lesson, "completed").value_or(false));
                // The scan doesn't stop at the match: lessons after it, in this and later modules,
                // must still be collected or the course total would come out short.
                if (*id == lesson_id) {
                    found = true;
                    place.lesson_slug = *devapi::text_member(*lesson, "slug");
                }
            }
        }
        if (found)
            return place;
    }
    return std::nullopt;
}

} // namespace

devapi::Response devapi::get_me(Call& call)
{
    return json_response(200, Value(caller(call)));
}

devapi::Response devapi::update_me(Call& call)
{
    // Absent members keep their stored values, so an empty object changes nothing and is answered
    // with the account as it stands.
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    // Every member is checked before any is kept: a refused change leaves the account as it was.
    const auto* currency = body->find("currency");
    // A null currency skips the check here and is stored as null further down. This check has to
    // stay ahead of the locale block, which writes to the account as soon as the locale passes.
    if (currency && !currency->is_null()) {
        const auto* code = currency->get_if<std::string>();
        if (!code || std::find(currencies.begin(), currencies.end(), *code) == currencies.end())
            return call.field_problem(422, "currency.unknown", "currency", "currency.unknown");
    }
    // Unlike the currency, a null locale is refused, because it holds no text.
    if (const auto* locale = body->find("locale")) {
        const auto* code = locale->get_if<std::string>();
        if (!code)
            return call.field_problem(422, "validation.failed", "locale", "must be a language code");
        if (!devapi::is_offered_locale(call.state, *code))
            return call.field_problem(422, "locale.unavailable", "locale", "locale.unavailable");
        call.state.me.insert_or_assign("locale", *code);
    }
    // The account keeps the chosen currency; null hands the choice back to the player's location.
    if (currency)
        call.state.me.insert_or_assign("currency", *currency);
    return json_response(200, Value(call.state.me));
}

devapi::Response devapi::change_email(Call& call)
{
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    const auto* email = text_member(*body, "email");
    if (!email || !web::forms::is_email_address(*email))
        return call.field_problem(422, "email.invalid", "email", "email.invalid");
    // The comparison is on the exact text, so an address that differs only in letter case counts
    // as a change. An account without a stored email skips it.
    const auto* current = text_member(call.state.me, "email");
    if (current && *current == *email)
        return call.field_problem(422, "email.unchanged", "email", "email.unchanged");
    // A missing has_password flag counts as false, and then no current_password is asked for.
    if (bool_member(call.state.me, "has_password").value_or(false) && !text_member(*body, "current_password"))
        return call.field_problem(422, "current_password.invalid", "current_password", "current_password.invalid");
    // The address goes to pending_email only; "email" keeps its old value, and a later request
    // replaces the pending one.
    call.state.me.insert_or_assign("pending_email", *email);
    Object answer;
    answer.insert_or_assign("status", "check_inbox");
    return json_response(200, Value(std::move(answer)));
}

devapi::Response devapi::media_link(Call& call)
{
    // An id that canonical_uuid rejects goes straight to the 404, so the file name below is built
    // only from the canonical form.
    auto id = canonical_uuid(call.param("media"));
    if (id) {
        // A link registered in the state comes before the media folder, even when a file with the
        // same id exists there.
        if (auto elsewhere = call.state.media_elsewhere.find(*id); elsewhere != call.state.media_elsewhere.end()) {
            Response response;
            response.status = 302;
            response.set_header("location", elsewhere->second);
            return response;
        }
        for (auto extension : media_extensions) {
            std::string file = *id + std::string(extension);
            if (std::filesystem::is_regular_file(call.fixtures.folder() / "media" / file)) {
                Response response;
                response.status = 302;
                response.set_header("location", call.state.origin + "/_media/" + file);
                return response;
            }
        }
    }
    return call.problem(404, "media.not_found");
}

devapi::Response devapi::start_creator_connection(Call& call)
{
    auto platform = call.param("platform");
    if (std::find(platforms.begin(), platforms.end(), platform) == platforms.end())
        return call.problem(404, "creator.platform_not_found");
    // The token is the key and the platform its value, so several connections can be pending at
    // once, also for one platform. complete_creator_connection looks the token up and checks that
    // it comes back for the same platform.
    auto state = random_token(24);
    call.state.creator_states.insert_or_assign(state, std::string(platform));
    Object answer;
    answer.insert_or_assign(
        "url", call.state.origin + "/_devapi/creator/" + std::string(platform) + "/authorize?state=" + state);
    answer.insert_or_assign("state", state);
    return json_response(200, Value(std::move(answer)));
}

devapi::Response devapi::complete_creator_connection(Call& call)
{
    auto platform = std::string(call.param("platform"));
    if (std::find(platforms.begin(), platforms.end(), platform) == platforms.end())
        return call.problem(404, "creator.platform_not_found");
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    const auto* code = text_member(*body, "code");
    const auto* state = text_member(*body, "state");
    if (!code || code->empty() || !state)
        return call.problem(400, "creator.state_invalid");
    // An unknown state and one started for another platform get the same answer. In the second
    // case the entry stays, so the right platform can still complete it.
    auto pending = call.state.creator_states.find(*state);
    if (pending == call.state.creator_states.end() || pending->second != platform)
        return call.problem(400, "creator.state_invalid");
    // A state works once: repeating the request gets 400. It is used up before the fixture is
    // read, so after a 500 the connection has to be started again.
    call.state.creator_states.erase(pending);
    auto connection = call.fixtures.read_json("creator/connections/" + platform + ".json");
    if (!connection)
        return call.problem(500, "internal", { .detail = connection.error().message });
    // The connection is also kept in the platform's entry in the state. Without such an entry the
    // answer is still 200 with the connection.
    if (auto* entry = creator_platform(call.state, platform))
        entry->insert_or_assign("connection", *connection);
    return json_response(200, *connection);
}

devapi::Response devapi::save_lesson_progress(Call& call)
{
    auto id = canonical_uuid(call.param("lesson"));
    // The lesson is looked up before the body is read, so an unknown lesson gets 404 whatever the
    // body holds.
    auto place = id ? find_lesson(call.fixtures, *id) : std::nullopt;
    if (!place)
        return call.problem(404, "lesson.not_found");
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    const auto* position = body->find("position_seconds");
    // A missing or null completion leaves the lesson's completion as it was.
    const auto* completed_member = body->find("completed");
    std::optional<bool> completed;
    if (completed_member && !completed_member->is_null()) {
        completed = bool_member(*body, "completed");
        if (!completed)
            return call.field_problem(422, "validation.failed", "completed", "must be true, false or null");
    }
    std::optional<std::uint32_t> seconds;
    if (position && !position->is_null()) {
        // Only a value held as an unsigned 64-bit integer and no greater than 4294967295 passes,
        // so the cast below loses nothing.
        const auto* number = position->get_if<std::uint64_t>();
        if (!number || *number > UINT32_MAX)
            return call.field_problem(422, "validation.failed", "position_seconds", "must be a whole number");
        seconds = static_cast<std::uint32_t>(*number);
    }
    // Position 0 counts as progress because the optional is set. "completed": false on its own
    // does not, and is refused like an empty object.
    if (!seconds && !completed.value_or(false))
        return call.problem(422, "progress.empty");

    // The subscript creates a missing entry, so it must come after every refusal: an entry's mere
    // presence makes the count below ignore the fixture's flag.
    auto& progress = call.state.lesson_progress[*id];
    if (seconds)
        progress.position_seconds = *seconds;
    // Completion is only ever switched on here: sending false with a new position leaves a lesson
    // already saved as completed that way.
    progress.completed = progress.completed || completed.value_or(false);

    // Saved progress takes precedence over the fixture's flag, lesson by lesson. With fixture
    // flags true, false, false and the second lesson just saved as completed, the first counts by
    // its fixture and the second by its entry, giving 2 of 3.
    std::uint32_t done = 0;
    for (const auto& [lesson, fixture_completed] : place->lessons) {
        auto saved = call.state.lesson_progress.find(lesson);
        if (saved != call.state.lesson_progress.end() ? saved->second.completed : fixture_completed)
            ++done;
    }
    Object course;
    course.insert_or_assign("completed", done);
    course.insert_or_assign("total", static_cast<std::uint32_t>(place->lessons.size()));
    course.insert_or_assign("last_lesson_slug", place->lesson_slug);
    Object answer;
    answer.insert_or_assign("position_seconds", progress.position_seconds);
    answer.insert_or_assign("completed", progress.completed);
    answer.insert_or_assign("course", std::move(course));
    return json_response(200, Value(std::move(answer)));
}
