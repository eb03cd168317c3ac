#include "contract/set_list.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;

using namespace contract::number_limits;

// A set holds at most 200 arenas.
constexpr contract::ListLimit arena_ids_limit{"SetSummary.arena_ids", 500};
// More than the maps of a set: a few.
constexpr contract::ListLimit maps_limit{"SetSummary.maps", 100};
// More than the categories of a set: a few.
constexpr contract::ListLimit categories_limit{"SetSummary.categories", 100};
// One page of rows: the most any page asks for.
constexpr contract::ListLimit items_limit{"SetListResponse.items", contract::most_page_rows};

using contract::read_as;
using contract::read_list_of;
using contract::SetListResponse;
using contract::SetSaved;
using contract::SetSummary;
using contract::TeamRef;
using contract::Visibility;
using contract::Vote;

constexpr RecordOptions arrays_too{.array_form = ArrayForm::accepted};

// The array form must reach arena_ids; every later member may be left off.
constexpr Record<SetSummary, 27> summary_record{
    "SetSummary",
    {
        required<&SetSummary::id, contract::read_uuid>("id"),
        required<&SetSummary::name, contract::read_title>("name"),
        required<&SetSummary::map, contract::read_word>("map"),
        optional<&SetSummary::owner, contract::read_identifier>("owner"),
        optional<&SetSummary::owner_name, contract::read_person_name>("owner_name"),
        required<&SetSummary::revision, contract::number_within<revision, std::int32_t>>("revision"),
        required<&SetSummary::visibility, read_as<Visibility>>("visibility"),
        required<&SetSummary::official, read_bool>("official"),
        required<&SetSummary::updated_at, contract::read_timestamp>("updated_at"),
        required<&SetSummary::arena_ids,
                 contract::read_text_list_of<arena_ids_limit, contract::text_limits::identifier>>("arena_ids"),
        defaulted<&SetSummary::maps, contract::read_text_list_of<maps_limit, contract::text_limits::word>>("maps"),
        optional_trailing<&SetSummary::description, contract::read_shown_description>("description"),
        defaulted<&SetSummary::categories,
                  contract::read_text_list_of<categories_limit, contract::text_limits::word>>("categories"),
        defaulted<&SetSummary::arena_count, contract::number_within<count, std::uint32_t>>("arena_count"),
        defaulted<&SetSummary::saves, contract::number_within<count, std::uint64_t>>("saves"),
        defaulted<&SetSummary::saved, read_bool>("saved"),
        optional_trailing<&SetSummary::published_at, contract::read_timestamp>("published_at"),
        defaulted<&SetSummary::changes_required, read_bool>("changes_required"),
        defaulted<&SetSummary::votes_up, contract::number_within<count, std::uint32_t>>("votes_up"),
        defaulted<&SetSummary::votes_down, contract::number_within<count, std::uint32_t>>("votes_down"),
        optional_trailing<&SetSummary::my_vote, read_as<Vote>>("my_vote"),
        defaulted<&SetSummary::my_vote_changed, read_bool>("my_vote_changed"),
        defaulted<&SetSummary::can_vote, read_bool>("can_vote"),
        optional_trailing<&SetSummary::team, read_as<TeamRef>>("team"),
        optional_trailing<&SetSummary::author, contract::read_identifier>("author"),
        optional_trailing<&SetSummary::author_name, contract::read_person_name>("author_name"),
        defaulted<&SetSummary::may_change, read_bool>("may_change"),
    },
    arrays_too};

constexpr Record<SetListResponse, 4> list_record{
    "SetListResponse",
    {
        required<&SetListResponse::items, read_list_of<SetSummary, items_limit>>("items"),
        required<&SetListResponse::page, contract::number_within<count, std::uint32_t>>("page"),
        required<&SetListResponse::per_page, contract::number_within<count, std::uint32_t>>("per_page"),
        required<&SetListResponse::total, contract::number_within<total, std::uint64_t>>("total"),
    },
    arrays_too};

constexpr Record<SetSaved, 2> saved_record{"SetSaved",
                                           {
                                               required<&SetSaved::id, contract::read_uuid>("id"),
                                               required<&SetSaved::revision, contract::number_within<revision, std::int32_t>>("revision"),
                                           },
                                           arrays_too};

} // namespace

contract::ReadResult<contract::SetSummary> contract::read_json(const JsonValue& value, std::type_identity<SetSummary>)
{
    return summary_record.read(value);
}

contract::ReadResult<contract::SetListResponse> contract::read_json(const JsonValue& value,
                                                                   std::type_identity<SetListResponse>)
{
    return list_record.read(value);
}

contract::ReadResult<contract::SetSaved> contract::read_json(const JsonValue& value, std::type_identity<SetSaved>)
{
    return saved_record.read(value);
}
