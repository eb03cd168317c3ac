#pragma once
// A networked entity as the demo's packets build it: its class, index and serial, and its properties by field path,
// read by dotted name.
#include "cs2-demo/parser/serializers.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cs2_demo::parser {

// Hashes names for lookups by string_view without building a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view> {}(name); }
};

// A property name that the reader asks for again and again (a literal: `"m_iHealth"_prop`). Its number indexes
// each class's table of names already resolved, so asking again costs neither hashing nor comparing the name.
class PropertyName {
public:
    // `dotted` must outlive the name.
    explicit PropertyName(std::string_view dotted);

    std::string_view dotted() const { return dotted_; }
    std::uint32_t id() const { return id_; }

private:
    std::string_view dotted_;
    std::uint32_t id_;
};

namespace literals {

template <std::size_t N>
struct NameText {
    char text[N];
    constexpr NameText(const char (&s)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            text[i] = s[i];
    }
};

// One PropertyName per distinct literal for the whole program.
template <NameText text> const PropertyName& operator""_prop()
{
    static const PropertyName name(std::string_view(text.text, sizeof text.text - 1));
    return name;
}

} // namespace literals

// A dotted name resolved in one class: its field path (none when the class has no such property), and once some
// entity of the class has set it, its slot.
struct NamedPath {
    static constexpr std::int64_t not_looked_up = -2;

    std::optional<FieldPath> path;
    std::int32_t slot = SlotLayout::none;
    // The length of the fixed array the name holds, -1 when it holds none.
    std::int64_t fixed_length = not_looked_up;
    // The number of slots the class had when the path was last found without one: until the class numbers another,
    // the path has none still.
    std::int32_t unset_below = -1;
    // For the elements of an array: the array's node in the class's slot tree, and as above for its absence.
    std::int32_t node = SlotLayout::none;
    std::int32_t node_unset_below = -1;
};

struct ClassInfo {
    std::int32_t id = 0;
    std::string name;
    const Serializer* serializer = nullptr;
    // Dotted names already looked up in this class's serializer.
    mutable std::unordered_map<std::string, NamedPath, NameHash, std::equal_to<>> paths;
    // The entries of `paths` by PropertyName number, null where not looked up yet.
    mutable std::vector<NamedPath*> named;
    mutable SlotLayout slots;
    // The class's entities alive in the read: the slot table of each may grow by a value for every slot the class
    // numbers, and the read charges that growth to its budget before the slot is numbered.
    mutable std::uint32_t live_entities = 0;
};

class Entity final : public PointerChoices {
public:
    Entity(std::uint32_t index, std::uint32_t serial, const ClassInfo& cls, const Serializers& serializers)
        : index_(index)
        , serial_(serial)
        , class_(&cls)
        , serializers_(&serializers)
    {
    }

    std::uint32_t index() const { return index_; }
    // Changes whenever an update changes the entity's values, to a number no other entity of the run had: what was
    // read of an entity at one version holds while it stays.
    std::uint64_t version() const { return version_; }
    // The version the entity had before its last update (0 after its creation), and the slots that update wrote, a
    // bit for each slot number modulo 64 (a bit may stand for several slots): what was read of the entity at the
    // version before still holds for the slots whose bits are clear.
    std::uint64_t version_before() const { return version_before_; }
    std::uint64_t written() const { return written_; }
    // The end of an update: its version and the slots it wrote, as `written()` gives them.
    void set_version(std::uint64_t version, std::uint64_t written)
    {
        version_before_ = version_;
        version_ = version;
        written_ = written;
    }
    // The stamp of the value ops (SlotLayout::LastPaths::ops_stamp) that read into the entity's slots last, 0 for
    // none: while it stays, every slot of those ops holds the kind its op writes, as nothing but the same decoders
    // writes into a slot of a kept decoder, and a read by the same ops need not look at the kinds. Any other read
    // into the slots (an update by other paths, a value set) makes it 0, so that no slot of the entity changed its
    // kind while the stamp stayed: a reader who found the kinds it needs at one stamp finds them at the same stamp
    // after one update.
    std::uint64_t kinds_stamp() const { return kinds_stamp_; }
    void set_kinds_stamp(std::uint64_t stamp) { kinds_stamp_ = stamp; }
    std::uint32_t serial() const { return serial_; }
    const std::string& class_name() const { return class_->name; }
    const ClassInfo& class_info() const { return *class_; }

