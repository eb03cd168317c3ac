/*
 * Reads the creator programme's answers from JSON into the structs of creator.h. Constant tables
 * pair struct members with JSON names and value readers, and the read_json overloads at the end
 * pass the value to the matching table or word list. Reading an overview runs downwards: platforms
 * with their connections, then the application with its discount, then the statistics with their
 * daily counts. The start of a channel connection is an answer of its own that shares no table
 * with the overview. The platform enumeration is read by the overload declared in
 * creator_platform.h.
 */
#include "contract/creator.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;

using namespace contract::number_limits;

// A day each for the chart of the last 30 days, with room for a year.
constexpr contract::ListLimit daily_limit{"ReferralStats.daily", 400};
// More than the platforms a creator connects: a few.
constexpr contract::ListLimit platforms_limit{"CreatorOverview.platforms", 32};

using contract::ConnectStartResponse;
using contract::CreatorApplication;
using contract::CreatorApplicationStatus;
using contract::CreatorConnection;
using contract::CreatorConnectionStatus;
using contract::CreatorMetricKind;
using contract::CreatorOverview;
using contract::CreatorPlatform;
using contract::DailyCount;
using contract::Discount;
using contract::PlatformOverview;
using contract::read_as;
using contract::read_cut_list;
using contract::ReferralStats;

// Follows the order of CreatorMetricKind, since the position found becomes the enumerator:
// "followers" is 1 in both.
constexpr EnumVariant metric_words[] = {{"subscribers"}, {"followers"}};
constexpr EnumVariant connection_status_words[] = {{"active"}, {"reauth_required"}};
// The order has to stay that of CreatorApplicationStatus. With approved and rejected swapped here
// alone, the code would still compile and a rejected application would read as approved.
constexpr EnumVariant application_status_words[] = {{"pending"}, {"approved"}, {"rejected"}, {"revoked"}};

// Lets a record come as a JSON array as well as an object. An array has no member names, so its
// values can be matched by position alone; the order of the entries in the tables below is then
// part of the format, and a new entry in the middle would shift the ones after it.
constexpr RecordOptions arrays_too{.array_form = ArrayForm::accepted};

// Inside number_within, percent and count are the ranges from number_limits, not members of the
// struct. As an array, [20, 3] means 20 percent on 3 payments.
constexpr Record<Discount, 2> discount_record{"Discount",
                                              {
                                                  required<&Discount::percent, contract::number_within<percent, std::uint32_t>>("percent"),
                                                  required<&Discount::payments, contract::number_within<count, std::uint32_t>>("payments"),
                                              },
                                              arrays_too};

// The display name is cut by characters, not bytes, and without the ellipsis that other cut texts
// end in, so a shortened name shows no sign of it. meets_threshold is taken from the answer and
// not worked out from metric_value, which may be missing while the flag is still given.
constexpr Record<CreatorConnection, 8> connection_record{
    "CreatorConnection",
    {
        required<&CreatorConnection::platform, read_as<CreatorPlatform>>("platform"),
        required<&CreatorConnection::handle, contract::read_identifier>("handle"),
        required<&CreatorConnection::display_name, contract::read_person_name>("display_name"),
        required<&CreatorConnection::profile_url, contract::read_address>("profile_url"),
        optional<&CreatorConnection::metric_value, contract::read_number_detail<count, std::uint32_t>>("metric_value"),
        required<&CreatorConnection::meets_threshold, read_bool>("meets_threshold"),
        required<&CreatorConnection::status, read_as<CreatorConnectionStatus>>("status"),
        optional<&CreatorConnection::metrics_refreshed_at, contract::read_timestamp>("metrics_refreshed_at"),
    },
    arrays_too};

// Both available and connection come straight from the answer, and nothing here checks one against
// the other. A missing connection leaves the optional empty.
constexpr Record<PlatformOverview, 5> platform_record{
    "PlatformOverview",
    {
        required<&PlatformOverview::platform, read_as<CreatorPlatform>>("platform"),
        required<&PlatformOverview::available, read_bool>("available"),
        required<&PlatformOverview::metric_kind, read_as<CreatorMetricKind>>("metric_kind"),
        required<&PlatformOverview::threshold, contract::number_within<count, std::uint32_t>>("threshold"),
        optional<&PlatformOverview::connection, read_as<CreatorConnection>>("connection"),
    },
    arrays_too};

// requested_code has to be present while code may be missing, so the two are not interchangeable.
// The discount goes through read_detail, the route for members that are left out and logged when
// they cannot be read, so that a bad discount does not cost the whole application.
constexpr Record<CreatorApplication, 9> application_record{
    "CreatorApplication",
    {
        required<&CreatorApplication::status, read_as<CreatorApplicationStatus>>("status"),
        required<&CreatorApplication::requested_code, contract::read_word>("requested_code"),
        optional<&CreatorApplication::code, contract::read_word>("code"),
        optional<&CreatorApplication::message, contract::read_description>("message"),
        required<&CreatorApplication::applied_at, contract::read_timestamp>("applied_at"),
        optional<&CreatorApplication::decided_at, contract::read_timestamp>("decided_at"),
        optional<&CreatorApplication::decision_reason, contract::read_shown_description>("decision_reason"),
        optional<&CreatorApplication::below_threshold_since, contract::read_timestamp>("below_threshold_since"),
        optional<&CreatorApplication::discount, contract::read_detail<&read_as<Discount>>>("discount"),
    },
    arrays_too};

