#pragma once
// The JSON of POST /showcase/states: the page's asks it reads, and the entry states it answers, one per ask in the
// asks' order.
#include "core/showcase/ask.h"
#include "core/showcase/entry_state.h"

#include "base/json/parse_error.h"
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace routes::showcase {

struct StatesBody {
    std::vector<::showcase::ShowcaseAsk> items; // may be empty
    friend bool operator==(const StatesBody&, const StatesBody&) = default;
};

// The whole request body as one StatesBody with nothing but white space after it. Fails with the reading error and
// where it stopped: malformed JSON anywhere (a skipped member included), nesting deeper than 127 levels, a body that
// is not an object or array, a missing or repeated "items", or an ask that does not read.
base::Result<StatesBody, base::json::ParseError> read_states_body(std::string_view body);

// The answer {"items": [...]}, one state per ask, in compact JSON. Fails only when a text is not UTF-8.
base::Result<std::string, base::json::WriteError> states_answer_json(
    std::span<const ::showcase::ShowcaseEntryState> items);

} // namespace routes::showcase
