#pragma once
// Reading a whole text as one typed value: parse, then read the root, and give either failure in the located
// form ("missing field `id` at line 1 column 42"), as answers of a web service are reported.
#include "base/json/parse.h"
#include "base/json/parse_error.h"
#include "base/json/raw_error.h"
#include "base/result.h"

#include <string_view>
#include <type_traits>
#include <utility>

namespace base::json {

// `reader` takes the root RawValue and returns Result<T, RawError>. The text must hold exactly one JSON value with
// only white space around it.
template <typename Reader>
auto from_text(std::string_view text, ParseOptions options, Reader&& reader)
    -> Result<typename std::invoke_result_t<Reader, const RawValue&>::value_type, ParseError>
{
    auto document = parse(text, options);
    if (!document)
        return base::unexpected(document.release_error());
    auto value = std::forward<Reader>(reader)(document->root());
    if (!value)
        return base::unexpected(value.error().located(text));
    return value.release_value();
}

} // namespace base::json
