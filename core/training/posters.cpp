#include "core/training/posters.h"

#include "core/showcase/poster.h"
#include "core/showcase/showcase.h"

#include <algorithm>
#include <utility>

namespace {

showcase::ShowcaseAsk card_ask(const training::sets::SetCard& card)
{
    return showcase::poster_ask(*card.poster_arena, std::nullopt, std::nullopt);
}

} // namespace

bool training::posters::showcase_enabled(const state::AppState& state)
{
    return state.showcase && state.showcase->folder() && state.showcase->render_on() &&
           state.showcase->helper_port().renderer_version().has_value();
}

bool training::posters::fill_posters(const state::AppState& state, const contract::client::RequestContext& api,
                                     std::span<training::sets::SetCard> cards, const AnswerStates& answer)
{
    if (!answer || !showcase_enabled(state) || !api.bearer_token)
        return false;
    std::vector<showcase::ShowcaseAsk> asks;
    for (const auto& card : cards) {
        if (!card.poster_arena)
            continue;
        auto ask = card_ask(card);
        // Part plays no role in telling asks apart; every ask here is for a poster.
        if (std::find(asks.begin(), asks.end(), ask) == asks.end())
            asks.push_back(std::move(ask));
    }
    if (asks.empty())
        return false;
    auto states = answer(asks, api);
    std::vector<std::pair<showcase::ShowcaseAsk, showcase::ShowcaseEntryState>> answers;
    for (std::size_t i = 0; i < std::min(asks.size(), states.size()); ++i)
        answers.emplace_back(asks[i], std::move(states[i]));
    for (auto& card : cards) {
        card.poster.reset();
        if (card.poster_arena)
            card.poster = showcase::poster_slot(answers, card_ask(card), "set:" + card.id, card.maps);
    }
    return true;
}
