#include "tolvo-editor/dock/tab_bodies.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/dock/dock.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/play/tabs.h"
#include "tolvo-editor/ui/widgets.h"
#include "tolvo-editor/ui/world_part.h"

#include <imgui.h>

#include <string>

namespace editor::dock {

namespace {

bool arena_open(const app::App& app)
{
    const auto* object = app.document.arena.get_if<base::json::Object>();
    return object && !object->empty();
}

std::string arena_name(const app::App& app)
{
    const auto* object = app.document.arena.get_if<base::json::Object>();
    const base::json::Value* name = object ? object->find("Name") : nullptr;
    const auto* text = name ? name->get_if<std::string>() : nullptr;
    return text && !text->empty() ? *text : "Untitled arena";
}

} // namespace

void arenas_tab(app::App& app)
{
    if (!signed_in(app))
        ui::empty_note(22, "Sign in to browse and edit arenas.");
}

void properties_tab(app::App& app)
{
    if (!arena_open(app)) {
        ui::empty_note(21, "Open an arena to see its properties.");
        return;
    }
    const Selection& selection = app.document.selection;
    if (selection.kind == ObjectKind::World && selected_object(app.document.arena, selection)) {
        world::show_world_part(app, selection.index);
        return;
    }
    if (const KindInfo* info = kind_info(selection.kind); info && selected_object(app.document.arena, selection)) {
        ui::section_label(info->label);
        const std::string id = id_at(app.document.arena, selection.kind, selection.index);
        ImGui::TextUnformatted(id.empty() ? "(no id)" : id.c_str());
        return;
    }
    ui::section_label("ARENA");
    const std::string name = arena_name(app);
    ImGui::TextUnformatted(name.c_str());
}

void outline_tab(app::App& app)
{
    if (!arena_open(app)) {
        ui::empty_note(21, "Open an arena to see its objects.");
        return;
    }
    for (const KindInfo& kind : object_kinds) {
        const std::size_t count = objects_of_kind(app.document.arena, kind.kind).size();
        if (count == 0 && !kind.listed_when_empty)
            continue;
        ImGui::Text("%.*s  %zu", static_cast<int>(kind.label.size()), kind.label.data(), count);
    }
}

void play_tab(app::App& app) { play::draw_play_tab(app); }

void record_tab(app::App& app) { play::draw_record_tab(app); }

void check_tab(app::App& app) { play::draw_check_tab(app); }

} // namespace editor::dock
