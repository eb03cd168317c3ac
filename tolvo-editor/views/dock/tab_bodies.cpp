/*
 * Forwards each of the dock's six tabs to the panel that draws it, so that the dock has one set of
 * functions with the same shape to call. Nothing is kept here: the app passes straight through,
 * and whatever state a tab shows lives there or in its panel.
 */
#include "tolvo-editor/views/dock/tab_bodies.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/views/dock/dock.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/views/play/tabs.h"
#include "tolvo-editor/views/ui/widgets.h"
#include "tolvo-editor/views/ui/arenas_tab.h"
#include "tolvo-editor/views/ui/inspector.h"
#include "tolvo-editor/views/ui/outline.h"

#include <imgui.h>

#include <string>

namespace editor::dock {

namespace {

bool arena_open(const app::App& app)
{
    const auto* object = app.document.arena.get_if<base::json::Object>();
    return object && !object->empty();
}

} // namespace

void arenas_tab(app::App& app) { editor::arenas_tab::arenas_tab(app); }

void properties_tab(app::App& app) { ui::properties_tab(app); }

void outline_tab(app::App& app) { outline::outline_tab(app); }

void play_tab(app::App& app) { play::draw_play_tab(app); }

void record_tab(app::App& app) { play::draw_record_tab(app); }

void check_tab(app::App& app) { play::draw_check_tab(app); }

} // namespace editor::dock
