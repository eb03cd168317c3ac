#include "tolvo-editor/app/wire_ui.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/menus.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/views/play/tabs.h"
#include "tolvo-editor/views/ui/arenas_tab.h"
#include "tolvo-editor/views/ui/inspector.h"
#include "tolvo-editor/views/ui/outline.h"

namespace editor::app {

dock::Dock dock_of(App& app)
{
    return dock::Dock {
        .settings = app.settings,
        .frame = app.dock_state.dock_frame,
        .script_tab_menu = app.scripted.script_tab_menu,
        .frame_keys = app.dock_state.frame_keys,
        .map_name = app.loaded_map.map_name,
        .signed_in = backend::signed_in(app),
        .save_settings = [&app] { save_settings(app); },
        .begin_menu = [&app](const char* label) { return menus::begin_menu(app, label); },
        .tab_body = [&app](DockTab tab) { dock_tab_body(app, tab); },
    };
}

void dock_tab_body(App& app, DockTab tab)
{
    switch (tab) {
    case DockTab::Arenas:
        arenas_tab::arenas_tab(app);
        break;
    case DockTab::Properties:
        ui::properties_tab(app);
        break;
    case DockTab::Outline:
        outline::outline_tab(app);
        break;
    case DockTab::Play:
        play::draw_play_tab(app);
        break;
    case DockTab::Record:
        play::draw_record_tab(app);
        break;
    case DockTab::Check:
        play::draw_check_tab(app);
        break;
    }
}

void show_dock_tab(App& app, DockTab tab)
{
    if (dock::show_tab(app.settings.dock, tab))
        save_settings(app);
}

} // namespace editor::app
