#pragma once
// A networked entity as the demo's packets build it: its class, index and serial, and its properties by field path,
// read by dotted name.
#include "cs2-demo/parser/serializers.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cs2_demo::parser {

// Hashes names for lookups by string_view without building a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view> {}(name); }
};

struct ClassInfo {
    std::int32_t id = 0;
    std::string name;
    const Serializer* serializer = nullptr;
    // Dotted names already looked up in this class's serializer.
    mutable std::unordered_map<std::string, std::optional<FieldPath>, NameHash, std::equal_to<>> paths;
};

class Entity final : public PointerChoices {
public:
    Entity(std::uint32_t index, std::uint32_t serial, const ClassInfo& cls, const Serializers& serializers)
        : index_(index), serial_(serial), class_(&cls), serializers_(&serializers)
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

    void set(const FieldPath& path, Value value) { values_[path] = std::move(value); }
    std::uint32_t chosen(const FieldPath& pointer) const override;

private:
    const std::optional<FieldPath>& path_of(std::string_view dotted) const;

    std::uint32_t index_;
    std::uint32_t serial_;
    const ClassInfo* class_;
    const Serializers* serializers_;
    std::unordered_map<FieldPath, Value, FieldPathHash> values_;
};

} // namespace cs2_demo::parser
