/*
 * Finds the take to show or use by matching the number chosen in GameLink against the takes of its
 * capture report. take_to_use and show_chosen_take both build on chosen_take_of. The takes given
 * back point into link.capture, so they hold only while that report stays unchanged.
 */
#include "tolvo-editor/services/play/take_choice.h"

#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/services/play/json_reading.h"

#include "arena-format/json/access.h"

namespace editor::play {

using base::json::Value;

std::optional<std::int64_t> take_number(const Value& take)
{
    const Value* n = ::arena::json::field(take, "takeNo");
    if (!n)
        return std::nullopt;
    // An unsigned number above INT64_MAX would turn negative in the cast, so it falls through to
    // none.
    if (const auto* u = n->get_if<std::uint64_t>(); u && *u <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(*u);
    if (const auto* i = n->get_if<std::int64_t>())
        return *i;
    return std::nullopt;
}

std::string capture_kind(GameLink& link, const Value& report)
{
    std::string kind = text_member(report, "kind");
    return kind.empty() ? game(link).capture_kind : kind;
}

const Value* chosen_take_of(const GameLink& link)
{
    if (!link.capture)
        return nullptr;
    for (const Value& take : ::arena::json::array_field(*link.capture, "takes")) {
        const std::optional<std::int64_t> number = take_number(take);
        if (link.chosen_take ? number == link.chosen_take : !number)
            return &take;
    }
    return nullptr;
}

const Value* take_to_use(const GameLink& link)
{
    // A chosen number that matches nothing gives null; falling back to the newest take would use
    // one that wasn't chosen.
    if (const Value* take = chosen_take_of(link); take || link.chosen_take)
        return take;
    if (!link.capture)
        return nullptr;
    const auto takes = ::arena::json::array_field(*link.capture, "takes");
    return takes.empty() ? nullptr : &takes.back();
}

void show_chosen_take(GameLink& link)
{
    // Cleared first, so a failed match leaves no earlier take showing.
    link.shown_take.reset();
    if (const Value* take = chosen_take_of(link)) {
        const Value* result = ::arena::json::field(*take, "result");
        link.shown_take = ShownTake{capture_kind(link, *link.capture), result ? *result : Value(nullptr)};
    }
}

void forget_take(GameLink& link)
{
    link.chosen_take.reset();
    link.shown_take.reset();
}

} // namespace editor::play
