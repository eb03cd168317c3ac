/*
 * Turns the game server's last clear into a solution of the open arena. store_last_clear leads:
 * rules_revision gives the arena's present revision, solution_from_last_clear checks the clear
 * against it and fills in its id and name, and append_solution puts the result into the document.
 * The document changes only after the two steps that can fail have succeeded, so a refused clear
 * shows a toast and leaves the arena as it was.
 */
#include "tolvo-editor/play/json_reading.h"
#include "tolvo-editor/play/solutions.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/play/game.h"

#include "arena-format/raw/arena_reader.h"
#include "arena-format/raw/readers.h"
#include "arena-format/revision/revision.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

namespace editor::solution {

namespace {

using play::number_of;
using play::text_member;

using base::json::Array;
using base::json::Object;
using base::json::Value;

} // namespace

// Writes the arena out and parses it again, because the typed reader takes the root of a parsed
// document. Failure at any of the three steps gives none, without saying which.
std::optional<std::string> rules_revision(const Value& arena)
{
    auto text = base::json::to_text(arena);
    if (!text)
        return std::nullopt;
    auto document = base::json::parse(*text);
    if (!document)
        return std::nullopt;
    auto typed = ::arena::raw::arena_from_value(document->root());
    if (!typed)
        return std::nullopt;
    return ::arena::revision::document_revision(*typed);
}

// A clear of 12.34 s with one kill at "Smart" and Elo 1500 reads "12.3 s · 1 kill · Smart (Elo
// 1500)". Missing seconds or kills count as 0, and a missing Elo leaves plain "Smart".
std::string summary_text(const Value& solution)
{
    const double seconds = number_of(render::json::field(solution, "Seconds")).value_or(0);
    const Value* kills = render::json::field(solution, "Kills");
    const std::size_t n = kills && kills->get_if<Array>() ? kills->get_if<Array>()->size() : 0;
    std::string difficulty = text_member(solution, "Difficulty");
    if (difficulty == "Smart")
        if (auto elo = number_of(render::json::field(solution, "Elo")))
            difficulty = fmt::format("Smart (Elo {:.0f})", *elo);
    return fmt::format("{:.1f} s · {} kill{} · {}", seconds, n, n == 1 ? "" : "s", difficulty);
}

base::Result<FromClear, std::string> solution_from_last_clear(const Value& arena, const Value& clear,
                                                              const std::string& current_revision)
{
    if (!clear.get_if<Object>())
        return base::unexpected(std::string("the server sent something that isn't a solution"));
    // The caller's value stays untouched. `fields` points into this copy, so later reads of `copy`
    // see what was set through `fields`.
    Value copy = clear;
    Object& fields = *copy.get_if<Object>();
    const Value* of_arena = fields.find("Arena");
    // Copied out before the erase below removes the member it comes from; the message further down
    // still needs it.
    const std::string named = of_arena && of_arena->get_if<std::string>() ? *of_arena->get_if<std::string>() : "";
    fields.erase("Arena");
    const std::string arena_id = text_member(arena, "Id");
    // Refuses only when both ids are known and differ; a clear or an arena without an id passes.
    if (!named.empty() && !arena_id.empty() && named != arena_id)
        return base::unexpected(fmt::format(
            "the server's last clear is of another arena ({}): play this one in game and clear it first", named));
    FromClear out;
    const std::string recorded = text_member(copy, "RulesRevision");
    // A clear from an older revision keeps the revision it recorded, which is what marks it stale.
    // One that matches or carries none gets the current one.
    if (!recorded.empty() && recorded != current_revision)
        out.stale_note = "The arena changed since it was played in game: the clear is stored stale. Play it again and "
                         "clear it to replace it.";
    else
        fields.insert_or_assign("RulesRevision", Value(current_revision));
    std::set<std::string> ids;
    if (const Value* solutions = render::json::field(arena, "Solutions"); solutions && solutions->get_if<Array>())
        for (const Value& s : *solutions->get_if<Array>())
            ids.insert(text_member(s, "Id"));
    // Takes the lowest free number: with s1 and s3 present the new id is s2.
    std::size_t n = 1;
    while (ids.contains("s" + std::to_string(n)))
        ++n;
    fields.insert_or_assign("Id", Value("s" + std::to_string(n)));
    const double seconds = number_of(fields.find("Seconds")).value_or(0);
    const std::string name = text_member(copy, "Name");
    // Only an empty name or one starting with "Clear " is rebuilt from the time; any other name
    // stays.
    if (name.empty() || name.starts_with("Clear "))
        fields.insert_or_assign("Name", Value(fmt::format("Clear {:.1f} s", seconds)));
    // The time limit is judged before the typed read, so a clear without its time says how long it took (0.0 s)
    // rather than that a member is missing.
    if (seconds <= 0 || seconds > 120)
        return base::unexpected(fmt::format("the clear took {:.1f} s: solutions are at most 120 s", seconds));
    auto text = base::json::to_text(copy);
    if (!text)
        return base::unexpected("the last clear doesn't read: " + text.error().to_string());
    auto document = base::json::parse(*text);
    if (!document)
        return base::unexpected(std::string("the last clear doesn't read: not JSON"));
    // The typed read serves only as a check. What is stored is the JSON copy.
    if (auto typed = ::arena::raw::read_solution(document->root()); !typed)
        return base::unexpected("the last clear doesn't read: " + typed.error().to_string());
    out.solution = std::move(copy);
    return out;
}

// Does nothing when the arena is no object. A "Solutions" that is missing or not an array is
// replaced by an empty one first.
void append_solution(Value& arena, Value solution)
{
    auto* object = arena.get_if<Object>();
    if (!object)
        return;
    Value* solutions = object->find("Solutions");
    if (!solutions || !solutions->get_if<Array>()) {
        object->insert_or_assign("Solutions", Value(Array{}));
        // Looked up again, since the old pointer may be null or refer to the replaced member.
        solutions = object->find("Solutions");
    }
    solutions->get_if<Array>()->push_back(std::move(solution));
}

void store_last_clear(app::App& app, const Value& clear)
{
    play::GameState& state = play::game(app);
    auto revision = rules_revision(app.document.arena);
    if (!revision) {
        app::show_toast_owned(app, "The arena doesn't read as Format 2 yet: fix its errors first.", 5, ToastKind::Error);
        return;
    }
    auto made = solution_from_last_clear(app.document.arena, clear, *revision);
    if (!made) {
        app::show_toast_owned(app, made.error(), 6, ToastKind::Error);
        return;
    }
    // The id and the message are taken before the solution is moved into the arena.
    const std::string id = text_member(made->solution, "Id");
    const std::string message =
        fmt::format("Solution {} added: {}", text_member(made->solution, "Name"), summary_text(made->solution));
    append_solution(app.document.arena, std::move(made->solution));
    // The exchange clears the pending re-record, so it applies to this clear alone; the refusals
    // above return earlier and leave it pending. The old solution goes after the new one is in, so
    // the two never share an id: re-recording a lone s1 adds s2, then removes s1.
    if (auto replaced = std::exchange(state.pending_rerecord, std::nullopt))
        if (auto* solutions = app.document.arena.get_if<Object>()->find("Solutions"); solutions) {
            auto& list = *solutions->get_if<Array>();
            auto found = std::find_if(list.begin(), list.end(),
                                      [&](const Value& s) { return text_member(s, "Id") == *replaced; });
            if (found != list.end())
                list.erase(found);
        }
    state.shown_solution = id;
    // Committed once, after both the addition and the removal.
    app::commit_edit(app);
    if (made->stale_note)
        app::show_toast_owned(app, message + ". " + *made->stale_note, 8, ToastKind::Info);
    else
        app::show_toast_owned(app, message, 5, ToastKind::Success);
}

} // namespace editor::solution
