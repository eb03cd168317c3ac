#pragma once
// The bodies of the six dock tabs as far as the editor has them: each shows what the open arena and the session
// allow, and the empty state otherwise. The panels that fill them out replace these bodies one by one.
namespace editor::app {
struct App;
}

namespace editor::dock {

void arenas_tab(app::App& app);
void properties_tab(app::App& app);
void outline_tab(app::App& app);
void play_tab(app::App& app);
void record_tab(app::App& app);
void check_tab(app::App& app);

} // namespace editor::dock
