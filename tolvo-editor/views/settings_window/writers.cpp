#include "tolvo-editor/views/settings_window/writers.h"

#include "tolvo-editor/services/backend/rows.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/weapons.h"
#include "cs2-render/sim/json/access.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace editor::arena_panel {

namespace {

using base::json::Array;
using base::json::Object;

const Object* object_at(const Value& arena, std::string_view path)
{
    const Value* found = render::json::lookup_path(arena, path);
    return found ? found->get_if<Object>() : nullptr;
}

// Halves away from zero, as every number the window writes.
double round_whole(double v) { return std::round(v); }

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
    for (const Value& bot : render::json::array_field(arena, "Bots")) {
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
    const Value* wait = render::json::lookup_path(arena, "Pacing.Wait");
    const auto* list = wait ? wait->get_if<Array>() : nullptr;
    if (!list || list->size() != 2)
        return {0.6, 2};
    return {number_of((*list)[0]).value_or(0.6), number_of((*list)[1]).value_or(2)};
}

std::string weapon_display_name(std::string_view item)
{
    if (const weapons::WeaponEntry* weapon = weapons::find_weapon(item))
        return std::string(weapon->name);
    return std::string(item);
}

std::string ascii_lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trim_blanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

const WinKind& win_kind_row(std::string_view name)
{
    for (const WinKind& kind : WIN_KINDS)
        if (kind.name == name)
            return kind;
    return WIN_KINDS[0];
}

std::string_view fail_text(std::string_view name)
{
    for (const FailKind& kind : FAIL_KINDS)
        if (kind.name == name)
            return kind.text;
    return name;
}

std::string win_kind_of(const Value& arena)
{
    const Object* win = object_at(arena, "Rules.Win");
    const Value* when = win ? win->find("When") : nullptr;
    const auto* text = when ? when->get_if<std::string>() : nullptr;
    return text && !text->empty() ? *text : std::string("AllBotsDead");
}

std::optional<double> win_count_of(const Value& arena)
{
    const Value* win = render::json::lookup_path(arena, "Rules.Win");
    return win ? render::json::number_field(*win, "N") : std::nullopt;
}

std::vector<std::string> fail_rules(const Value& arena)
{
    const Value* fail = render::json::lookup_path(arena, "Rules.Fail");
    const auto* list = fail ? fail->get_if<Array>() : nullptr;
    if (!list)
        return {"Died"};
    std::vector<std::string> rules;
    for (const Value& rule : *list)
        if (const auto* text = rule.get_if<std::string>())
            rules.push_back(*text);
    return rules;
}

void toggle_fail_rule(Value& arena, std::string_view name)
{
    std::vector<std::string> rules = fail_rules(arena);
    if (auto found = std::find(rules.begin(), rules.end(), name); found != rules.end())
        rules.erase(found);
    else
        rules.emplace_back(name);
    Array list;
    for (std::string& rule : rules)
        list.emplace_back(std::move(rule));
    arena::set_member_at_path(arena, "Rules", "Fail", Value(std::move(list)));
}

void set_win_rule(Value& arena, std::string_view kind, std::optional<double> count)
{
    std::string_view unit;
    for (const WinKind& row : WIN_KINDS)
        if (row.name == kind)
            unit = row.unit;
    Value win = Object{};
    if (const Object* old = object_at(arena, "Rules.Win"))
        win = *old;
    const auto order = arena::known_members("Rules.Win");
    arena::set_field_in_order(win, "When", Value(std::string(kind)), order);
    if (!unit.empty()) {
        double n = unit == "kills" ? 20 : 60;
        if (count)
            n = *count;
        else if (auto stored = render::json::number_field(win, "N"))
            n = *stored;
        if (std::isnan(n))
            n = 1;
        n = round_whole(std::max(n, 1.0));
        Value written = std::isfinite(n) && n < 1e15 ? Value(static_cast<std::int64_t>(n)) : Value(n);
        arena::set_field_in_order(win, "N", std::move(written), order);
    } else if (auto* object = win.get_if<Object>()) {
        object->erase("N");
    }
    arena::set_member_at_path(arena, "Rules", "Win", std::move(win));
}

std::optional<std::string> fail_zones_line(const Value& arena)
{
    std::vector<std::string> phrases;
    const auto zones = render::json::array_field(arena, "Zones");
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const Value* role = render::json::field(zones[i], "Role");
        const auto* text = role ? role->get_if<std::string>() : nullptr;
        const std::string name = labels::describe_object(ObjectKind::Zone, zones[i], i);
        if (!text || text->empty() || *text == "Fail")
            phrases.push_back("enter " + name);
        else if (*text == "Keep")
            phrases.push_back("leave " + name);
    }
    const auto walls = render::json::array_field(arena, "Walls");
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const Value* role = render::json::field(walls[i], "Role");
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

void set_number_pair(Value& arena, std::string_view path, std::string_view member, double low, double high)
{
    const double low_kept = std::isnan(low) ? 0 : std::max(low, 0.0);
    const double high_kept = std::isnan(high) ? low_kept : std::max(high, low_kept);
    arena::set_member_at_path(arena, path, member,
                              Value(Array{arena::number_value(low_kept), arena::number_value(high_kept)}));
}

void set_ranked_difficulty(Value& arena, std::optional<std::string_view> choice)
{
    // Only the difficulty is written back: Ranked and any other member of Ranking stay where they stand.
    if (choice)
        arena::set_member_at_path(arena, "Ranking", "Difficulty", Value(std::string(*choice)));
    else
        arena::set_member_at_path(arena, "Ranking", "Difficulty", std::nullopt);
}

std::vector<std::string> tag_list(const Value& arena) { return backend::normalized_strings(arena, "Tags"); }

void write_tags(Value& arena, const std::vector<std::string>& tags)
{
    Array list;
    std::set<std::string> taken;
    for (const std::string& tag : tags) {
        std::string kept = ascii_lower(trim_blanks(tag));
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
    std::string tag = ascii_lower(trim_blanks(text));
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
    const std::string query = ascii_lower(trim_blanks(typed));
    std::vector<contract::DictionaryLabel> kept;
    for (const contract::DictionaryLabel& entry : filters.tags) {
        if (kept.size() == 8)
            break;
        const std::string key = ascii_lower(entry.key);
        if (key.find(query) == std::string::npos && ascii_lower(entry.label).find(query) == std::string::npos)
            continue;
        const bool present = std::any_of(tags.begin(), tags.end(),
                                         [&](const std::string& tag) { return ascii_lower(tag) == key; });
        const bool blocked = std::find(filters.blocked.begin(), filters.blocked.end(), entry.key) != filters.blocked.end();
        if (present || blocked || is_category(&filters, entry.key))
            continue;
        kept.push_back(entry);
    }
    return kept;
}

void set_brief(Value& arena, std::string_view text)
{
    if (trim_blanks(text).empty())
        arena::set_member_at_path(arena, "", "Brief", std::nullopt);
    else
        arena::set_member_at_path(arena, "", "Brief", Value(std::string(text)));
}

std::optional<std::string> source_line(const Value& arena)
{
    const Value* source = render::json::field(arena, "Source");
    if (!source)
        return std::nullopt;
    const std::string_view title = trim_blanks(render::json::str_field(*source, "Title"));
    if (title.empty())
        return std::nullopt;
    if (render::json::str_field(*source, "Kind") == "WorkshopMap")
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

std::size_t layout_count(const Value& arena) { return layout_numbers(arena).size(); }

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
