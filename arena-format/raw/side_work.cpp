#include "arena-format/raw/side_work.h"

#include "arena-format/raw/record_room.h"

#include "base/usable_cores.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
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

// Asking for the cores reads files of the system each time, and a document has thousands of lists.
std::size_t core_count()
{
    static const std::size_t cores = base::usable_cores();
    return cores;
}

} // namespace

std::vector<arena::raw::side::Piece> arena::raw::side::cut(const base::json::RawValue& array)
{
    if (!array.is_array())
        return {};
    auto elements = array.elements();
    std::size_t bytes = array.end_offset() - array.offset();
    if (working_on_a_piece || bytes < large_list_bytes)
        return { Piece { 0, elements.size() } };
    std::size_t count = std::min({ most_pieces, core_count(), elements.size() });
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

namespace {

// Work handed out piece by piece: whichever thread comes first takes the next piece, the caller among them, so a
// helper that is slow to wake (a busy machine) leaves its pieces to the others instead of holding up the whole.
struct Batch {
    std::size_t count = 0;
    // Read only by a thread that has taken a piece; the caller returns only once every piece taken is done.
    const std::function<void(std::size_t)>* work = nullptr;
    bool piece_scope = true;
    // The record room of the read that handed the pieces out: what a helper reads is charged to it too.
    base::MemoryBudget* room = nullptr;
    std::atomic<std::size_t> next = 0;
    std::vector<std::exception_ptr> failures;
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t done = 0;

    // Takes and runs pieces until none is left.
    void take_pieces()
    {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            run(i);
            std::lock_guard lock(mutex);
            if (++done == count)
                finished.notify_all();
        }
    }

    bool all_done()
    {
        std::lock_guard lock(mutex);
        return done == count;
    }

    void run(std::size_t i)
    {
        std::optional<PieceScope> scope;
        if (piece_scope)
            scope.emplace();
        arena::raw::RecordRoom within(room);
        try {
            (*work)(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    }
};

// A few helper threads kept for the life of the program: starting threads for each list of each document read cost
// more than the pieces saved on a busy machine.
class Helpers {
public:
    explicit Helpers(std::size_t count)
    {
        threads_.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            threads_.emplace_back([this] { serve(); });
    }
    ~Helpers()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;

    std::size_t size() const { return threads_.size(); }

    // Offers the batch to `count` helpers at most.
    void offer(const std::shared_ptr<Batch>& batch, std::size_t count)
    {
        {
            std::lock_guard lock(mutex_);
            for (std::size_t i = 0; i < count; ++i)
                offered_.push_back(batch);
        }
        for (std::size_t i = 0; i < count; ++i)
            wake_.notify_one();
    }

    // A batch offered and not yet taken by a helper, or null.
    std::shared_ptr<Batch> take_offered()
    {
        std::lock_guard lock(mutex_);
        if (offered_.empty())
            return nullptr;
        std::shared_ptr<Batch> batch = std::move(offered_.front());
        offered_.pop_front();
        return batch;
    }

private:
    void serve()
    {
        for (;;) {
            std::shared_ptr<Batch> batch;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !offered_.empty(); });
                if (stopping_)
                    return;
                batch = std::move(offered_.front());
                offered_.pop_front();
            }
            batch->take_pieces();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Batch>> offered_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

Helpers& helpers()
{
    static Helpers pool(std::min(most_pieces, core_count()) - 1);
    return pool;
}

void run_batch(std::size_t count, const std::function<void(std::size_t)>& work, bool piece_scope)
{
    auto batch = std::make_shared<Batch>();
    batch->count = count;
    batch->work = &work;
    batch->piece_scope = piece_scope;
    batch->room = arena::raw::RecordRoom::current();
    batch->failures.resize(count);
    if (count > 1)
        helpers().offer(batch, std::min(count - 1, helpers().size()));
    batch->take_pieces();
    // While pieces of this batch are still running elsewhere, this thread takes pieces of others offered meanwhile
    // (those of a list within a step of its own, say) rather than wait idle for the helpers to come to them.
    while (!batch->all_done()) {
        std::shared_ptr<Batch> other = helpers().take_offered();
        if (!other)
            break;
        other->take_pieces();
    }
    {
        std::unique_lock lock(batch->mutex);
        batch->finished.wait(lock, [&] { return batch->done == count; });
    }
    for (const std::exception_ptr& failure : batch->failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace

void arena::raw::side::run_pieces(std::size_t count, const std::function<void(std::size_t)>& work)
{
    run_batch(count, work, true);
}

void arena::raw::side::run_together(std::size_t count, const std::function<void(std::size_t)>& work)
{
    run_batch(count, work, false);
}
