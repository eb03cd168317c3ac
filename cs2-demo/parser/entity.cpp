#include "cs2-demo/parser/entity.h"

#include <algorithm>
#include <atomic>

std::int32_t cs2_demo::parser::SlotLayout::find(const FieldPath& path) const
{
    std::int32_t node = 0;
    for (std::size_t i = 0; i < path.size; ++i) {
        auto index = path.index[i];
        if (index < 0 || index >= dense_limit) {
            auto found = far_.find(path);
            return found == far_.end() ? none : found->second;
        }
        const auto& children = nodes_[static_cast<std::size_t>(node)].children;
        if (static_cast<std::size_t>(index) >= children.size())
            return none;
        node = children[static_cast<std::size_t>(index)];
        if (node == 0)
            return none;
    }
    return nodes_[static_cast<std::size_t>(node)].slot;
}

std::int32_t cs2_demo::parser::SlotLayout::slot(const FieldPath& path)
{
    std::int32_t node = 0;
    for (std::size_t i = 0; i < path.size; ++i) {
        auto index = path.index[i];
        if (index < 0 || index >= dense_limit) {
            auto [found, added] = far_.try_emplace(path, count_);
            if (added)
                ++count_;
            return found->second;
        }
        auto at = static_cast<std::size_t>(index);
        if (nodes_[static_cast<std::size_t>(node)].children.size() <= at)
            nodes_[static_cast<std::size_t>(node)].children.resize(at + 1, 0);
        auto next = nodes_[static_cast<std::size_t>(node)].children[at];
        if (next == 0) {
            next = static_cast<std::int32_t>(nodes_.size());
            nodes_.emplace_back();
            nodes_[static_cast<std::size_t>(node)].children[at] = next;
        }
        node = next;
    }
    auto& slot = nodes_[static_cast<std::size_t>(node)].slot;
    if (slot == none)
        slot = count_++;
    return slot;
}

cs2_demo::parser::Value& cs2_demo::parser::Entity::value_at(const FieldPath& path)
{
    auto slot = static_cast<std::size_t>(class_->slots.slot(path));
    if (values_.size() <= slot) {
        // At once to every slot the class knows: an entity's first update sets most of them.
        auto size = std::max(slot + 1, static_cast<std::size_t>(class_->slots.size()));
        values_.resize(size);
        present_.resize(size, 0);
    }
    present_[slot] = 1;
    return values_[slot];
}

const cs2_demo::parser::Value* cs2_demo::parser::Entity::at(const FieldPath& path) const
{
    return at_slot(class_->slots.find(path));
}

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

cs2_demo::parser::NamedPath& cs2_demo::parser::Entity::resolve_name(const PropertyName& name) const
{
    auto& table = class_->named;
    auto& entry = path_of(name.dotted());
    if (table.size() <= name.id())
        table.resize(name.id() + 1, nullptr);
    table[name.id()] = &entry;
    return entry;
}

const cs2_demo::parser::Value* cs2_demo::parser::Entity::element_of(const NamedPath& name, std::uint32_t i) const
{
    if (!name.path || name.path->size >= max_path_depth)
        return nullptr;
    auto path = *name.path;
    path.index[path.size++] = static_cast<std::int32_t>(i);
    return at(path);
}

std::uint32_t cs2_demo::parser::Entity::array_length_of(NamedPath& name) const
{
    if (!name.path || !class_->serializer)
        return 0;
    if (name.fixed_length == NamedPath::not_looked_up) {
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
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(length->unsigned_integer, 0x10000));
}

const cs2_demo::parser::Value* cs2_demo::parser::Entity::get(std::string_view dotted) const
{
    return value_of(path_of(dotted));
}

const cs2_demo::parser::Value* cs2_demo::parser::Entity::element(std::string_view dotted, std::uint32_t i) const
{
    return element_of(path_of(dotted), i);
}

std::uint32_t cs2_demo::parser::Entity::array_length(std::string_view dotted) const
{
    return array_length_of(path_of(dotted));
}

cs2_demo::parser::PropertyName::PropertyName(std::string_view dotted)
    : dotted_(dotted)
{
    static std::atomic<std::uint32_t> next {0};
    id_ = next.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t cs2_demo::parser::Entity::chosen(const FieldPath& pointer) const
{
    const auto* found = at(pointer);
    if (!found || !found->boolean)
        return 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(found->unsigned_integer, 0xFFFFFFFF));
}
