/*
 * Writes the overlay points as JSON text: to_json runs the object form through one Writer, and
 * write_member reaches the two mark forms for the elements of its lists.
 */
#include "replay/matches/overlay_points.h"

#include "replay/record_json.h"

using replay::detail::write_member;
using replay::detail::write_row;

void matches::write_json(base::json::Writer& out, const OverlayMark& mark)
{
    // Position is the only name an element has, so reordering changes the meaning, and an empty
    // `t` still fills its place as null.
    write_row(out, mark.x, mark.y, mark.z, mark.side, mark.of, mark.round, mark.t);
}

void matches::write_json(base::json::Writer& out, const OverlayGrenadeMark& mark)
{
    write_row(out, mark.kind, mark.x, mark.y, mark.z, mark.side, mark.of, mark.round, mark.t);
}

void matches::write_json(base::json::Writer& out, const OverlayPoints& points)
{
    out.begin_object();
    write_member(out, "map", points.map);
    write_member(out, "matches", points.matches);
    write_member(out, "skipped", points.skipped);
    write_member(out, "left_out", points.left_out);
    write_member(out, "deaths", points.deaths);
    write_member(out, "kills", points.kills);
    write_member(out, "grenades", points.grenades);
    out.end_object();
}

base::Result<std::string, base::json::WriteError> matches::to_json(const OverlayPoints& points)
{
    base::json::Writer out;
    write_json(out, points);
    return std::move(out).finish();
}
