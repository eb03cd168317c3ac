#pragma once
// The boxes the shell lays over the window each frame from the application's state: the set over the central view
// and the toast. Their bodies and frames are the views' shared overlays.
#include "tolvo-editor/views/dock/frame_state.h"

#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <span>

namespace editor::app {
struct App;
}

namespace editor::overlays {

// The whole set over the central view's rectangle this frame: map chip, navigation hint, loading box.
void central_view_overlays(app::App& app, const dock::Rect& view);

// The banner of the "bots that come out" pick of the zone or point `id`: its name as the outline shows it and the
// number of bots whose Release it wakes; none once no zone or point has that id (the pick then ends).
struct WakePick {
    std::string name;
    std::size_t count = 0;
};
std::optional<WakePick> wake_pick_banner(const base::json::Value& arena, std::string_view id);

// The toast of the window, while one is shown.
void toast_overlay(app::App& app);

// The boxes over the top of the central view that a toast never covers: the map chip, the preview button, the
// layout tabs, the guide's steps and the bots pick, by their area ids.
inline constexpr std::array<const char*, 5> toast_keeps_clear = {"chip##map", "preview_chip", "layout_tabs",
                                                                 "steps_chip", "wake_pick"};

// The rectangle of a toast box `width` by `height`, centred on `centre_x` with its top at `top`; when it would cover
// one of `keep_clear`, it goes 6 points below it, until it covers none of them.
dock::Rect toast_place(float centre_x, float top, float width, float height, std::span<const dock::Rect> keep_clear);

} // namespace editor::overlays
