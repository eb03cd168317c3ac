/*
 * Turns a list of secrets into the spellings a scrubber has to look for, building each one only
 * when the iterator reaches it. The iterator takes the secrets in order, tries three candidates
 * for each with the help of debug_escape and json_escape, and passes over those that are too
 * short. debug_escape works on decoded characters, since its choices depend on Unicode properties,
 * while json_escape can go byte by byte.
 */
#include "core/support/secret_forms.h"

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace {

// Calls `each(code_point, bytes)` for every character of `text`; a byte sequence that is not UTF-8 comes with the
// code point -1 and counts as one character.
template <typename Each> void for_each_character(std::string_view text, Each&& each)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        std::int32_t start = i;
        UChar32 c = 0;
        // U8_NEXT moves i past what it reads, so start to i spans exactly those bytes; an
        // ill-formed sequence makes c negative.
        U8_NEXT(bytes, i, length, c);
        each(c, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
}

std::size_t character_count(std::string_view text)
{
    std::size_t count = 0;
    for_each_character(text, [&](UChar32, std::string_view) { ++count; });
    return count;
}

// Characters that a debug quote writes as an escape because they would not show: every kind of control, format,
// surrogate, private-use and unassigned code point, and every separator but the plain space.
bool is_invisible(UChar32 c)
{
    if (c == ' ')
        return false;
    switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
        return true;
    default:
        return false;
    }
}

} // namespace

std::string support::scrub::debug_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool first = true;
    for_each_character(text, [&](UChar32 c, std::string_view bytes) {
        bool at_start = first;
        first = false;
        // A code point of -1 matches no case and fails both c >= 0 tests below, so ill-formed
        // bytes are copied unchanged.
        switch (c) {
        case '\\':
        case '\'':
        case '"':
            out += '\\';
            out += static_cast<char>(c);
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case 0:
            out += "\\0";
            return;
        default:
            break;
        }
        // A mark that combines with what stands before it would combine with the opening quote.
        bool combines_at_start = at_start && c >= 0 && u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND);
        if (c >= 0 && (is_invisible(c) || combines_at_start))
            out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
        else
            out += bytes;
    });
    return out;
}

std::string support::scrub::json_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char byte : text) {
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Where char is signed, bytes from 0x80 up, which make up multi-byte UTF-8 characters,
            // are negative; without the cast they would be escaped as controls.
            if (static_cast<unsigned char>(byte) < 0x20)
                out += fmt::format("\\u{:04x}", static_cast<unsigned>(byte));
            else
                out += byte;
        }
    }
    return out;
}

support::scrub::SecretForms::Iterator::Iterator(const std::vector<std::string>* secrets)
    : forms_(secrets)
{
    // candidate_ starts at -1, so this step tries candidate 0 first, and begin() already holds a
    // form or stands at the end.
    advance();
}

void support::scrub::SecretForms::Iterator::advance()
{
    constexpr std::size_t shortest = 6;
    while (secret_ < forms_->size()) {
        if (++candidate_ == 3) {
            candidate_ = -1;
            ++secret_;
            continue;
        }
        const std::string& secret = (*forms_)[secret_];
        switch (candidate_) {
        case 0:
            form_ = secret;
            break;
        case 1:
            form_ = debug_escape(secret);
            break;
        default:
            form_ = json_escape(secret);
            break;
        }
        // The form is measured, not the secret: a"b"c has 5 characters and is skipped as it is,
        // but its debug form a\"b\"c has 7 and is returned.
        if (character_count(form_) >= shortest)
            return;
    }
    form_.clear();
}

// Iterators point at the vector inside the returned object, so that object must outlive them and
// must not be moved meanwhile.
support::scrub::SecretForms support::scrub::secret_forms(std::vector<std::string> secrets)
{
    return SecretForms(std::move(secrets));
}
