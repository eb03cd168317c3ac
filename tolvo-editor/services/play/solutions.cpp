/*
 * Turns a clear fetched from the game server into an entry of the arena's "Solutions", and reports
 * entries that no longer fit the arena. Both rest on analyse, which reads the arena into typed
 * records for its rules revision and the spawn each seed picks. store_last_clear runs the chain:
 * current revision, solution_from_last_clear to check and complete a copy, then one edit that
 * appends it and drops the solution being re-recorded. check_solutions works on the untyped
 * values, so an arena that doesn't read as typed still gets its problems, without the revision and
 * seed checks.
 */
#include "tolvo-editor/services/play/json_reading.h"
#include "tolvo-editor/services/play/solutions.h"

#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/services/play/game.h"

#include "arena-format/raw/readers.h"
#include "arena-format/revision/revision.h"
#include "arena-format/value/read_arena.h"
#include "sim/pacing/plan.h"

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

// A failed write gives an empty analysis and leaves the cached entry alone. An arena that writes
// but doesn't read as typed is cached like any other, with no revision and no spawns, so it isn't
// read again on each call.
SolutionAnalysis analyse(const Value& arena)
{
    auto text = base::json::to_text(arena);
    if (!text)
        return {};
    // FNV-1a over the compact text; with the length it keys the one entry this thread keeps.
    std::uint32_t hash = 2166136261u;
    // Bytes are taken as unsigned char so that those above 127 aren't sign-extended before the
    // xor. The product wraps modulo 2^32, which the hash relies on.
    for (unsigned char byte : *text)
        hash = (hash ^ byte) * 16777619u;
    struct Entry {
        std::uint32_t hash = 0;
        std::size_t length = 0;
        SolutionAnalysis analysis;
    };
    // One entry per thread needs no lock. Analysing another arena on the same thread replaces it,
    // so two arenas taken in turn are worked out anew each time.
    thread_local std::optional<Entry> cached;
    // Taken now because the text is emptied before the entry is stored.
    const std::size_t length = text->size();
    if (cached && cached->hash == hash && cached->length == length)
        return cached->analysis;
    // The text only keys the entry: the records are read from the value itself, once the text is gone, where a
    // tree parsed from the text made two more copies of the largest arena beside the records.
    std::string().swap(*text);
    SolutionAnalysis analysis;
    std::optional<::arena::Arena> typed;
    if (auto read = ::arena::value::read_arena(arena))
        typed = std::move(*read);
    if (typed) {
        const auto* spawns = typed->player && typed->player->spawns ? &*typed->player->spawns : nullptr;
        const bool random = typed->player && typed->player->spawn_pick == ::arena::SpawnPick::Random;
        const std::span<const ::arena::Bot> bots =
            typed->bots ? std::span<const ::arena::Bot>(*typed->bots) : std::span<const ::arena::Bot>();
        // value_or gives a temporary vector, which the range-for keeps alive for the whole loop.
        // An arena without solutions runs it zero times.
        for (const ::arena::Solution& solution : typed->solutions.value_or(std::vector<::arena::Solution>{})) {
            std::optional<std::string> expected;
            if (spawns && !spawns->empty()) {
                std::size_t index = 0;
                // The seed matters only for a random pick among two or more spawns; otherwise the
                // first spawn is expected. With three spawns and a plan index of 2 the third one's
                // Id is expected.
                if (random && spawns->size() >= 2) {
                    const auto plan = sim::pacing::plan_run(bots, typed->pacing, spawns->size(), solution.seed);
                    // Keeps the index inside the list: with three spawns, an index of 5 would
                    // become 2. The subtraction can't wrap, since there are at least two spawns
                    // here.
                    index = std::min(plan.spawn_index, spawns->size() - 1);
                }
                expected = (*spawns)[index].id;
            }
            analysis.expected_spawns.emplace_back(solution.id, std::move(expected));
        }
        analysis.rules_revision = ::arena::revision::document_revision(*typed);
    }
    // The analysis is copied into the entry, because it is also handed to the caller.
    cached = Entry{hash, length, analysis};
    return analysis;
}