    // The value of a property by its dotted name ("m_pGameRules.m_totalRoundsPlayed"), or null when absent; the
    // name's path is resolved once per class. `element` gives element `i` of an array property, or null;
    // `array_length` the number of elements it holds (its fixed length, or a vector's current length).
    const Value* get(const PropertyName& name) const
    {
        // Asked for some thirty names of every player on every tick: a name whose slot is numbered is two loads away.
        const auto& table = class_->named;
        if (name.id() < table.size()) {
            if (const auto* known = table[name.id()]) {
                if (known->slot != SlotLayout::none)
                    return at_slot(known->slot);
                if (!known->path || known->unset_below == class_->slots.size())
                    return nullptr;
            }
        }
        return get_unnumbered(name);
    }
    const Value* element(const PropertyName& name, std::uint32_t i) const
    {
        return at_slot(element_slot_of(named(name), i));
    }
    // The slot the class numbered for element `i` of a kept array name, or `SlotLayout::none` while no entity of
    // the class has set it.
    std::int32_t element_slot(const PropertyName& name, std::uint32_t i) const
    {
        return element_slot_of(named(name), i);
    }
    std::uint32_t array_length(const PropertyName& name) const { return array_length_of(named(name)); }

    // The slot the class numbered for a kept name, or `SlotLayout::none` while no entity of the class has set it.
    std::int32_t slot_of(const PropertyName& name) const
    {
        auto& known = named(name);
        if (known.slot == SlotLayout::none)
            unnumbered(known);
        return known.slot;
    }
    // The value in a slot of the class's numbering, or null when this entity has not set it.
    const Value* at_slot(std::int32_t slot) const
    {
        auto at = static_cast<std::size_t>(slot);
        // A negative slot is a huge one unsigned; `slot_count_` is the table's size, one load away. A slot never set
        // holds a value of no kind, which no decoder leaves: the value's own first byte says it is there, on the
        // line the value is read from next, instead of a table of its own.
        if (at >= slot_count_)
            return nullptr;
        const auto* value = values_.data() + at;
        return value->kind != Value::Kind::none ? value : nullptr;
    }

    // The same without the look at its kind: a slot never set comes as a value of no kind, which the readers of
    // numbers take as they take a value not there. For the reads made of every player on every tick.
    const Value* at_slot_any(std::int32_t slot) const
    {
        auto at = static_cast<std::size_t>(slot);
        return at < slot_count_ ? values_.data() + at : nullptr;
    }

    // The table itself, `slot_count()` values: for reads that checked their slots against its size at once.
    const Value* slot_table() const { return values_.data(); }
    std::size_t slot_count() const { return slot_count_; }

    // A value of any kind: the kinds of the ops read last are no longer known to hold.
    void set(const FieldPath& path, Value value)
    {
        kinds_stamp_ = 0;
        value_at(path) = std::move(value);
    }
    // The slot of `path` for a new value, present from now on once it has a kind.
    Value& value_at(const FieldPath& path) { return value_at_slot(class_->slots.slot(path)); }
    // The same by the slot the class numbered for the path.
    Value& value_at_slot(std::int32_t slot)
    {
        auto at = static_cast<std::size_t>(slot);
        if (slot_count_ <= at)
            grow(at);
        return values_[at];
    }
    // The slot table, with room for the slots up to `top` (one the class numbered): for an update whose slots are
    // all known to lie there.
    Value* values_through(std::int32_t top)
    {
        auto at = static_cast<std::size_t>(top);
        if (slot_count_ <= at)
            grow(at);
        return values_.data();
    }
    // For an entity just made: the slot table another entity of its class had once it had read the class's baseline,
    // as though this one had read it too (the table then as large as the class's slots, as its growth makes it).
    void start_from(const std::vector<Value>& values)
    {
        values_.reserve(std::max(values.size(), static_cast<std::size_t>(class_->slots.size())));
        values_.assign(values.begin(), values.end());
        if (values_.size() < static_cast<std::size_t>(class_->slots.size()))
            values_.resize(static_cast<std::size_t>(class_->slots.size()));
        slot_count_ = values_.size();
    }
    // The table where the value ops of the entity's kinds stamp read into it before: their first read made room
    // for their slots, and the table never shrinks.
    Value* values_held() { return values_.data(); }
    std::uint32_t chosen(const FieldPath& pointer) const override;

private:
    void grow(std::size_t slot);
    const Value* get_unnumbered(const PropertyName& name) const;
    NamedPath& path_of(std::string_view dotted) const;
    NamedPath& named(const PropertyName& name) const
    {
        const auto& table = class_->named;
        return name.id() < table.size() && table[name.id()] ? *table[name.id()] : resolve_name(name);
    }
    NamedPath& resolve_name(const PropertyName& name) const;
    const Value* value_of(NamedPath& name) const
    {
        return name.slot != SlotLayout::none ? at_slot(name.slot) : unnumbered(name);
    }
    // A name whose path had no slot yet: the slot is numbered when the first entity of the class sets the path.
    const Value* unnumbered(NamedPath& name) const;
    std::int32_t element_slot_of(NamedPath& name, std::uint32_t i) const;
    std::uint32_t array_length_of(NamedPath& name) const;
    const Value* at(const FieldPath& path) const;

