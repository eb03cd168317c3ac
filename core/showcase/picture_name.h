#pragma once
// The file names of an entry's still pictures: "<stem>.jpg" at full size and "<stem>.thumb.jpg" as thumbnail.
#include <optional>
#include <string>
#include <string_view>

namespace showcase {

enum class PictureSize { full, thumbnail };

struct PictureName {
    std::string stem;
    PictureSize size = PictureSize::full;
    friend bool operator==(const PictureName&, const PictureName&) = default;
};

// The stem and size a file name asks for (".thumb.jpg" tested first, suffixes case-sensitive); none for any other
// name. The stem is not checked here.
std::optional<PictureName> picture_name(std::string_view name);

} // namespace showcase
