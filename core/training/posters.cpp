/*
 * Fills the poster slots of set cards, arena cards and zeduva rows in two passes over the same
 * items. The first pass collects the distinct asks and the answerer is called once for them all;
 * the second builds each item's ask again and looks up its state among the answers. Both passes
 * must build the ask in the same way, or an item is looked up under an ask that was never made.
 * The items are changed in place, and the answerer is passed in as a function, which
 * showcase_answers supplies for the launcher's showcase.
 */
#include "core/training/posters.h"

#include "core/showcase/poster.h"
#include "core/showcase/routes.h"
#include "core/showcase/showcase.h"
#include "core/showcase/states.h"

#include "core/page/digested_api_context.h"

#include <algorithm>
#include <utility>

namespace {

// The card must name a poster arena, since the optional is read unchecked; both callers test it
// first. No revision is given, unlike for arena cards.
showcase::ShowcaseAsk card_ask(const training::sets::SetCard& card)
{
    return showcase::poster_ask(*card.poster_arena, std::nullopt, std::nullopt);
}

// Keeps the order of first appearance, which matters because states are matched to asks by
// position. The search is linear, which suits the items of one page.
void ask_once(std::vector<showcase::ShowcaseAsk>& asks, showcase::ShowcaseAsk ask)
{
    if (std::find(asks.begin(), asks.end(), ask) == asks.end())
        asks.push_back(std::move(ask));
}

// Each ask with its state; asks the answer left out have none.
std::vector<std::pair<showcase::ShowcaseAsk, showcase::ShowcaseEntryState>> asked(
    const std::vector<showcase::ShowcaseAsk>& asks, const contract::client::RequestContext& api,
    const training::posters::AnswerStates& answer)
{
    auto states = answer(asks, api);
    std::vector<std::pair<showcase::ShowcaseAsk, showcase::ShowcaseEntryState>> answers;
    // Pairs by position up to the shorter list: 3 asks with 2 states give 2 pairs, and the third
    // ask has no answer.
    for (std::size_t i = 0; i < std::min(asks.size(), states.size()); ++i)
        answers.emplace_back(asks[i], std::move(states[i]));
    return answers;
}

} // namespace

bool training::posters::showcase_enabled(const state::AppState& state)
{
    // The order counts: the showcase pointer is tested before it is followed, and the renderer is
    // looked for only when the folder and the switch are there.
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
    // Left before any card is touched, so posters already in the cards stay as they were.
    if (asks.empty())
        return false;
    auto states = answer(asks, api);
    std::vector<std::pair<showcase::ShowcaseAsk, showcase::ShowcaseEntryState>> answers;
    for (std::size_t i = 0; i < std::min(asks.size(), states.size()); ++i)
        answers.emplace_back(asks[i], std::move(states[i]));
    for (auto& card : cards) {
        // Clears the old poster first, so a card without a poster arena does not keep one from an
        // earlier fill.
        card.poster.reset();
        if (card.poster_arena)
            card.poster = showcase::poster_slot(answers, card_ask(card), "set:" + card.id, card.maps);
    }
    return true;
}

training::posters::AnswerStates training::posters::showcase_answers(const state::AppState& state)
{
    // Captures a copy of the state, so the answerer does not depend on the reference passed in
    // here.
    return [state](std::span<const showcase::ShowcaseAsk> asks, const contract::client::RequestContext& api) {
        std::vector<showcase::ShowcaseAsk> list(asks.begin(), asks.end());
        auto context = web::page::digested_api_context(api);
        // An empty answer is no error to the fill functions: no pairs come out of it, and they
        // still return true.
        if (!context || !state.showcase)
            return std::vector<showcase::ShowcaseEntryState>{};
        return showcase::answer_states(state.showcase, routes::showcase::answer_services(state), *context, list,
                                       true);
    };
}

bool training::posters::fill_arena_posters(const state::AppState& state, const contract::client::RequestContext& api,
                                           std::span<training::cards::ArenaCard> cards, const AnswerStates& answer)
{
    if (!answer || !showcase_enabled(state) || !api.bearer_token || cards.empty())
        return false;
    std::vector<showcase::ShowcaseAsk> asks;
    for (const auto& card : cards)
        ask_once(asks, showcase::poster_ask(card.id, std::nullopt, static_cast<std::int32_t>(card.revision)));
    auto answers = asked(asks, api, answer);
    // No reset is needed here, as every arena card has an ask and so gets its poster assigned
    // anew.
    for (auto& card : cards)
        card.poster = showcase::poster_slot(
            answers, showcase::poster_ask(card.id, std::nullopt, static_cast<std::int32_t>(card.revision)),
            "arena:" + card.id, card.map);
    return true;
}

bool training::posters::fill_zeduva_posters(const state::AppState& state, const contract::client::RequestContext& api,
                                            std::span<training::cards::ZeduvaRow> rows,
                                            std::optional<std::int32_t> revision, const AnswerStates& answer)
{
    if (!answer || !showcase_enabled(state) || !api.bearer_token || rows.empty())
        return false;
    std::vector<showcase::ShowcaseAsk> asks;
    // The single `revision` goes into every ask, which holds only while all rows belong to the
    // same arena.
    for (const auto& row : rows)
        ask_once(asks, showcase::poster_ask(row.arena, row.zeduva, revision));
    auto answers = asked(asks, api, answer);
    for (auto& row : rows)
        row.poster = showcase::poster_slot(answers, showcase::poster_ask(row.arena, row.zeduva, revision),
                                           "zeduva:" + row.arena + ":" + row.zeduva, row.map);
    return true;
}