    std::uint32_t index_;
    std::uint32_t serial_;
    const ClassInfo* class_;
    const Serializers* serializers_;
    // By the class's slot numbering; a slot this entity has never set holds a value of no kind.
    std::vector<Value> values_;
    std::size_t slot_count_ = 0; // the size of values_
    std::uint64_t version_ = 0;
    std::uint64_t version_before_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t kinds_stamp_ = 0;
};

// Where a plan finds slot `i` in an entity's class: name `i` of a fixed list of kept names.
template <std::size_t N> class NamedSlots {
public:
    explicit NamedSlots(const std::array<const PropertyName*, N>& names) : names_(names) {}
    std::int32_t operator()(const Entity& entity, std::size_t i) const { return entity.slot_of(*names_[i]); }

private:
    std::array<const PropertyName*, N> names_;
};

// The same for fixed elements of one kept array name (the grenades among a player's ammunition).
template <std::size_t N> class ElementSlots {
public:
    ElementSlots(const PropertyName& name, const std::array<std::uint32_t, N>& elements)
        : name_(&name), elements_(elements)
    {
    }
    std::int32_t operator()(const Entity& entity, std::size_t i) const
    {
        return entity.element_slot(*name_, elements_[i]);
    }

private:
    const PropertyName* name_;
    std::array<std::uint32_t, N> elements_;
};

// The slots of N values in the class of the entity read last, found by `Lookup` (NamedSlots, ElementSlots): what
// the reader asks of every player on every tick, each a slot away instead of a name's lookup. A class sent again,
// or one that numbered new slots since, is looked at again.
template <std::size_t N, typename Lookup> class SlotPlan {
public:
    explicit SlotPlan(Lookup lookup) : lookup_(std::move(lookup)) {}

    // Makes the slots those of `entity`'s class; true when they were looked up anew.
    bool use(const Entity& entity)
    {
        const auto& cls = entity.class_info();
        if (&cls == class_ && cls.slots.size() == numbered_)
            return false;
        class_ = &cls;
        numbered_ = cls.slots.size();
        for (std::size_t i = 0; i < N; ++i)
            slots_[i] = lookup_(entity, i);
        return true;
    }
    // The slot of value `i`, SlotLayout::none while the class has none.
    std::int32_t slot(std::size_t i) const { return slots_[i]; }
    // Value `i` in `entity`, of the class last used.
    const Value* get(const Entity& entity, std::size_t i) const { return entity.at_slot(slots_[i]); }
    // The same, a value of no kind where the entity has not set it.
    const Value* get_any(const Entity& entity, std::size_t i) const { return entity.at_slot_any(slots_[i]); }
    // The bit of value `i`'s slot in Entity::written(), 0 while the class has no slot for it.
    std::uint64_t written_bit(std::size_t i) const
    {
        return slots_[i] == SlotLayout::none ? 0 : std::uint64_t(1) << (static_cast<std::uint32_t>(slots_[i]) & 63);
    }

private:
    Lookup lookup_;
    std::array<std::int32_t, N> slots_ {};
    const ClassInfo* class_ = nullptr;
    std::int32_t numbered_ = -1;
};

} // namespace cs2_demo::parser
