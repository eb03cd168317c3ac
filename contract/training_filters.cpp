#include "contract/training_filters.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;
using contract::DictionaryLabel;
using contract::MapFilter;
using contract::read_list_of;
using contract::TrainingFilters;

constexpr RecordOptions arrays_too{.array_form = ArrayForm::accepted};

constexpr Record<MapFilter, 5> map_record{"MapFilter",
                                          {
                                              required<&MapFilter::id, read_text>("id"),
                                              required<&MapFilter::label, read_text>("label"),
                                              required<&MapFilter::official_sets, read_int<std::uint32_t>>("official_sets"),
                                              required<&MapFilter::community_sets, read_int<std::uint32_t>>("community_sets"),
                                              required<&MapFilter::zeduvas, read_int<std::uint32_t>>("zeduvas"),
                                          },
                                          arrays_too};

constexpr Record<DictionaryLabel, 2> label_record{"DictionaryLabel",
                                                  {
                                                      required<&DictionaryLabel::key, read_text>("key"),
                                                      required<&DictionaryLabel::label, read_text>("label"),
                                                  },
                                                  arrays_too};

constexpr Record<TrainingFilters, 6> filters_record{
    "TrainingFilters",
    {
        required<&TrainingFilters::maps, read_list_of<MapFilter>>("maps"),
        required<&TrainingFilters::categories, read_list_of<DictionaryLabel>>("categories"),
        required<&TrainingFilters::tags, read_list_of<DictionaryLabel>>("tags"),
        required<&TrainingFilters::grenades, read_list_of<DictionaryLabel>>("grenades"),
        required<&TrainingFilters::techniques, read_list_of<DictionaryLabel>>("techniques"),
        required<&TrainingFilters::blocked, read_text_list>("blocked"),
    },
    arrays_too};

} // namespace

contract::ReadResult<contract::MapFilter> contract::read_json(const JsonValue& value, std::type_identity<MapFilter>)
{
    return map_record.read(value);
}

contract::ReadResult<contract::DictionaryLabel> contract::read_json(const JsonValue& value,
                                                                   std::type_identity<DictionaryLabel>)
{
    return label_record.read(value);
}

contract::ReadResult<contract::TrainingFilters> contract::read_json(const JsonValue& value,
                                                                   std::type_identity<TrainingFilters>)
{
    return filters_record.read(value);
}
