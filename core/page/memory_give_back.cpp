#include "core/page/memory_give_back.h"

#include "platform/free_memory.h"

#include <atomic>

std::function<bool(const web::Response&)> web::page::large_work(std::shared_ptr<base::MemoryBudget> answers)
{
    // What the answers had taken at the last large work; the pool's threads share it.
    auto marked = std::make_shared<std::atomic<std::uint64_t>>(answers ? answers->charged() : 0);
    return [answers = std::move(answers), marked](const web::Response& answer) {
        const std::uint64_t charged = answers ? answers->charged() : 0;
        std::uint64_t last = marked->load(std::memory_order_relaxed);
        const bool read_much = charged - last >= give_back_after_bytes;
        // Of two threads that read the same mark, one takes what the answers passed.
        if (read_much && marked->compare_exchange_strong(last, charged, std::memory_order_relaxed))
            return true;
        // A long answer shared from a cache (a map's picture) or the program's own bytes was made by no work here.
        return answer.body.made_for_answer() && answer.body.size() >= give_back_after_bytes;
    };
}

void web::page::give_back_memory()
{
    platform::give_back_free_memory();
}
