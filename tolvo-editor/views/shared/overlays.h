#pragma once
// The boxes that float over the 3D view: one host that places a framed area each frame (never draggable, in the
// middle, foreground or tooltip layer), the table of their frame styles, and the bodies and rows of the chips, the
// loading box, the toast box, the preview chip and the CS2 folder prompt's header.
#include "tolvo-editor/toast.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace editor::overlays {

enum class Layer : std::uint8_t { Middle, Foreground, Tooltip };

// A frame style; colours are straight RGBA: the table's premultiplied bytes turned back into the colour and its alpha.
struct FrameStyle {
    std::uint32_t stroke = 0;
    float margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
    std::uint32_t fill = 0;
    float radius = 0;
};

struct Area {
    std::string id;
    float x = 0, y = 0;        // the position the pivot names
    float pivot_x = 0, pivot_y = 0; // 0,0 the top-left corner; 0.5,0 the top centre
    Layer layer = Layer::Middle;
    bool interactive = true;
    std::string_view hover; // the whole area's hover text
};

// The styles by overlay: "chip", "loading", "toast", "steps_chip", "preview_chip", "setup", "capture",
// "wake_pick", "part_popover", "preview_bar", "layout_tabs", "move_chip", "tag_suggest".
FrameStyle style_of(std::string_view overlay);

// Draws one framed area this frame with `body` inside; gives whether the area was clicked.
bool framed_area(const Area& area, const FrameStyle& style, const std::function<void()>& body);

// Map chip: the map icon, the main text and a second text in its colour, one row, size 11.
void map_chip(std::string_view main_text, std::string_view second_text, std::uint32_t second_colour);
// Navigation hint: RMB look, W A S D fly, Shift fast, Space / C up/down, and the "Hide" button (sets `hide`).
void navigation_hint(bool& hide);
// Loading box: "Loading <title>", the map's name "(from your CS2 install)", and a 284-wide progress strip.
void loading_box(std::string_view map_name, float progress);
// The width of the blue part of the loading strip for a progress (kept within 0 to 1).
float loading_fill_width(float progress);
// Toast box: the text wrapped within 520, with the kind's accent stripe on the left.
void toast_box(std::string_view text, Rgb accent);
// Preview chip: "Preview arena (F5)"; a click sets `start`.
void preview_chip(bool& start);

// Rows of the boxes.
void cs2_folder_prompt_header();
void loading_header(std::string_view map_name);
void chip_row(const std::function<void()>& content);
void waiting_row();
// "Take <n>", selected when `chosen` is n; a click chooses it and sets the action word "pick".
void take_row(std::string description, std::optional<std::int64_t>& chosen, std::int64_t take,
              std::optional<std::string_view>& action);
// "Pick the bots <name> wakes up" · "<n> picked" and "Done".
void wake_prompt_row(std::string_view name, std::size_t picked, bool& done);

} // namespace editor::overlays
