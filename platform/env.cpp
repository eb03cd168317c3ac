#include "platform/env.h"

#include <cstdlib>
#include <string>

namespace {

// Overlong forms, surrogates and code points above U+10FFFF are refused, as a strict UTF-8 decoder would.
bool is_valid_utf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Sequence length, payload bits of the lead byte and the smallest code point of that length.
        struct Form {
            unsigned char mask, pattern;
            size_t length;
            char32_t minimum;
        };
        static constexpr Form forms[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
        const Form* form = nullptr;
        for (const Form& candidate : forms) {
            if ((lead & candidate.mask) == candidate.pattern)
                form = &candidate;
        }
        if (form == nullptr)
            return false;
        size_t length = form->length;
        char32_t code = lead & static_cast<unsigned char>(~form->mask);
        char32_t minimum = form->minimum;
        if (text.size() - i < length)
            return false;
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

std::optional<std::string> platform::env_var(std::string_view name)
{
    // getenv needs a terminated name; a view may not be one.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> platform::usable_env_var(std::string_view name)
{
    auto value = env_var(name);
    if (!value || value->empty() || !is_valid_utf8(*value))
        return std::nullopt;
    return value;
}

std::optional<std::filesystem::path> platform::folder_env_var(std::string_view name)
{
    auto value = usable_env_var(name);
    if (!value)
        return std::nullopt;
    std::filesystem::path folder(*value);
    if (!folder.is_absolute())
        return std::nullopt;
    return folder;
}
