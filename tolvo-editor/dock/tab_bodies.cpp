/*
 * Draws the bodies of the dock's tabs. The arenas, properties and outline tabs hand over to their
 * own modules, while the play, record and check tabs show only a line of text here, which for
 * recording depends on the state of the open arena.
 */
#include "tolvo-editor/dock/tab_bodies.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/dock/dock.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/ui/widgets.h"
#include "tolvo-editor/ui/arenas_tab.h"
#include "tolvo-editor/ui/inspector.h"
#include "tolvo-editor/ui/outline.h"

#include <imgui.h>

#include <string>

namespace editor::dock {

namespace {

// An arena that is no JSON object, or an object without fields, counts as not open.
bool arena_open(const app::App& app)
{
    const auto* object = app.document.arena.get_if<base::json::Object>();
    return object && !object->empty();
}

} // namespace

void arenas_tab(app::App& app) { editor::arenas_tab::arenas_tab(app); }

void properties_tab(app::App& app) { ui::properties_tab(app); }

void outline_tab(app::App& app) { outline::outline_tab(app); }

void play_tab(app::App&)
{
    ui::hint("Play the arena on your own game server: the server's link, the launcher's server and the connect "
             "button show here.");
}

void record_tab(app::App& app)
{
    // This test comes first because an arena that isn't open has no spawn either and would
    // otherwise get the advice to place one.
    if (!arena_open(app))
        ui::empty_note(20, "Open an arena to record bot variants, routes or zeduvas in game.");
    else if (objects_of_kind(app.document.arena, ObjectKind::Spawn).empty())
        ui::empty_note(2, "Place the player spawn (1): the arena saves, then you can record in game.");
    else
        ui::hint("Routes and zeduvas recorded in game are listed here.");
}

void check_tab(app::App&)
{
    ui::hint("Checks the arena's objects against the map: what floats, sinks or does not fit.");
}

} // namespace editor::dock