std::optional<std::string> rules_revision(const Value& arena) { return analyse(arena).rules_revision; }

std::optional<std::string> current_rules_revision(play::GameLink& link, const OpenDocument& document)
{
    // The memo stores the optional itself, so "doesn't read" is remembered too and a broken arena
    // isn't analysed again until the document's revision moves.
    play::GameState& state = play::game(link);
    if (!state.rules_memo || state.rules_memo->first != document.revision)
        state.rules_memo = std::pair(document.revision, rules_revision(document.arena));
    return state.rules_memo->second;
}

// Seconds 12.34, two kills, Difficulty "Smart" and Elo 1500 give "12.3 s · 2 kills · Smart (Elo
// 1500)". Missing seconds or kills count as 0, and Smart without an Elo stays plain "Smart".
std::string summary_text(const Value& solution)
{
    const double seconds = number_of(::arena::json::field(solution, "Seconds")).value_or(0);
    const Value* kills = ::arena::json::field(solution, "Kills");
    const std::size_t n = kills && kills->get_if<Array>() ? kills->get_if<Array>()->size() : 0;
    std::string difficulty = text_member(solution, "Difficulty");
    if (difficulty == "Smart")
        if (auto elo = number_of(::arena::json::field(solution, "Elo")))
            difficulty = fmt::format("Smart (Elo {:.0f})", *elo);
    return fmt::format("{:.1f} s · {} kill{} · {}", seconds, n, n == 1 ? "" : "s", difficulty);
}

base::Result<FromClear, std::string> solution_from_last_clear(const Value& arena, const Value& clear,
                                                              const std::string& current_revision)
{
    if (!clear.get_if<Object>())
        return base::unexpected(std::string("the server sent something that isn't a solution"));
    // The fetched value stays untouched. The reference fields points into this copy, so the copy
    // may be moved out only at the very end.
    Value copy = clear;
    Object& fields = *copy.get_if<Object>();
    const Value* of_arena = fields.find("Arena");
    // Copied into a string of its own, because the erase below removes the member that of_arena
    // points to, while the name is still needed for the comparison and the message.
    const std::string named = of_arena && of_arena->get_if<std::string>() ? *of_arena->get_if<std::string>() : "";
    fields.erase("Arena");
    const std::string arena_id = text_member(arena, "Id");
    // Refused only when both ids are known and differ; a clear or an arena without an id goes
    // through.
    if (!named.empty() && !arena_id.empty() && named != arena_id)
        return base::unexpected(fmt::format(
            "the server's last clear is of another arena ({}): play this one in game and clear it first", named));
    FromClear out;
    const std::string recorded = text_member(copy, "RulesRevision");
    // A clear recorded under other rules keeps its own revision, so check_solutions goes on
    // reporting it as stale. Stamping the current one here would hide that. A clear that names no
    // revision gets the current one.
    if (!recorded.empty() && recorded != current_revision)
        out.stale_note = "The arena changed since it was played in game: the clear is stored stale. Play it again and "
                         "clear it to replace it.";
    else
        fields.insert_or_assign("RulesRevision", Value(current_revision));
    std::set<std::string> ids;
    if (const Value* solutions = ::arena::json::field(arena, "Solutions"); solutions && solutions->get_if<Array>())
        for (const Value& s : *solutions->get_if<Array>())
            ids.insert(text_member(s, "Id"));
    // Takes the lowest free number: with s1 and s3 present the new solution becomes s2.
    std::size_t n = 1;
    while (ids.contains("s" + std::to_string(n)))
        ++n;
    fields.insert_or_assign("Id", Value("s" + std::to_string(n)));
    const double seconds = number_of(fields.find("Seconds")).value_or(0);
    const std::string name = text_member(copy, "Name");
    // A name of the player's own is kept. An empty one, or one that starts with "Clear ", is made
    // from the time, so "Clear 3" at 12.34 s becomes "Clear 12.3 s".
    if (name.empty() || name.starts_with("Clear "))
        fields.insert_or_assign("Name", Value(fmt::format("Clear {:.1f} s", seconds)));
    // The time limit is judged before the typed read, so a clear without its time says how long it took (0.0 s)
    // rather than that a member is missing.
    if (seconds <= 0 || seconds > 120)
        return base::unexpected(fmt::format("the clear took {:.1f} s: solutions are at most 120 s", seconds));
    // The finished copy, with its new Id, Name and RulesRevision, goes through text and the raw
    // reader, so a solution that wouldn't read is refused before it reaches the arena. The typed
    // result is dropped; what gets stored is the copy itself.
    auto text = base::json::to_text(copy);
    if (!text)
        return base::unexpected("the last clear doesn't read: " + text.error().to_string());
    auto document = base::json::parse(*text);
    if (!document)
        return base::unexpected(std::string("the last clear doesn't read: not JSON"));
    if (auto typed = ::arena::raw::read_solution(document->root()); !typed)
        return base::unexpected("the last clear doesn't read: " + typed.error().to_string());
    out.solution = std::move(copy);
    return out;
}

