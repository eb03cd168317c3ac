// Votes and reports, which arenas and sets take alike.
#include "tools/devapi/handler.h"
#include "tools/devapi/json_access.h"

#include <array>

namespace {

using base::json::Object;
using base::json::Value;

// check_report matches a reason against these exactly, case included. The search is linear, so
// their order carries no meaning.
constexpr std::array<std::string_view, 4> report_reasons { "impossible", "low_quality", "offensive", "wrong_category" };

// A row's votes: the counts and the player's own vote.
struct Tally {
    std::uint64_t up = 0;
    std::uint64_t down = 0;
    std::optional<std::string> mine;

    // A missing count reads as 0, and a negative one is raised to 0 before the cast, since -1
    // would otherwise become a huge unsigned number.
    explicit Tally(const Object& row)
        : up(static_cast<std::uint64_t>(std::max<std::int64_t>(devapi::integer_member(row, "votes_up").value_or(0), 0)))
        , down(static_cast<std::uint64_t>(
              std::max<std::int64_t>(devapi::integer_member(row, "votes_down").value_or(0), 0)))
    {
        if (const auto* vote = devapi::text_member(row, "my_vote"))
            mine = *vote;
    }

    // Takes the player's vote, if any, off the counts.
    void take_back()
    {
        // A count already at 0 stays there instead of wrapping round. Any stored vote other than
        // "up" comes off the down count.
        if (mine)
            (*mine == "up" ? up : down) -= (*mine == "up" ? up : down) > 0 ? 1 : 0;
        mine.reset();
    }

    void cast(const std::string& vote)
    {
        // Removing the old vote first keeps one vote per player: with 5 up, 2 down and "up"
        // stored, casting "down" gives 4 and 3, while casting "up" again leaves 5 and 2.
        take_back();
        ++(vote == "up" ? up : down);
        mine = vote;
    }

    void write_to(Object& row) const
    {
        row.insert_or_assign("votes_up", up);
        row.insert_or_assign("votes_down", down);
        // The member is erased when there is no vote, so the next Tally built from this row starts
        // with mine empty.
        if (mine)
            row.insert_or_assign("my_vote", *mine);
        else
            row.erase("my_vote");
        row.insert_or_assign("my_vote_changed", false);
    }

    devapi::Response answer() const
    {
        Object state;
        state.insert_or_assign("votes_up", up);
        state.insert_or_assign("votes_down", down);
        // Unlike the row, the answer keeps this key even without a vote.
        state.insert_or_assign("my_vote", mine ? Value(*mine) : Value());
        state.insert_or_assign("my_vote_changed", false);
        return devapi::json_response(200, Value(std::move(state)));
    }
};

} // namespace

devapi::Response devapi::cast_vote(Call& call, Object& row)
{
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    const auto* value = text_member(*body, "value");
    // Tally counts every word but "up" as down, so other words must be stopped here.
    if (!value || (*value != "up" && *value != "down"))
        return call.field_problem(422, "vote.invalid", "value", "vote.invalid");
    // A row without can_vote refuses the vote. The owner only decides which of the two 403
    // problems is reported.
    if (!bool_member(row, "can_vote").value_or(false)) {
        const auto* owner = text_member(row, "owner");
        bool own = owner && *owner == player_id(call.state);
        return call.problem(403, own ? "vote.own" : "vote.not_played");
    }
    Tally tally(row);
    tally.cast(*value);
    tally.write_to(row);
    return tally.answer();
}

devapi::Response devapi::withdraw_vote(Call&, Object& row)
{
    Tally tally(row);
    // With no vote stored this takes nothing off, so withdrawing twice also answers 200.
    tally.take_back();
    tally.write_to(row);
    return tally.answer();
}

// An empty result means the report is acceptable; otherwise it holds the error response to send.
std::optional<devapi::Response> devapi::check_report(const Call& call)
{
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    const auto* reason = text_member(*body, "reason");
    if (!reason || std::find(report_reasons.begin(), report_reasons.end(), *reason) == report_reasons.end())
        return call.field_problem(422, "report.invalid", "reason", "report.invalid");
    // The note may be left out, but one that is present must be a string.
    if (const auto* note = body->find("note"); note && !note->is<std::string>())
        return call.field_problem(422, "report.invalid", "note", "report.invalid");
    return std::nullopt;
}

// Reads the body again and reports no errors, so check_report has to pass first; otherwise an
// entry could be stored without its reason.
void devapi::keep_report(Call& call, std::string_view kind, std::string_view id)
{
    Object report;
    report.insert_or_assign("kind", std::string(kind));
    report.insert_or_assign("id", std::string(id));
    if (auto body = call.object_body()) {
        if (const auto* reason = text_member(*body, "reason"))
            report.insert_or_assign("reason", *reason);
        if (const auto* note = text_member(*body, "note"))
            report.insert_or_assign("note", *note);
    }
    call.state.reports.push_back(std::move(report));
}
