#pragma once
// A networked entity as the demo's packets build it: its class, index and serial, and its properties by field path,
// read by dotted name.
#include "cs2-demo/parser/serializers.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cs2_demo::parser {

// Hashes names for lookups by string_view without building a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view> {}(name); }
};

// Where each field path of one class's entities keeps its value: a slot index, numbered in the order the paths are
// first set, found by walking a tree of the path's indices. Every entity of the class shares the numbering, so an
// update writes its value straight into the entity's slot table.
class SlotLayout {
public:
    static constexpr std::int32_t none = -1;

    // The slot of `path`, or `none` when no entity of the class has set it yet.
    std::int32_t find(const FieldPath& path) const;
    // The slot of `path`, numbered anew when the path is new.
    std::int32_t slot(const FieldPath& path);
    std::int32_t size() const { return count_; }

private:
    // Children by index; indices past `dense_limit` (long vectors) live in `far_`, so a damaged path cannot make a
    // node's table huge.
    static constexpr std::int32_t dense_limit = 4096;
    struct Node {
        std::vector<std::int32_t> children; // node numbers, 0 for none (the root is never a child)
        std::int32_t slot = none;
    };
    std::vector<Node> nodes_ = std::vector<Node>(1);
    std::unordered_map<FieldPath, std::int32_t, FieldPathHash> far_;
    std::int32_t count_ = 0;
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
    std::uint32_t serial() const { return serial_; }
    const std::string& class_name() const { return class_->name; }
    const ClassInfo& class_info() const { return *class_; }

    // The value of a property by dotted name ("m_pGameRules.m_totalRoundsPlayed"), or null when absent.
    const Value* get(std::string_view dotted) const;
    // Element `i` of an array property, or null.
    const Value* element(std::string_view dotted, std::uint32_t i) const;
    // The number of elements an array property holds (its fixed length, or a vector's current length).
    std::uint32_t array_length(std::string_view dotted) const;
    // The same for the names the reader keeps, resolved once per class.
    const Value* get(const PropertyName& name) const { return value_of(named(name)); }
    const Value* element(const PropertyName& name, std::uint32_t i) const { return element_of(named(name), i); }
    std::uint32_t array_length(const PropertyName& name) const { return array_length_of(named(name)); }

    void set(const FieldPath& path, Value value) { value_at(path) = std::move(value); }
    // The slot of `path` for a new value, present from now on.
    Value& value_at(const FieldPath& path);
    std::uint32_t chosen(const FieldPath& pointer) const override;

private:
    NamedPath& path_of(std::string_view dotted) const;
    NamedPath& named(const PropertyName& name) const
    {
        const auto& table = class_->named;
        return name.id() < table.size() && table[name.id()] ? *table[name.id()] : resolve_name(name);
    }
    NamedPath& resolve_name(const PropertyName& name) const;
    const Value* value_of(NamedPath& name) const
    {
        if (!name.path)
            return nullptr;
        // The slot is numbered when the first entity of the class sets the path.
        if (name.slot == SlotLayout::none)
            name.slot = class_->slots.find(*name.path);
        return at_slot(name.slot);
    }
    const Value* element_of(const NamedPath& name, std::uint32_t i) const;
    std::uint32_t array_length_of(NamedPath& name) const;
    const Value* at(const FieldPath& path) const;
    const Value* at_slot(std::int32_t slot) const
    {
        auto at = static_cast<std::size_t>(slot);
        return slot >= 0 && at < values_.size() && present_[at] ? &values_[at] : nullptr;
    }

    std::uint32_t index_;
    std::uint32_t serial_;
    const ClassInfo* class_;
    const Serializers* serializers_;
    // By the class's slot numbering; a slot this entity has never set is not present.
    std::vector<Value> values_;
    std::vector<std::uint8_t> present_;
};

} // namespace cs2_demo::parser
