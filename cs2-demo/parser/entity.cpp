/*
 * Numbers the property paths of a class into slots and reads an entity's values through that
 * numbering. A path whose indices are all below the dense limit is a walk down a tree of nodes;
 * any other path lives in a hash map, and both draw slot numbers from one counter. Entities of a
 * class share its numbering and its cache of resolved names, which even the const readers here
 * fill in. A dotted name thus becomes a path once, then a slot once some entity has set it, and
 * then an index into the entity's own table.
 */
#include "cs2-demo/parser/entity.h"

#include <algorithm>
#include <atomic>

const cs2_demo::parser::SlotLayout::Entry* cs2_demo::parser::SlotLayout::far(const FieldPath& path) const
{
    auto found = far_.find(path);
    return found == far_.end() ? nullptr : &found->second;
}

namespace {

// A far path's element in its map: the node's link and block, the key and entry, and the hash the map keeps.
constexpr std::uint64_t far_entry_bytes = sizeof(void*) + 16
    + sizeof(std::pair<const cs2_demo::parser::FieldPath, cs2_demo::parser::SlotLayout::Entry>) + sizeof(std::size_t);

} // namespace

// An upper bound on what one `add` can put on `bytes_`, for a caller that must know the cost
// beforehand. It sums the tree and map cases, though a single path may need only part of either.
std::uint64_t cs2_demo::parser::SlotLayout::most_add_bytes() const
{
    // A path makes at most a node for each of its indices, in a list that doubles when full; each node's children
    // table grows to at most twice the dense limit; a far path takes an element and may make the map's buckets
    // some twice as many (the next prime of its list past twice).
    std::uint64_t most = max_path_depth * 2 * dense_limit * sizeof(std::int32_t);
    if (nodes_.size() + max_path_depth > nodes_.capacity())
        most += (2 * (nodes_.size() + max_path_depth) - nodes_.capacity()) * sizeof(Node);
    return most + far_entry_bytes + (3 * far_.bucket_count() + 64) * sizeof(void*);
}

// Gives the path's entry, numbering it on the first call; adding the same path again returns the
// same slot. For a new path {3, 5}, nodes are made for {3} and {3, 5}, but only the last takes a
// number. One index outside the dense range sends the whole path to the map.
cs2_demo::parser::SlotLayout::Entry& cs2_demo::parser::SlotLayout::add(const FieldPath& path)
{
    std::int32_t node = 0;
    for (std::size_t i = 0; i < path.size; ++i) {
        auto index = path.index[i];
        if (index < 0 || index >= dense_limit) {
            // Taken before the insertion, since a rehash there may add buckets that must be
            // counted too.
            const auto buckets = far_.bucket_count();
            auto [found, made] = far_.try_emplace(path);
            if (made)
                bytes_ += far_entry_bytes + (far_.bucket_count() - buckets) * sizeof(void*);
            auto& entry = found->second;
            if (entry.slot == none)
                entry.slot = count_++;
            return entry;
        }
        auto at = static_cast<std::size_t>(index);
        if (nodes_[static_cast<std::size_t>(node)].children.size() <= at) {
            auto& children = nodes_[static_cast<std::size_t>(node)].children;
            const auto room = children.capacity();
            children.resize(at + 1, 0);
            bytes_ += (children.capacity() - room) * sizeof(std::int32_t);
        }
        auto next = nodes_[static_cast<std::size_t>(node)].children[at];
        // 0 can mean "no child" because node 0 is the root, which is never anyone's child.
        if (next == 0) {
            next = static_cast<std::int32_t>(nodes_.size());
            const auto room = nodes_.capacity();
            nodes_.emplace_back();
            bytes_ += (nodes_.capacity() - room) * sizeof(Node);
            // The parent is indexed afresh: `emplace_back` may have moved the nodes, so a
            // reference taken before it would dangle.
            nodes_[static_cast<std::size_t>(node)].children[at] = next;
        }
        node = next;
    }
    auto& entry = nodes_[static_cast<std::size_t>(node)].entry;
    if (entry.slot == none)
        entry.slot = count_++;
    return entry;
}

// Called only for a slot past the table's end, so it never shrinks the table. With 10 slots
// numbered, setting slot 4 first makes 10 values. Pointers into the table may be invalid
// afterwards.
void cs2_demo::parser::Entity::grow(std::size_t slot)
{
    // At once to every slot the class knows: an entity's first update sets most of them.
    auto size = std::max(slot + 1, static_cast<std::size_t>(class_->slots.size()));
    values_.resize(size);
    slot_count_ = size;
}

const cs2_demo::parser::Value* cs2_demo::parser::Entity::at(const FieldPath& path) const
{
    return at_slot(class_->slots.find(path));
}

// Searches again only when the class has numbered more slots since the last miss. A miss at 40
// slots stores 40, and calls return null at once until the count changes.
const cs2_demo::parser::Value* cs2_demo::parser::Entity::unnumbered(NamedPath& name) const
{
    if (!name.path || name.unset_below == class_->slots.size())
        return nullptr;
    name.slot = class_->slots.find(*name.path);
    if (name.slot == SlotLayout::none) {
        name.unset_below = class_->slots.size();
        return nullptr;
    }
    return at_slot(name.slot);
}

