/*
 * Reads solutions in place from the arena's JSON and removes one by its index. A SolutionRef keeps
 * a pointer to one array element, and the texts it gives, the bot names in kills() included, are
 * views too, so nothing may be kept across an edit of the arena. Lookup by id and removal by index
 * both go by the order of the stored array.
 */
#include "tolvo-editor/document/objects/solution.h"

#include "tolvo-editor/document/members.h"
#include "arena-format/json/access.h"

namespace editor::arena {

namespace {

constexpr std::string_view solutions_member = "Solutions";

} // namespace

std::string_view SolutionRef::id() const { return ::arena::json::id_of(*solution_); }

std::string_view SolutionRef::name() const { return ::arena::json::str_field(*solution_, "Name"); }

std::string_view SolutionRef::rules_revision() const { return ::arena::json::str_field(*solution_, "RulesRevision"); }

const Value* SolutionRef::recording() const { return ::arena::json::field(*solution_, "Recording"); }

std::optional<double> SolutionRef::recording_rate() const
{
    // The Rate sits inside the recording, so a solution without a recording has no rate and must
    // not be dereferenced.
    const Value* recording = this->recording();
    return recording ? ::arena::json::number_field(*recording, "Rate") : std::nullopt;
}

std::vector<SolutionKill> SolutionRef::kills() const
{
    std::vector<SolutionKill> kills;
    for (const Value& kill : ::arena::json::array_field(*solution_, "Kills"))
        kills.push_back({::arena::json::number_field(kill, "T").value_or(0), ::arena::json::str_field(kill, "Bot")});
    return kills;
}

std::vector<SolutionRef> solutions_of(const Value& arena)
{
    std::vector<SolutionRef> solutions;
    for (const Value& solution : ::arena::json::array_field(arena, solutions_member))
        solutions.emplace_back(solution);
    return solutions;
}

std::optional<SolutionRef> solution_by_id(const Value& arena, std::string_view id)
{
    for (const Value& solution : ::arena::json::array_field(arena, solutions_member))
        if (::arena::json::id_of(solution) == id)
            return SolutionRef(solution);
    return std::nullopt;
}

void remove_solution(Value& arena, std::size_t index)
{
    base::json::Array* list = array_at_path_mut(arena, solutions_member);
    if (!list || index >= list->size())
        return;
    // Later solutions move down one place: with three stored, removing index 1 puts the former
    // index 2 there, so refs and indexes taken earlier no longer hold.
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
    // Erasing the member destroys the array `list` points to, so this has to be the last use of
    // it.
    if (list->empty())
        arena.get_if<base::json::Object>()->erase(solutions_member);
}

} // namespace editor::arena
