/*
 * Gives every element of the id collections a usable "Id" of its own, and every variant one that
 * is unique within its bot. The full reconcile_ids first scans and notes what needs an id, then
 * gathers the texts that new ids must avoid, and only then writes. The overload with written bots
 * checks whether the ids touched by an edit still hold, and if so looks only at the variants of
 * those bots; otherwise it falls back to the full pass. Both return whether they wrote anything,
 * and the first holder of an id keeps it.
 */
#include "tolvo-editor/document/ids.h"

#include "tolvo-editor/document/collections.h"
#include "tolvo-editor/document/members.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

namespace editor::arena {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

// A position instead of a pointer, since the scan reads the arena as const and the write looks the
// element up again through array_at_path_mut.
struct Fix {
    std::size_t collection = 0;
    std::size_t index = 0;
};

// The text of a non-empty string "Id"; empty otherwise (also for values that are not objects).
std::string_view usable_id(const Value& element)
{
    const auto* object = element.get_if<Object>();
    if (!object)
        return {};
    const Value* id = object->find("Id");
    const auto* text = id ? id->get_if<std::string>() : nullptr;
    return text ? std::string_view(*text) : std::string_view();
}

void take_text(const Value* value, std::set<std::string, std::less<>>& taken)
{
    if (!value)
        return;
    if (const auto* text = value->get_if<std::string>(); text && !text->empty())
        taken.insert(*text);
}

// Variant ids are compared only within one bot, so two bots may both hold a "v1".
bool reconcile_variants(Value& bot)
{
    auto* object = bot.get_if<Object>();
    Value* variants_value = object ? object->find("Variants") : nullptr;
    auto* variants = variants_value ? variants_value->get_if<Array>() : nullptr;
    if (!variants)
        return false;
    std::set<std::string, std::less<>> seen;
    std::vector<std::size_t> fixes;
    for (std::size_t i = 0; i < variants->size(); ++i) {
        std::string_view id = usable_id((*variants)[i]);
        // An empty id is tested first and so never enters `seen`; a failed insert means that an
        // earlier variant holds the id already.
        if (!id.empty() && seen.insert(std::string(id)).second)
            continue;
        fixes.push_back(i);
    }
    if (fixes.empty())
        return false;
    // Numbering goes on from the highest number in use and does not fill gaps: ids "v1", "v1",
    // "v4" and a missing one leave "v1" and "v4" in `seen`, and the second and fourth variants
    // become "v5" and "v6".
    std::uint64_t counter = 0;
    for (const auto& id : seen)
        counter = std::max(counter, id_number(id, "v").value_or(0));
    for (std::size_t index : fixes) {
        std::string id;
        // The counter starts at the highest number, so the first try is normally free. The loop
        // matters when the unsigned counter wraps past its maximum to 0 and meets small numbers
        // already in use.
        do
            id = "v" + std::to_string(++counter);
        while (seen.contains(id));
        seen.insert(id);
        set_id((*variants)[index], id);
    }
    return true;
}

} // namespace

bool reconcile_ids(Value& arena)
{
    // One set serves all collections, so an id may not recur even between two of them. The arena's
    // own id goes in first: an element that shares it is renumbered, and the arena keeps its id.
    std::set<std::string, std::less<>> taken;
    take_text(::arena::json::field(arena, "Id"), taken);

    std::vector<Fix> fixes;
    for (std::size_t c = 0; c < id_collections.size(); ++c) {
        auto elements = ::arena::json::array_at_path(arena, id_collections[c].path);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            std::string_view id = usable_id(elements[i]);
            if (!id.empty() && taken.insert(std::string(id)).second)
                continue;
            fixes.push_back({ c, i });
        }
    }

    bool wrote = false;
    // References are gathered only now, after the scan: put into `taken` earlier, they would make
    // the very elements they name look like duplicates. They are needed so that a new id does not
    // match a reference whose object is gone, which would tie the new object to it.
    if (!fixes.empty()) {
        for (const Value& bot : ::arena::json::array_field(arena, "Bots")) {
            const Value* release = ::arena::json::field(bot, "Release");
            if (!release)
                continue;
            for (std::string_view member : { "Zone", "Point", "Bot" })
                take_text(::arena::json::field(*release, member), taken);
        }
        if (const Value* events = ::arena::json::field(arena, "Events")) {
            std::vector<std::string> referenced;
            strings_in(*events, referenced);
            taken.insert(referenced.begin(), referenced.end());
        }
        // Counters are kept by prefix, so collections with the same prefix share one. Ids found
        // only in references raise them too.
        std::map<std::string_view, std::uint64_t> counters;
        for (const auto& text : taken)
            for (const auto& collection : id_collections)
                if (auto n = id_number(text, collection.prefix))
                    counters[collection.prefix] = std::max(counters[collection.prefix], *n);
        for (const Fix& fix : fixes) {
            std::string_view prefix = id_collections[fix.collection].prefix;
            std::uint64_t& counter = counters[prefix];
            std::string id;
            do
                id = std::string(prefix) + std::to_string(++counter);
            while (taken.contains(id));
            taken.insert(id);
            Array* elements = array_at_path_mut(arena, id_collections[fix.collection].path);
            if (elements && fix.index < elements->size())
                set_id((*elements)[fix.index], id);
            wrote = true;
        }
    }

    if (Array* bots = array_at_path_mut(arena, "Bots"))
        for (Value& bot : *bots)
            wrote = reconcile_variants(bot) || wrote;
    // The call stands before `|| wrote` so that it runs for every bot; the other way round, the
    // first change would end the repairs.
    return wrote;
}

