// The bomb scenario held against the rest of the arena (the win, the player's side, the timer, the planter and the
// bombsite; and, without a bomb, the rules and events that wait for one) by the arena format's own bomb rules, read
// from the document as it is being edited, in the editor's words. Each rule keeps a code of its own: the problems list sends the rules
// about a setting to the settings page that holds it.
#include "tolvo-editor/document/arena_checks.h"

#include "arena-format/validate/bomb.h"

namespace editor::validate {

namespace {

std::string_view code_of(::arena::validate::BombRule rule)
{
    using ::arena::validate::BombRule;
    switch (rule) {
    case BombRule::NoBombWin: return "bomb_none_win";
    case BombRule::NoBombFail: return "bomb_none_fail";
    case BombRule::NoBombEvent: return "bomb_none_event";
    case BombRule::Planter: return "bomb_planter";
    case BombRule::Win: return "bomb_win";
    case BombRule::Team: return "bomb_team";
    case BombRule::Timer: return "bomb_timer";
    case BombRule::PlantAt: return "bomb_plant_at";
    case BombRule::At: return "bomb_at";
    case BombRule::DisabledPlanter: return "bomb_disabled_planter";
    case BombRule::EventPlanter: return "bomb_event_planter";
    case BombRule::AfterFail: return "bomb_after_fail";
    case BombRule::TimeLimit: return "bomb_time_limit";
    case BombRule::Site: return "bomb_site";
    }
    return "bomb";
}

} // namespace

void check_bomb(const base::json::Value& arena, Problems& problems)
{
    for (auto& finding : ::arena::validate::bomb_findings(::arena::validate::bomb_facts(arena), true,
                                                               ::arena::validate::BombWording::Editor))
        problems.push_back(problem_entry(finding.warning ? ProblemSeverity::Warning : ProblemSeverity::Error,
                                         code_of(finding.rule), std::nullopt, std::move(finding.text)));
}

} // namespace editor::validate
