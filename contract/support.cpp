#include "contract/support.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 4> kind_words = {"bug", "idea", "account", "question"};
constexpr std::array<std::string_view, 3> attachment_words = {"screenshot", "logs", "diagnostics"};

} // namespace

std::string_view contract::to_text(SupportKind kind)
{
    return kind_words.at(static_cast<std::size_t>(kind));
}

std::string_view contract::to_text(SupportAttachmentKind kind)
{
    return attachment_words.at(static_cast<std::size_t>(kind));
}
