#include "net/answer_body.h"

#include <algorithm>

#include <fmt/format.h>

namespace {

// A body that does not say its length starts small, as most answers are, and each new piece is as long as what came
// before, up to this: few pieces for a long body, and never more room made ahead than this.
constexpr std::uint64_t first_piece = 16 * 1024;
constexpr std::uint64_t longest_piece = 4 * 1024 * 1024;

} // namespace

net::detail::AnswerBody::AnswerBody(std::shared_ptr<base::MemoryBudget> in_flight, std::uint64_t max_body)
    : max_body_(max_body), charge_(std::move(in_flight), "one answer's room", max_body)
{
}

net::TransportError net::detail::AnswerBody::too_long() const
{
    return AnswerRefused{AnswerRefused::Why::too_long, fmt::format("the answer is longer than {} bytes", max_body_)};
}

net::TransportError net::detail::AnswerBody::refused(const base::BudgetExceeded& refusal) const
{
    // The call's own room never passes its limit (a longer body is refused by its length first), so a refusal is
    // the shared budget's.
    if (charge_.call_budget() != nullptr && refusal.limit == charge_.call_budget()->name())
        return too_long();
    return AnswerRefused{AnswerRefused::Why::no_room, refusal.to_string()};
}

base::Result<void, net::TransportError> net::detail::AnswerBody::open_piece(std::uint64_t room)
{
    auto charged = charge_.held().grow(room);
    if (!charged)
        return base::unexpected(refused(charged.error()));
    std::string piece;
    piece.reserve(static_cast<std::size_t>(room));
    pieces_.push_back(std::move(piece));
    return {};
}

base::Result<void, net::TransportError> net::detail::AnswerBody::expect(std::uint64_t length)
{
    if (length > max_body_)
        return base::unexpected(too_long());
    if (length == 0 || !pieces_.empty())
        return {};
    return open_piece(length);
}

base::Result<void, net::TransportError> net::detail::AnswerBody::append(std::string_view bytes)
{
    if (bytes.size() > max_body_ - size_)
        return base::unexpected(too_long());
    while (!bytes.empty()) {
        if (pieces_.empty() || pieces_.back().size() == pieces_.back().capacity()) {
            // Never room past the limit: what is left of it is at least what came.
            TRY(open_piece(std::min(std::clamp(size_, first_piece, longest_piece), max_body_ - size_)));
        }
        std::string& piece = pieces_.back();
        std::size_t taken = std::min(bytes.size(), piece.capacity() - piece.size());
        piece.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        size_ += taken;
    }
    return {};
}

base::Result<void, net::TransportError> net::detail::AnswerBody::finish(Response& response)
{
    if (pieces_.size() == 1) {
        response.body = std::move(pieces_.front());
    } else if (pieces_.size() > 1) {
        // The joined copy stands beside the pieces until each has been copied and let go.
        base::BudgetCharge joined(*charge_.in_flight());
        auto charged = joined.grow(size_);
        if (!charged)
            return base::unexpected(refused(charged.error()));
        std::string whole;
        whole.reserve(static_cast<std::size_t>(size_));
        for (std::string& piece : pieces_) {
            whole.append(piece);
            std::string().swap(piece);
        }
        static_cast<void>(charge_.held().hold(size_));
        response.body = std::move(whole);
    }
    pieces_.clear();
    response.charge = std::move(charge_);
    return {};
}
