/*
 * Turns one list row's JSON into the plain values that list filters compare. arena_facts and
 * set_facts both start with section_facts and then read their own members, and a member that is
 * missing or of another type falls back to a default instead of failing.
 */
#include "tools/devapi/row_facts.h"

#include "tools/devapi/handler.h"
#include "tools/devapi/json_access.h"

namespace {

using base::json::Object;

std::string text_or_empty(const Object& row, std::string_view member)
{
    const auto* text = devapi::text_member(row, member);
    return text ? *text : std::string();
}

} // namespace

devapi::SectionFacts devapi::section_facts(const Object& row)
{
    SectionFacts facts;
    facts.official = bool_member(row, "official").value_or(false);
    const auto* visibility = text_member(row, "visibility");
    // Only a visibility that is present as text and says something other than "published" makes a
    // row unpublished.
    facts.published = !visibility || *visibility == "published";
    facts.saved = bool_member(row, "saved").value_or(false);
    const auto* team = object_member(row, "team");
    // An id that canonical_uuid does not accept is kept as written, and a row with no team object
    // or no id text leaves the team empty.
    if (const auto* id = team ? text_member(*team, "id") : nullptr)
        facts.team = canonical_uuid(*id).value_or(*id);
    facts.owner = text_or_empty(row, "owner");
    return facts;
}

devapi::ArenaFacts devapi::arena_facts(const Object& row)
{
    ArenaFacts facts;
    facts.section = section_facts(row);
    facts.id = text_or_empty(row, "id");
    facts.name = text_or_empty(row, "name");
    facts.brief = text_or_empty(row, "brief");
    facts.map = text_or_empty(row, "map");
    facts.category = text_or_empty(row, "category");
    facts.ranked = text_or_empty(row, "ranked");
    // Kept as text like the other facts: 5 becomes "5", and a row without the integer gets "0".
    facts.format = std::to_string(integer_member(row, "format").value_or(0));
    facts.tags = text_list(row, "tags");
    return facts;
}

devapi::SetFacts devapi::set_facts(const Object& row)
{
    SetFacts facts;
    facts.section = section_facts(row);
    facts.id = text_or_empty(row, "id");
    facts.name = text_or_empty(row, "name");
    facts.description = text_or_empty(row, "description");
    facts.map = text_or_empty(row, "map");
    facts.maps = text_list(row, "maps");
    facts.categories = text_list(row, "categories");
    facts.arena_ids = text_list(row, "arena_ids");
    return facts;
}
