// The still file names the picture routes take apart.
#include "core/showcase/picture_name.h"

#include <gtest/gtest.h>

namespace {

using showcase::PictureName;
using showcase::PictureSize;

// A name ending in ".thumb.jpg" also ends in ".jpg", so the longer suffix has to win.
TEST(ShowcasePictureNames, SuffixesDecideTheSize)
{
    struct Case {
        const char* name;
        std::optional<PictureName> expected;
    };
    // One suffix is taken off: "x.thumb.jpg.jpg" is the full picture of "x.thumb.jpg". Suffixes
    // are case-sensitive, and an empty id still counts as a name, so callers can receive one.
    const Case cases[] = {
        {"landing.thumb.jpg", PictureName{"landing", PictureSize::thumbnail}},
        {"landing.jpg", PictureName{"landing", PictureSize::full}},
        {"landing.JPG", std::nullopt},
        {"landing.jpeg", std::nullopt},
        {"landing.thumb.png", std::nullopt},
        {"jpg", std::nullopt},
        {".thumb.jpg", PictureName{"", PictureSize::thumbnail}},
        {".jpg", PictureName{"", PictureSize::full}},
        {"x.thumb.jpg.jpg", PictureName{"x.thumb.jpg", PictureSize::full}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(showcase::picture_name(c.name), c.expected);
    }
}

} // namespace
