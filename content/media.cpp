/*
 * Sorts pointers to a borrowed list of media records once, then answers each image or video
 * look-up by binary search on id and kind, copying the record's fields into the reply.
 */
#include "content/media.h"

#include <algorithm>
#include <tuple>

namespace {

auto key_of(const contract::MediaRef& entry)
{
    // A tuple of references, so comparing copies no id; a key may be used only while its entry
    // lives. The id decides first, the kind breaks a tie.
    return std::tie(entry.id, entry.kind);
}

} // namespace

content::PageMedia::PageMedia(std::span<const contract::MediaRef> media)
{
    by_id_.reserve(media.size());
    for (const contract::MediaRef& entry : media)
        by_id_.push_back(&entry);
    // Stable: of entries with one id and kind, the first listed is the one found.
    std::stable_sort(by_id_.begin(), by_id_.end(),
        [](const contract::MediaRef* a, const contract::MediaRef* b) { return key_of(*a) < key_of(*b); });
}

const contract::MediaRef* content::PageMedia::find(const base::Uuid& id, contract::MediaKind kind) const
{
    auto key = std::tie(id, kind);
    auto at = std::lower_bound(by_id_.begin(), by_id_.end(), key,
        [](const contract::MediaRef* entry, const auto& wanted) { return key_of(*entry) < wanted; });
    // The search stops at the first entry not below the key, which may be the end or an entry with
    // another id or kind.
    if (at == by_id_.end() || key_of(**at) != key)
        return nullptr;
    return *at;
}

std::optional<content::ImageSource> content::PageMedia::image(const base::Uuid& id) const
{
    const contract::MediaRef* entry = find(id, contract::MediaKind::image);
    if (entry == nullptr)
        return std::nullopt;
    return ImageSource { "/media/" + id.to_string(), entry->alt, entry->width, entry->height };
}

std::optional<content::VideoPlayback> content::PageMedia::video(const base::Uuid& id) const
{
    const contract::MediaRef* entry = find(id, contract::MediaKind::video);
    if (entry == nullptr)
        return std::nullopt;
    return VideoPlayback { entry->sources, entry->url };
}
