/*
 * Turns the JSON of the training filters into structs. Each struct has a constant table that ties
 * a JSON member to a field and to the reader that checks it, and the read_json overloads at the
 * end only pass the value to the right table. The table of the whole answer also sets how many
 * entries each of its lists may hold.
 */
#include "contract/training_filters.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;

using namespace contract::number_limits;

// More than the maps to choose from: some tens.
constexpr contract::ListLimit maps_limit{"TrainingFilters.maps", 256};
// More than the choices of a filter: some tens.
constexpr contract::ListLimit categories_limit{"TrainingFilters.categories", 1'000};
// The number is the same as for categories, but each limit carries the name of its own list.
constexpr contract::ListLimit tags_limit{"TrainingFilters.tags", 1'000};
constexpr contract::ListLimit grenades_limit{"TrainingFilters.grenades", 1'000};
constexpr contract::ListLimit techniques_limit{"TrainingFilters.techniques", 1'000};
// More than the keys the service blocks: some tens.
constexpr contract::ListLimit blocked_limit{"TrainingFilters.blocked", 1'000};

using contract::DictionaryLabel;
using contract::MapFilter;
using contract::read_list_of;
using contract::TrainingFilters;

// Lets a record come as an array too. Its values are then taken in the order of the table, so
// moving a line in a table below changes what such an array means.
constexpr RecordOptions arrays_too{.array_form = ArrayForm::accepted};

// The three counts must fit 32 unsigned bits; in a list, a map with a count such as -1 is dropped
// and the others stay.
constexpr Record<MapFilter, 5> map_record{"MapFilter",
                                          {
                                              required<&MapFilter::id, contract::read_identifier>("id"),
                                              required<&MapFilter::label, contract::read_title>("label"),
                                              required<&MapFilter::official_sets, contract::number_within<count, std::uint32_t>>("official_sets"),
                                              required<&MapFilter::community_sets, contract::number_within<count, std::uint32_t>>("community_sets"),
                                              required<&MapFilter::zeduvas, contract::number_within<count, std::uint32_t>>("zeduvas"),
                                          },
                                          arrays_too};

// Serves four of the lists: categories, tags, grenades and techniques.
constexpr Record<DictionaryLabel, 2> label_record{"DictionaryLabel",
                                                  {
                                                      required<&DictionaryLabel::key, contract::read_word>("key"),
                                                      required<&DictionaryLabel::label, contract::read_title>("label"),
                                                  },
                                                  arrays_too};

// All six lists are required, so one with no entries must be sent as an empty array. blocked holds
// plain texts instead of records and therefore takes a limit for the text as well as one for the
// list.
constexpr Record<TrainingFilters, 6> filters_record{
    "TrainingFilters",
    {
        required<&TrainingFilters::maps, read_list_of<MapFilter, maps_limit>>("maps"),
        required<&TrainingFilters::categories, read_list_of<DictionaryLabel, categories_limit>>("categories"),
        required<&TrainingFilters::tags, read_list_of<DictionaryLabel, tags_limit>>("tags"),
        required<&TrainingFilters::grenades, read_list_of<DictionaryLabel, grenades_limit>>("grenades"),
        required<&TrainingFilters::techniques, read_list_of<DictionaryLabel, techniques_limit>>("techniques"),
        required<&TrainingFilters::blocked,
                 contract::read_text_list_of<blocked_limit, contract::text_limits::identifier>>("blocked"),
    },
    arrays_too};

} // namespace

// The second parameter carries no data: its type alone selects the overload, as the JSON value
// looks the same for all three.
contract::ReadResult<contract::MapFilter> contract::read_json(const JsonValue& value, std::type_identity<MapFilter>)
{
    return map_record.read(value);
}

contract::ReadResult<contract::DictionaryLabel> contract::read_json(const JsonValue& value,
                                                                   std::type_identity<DictionaryLabel>)
{
    return label_record.read(value);
}

// Reads the complete answer, with the lists of both smaller records inside it.
contract::ReadResult<contract::TrainingFilters> contract::read_json(const JsonValue& value,
                                                                   std::type_identity<TrainingFilters>)
{
    return filters_record.read(value);
}
