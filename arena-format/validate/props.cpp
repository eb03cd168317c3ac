/*
 * Checks each prop by itself, then the arena's props as a set, and appends the texts to the shared
 * findings. Problems are tested on every run; the remarks follow only when the record collects
 * warnings. An absent kind counts as Normal throughout, and the number of bots decides whether the
 * remarks about bots and their plans apply.
 */
#include "arena-format/validate/props.h"

#include "arena-format/props/models.h"
#include "arena-format/text/message_number.h"
#include "base/white_space.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace {

using namespace arena;

constexpr double largest_scale = 16;

// Infinity passes the comparison with 0, so the finite test is what refuses it.
bool is_positive(double value)
{
    return std::isfinite(value) && value > 0;
}

// The optional members a kind makes use of. A member that is given but not marked here earns a
// warning, not a problem.
struct Uses {
    bool t1 = false;
    bool t2 = false;
    bool force = false;
};

// For example, a Break prop uses T1 alone, so T2 or Force on it is remarked on.
Uses uses_of(PropKind kind)
{
    switch (kind) {
    case PropKind::Normal:
        return {};
    case PropKind::Bhop:
        return { true, true, false };
    case PropKind::Launch:
        return { false, false, true };
    case PropKind::Break:
        return { true, false, false };
    }
    return {};
}

void check_prop(const Prop& prop, std::size_t bots, validate::Findings& findings)
{
    std::string label = fmt::format("prop {}", prop.id);
    auto problem = [&](std::string_view text) { findings.problem(fmt::format("{}: {}", label, text)); };
    auto warning = [&](std::string_view text) { findings.warning(fmt::format("{}: {}", label, text)); };
    PropKind kind = prop.kind.value_or(PropKind::Normal);
    bool builtin = props::builtin_model(prop.model).has_value();

    // A built-in name or a model path will do. `builtin` is kept because the remarks on Size and
    // on bots depend on it too.
    if (base::is_blank(prop.model) || (!builtin && !props::is_model_path(prop.model)))
        problem(fmt::format("Model is one of {} or a model path (models/.../x.vmdl), got '{}'",
            fmt::join(props::builtin_models, ", "), prop.model));
    // Written as !(x > 0) so that NaN, which fails every ordered comparison, is refused; infinity
    // fails the upper bound. Exactly 16 passes.
    if (prop.scale && (!(*prop.scale > 0) || *prop.scale > largest_scale))
        problem(fmt::format("Scale is > 0 and at most {}", text::message_number(largest_scale)));
    if (prop.size && (!is_positive(prop.size->x) || !is_positive(prop.size->y) || !is_positive(prop.size->z)))
        problem("Size X, Y and Z must be > 0");
    if (prop.yaw && !std::isfinite(*prop.yaw))
        problem("Yaw must be a number");
    // T1 may be 0, while T2 must be above it.
    if (prop.t1 && (!std::isfinite(*prop.t1) || *prop.t1 < 0))
        problem("T1 can't be negative");
    if (prop.t2 && !is_positive(*prop.t2))
        problem("T2 must be > 0");
    if (prop.color && !props::is_colour(*prop.color))
        problem(fmt::format("Color is #RRGGBB (got '{}')", *prop.color));
    if (kind == PropKind::Launch && !prop.force)
        problem("a Launch prop needs Force { H, V }");
    if (prop.force && (!std::isfinite(prop.force->h) || !std::isfinite(prop.force->v)))
        problem("Force H and V must be numbers");

    // Nothing below adds a problem, so a record of problems only can stop here.
    if (!findings.collects_warnings())
        return;
    Uses uses = uses_of(kind);
    std::string_view kind_name = enum_name(kind);
    if (prop.t1 && !uses.t1)
        warning(fmt::format("a {} prop doesn't use T1", kind_name));
    if (prop.t2 && !uses.t2)
        warning(fmt::format("a {} prop doesn't use T2", kind_name));
    if (prop.force && !uses.force)
        warning(fmt::format("a {} prop doesn't use Force", kind_name));
    if (kind == PropKind::Launch && prop.force && prop.force->h == 0 && prop.force->v == 0)
        warning("Force 0, 0 stops the player dead");
    if (builtin && prop.size)
        warning(fmt::format("Size is for map models; a {} uses its listed bounds", prop.model));
    if (bots > 0 && !builtin && !prop.size)
        warning("the editor's movement, sight and bot plans don't see this map model (give it a Size); the game "
                "collides with the real model");
    if (bots > 0 && prop.model == "Cylinder")
        warning("the editor's movement, sight and bot plans use a box for this cylinder; the game collides with the "
                "real model");
}

} // namespace

void arena::validate::check_props(const Arena& arena, Findings& findings)
{
    std::size_t bots = arena.bots ? arena.bots->size() : 0;
    bool behaves = false;
    if (arena.props) {
        for (const Prop& prop : *arena.props) {
            check_prop(prop, bots, findings);
            PropKind kind = prop.kind.value_or(PropKind::Normal);
            // One such prop is enough: the remark is made once for the arena, not for each prop.
            behaves = behaves || kind == PropKind::Bhop || kind == PropKind::Launch || kind == PropKind::Break;
        }
    }
    if (!findings.collects_warnings())
        return;
    if (bots > 0 && behaves)
        findings.warning("props that fade, launch or break are for arenas without bots (KZ); this arena has bots");
    // A ranking may leave `ranked` out, so its presence is tested before it is read.
    if (arena.ranking && bots == 0 && arena.ranking->ranked
        && (*arena.ranking->ranked == RankedKind::aim || *arena.ranking->ranked == RankedKind::awp))
        findings.warning(
            fmt::format("Ranked {} without bots: ranks by hits per second; no Elo", enum_name(*arena.ranking->ranked)));
}