void append_solution(Value& arena, Value solution)
{
    auto* object = arena.get_if<Object>();
    if (!object)
        return;
    Value* solutions = object->find("Solutions");
    // A "Solutions" that isn't an array is replaced by an empty one, and its old value is lost.
    // The member is then looked up again, since the earlier pointer may be null.
    if (!solutions || !solutions->get_if<Array>()) {
        object->insert_or_assign("Solutions", Value(Array{}));
        solutions = object->find("Solutions");
    }
    solutions->get_if<Array>()->push_back(std::move(solution));
}

ToastRequest store_last_clear(OpenDocument& document, play::GameLink& link, const Value& clear)
{
    play::GameState& state = play::game(link);
    auto revision = current_rules_revision(link, document);
    // Each refusal returns before begin_edit and before pending_rerecord is taken, so the document
    // is unchanged and the next clear can still replace the solution to re-record.
    if (!revision)
        return {"The arena doesn't read as Format 2 yet: fix its errors first.", 5, ToastKind::Error};
    auto made = solution_from_last_clear(document.arena, clear, *revision);
    if (!made)
        return {made.error(), 6, ToastKind::Error};
    // Id and message are read now, because the solution is moved into the arena below.
    const std::string id = text_member(made->solution, "Id");
    const std::string message =
        fmt::format("Solution {} added: {}", text_member(made->solution, "Name"), summary_text(made->solution));
    auto edit = begin_edit(document, "Add solution");
    append_solution(edit.arena(), std::move(made->solution));
    // The exchange ends the re-recording even if the old id is no longer found, so a later clear
    // is just added. The removal follows the append: with s1 alone and due for replacement, the
    // new solution is s2 because s1 still held its id, and then s1 goes.
    if (auto replaced = std::exchange(state.pending_rerecord, std::nullopt))
        if (auto* solutions = edit.arena().get_if<Object>()->find("Solutions"); solutions) {
            // append_solution has made sure that this is an array.
            auto& list = *solutions->get_if<Array>();
            auto found = std::find_if(list.begin(), list.end(),
                                      [&](const Value& s) { return text_member(s, "Id") == *replaced; });
            if (found != list.end())
                list.erase(found);
        }
    state.shown_solution = id;
    // A stale clear is stored all the same; only the toast differs, with the note added and a
    // longer stay.
    if (made->stale_note)
        return {message + ". " + *made->stale_note, 8, ToastKind::Info};
    return {message, 5, ToastKind::Success};
}

