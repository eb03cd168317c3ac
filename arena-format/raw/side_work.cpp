#include "arena-format/raw/side_work.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>

namespace {

// A list must hold this much text before its pieces are worth a thread each.
constexpr std::size_t large_list_bytes = 256 * 1024;
constexpr std::size_t most_pieces = 4;

thread_local bool working_on_a_piece = false;

class PieceScope {
public:
    PieceScope()
        : was_(std::exchange(working_on_a_piece, true))
    {
    }
    ~PieceScope() { working_on_a_piece = was_; }
    PieceScope(const PieceScope&) = delete;
    PieceScope& operator=(const PieceScope&) = delete;

private:
    bool was_;
};

} // namespace

std::vector<arena::raw::side::Piece> arena::raw::side::cut(const base::json::RawValue& array)
{
    if (!array.is_array())
        return {};
    auto elements = array.elements();
    std::size_t bytes = array.end_offset() - array.offset();
    if (working_on_a_piece || bytes < large_list_bytes)
        return { Piece { 0, elements.size() } };
    // Asking for the core count reads a file of the system each time, and a document has thousands of lists.
    static const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    std::size_t count = std::min({ most_pieces, cores, elements.size() });
    if (count < 2)
        return { Piece { 0, elements.size() } };

    // Each cut goes where the text before it comes nearest its share, so that long and short elements even out; every
    // piece keeps at least one element.
    auto before = [&](std::size_t cut) { return elements[cut - 1].end_offset() - array.offset(); };
    auto distance = [](std::size_t a, std::size_t b) { return a > b ? a - b : b - a; };
    std::vector<Piece> pieces;
    std::size_t begin = 0;
    for (std::size_t k = 1; k < count; ++k) {
        std::size_t share = bytes * k / count;
        std::size_t last = elements.size() - (count - k);
        std::size_t cut = begin + 1;
        while (cut < last && distance(before(cut + 1), share) <= distance(before(cut), share))
            ++cut;
        pieces.push_back({ begin, cut });
        begin = cut;
    }
    pieces.push_back({ begin, elements.size() });
    return pieces;
}

void arena::raw::side::run_pieces(std::size_t count, const std::function<void(std::size_t)>& work)
{
    std::vector<std::exception_ptr> failures(count);
    auto run = [&](std::size_t i) {
        PieceScope scope;
        try {
            work(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(count > 0 ? count - 1 : 0);
        for (std::size_t i = 1; i < count; ++i)
            threads.emplace_back(run, i);
        if (count > 0)
            run(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}
