/*
 * Builds the set documents that are sent to the service. write_set_body starts from the full
 * document and takes named members out, so members it does not know pass through; copy_body starts
 * from nothing and puts named members in, so unknown ones are left behind.
 */
#include "core/training/set_body.h"

#include "core/training/list_query.h"
#include "core/training/list_rules.h"

#include "base/white_space.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t max_set_name = 80;

} // namespace

base::json::Value routes::training::builder::write_set_body(base::json::Value document)
{
    auto* object = document.get_if<base::json::Object>();
    if (!object)
        return document;
    std::vector<base::json::Object::Member> members(std::make_move_iterator(object->begin()),
                                                    std::make_move_iterator(object->end()));
    // The set goes back as it came, less the service's own members: the others keep their order.
    std::erase_if(members, [](const auto& member) {
        return member.first == "Id" || member.first == "Revision" || member.first == "Owner" ||
               member.first == "Arenas" || member.first == "Mode";
    });
    return base::json::Value(base::json::Object(std::move(members)));
}

std::string routes::training::builder::trim_set_name(std::string_view name)
{
    // Trimming comes first, so white space at the start does not use up part of the limit.
    return first_characters(base::trim_white_space(name), max_set_name);
}

std::string routes::training::sets::source_name(const base::json::Value& source)
{
    return read_document_text(source, "Name").value_or("");
}

base::json::Value routes::training::sets::copy_body(const base::json::Value& source, std::string name)
{
    base::json::Object body;
    body.insert_or_assign("Name", std::move(name));
    // Null when the source is not an object; the options below are then skipped.
    const auto* object = source.get_if<base::json::Object>();
    base::json::Array arena_ids;
    for (auto& id : read_arena_ids(source))
        arena_ids.emplace_back(std::move(id));
    body.insert_or_assign("ArenaIds", std::move(arena_ids));
    // Only a missing or null option is left out. A value such as false or 0 is a setting of its
    // own and is copied.
    for (std::string_view option : {"RandomOrder", "Repeat", "Endless", "AutoSkipAfter"}) {
        const auto* value = object ? object->find(option) : nullptr;
        if (value && !value->is_null())
            body.insert_or_assign(std::string(option), *value);
    }
    return base::json::Value(std::move(body));
}
