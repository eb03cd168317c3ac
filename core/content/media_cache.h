#pragma once
// Content images of the web service kept in memory by media id: within a byte budget, for a lifetime, least
// recently used out first, and fetched once per id at a time however many pages ask at once.
#include "base/locked.h"
#include "base/result.h"
#include "base/uuid.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace content {

struct CachedMedia {
    std::string content_type;
    std::shared_ptr<const std::string> bytes; // copies share one buffer
};

// A fetch that failed; `upstream` tells the media route to answer 502 rather than 404. A media larger than the item
// limit (`too_large`) stays so: that failure is remembered for the lifetime, and the media is not fetched again.
struct MediaFailure {
    bool upstream = false;
    bool too_large = false;
    std::string to_string() const
    {
        if (too_large)
            return "the media is larger than the cache keeps";
        return upstream ? "the media could not be fetched" : "no such media";
    }
};

// Media ids whose media was too large, remembered at once; past this the oldest is forgotten first.
inline constexpr std::size_t most_remembered_refusals = 1024;

using MediaFetch = std::function<base::Result<CachedMedia, MediaFailure>()>;

class MediaCache {
public:
    using Instant = std::chrono::steady_clock::time_point;

    MediaCache(std::size_t budget, std::size_t item_limit, std::chrono::nanoseconds lifetime);

    // The entry when it is younger than the lifetime (it becomes the most recently used); an older one is removed.
    std::optional<CachedMedia> get(const base::Uuid& id, Instant now);
    // Stores the media as of `at`, making room by evicting the least recently used entries. An item over the item
    // limit or the budget is not stored, and an entry already stored under the id stays.
    void put(const base::Uuid& id, const CachedMedia& media, Instant at);
    // A fresh entry, or the outcome of `fetch`. Concurrent callers for one id share one fetch and its outcome; a
    // failure is not remembered past that, except a media too large, which is answered without a fetch for the
    // lifetime. Blocks while another caller fetches the id. When the fetching caller fails by an exception, a
    // waiting caller runs its own fetch.
    base::Result<CachedMedia, MediaFailure> get_or_fetch(const base::Uuid& id, const MediaFetch& fetch);

    std::size_t item_limit() const { return item_limit_; }

private:
    struct Entry {
        CachedMedia media;
        Instant stored_at;
        std::uint64_t last_use = 0;
    };
    struct Entries {
        std::map<base::Uuid, Entry> by_id;
        std::size_t total = 0;
        std::uint64_t uses = 0;
        // Media found too large, with the instant each was found so.
        std::map<base::Uuid, Instant> too_large;
    };

    // True while the id's media was found too large within the lifetime; an older finding is dropped.
    bool known_too_large(const base::Uuid& id, Instant now);
    void remember_too_large(const base::Uuid& id, Instant at);
    struct Flight;

    const std::size_t budget_;
    const std::size_t item_limit_;
    const std::chrono::nanoseconds lifetime_;
    // Lock order: flights, then entries; nothing takes them the other way round.
    base::Locked<Entries> entries_{"cache"};
    base::Locked<std::map<base::Uuid, std::shared_ptr<Flight>>> flights_{"flights"};
};

} // namespace content