// The count given to number_within is the range from number_limits; the member of the same name
// appears only as &DailyCount::count.
constexpr Record<DailyCount, 2> daily_record{"DailyCount",
                                             {
                                                 required<&DailyCount::date, contract::read_calendar_date>("date"),
                                                 required<&DailyCount::count, contract::number_within<count, std::int64_t>>("count"),
                                             },
                                             arrays_too};

// total and last_30_days are read as given and not summed from daily, so cutting the list leaves
// them unchanged. Of 450 days the first 400 are kept and 50 are counted as left out.
constexpr Record<ReferralStats, 3> stats_record{
    "ReferralStats",
    {
        required<&ReferralStats::total, contract::number_within<count, std::int64_t>>("total"),
        required<&ReferralStats::last_30_days, contract::number_within<count, std::int64_t>>("last_30_days"),
        required<&ReferralStats::daily, read_cut_list<DailyCount, daily_limit>>("daily"),
    },
    arrays_too};

// The application is read with plain read_as, while stats goes through read_detail like the
// discount above. Keep the difference: an application dropped as a detail would look the same as
// none having been made.
constexpr Record<CreatorOverview, 5> overview_record{
    "CreatorOverview",
    {
        required<&CreatorOverview::platforms, read_cut_list<PlatformOverview, platforms_limit>>("platforms"),
        required<&CreatorOverview::eligible, read_bool>("eligible"),
        optional<&CreatorOverview::application, read_as<CreatorApplication>>("application"),
        optional<&CreatorOverview::stats, contract::read_detail<&read_as<ReferralStats>>>("stats"),
        optional<&CreatorOverview::referral_url, contract::read_address>("referral_url"),
    },
    arrays_too};

// The url uses read_followed_address, not the read_address of the profile and referral addresses.
// It is going to be opened, and an address shortened with an ellipsis would lead somewhere else.
constexpr Record<ConnectStartResponse, 2> connect_start_record{
    "ConnectStartResponse",
    {
        required<&ConnectStartResponse::url, contract::read_followed_address>("url"),
        required<&ConnectStartResponse::state, contract::read_token>("state"),
    },
    arrays_too};

} // namespace

contract::ReadResult<contract::CreatorMetricKind> contract::read_json(const JsonValue& value,
                                                                     std::type_identity<CreatorMetricKind>)
{
    return read_enumeration<CreatorMetricKind>(value, metric_words);
}

// Without a catch-all, a status word that is not in the list is an error and does not fall back to
// active.
contract::ReadResult<contract::CreatorConnectionStatus> contract::read_json(
    const JsonValue& value, std::type_identity<CreatorConnectionStatus>)
{
    return read_enumeration<CreatorConnectionStatus>(value, connection_status_words);
}

// A number is accepted as a position here too: 3 gives revoked, and 4 is refused because the list
// has four words.
contract::ReadResult<contract::CreatorApplicationStatus> contract::read_json(
    const JsonValue& value, std::type_identity<CreatorApplicationStatus>)
{
    return read_enumeration<CreatorApplicationStatus>(value, application_status_words);
}

// Reached from application_record through read_as<Discount>, which picks this overload by its
// type_identity parameter.
contract::ReadResult<contract::Discount> contract::read_json(const JsonValue& value, std::type_identity<Discount>)
{
    return discount_record.read(value);
}

contract::ReadResult<contract::CreatorConnection> contract::read_json(const JsonValue& value,
                                                                     std::type_identity<CreatorConnection>)
{
    return connection_record.read(value);
}

contract::ReadResult<contract::PlatformOverview> contract::read_json(const JsonValue& value,
                                                                    std::type_identity<PlatformOverview>)
{
    return platform_record.read(value);
}

contract::ReadResult<contract::CreatorApplication> contract::read_json(const JsonValue& value,
                                                                      std::type_identity<CreatorApplication>)
{
    return application_record.read(value);
}

// Called for the rows of the daily list, so it handles one day at a time and knows nothing of the
// list's limit.
contract::ReadResult<contract::DailyCount> contract::read_json(const JsonValue& value, std::type_identity<DailyCount>)
{
    return daily_record.read(value);
}

contract::ReadResult<contract::ReferralStats> contract::read_json(const JsonValue& value,
                                                                 std::type_identity<ReferralStats>)
{
    return stats_record.read(value);
}

// The entry point for the whole overview; the other records, apart from the connection start, are
// read from within this call.
contract::ReadResult<contract::CreatorOverview> contract::read_json(const JsonValue& value,
                                                                   std::type_identity<CreatorOverview>)
{
    return overview_record.read(value);
}

contract::ReadResult<contract::ConnectStartResponse> contract::read_json(const JsonValue& value,
                                                                        std::type_identity<ConnectStartResponse>)
{
    return connect_start_record.read(value);
}
