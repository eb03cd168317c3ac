/*
 * Turns arena data into the short texts the settings window shows, and edits the arena's tags with
 * the category kept among them. The category has no field of its own here: it is a tag whose key
 * is_category finds in the catalogue, so reading, replacing and adding tags all go through that
 * test. Edits read the whole tag list, change the local list and write it back with set_tags.
 */
#include "tolvo-editor/views/settings_window/writers.h"

#include "tolvo-editor/document/settings_writers.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/arena_settings.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/wall.h"
#include "tolvo-editor/document/objects/zone.h"
#include "arena-format/enums.h"
#include "arena-format/json/access.h"
#include "arena-format/text/lower_case.h"
#include "base/ascii.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace editor::arena_panel {

namespace {

// Numbers 0 to 25 become one letter, so 3 gives "D" and 25 gives "Z"; 26 gives "L26". Negative
// numbers share "A" with layout 0.
std::string layout_name(std::int64_t n)
{
    if (n < 0)
        return "A";
    if (n <= 25)
        return std::string(1, static_cast<char>('A' + n));
    return "L" + std::to_string(n);
}

// The set removes duplicates and sorts, so bots on layouts 3, 1 and 3 give 0, 1, 3.
std::vector<std::int64_t> layout_numbers(const Value& arena)
{
    // A bot without a layout, or with one that is no whole number, plays in the first, which is always there.
    std::set<std::int64_t> numbers{0};
    for (const Value& bot : arena::bots_of(arena))
        numbers.insert(arena::BotRef(bot).layout());
    return {numbers.begin(), numbers.end()};
}

} // namespace

std::optional<std::string> fail_zones_line(const Value& arena)
{
    std::vector<std::string> phrases;
    const std::vector<arena::ZoneRef> zones = arena::zones_of(arena);
    // The index passed to describe_object counts every zone, including those that add no phrase,
    // so a label follows the zone's place in the arena and not its place in the sentence.
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const std::string name = labels::describe_object(ObjectKind::Zone, zones[i].value(), i);
        // A zone adds at most one phrase, and failing on entry is tested before the keep role.
        if (zones[i].fails())
            phrases.push_back("enter " + name);
        else if (zones[i].role() == ::arena::enum_name(::arena::ZoneRole::Keep))
            phrases.push_back("leave " + name);
    }
    const std::vector<arena::WallRef> walls = arena::walls_of(arena);
    for (std::size_t i = 0; i < walls.size(); ++i)
        if (!walls[i].is_marker())
            phrases.push_back("cross " + labels::describe_object(ObjectKind::Wall, walls[i].value(), i));
    if (phrases.empty())
        return std::nullopt;
    std::string line = "… or they ";
    for (std::size_t i = 0; i < phrases.size(); ++i)
        line += (i ? ", " : "") + phrases[i];
    return line + ".";
}

bool is_category(const contract::TrainingFilters* filters, std::string_view key)
{
    // Without a catalogue no key is a category, so callers may pass null and every tag then counts
    // as an ordinary one.
    return filters && std::any_of(filters->categories.begin(), filters->categories.end(),
                                  [&](const contract::DictionaryLabel& entry) { return entry.key == key; });
}

std::optional<std::string> catalogue_label(const contract::TrainingFilters& filters, std::string_view key)
{
    // Categories are searched first, so a key found in both lists gets its category label.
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
    // An explicit category tag wins over the ranked text, and the first one in tag order is taken.
    // The bool tells the caller whether the category was only implied by the ranking.
    for (const std::string& tag : tags)
        if (is_category(filters, tag))
            return std::pair{tag, false};
    if (ranked && is_category(filters, *ranked))
        return std::pair{std::string(*ranked), true};
    return std::nullopt;
}

