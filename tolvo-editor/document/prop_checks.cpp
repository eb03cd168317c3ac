/*
 * Turns what is wrong with the objects of "Props" into problem entries, appended to the caller's
 * list. check_props makes a PropCheck for a prop, which carries the prop, its label and the list,
 * and hands it first to check_shape and then, once the kind reads, to check_kind_members. Both
 * report through PropCheck::add, so one prop can gather several entries, in the order the tests
 * stand. The Ids of props with a behaviour are kept past the loop, for a single warning about the
 * arena as a whole.
 */
#include "tolvo-editor/document/prop_checks.h"

#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/member_reads.h"
#include "arena-format/props/models.h"
#include "arena-format/json/access.h"

#include <fmt/format.h>

#include <array>
#include <set>
#include <string>
#include <string_view>

namespace editor::props_panel {

namespace {

using base::json::Value;
using validate::ProblemSeverity;
namespace json = ::arena::json;

// Indexed by the number of a PropKind, so the names must stay in the enum's order.
constexpr std::array<std::string_view, 4> kind_names = {"Normal", "Bhop", "Launch", "Break"};

// Has to agree with `uses` in prop_edits.cpp: that one decides what a change of kind removes, this
// one what is reported as unused.
bool kind_uses(::arena::PropKind kind, std::string_view member)
{
    switch (kind) {
    case ::arena::PropKind::Normal:
        return false;
    case ::arena::PropKind::Bhop:
        return member == "T1" || member == "T2";
    case ::arena::PropKind::Launch:
        return member == "Force";
    case ::arena::PropKind::Break:
        return member == "T1";
    }
    return false;
}

// A missing member (null) and one of another type both fail. Three types are tried because a whole
// number may be held as an integer, not a double.
bool is_number(const Value* value)
{
    return value && (value->is<double>() || value->is<std::uint64_t>() || value->is<std::int64_t>());
}

// Holds references and views, so it must not outlive the prop or the list; check_props makes a new
// one in each turn of its loop.
class PropCheck {
public:
    // label_ is built from name_ and id_ and must stay declared after them, as members are
    // initialised in declaration order. A prop "pr3" without a Name is called "Prop pr3".
    PropCheck(const Value& prop, std::vector<validate::ProblemEntry>& problems)
        : prop_(prop)
        , problems_(problems)
        , id_(json::str_field(prop, "Id"))
        , name_(json::str_field(prop, "Name"))
        , label_(name_.empty() ? fmt::format("Prop {}", id_) : labels::one_line(name_))
    {
    }

    void add(ProblemSeverity severity, std::string_view code, std::string message)
    {
        // An empty id_ is passed on as no object at all, so the entry doesn't name an object
        // called "".
        problems_.push_back(validate::problem_entry(
            severity, code, id_.empty() ? std::nullopt : std::optional<std::string_view>(id_), std::move(message)));
    }