void check_solutions(const Value& arena, validate::Problems& problems)
{
    const auto solutions = ::arena::json::array_field(arena, "Solutions");
    // Leaves before analyse, so an arena without solutions costs no write and no typed read.
    if (solutions.empty())
        return;
    const SolutionAnalysis analysis = analyse(arena);
    const std::optional<std::string>& revision = analysis.rules_revision;
    std::set<std::string> spawns;
    for (const Value& spawn : ::arena::json::array_at_path(arena, "Player.Spawns"))
        spawns.insert(text_member(spawn, "Id"));
    std::set<std::string> bots;
    for (const Value& bot : ::arena::json::array_field(arena, "Bots"))
        bots.insert(text_member(bot, "Id"));
    std::set<std::string> seen;
    auto add = [&](validate::ProblemSeverity severity, std::string_view code, std::string message) {
        problems.push_back(validate::problem_entry(severity, code, std::nullopt, std::move(message)));
    };
    for (const Value& solution : solutions) {
        const std::string id = text_member(solution, "Id");
        const std::string name = text_member(solution, "Name");
        const std::string label = name.empty() ? id : name;
        // The first solution with an id passes and each later one is reported: three with s1 give
        // two errors.
        if (!seen.insert(id).second)
            add(validate::ProblemSeverity::Error, "solution_error",
                fmt::format("Solution {}: another solution has the id {}", label, id));
        const double seconds = number_of(::arena::json::field(solution, "Seconds")).value_or(0);
        // Exactly 120 s passes and 0 doesn't. A missing time counts as 0, so it is reported here
        // as well.
        if (seconds <= 0 || seconds > 120)
            add(validate::ProblemSeverity::Error, "solution_error",
                fmt::format("Solution {}: {:.1f} s is outside 0 … 120 s", label, seconds));
        // Without a revision for the arena nothing is called stale, as there is nothing to compare
        // with.
        if (revision && text_member(solution, "RulesRevision") != *revision)
            add(validate::ProblemSeverity::Warning, "solution_stale",
                fmt::format("Solution {} is stale: the rules changed since it was recorded, so Watch would replay "
                            "something else. Re-record it: clear the arena in game, then Use my last clear "
                            "(Solutions).",
                            label));
        const std::string spawn = text_member(solution, "Spawn");
        if (!spawns.contains(spawn)) {
            add(validate::ProblemSeverity::Warning, "solution_warning",
                fmt::format("Solution {} starts at spawn {}, which the arena doesn't have", label, spawn));
        } else {
            // The seed decides the spawn: once the spawns or the pacing changed, Watch would start elsewhere.
            auto expected = std::find_if(analysis.expected_spawns.begin(), analysis.expected_spawns.end(),
                                         [&](const auto& entry) { return entry.first == id; });
            // An arena that doesn't read as typed has no entries, so the seed isn't judged.
            // Otherwise, with spawns p1 and p2, a solution recorded at p1 whose seed now gives
            // index 1 is reported with p2 as the new pick.
            if (expected != analysis.expected_spawns.end() && expected->second && *expected->second != spawn)
                add(validate::ProblemSeverity::Warning, "solution_warning",
                    fmt::format("Solution {} started at spawn {}, but its seed now picks {}: Watch can't replay it. "
                                "Re-record it.",
                                label, spawn, *expected->second));
        }
        if (text_member(solution, "Difficulty") == "Smart" && !number_of(::arena::json::field(solution, "Elo")))
            add(validate::ProblemSeverity::Warning, "solution_warning",
                fmt::format("Solution {} is Smart without its Elo: Watch can't play the same bots. Re-record it.", label));
        for (const Value& kill : ::arena::json::array_field(solution, "Kills")) {
            const std::string bot = text_member(kill, "Bot");
            if (bots.contains(bot))
                continue;
            add(validate::ProblemSeverity::Warning, "solution_warning",
                fmt::format("Solution {} kills bot {}, which the arena doesn't have", label, bot));
            // One warning per solution is enough: it names the first unknown bot and the other
            // kills are skipped.
            break;
        }
    }
}

} // namespace editor::solution
