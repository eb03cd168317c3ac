/*
 * Keeps fetched media in memory within a byte budget and a lifetime, and lets concurrent callers
 * for one id share a fetch. get_or_fetch checks the stored entries, then the ids remembered as too
 * large, and then joins or starts the id's Flight; the caller that removes the finished Flight
 * records the result. Entries and flights have separate locks: where both are held, flights_ is
 * taken first, and neither is held while the fetch runs.
 */
#include "core/content/media_cache.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>

// A one-time cell: filled once with the outcome of the fetch that one caller runs.
struct content::MediaCache::Flight {
    std::mutex mutex;
    std::condition_variable changed;
    // False with no outcome means that the next caller to look must fetch: the state at the start
    // and after a fetch that threw.
    bool running = false;                                           // guarded by mutex
    std::optional<base::Result<CachedMedia, MediaFailure>> outcome; // guarded by mutex
};

content::MediaCache::MediaCache(std::size_t budget, std::size_t item_limit, std::chrono::nanoseconds lifetime)
    : budget_(budget), item_limit_(item_limit), lifetime_(lifetime)
{
}

std::optional<content::CachedMedia> content::MediaCache::get(const base::Uuid& id, Instant now)
{
    auto entries = entries_.lock();
    auto it = entries->by_id.find(id);
    if (it == entries->by_id.end())
        return std::nullopt;
    // A time before the stored one, possible when another thread stored in between, counts as age
    // zero.
    auto age = now > it->second.stored_at ? now - it->second.stored_at : std::chrono::nanoseconds(0);
    if (age < lifetime_) {
        it->second.last_use = ++entries->uses;
        return it->second.media;
    }
    // The total must follow each removal, or put would count bytes that are gone and evict too
    // much.
    entries->total -= it->second.media.bytes->size();
    entries->by_id.erase(it);
    return std::nullopt;
}

void content::MediaCache::put(const base::Uuid& id, const CachedMedia& media, Instant at)
{
    std::size_t length = media.bytes ? media.bytes->size() : 0;
    // Stored entries thus always have bytes, which get and the eviction dereference, and an item
    // that passes fits the budget once enough others are gone.
    if (!media.bytes || length > item_limit_ || length > budget_)
        return;
    auto entries = entries_.lock();
    if (auto it = entries->by_id.find(id); it != entries->by_id.end()) {
        entries->total -= it->second.media.bytes->size();
        entries->by_id.erase(it);
    }
    // Drops the least recently used entry until the new one fits: with a budget of 100, a total of
    // 90 and 20 new bytes, until the total is 80 or less.
    while (entries->total + length > budget_ && !entries->by_id.empty()) {
        auto oldest = std::min_element(entries->by_id.begin(), entries->by_id.end(),
                                       [](const auto& a, const auto& b) { return a.second.last_use < b.second.last_use; });
        entries->total -= oldest->second.media.bytes->size();
        entries->by_id.erase(oldest);
    }
    entries->total += length;
    entries->by_id[id] = Entry{media, at, ++entries->uses};
}


bool content::MediaCache::known_too_large(const base::Uuid& id, Instant now)
{
    auto entries = entries_.lock();
    auto it = entries->too_large.find(id);
    if (it == entries->too_large.end())
        return false;
    auto age = now > it->second ? now - it->second : std::chrono::nanoseconds(0);
    if (age < lifetime_)
        return true;
    entries->too_large.erase(it);
    return false;
}

void content::MediaCache::remember_too_large(const base::Uuid& id, Instant at)
{
    auto entries = entries_.lock();
    // Room is made only for a new id, by dropping the oldest refusal; a known id just gets a new
    // time and the map does not grow.
    if (entries->too_large.size() >= most_remembered_refusals && !entries->too_large.contains(id)) {
        auto oldest = std::min_element(entries->too_large.begin(), entries->too_large.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
        entries->too_large.erase(oldest);
    }
    entries->too_large.insert_or_assign(id, at);
}

base::Result<content::CachedMedia, content::MediaFailure> content::MediaCache::get_or_fetch(const base::Uuid& id,
                                                                                          const MediaFetch& fetch)
{
    const Instant now = std::chrono::steady_clock::now();
    if (auto hit = get(id, now))
        return *hit;
    if (known_too_large(id, now))
        return base::unexpected(MediaFailure{.upstream = true, .too_large = true});
    std::shared_ptr<Flight> flight;
    {
        auto flights = flights_.lock();
        auto& slot = (*flights)[id];
        if (!slot)
            slot = std::make_shared<Flight>();
        flight = slot;
    }

    base::Result<CachedMedia, MediaFailure> outcome = base::unexpected(MediaFailure{});
    {
        std::unique_lock lock(flight->mutex);
        // The state is checked again after each wake-up, which covers spurious ones and a fetch
        // that threw: one waiter then finds running false and takes over.
        for (;;) {
            if (flight->outcome) {
                outcome = *flight->outcome;
                break;
            }
            if (!flight->running) {
                flight->running = true;
                // The fetch runs unlocked so that other callers can reach the wait below.
                lock.unlock();
                try {
                    outcome = fetch();
                } catch (...) {
                    // This caller is gone; the cell stays empty and a waiting caller fetches instead.
                    lock.lock();
                    flight->running = false;
                    flight->changed.notify_all();
                    throw;
                }
                lock.lock();
                flight->outcome = outcome;
                flight->changed.notify_all();
                break;
            }
            flight->changed.wait(lock);
        }
    }

    auto flights = flights_.lock();
    // Callers that shared the flight each get here, but only the first still finds it; later ones
    // find nothing or a newer flight, which they must leave alone.
    if (auto it = flights->find(id); it != flights->end() && it->second == flight) {
        flights->erase(it);
        // The age counts from before the fetch, so a slow fetch uses up part of the lifetime.
        // Failures other than too_large are not remembered, and a later call fetches again.
        if (outcome)
            put(id, *outcome, now);
        else if (outcome.error().too_large)
            remember_too_large(id, now);
    }
    return outcome;
}
