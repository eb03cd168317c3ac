/*
 * Answers whether a practice lock is on and notes the locks that have no effect in the arena at
 * hand. Both public functions rest on one exact search of the "Locks" list; has_lock adds a second
 * place where the weapon lock may stand, and check_locks compares single locks with the settings
 * they bear on. The arena is only read, and notes are appended behind those already in the vector.
 */
#include "tolvo-editor/document/lock_checks.h"

#include "arena-format/json/access.h"

namespace editor::locks {

namespace {

using base::json::Value;

// Entries that are not text are passed over, and names are compared exactly, case included.
bool holds(const Value& arena, std::string_view name)
{
    for (const Value& lock : ::arena::json::array_field(arena, "Locks"))
        if (const auto* text = lock.get_if<std::string>(); text && *text == name)
            return true;
    return false;
}

void note(std::vector<validate::ProblemEntry>& notes, std::string_view code, std::string message)
{
    notes.push_back(validate::problem_entry(validate::ProblemSeverity::Note, code, std::nullopt, std::move(message)));
}

} // namespace

bool has_lock(const Value& arena, std::string_view name)
{
    if (holds(arena, name))
        return true;
    const Value* locked = ::arena::json::lookup_path(arena, "Player.Loadout.Locked");
    const bool* flag = locked ? locked->get_if<bool>() : nullptr;
    // The loadout's flag counts for "Weapon" alone, and only as a true boolean: a text "true" or a
    // number doesn't turn the lock on.
    return name == "Weapon" && flag && *flag;
}

void check_locks(const Value& arena, std::vector<validate::ProblemEntry>& notes)
{
    // This lambda hides the function of the same name, so the call inside needs `locks::` to reach
    // it.
    const auto holds = [&](std::string_view name) { return locks::holds(arena, name); };
    const Value* ranking = ::arena::json::lookup_path(arena, "Ranking");
    // Noted both when the arena has no "Ranking" and when its ranking has no "Difficulty".
    if (holds("Difficulty") && !(ranking && ::arena::json::field(*ranking, "Difficulty")))
        note(notes, "lock_difficulty_default",
             "The difficulty is locked, but the arena has no ranked difficulty: practice runs use Normal. "
             "Pick “Ranked runs use” to lock another.");
    const Value* player = ::arena::json::lookup_path(arena, "Player");
    const Value* ammo = player ? ::arena::json::field(*player, "Ammo") : nullptr;
    const auto* ammo_text = ammo ? ammo->get_if<std::string>() : nullptr;
    if (ammo_text && *ammo_text == "InfiniteClip" && holds("InfiniteAmmo"))
        note(notes, "lock_ammo_infinite",
             "Infinite ammo is locked off, but the arena already has an infinite magazine (Player › "
             "Ammo): the lock changes nothing.");
    if (holds("ShowPath") && ::arena::json::array_field(arena, "Paths").empty())
        note(notes, "lock_showpath_nothing",
             "Show path is locked, but the arena has no guide path: the lock changes nothing.");
}

} // namespace editor::locks
