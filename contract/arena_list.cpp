#include "contract/arena_list.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;

using namespace contract::number_limits;

// More than an arena's tags: a few.
constexpr contract::ListLimit tags_limit{"ArenaSummary.tags", 100};
// One page of rows: the most any page asks for.
constexpr contract::ListLimit items_limit{"ArenaListResponse.items", contract::most_page_rows};
// More than the warnings of a stored copy: a few.
constexpr contract::ListLimit warnings_limit{"ArenaSaved.warnings", 1'000};

using contract::ArenaListResponse;
using contract::ArenaSaved;
using contract::ArenaSummary;
using contract::read_as;
using contract::read_list_of;
using contract::TeamRef;
using contract::Visibility;
using contract::Vote;
using contract::VoteState;

constexpr EnumVariant visibility_words[] = {{"private"}, {"published"}};
constexpr EnumVariant vote_words[] = {{"up"}, {"down"}};

constexpr RecordOptions arrays_too{.array_form = ArrayForm::accepted};

// The array form must reach updated_at; every later member may be left off.
constexpr Record<ArenaSummary, 28> summary_record{
    "ArenaSummary",
    {
        required<&ArenaSummary::id, contract::read_identifier>("id"),
        required<&ArenaSummary::name, contract::read_title>("name"),
        required<&ArenaSummary::map, contract::read_word>("map"),
        required<&ArenaSummary::tags, contract::read_cut_text_list<tags_limit, contract::text_limits::word>>("tags"),
        optional<&ArenaSummary::ranked, contract::read_word>("ranked"),
        required<&ArenaSummary::format, contract::number_within<format, std::int32_t>>("format"),
        optional<&ArenaSummary::owner, contract::read_identifier>("owner"),
        optional<&ArenaSummary::owner_name, contract::read_person_name>("owner_name"),
        required<&ArenaSummary::revision, contract::number_within<revision, std::int32_t>>("revision"),
        optional<&ArenaSummary::rules_revision, contract::read_word>("rules_revision"),
        required<&ArenaSummary::visibility, read_as<Visibility>>("visibility"),
        required<&ArenaSummary::official, read_bool>("official"),
        required<&ArenaSummary::rated, read_bool>("rated"),
        required<&ArenaSummary::updated_at, contract::read_timestamp>("updated_at"),
        optional_trailing<&ArenaSummary::category, contract::read_word>("category"),
        optional_trailing<&ArenaSummary::brief, contract::read_shown_description>("brief"),
        defaulted<&ArenaSummary::zeduva_count, contract::number_within<count, std::uint32_t>>("zeduva_count"),
        optional_trailing<&ArenaSummary::published_at, contract::read_timestamp>("published_at"),
        defaulted<&ArenaSummary::changes_required, read_bool>("changes_required"),
        defaulted<&ArenaSummary::votes_up, contract::number_within<count, std::uint32_t>>("votes_up"),
        defaulted<&ArenaSummary::votes_down, contract::number_within<count, std::uint32_t>>("votes_down"),
        optional_trailing<&ArenaSummary::my_vote, read_as<Vote>>("my_vote"),
        defaulted<&ArenaSummary::my_vote_changed, read_bool>("my_vote_changed"),
        defaulted<&ArenaSummary::can_vote, read_bool>("can_vote"),
        optional_trailing<&ArenaSummary::team, read_as<TeamRef>>("team"),
        optional_trailing<&ArenaSummary::author, contract::read_identifier>("author"),
        optional_trailing<&ArenaSummary::author_name, contract::read_person_name>("author_name"),
        defaulted<&ArenaSummary::may_change, read_bool>("may_change"),
    },
    arrays_too};

constexpr Record<ArenaListResponse, 4> list_record{
    "ArenaListResponse",
    {
        required<&ArenaListResponse::items, read_list_of<ArenaSummary, items_limit>>("items"),
        required<&ArenaListResponse::page, contract::number_within<count, std::uint32_t>>("page"),
        required<&ArenaListResponse::per_page, contract::number_within<count, std::uint32_t>>("per_page"),
        required<&ArenaListResponse::total, contract::number_within<total, std::uint64_t>>("total"),
    },
    arrays_too};

constexpr Record<ArenaSaved, 4> saved_record{"ArenaSaved",
                                             {
                                                 required<&ArenaSaved::id, contract::read_identifier>("id"),
                                                 required<&ArenaSaved::revision, contract::number_within<revision, std::int32_t>>("revision"),
                                                 required<&ArenaSaved::rules_revision,
                                                          contract::read_word>("rules_revision"),
        required<&ArenaSaved::warnings,
                 contract::read_text_list_of<warnings_limit, contract::text_limits::description>>("warnings"),
                                             },
                                             arrays_too};

constexpr Record<VoteState, 4> vote_state_record{
    "VoteState",
    {
        required<&VoteState::votes_up, contract::number_within<count, std::uint32_t>>("votes_up"),
        required<&VoteState::votes_down, contract::number_within<count, std::uint32_t>>("votes_down"),
        optional<&VoteState::my_vote, read_as<Vote>>("my_vote"),
        required<&VoteState::my_vote_changed, read_bool>("my_vote_changed"),
    },
    arrays_too};

} // namespace

std::string_view contract::to_text(Vote vote)
{
    return vote == Vote::up ? "up" : "down";
}

contract::ReadResult<contract::Visibility> contract::read_json(const JsonValue& value, std::type_identity<Visibility>)
{
    return read_enumeration<Visibility>(value, visibility_words);
}

contract::ReadResult<contract::Vote> contract::read_json(const JsonValue& value, std::type_identity<Vote>)
{
    return read_enumeration<Vote>(value, vote_words);
}

contract::ReadResult<contract::ArenaSummary> contract::read_json(const JsonValue& value,
                                                                std::type_identity<ArenaSummary>)
{
    return summary_record.read(value);
}

contract::ReadResult<contract::ArenaListResponse> contract::read_json(const JsonValue& value,
                                                                     std::type_identity<ArenaListResponse>)
{
    return list_record.read(value);
}

contract::ReadResult<contract::ArenaSaved> contract::read_json(const JsonValue& value, std::type_identity<ArenaSaved>)
{
    return saved_record.read(value);
}

contract::ReadResult<contract::VoteState> contract::read_json(const JsonValue& value, std::type_identity<VoteState>)
{
    return vote_state_record.read(value);
}
