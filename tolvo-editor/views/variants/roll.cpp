#include "tolvo-editor/views/variants/roll.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/views/shared/botview.h"
#include "cs2-render/sim/json/access.h"
#include "cs2-render/sim/recipes/random.h"

#include <random>

namespace editor::variants {

std::optional<std::size_t> drawn_variant(const app::App& app, std::size_t bot, std::uint64_t seed)
{
    const auto bots = render::json::array_at_path(app.document.arena, "Bots");
    if (bot >= bots.size())
        return std::nullopt;
    const auto variants = render::json::variants_of(bots[bot]);
    if (variants.empty())
        return std::nullopt;
    // The draw the run makes for this bot, so that the preview shows what a run with this seed would play.
    sim::recipes::BotRandom random{sim::recipes::seed_for_bot(seed, render::json::id_of(bots[bot]))};
    const auto roll = sim::recipes::roll_bot(random, bots[bot], {0.6, 2.0}, [&](bool drawn, std::size_t index) {
        return sim::recipes::start_extra_range(variants, drawn, index);
    });
    return roll.variant_drawn && roll.variant < variants.size() ? roll.variant : 0;
}

void roll_bot_with_seed(app::App& app, std::size_t bot, std::uint64_t seed)
{
    app.bot_view.roll_preview = {};
    if (const auto variant = drawn_variant(app, bot, seed)) {
        botview::show_variant(app.document, app.bot_view, app.timeline, bot, *variant);
        app.bot_view.roll_preview = {true, bot, seed};
    }
    app.timeline.playhead = 0;
    app.timeline.playing = true;
    app.view_dirty = true;
}

void roll_bot(app::App& app, std::size_t bot)
{
    std::random_device source;
    const std::uint64_t drawn = (static_cast<std::uint64_t>(source()) << 32) | source();
    roll_bot_with_seed(app, bot, drawn % 1'000'000);
}

} // namespace editor::variants
