#pragma once
// Giving the memory of large pages back to the system once they are answered. A page of the service's answers
// takes several copies of them on the way to its HTML (the bodies, their trees, the records, the view); the
// allocator keeps the pieces it freed inside its heaps, between blocks still in use, so the launcher grew with every
// such page and stayed that size at rest (36 pages of long texts: from 570 MB to 1.44 GB, 370 MB once given back).
#include "web/response.h"

#include "base/memory_budget.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace web::page {

// The answers read, or the answer written, past which a route's end gives the free memory back: a page of the
// service's usual answers (some tens of KB) passes it only after many pages, so the walk over the allocator's heaps
// (hundreds of milliseconds in a heap of a gigabyte left in small freed pieces, each arena locked meanwhile) is
// taken after large work alone.
inline constexpr std::uint64_t give_back_after_bytes = std::uint64_t{4} << 20;

// The launcher's web::AppOptions::large_work and give_back: work is large when the body the route made (not one
// shared from a cache or borrowed from the program's own bytes), or what
// `answers` (the answers in flight of the launcher's clients) took since the last large work, passes
// give_back_after_bytes; then the allocator's free memory goes back to the system. Never fail.
std::function<bool(const web::Response&)> large_work(std::shared_ptr<base::MemoryBudget> answers);
void give_back_memory();

} // namespace web::page
