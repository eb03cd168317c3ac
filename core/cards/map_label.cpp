/*
 * Turns map ids into readable names and joins several into one short line. map_label prefers a
 * filter entry with the id and falls back to map_label_from_id, which builds its text from
 * map_label_words; nothing here keeps state.
 */
#include "core/cards/map_label.h"

#include "i18n/case_mapping.h"

#include "base/text_direction.h"
#include "base/white_space.h"

#include <algorithm>

std::vector<std::string> training::map_label_words(std::string_view name)
{
    std::vector<std::string> words;
    while (!name.empty()) {
        auto end = std::min(name.find('_'), name.size());
        if (end != 0)
            words.push_back(i18n::upper_first_character(name.substr(0, end)));
        // Steps past the word and its underscore; the cap matters for a last word with none after
        // it. In "ancient_night" the first pass drops 8 characters, the second finds 5 left and
        // drops 5, not 6.
        name.remove_prefix(std::min(end + 1, name.size()));
    }
    return words;
}

std::string training::map_label_from_id(std::string_view id)
{
    std::string_view name = id;
    auto slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    // At most one prefix goes: "de_cs_x" becomes "cs_x".
    if (name.starts_with("de_") || name.starts_with("cs_"))
        name.remove_prefix(3);
    std::string label;
    for (const auto& word : map_label_words(name)) {
        if (!label.empty())
            label += ' ';
        label += word;
    }
    return label.empty() ? std::string(id) : label;
}

std::string training::map_label(std::span<const contract::MapFilter> maps, std::string_view id)
{
    auto found = std::find_if(maps.begin(), maps.end(), [&](const auto& map) { return map.id == id; });
    // Only the first match counts; if its label is blank, later entries with the same id are not
    // tried.
    if (found != maps.end() && !base::is_blank(found->label))
        return found->label;
    return map_label_from_id(id);
}

std::string training::join_map_labels(std::span<const std::string> labels)
{
    constexpr std::size_t shown = 3;
    std::string text;
    for (std::size_t i = 0; i < std::min(labels.size(), shown); ++i) {
        if (i != 0)
            text += ", ";
        // Each label keeps its own direction, and the list its order.
        text += base::isolated(labels[i]);
    }
    if (labels.size() > shown)
        text += " +" + std::to_string(labels.size() - shown);
    return text;
}
