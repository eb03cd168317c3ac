#include "tolvo-editor/views/variants/roll.h"

#include "tolvo-editor/document/objects/bot.h"
#include "sim/recipes/random.h"

#include <random>

namespace editor::variants {

std::optional<std::size_t> drawn_variant(const OpenDocument& document, std::size_t bot, std::uint64_t seed)
{
    const auto found = arena::bot_at(document.arena, bot);
    if (!found)
        return std::nullopt;
    const auto variants = found->variants();
    if (variants.empty())
        return std::nullopt;
    // The draw the run makes for this bot, so that the preview shows what a run with this seed would play.
    sim::recipes::BotRandom random{sim::recipes::seed_for_bot(seed, found->id())};
    const auto roll = sim::recipes::roll_bot(random, found->value(), {0.6, 2.0}, [&](bool drawn, std::size_t index) {
        return sim::recipes::start_extra_range(variants, drawn, index);
    });
    return roll.variant_drawn && roll.variant < variants.size() ? roll.variant : 0;
}

void roll_bot_with_seed(VariantEditing& editing, std::size_t bot, std::uint64_t seed)
{
    editing.bot_view.roll_preview = {};
    if (const auto variant = drawn_variant(editing.document, bot, seed)) {
        show_variant(editing, bot, *variant);
        editing.bot_view.roll_preview = {true, bot, seed};
    }
    editing.timeline.playhead = 0;
    editing.timeline.playing = true;
    // The arena is as it was; only what the view shows of it moves.
    editing.document.redraw = true;
}

void roll_bot(VariantEditing& editing, std::size_t bot)
{
    std::random_device source;
    const std::uint64_t drawn = (static_cast<std::uint64_t>(source()) << 32) | source();
    roll_bot_with_seed(editing, bot, drawn % 1'000'000);
}

} // namespace editor::variants
