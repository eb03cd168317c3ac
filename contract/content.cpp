#include "contract/content.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 3> section_words = {"legal", "guide", "support"};

} // namespace

std::string_view contract::to_text(PageSection section)
{
    return section_words.at(static_cast<std::size_t>(section));
}
