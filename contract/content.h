#pragma once
// The content service's pages, page trees and media items.
#include "contract/json_reading.h"
#include "contract/blocks.h"
#include "base/time.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contract {

enum class PageSection { legal, guide, support };
enum class MediaKind { image, video };

// "legal", "guide", "support": also the words of the page-tree query and of a page's path.
std::string_view to_text(PageSection section);

struct VideoSource {
    std::string quality;
    std::string url;
    friend bool operator==(const VideoSource&, const VideoSource&) = default;
};

struct MediaRef {
    base::Uuid id;
    MediaKind kind = MediaKind::image;
    std::optional<std::uint32_t> width;
    std::optional<std::uint32_t> height;
    std::string alt;
    std::optional<std::string> url;
    std::vector<VideoSource> sources;
    std::optional<std::uint32_t> duration_seconds;
    friend bool operator==(const MediaRef&, const MediaRef&) = default;
};

struct ContentPage {
    PageSection section = PageSection::legal;
    std::string slug;
    std::string title;
    std::optional<ShownText> summary;
    CutList<Block> blocks; // the first most_blocks, and how many the answer held past them
    std::vector<MediaRef> media; // image and video blocks name these by id
    std::string locale;
    std::vector<std::string> locales;
    std::int32_t version = 0;
    base::Timestamp published_at;
    friend bool operator==(const ContentPage&, const ContentPage&) = default;
};

struct PageTreeItem {
    std::string slug;
    std::string title;
    std::optional<std::string> summary;
    CutList<PageTreeItem> children; // the first 500, and how many the answer held past them
    friend bool operator==(const PageTreeItem&, const PageTreeItem&) = default;
};

struct PageTree {
    PageSection section = PageSection::legal;
    CutList<PageTreeItem> pages; // the first 500, and how many the answer held past them
    friend bool operator==(const PageTree&, const PageTree&) = default;
};

ReadResult<PageSection> read_json(const JsonValue& value, std::type_identity<PageSection>);
ReadResult<MediaKind> read_json(const JsonValue& value, std::type_identity<MediaKind>);
ReadResult<VideoSource> read_json(const JsonValue& value, std::type_identity<VideoSource>);
ReadResult<MediaRef> read_json(const JsonValue& value, std::type_identity<MediaRef>);
ReadResult<ContentPage> read_json(const JsonValue& value, std::type_identity<ContentPage>);
ReadResult<PageTreeItem> read_json(const JsonValue& value, std::type_identity<PageTreeItem>);
ReadResult<PageTree> read_json(const JsonValue& value, std::type_identity<PageTree>);

} // namespace contract
