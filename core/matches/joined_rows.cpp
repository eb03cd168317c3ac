#include "core/matches/joined_rows.h"

#include "core/matches/library.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

using matches::join::JoinedList;
using matches::join::ListRow;

// The last eight bytes of an id, or its length and its bytes when it is shorter.
std::uint64_t id_head(std::string_view id)
{
    std::uint64_t head = 0;
    if (id.size() >= sizeof head) {
        std::memcpy(&head, id.data() + id.size() - sizeof head, sizeof head);
        return head;
    }
    std::memcpy(&head, id.data(), id.size());
    return ~(head ^ (static_cast<std::uint64_t>(id.size()) << 56));
}

// An entry the log named since the rows were joined, as pages see it now; none when it is no longer in the library.
struct Changed {
    std::string id;
    std::optional<matches::Entry> now;
};

matches::JoinedRows whole_join(std::uint64_t revision, std::vector<matches::Entry> entries,
                               std::vector<matches::join::PlayedMatch> played)
{
    matches::JoinedRows joined;
    joined.revision = revision;
    joined.played = played;
    joined.entries = entries.size();
    joined.taken = entries.size();
    joined.next_order = played.size() + entries.size();
    joined.rows = matches::join::joined_list(
        matches::join::join_matches(std::move(entries), std::move(played), &joined.order));
    return joined;
}

// The rows of `kept` mended for the changed entries, the others staying at their addresses and in their order; none
// when a change may pair or unpair a reported match (the pairing of every other row may follow from it), or when the
// rows do not hold the library's entries as the log says they should.
std::optional<matches::JoinedRows> mended(const matches::JoinedRows& kept, std::uint64_t revision,
                                         std::vector<Changed> changes, std::size_t entries_now)
{
    const JoinedList& list = *kept.rows;
    if (list.blocks.size() >= matches::most_joined_blocks)
        return std::nullopt;
    // Each changed entry's row as joined, found in one pass that looks at the last bytes of each row's id (a match
    // id's are its digest's, nearly always its own) before the whole id, rather than hashing every id of the list.
    std::unordered_multimap<std::uint64_t, std::size_t> wanted;
    wanted.reserve(changes.size());
    std::vector<std::uint64_t> heads;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        heads.push_back(id_head(changes[k].id));
        wanted.emplace(heads.back(), k);
    }
    std::vector<std::optional<std::size_t>> was(changes.size());
    for (std::size_t at = 0; at < list.rows.size(); ++at) {
        const ListRow& row = *list.rows[at];
        if (!row.entry)
            continue;
        const std::uint64_t head = id_head(row.entry->id);
        if (heads.size() <= 4 && std::find(heads.begin(), heads.end(), head) == heads.end())
            continue;
        auto [first, last] = wanted.equal_range(head);
        for (auto found = first; found != last; ++found) {
            if (changes[found->second].id != row.entry->id)
                continue;
            if (was[found->second])
                return std::nullopt; // two entries of one id: the log cannot tell which one changed
            was[found->second] = at;
        }
    }

    // What becomes of each changed entry's row: made again in its place, or taken out and put where it now sorts.
    auto block = std::make_shared<std::vector<ListRow>>();
    block->reserve(changes.size());
    struct Replace {
        std::size_t at;
        std::size_t made;
    };
    struct Insert {
        std::size_t made;
        std::uint64_t order;
    };
    std::vector<Replace> replaced;
    std::vector<std::size_t> removed;
    std::vector<Insert> inserted;
    std::uint64_t next_order = kept.next_order;
    std::size_t entries = kept.entries;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        const ListRow* before = was[k] ? list.rows[*was[k]] : nullptr;
        std::optional<matches::Entry>& now = changes[k].now;
        if (before && now && matches::join::pairs_alike(*before->entry, *now)) {
            replaced.push_back({*was[k], block->size()});
            block->push_back(ListRow{std::move(now), before->played});
            continue;
        }
        if (before && (before->played || matches::join::may_pair(*before->entry, kept.played)))
            return std::nullopt;
        if (now && matches::join::may_pair(*now, kept.played))
            return std::nullopt;
        std::uint64_t order = next_order;
        if (before) {
            removed.push_back(*was[k]);
            order = kept.order[*was[k]];
            --entries;
        }
        if (now) {
            if (!before)
                ++next_order;
            inserted.push_back({block->size(), order});
            block->push_back(ListRow{std::move(now), std::nullopt});
            ++entries;
        }
    }
    // An entry added or removed unnoted, or two of one id: the rows would not be the library's.
    if (entries != entries_now)
        return std::nullopt;

    matches::JoinedRows out;
    out.revision = revision;
    out.played = kept.played;
    out.entries = entries;
    out.taken = changes.size();
    out.next_order = next_order;
    auto rows = std::make_shared<JoinedList>();
    std::vector<const ListRow*> staying = list.rows;
    for (const Replace& r : replaced)
        staying[r.at] = &(*block)[r.made];
    std::vector<std::uint64_t> staying_order = kept.order;
    if (!removed.empty()) {
        std::vector<bool> out_of(staying.size(), false);
        for (std::size_t at : removed)
            out_of[at] = true;
        std::size_t to = 0;
        for (std::size_t at = 0; at < staying.size(); ++at) {
            if (out_of[at])
                continue;
            staying[to] = staying[at];
            staying_order[to] = staying_order[at];
            ++to;
        }
        staying.resize(to);
        staying_order.resize(to);
    }
    // The rows put anew in their places among the others, in one pass.
    auto before = [&](const ListRow* a, std::uint64_t a_order, const ListRow* b, std::uint64_t b_order) {
        return matches::join::comes_before(matches::join::row_time(*a), a_order, matches::join::row_time(*b),
                                           b_order);
    };
    std::sort(inserted.begin(), inserted.end(), [&](const Insert& a, const Insert& b) {
        return before(&(*block)[a.made], a.order, &(*block)[b.made], b.order);
    });
    rows->rows.reserve(staying.size() + inserted.size());
    out.order.reserve(staying.size() + inserted.size());
    std::size_t from = 0;
    for (const Insert& insert : inserted) {
        const ListRow* row = &(*block)[insert.made];
        // Binary search for the first staying row that comes after this one, from where the last one went.
        auto first = staying.begin() + static_cast<std::ptrdiff_t>(from);
        std::size_t lo = from, hi = staying.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (before(staying[mid], staying_order[mid], row, insert.order))
                lo = mid + 1;
            else
                hi = mid;
        }
        rows->rows.insert(rows->rows.end(), first, staying.begin() + static_cast<std::ptrdiff_t>(lo));
        out.order.insert(out.order.end(), staying_order.begin() + static_cast<std::ptrdiff_t>(from),
                         staying_order.begin() + static_cast<std::ptrdiff_t>(lo));
        rows->rows.push_back(row);
        out.order.push_back(insert.order);
        from = lo;
    }
    rows->rows.insert(rows->rows.end(), staying.begin() + static_cast<std::ptrdiff_t>(from), staying.end());
    out.order.insert(out.order.end(), staying_order.begin() + static_cast<std::ptrdiff_t>(from), staying_order.end());
    rows->blocks = list.blocks;
    if (!block->empty())
        rows->blocks.push_back(std::move(block));
    out.rows = std::move(rows);
    return out;
}

} // namespace

