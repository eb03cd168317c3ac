#pragma once
// An answer's body as it arrives, private to this library's sources. Every piece of room is charged before it is
// made, to the call's own limit and through it to the client's answers in flight: an announced length takes its room
// at once, exactly, after the charge; a body without one arrives in pieces of growing size that are never moved, so
// that a body which does not end holds its limit once, not twice. Only a body that came in several pieces is joined
// at the end, its joined copy charged to the answers in flight beside the pieces until they are gone.
#include "net/response.h"
#include "net/transport_error.h"
#include "base/memory_budget.h"
#include "base/result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net::detail {

class AnswerBody {
public:
    AnswerBody(std::shared_ptr<base::MemoryBudget> in_flight, std::uint64_t max_body);

    // Room for the length the answer announced; a length over the limit is refused before any room is made.
    base::Result<void, TransportError> expect(std::uint64_t length);
    base::Result<void, TransportError> append(std::string_view bytes);
    // Moves the whole body, and what it holds, into the answer.
    base::Result<void, TransportError> finish(Response& response);

private:
    base::Result<void, TransportError> open_piece(std::uint64_t room);
    TransportError refused(const base::BudgetExceeded& refusal) const;
    TransportError too_long() const;

    std::uint64_t max_body_;
    BodyCharge charge_;
    std::vector<std::string> pieces_; // each filled to its capacity before the next is made
    std::uint64_t size_ = 0;
};

} // namespace net::detail
