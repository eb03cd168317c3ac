/*
 * Words the rows of throws left to do and carries out their button. open_to_record either selects
 * the entry's object in the open document or asks for another arena, and in both cases goes on to
 * show the Record tab and a toast.
 */
#include "tolvo-editor/views/shared/throw_rows.h"

#include "tolvo-editor/document/lookup.h"
#include "tolvo-editor/document/objects/arena_settings.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/services/play/game.h"

#include <imgui.h>

#include <fmt/format.h>

namespace editor::throws {

namespace {

const ImVec4 grey(0xb4 / 255.0f, 0xb4 / 255.0f, 0xb4 / 255.0f, 1);

} // namespace

std::string left_row_text(std::string_view arena_title, std::string_view zeduva_title, std::string_view detail)
{
    if (arena_title == zeduva_title)
        return fmt::format("{}: {}", arena_title, detail);
    return fmt::format("{} · {}: {}", arena_title, zeduva_title, detail);
}

void left_row_label(std::string_view arena_title, std::string_view zeduva_title, std::string_view detail)
{
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    ImGui::TextWrapped("%s", left_row_text(arena_title, zeduva_title, detail).c_str());
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void open_to_record(OpenDocument& document, views::Actions& actions, const play::ThrowNote& entry)
{
    const base::json::Value& arena = document.arena;
    // The test for an object comes first, so that the id is read only from an arena that holds
    // one. If the entry's object is no longer found, the selection stays as it is.
    if (arena.get_if<base::json::Object>() && arena::ArenaSettingsRef(arena).id() == entry.arena_id) {
        if (const auto found = arena::find_object(arena, entry.zeduva_id)) {
            select(document, found->index, found->kind);
            selection_changed(document);
            document.redraw = true;
        }
    } else if (!entry.arena_id.empty()) {
        // This only asks for the arena and selects nothing in it; an entry with no arena id skips
        // the request.
        actions.open_arena(entry.arena_id);
    }
    actions.show_tab(DockTab::Record);
    actions.toast("Record it in game: the Record panel.", 4, ToastKind::Info);
}

} // namespace editor::throws
