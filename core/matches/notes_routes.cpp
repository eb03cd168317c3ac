// The notes of a match: GET /dashboard/matches/{id}/notes, POST .../notes (add) and POST .../notes/{note}/delete.
// Each checks the session token first, hands the work to the library and answers the whole list of the match's
// notes, or a refusal {"code": "note.…"}; notes that exist but could not be read are such a refusal too, never an
// empty list.
#include "core/matches/answers.h"
#include "core/matches/jobs.h"
#include "core/matches/library.h"
#include "core/matches/replay_data.h"
#include "core/matches/routes.h"
#include "core/matches/tasks.h"

#include "web/json_answer.h"

#include "base/json/parse.h"
#include "base/overloaded.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <string>

namespace {

using matches::notes::NoteError;
namespace note_error = matches::notes::note_error;

web::Response no_store(web::Response answer)
{
    answer.headers.set("cache-control", "no-store");
    return answer;
}

web::Response code_answer(std::string code, unsigned status)
{
    return no_store(web::json_answer(routes::matches::to_json(routes::matches::CodeAnswer{std::move(code)}), status));
}

unsigned status_of(const NoteError& error)
{
    return std::visit(base::Overloaded{
                          [](const note_error::NoMatch&) { return 404u; },
                          [](const note_error::NotFound&) { return 404u; },
                          [](const note_error::Empty&) { return 422u; },
                          [](const note_error::Text&) { return 422u; },
                          [](const note_error::TooMany&) { return 422u; },
                          [](const note_error::Strokes&) { return 422u; },
                          [](const note_error::Moment&) { return 422u; },
                          [](const note_error::Io&) { return 500u; },
                          [](const note_error::Unreadable&) { return 500u; },
                      },
                      error);
}

using NotesOutcome = base::Result<std::vector<matches::notes::Note>, NoteError>;

// A change of the notes in the library; a job that dies gives up as a storage failure. A new note opens the match's
// file for its rounds, which may find the file damaged.
template <typename Job>
NotesOutcome notes_job(const state::AppState& state, Job job)
{
    return routes::matches::run_opening_job(
        state, job, NotesOutcome(base::unexpected(NoteError{note_error::Io{std::string(matches::give_up_text)}})));
}

} // namespace

web::Response routes::matches::notes_answer(const NotesOutcome& outcome, bool kept_aside)
{
    if (outcome) {
        web::Response answer;
        answer.headers.set("content-type", "application/json");
        answer.body = web::Body(::matches::notes::answer_json(*outcome, kept_aside));
        return no_store(std::move(answer));
    }
    const NoteError& error = outcome.error();
    if (const auto* io = std::get_if<note_error::Io>(&error))
        spdlog::error("matches.notes: a match's notes were not written error={}", io->reason);
    return code_answer(::matches::notes::code(error), status_of(error));
}

web::Response routes::matches::notes(const state::AppState& state, web::Request& request)
{
    std::string id(request.param("id").value_or(""));
    if (!state.session->token())
        return no_store(web::Response::empty(401));
    // A read that died inside the job is answered as no such match.
    bool kept_aside = false;
    auto outcome = ::matches::run_library_job_in_place(
        [&] {
            auto notes = ::matches::notes_of(*state.matches, id);
            kept_aside = notes && ::matches::notes_kept_aside(*state.matches, id);
            return notes;
        },
        NotesOutcome(base::unexpected(NoteError{note_error::NoMatch{}})));
    return notes_answer(outcome, kept_aside);
}

web::Response routes::matches::add_note(const state::AppState& state, web::Request& request)
{
    std::string id(request.param("id").value_or(""));
    if (!state.session->token())
        return no_store(web::Response::empty(401));
    auto body = request.body();
    if (!body)
        return code_answer("note.invalid", 400);
    auto document = base::json::parse(*body);
    if (!document)
        return code_answer("note.invalid", 400);
    auto note = ::matches::notes::read_new_note(document->root());
    if (!note)
        return code_answer("note.invalid", 400);
    return notes_answer(notes_job(state, [&] { return ::matches::add_note(*state.matches, id, *note); }));
}

web::Response routes::matches::delete_note(const state::AppState& state, web::Request& request)
{
    std::string id(request.param("id").value_or(""));
    if (!state.session->token())
        return no_store(web::Response::empty(401));
    auto note_id = read_u32_segment(request.param("note").value_or(""));
    if (!note_id)
        return code_answer("note.not_found", 404);
    return notes_answer(notes_job(state, [&] { return ::matches::delete_note(*state.matches, id, *note_id); }));
}
