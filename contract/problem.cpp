/*
 * Reads the service's refusals from JSON and builds the same record from a status, a code and a
 * title. A Problem's table hands its "meta" member to read_meta, which goes through the public
 * ProblemMeta overload to the second table. Numbers, texts and lists each have a limit in the
 * tables, so a bound is changed there and not in the overloads. Both records are accepted as
 * objects or as arrays in table order.
 */
#include "contract/problem.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;

using namespace contract::number_limits;

// More than the texts of one refusal: a few.
constexpr contract::ListLimit messages_limit{"ProblemMeta.messages", 100};
// The ids a refusal names: as many as one request asks for.
constexpr contract::ListLimit ids_limit{"ProblemMeta.ids", 1'000};

using contract::Problem;
using contract::ProblemMeta;

// Gives the ProblemMeta overload a name of its own, since a table entry takes its reader as a
// template argument and read_json alone names a whole set of overloads. The overload is defined
// further down, after the table it uses; its declaration in the header is enough here.
base::Result<ProblemMeta, RawError> read_meta(const RawValue& value)
{
    return contract::read_json(value, std::type_identity<ProblemMeta>{});
}

// No member is required, so an empty object or an empty array reads as a ProblemMeta without
// values. Messages and ids are plain lists rather than optionals: a missing one takes its default,
// and the caller has no separate absent case to handle. In the array form a value can be left off
// only from the end, so ids cannot come without something in the four positions before it.
constexpr Record<ProblemMeta, 5> meta_record{"ProblemMeta",
                                             {
                                                 optional_trailing<&ProblemMeta::current, contract::read_number_detail<count, std::int32_t>>("current"),
                                                 optional_trailing<&ProblemMeta::expected,
                                                                   contract::read_description>("expected"),
                                                 optional_trailing<&ProblemMeta::max, contract::read_number_detail<size, std::uint64_t>>("max"),
        defaulted<&ProblemMeta::messages,
                  contract::read_text_list_of<messages_limit, contract::text_limits::description>>("messages"),
        defaulted<&ProblemMeta::ids,
                  contract::read_text_list_of<ids_limit, contract::text_limits::identifier>>("ids"),
                                             },
                                             {.array_form = ArrayForm::accepted}};

// The array form must reach "code"; the members after it may be left off.
constexpr Record<Problem, 9> problem_record{"Problem",
                                            {
                                                defaulted<&Problem::kind, contract::read_address>("type"),
                                                required<&Problem::title, contract::read_title>("title"),
                                                required<&Problem::status, contract::number_within<status, std::uint16_t>>("status"),
                                                required<&Problem::code, contract::read_word>("code"),
                                                optional_trailing<&Problem::detail,
                                                                  contract::read_description>("detail"),
                                                defaulted<&Problem::errors, contract::read_string_list_map>("errors"),
                                                optional_trailing<&Problem::request_id,
                                                                  contract::read_identifier>("request_id"),
                                                optional_trailing<&Problem::min_version,
                                                                  contract::read_word>("min_version"),
                                                optional_trailing<&Problem::meta, read_meta>("meta"),
                                            },
                                            {.array_form = ArrayForm::accepted}};

} // namespace

// "about:blank" is the type that the problem details standard for HTTP gives to a problem with no
// type of its own.
std::string contract::default_problem_type()
{
    return "about:blank";
}

// Sets only the three members given; the others keep the defaults of Problem, so there is no
// detail, request id or meta. The texts are copied, so the views need to last only for the call.
// The status is stored as passed, without the limit that the table applies to one read from JSON.
contract::Problem contract::client::api_problem(std::uint16_t status, std::string_view code, std::string_view title)
{
    Problem problem;
    problem.title = std::string(title);
    problem.status = status;
    problem.code = std::string(code);
    return problem;
}

// The first member that does not read makes the whole result an error, so a caller gets either a
// full Problem or none.
base::Result<contract::Problem, base::json::RawError> contract::read_json(const base::json::RawValue& value,
                                                                         std::type_identity<Problem>)
{
    return problem_record.read(value);
}

base::Result<contract::ProblemMeta, base::json::RawError> contract::read_json(const base::json::RawValue& value,
                                                                             std::type_identity<ProblemMeta>)
{
    return meta_record.read(value);
}
