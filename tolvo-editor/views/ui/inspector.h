#pragma once
// The Properties tab: the multi-selection view, the inspector of the one selected object with its problems and
// header, or the arena overview. Each kind's section reads a copy of the object and writes the live document
// through the functions below, each of which is one named undo step; they are what the rows call on a change.
#include "tolvo-editor/views/ui/properties_tab.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/views/shared/problem_rows.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::ui {

void properties_tab(ui::PropertiesTab& tab);

struct HeaderClicks {
    bool fly = false;
    bool remove = false;
};
// The swatch, the title and, at the right, the delete button (only with a label) and "Fly to it (G)".
HeaderClicks inspector_header(std::uint32_t colour, std::string_view title,
                              std::optional<std::string_view> delete_label);
void color_swatch(std::uint32_t colour, float size);
// The colour of a problem's severity dot: b4b4b4, e8a33d, ec5b62, 5e5e5e; the last for anything above.
std::uint32_t severity_colour(std::uint8_t level);
// The rows of the selected object's problems inside the properties panel, each with its severity dot: the last
// clicked row is kept in `kept`.
void problem_rows(std::span<const validate::ProblemEntry> problems, std::optional<problems::PendingAction>& kept);
// The problems that name the object `id` (a non-empty id), or with none the arena's own; in a dark box, nothing
// when there are none. A click on a row is acted on before it returns.
void object_problems(ui::PropertiesTab& tab, std::optional<std::string_view> id);

// A note trimmed at both ends and cut to its first 120 characters.
std::string short_note(std::string_view note);
// The header's delete label of a kind; none for zeduvas and routes, which are recorded in game.
std::optional<std::string_view> delete_label(ObjectKind kind);
// The header's colour: the role's for zones, walls, points and paths, the kind's otherwise.
std::uint32_t header_colour(ObjectKind kind, const base::json::Value& object);

} // namespace editor::ui

namespace editor::inspector {

using base::json::Value;

// The texts of the read-only rows.
std::string wall_length_text(const Value& wall);
std::string zeduva_click_text(std::string_view click);
std::string route_length_text(const Value& route);
std::size_t route_frames(const Value& route);
// Whether a zeduva's "Flight.Path" holds at least two flight points (arrays whose 2nd to 4th entries are numbers).
bool has_flight(const Value& zeduva);
std::string zeduva_radius_text(double radius);

// What uses the object: the bots that come out on it, the win and fail rules, events, target sets and the bomb.
std::vector<std::string> uses_of(const Value& arena, const Value& object, ObjectKind kind);
void planter_use(const Value& arena, std::string_view id, std::vector<std::string>& uses);
void used_by_section(ui::PropertiesTab& tab, const Value& object, ObjectKind kind);
// "Pick bots": picking for this id ends, or starts (replacing any other picking).
void toggle_pick_bots(std::optional<std::string>& picking, const std::string& id);

// The zone section.
enum class ZoneField : std::uint8_t { X, Y, Floor, W, D, H };
// Each writer below is one undo step ("Move zone", "Turn zone", ...) and counts as a change also when the selected
// object went in the same frame; a zone role that is the current one writes nothing. A position outside the map
// writes nothing: the answer is why (as `ui::coordinate_refusal` words it).
std::optional<std::string> apply_zone_edit(OpenDocument& document, ZoneField field, double value);
void set_zone_yaw(OpenDocument& document, double degrees);
void set_zone_role(OpenDocument& document, std::string_view role);
std::string_view zone_role_note(std::string_view role);
void zone_section(ui::PropertiesTab& tab, const Value& zone);

// The wall section.
void set_wall_height(OpenDocument& document, double height);
void set_wall_role(OpenDocument& document, bool marker);
void wall_section(ui::PropertiesTab& tab, const Value& wall);

// The point and path sections.
void set_point_role(OpenDocument& document, std::string_view role);
void set_point_radius(OpenDocument& document, double radius);
std::optional<std::string> set_point_position(OpenDocument& document, arena::Vec3 position);
// The "Does" choices of a point: "Wakes up bots" and "Marker", the one equal to `current` marked; a click on the
// other writes its role.
void point_role_row(std::string_view current, OpenDocument& document);
void point_section(ui::PropertiesTab& tab, const Value& point);
void toggle_path_extension(ui::PropertiesTab& tab, std::size_t index);
void remove_last_point(OpenDocument& document);
void path_section(ui::PropertiesTab& tab, const Value& path, std::size_t index);

// The spawn's and bot's "Position" and "Yaw" rows, with the shown object made the selection while they run.
void transform_rows(ui::PropertiesTab& tab, ObjectKind kind, std::size_t index);

} // namespace editor::inspector

namespace editor::bulk {

// The face of the bulk "Move" combo: "Mixed" without a common move, the list's text otherwise.
std::string move_face(const std::optional<std::string>& common);
// The "Move" and "Randomness" rows: the pick of this frame goes into `pick`.
void move_row(const std::optional<std::string>& common, std::optional<std::string>& pick);
void randomness_row(const std::optional<std::string>& common, std::optional<std::string>& pick);

} // namespace editor::bulk
