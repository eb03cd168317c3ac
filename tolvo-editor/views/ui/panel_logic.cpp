/*
 * Answers small questions for the panels from the passed values alone, drawing nothing and keeping
 * no state between calls. A bot without a release, absent filters or an unknown key give a plain
 * false or none.
 */
#include "tolvo-editor/views/ui/panel_logic.h"

#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/bot.h"

#include "arena-format/text/lower_case.h"

#include <algorithm>
#include <cmath>

namespace editor::bots {

bool comes_out_at(std::string_view id, const base::json::Value& bot)
{
    const arena::ReleaseRef release = arena::BotRef(bot).release();
    if (!release.present())
        return false;
    // Each trigger reads its own member: a "Point" left behind on a zone trigger releases nobody there.
    const std::string_view when = release.when();
    if (when == ::arena::enum_name(::arena::ReleaseWhen::ZoneEntered))
        return release.written_target(arena::ReleaseTarget::Zone) == id;
    if (when == ::arena::enum_name(::arena::ReleaseWhen::PointSeen))
        return release.written_target(arena::ReleaseTarget::Point) == id;
    // With any other trigger the answer is no, even when a "Zone" or "Point" member equals the id.
    return false;
}

} // namespace editor::bots

namespace editor::arena_list {

std::string lowered(std::string_view text) { return ::arena::text::lower_case(text); }

} // namespace editor::arena_list

namespace editor::ui {

std::optional<std::string> filter_label(const std::optional<contract::TrainingFilters>& filters, std::string_view key)
{
    // Filters that are absent and a key that no list holds both give none, so a caller can't tell
    // them apart here.
    if (!filters)
        return std::nullopt;
    for (const auto* list : {&filters->categories, &filters->tags})
        for (const contract::DictionaryLabel& option : *list)
            if (option.key == key)
                return option.label;
    return std::nullopt;
}

std::string weapon_label(std::string_view class_name)
{
    std::string out(class_name);
    // Each search restarts at the front and each pass shortens the text, so the loop ends.
    // "weapon_m4a1_silencer" becomes "m4a1_silencer", then the 9 letters at 4 become "-s":
    // "m4a1-s".
    for (std::size_t at; (at = out.find("weapon_")) != std::string::npos;)
        out.erase(at, 7);
    for (std::size_t at = 0; (at = out.find("_silencer", at)) != std::string::npos;)
        out.replace(at, 9, "-s");
    return out;
}

} // namespace editor::ui
