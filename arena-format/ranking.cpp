/*
 * Splits the document's single difficulty choice into a preset and a mark for "Smart". At most one
 * of the two is set, and neither is when the document names no difficulty.
 */
#include "arena-format/ranking.h"

#include <utility>

arena::Ranking arena::Ranking::from_json(RankingJson json)
{
    // Only extra_members is moved from, so json.difficulty is still intact for the switch.
    Ranking ranking { .ranked = json.ranked,
        .difficulty = {},
        .smart_difficulty = false,
        .extra_members = std::move(json.extra_members) };
    if (!json.difficulty)
        return ranking;
    // There is no default: a choice without a case here would come out as if no difficulty had
    // been named.
    switch (*json.difficulty) {
    case DifficultyChoice::Easy:
        ranking.difficulty = DifficultyPreset::Easy;
        break;
    case DifficultyChoice::Normal:
        ranking.difficulty = DifficultyPreset::Normal;
        break;
    case DifficultyChoice::Hard:
        ranking.difficulty = DifficultyPreset::Hard;
        break;
    case DifficultyChoice::Expert:
        ranking.difficulty = DifficultyPreset::Expert;
        break;
    case DifficultyChoice::Nightmare:
        ranking.difficulty = DifficultyPreset::Nightmare;
        break;
    case DifficultyChoice::Smart:
        ranking.smart_difficulty = true;
        break;
    }
    return ranking;
}