void set_category(Value& arena, std::optional<std::string_view> key, const contract::TrainingFilters& filters)
{
    std::vector<std::string> tags = arena::ArenaSettingsRef(arena).tags();
    // Old categories go before the new one is inserted, which leaves at most one. With categories
    // a and b, tags x, a, y and key b become b, x, y. A key that is no category still clears the
    // old one.
    std::erase_if(tags, [&](const std::string& tag) { return is_category(&filters, tag); });
    if (key && is_category(&filters, *key))
        tags.insert(tags.begin(), std::string(*key));
    arena::set_tags(arena, tags);
}

AddedTag add_tag(Value& arena, std::string_view text, const contract::TrainingFilters* filters)
{
    // Players filter by lower-case tags in any alphabet, so every letter is lowered, not only the ASCII ones.
    std::string tag = ::arena::text::lower_case(base::trim_ascii(text));
    if (tag.empty())
        return {};
    // This is false for a null catalogue, so filters is dereferenced below only when there is one.
    if (is_category(filters, tag)) {
        set_category(arena, tag, *filters);
        return {AddedTag::Outcome::Category, std::move(tag)};
    }
    std::vector<std::string> tags = arena::ArenaSettingsRef(arena).tags();
    tags.push_back(tag);
    arena::set_tags(arena, tags);
    return {AddedTag::Outcome::Tag, std::move(tag)};
}

std::vector<contract::DictionaryLabel> tag_suggestions(std::string_view typed, const std::vector<std::string>& tags,
                                                       const contract::TrainingFilters& filters)
{
    const std::string query = ::arena::text::lower_case(base::trim_ascii(typed));
    std::vector<contract::DictionaryLabel> kept;
    // The limit counts kept entries, not scanned ones, so skipped entries don't use up the eight
    // places.
    for (const contract::DictionaryLabel& entry : filters.tags) {
        if (kept.size() == 8)
            break;
        const std::string key = ::arena::text::lower_case(entry.key);
        // An empty query is found in every key, so a blank text suggests the first eight entries
        // that pass the later tests.
        if (key.find(query) == std::string::npos &&
            ::arena::text::lower_case(entry.label).find(query) == std::string::npos)
            continue;
        // A tag the arena has is left out ignoring ASCII case, the case its stored tags are lowered in.
        const bool present = std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) {
            return base::ascii_lower(tag) == base::ascii_lower(entry.key);
        });
        const bool blocked = std::find(filters.blocked.begin(), filters.blocked.end(), entry.key) != filters.blocked.end();
        if (present || blocked || is_category(&filters, entry.key))
            continue;
        kept.push_back(entry);
    }
    return kept;
}


std::optional<std::string> source_line(const Value& arena)
{
    const arena::ArenaSettingsRef settings(arena);
    const std::string_view title = base::trim_ascii(settings.source_title());
    // A title of blanks alone counts as none, so no line ends in an empty name.
    if (title.empty())
        return std::nullopt;
    if (settings.source_kind() == arena::workshop_map_source)
        return "From the Workshop map: " + std::string(title);
    return "From: " + std::string(title);
}

std::string layouts_note(const Value& arena)
{
    std::string note = "(";
    bool first = true;
    // The numbers arrive in ascending order starting with 0, so the note always begins with A;
    // layouts 0, 1 and 3 give "(A · B · D)".
    for (std::int64_t n : layout_numbers(arena)) {
        note += (first ? "" : " · ") + layout_name(n);
        first = false;
    }
    return note + ")";
}

std::string template_saved_text(std::string_view trimmed_name, std::uint64_t events_left_out)
{
    std::string text = "Saved “" + std::string(trimmed_name) + "” to My templates (New arena).";
    // Zero adds no second sentence, and one has its own wording because noun and verb both change
    // with the count.
    if (events_left_out == 1)
        text += " 1 event row named a part that isn't in a template and was left out.";
    else if (events_left_out > 1)
        text += " " + std::to_string(events_left_out) +
                " event rows named parts that aren't in a template and were left out.";
    return text;
}

} // namespace editor::arena_panel
