#include "contract/runs.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;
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
        required<&RunSummary::revision, read_int<std::int32_t>>("revision"),
        required<&RunSummary::rules_revision, contract::read_word>("rules_revision"),
        optional<&RunSummary::ranked, contract::read_word>("ranked"),
        required<&RunSummary::difficulty, contract::read_word>("difficulty"),
        required<&RunSummary::cleared, read_bool>("cleared"),
        required<&RunSummary::time, read_number>("time"),
        required<&RunSummary::kills, read_int<std::int32_t>>("kills"),
        required<&RunSummary::deaths, read_int<std::int32_t>>("deaths"),
        optional<&RunSummary::reaction, read_number>("reaction"),
        optional<&RunSummary::time_to_damage, read_number>("time_to_damage"),
        optional<&RunSummary::time_to_kill, read_number>("time_to_kill"),
        optional<&RunSummary::accuracy, read_number>("accuracy"),
        optional<&RunSummary::headshots, read_number>("headshots"),
        required<&RunSummary::score_kind, contract::read_word>("score_kind"),
        optional<&RunSummary::score, read_number>("score"),
        required<&RunSummary::is_ranked, read_bool>("is_ranked"),
        required<&RunSummary::trusted, read_bool>("trusted"),
        required<&RunSummary::public_, read_bool>("public"),
        optional<&RunSummary::elo_before, read_number>("elo_before"),
        optional<&RunSummary::elo_after, read_number>("elo_after"),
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