    const Value& prop_;
    std::vector<validate::ProblemEntry>& problems_;
    std::string_view id_;
    std::string_view name_;
    std::string label_;
};

// Steps 2 to 8: what every prop is checked for before its kind.
void check_shape(PropCheck& c, bool bots)
{
    const std::string_view model = json::str_field(c.prop_, "Model");
    const auto listed = ::arena::props::builtin_model(model);
    const bool map_model = ::arena::props::is_model_path(model);
    const bool has_size = arena::has_member(c.prop_, "Size");
    if (!listed && !map_model)
        c.add(ProblemSeverity::Error, "prop_model",
              fmt::format("{}: \"{}\" is neither a listed model (Cube, Crate …) nor a lower-case models/…/x.vmdl path.",
                          c.label_, model));
    // Left out with bots, where the prop_collision_differs warning below covers the missing Size.
    if (map_model && !has_size && json::enabled_of(c.prop_) && !bots)
        c.add(ProblemSeverity::Note, "prop_map_model",
              fmt::format("{}: without a Size the editor doesn't know a map model's shape, so it isn't solid for "
                          "movement and sight here (in game it is).",
                          c.label_));
    // Gives one entry at most: a listed model with a bad Size gets the error, not the warning as
    // well.
    if (has_size) {
        if (!json::size_of(c.prop_))
            c.add(ProblemSeverity::Error, "prop_size", fmt::format("{}: Size X, Y and Z must be > 0.", c.label_));
        else if (listed)
            c.add(ProblemSeverity::Warning, "prop_size_unused",
                  fmt::format("{}: a listed model uses its own bounds; Size is ignored.", c.label_));
    }
    // Takes the label, then the clause. fmt::runtime leaves the format check to the call, so a
    // wrong number of placeholders would show only when such a warning is made.
    constexpr std::string_view differs = "{}: the editor's movement, sight and bot plans {}; the game collides with the "
                                         "real model.";
    if (bots && model == "Cylinder")
        c.add(ProblemSeverity::Warning, "prop_collision_differs",
              fmt::format(fmt::runtime(differs), c.label_, "use a box for this cylinder"));
    else if (bots && map_model && !has_size)
        c.add(ProblemSeverity::Warning, "prop_collision_differs",
              fmt::format(fmt::runtime(differs), c.label_, "don't see this map model (give it a Size)"));
    if (!json::xyz_field(c.prop_, "Pos"))
        c.add(ProblemSeverity::Error, "prop_pos", fmt::format("{} has no position.", c.label_));
    const double scale = json::scale_of(c.prop_);
    // The negated test also catches NaN, for which `scale <= 0` would be false. 16 passes; 0 and
    // 16.5 don't.
    if (!(scale > 0) || scale > 16)
        c.add(ProblemSeverity::Error, "prop_scale",
              fmt::format("{}: Scale must be above 0 and at most {}.", c.label_, 16));
    if (const Value* colour = json::field(c.prop_, "Color")) {
        const auto* text = colour->get_if<std::string>();
        if (!text || !::arena::props::is_colour(*text))
            c.add(ProblemSeverity::Error, "prop_color", fmt::format("{}: Color must be #RRGGBB.", c.label_));
    }
}

// Steps 10 to 13: the members of the prop's kind.
void check_kind_members(PropCheck& c, ::arena::PropKind kind)
{
    // T1 and T2 are tested whatever the kind: a Normal prop with T1 = -1 gets prop_t1 here and
    // prop_unused below. T1 may be 0, T2 may not.
    if (auto t1 = json::number_field(c.prop_, "T1"); t1 && *t1 < 0)
        c.add(ProblemSeverity::Error, "prop_t1", fmt::format("{}: T1 can't be negative.", c.label_));
    if (auto t2 = json::number_field(c.prop_, "T2"); t2 && !(*t2 > 0))
        c.add(ProblemSeverity::Error, "prop_t2", fmt::format("{}: T2 must be above 0.", c.label_));
    if (kind == ::arena::PropKind::Launch) {
        const Value* force = json::field(c.prop_, "Force");
        const Value* h = force ? json::field(*force, "H") : nullptr;
        const Value* v = force ? json::field(*force, "V") : nullptr;
        // is_number must pass for both parts before number_field is dereferenced. H 0 with V 0
        // gives the warning, H 0 without V the error, H 0 with V 400 nothing.
        if (!force)
            c.add(ProblemSeverity::Error, "prop_force",
                  fmt::format("{}: a Launch prop needs a Force (H along its yaw, V up).", c.label_));
        else if (is_number(h) && is_number(v) && *json::number_field(*force, "H") == 0 &&
                 *json::number_field(*force, "V") == 0)
            c.add(ProblemSeverity::Warning, "prop_force_zero",
                  fmt::format("{}: a Force of 0, 0 stops the player dead.", c.label_));
        else if (!is_number(h) || !is_number(v))
            c.add(ProblemSeverity::Error, "prop_force", fmt::format("{}: Force needs both H and V.", c.label_));
    }
    for (std::string_view member : {"T1", "T2", "Force"})
        if (arena::has_member(c.prop_, member) && !kind_uses(kind, member))
            c.add(ProblemSeverity::Warning, "prop_unused",
                  fmt::format("{}: a {} prop doesn't use {}.", c.label_, kind_names[static_cast<std::size_t>(kind)],
                              member));
}

} // namespace

void check_props(const Value& arena, std::vector<validate::ProblemEntry>& problems)
{
    const bool bots = !json::array_field(arena, "Bots").empty();
    std::set<std::string, std::less<>> seen;
    std::vector<std::string> behaviour_ids;
    for (const Value& prop : json::array_field(arena, "Props")) {
        PropCheck c(prop, problems);
        // A prop without an Id stays out of `seen`, so two of them aren't reported as duplicates
        // too. An Id used three times is reported twice, as its first holder passes.
        if (c.id_.empty())
            c.add(ProblemSeverity::Error, "prop_id", "A prop has no Id.");
        else if (!seen.emplace(c.id_).second)
            c.add(ProblemSeverity::Error, "prop_id", fmt::format("Two props are called {}: ids are unique.", c.id_));
        check_shape(c, bots);
        const auto kind = json::kind_of(prop);
        // Without a kind there is nothing to hold the members against and no index for kind_names.
        if (!kind) {
            c.add(ProblemSeverity::Error, "prop_kind", fmt::format("{}: Kind is Normal, Bhop, Launch or Break.", c.label_));
            continue;
        }
        if (*kind != ::arena::PropKind::Normal)
            behaviour_ids.emplace_back(c.id_);
        check_kind_members(c, *kind);
    }
    if (bots && !behaviour_ids.empty()) {
        // An Id gathered above may be empty, hence the test before the entry names the first prop
        // as its object.
        const std::string& first = behaviour_ids.front();
        problems.push_back(validate::problem_entry(
            ProblemSeverity::Warning, "prop_with_bots",
            first.empty() ? std::nullopt : std::optional<std::string_view>(first),
            fmt::format("Bhop, Launch and Break props are for arenas without bots ({}).",
                        fmt::join(behaviour_ids, ", "))));
    }
}

} // namespace editor::props_panel
