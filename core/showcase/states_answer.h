#pragma once
// The answer to the pages' showcase state requests: {"items":[...]} with one state per asked entry, in the order
// of the asks, as compact JSON.
#include "base/json/writer.h"
#include "base/result.h"

#include <span>
#include <string>
#include <utility>

namespace showcase {

// Appends the answer to `out`. Each state is written by its own write_json(base::json::Writer&, const State&),
// found by argument-dependent lookup. Fails only when a state holds text that is not UTF-8; `out` is then left as
// it was.
template <typename State>
base::Result<void, base::json::WriteError> write_states_answer(std::span<const State> states, std::string& out)
{
    base::json::Writer writer;
    writer.begin_object().key("items").begin_array();
    for (const State& state : states)
        write_json(writer, state);
    writer.end_array().end_object();
    auto text = std::move(writer).finish();
    if (!text)
        return base::unexpected(text.release_error());
    out += *text;
    return {};
}

} // namespace showcase
