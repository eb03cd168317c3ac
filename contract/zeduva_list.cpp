/*
 * Reads a JSON value into one zeduva row or into a page of rows. Two constexpr tables pair each
 * JSON key with the member it fills and the reader that takes its value, and the two read_json
 * overloads just hand their value to the matching table. The page's table reads its items as a
 * list of rows under items_limit.
 */
#include "contract/zeduva_list.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;

using namespace contract::number_limits;

// One page of rows: the most any page asks for.
constexpr contract::ListLimit items_limit{"ZeduvaListResponse.items", contract::most_page_rows};

using contract::read_as;
using contract::read_list_of;
using contract::TeamRef;
using contract::ZeduvaListResponse;
using contract::ZeduvaSummary;

// Lets both records take a value written as a JSON array as well as an object. An array carries no
// keys, so the order of a record's entries matters and a new one cannot go in just anywhere.
constexpr RecordOptions arrays_too{.array_form = ArrayForm::accepted};

// The number in the type is the count of entries and has to change with the list. Optional entries
// are the members held in std::optional, so an absent name stays distinct from an empty one.
constexpr Record<ZeduvaSummary, 15> summary_record{
    "ZeduvaSummary",
    {
        required<&ZeduvaSummary::arena_id, contract::read_identifier>("arena_id"),
        required<&ZeduvaSummary::zeduva_id, contract::read_identifier>("zeduva_id"),
        optional<&ZeduvaSummary::name, contract::read_title>("name"),
        required<&ZeduvaSummary::grenade, contract::read_word>("grenade"),
        required<&ZeduvaSummary::technique, contract::read_word>("technique"),
        required<&ZeduvaSummary::map, contract::read_word>("map"),
        required<&ZeduvaSummary::arena_name, contract::read_title>("arena_name"),
        optional<&ZeduvaSummary::category, contract::read_word>("category"),
        optional<&ZeduvaSummary::owner, contract::read_identifier>("owner"),
        optional<&ZeduvaSummary::owner_name, contract::read_person_name>("owner_name"),
        required<&ZeduvaSummary::official, read_bool>("official"),
        optional<&ZeduvaSummary::stand, contract::read_detail<&contract::read_coordinates>>("stand"),
        optional<&ZeduvaSummary::target, contract::read_detail<&contract::read_coordinates>>("target"),
        required<&ZeduvaSummary::updated_at, contract::read_timestamp>("updated_at"),
        optional_trailing<&ZeduvaSummary::team, read_as<TeamRef>>("team"),
    },
    arrays_too};

// All four members are required. The two page numbers share one range and fit in 32 bits, while
// total has a range of its own and is read as 64 bits.
constexpr Record<ZeduvaListResponse, 4> list_record{
    "ZeduvaListResponse",
    {
        required<&ZeduvaListResponse::items, read_list_of<ZeduvaSummary, items_limit>>("items"),
        required<&ZeduvaListResponse::page, contract::number_within<count, std::uint32_t>>("page"),
        required<&ZeduvaListResponse::per_page, contract::number_within<count, std::uint32_t>>("per_page"),
        required<&ZeduvaListResponse::total, contract::number_within<total, std::uint64_t>>("total"),
    },
    arrays_too};

} // namespace

contract::ReadResult<contract::ZeduvaSummary> contract::read_json(const JsonValue& value,
                                                                 std::type_identity<ZeduvaSummary>)
{
    return summary_record.read(value);
}

contract::ReadResult<contract::ZeduvaListResponse> contract::read_json(const JsonValue& value,
                                                                      std::type_identity<ZeduvaListResponse>)
{
    return list_record.read(value);
}
