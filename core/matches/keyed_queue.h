#pragma once
// A queue that holds each key at most once, in the order a plain queue would, and knows its members without a pass
// over them: a check of the folders that enters thousands of new demos queues each of them, and a list of thousands
// of rows asks of each whether it is queued. A member taken out or moved to the front leaves its old slot behind,
// passed over when it comes to the front and swept away once such slots outnumber the members.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <algorithm>
#include <map>
#include <vector>

namespace matches {

template <typename Item, typename Key = Item, typename KeyOf = std::identity> class KeyedQueue {
public:
    KeyedQueue() = default;
    KeyedQueue(std::initializer_list<Item> items) { assign(items.begin(), items.end()); }

    // The items in turn, each key kept at its first place.
    template <typename Iterator> void assign(Iterator first, Iterator last)
    {
        clear();
        for (; first != last; ++first)
            push_back(*first);
    }
    void clear()
    {
        slots_.clear();
        members_.clear();
    }

    bool empty() const { return members_.empty(); }
    std::size_t size() const { return members_.size(); }
    bool contains(const Key& key) const
    {
        ++steps_;
        return members_.contains(key);
    }
    // The first member; the queue is not empty.
    const Item& front() const { return slots_.front().item; }
    Item take_front()
    {
        Item item = std::move(slots_.front().item);
        members_.erase(KeyOf{}(item));
        slots_.pop_front();
        settle();
        return item;
    }
    void pop_front() { (void)take_front(); }

    // Queues the item at the end unless its key is queued already (then nothing changes); answers whether it did.
    bool push_back(Item item)
    {
        ++steps_;
        auto [member, added] = members_.try_emplace(KeyOf{}(item), next_mark_);
        if (!added)
            return false;
        slots_.push_back({std::move(item), next_mark_++});
        return true;
    }
    // Puts the item first, taken from where its key stood before when it was queued.
    void push_front(Item item)
    {
        ++steps_;
        members_.insert_or_assign(KeyOf{}(item), next_mark_);
        slots_.push_front({std::move(item), next_mark_++});
        sweep();
    }
    // Takes the key's item out; answers whether it was queued.
    bool erase(const Key& key)
    {
        ++steps_;
        if (members_.erase(key) == 0)
            return false;
        settle();
        sweep();
        return true;
    }

    // The members in turn.
    std::vector<Item> items() const
    {
        std::vector<Item> out;
        out.reserve(members_.size());
        for (const Slot& slot : slots_)
            if (live(slot))
                out.push_back(slot.item);
        return out;
    }
    bool operator==(const std::deque<Item>& items) const
    {
        const std::vector<Item> mine = this->items();
        return std::equal(mine.begin(), mine.end(), items.begin(), items.end());
    }

    // Members looked up and slots passed over, since the queue was made: what its work grows with.
    std::uint64_t steps() const { return steps_; }

private:
    struct Slot {
        Item item;
        std::uint64_t mark = 0; // its key's mark while this slot is the key's place
    };
    bool live(const Slot& slot) const
    {
        ++steps_;
        auto member = members_.find(KeyOf{}(slot.item));
        return member != members_.end() && member->second == slot.mark;
    }
    // Left slots at the front go, so that the front is a member's.
    void settle()
    {
        while (!slots_.empty() && !live(slots_.front()))
            slots_.pop_front();
    }
    // Left slots go once they outnumber the members: each swept once, after as many changes left it.
    void sweep()
    {
        if (slots_.size() <= 2 * members_.size() + 16)
            return;
        std::deque<Slot> kept;
        for (Slot& slot : slots_)
            if (live(slot))
                kept.push_back(std::move(slot));
        slots_ = std::move(kept);
    }

    std::deque<Slot> slots_;
    std::map<Key, std::uint64_t, std::less<>> members_; // each member's key -> the mark of its place
    std::uint64_t next_mark_ = 0;
    mutable std::uint64_t steps_ = 0;
};

} // namespace matches