namespace {

// Whether the ids that an edit of the bots `written` (and of anything outside the bots) may have changed are usable
// and held once: the arena's, those of every element outside the bots and those of the written bots, among
// themselves and against every bot not written. The bots not written are unique among themselves already.
bool changed_ids_hold(const Value& arena, std::span<const std::size_t> written)
{
    const auto bots = ::arena::json::array_at_path(arena, "Bots");
    // Views into the arena's own strings are enough here, as nothing is written while the set
    // lives.
    std::unordered_set<std::string_view> looked;
    if (const Value* id = ::arena::json::field(arena, "Id"))
        if (const auto* text = id->get_if<std::string>(); text && !text->empty())
            looked.insert(*text);
    const auto look = [&](const Value& element) {
        const std::string_view id = usable_id(element);
        return !id.empty() && looked.insert(id).second;
    };
    for (const auto& collection : id_collections) {
        if (std::string_view(collection.path) == "Bots")
            continue;
        for (const Value& element : ::arena::json::array_at_path(arena, collection.path))
            if (!look(element))
                return false;
    }
    // An index listed twice fails on its second look, and one past the end fails at once; both
    // lead the caller to the full pass.
    for (std::size_t i : written)
        if (i >= bots.size() || !look(bots[i]))
            return false;
    // Walks the bots and the sorted `written` side by side: with {1, 3} of five bots, 1 and 3 are
    // skipped as already looked at, and 0, 2 and 4 are compared.
    std::size_t next_written = 0;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        if (next_written < written.size() && written[next_written] == i) {
            ++next_written;
            continue;
        }
        const std::string_view id = usable_id(bots[i]);
        if (id.empty() || looked.contains(id))
            return false;
    }
    return true;
}

} // namespace

bool reconcile_ids(Value& arena, std::span<const std::size_t> written_bots, std::size_t* bots_reconciled)
{
    Array* bots = array_at_path_mut(arena, "Bots");
    // The order is tested first because changed_ids_hold relies on it to skip the written bots.
    if (!std::is_sorted(written_bots.begin(), written_bots.end()) || !changed_ids_hold(arena, written_bots)) {
        // The count is added to, not set, so the caller chooses its start; the full pass counts
        // every bot.
        if (bots_reconciled && bots)
            *bots_reconciled += bots->size();
        return reconcile_ids(arena);
    }
    bool wrote = false;
    for (std::size_t i : written_bots) {
        // Each index is known to lie within the array, and `bots` to be non-null, because
        // changed_ids_hold has looked at every written bot.
        wrote = reconcile_variants((*bots)[i]) || wrote;
        if (bots_reconciled)
            ++*bots_reconciled;
    }
    return wrote;
}

// An "Id" of any type is overwritten where it stands. When there is none, the members are rebuilt
// with the new one in front, which moves the old members out of the object. A value that is not an
// object is left alone.
void set_id(Value& value, std::string_view id)
{
    auto* object = value.get_if<Object>();
    if (!object)
        return;
    if (Value* existing = object->find("Id")) {
        *existing = id;
        return;
    }
    std::vector<Object::Member> members;
    members.reserve(object->size() + 1);
    members.emplace_back("Id", id);
    for (auto& member : *object)
        members.push_back(std::move(member));
    *object = Object(std::move(members));
}

// With prefix "v", "v12" gives 12 and "v007" gives 7, while "v" and "v1x" give nothing.
std::optional<std::uint64_t> id_number(std::string_view id, std::string_view prefix)
{
    if (!id.starts_with(prefix) || id.size() == prefix.size())
        return std::nullopt;
    std::uint64_t n = 0;
    for (char c : id.substr(prefix.size())) {
        if (c < '0' || c > '9')
            return std::nullopt;
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, as the unsigned product would wrap unnoticed. With n at
        // 1844674407370955161 a digit of 5 still fits, giving the 64-bit maximum, and a 6 is
        // refused.
        if (n > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return std::nullopt;
        n = n * 10 + digit;
    }
    return n;
}

// Goes down through arrays and objects and appends to `out` without clearing it or dropping
// repeats. Member names are not collected, only values.
void strings_in(const Value& value, std::vector<std::string>& out)
{
    if (const auto* text = value.get_if<std::string>()) {
        if (!text->empty())
            out.push_back(*text);
    } else if (const auto* array = value.get_if<Array>()) {
        for (const Value& element : *array)
            strings_in(element, out);
    } else if (const auto* object = value.get_if<Object>()) {
        for (const auto& [name, member] : *object)
            strings_in(member, out);
    }
}

} // namespace editor::arena
