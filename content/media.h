#pragma once
// Where the renderer finds the pictures and videos that content blocks name by media id.
#include "base/uuid.h"
#include "contract/content.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace content {

struct ImageSource {
    std::string url;
    std::string alt;
    std::optional<std::uint32_t> width;
    std::optional<std::uint32_t> height;
};

struct VideoPlayback {
    std::vector<contract::VideoSource> sources; // in the order of the media record
    std::optional<std::string> poster;
};

// Answers the media ids of a block list; no answer makes the renderer leave the block out.
class MediaLookup {
public:
    virtual ~MediaLookup() = default;
    virtual std::optional<ImageSource> image(const base::Uuid& id) const = 0;
    virtual std::optional<VideoPlayback> video(const base::Uuid& id) const = 0;
};

// The media list of a content record. Borrows the list, which must outlive it. The list is the service's and may be
// long, and every picture and video of a page asks it: it is sorted once, so that a look-up costs no walk of it.
class PageMedia final : public MediaLookup {
public:
    explicit PageMedia(std::span<const contract::MediaRef> media);

    // The first image entry with the id, served by the local media route "/media/<id>"; none when the list has
    // no image with that id (a video with it does not count).
    std::optional<ImageSource> image(const base::Uuid& id) const override;
    // The first video entry with the id: its sources as listed and its url as the poster; none when the list has
    // no video with that id.
    std::optional<VideoPlayback> video(const base::Uuid& id) const override;

private:
    const contract::MediaRef* find(const base::Uuid& id, contract::MediaKind kind) const;

    std::vector<const contract::MediaRef*> by_id_; // by id and kind, then in the list's order
};

} // namespace content
