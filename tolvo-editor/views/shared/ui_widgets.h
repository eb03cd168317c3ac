#pragma once
// The editor's small shared widgets: its three button styles, key caps, hints and notes, the empty-state note of a
// tab, the pick list of a menu and the modal footers. Each reports a click through its result or the flags it is
// handed; none keeps state.
#include "tolvo-editor/gui/icons.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct ImFont;

namespace editor::ui {

// Text 11.5 points high, at least 22 points high, corner radius 4.
bool text_button(std::string_view text);
// White text on the accent with a 1-point accent border.
bool primary_button(std::string_view text);
// Grey text (b4 b4 b4).
bool small_button(std::string_view text);
// The compact button of the dialogs' rows: as the text button.
bool compact_button(std::string_view text);
// A destructive or confirming button filled with `fill` (RGB), at least 24 points high.
bool filled_button(std::string_view text, unsigned char r, unsigned char g, unsigned char b);

// A small framed badge with the key's name at size 11 in light grey.
void key_cap(std::string_view key);
// One line of text at most `width` points wide in the current font and text colour (right-to-left letters as
// gui::shown_text draws them): a longer one ends in "…" and shows whole as the tooltip.
void ellipsis_text(std::string_view text, float width);
// A tooltip of `text` (already in the form to draw) that wraps at a readable width, 30 times the font's size.
void wrapped_tooltip(std::string_view text);
// `text` as drawn in `font` at `size` (none: the current font at its size) within `width`: whole, or as many of its
// first letters as fit with "…" after them; in the form gui::shown_text gives, ready to draw.
std::string clipped_text(std::string_view text, float width, ImFont* font = nullptr, float size = 0);
// A hint label: size 11, 8a 8a 8a, wrapped.
void hint(std::string_view text);
// A section label: size 10, bold, 8a 8a 8a.
void section_label(std::string_view text);
// The heading of a section of the object panels: 6 points, the title upper-cased as a section label, and a 1-point
// rule in 3a 3a 3a from 4 points after it to the right edge.
void section_heading(std::string_view title);
// The title as a heading shows it: in upper case by the full Unicode mappings ("Crème" gives "CRÈME").
std::string heading_text(std::string_view title);

// A busy spinner `size` points square in `colour` (ImGui's packed RGBA): three quarters of a ring, turning once a
// second by the GUI's clock.
void spinner(float size, unsigned int colour);
// A busy line: a spinner of the interactive height, then `text` in grey b4 b4 b4 in `font` (none: the current
// font), centred on the spinner.
void busy_line(std::string_view text, ImFont* font = nullptr);
// A small busy line: a spinner as high as a line of size-11 text, then `text` at size 11, both in `colour` (ImGui's
// packed RGBA), the text centred on the spinner.
void busy_note(std::string_view text, unsigned int colour);
// The busy line while a training map is read: "Reading the map…" at the default size.
void reading_map_line();

// A tab's empty state: the icon 22 by 22 in grey, the text wrapped under it, centred.
void empty_note(icons::Icon icon, std::string_view text);

struct PickItem {
    std::string value;
    std::string label;
};
// One button per item; a click leaves the item's value in `pending` and closes the pop-up.
void pick_list(std::span<const PickItem> items, std::optional<std::string>& pending);

// The modal footers: "Close" clears keep_open; "Save" sets save and "Cancel" clears keep_open.
void close_footer(bool& keep_open);
void save_cancel_footer(bool& save, bool& keep_open);

} // namespace editor::ui
