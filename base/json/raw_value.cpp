#include "base/json/raw_value.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Blocks double up to this size: larger blocks would leave more unused at the end of a tree, and stay below the
// size from which the allocator maps fresh pages for every block.
constexpr std::size_t largest_block = std::size_t { 1 } << 20;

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

bool base::json::operator==(const RawValue& a, const RawValue& b)
{
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case RawKind::null:
        return true;
    case RawKind::boolean:
        return a.boolean() == b.boolean();
    case RawKind::number:
        return a.number_text() == b.number_text();
    case RawKind::string:
        return a.string() == b.string();
    case RawKind::array:
        return std::ranges::equal(a.elements(), b.elements());
    case RawKind::object:
        return std::ranges::equal(a.members(), b.members(),
            [](const RawMember& x, const RawMember& y) { return x.name() == y.name() && x.value == y.value; });
    }
    return false;
}

void* base::json::detail::Arena::allocate_in_new_block(std::size_t bytes)
{
    if (bytes > next_block_size_ / 4) {
        // A large piece (a long array) gets a block of its own, so the current block's rest stays in use.
        blocks_.insert(blocks_.end() - (blocks_.empty() ? 0 : 1), std::make_unique_for_overwrite<std::byte[]>(bytes));
        return (blocks_.size() == 1 ? blocks_.back() : blocks_[blocks_.size() - 2]).get();
    }
    std::size_t size = next_block_size_;
    next_block_size_ = std::min(next_block_size_ * 2, largest_block);
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    next_ = blocks_.back().get() + bytes;
    left_ = size - bytes;
    return blocks_.back().get();
}
