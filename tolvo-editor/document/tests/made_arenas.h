#pragma once
// The arenas the editor makes, for the tests that carry them to the strict reader, the service and the launcher:
// every built-in template as the New arena list makes it, with a spawn and a bot placed as the tools place them; and,
// on the blank template, every win kind of the win menu, every fail rule of the fail menu and a "targets hit" win
// over a set placed by the Targets tool. Each is written by the editor's own writers through its edits, and its bot
// motions are derived as the open editor derives them.
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/objects/bomb.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/spawn.h"
#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/document/settings_writers.h"
#include "tolvo-editor/document/target_edits.h"
#include "tolvo-editor/document/templates.h"

#include "arena-format/json/access.h"

#include <functional>
#include <string>
#include <vector>

namespace editor::test {

struct MadeArena {
    // Letters and digits only, so that it can name a test case.
    std::string name;
    base::json::Value arena;
};

// A new arena of the template with a spawn and a bot placed, then `more` applied as further edits.
inline base::json::Value made_arena(const templates::ArenaTemplate& from, const std::string& name,
                                    const std::function<void(OpenDocument&)>& more = {})
{
    OpenDocument document;
    install(document, templates::instantiate(from, "de_mirage", name));
    {
        auto edit = begin_edit(document, "Place spawn");
        arena::place_spawn(edit.arena(), {0, 0, 0}, 90);
    }
    {
        base::json::Value bot = arena::pose_value({400, 0, 0}, 180);
        templates::apply_bot_defaults(from, bot);
        auto edit = begin_edit(document, "Place bot");
        arena::bots_to_add(edit.arena()).push_back(std::move(bot));
    }
    if (more)
        more(document);
    arena::CompiledMotions motions;
    arena::rebuild_motions(motions, document.arena, 0);
    return document.arena;
}

// The win kind set as the win menu sets it, on what the kind plays on as the tools make it: a Finish zone drawn with
// the Zone tool; the bomb, whose tool writes its win itself.
inline void set_win_kind(OpenDocument& document, const writers::WinKind& kind)
{
    auto edit = begin_edit(document, "Set win rule");
    if (kind.name == "Finish") {
        base::json::Value zone = arena::box_zone_value({800, -64, 0}, {928, 64, 0}, 128, arena::drawn_zone_role());
        arena::write_role(zone, "Finish");
        arena::add_zone(edit.arena(), std::move(zone));
    } else if (kind.name == "Defused") {
        arena::place_bomb(edit.arena(), {600, 0, 0});
    }
    writers::set_win_rule(edit.arena(), kind.name, std::nullopt);
}

// The fail rule toggled as its chip toggles it; the bomb placed for the one that needs it.
inline void toggle_fail_kind(OpenDocument& document, const writers::FailKind& rule)
{
    auto edit = begin_edit(document, "Set fail rule");
    if (rule.name == "Exploded")
        arena::place_bomb(edit.arena(), {600, 0, 0});
    writers::toggle_fail_rule(edit.arena(), rule.name);
}

// A set placed by the Targets tool with a total of 10, and a win on 10 of its hits. The win menu has no row for
// "targets hit" (the Targets tool's hint sends the author to the win): the count and the sets it counts are written
// by the member writer of the settings rows; a win that names no set is refused.
inline void win_by_targets(OpenDocument& document)
{
    namespace targets = targets_panel;
    {
        auto edit = begin_edit(document, "Add target set");
        targets::apply_to_document(edit.arena(), {targets::AddSet{targets::placed_set(edit.arena(), {0, 300, 0})}});
    }
    {
        auto edit = begin_edit(document, "Change target set");
        targets::apply_to_document(
            edit.arena(), {targets::set_member(0, targets::SetField::Total, targets::whole_value(10, 0, 1000000))});
    }
    auto edit = begin_edit(document, "Set win rule");
    writers::set_win_rule(edit.arena(), "TargetsHit", std::nullopt);
    edit.set("Rules.Win", "N", arena::number_value(10));
    const std::span<const base::json::Value> sets = ::arena::json::array_field(edit.arena(), "Targets");
    const base::json::Value* set_id = sets.empty() ? nullptr : ::arena::json::field(sets.front(), "Id");
    edit.set("Rules.Win", "Targets", base::json::Value(base::json::Array{set_id ? *set_id : base::json::Value()}));
}

inline std::vector<MadeArena> made_arenas()
{
    std::vector<MadeArena> made;
    for (const templates::TemplateRef& entry : templates::builtins()) {
        std::string name = "Template";
        for (char c : entry->key)
            if (c != '-')
                name += c;
        made.push_back({name, made_arena(*entry, "Made " + entry->key)});
    }
    const templates::ArenaTemplate& blank = *templates::blank_template();
    for (const writers::WinKind& kind : writers::WIN_KINDS) {
        const std::string name(kind.name);
        made.push_back(
            {"Win" + name, made_arena(blank, "Win " + name, [&](OpenDocument& open) { set_win_kind(open, kind); })});
    }
    for (const writers::FailKind& rule : writers::FAIL_KINDS) {
        const std::string name(rule.name);
        made.push_back({"Fail" + name,
                        made_arena(blank, "Fail " + name, [&](OpenDocument& open) { toggle_fail_kind(open, rule); })});
    }
    made.push_back({"WinTargetsHit", made_arena(blank, "Targets hit", win_by_targets)});
    return made;
}

} // namespace editor::test
