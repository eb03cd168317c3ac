// POST /dashboard/matches/{id}/practise: a round of the match taken into the arena editor, as that round, as a
// chosen player or on one grenade. The request is checked against the match before the demo is touched; the demo
// is unpacked for the editor when it is packed; the editor is started on the blocking pool.
#include "core/matches/answers.h"
#include "core/matches/jobs.h"
#include "core/matches/library.h"
#include "core/matches/practise.h"
#include "core/matches/routes.h"
#include "core/matches/tasks.h"

#include "core/page/language_context.h"
#include "core/ports/editor.h"

#include "web/json_answer.h"

#include "base/json/parse.h"

#include "i18n/localizer.h"

#include <array>
#include <exception>
#include <string>

namespace {

using routes::matches::PractiseRefusal;

// One row of the table below: code and status go out as they stand, while message_id is looked up
// in the current language.
struct Refusal {
    std::string_view code;
    unsigned status;
    std::string_view message_id;
};

// By the refusal's number.
constexpr std::array<Refusal, 8> refusals = {{
    {"practise.no_match", 404, "replay-practise-error-match"},
    {"practise.demo_gone", 409, "replay-practise-error-demo-gone"},
    {"practise.demo_unreadable", 409, "replay-practise-error-demo"},
    {"practise.round", 422, "replay-practise-error-round"},
    {"practise.player", 422, "replay-practise-error-player"},
    {"practise.grenade", 422, "replay-practise-error-grenade"},
    {"practise.editor_missing", 409, "launcher-editor-missing"},
    {"practise.editor_failed", 409, "launcher-editor-failed"},
}};

// Every answer of the practise handler passes through here, the empty ones and the refusals
// included, so that no cache keeps an outcome that may differ next time.
web::Response no_store(web::Response answer)
{
    answer.headers.set("cache-control", "no-store");
    return answer;
}

web::Response refuse(const state::AppState& state, PractiseRefusal refusal)
{
    // The enum value is the row's position, with no bounds check: a new PractiseRefusal needs its
    // row at the same place in the table.
    const Refusal& row = refusals[static_cast<std::size_t>(refusal)];
    auto language = web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
    routes::matches::PractiseAnswer answer{false, std::string(row.code),
                                           i18n::localizer::text(*language.localizer, row.message_id)};
    return no_store(web::json_answer(routes::matches::to_json(answer), row.status));
}

// A whole number of at most `largest`, written without fraction or exponent.
std::optional<std::uint64_t> whole_number(const base::json::RawValue& value, std::uint64_t largest)
{
    if (!value.is_number())
        return std::nullopt;
    // Read from the number's text and not through a double, which cannot hold every whole number
    // above 2^53.
    std::string_view text = value.number_text();
    if (text.empty() || text.front() == '-')
        return std::nullopt;
    std::uint64_t number = 0;
    for (char c : text) {
        // A point or an exponent stops here, so 3.0 and 3e0 are refused although their value is
        // whole.
        if (c < '0' || c > '9')
            return std::nullopt;
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Keeps the result within `largest` without overflowing. With 4294967295, after 429496729
        // a digit 5 passes, as (4294967295 - 5) / 10 is 429496729; a digit 6 gives the bound
        // 429496728 and is refused.
        if (number > (largest - digit) / 10)
            return std::nullopt;
        number = number * 10 + digit;
    }
    return number;
}

} // namespace

// Checks only the form of the body: `round` is required, `player` and `grenade` are optional, and
// members of other names are ignored. Whether the round, player and grenade exist in the match is
// for the handler to check.
std::optional<routes::matches::PractiseRequest> routes::matches::read_practise_request(std::string_view body)
{
    auto document = base::json::parse(body);
    if (!document || !document->root().is_object())
        return std::nullopt;
    PractiseRequest request;
    // Kept apart from the value, since a round of 0 is well formed and must not be taken for a
    // missing one.
    bool has_round = false;
    for (const base::json::RawMember& member : document->root().members()) {
        const base::json::RawValue& value = member.value;
        if (member.name() == "round") {
            auto round = whole_number(value, 0xFFFFFFFFULL);
            if (!round)
                return std::nullopt;
            request.round = static_cast<std::uint32_t>(*round);
            has_round = true;
        } else if (member.name() == "player") {
            // Null means the same as leaving the member out. A null round gets no such pass:
            // whole_number refuses it as no number.
            if (value.is_null())
                continue;
            auto player = whole_number(value, UINT64_MAX);
            if (!player)
                return std::nullopt;
            request.player = *player;
        } else if (member.name() == "grenade") {
            if (value.is_null())
                continue;
            auto grenade = whole_number(value, 0xFFFFFFFFULL);
            if (!grenade)
                return std::nullopt;
            request.grenade = static_cast<std::uint32_t>(*grenade);
        }
    }
    if (!has_round)
        return std::nullopt;
    return request;
}

