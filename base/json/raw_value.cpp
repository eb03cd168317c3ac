#include "base/json/raw_value.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t alignment = alignof(std::max_align_t);
constexpr std::size_t largest_block = std::size_t{1} << 24;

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
        return std::ranges::equal(a.members(), b.members(), [](const RawMember& x, const RawMember& y) {
            return x.name() == y.name() && x.value == y.value;
        });
    }
    return false;
}

void* base::json::detail::Arena::allocate(std::size_t bytes)
{
    bytes = (bytes + alignment - 1) & ~(alignment - 1);
    if (bytes > next_block_size_ / 4 && bytes > left_) {
        // A large piece (the text, a long array) gets a block of its own, so the current block's rest stays in use.
        blocks_.insert(blocks_.end() - (blocks_.empty() ? 0 : 1), std::make_unique_for_overwrite<std::byte[]>(bytes));
        return (blocks_.size() == 1 ? blocks_.back() : blocks_[blocks_.size() - 2]).get();
    }
    if (bytes > left_) {
        std::size_t size = std::max(bytes, next_block_size_);
        next_block_size_ = std::min(next_block_size_ * 2, largest_block);
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        next_ = blocks_.back().get();
        left_ = size;
    }
    void* result = next_;
    next_ += bytes;
    left_ -= bytes;
    return result;
}

std::string_view base::json::detail::Arena::copy(std::string_view text)
{
    if (text.empty())
        return {};
    auto* target = static_cast<char*>(allocate(text.size()));
    std::memcpy(target, text.data(), text.size());
    return {target, text.size()};
}
