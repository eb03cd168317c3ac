#pragma once
// The editor's colours, named by what they mean. Panels take their colours from here rather than spelling values,
// so that one meaning has one colour; two meanings that happen to share a value keep two names.
#include <imgui.h>

#include <cstdint>

namespace editor::gui {

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    // As the draw lists take it.
    constexpr ImU32 u32() const { return IM_COL32(r, g, b, a); }
    // As the style and text calls take it: each channel over 255, exactly as a literal of the same value.
    ImVec4 vec4() const { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }
};

// A translucent colour written as premultiplied bytes, the form the toolkit's colour tables take, as the straight
// colour and alpha the renderer blends (source colour times its alpha): each channel divided by the alpha again, to
// the nearest whole number and at most 255. A transparent colour stays transparent black. Drawing the bytes
// themselves as a straight colour would multiply by the alpha twice: a white hover would darken what it lies on.
constexpr Colour from_premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    if (a == 0)
        return {0, 0, 0, 0};
    const auto back = [a](std::uint8_t c) {
        const unsigned v = (unsigned(c) * 255 + a / 2u) / a;
        return static_cast<std::uint8_t>(v > 255 ? 255 : v);
    };
    return {back(r), back(g), back(b), a};
}

namespace palette {

// Text.
inline constexpr Colour bright_text{0xe3, 0xe3, 0xe3};   // names, titles, what is on
inline constexpr Colour label_text{0xb4, 0xb4, 0xb4};    // labels and ordinary rows
inline constexpr Colour muted_text{0x8a, 0x8a, 0x8a};    // hints, headings, dates, what is off
inline constexpr Colour faint_text{0x5e, 0x5e, 0x5e};    // separators and badges that step back
inline constexpr Colour placeholder_text{0x78, 0x78, 0x78};
inline constexpr Colour selected_text{0xff, 0xff, 0xff}; // the chosen or dragged item's text
inline constexpr Colour accent_text{0x4b, 0x9c, 0xf5};   // the selected key's name

// States.
inline constexpr Colour error{0xec, 0x5b, 0x62};
inline constexpr Colour warning{0xe8, 0xa3, 0x3d};
inline constexpr Colour ok{0x2f, 0xb3, 0x6b};
// The warning amber at alphas 153 and 31, as premultiplied bytes: a staff notice's stroke and its tint.
inline constexpr Colour warning_note_fill = from_premultiplied(0x8b, 0x62, 0x25, 153);
inline constexpr Colour warning_note_tint = from_premultiplied(0x1c, 0x14, 0x07, 31);

// Icons.
inline constexpr Colour icon_hot{0xe3, 0xe3, 0xe3};      // hovered
inline constexpr Colour icon_normal{0xb4, 0xb4, 0xb4};
inline constexpr Colour icon_idle{0x8a, 0x8a, 0x8a};
inline constexpr Colour icon_disabled{0x5e, 0x5e, 0x5e};

// The accent: selection, focus, the primary button.
inline constexpr Colour accent{0x37, 0x8e, 0xf0};
inline constexpr Colour accent_hover{0x4b, 0x9c, 0xf5};
inline constexpr Colour splitter_hot{0x37, 0x8e, 0xf0, 153};
inline constexpr Colour selected_section{0x37, 0x8e, 0xf0, 38};
// The accent blue at alpha 38 and white at alphas 15, 12 and 10.
inline constexpr Colour selected_row = from_premultiplied(0x08, 0x15, 0x24, 38);
inline constexpr Colour hovered_row = from_premultiplied(0x0f, 0x0f, 0x0f, 15);
inline constexpr Colour hovered_card = from_premultiplied(0x0c, 0x0c, 0x0c, 12);
inline constexpr Colour hovered_item = from_premultiplied(0x0a, 0x0a, 0x0a, 10);
inline constexpr Colour hovered_tab{0xff, 0xff, 0xff, 12};
inline constexpr Colour hovered_button{0xff, 0xff, 0xff, 16};
inline constexpr Colour layout_tab_active{0x2c, 0x72, 0xc0};

// Surfaces and their edges.
inline constexpr Colour transparent{0, 0, 0, 0};
inline constexpr Colour window_fill{0x2c, 0x2c, 0x2c};
inline constexpr Colour popup_border{0x4a, 0x4a, 0x4a};
inline constexpr Colour strip_fill{0x26, 0x26, 0x26};
inline constexpr Colour bar_fill{0x1b, 0x1b, 0x1b};
inline constexpr Colour field_fill{0x1e, 0x1e, 0x1e};
inline constexpr Colour field_border{0x45, 0x45, 0x45};
inline constexpr Colour control_edge{0x3a, 0x3a, 0x3a};
inline constexpr Colour toggle_fill{0x4a, 0x4a, 0x4a};
inline constexpr Colour key_cap_fill{0x3b, 0x3b, 0x3b};
inline constexpr Colour key_cap_edge{0x4d, 0x4d, 0x4d};
inline constexpr Colour separator{0x15, 0x15, 0x15};
inline constexpr Colour heading_rule{0x46, 0x46, 0x46};
inline constexpr Colour section_rule{0x3a, 0x3a, 0x3a}; // the object panels' section headings
inline constexpr Colour strike_line{0x8a, 0x8a, 0x8a};
inline constexpr Colour tick_mark{0x5e, 0x5e, 0x5e};
inline constexpr Colour playhead{0xff, 0xff, 0xff};
inline constexpr Colour card_shade{0, 0, 0, 40};
inline constexpr Colour section_shade{0, 0, 0, 60};

// The central view.
inline constexpr Colour view_fill{0x0f, 0x0f, 0x0f};
// The view dimmed while a map loads.
inline constexpr Colour view_caption_fill = from_premultiplied(0x0c, 0x0c, 0x0c, 204);
inline constexpr Colour grid_major{0x3a, 0x3a, 0x3a};
inline constexpr Colour grid_minor{0x26, 0x26, 0x26};
inline constexpr Colour handle_plain{0xff, 0xff, 0xff};
inline constexpr Colour handle_lit{0xff, 0xe1, 0x4d};
inline constexpr Colour handle_height{0xff, 0xb3, 0x47};
inline constexpr Colour handle_swing{0x9f, 0xd0, 0xff};
inline constexpr Colour jump_take_off{0x14, 0xe6, 0x3c};
inline constexpr Colour jump_flagged{0xff, 0xa0, 0x00};
inline constexpr Colour jump_landing{0xaa, 0x28, 0xff};
inline constexpr Colour crouch_start{0xff, 0xa0, 0x00};

// The timeline.
inline constexpr Colour key_inspector_fill{0x24, 0x31, 0x3c};
inline constexpr Colour track_fill{0x2c, 0x2c, 0x2c};
inline constexpr Colour track_header_fill{0x26, 0x26, 0x26};
inline constexpr Colour track_area_fill{0x1b, 0x1b, 0x1b};
inline constexpr Colour track_accent{0x2e, 0xa8, 0xe6};
inline constexpr Colour track_picked{0xff, 0xc8, 0x3d};
inline constexpr Colour track_name{0xe3, 0xe3, 0xe3};
inline constexpr Colour track_label{0xb4, 0xb4, 0xb4};
inline constexpr Colour track_label_off{0x5e, 0x5e, 0x5e};
// The translucent colours of the rows are premultiplied bytes; the gaits are their opaque colours at three quarters.
inline constexpr Colour track_bot_key = from_premultiplied(0x20, 0x76, 0xa1, 179);
inline constexpr Colour track_row_fill{0x32, 0x32, 0x32};
inline constexpr Colour track_row_selected = from_premultiplied(0x1e, 0x4e, 0x84, 140);
inline constexpr Colour track_key_row = from_premultiplied(0x0e, 0x24, 0x3c, 64);
inline constexpr Colour track_past_end{0, 0, 0, 70};
inline constexpr Colour track_band = from_premultiplied(0x11, 0x17, 0x1c, 140);
inline constexpr Colour track_band_selected = from_premultiplied(0x0a, 0x1a, 0x2b, 46);
inline constexpr Colour track_band_plain = from_premultiplied(0x1e, 0x1e, 0x1e, 153);
inline constexpr Colour track_second_line = from_premultiplied(0x0a, 0x0a, 0x0a, 10);
inline constexpr Colour track_on_3 = from_premultiplied(0x1c, 0x7f, 0x77, 153);
inline constexpr Colour track_on_4 = from_premultiplied(0x99, 0x60, 0x00, 153);
inline constexpr Colour track_on_6 = from_premultiplied(0x1c, 0x65, 0x8a, 153);
inline constexpr Colour track_on_other = from_premultiplied(0x37, 0x80, 0x49, 153);
inline constexpr Colour gait_walk = from_premultiplied(0x23, 0x9e, 0x95, 191);
inline constexpr Colour gait_crouch = from_premultiplied(0xbf, 0x78, 0x00, 191);
inline constexpr Colour gait_run = from_premultiplied(0x9d, 0x5c, 0xbf, 191);
inline constexpr Colour gait_walk_text{0x2e, 0xd3, 0xc6};
inline constexpr Colour sight_shoot{0xff, 0x9a, 0x2e};
inline constexpr Colour sight_ignore{0x80, 0x88, 0x90};
inline constexpr Colour sight_rush{0xb0, 0x6a, 0xff};
inline constexpr Colour sight_fight{0xe0, 0x4a, 0x4a};
inline constexpr Colour transport_button{0x32, 0x32, 0x32};
inline constexpr Colour transport_button_hover{0x50, 0x50, 0x50};

} // namespace palette

} // namespace editor::gui