const cs2_demo::parser::Value* cs2_demo::parser::Entity::get_unnumbered(const PropertyName& name) const
{
    return value_of(named(name));
}

// Names that resolve to no path are cached as well, so they are looked up once. The returned
// reference stays good as the cache grows, because an unordered_map doesn't move its elements on a
// rehash.
cs2_demo::parser::NamedPath& cs2_demo::parser::Entity::path_of(std::string_view dotted) const
{
    auto& cache = class_->paths;
    auto found = cache.find(dotted);
    if (found != cache.end())
        return found->second;
    NamedPath named;
    if (class_->serializer)
        named.path = serializers_->lookup(*class_->serializer, dotted);
    return cache.emplace(std::string(dotted), named).first->second;
}

// The table keeps pointers into the cache, so two PropertyNames of the same text have different
// numbers but share one entry and what it has learned.
cs2_demo::parser::NamedPath& cs2_demo::parser::Entity::resolve_name(const PropertyName& name) const
{
    auto& table = class_->named;
    auto& entry = path_of(name.dotted());
    if (table.size() <= name.id())
        table.resize(name.id() + 1, nullptr);
    table[name.id()] = &entry;
    return entry;
}

// Yields `far_node` when an index is outside the dense range, `none` when the tree has no such
// node yet. An empty path gives the root, 0.
std::int32_t cs2_demo::parser::SlotLayout::node_of(const FieldPath& path) const
{
    std::int32_t node = 0;
    for (std::size_t i = 0; i < path.size; ++i) {
        auto index = path.index[i];
        if (index < 0 || index >= dense_limit)
            return far_node;
        const auto& children = nodes_[static_cast<std::size_t>(node)].children;
        if (static_cast<std::size_t>(index) >= children.size())
            return none;
        node = children[static_cast<std::size_t>(index)];
        if (node == 0)
            return none;
    }
    return node;
}

std::int32_t cs2_demo::parser::Entity::element_slot_of(NamedPath& name, std::uint32_t i) const
{
    // A path already at full depth has no room for the element's index appended below.
    if (!name.path || name.path->size >= max_path_depth)
        return SlotLayout::none;
    const auto& layout = class_->slots;
    if (name.node == SlotLayout::none && name.node_unset_below != layout.size()) {
        // A node, once made, stays; a new one comes with a new slot, so until then the array has none.
        name.node = layout.node_of(*name.path);
        if (name.node == SlotLayout::none)
            name.node_unset_below = layout.size();
    }
    if (name.node == SlotLayout::none)
        return SlotLayout::none;
    // The array's node serves only elements within the dense range; a larger `i` makes a far path,
    // which is searched whole.
    if (name.node != SlotLayout::far_node && i < static_cast<std::uint32_t>(SlotLayout::dense_limit))
        return layout.child_slot(name.node, static_cast<std::int32_t>(i));
    auto path = *name.path;
    path.index[path.size++] = static_cast<std::int32_t>(i);
    return layout.find(path);
}

std::uint32_t cs2_demo::parser::Entity::array_length_of(NamedPath& name) const
{
    if (!name.path || !class_->serializer)
        return 0;
    if (name.fixed_length == NamedPath::not_looked_up) {
        // Set before the lookup, so that a name found not to be a fixed array isn't looked up
        // again.
        name.fixed_length = -1;
        // A fixed array's field is named by the path of its first element.
        auto path = *name.path;
        if (path.size < max_path_depth) {
            path.index[path.size++] = 0;
            auto field = serializers_->field_at(*class_->serializer, path);
            if (field && field->model == Field::Model::fixed_array)
                name.fixed_length = field->array_length;
        }
    }
    if (name.fixed_length >= 0)
        return static_cast<std::uint32_t>(name.fixed_length);
    const auto* length = value_of(name);
    if (!length || length->kind != Value::Kind::u32)
        return 0;
    // The length comes from the demo, so it is capped: 70000 gives 65536.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(length->unsigned_integer, 0x10000));
}

cs2_demo::parser::PropertyName::PropertyName(std::string_view dotted)
    : dotted_(dotted)
{
    static std::atomic<std::uint32_t> next {0};
    // Relaxed order is enough, as the numbers need only be distinct. They start at 0 and stay
    // dense, which keeps the tables they index small.
    id_ = next.fetch_add(1, std::memory_order_relaxed);
}

// Answers 0 both when the pointer's value is absent and when its flag is false; larger numbers are
// clamped to 32 bits instead of wrapping.
std::uint32_t cs2_demo::parser::Entity::chosen(const FieldPath& pointer) const
{
    const auto* found = at(pointer);
    if (!found || !found->boolean)
        return 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(found->unsigned_integer, 0xFFFFFFFF));
}
