#include "contract/runs.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;

using namespace contract::number_limits;
using contract::RunSummary;

// One page of rows: the most any page asks for.
constexpr contract::ListLimit runs_limit{"runs", contract::most_page_rows};

// Every position of the array form must be there; the optional ones may hold null.
constexpr Record<RunSummary, 24> run_record{
    "RunSummary",
    {
        required<&RunSummary::id, contract::read_uuid>("id"),
        required<&RunSummary::steam_id, contract::read_identifier>("steam_id"),
        required<&RunSummary::arena_id, contract::read_identifier>("arena_id"),
        required<&RunSummary::revision, contract::number_within<revision, std::int32_t>>("revision"),
        required<&RunSummary::rules_revision, contract::read_word>("rules_revision"),
        optional<&RunSummary::ranked, contract::read_word>("ranked"),
        required<&RunSummary::difficulty, contract::read_word>("difficulty"),
        required<&RunSummary::cleared, read_bool>("cleared"),
        required<&RunSummary::time, contract::number_within<measure, double>>("time"),
        required<&RunSummary::kills, contract::number_within<count, std::int32_t>>("kills"),
        required<&RunSummary::deaths, contract::number_within<count, std::int32_t>>("deaths"),
        optional<&RunSummary::reaction, contract::read_number_detail<measure, double>>("reaction"),
        optional<&RunSummary::time_to_damage, contract::read_number_detail<measure, double>>("time_to_damage"),
        optional<&RunSummary::time_to_kill, contract::read_number_detail<measure, double>>("time_to_kill"),
        optional<&RunSummary::accuracy, contract::read_number_detail<measure, double>>("accuracy"),
        optional<&RunSummary::headshots, contract::read_number_detail<measure, double>>("headshots"),
        required<&RunSummary::score_kind, contract::read_word>("score_kind"),
        optional<&RunSummary::score, contract::read_number_detail<measure, double>>("score"),
        required<&RunSummary::is_ranked, read_bool>("is_ranked"),
        required<&RunSummary::trusted, read_bool>("trusted"),
        required<&RunSummary::public_, read_bool>("public"),
        optional<&RunSummary::elo_before, contract::read_number_detail<rating, double>>("elo_before"),
        optional<&RunSummary::elo_after, contract::read_number_detail<rating, double>>("elo_after"),
        required<&RunSummary::created_at, contract::read_timestamp>("created_at"),
    },
    {.array_form = ArrayForm::accepted}};

} // namespace

contract::ReadResult<contract::RunSummary> contract::read_json(const JsonValue& value, std::type_identity<RunSummary>)
{
    return run_record.read(value);
}

contract::ReadResult<std::vector<contract::RunSummary>>
contract::read_json(const JsonValue& value, std::type_identity<std::vector<RunSummary>>)
{
    return read_list_of<RunSummary, runs_limit>(value);
}
