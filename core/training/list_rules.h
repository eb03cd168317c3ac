#pragma once
// Small rules the training pages apply to what they load: the name and arena ids of a set's document, an arena's
// tag chips, the showcase asks of a set's arenas, arenas put in a set's order and the builder's map sequence.
// None of them fails.
#include "core/showcase/ask.h"

#include "contract/arena_list.h"
#include "contract/training_filters.h"

#include "base/json/value.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace routes::training {

// The member's text trimmed, when the document is an object holding a JSON text under exactly that name that is
// not blank; else none.
std::optional<std::string> read_document_text(const base::json::Value& document, std::string_view name);

// The text elements of the document's "ArenaIds" array in order (other elements skipped); empty when there is no
// such array.
std::vector<std::string> read_arena_ids(const base::json::Value& document);

} // namespace routes::training

namespace routes::training::arenas {

// The arena's tags without its category, each labelled by the filters' first tag of that key (even an empty label),
// else shown as itself.
std::vector<std::string> tag_labels(const std::vector<std::string>& tags, const std::optional<std::string>& category,
                                    const contract::TrainingFilters* filters);

} // namespace routes::training::arenas

namespace routes::training::sets {

// One lead ask, with the arena's revision, for each of the first `limit` arenas.
std::vector<showcase::ShowcaseAsk> arena_asks(const std::vector<contract::ArenaSummary>& arenas, std::size_t limit);

// The arenas in the order of the ids, each taken out of the map; an id the map does not hold (any more) adds
// nothing.
std::vector<contract::ArenaSummary> arenas_in_set_order(const std::vector<std::string>& ids,
                                                        std::map<std::string, contract::ArenaSummary>& arenas);

} // namespace routes::training::sets

namespace routes::training::builder {

// The maps of the (arena id, map) pairs in order, without the empty ones.
std::vector<std::string> map_sequence(const std::vector<std::pair<std::string, std::string>>& pairs);

} // namespace routes::training::builder
