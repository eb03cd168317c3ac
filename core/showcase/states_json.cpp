#include "core/showcase/states_json.h"

#include "base/json/from_text.h"
#include "base/json/readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;
using routes::showcase::StatesBody;
using showcase::ShowcaseAsk;

base::Result<std::vector<ShowcaseAsk>, RawError> read_asks(const RawValue& value)
{
    return read_list(value, [](const RawValue& ask) { return read_json(ask, std::type_identity<ShowcaseAsk>{}); });
}

constexpr Record<StatesBody, 1> body_record{"StatesBody",
                                            {
                                                required<&StatesBody::items, read_asks>("items"),
                                            },
                                            {.array_form = ArrayForm::accepted}};

// The pages' asks nest a few levels at most; the limit only bounds what a hostile body could cost. Names given twice
// reach the record readers, which refuse the ones they know and skip the rest.
constexpr ParseOptions body_options{.max_depth = 127, .duplicates = DuplicateNames::allow};

} // namespace

base::Result<StatesBody, ParseError> routes::showcase::read_states_body(std::string_view body)
{
    return from_text(body, body_options, [](const RawValue& root) { return body_record.read(root); });
}

base::Result<std::string, WriteError> routes::showcase::states_answer_json(
    std::span<const ::showcase::ShowcaseEntryState> items)
{
    Writer writer;
    writer.begin_object();
    writer.key("items").begin_array();
    for (const auto& item : items)
        ::showcase::write_json(writer, item);
    writer.end_array();
    writer.end_object();
    return std::move(writer).finish();
}
