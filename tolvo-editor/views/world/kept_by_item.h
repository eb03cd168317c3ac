#pragma once
// What a view kept bot by bot, found again for the bots of a new frame by the snapshot item each bot was read from.
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace editor::view {

// `Kept` has a member `item`, a shared pointer to the snapshot item it was read from (null for none).
template <class Kept>
class KeptByItem {
public:
    // `before` is what the last frame kept, one per bot; `count` is how many bots there are now.
    KeptByItem(std::vector<Kept>& before, std::size_t count) : before_(before), count_(count) {}

    // What was kept for the bot now at `b`, read from `item`; none for a bot with no item, or none kept. A bot in its
    // old place is found there; bots added or removed move the others along the list, and those are found by their
    // item (the list of items made when first needed). Bots that only changed places (the same count) are read
    // again, so that an edit of one bot lists no item.
    template <class Item>
    Kept* find(std::size_t b, const Item* item)
    {
        if (!item)
            return nullptr;
        if (b < before_.size() && before_[b].item.get() == item)
            return &before_[b];
        if (before_.size() == count_)
            return nullptr;
        if (!by_item_) {
            by_item_.emplace();
            for (std::size_t k = 0; k < before_.size(); ++k)
                if (before_[k].item)
                    by_item_->emplace(before_[k].item.get(), k);
        }
        // One taken already (two bots of one item) is read again.
        const auto found = by_item_->find(item);
        return found == by_item_->end() || before_[found->second].item.get() != item ? nullptr
                                                                                       : &before_[found->second];
    }

private:
    std::vector<Kept>& before_;
    std::size_t count_;
    std::optional<std::unordered_map<const void*, std::size_t>> by_item_;
};

} // namespace editor::view
