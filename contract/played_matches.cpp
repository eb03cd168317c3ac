/*
 * Reads the player's matches, one page of them, and the state of a match's demo from JSON. A
 * page's table reads its rows as PlayerMatch, whose table reads source, result and demo state by
 * the word lists here; the demo record shares the state words. Sources and demo states fall back
 * to an unknown enumerator, so a new word from the service does not cost the whole page, while
 * results have no such fallback.
 */
#include "contract/played_matches.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;

using namespace contract::number_limits;

// One page of rows: the most any page asks for.
constexpr contract::ListLimit items_limit{"PlayerMatchList.items", contract::most_page_rows};

using contract::MatchDemo;
using contract::MatchDemoState;
using contract::MatchResult;
using contract::MatchSource;
using contract::PlayerMatch;
using contract::PlayerMatchList;
using contract::read_as;
using contract::read_list_of;

// In the order of MatchSource, and the same words that to_text(MatchSource) writes into a query; a
// change to one belongs in the other too.
constexpr EnumVariant source_words[] = {{"faceit"}, {"valve"}, {"unknown"}};
// In the order of MatchResult, which has no enumerator for an unlisted word.
constexpr EnumVariant result_words[] = {{"win"}, {"loss"}, {"draw"}};
// "unknown" is listed only so that the catch-all has a place; the service has no such word.
constexpr EnumVariant demo_state_words[] = {{"not_requested"}, {"pending"},   {"available"}, {"gone"},
                                            {"unavailable"},   {"throttled"}, {"unknown"}};

// For the three records below: the order of their entries is the order of the array form.
constexpr RecordOptions arrays_too{.array_form = ArrayForm::accepted};

// In the array form the first fourteen positions must be there, with null where an optional one
// has no value; only demo_state, the last, may be left off. A new member that older answers lack
// therefore belongs at the end, as optional_trailing. An absent demo_state stays empty, which
// differs from MatchDemoState::unknown, the reading of an unlisted word.
constexpr Record<PlayerMatch, 15> match_record{
    "PlayerMatch",
    {
        required<&PlayerMatch::id, contract::read_uuid>("id"),
        required<&PlayerMatch::source, read_as<MatchSource>>("source"),
        required<&PlayerMatch::source_match_id, contract::read_identifier>("source_match_id"),
        required<&PlayerMatch::played_at, contract::read_timestamp>("played_at"),
        required<&PlayerMatch::played_at_exact, read_bool>("played_at_exact"),
        optional<&PlayerMatch::map, contract::read_word>("map"),
        optional<&PlayerMatch::result, read_as<MatchResult>>("result"),
        optional<&PlayerMatch::team_score, contract::read_number_detail<score, std::int16_t>>("team_score"),
        optional<&PlayerMatch::opponent_score, contract::read_number_detail<score, std::int16_t>>("opponent_score"),
        optional<&PlayerMatch::kills, contract::read_number_detail<score, std::int16_t>>("kills"),
        optional<&PlayerMatch::deaths, contract::read_number_detail<score, std::int16_t>>("deaths"),
        optional<&PlayerMatch::assists, contract::read_number_detail<score, std::int16_t>>("assists"),
        optional<&PlayerMatch::share_code, contract::read_word>("share_code"),
        optional<&PlayerMatch::room_url, contract::read_address>("room_url"),
        optional_trailing<&PlayerMatch::demo_state, read_as<MatchDemoState>>("demo_state"),
    },
    arrays_too};

// next_before is plain optional, not trailing, so an array answer has two positions even on a page
// that names no next one: [[], null] reads as no rows and no next_before.
constexpr Record<PlayerMatchList, 2> list_record{
    "PlayerMatchList",
    {
        required<&PlayerMatchList::items, read_list_of<PlayerMatch, items_limit>>("items"),
        optional<&PlayerMatchList::next_before, contract::read_timestamp>("next_before"),
    },
    arrays_too};

// Only the state is required: ["pending"] reads with the other four members empty. The url has a
// reader of its own, read_followed_address, where a match's room_url goes through read_address.
constexpr Record<MatchDemo, 5> demo_record{
    "MatchDemo",
    {
        required<&MatchDemo::state, read_as<MatchDemoState>>("state"),
        optional_trailing<&MatchDemo::url, contract::read_followed_address>("url"),
        optional_trailing<&MatchDemo::expires_hint, contract::read_timestamp>("expires_hint"),
        optional_trailing<&MatchDemo::retry_after_secs, contract::read_number_detail<seconds, std::uint32_t>>("retry_after_secs"),
        optional_trailing<&MatchDemo::reason, contract::read_description>("reason"),
    },
    arrays_too};

} // namespace

// "valve" gives MatchSource::valve; a word not in the table gives MatchSource::unknown, the same
// value as the listed word "unknown", so a caller cannot tell the two apart.
contract::ReadResult<contract::MatchSource> contract::read_json(const JsonValue& value,
                                                               std::type_identity<MatchSource>)
{
    return read_enumeration<MatchSource>(value, source_words, MatchSource::unknown);
}

// An absent result is handled by the member table, where result is optional; this overload sees
// only a value that is there to be read.
contract::ReadResult<contract::MatchResult> contract::read_json(const JsonValue& value,
                                                               std::type_identity<MatchResult>)
{
    return read_enumeration<MatchResult>(value, result_words);
}

// "throttled", at index 5, gives MatchDemoState::throttled, and a word the table lacks gives
// unknown. Code that switches on the state must therefore handle unknown.
contract::ReadResult<contract::MatchDemoState> contract::read_json(const JsonValue& value,
                                                                  std::type_identity<MatchDemoState>)
{
    return read_enumeration<MatchDemoState>(value, demo_state_words, MatchDemoState::unknown);
}

contract::ReadResult<contract::PlayerMatch> contract::read_json(const JsonValue& value,
                                                               std::type_identity<PlayerMatch>)
{
    return match_record.read(value);
}

contract::ReadResult<contract::PlayerMatchList> contract::read_json(const JsonValue& value,
                                                                   std::type_identity<PlayerMatchList>)
{
    return list_record.read(value);
}

contract::ReadResult<contract::MatchDemo> contract::read_json(const JsonValue& value, std::type_identity<MatchDemo>)
{
    return demo_record.read(value);
}