std::shared_ptr<const matches::join::JoinedList> matches::joined_rows(Library& library,
                                                                     std::vector<join::PlayedMatch> played)
{
    std::shared_ptr<const JoinedRows> kept = *library.joined_rows.lock();
    if (kept && kept->played != played)
        kept.reset();
    std::uint64_t revision = 0;
    std::vector<Entry> entries;
    std::optional<std::vector<Changed>> changes;
    std::size_t entries_now = 0;
    {
        auto guard = lock_library(library);
        revision = guard->revision;
        if (kept && kept->revision == revision)
            return kept->rows;
        if (kept && kept->revision < revision) {
            if (auto ids = guard->entry_log.since(kept->revision)) {
                changes.emplace();
                changes->reserve(ids->size());
                for (std::string& id : *ids) {
                    const Entry* entry = find_entry(*guard, id);
                    changes->push_back(
                        {std::move(id), entry ? std::optional<Entry>(row_entry_of(*entry, guard->player))
                                              : std::nullopt});
                }
                entries_now = guard->index.matches.size();
            }
        }
        if (!changes)
            entries = row_entries(guard);
    }
    std::optional<JoinedRows> made;
    if (changes)
        made = mended(*kept, revision, std::move(*changes), entries_now);
    if (!made) {
        if (changes) {
            // The changes could not be followed: the library is taken whole after all.
            auto guard = lock_library(library);
            revision = guard->revision;
            entries = row_entries(guard);
        }
        made = whole_join(revision, std::move(entries), std::move(played));
    }
    auto joined = std::make_shared<const JoinedRows>(std::move(*made));
    std::shared_ptr<const join::JoinedList> rows = joined->rows;
    std::shared_ptr<const JoinedRows> before;
    {
        auto slot = library.joined_rows.lock();
        // Rows joined at a later revision by a visit that ran beside this one stay: this visit's are the older.
        if (!*slot || (*slot)->revision <= joined->revision) {
            before = std::move(*slot);
            *slot = std::move(joined);
        }
    }
    // The rows let go may be the last hold on a library's worth of entries: freed here, outside the lock.
    before.reset();
    return rows;
}
