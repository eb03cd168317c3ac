#pragma once
// A card's poster: the question a list page asks the showcase about one card, and the slot the card shows once the
// showcase has answered (the picture link when the poster exists, else the state of the work).
#include "core/showcase/ask.h"
#include "core/showcase/entry_state.h"
#include "core/cards/poster_slot.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace showcase {

// The ask of a card: its arena, the zeduva when the card is one, the arena revision it shows; part poster.
ShowcaseAsk poster_ask(std::string arena, std::optional<std::string> zeduva, std::optional<std::int32_t> revision);

// The ask as the page carries it and posts it back: compact JSON with "arena", "zeduva", "part" and "revision"
// when known.
std::string ask_text(const ShowcaseAsk& ask);

using AskAnswers = std::span<const std::pair<ShowcaseAsk, ShowcaseEntryState>>;

// The slot of the card whose ask is `ask`: none when the answers hold nothing for it (asks match on arena, zeduva
// and revision, not on part). The picture link is given only when the answer names a poster that is among its
// finished stills; without it the slot's line says what the work is doing, unless it is off or done.
std::optional<PosterSlot> poster_slot(AskAnswers answers, const ShowcaseAsk& ask, std::string slot,
                                      std::string label);

} // namespace showcase
