/*
 * Writes and reads percent escapes byte by byte. The encoders that take a PercentEncodeSet look up
 * each byte in a table built at compile time, while the form and path segment encoders keep
 * letters, digits and a few marks and escape the rest. Form decoding splits at the separators
 * before it decodes, so an escaped & or = stays inside its name or value.
 */
#include "base/percent_encoding.h"

#include "base/utf8.h"

#include <array>
#include <cstdint>
#include <optional>

namespace base {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// The rule from which the table is filled; its linear searches run at compile time, once for each
// byte and set.
constexpr bool escapes_slow(unsigned char byte, PercentEncodeSet set)
{
    // Control characters, DEL and every byte of a non-ASCII character are escaped in all sets, so
    // the lists below name only printable ASCII.
    if (byte < 0x20 || byte > 0x7E)
        return true;
    auto listed = [byte](std::string_view bytes) { return bytes.find(static_cast<char>(byte)) != bytes.npos; };
    switch (set) {
    case PercentEncodeSet::c0_control:
        return false;
    case PercentEncodeSet::fragment:
        return listed(" \"<>`");
    case PercentEncodeSet::query:
        return listed(" \"#<>");
    case PercentEncodeSet::special_query:
        return listed(" \"#<>'");
    case PercentEncodeSet::path:
        return listed(" \"#<>?^`{}");
    case PercentEncodeSet::userinfo:
        return listed(" \"#<>?^`{}/:;=@[\\]|");
    case PercentEncodeSet::component:
        return listed(" \"#<>?^`{}/:;=@[\\]|$%&+,");
    }
    return true;
}

// Counts on component being the last enumerator. Each set takes one bit of a std::uint8_t entry,
// so at most eight fit.
constexpr int set_count = static_cast<int>(PercentEncodeSet::component) + 1;

// Bit n of entry b is set when byte b is escaped by PercentEncodeSet n.
constexpr std::array<std::uint8_t, 256> encode_set_table = [] {
    std::array<std::uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int set = 0; set < set_count; ++set)
            if (escapes_slow(static_cast<unsigned char>(byte), static_cast<PercentEncodeSet>(set)))
                table[byte] |= static_cast<std::uint8_t>(1u << set);
    return table;
}();

constexpr bool escapes(unsigned char byte, PercentEncodeSet set)
{
    return (encode_set_table[byte] >> static_cast<int>(set)) & 1u;
}

std::optional<int> hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

void append_escape(std::string& out, unsigned char byte)
{
    out += '%';
    // The high half comes first: 0xE9 gives 14 and 9, written as %E9.
    out += hex_digits[byte >> 4];
    out += hex_digits[byte & 0x0F];
}

bool is_ascii_alphanumeric(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
}

enum class SpaceAs { plus, escape };

// Keeps ASCII letters, digits and the bytes of `marks`; escapes every other byte.
std::string escape_all_but(std::string_view text, std::string_view marks, SpaceAs space)
{
    std::string out;
    out.reserve(text.size());
    // Read as unsigned char, so 0xC3 is 195; a negative value would index outside hex_digits.
    for (unsigned char byte : text) {
        if (is_ascii_alphanumeric(byte) || marks.find(static_cast<char>(byte)) != std::string_view::npos)
            out += static_cast<char>(byte);
        else if (byte == ' ' && space == SpaceAs::plus)
            out += '+';
        else
            append_escape(out, byte);
    }
    return out;
}

std::string decode_form_part(std::string_view part)
{
    // Plus signs are replaced before the escapes are decoded, so a%2Bb+c becomes "a+b c"; in the
    // other order the escaped plus would turn into a space too.
    std::string plus_as_space(part);
    for (char& c : plus_as_space)
        if (c == '+')
            c = ' ';
    // UTF-8 is repaired only after decoding, because one character may be spread over several
    // escapes.
    return utf8_replace_invalid(percent_decode(plus_as_space));
}

} // namespace

void append_percent_encoded(std::string& out, std::string_view bytes, PercentEncodeSet set)
{
    for (unsigned char byte : bytes) {
        if (escapes(byte, set))
            append_escape(out, byte);
        else
            out += static_cast<char>(byte);
    }
}

std::string percent_encode(std::string_view bytes, PercentEncodeSet set)
{
    std::string out;
    out.reserve(bytes.size());
    append_percent_encoded(out, bytes, set);
    return out;
}

std::string percent_decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A % without two hex digits after it is copied as it is, and reading goes on at the next
        // character: "100%" stays whole and "%%41" gives "%A".
        if (text[i] == '%' && i + 2 < text.size()) {
            auto high = hex_value(text[i + 1]);
            auto low = hex_value(text[i + 2]);
            if (high && low) {
                out += static_cast<char>(*high * 16 + *low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string form_urlencode(std::string_view text)
{
    // A space becomes + and ~ is escaped: "a b~" gives "a+b%7E".
    return escape_all_but(text, "*-._", SpaceAs::plus);
}

std::string form_urlencode_pairs(const FormPairs& pairs)
{
    std::string out;
    for (const auto& [name, value] : pairs) {
        // Every pair writes at least its =, so out is empty only before the first one, even if
        // that has an empty name.
        if (!out.empty())
            out += '&';
        out += form_urlencode(name);
        out += '=';
        out += form_urlencode(value);
    }
    return out;
}

FormPairs form_urldecode(std::string_view text)
{
    FormPairs pairs;
    while (!text.empty()) {
        std::size_t end = text.find('&');
        std::string_view piece = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Empty pieces make no pair: a=1&&b=2 gives two.
        if (piece.empty())
            continue;
        // Only the first = separates: a=b=c gives the value b=c, and a piece without = is a name
        // with an empty value.
        std::size_t equals = piece.find('=');
        std::string_view name = piece.substr(0, equals);
        std::string_view value = equals == std::string_view::npos ? std::string_view{} : piece.substr(equals + 1);
        pairs.emplace_back(decode_form_part(name), decode_form_part(value));
    }
    return pairs;
}

std::string encode_path_segment(std::string_view text)
{
    // A slash becomes %2F, so the text stays a single segment, and a space becomes %20, since +
    // stands for a space only in forms.
    return escape_all_but(text, "-._~", SpaceAs::escape);
}

} // namespace base
