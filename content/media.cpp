#include "content/media.h"

const contract::MediaRef* content::PageMedia::find(const base::Uuid& id, contract::MediaKind kind) const
{
    for (const contract::MediaRef& entry : media_) {
        if (entry.id == id && entry.kind == kind)
            return &entry;
    }
    return nullptr;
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
