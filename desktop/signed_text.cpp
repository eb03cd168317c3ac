/*
 * Turns base64 into text in two steps, either of which can refuse the input.
 */
#include "desktop/signed_text.h"

#include "base/base64.h"
#include "base/utf8.h"
#include "base/white_space.h"

std::optional<std::string> desktop::base64_text(std::string_view encoded)
{
    auto bytes = base::base64_decode(base::trim_white_space(encoded));
    if (!bytes)
        return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    // Valid base64 can still hold arbitrary bytes.
    if (!base::is_valid_utf8(text))
        return std::nullopt;
    return text;
}
