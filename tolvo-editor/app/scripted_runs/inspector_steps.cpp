/*
 * Loads an arena in the background, selects an object in the open document and changes one row of
 * the selected object. The selection links the last two: step_pick sets it, and change_row
 * branches on its kind to reach that kind's writer. Props and target sets have functions of their
 * own, which collect edits and apply them through the properties tab. A false from these functions
 * means no such row or an unfit value, and step_prop prints it; a position that a writer refuses
 * is shown as a toast instead.
 */
#include "tolvo-editor/app/scripted_runs/inspector_steps.h"

#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/views/ui/bomb_panel.h"
#include "tolvo-editor/views/ui/inspector.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/ui/props_panel.h"
#include "tolvo-editor/views/ui/targets_panel.h"
#include "arena-format/document.h"
#include "arena-format/json/access.h"

#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/too_large.h"

#include <algorithm>
#include <charconv>
#include <future>
#include <ostream>
#include <string>
#include <vector>

namespace editor::debug {

namespace {

// Takes the text only if from_chars uses all of it: "12.5" gives 12.5, while "12px", " 12", "+12"
// and an empty text give nothing. Callers use the empty result to turn a row down.
std::optional<double> number(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Gives -1 for a row that is no axis, so callers test for axis >= 0 before they use it.
int axis_of(std::string_view row) { return row == "x" ? 0 : row == "y" ? 1 : row == "z" ? 2 : -1; }

// A row of the Props panel: "scale", "yaw", "kind", "model", "color", "place" (move it by the next click) and
// "placenew" (each click places another prop).
bool change_prop_row(app::App& app, std::string_view row, std::string_view value, std::optional<double> n)
{
    namespace props = props_panel;
    const std::size_t index = app.document.selection.index;
    // Dereferenced without a test because step_prop has already made sure that the selection names
    // an object. A new caller has to do the same.
    const base::json::Value& prop = *selected_object(app.document.arena, app.document.selection);
    std::vector<props::PropEdit> edits;
    const auto set = [&](std::string_view member, std::optional<base::json::Value> v) {
        edits.push_back(props::PropEdit{index, props::PropEdit::Set{member, std::move(v)}});
    };
    // The tests on n and value are part of choosing the row: "scale=abc" has no number, matches no
    // branch and ends in the false below.
    if (row == "scale" && n)
        set("Scale", props::number_change(*n, 1.0));
    else if (row == "yaw" && n)
        set("Yaw", props::number_change(*n, 0.0));
    else if (row == "model" && !value.empty())
        set("Model", base::json::Value(std::string(value)));
    else if (row == "color")
        set("Color", value.empty() ? std::nullopt : std::optional<base::json::Value>(std::string(value)));
    else if (row == "kind") {
        const auto& names = ::arena::EnumNames<::arena::PropKind>::variants;
        const auto named = std::find_if(names.begin(), names.end(), [&](const auto& v) { return v.name == value; });
        if (named == names.end())
            return false;
        // The position in the list of names becomes the enum value, so the variants must stand in
        // the order of PropKind's values, counted from 0.
        const auto kind = static_cast<::arena::PropKind>(named - names.begin());
        edits = props::kind_change(index, prop, ::arena::json::kind_of(prop), kind);
    } else if (row == "place")
        edits.push_back(props::PropEdit{index, props::PropEdit::Place{std::string(::arena::json::id_of(prop))}});
    else if (row == "placenew")
        edits.push_back(props::PropEdit{index, props::PropEdit::Place{}});
    else
        return false;
    props::apply_edits(app::PropertiesWiring(app).tab(), std::move(edits));
    return true;
}

// A row of the Targets panel: "origin=pick" and "zone=pick" start the picks; "appear" ("zone" or "grid"), "atonce",
// "total", "size" and "name" change the set.
bool change_target_row(app::App& app, std::string_view row, std::string_view value, std::optional<double> n)
{
    namespace targets = targets_panel;
    const std::size_t index = app.document.selection.index;
    const std::string id(::arena::json::id_of(*selected_object(app.document.arena, app.document.selection)));
    std::vector<targets::TargetEdit> edits;
    if ((row == "origin" || row == "zone") && value == "pick")
        edits.push_back(targets::StartPick{row == "origin", id});
    else if (row == "appear" && (value == "zone" || value == "grid"))
        edits.push_back(value == "zone" ? targets::TargetEdit(targets::UseZone{index}) : targets::UseGrid{index});
    else if (row == "atonce" && n)
        edits.push_back(targets::SetMember{index, "AtOnce", targets::whole_value(*n, 1, 64)});
    else if (row == "total" && n)
        edits.push_back(targets::SetMember{index, "Total", arena::number_value(*n)});
    else if (row == "size" && n)
        edits.push_back(targets::SetMember{index, "Size", arena::number_value(*n)});
    else if (row == "name")
        edits.push_back(targets::SetMember{index, "Name", base::json::Value(std::string(value))});
    else
        return false;
    targets::apply_edits(app::PropertiesWiring(app).tab(), std::move(edits));
    return true;
}

// A position the row did not take is told as the field tells it.
void refuse(app::App& app, std::optional<std::string> refusal)
{
    if (refusal)
        app::show_toast_owned(app, std::move(*refusal), 4, ToastKind::Error);
}

// Carries out one row's change; false when the selection has no such row or the value does not fit it.
bool change_row(app::App& app, std::string_view row, std::string_view value)
{
    const ObjectKind kind = app.document.selection.kind;
    const std::optional<double> n = number(value);
    const int axis = axis_of(row);
    switch (kind) {
    case ObjectKind::Spawn:
    case ObjectKind::Bot:
        if (axis >= 0 && n)
            refuse(app, ui::write_selected_xyz(app.document, kind == ObjectKind::Bot ? "Move bot" : "Move spawn",
                                               arena::PointMember::Pos, axis, *n));
        else if (row == "yaw" && n)
            ui::write_selected_yaw(app.document, kind == ObjectKind::Bot ? "Turn bot" : "Turn spawn", *n);
        else
            return false;
        return true;
    case ObjectKind::Zone: {
        using F = inspector::ZoneField;
        const std::pair<std::string_view, F> fields[] = {{"x", F::X}, {"y", F::Y}, {"floor", F::Floor},
                                                         {"w", F::W}, {"d", F::D}, {"h", F::H}};
        // Covers the rows that share one writer. A name that isn't in the table, or a value that
        // is no number, falls through to yaw and role below.
        for (const auto& [name, field] : fields)
            if (row == name && n) {
                refuse(app, inspector::apply_zone_edit(app.document, field, *n));
                return true;
            }
        if (row == "yaw" && n)
            inspector::set_zone_yaw(app.document, *n);
        else if (row == "role")
            inspector::set_zone_role(app.document, value);
        else
            return false;
        return true;
    }
    case ObjectKind::Wall:
        if (row == "height" && n)
            inspector::set_wall_height(app.document, *n);
        else if (row == "role")
            inspector::set_wall_role(app.document, value == "Marker");
        else if ((row == "fromx" || row == "tox") && n)
            refuse(app, ui::write_selected_xyz(app.document, "Move wall end",
                                               row == "fromx" ? arena::PointMember::From : arena::PointMember::To, 0,
                                               *n));
        else
            return false;
        return true;
    case ObjectKind::Point: {
        const base::json::Value* point = selected_object(app.document.arena, app.document.selection);
        if (row == "radius" && n)
            inspector::set_point_radius(app.document, *n);
        else if (row == "role")
            inspector::set_point_role(app.document, value);
        else if (axis >= 0 && n && point) {
            // The writer takes a whole position, so the other two axes are read first and kept:
            // z=5 on a point at (10, 20, 30) gives (10, 20, 5). A point without a readable Pos
            // starts from zeros.
            const auto pos = ::arena::json::xyz_field(*point, "Pos").value_or(::arena::V3 {});
            arena::Vec3 moved {pos.x, pos.y, pos.z};
            (axis == 0 ? moved.x : axis == 1 ? moved.y : moved.z) = *n;
            refuse(app, inspector::set_point_position(app.document, moved));
        } else
            return false;
        return true;
    }
    case ObjectKind::Path:
        // Takes no value, so "removelast" works without an equals sign.
        if (row != "removelast")
            return false;
        inspector::remove_last_point(app.document);
        return true;
    case ObjectKind::Bomb: {
        std::vector<bomb_panel::BombEdit> edits;
        if (row == "timer" && n)
            edits.push_back(bomb_panel::timer_edit(*n));
        else if (row == "plantat" && n)
            edits.push_back(bomb_panel::plant_at_edit(*n));
        else if (row == "site" && (value == "A" || value == "B"))
            edits.push_back(bomb_panel::Set {arena::BombField::Site, base::json::Value(std::string(value))});
        else
            return false;
        bomb_panel::apply_edits(app::PropertiesWiring(app).tab(), edits);
        return true;
    }
    case ObjectKind::Prop:
        return change_prop_row(app, row, value, n);
    case ObjectKind::Target:
        return change_target_row(app, row, value, n);
    default:
        return false;
    }
}

} // namespace

bool step_arena(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream&)
{
    // The lambda owns a copy of the path, because the argument is a view that may be gone while
    // the thread still reads. It doesn't touch app: result and failure both travel in the returned
    // ArenaRead. If an earlier read is still running and held here, the assignment waits for it,
    // since letting go of a std::async future blocks until its task ends.
    app.scripted.arena_read = std::async(std::launch::async, [path = std::string(argument)] {
        app::Scripted::ArenaRead read;
        read.path = path;
        auto text = base::read_file(std::filesystem::path(path), arena_file_limit);
        if (!text) {
            read.failure = "cannot be read";
            return read;
        }
        // Read as an arena's text is read wherever it enters, so that a text the step refuses is refused in the same
        // words, the limit it met named, before anything is made of it.
        auto value = ::arena::read_arena_value(*text);
        if (!value) {
            read.failure = "doesn't read: " + value.error();
            return read;
        }
        // Must come before the next line, which moves the value away.
        std::vector<arena::WrongType> wrong = arena::wrong_types(value->value, value->too_large_numbers);
        read.arena = prepare_arena(std::move(value->value), std::move(wrong));
        return read;
    });
    return true;
}

bool step_pick(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    const auto comma = argument.find(',');
    const std::optional<ObjectKind> kind = kind_by_layer(argument.substr(0, comma));
    // Without a comma the index is 0, so "pick:bomb" selects the first bomb. A text after the
    // comma that is no number leaves the index empty and selects nothing.
    const std::optional<double> index =
        comma == std::string_view::npos ? std::optional<double>(0) : number(argument.substr(comma + 1));
    // Negative numbers are ruled out before the cast, as converting one to an unsigned type is
    // undefined. A fraction is cut off, so 1.7 selects index 1.
    if (kind && index && *index >= 0 && static_cast<std::size_t>(*index) < objects_of_kind(app.document.arena, *kind).size()) {
        select(app.document, static_cast<std::size_t>(*index), *kind);
        return true;
    }
    out << "script: pick:" << argument << " names nothing\n";
    return true;
}

bool step_prop(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    const auto equals = argument.find('=');
    const std::string_view row = argument.substr(0, equals);
    // Splits at the first equals sign, so the value may hold more of them. The missing sign needs
    // its own case: npos + 1 wraps to 0 and would make the whole argument the value.
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : argument.substr(equals + 1);
    // The order matters: change_row and its helpers run only once an object is known to be
    // selected.
    if (!selected_object(app.document.arena, app.document.selection) || !change_row(app, row, value))
        out << "script: prop:" << argument << " is no row of the selection\n";
    return true;
}

} // namespace editor::debug