web::Response routes::matches::practise(const state::AppState& state, web::Request& request)
{
    std::string id(request.param("id").value_or(""));
    // Comes before the body is read, so a request without a session gets 401 whatever it carries.
    if (!state.session->token())
        return no_store(web::Response::empty(401));
    auto body = request.body();
    if (!body)
        return no_store(web::Response::empty(400));
    auto asked = read_practise_request(*body);
    if (!asked)
        return no_store(web::Response::empty(400));

    auto header = run_opening_job(
        state, [&] { return ::matches::header_for_pages(*state.matches, id); },
        std::shared_ptr<const replay::MatchHeader>{});
    if (!header)
        return refuse(state, PractiseRefusal::no_match);
    // Checks the round as well as the player, which is why it is called even when no player was
    // chosen.
    auto player = practise_player_id(*header, asked->round, asked->player);
    if (!player)
        return refuse(state, player.error() == PractiseError::Round ? PractiseRefusal::round : PractiseRefusal::player);
    // The round's data is read only for a grenade; the header is enough for the other checks.
    if (asked->grenade) {
        auto round = run_opening_job(
            state, [&] { return ::matches::read_round(*state.matches, id, asked->round); },
            std::shared_ptr<const replay::RoundData>{});
        // Stays false when the round could not be read, so that case too is answered as an unknown
        // grenade. The grenade is matched by its `index` field, not by its position in the list.
        bool found = false;
        if (round)
            for (const replay::GrenadeRow& grenade : round->grenades)
                found = found || grenade.index == *asked->grenade;
        if (!found)
            return refuse(state, PractiseRefusal::grenade);
    }
    // Looks the entry up again by id, so NoMatch can still come back here if the match was
    // forgotten after its header was read. The path returned may be the demo's own.
    auto demo = ::matches::run_library_job_in_place(
        [&] { return ::matches::unpack_for_editor(*state.matches, id, request.stop_token()); },
        base::Result<std::filesystem::path, ::matches::UnpackError>(base::unexpected(::matches::UnpackError::Unpack)));
    if (!demo) {
        switch (demo.error()) {
        case ::matches::UnpackError::NoMatch:
            return refuse(state, PractiseRefusal::no_match);
        case ::matches::UnpackError::DemoGone:
            return refuse(state, PractiseRefusal::demo_gone);
        case ::matches::UnpackError::Unpack:
            return refuse(state, PractiseRefusal::demo_unreadable);
        }
    }
    // Past its time limit the page was told the practise failed: an editor opening now would contradict it.
    if (request.stop_token().stop_requested())
        return no_store(web::Response::empty(408));
    ports::EditorStart started = ports::EditorStart::DidNotStart;
    try {
        // This pointer keeps the editor alive until start_import returns.
        std::shared_ptr<ports::Editor> editor = state.editor;
        // `*player` takes the optional out of the result; it is empty when no player was chosen,
        // and is passed on like that.
        started = editor->start_import(*demo, asked->round, *player, asked->grenade);
    } catch (const std::exception&) {
        // An exception counts as an editor that did not start, so the page gets a refusal with a
        // message.
        started = ports::EditorStart::DidNotStart;
    }
    switch (started) {
    case ports::EditorStart::Started:
        return no_store(web::json_answer(to_json(PractiseAnswer{true, std::nullopt, std::nullopt})));
    case ports::EditorStart::NotInstalled:
        return refuse(state, PractiseRefusal::editor_missing);
    // Leaves the switch for the refusal below, which also ends the function for a value that none
    // of the cases names.
    case ports::EditorStart::DidNotStart:
        break;
    }
    return refuse(state, PractiseRefusal::editor_failed);
}
