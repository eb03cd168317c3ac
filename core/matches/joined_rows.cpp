#include "core/matches/joined_rows.h"

#include "core/matches/library.h"

#include <utility>

std::shared_ptr<const std::vector<matches::join::ListRow>> matches::joined_rows(Library& library,
                                                                               std::vector<join::PlayedMatch> played)
{
    std::shared_ptr<const JoinedRows> kept = *library.joined_rows.lock();
    std::uint64_t revision = 0;
    std::vector<Entry> entries;
    {
        auto guard = lock_library(library);
        revision = guard->revision;
        if (kept && kept->revision == revision && kept->played == played)
            return kept->rows;
        entries = entry_views(guard);
    }
    auto joined = std::make_shared<JoinedRows>();
    joined->revision = revision;
    joined->played = played;
    joined->rows = std::make_shared<const std::vector<join::ListRow>>(
        join::join_matches(std::move(entries), std::move(played)));
    std::shared_ptr<const std::vector<join::ListRow>> rows = joined->rows;
    std::shared_ptr<const JoinedRows> before;
    {
        auto slot = library.joined_rows.lock();
        // Rows joined at a later revision by a visit that ran beside this one stay: this visit's are the older.
        if (!*slot || (*slot)->revision <= revision) {
            before = std::move(*slot);
            *slot = std::move(joined);
        }
    }
    // The rows let go may be the last hold on a library's worth of entries: freed here, outside the lock.
    before.reset();
    return rows;
}
