/*
 * Reads members out of JSON documents and arranges arena data for pages. The document readers step
 * down through pointers that turn null at the first missing or wrongly typed part, so a document
 * of another shape gives an empty result, not an error. The other functions are single passes that
 * keep the order of their input.
 */
#include "core/training/list_rules.h"

#include "base/white_space.h"

#include <algorithm>

std::optional<std::string> routes::training::read_document_text(const base::json::Value& document,
                                                                std::string_view name)
{
    const auto* object = document.get_if<base::json::Object>();
    const auto* member = object ? object->find(name) : nullptr;
    const auto* text = member ? member->get_if<std::string>() : nullptr;
    if (!text)
        return std::nullopt;
    std::string_view trimmed = base::trim_white_space(*text);
    if (trimmed.empty())
        return std::nullopt;
    // The result is a copy, so it may outlive the document.
    return std::string(trimmed);
}

std::vector<std::string> routes::training::read_arena_ids(const base::json::Value& document)
{
    std::vector<std::string> ids;
    const auto* object = document.get_if<base::json::Object>();
    const auto* member = object ? object->find("ArenaIds") : nullptr;
    const auto* array = member ? member->get_if<base::json::Array>() : nullptr;
    if (!array)
        return ids;
    // Elements that are not strings are skipped, so ["a", 1, "b"] gives a and b; duplicates and
    // empty strings stay.
    for (const auto& element : *array) {
        if (const auto* text = element.get_if<std::string>())
            ids.push_back(*text);
    }
    return ids;
}

std::vector<std::string> routes::training::arenas::tag_labels(const std::vector<std::string>& tags,
                                                              const std::optional<std::string>& category,
                                                              const contract::TrainingFilters* filters)
{
    std::vector<std::string> labels;
    for (const auto& tag : tags) {
        if (category && tag == *category)
            continue;
        const contract::DictionaryLabel* found = nullptr;
        // Without filters, or for a tag they do not list, the raw tag serves as its own label, so
        // no tag is lost.
        if (filters) {
            auto it = std::find_if(filters->tags.begin(), filters->tags.end(),
                                   [&](const auto& entry) { return entry.key == tag; });
            if (it != filters->tags.end())
                found = &*it;
        }
        labels.push_back(found ? found->label : tag);
    }
    return labels;
}

std::vector<showcase::ShowcaseAsk> routes::training::sets::arena_asks(const std::vector<contract::ArenaSummary>& arenas,
                                                                      std::size_t limit)
{
    std::vector<showcase::ShowcaseAsk> asks;
    // A limit above the list's size is harmless, and a limit of 0 gives no asks.
    for (std::size_t i = 0; i < std::min(arenas.size(), limit); ++i)
        asks.push_back({arenas[i].id, std::nullopt, showcase::Part::lead, arenas[i].revision});
    return asks;
}

std::vector<contract::ArenaSummary> routes::training::sets::arenas_in_set_order(
    const std::vector<std::string>& ids, std::map<std::string, contract::ArenaSummary>& arenas)
{
    std::vector<contract::ArenaSummary> ordered;
    for (const auto& id : ids) {
        auto found = arenas.find(id);
        if (found == arenas.end())
            continue;
        // The summary is moved out, so its entry must go too, or a repeated id would yield an
        // emptied summary. Ids a, b, a with arenas a and c give just a, and the caller's map is
        // left holding c.
        ordered.push_back(std::move(found->second));
        arenas.erase(found);
    }
    return ordered;
}

std::vector<std::string> routes::training::builder::map_sequence(
    const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::vector<std::string> maps;
    // Repeated maps are kept, one for each arena that has a map: x, "", x gives x, x.
    for (const auto& [arena, map] : pairs) {
        if (!map.empty())
            maps.push_back(map);
    }
    return maps;
}
