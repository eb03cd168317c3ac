#include "tolvo-editor/views/ui/bot_selection.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/bot.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace editor::ui {

namespace {

using base::json::Value;

// Bot `bot` in the edit's arena, found without writing.
Value* live_bot(Edit& edit, std::size_t bot)
{
    if (bot >= arena::bot_count(edit.document().arena))
        return nullptr;
    return arena::bot_at_mut(edit.arena_for_bot(bot), bot);
}

} // namespace

std::vector<std::size_t> selected_bot_indexes(const OpenDocument& document)
{
    std::vector<std::size_t> out;
    const auto bots = arena::bots_of(document.arena);
    const PickedBots picked(document.selection);
    for (std::size_t i = 0; i < bots.size(); ++i) {
        const auto id = arena::BotRef(bots[i]).written_id();
        if (id && picked.contains(*id))
            out.push_back(i);
    }
    return out;
}

bool several_bots_selected(const OpenDocument& document)
{
    const Selection& selection = document.selection;
    if (selection.kind != ObjectKind::Bot || selection.bots.empty())
        return false;
    const auto bots = arena::bots_of(document.arena);
    if (selection.index >= bots.size())
        return false;
    const PickedBots picked(selection);
    const auto named = [&](const Value& bot) { return picked.contains(arena::BotRef(bot).id()); };
    return named(bots[selection.index]) && std::count_if(bots.begin(), bots.end(), named) > 1;
}

std::optional<std::string> selection_line(const OpenDocument& document)
{
    if (several_bots_selected(document))
        return fmt::format("{} bots selected", selected_bot_indexes(document).size());
    const Selection& selection = document.selection;
    const base::json::Value* object = selected_object(document.arena, selection);
    if (!object)
        return std::nullopt;
    return labels::describe_object(selection.kind, *object, selection.index) + " selected";
}

void set_bot_layout(OpenDocument& document, std::size_t bot, std::int64_t layout)
{
    auto edit = begin_edit(document, "Move bot to layout");
    edit.written();
    if (Value* object = live_bot(edit, bot))
        arena::set_bot_layout(*object, layout);
    // The shown layout follows the bot without touching the selection, so a bulk edit goes on over the same bots.
    document.layout = layout;
}

std::vector<std::int64_t> layouts_in_use(const Value& arena)
{
    std::vector<std::int64_t> numbers = {0};
    for (const Value& bot : arena::bots_of(arena))
        numbers.push_back(arena::BotRef(bot).layout());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    if (numbers.back() < std::numeric_limits<std::int64_t>::max())
        numbers.push_back(numbers.back() + 1);
    return numbers;
}

} // namespace editor::ui
