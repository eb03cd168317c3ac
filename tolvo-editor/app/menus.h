#pragma once
// The menu bar and its five menus (File, Edit, View, Game, Help) with the map menu and the View menu's Layers and
// Texture detail submenus. The keys printed beside items are labels; the shortcuts handler binds them.
#include <string_view>

namespace editor::app {
struct App;
}

namespace editor::menus {

// The bar's five menus, left to right, inside the toolkit's menu bar of the current window.
void menu_bar(app::App& app);

void file_menu(app::App& app);
void edit_menu(app::App& app);
void view_menu(app::App& app);
void game_menu(app::App& app);
void help_menu(app::App& app);

// "MAPS": the nine official maps, then the install's others, the current one marked; "Choose CS2 folder…".
void map_menu(app::App& app);
// One box per object kind, ticked while its layer is shown (in the preview's player view only "Bots" is).
void layers_menu(app::App& app);
// "Low (512 px)", "Normal (1024 px)", "High (2048 px)".
void texture_detail_menu(app::App& app);

// A menu that a scripted run can open: `label` opens when it is the first name of the script's menu path.
bool begin_menu(app::App& app, const char* label, bool enabled = true);

// The marker before a map's or a tool's label: "• " for the current one, three blanks for the others.
std::string_view marker(bool current);

// "Reset panels": the default dock layout and side widths, saved.
void reset_panels(app::App& app);

// The start pose "Reset camera" puts the camera in: the map's own, whatever the arena holds.
void reset_camera(app::App& app);

} // namespace editor::menus
