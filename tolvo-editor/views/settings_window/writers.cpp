#include "tolvo-editor/views/settings_window/writers.h"

#include "tolvo-editor/services/backend/rows.h"
#include "tolvo-editor/document/settings_writers.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/members.h"
#include "arena-format/json/access.h"
#include "base/ascii.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace editor::arena_panel {

namespace {

using base::json::Array;
using base::json::Object;

std::string layout_name(std::int64_t n)
{
    if (n < 0)
        return "A";
    if (n <= 25)
        return std::string(1, static_cast<char>('A' + n));
    return "L" + std::to_string(n);
}

std::vector<std::int64_t> layout_numbers(const Value& arena)
{
    std::set<std::int64_t> numbers{0};
    for (const Value& bot : ::arena::json::array_field(arena, "Bots")) {
        const auto* object = bot.get_if<Object>();
        const Value* layout = object ? object->find("Layout") : nullptr;
        if (!layout)
            continue;
        if (const auto* n = layout->get_if<std::int64_t>())
            numbers.insert(*n);
        else if (const auto* u = layout->get_if<std::uint64_t>(); u && *u <= static_cast<std::uint64_t>(INT64_MAX))
            numbers.insert(static_cast<std::int64_t>(*u));
        else
            numbers.insert(0);
    }
    return {numbers.begin(), numbers.end()};
}

} // namespace


std::pair<double, double> wait_pair(const Value& arena)
{
    const Value* wait = ::arena::json::lookup_path(arena, "Pacing.Wait");
    const auto* list = wait ? wait->get_if<Array>() : nullptr;
    if (!list || list->size() != 2)
        return {0.6, 2};
    return {number_of((*list)[0]).value_or(0.6), number_of((*list)[1]).value_or(2)};
}

std::optional<std::string> fail_zones_line(const Value& arena)
{
    std::vector<std::string> phrases;
    const auto zones = ::arena::json::array_field(arena, "Zones");
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const Value* role = ::arena::json::field(zones[i], "Role");
        const auto* text = role ? role->get_if<std::string>() : nullptr;
        const std::string name = labels::describe_object(ObjectKind::Zone, zones[i], i);
        if (!text || text->empty() || *text == "Fail")
            phrases.push_back("enter " + name);
        else if (*text == "Keep")
            phrases.push_back("leave " + name);
    }
    const auto walls = ::arena::json::array_field(arena, "Walls");
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const Value* role = ::arena::json::field(walls[i], "Role");
        const auto* text = role ? role->get_if<std::string>() : nullptr;
        if (!text || *text != "Marker")
            phrases.push_back("cross " + labels::describe_object(ObjectKind::Wall, walls[i], i));
    }
    if (phrases.empty())
        return std::nullopt;
    std::string line = "… or they ";
    for (std::size_t i = 0; i < phrases.size(); ++i)
        line += (i ? ", " : "") + phrases[i];
    return line + ".";
}


std::vector<std::string> tag_list(const Value& arena) { return backend::normalized_strings(arena, "Tags"); }

void write_tags(Value& arena, const std::vector<std::string>& tags)
{
    Array list;
    std::set<std::string> taken;
    for (const std::string& tag : tags) {
        std::string kept = base::ascii_lower(base::trim_ascii(tag));
        if (kept.empty() || !taken.insert(kept).second)
            continue;
        list.emplace_back(std::move(kept));
    }
    arena::set_member_at_path(arena, "", "Tags", Value(std::move(list)));
}

bool is_category(const contract::TrainingFilters* filters, std::string_view key)
{
    return filters && std::any_of(filters->categories.begin(), filters->categories.end(),
                                  [&](const contract::DictionaryLabel& entry) { return entry.key == key; });
}

std::optional<std::string> catalogue_label(const contract::TrainingFilters& filters, std::string_view key)
{
    for (const auto* list : {&filters.categories, &filters.tags})
        for (const contract::DictionaryLabel& entry : *list)
            if (entry.key == key)
                return entry.label;
    return std::nullopt;
}

std::optional<std::pair<std::string, bool>> category_of(const std::vector<std::string>& tags,
                                                        std::optional<std::string_view> ranked,
                                                        const contract::TrainingFilters* filters)
{
    for (const std::string& tag : tags)
        if (is_category(filters, tag))
            return std::pair{tag, false};
    if (ranked && is_category(filters, *ranked))
        return std::pair{std::string(*ranked), true};
    return std::nullopt;
}

void set_category(Value& arena, std::optional<std::string_view> key, const contract::TrainingFilters& filters)
{
    std::vector<std::string> tags = tag_list(arena);
    std::erase_if(tags, [&](const std::string& tag) { return is_category(&filters, tag); });
    if (key && is_category(&filters, *key))
        tags.insert(tags.begin(), std::string(*key));
    write_tags(arena, tags);
}

AddedTag add_tag(Value& arena, std::string_view text, const contract::TrainingFilters* filters)
{
    // Only ASCII letters are lowered: the catalogue's keys are ASCII, and other letters stay as typed.
    std::string tag = base::ascii_lower(base::trim_ascii(text));
    if (tag.empty())
        return {};
    if (is_category(filters, tag)) {
        set_category(arena, tag, *filters);
        return {AddedTag::Outcome::Category, std::move(tag)};
    }
    std::vector<std::string> tags = tag_list(arena);
    tags.push_back(tag);
    write_tags(arena, tags);
    return {AddedTag::Outcome::Tag, std::move(tag)};
}

std::vector<contract::DictionaryLabel> tag_suggestions(std::string_view typed, const std::vector<std::string>& tags,
                                                       const contract::TrainingFilters& filters)
{
    const std::string query = base::ascii_lower(base::trim_ascii(typed));
    std::vector<contract::DictionaryLabel> kept;
    for (const contract::DictionaryLabel& entry : filters.tags) {
        if (kept.size() == 8)
            break;
        const std::string key = base::ascii_lower(entry.key);
        if (key.find(query) == std::string::npos && base::ascii_lower(entry.label).find(query) == std::string::npos)
            continue;
        const bool present = std::any_of(tags.begin(), tags.end(),
                                         [&](const std::string& tag) { return base::ascii_lower(tag) == key; });
        const bool blocked = std::find(filters.blocked.begin(), filters.blocked.end(), entry.key) != filters.blocked.end();
        if (present || blocked || is_category(&filters, entry.key))
            continue;
        kept.push_back(entry);
    }
    return kept;
}


std::optional<std::string> source_line(const Value& arena)
{
    const Value* source = ::arena::json::field(arena, "Source");
    if (!source)
        return std::nullopt;
    const std::string_view title = base::trim_ascii(::arena::json::str_field(*source, "Title"));
    if (title.empty())
        return std::nullopt;
    if (::arena::json::str_field(*source, "Kind") == "WorkshopMap")
        return "From the Workshop map: " + std::string(title);
    return "From: " + std::string(title);
}

std::string layouts_note(const Value& arena)
{
    std::string note = "(";
    bool first = true;
    for (std::int64_t n : layout_numbers(arena)) {
        note += (first ? "" : " · ") + layout_name(n);
        first = false;
    }
    return note + ")";
}

std::string template_saved_text(std::string_view trimmed_name, std::uint64_t events_left_out)
{
    std::string text = "Saved “" + std::string(trimmed_name) + "” to My templates (New arena).";
    if (events_left_out == 1)
        text += " 1 event row named a part that isn't in a template and was left out.";
    else if (events_left_out > 1)
        text += " " + std::to_string(events_left_out) +
                " event rows named parts that aren't in a template and were left out.";
    return text;
}

} // namespace editor::arena_panel
