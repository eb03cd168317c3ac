/*
 * Checks the posted settings form, writes checked settings into a set's JSON document and reorders
 * a set's arena ids. check_details gathers its refusals before it answers, and write_details takes
 * the settings without checking them again, so the check has to come first. move_item edits the
 * list in place, while group_by_map returns a new one.
 */
#include "core/training/builder_rules.h"

#include "base/utf8.h"
#include "base/white_space.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace {

// ASCII digits after at most one "+", within 32 bits unsigned; none for anything else.
std::optional<std::uint32_t> read_count(std::string_view text)
{
    if (text.starts_with('+'))
        text.remove_prefix(1);
    // The empty test is needed on its own, since all_of is true for no characters: a lone "+" ends
    // here, as do "-1" and "++2".
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports a number past 32 bits, such as 4294967296, as an error and not as a
    // wrapped value.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The number of the field, its default when empty, none when out of [low, 99] or not a number.
std::optional<std::uint32_t> read_bounded(std::string_view text, std::uint32_t empty, std::uint32_t low)
{
    text = base::trim_white_space(text);
    if (text.empty())
        return empty;
    auto value = read_count(text);
    // An absent value must be ruled out before it is dereferenced. "0" is refused for repeat (low
    // 1) and passes for skip (low 0); "+07" reads as 7.
    if (!value || *value < low || *value > 99)
        return std::nullopt;
    return value;
}

} // namespace

std::variant<training::builder::SetDetails, std::vector<training::builder::FieldError>>
training::builder::check_details(const DetailsForm& form)
{
    std::vector<FieldError> errors;
    SetDetails details;
    details.name = std::string(base::trim_white_space(form.name));
    details.description = std::string(base::trim_white_space(form.description));
    // Measured after trimming, so a name of nothing but white space counts as empty.
    std::size_t name_length = base::utf8_character_count(details.name);
    if (name_length == 0 || name_length > max_name)
        errors.push_back({"name", "builder-error-name"});
    if (base::utf8_character_count(details.description) > max_description)
        errors.push_back({"description", "builder-error-description"});
    auto repeat = read_bounded(form.repeat, 1, 1);
    if (!repeat)
        errors.push_back({"repeat", "builder-error-repeat"});
    auto skip = read_bounded(form.skip_after, 0, 0);
    if (!skip)
        errors.push_back({"skip_after", "builder-error-skip"});
    if (!errors.empty())
        return errors;
    // Both numbers are present here: a refused one would have left an entry in errors.
    details.repeat = *repeat;
    details.auto_skip_after = *skip;
    details.random_order = form.random_order;
    details.endless = form.endless;
    return details;
}

void training::builder::write_details(const SetDetails& details, base::json::Value& document)
{
    if (!document.is<base::json::Object>())
        document = base::json::Object();
    auto& object = *document.get_if<base::json::Object>();
    object.insert_or_assign("Name", details.name);
    object.insert_or_assign("Description", details.description);
    object.insert_or_assign("RandomOrder", details.random_order);
    object.insert_or_assign("Repeat", details.repeat);
    object.insert_or_assign("Endless", details.endless);
    object.insert_or_assign("AutoSkipAfter", details.auto_skip_after);
}

bool training::builder::move_item(std::vector<std::string>& ids, std::uint64_t from, std::uint64_t to)
{
    if (from == to || from >= ids.size() || to >= ids.size())
        return false;
    std::string moved = std::move(ids[from]);
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(from));
    // Moving 0 to 2 in a, b, c, d leaves b, c, d and then gives b, c, a, d, so `to` needs no
    // correction for the shift. It was below the old length, so it is at most the new one, where
    // insert appends.
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    return true;
}

std::vector<std::string> training::builder::group_by_map(const std::vector<std::pair<std::string, std::string>>& arenas)
{
    // The views point into the caller's pairs, so no map text is copied.
    std::vector<std::string_view> maps;
    for (const auto& [id, map] : arenas) {
        if (std::find(maps.begin(), maps.end(), map) == maps.end())
            maps.push_back(map);
    }
    std::vector<std::string> grouped;
    grouped.reserve(arenas.size());
    for (std::string_view map : maps) {
        for (const auto& [id, arena_map] : arenas) {
            if (arena_map == map)
                grouped.push_back(id);
        }
    }
    return grouped;
}
