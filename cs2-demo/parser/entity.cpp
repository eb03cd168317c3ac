#include "cs2-demo/parser/entity.h"

const std::optional<cs2_demo::parser::FieldPath>& cs2_demo::parser::Entity::path_of(std::string_view dotted) const
{
    auto& cache = class_->paths;
    auto found = cache.find(dotted);
    if (found != cache.end())
        return found->second;
    std::optional<FieldPath> path;
    if (class_->serializer)
        path = serializers_->lookup(*class_->serializer, dotted);
    return cache.emplace(std::string(dotted), path).first->second;
}

const cs2_demo::parser::Value* cs2_demo::parser::Entity::get(std::string_view dotted) const
{
    const auto& path = path_of(dotted);
    if (!path)
        return nullptr;
    auto found = values_.find(*path);
    return found == values_.end() ? nullptr : &found->second;
}

const cs2_demo::parser::Value* cs2_demo::parser::Entity::element(std::string_view dotted, std::uint32_t i) const
{
    const auto& base = path_of(dotted);
    if (!base || base->size >= max_path_depth)
        return nullptr;
    auto path = *base;
    path.index[path.size++] = static_cast<std::int32_t>(i);
    auto found = values_.find(path);
    return found == values_.end() ? nullptr : &found->second;
}

std::uint32_t cs2_demo::parser::Entity::array_length(std::string_view dotted) const
{
    const auto& base = path_of(dotted);
    if (!base || !class_->serializer)
        return 0;
    auto path = *base;
    // A fixed array's field is named by the path of its first element.
    if (path.size < max_path_depth) {
        path.index[path.size++] = 0;
        auto field = serializers_->field_at(*class_->serializer, path);
        if (field && field->model == Field::Model::fixed_array)
            return field->array_length;
    }
    auto length = values_.find(*base);
    if (length == values_.end() || length->second.kind != Value::Kind::u32)
        return 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(length->second.unsigned_integer, 0x10000));
}

std::uint32_t cs2_demo::parser::Entity::chosen(const FieldPath& pointer) const
{
    auto found = values_.find(pointer);
    if (found == values_.end() || !found->second.boolean)
        return 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(found->second.unsigned_integer, 0xFFFFFFFF));
}
