/*
 * Splits a picture's file name into stem and size by its suffix; "a.thumb.jpg" ends in ".jpg" too,
 * so the shorter test first would give stem "a.thumb".
 */
#include "core/showcase/picture_name.h"

std::optional<showcase::PictureName> showcase::picture_name(std::string_view name)
{
    constexpr std::string_view thumbnail = ".thumb.jpg";
    constexpr std::string_view full = ".jpg";
    if (name.ends_with(thumbnail))
        return PictureName{std::string(name.substr(0, name.size() - thumbnail.size())), PictureSize::thumbnail};
    if (name.ends_with(full))
        return PictureName{std::string(name.substr(0, name.size() - full.size())), PictureSize::full};
    return std::nullopt;
}
