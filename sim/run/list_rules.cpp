/*
 * Turns event rows into trace labels and zone or wall hits into event occurrences, appending to
 * the caller's list in input order.
 */
#include "sim/run/list_rules.h"

#include "arena-format/events/keys.h"

namespace sim::run {

void row_labels(std::span<const arena::EventRow> rows, std::vector<std::string>& labels)
{
    // Numbering starts at 0 for each call, so a label's index matches its row only when the list
    // was empty before.
    for (std::size_t n = 0; n < rows.size(); ++n)
        labels.push_back(arena::events::key(rows[n], n));
}

void crossing_events(std::span<const pacing::ZoneHit> hits, std::vector<events::Occurrence>& out)
{
    for (const pacing::ZoneHit& hit : hits) {
        events::Occurrence event;
        switch (hit.what) {
        case pacing::HitWhat::Entered:
            event.kind = arena::EventKind::ZoneEntered;
            event.zone = hit.id;
            break;
        case pacing::HitWhat::Left:
            event.kind = arena::EventKind::ZoneLeft;
            event.zone = hit.id;
            break;
        case pacing::HitWhat::Crossed:
            event.kind = arena::EventKind::WallCrossed;
            event.wall = hit.id;
            break;
        }
        out.push_back(std::move(event));
    }
}

} // namespace sim::run
