#include "base/json/raw_value.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <cstdlib>
#include <new>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// Blocks double up to this size; larger blocks would leave more unused at the end of a tree.
constexpr std::size_t largest_block = std::size_t { 4 } << 20;

// Blocks this large come straight from fresh pages of the system, which a large tree touches one by one: faulting
// them in, and giving them back when the document goes, took a third of a parse of a few MB. Such blocks are
// aligned to the size of a huge page and offered to the kernel as huge pages, so that a block faults in a few times
// instead of hundreds.
constexpr std::size_t huge_page = std::size_t { 2 } << 20;

} // namespace

const base::json::RawValue* base::json::RawValue::find(std::string_view name) const
{
    if (!is_object())
        return nullptr;
    for (const RawMember& member : members()) {
        if (member.name() == name)
            return &member.value;
    }
    return nullptr;
}

void* base::json::detail::Arena::allocate_in_new_block(std::size_t bytes)
{
    if (bytes > next_block_size_ / 4) {
        // A large piece (a long array) gets a block of its own, so the current block's rest stays in use.
        blocks_.insert(blocks_.end() - (blocks_.empty() ? 0 : 1), allocate_block(bytes));
        return (blocks_.size() == 1 ? blocks_.back() : blocks_[blocks_.size() - 2]).get();
    }
    std::size_t size = next_block_size_;
    next_block_size_ = std::min(next_block_size_ * 2, largest_block);
    blocks_.push_back(allocate_block(size));
    next_ = blocks_.back().get() + bytes;
    left_ = size - bytes;
    return blocks_.back().get();
}

base::json::detail::Arena::Block base::json::detail::Arena::allocate_block(std::size_t bytes)
{
    void* block = nullptr;
#ifdef __linux__
    if (bytes >= huge_page) {
        std::size_t rounded = (bytes + huge_page - 1) & ~(huge_page - 1);
        block = std::aligned_alloc(huge_page, rounded);
        // Only advice: where the kernel has no huge page at hand the block is used with small pages.
        if (block != nullptr)
            madvise(block, rounded, MADV_HUGEPAGE);
    } else {
        block = std::malloc(bytes);
    }
#else
    block = std::malloc(bytes);
#endif
    if (block == nullptr)
        throw std::bad_alloc();
    return Block(static_cast<std::byte*>(block));
}

void base::json::detail::Arena::FreeBlock::operator()(std::byte* block) const
{
    std::free(block);
}
