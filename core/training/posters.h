#pragma once
// The posters of the set cards of a list page: the page asks the showcase once, while it builds the page, about
// the posters of all its cards and puts each card's current answer into the card; the page script keeps asking
// until the posters are ready.
#include "core/cards/set_cards.h"
#include "core/training/arena_cards.h"
#include "core/state/app_state.h"
#include "core/showcase/ask.h"
#include "core/showcase/entry_state.h"

#include "contract/client/request.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace training::posters {

// The showcase's answer to the asks, one state per ask in their order; it starts the work that is missing.
using AnswerStates = std::function<std::vector<::showcase::ShowcaseEntryState>(
    std::span<const ::showcase::ShowcaseAsk>, const contract::client::RequestContext&)>;

// True when the showcase can draw: it has its folder, a render helper can be started and the player's switch is
// on.
bool showcase_enabled(const state::AppState& state);

// Asks `answer` about the posters of the cards that name a poster arena (repeated asks once) and gives every card
// its slot ("set:<id>", its maps text as the tile), none when its ask got no answer. Without an enabled showcase, an
// answering showcase, a card to ask about or a bearer token nothing is asked, no card changes and the result is
// false; otherwise true.
bool fill_posters(const state::AppState& state, const contract::client::RequestContext& api,
                  std::span<training::sets::SetCard> cards, const AnswerStates& answer);

// The launcher's showcase as the answerer of a page's asks: the page has just listed the arenas with the
// session's token, so the session may see them. Nothing without a bearer token.
AnswerStates showcase_answers(const state::AppState& state);

// As fill_posters, for arena cards: one ask per card (its arena and revision), the slot "arena:<id>" with the
// map's label as the tile.
bool fill_arena_posters(const state::AppState& state, const contract::client::RequestContext& api,
                        std::span<training::cards::ArenaCard> cards, const AnswerStates& answer);

// As fill_posters, for zeduva rows of one arena: one ask per row (its arena and zeduva, the arena's `revision`), the
// slot "zeduva:<arena id>:<zeduva id>" with the row's map label as the tile.
bool fill_zeduva_posters(const state::AppState& state, const contract::client::RequestContext& api,
                         std::span<training::cards::ZeduvaRow> rows, std::optional<std::int32_t> revision,
                         const AnswerStates& answer);

} // namespace training::posters
