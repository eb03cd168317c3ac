/*
 * Turns the host text of a URL into one serialised form plus a kind, or into the reason it is
 * refused. parse_url_host picks the path: a leading bracket leads to the IPv6 parser, a
 * non-special scheme to the opaque host check, and the rest is percent-decoded, lower-cased and
 * tried as an IPv4 address before it counts as a domain. Addresses pass through a binary form
 * between parsing and serialising, so different spellings of one address end as the same text. The
 * helpers share no state, and the first failure ends the parse.
 */
#include "base/url_host.h"

#include "base/percent_encoding.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace base {

namespace {

using Ipv6Address = std::array<std::uint16_t, 8>;

// The cap must stay above 2^32, the largest limit parse_ipv4 compares with, and low enough that
// cap * 16 + 15 still fits in 64 bits.
constexpr std::uint64_t ipv4_number_cap = std::uint64_t{1} << 33; // anything above 2^32 is refused anyway

UrlError error(UrlError::Kind kind)
{
    return UrlError{kind};
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

// Takes an int so that parse_ipv6 can pass its end marker -1, which gives -1 back like any other
// non-digit.
int hex_digit_value(int c)
{
    if (is_digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool is_forbidden_host_byte(unsigned char c)
{
    switch (c) {
    case 0x00: case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':': case '<': case '>':
    case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
        return true;
    default:
        return false;
    }
}

// Stricter than the check for opaque hosts: the remaining control characters, '%' and DEL are
// refused too.
bool is_forbidden_domain_byte(unsigned char c)
{
    return is_forbidden_host_byte(c) || c < 0x20 || c == '%' || c == 0x7F;
}

// Returns at least one part, so callers may use back() unchecked: "" gives one empty part, and
// "a." gives "a" and "". The parts are views into `text`, which must outlive them.
std::vector<std::string_view> split_on_dots(std::string_view text)
{
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t dot = text.find('.');
        parts.push_back(text.substr(0, dot));
        if (dot == std::string_view::npos)
            return parts;
        text.remove_prefix(dot + 1);
    }
}

// One dotted part of an IPv4 address: decimal, octal with a leading "0", hexadecimal with "0x". Values above 2^32
// are capped, which is enough to refuse them.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view part)
{
    if (part.empty())
        return std::nullopt;
    int radix = 10;
    // A bare "0x" has no digits left once the prefix is gone and counts as 0. A lone "0" is too
    // short for either prefix and stays decimal.
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        part.remove_prefix(2);
        radix = 16;
    } else if (part.size() >= 2 && part[0] == '0') {
        part.remove_prefix(1);
        radix = 8;
    }
    std::uint64_t value = 0;
    for (char c : part) {
        int digit = hex_digit_value(static_cast<unsigned char>(c));
        if (digit < 0 || digit >= radix)
            return std::nullopt;
        // Capping in each round keeps a long run of digits from wrapping round to a small value
        // that would pass the range checks.
        value = std::min(value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit),
                         ipv4_number_cap);
    }
    return value;
}

// A domain whose last label is a number is meant as an IPv4 address and must parse as one.
bool ends_in_a_number(std::string_view domain)
{
    auto parts = split_on_dots(domain);
    // One trailing dot is ignored: "1.2.3.4." is judged by its "4", not by the empty label behind
    // it.
    if (parts.back().empty()) {
        if (parts.size() == 1)
            return false;
        parts.pop_back();
    }
    std::string_view last = parts.back();
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos)
        return true;
    return parse_ipv4_number(last).has_value();
}

// Reads one to four parts. For "1.2.3" the last part may be anything below 2^16, and 3 + (1 << 24)
// + (2 << 16) gives 1.2.0.3. An empty part, as in "1..2", is refused.
Result<std::uint32_t, UrlError> parse_ipv4(std::string_view domain)
{
    auto parts = split_on_dots(domain);
    if (parts.back().empty() && parts.size() > 1)
        parts.pop_back();
    // This has to precede the limit below, where more than five parts would make `5 -
    // numbers.size()` wrap round.
    if (parts.size() > 4)
        return unexpected(error(UrlError::Kind::invalid_ipv4));
    std::vector<std::uint64_t> numbers;
    for (std::string_view part : parts) {
        auto number = parse_ipv4_number(part);
        if (!number)
            return unexpected(error(UrlError::Kind::invalid_ipv4));
        numbers.push_back(*number);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i] > 255)
            return unexpected(error(UrlError::Kind::invalid_ipv4));
    // The last number fills all the bytes that the parts before it left.
    std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
    if (numbers.back() >= limit)
        return unexpected(error(UrlError::Kind::invalid_ipv4));
    // The range checks keep the parts in separate bytes, so the additions never carry into one
    // another.
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        address += numbers[i] << (8 * (3 - i));
    return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address)
{
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += std::to_string((address >> shift) & 0xFF);
        if (shift > 0)
            out += '.';
    }
    return out;
}

// Parses the text between the brackets. A trailing IPv4 part ("::ffff:1.2.3.4") fills the last two pieces.
Result<Ipv6Address, UrlError> parse_ipv6(std::string_view input)
{
    auto fail = [] { return unexpected(error(UrlError::Kind::invalid_ipv6)); };
    Ipv6Address address{};
    std::size_t piece_index = 0;
    // Index of the first piece after "::", unset until one is seen. The "::" takes up an index
    // itself and so stands for at least one zero piece.
    std::optional<std::size_t> compress;
    std::size_t pointer = 0;
    // Reading past the end gives -1, which matches no digit or separator, so the lookahead below
    // needs no length checks.
    auto at = [&](std::size_t i) -> int { return i < input.size() ? static_cast<unsigned char>(input[i]) : -1; };

    if (at(0) == ':') {
        if (at(1) != ':')
            return fail();
        pointer = 2;
        compress = ++piece_index;
    }
    while (at(pointer) != -1) {
        // Text is left although all eight pieces are used. The check also keeps the later writes
        // to `address` in bounds.
        if (piece_index == 8)
            return fail();
        // The ':' that ends a piece is consumed with it, so another one here makes "::". Only one
        // is allowed, since two would leave it open how the zeros divide between them.
        if (at(pointer) == ':') {
            if (compress)
                return fail();
            ++pointer;
            compress = ++piece_index;
            continue;
        }
        std::uint32_t value = 0;
        std::size_t length = 0;
        while (length < 4 && hex_digit_value(at(pointer)) >= 0) {
            value = value * 16 + static_cast<std::uint32_t>(hex_digit_value(at(pointer)));
            ++pointer;
            ++length;
        }
        // The digits just read were the first decimal number and not a hex piece, so the pointer
        // steps back to read them again. The IPv4 part needs two pieces and can start at index 6
        // at the latest.
        if (at(pointer) == '.') {
            if (length == 0)
                return fail();
            pointer -= length;
            if (piece_index > 6)
                return fail();
            int numbers_seen = 0;
            while (at(pointer) != -1) {
                if (numbers_seen > 0) {
                    if (at(pointer) != '.' || numbers_seen >= 4)
                        return fail();
                    ++pointer;
                }
                if (!is_digit(at(pointer)))
                    return fail();
                std::optional<std::uint32_t> ipv4_piece;
                while (is_digit(at(pointer))) {
                    std::uint32_t number = static_cast<std::uint32_t>(at(pointer) - '0');
                    if (!ipv4_piece)
                        ipv4_piece = number;
                    else if (*ipv4_piece == 0)
                        return fail(); // no leading zeros
                    else
                        ipv4_piece = *ipv4_piece * 10 + number;
                    if (*ipv4_piece > 255)
                        return fail();
                    ++pointer;
                }
                // Two numbers share one piece: for "1.2" it holds 1 first, then 1 * 0x100 + 2 =
                // 0x0102.
                address[piece_index] = static_cast<std::uint16_t>(address[piece_index] * 0x100 + *ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4)
                    ++piece_index;
            }
            if (numbers_seen != 4)
                return fail();
            break;
        }
        if (at(pointer) == ':') {
            ++pointer;
            // A single ':' at the end, as in "1:", is refused; in "1::" the second ':' is still
            // there and the loop goes on.
            if (at(pointer) == -1)
                return fail();
        } else if (at(pointer) != -1) {
            return fail();
        }
        address[piece_index] = static_cast<std::uint16_t>(value);
        ++piece_index;
    }
    // Moves the pieces behind "::" to the end, last one first, and zeros take their place. For
    // "::1", `compress` is 1 and piece_index 2, so one swap carries the 1 from index 1 to index 7.
    if (compress) {
        std::size_t swaps = piece_index - *compress;
        piece_index = 7;
        while (piece_index != 0 && swaps > 0) {
            std::swap(address[piece_index], address[*compress + swaps - 1]);
            --piece_index;
            --swaps;
        }
    } else if (piece_index != 8) {
        return fail();
    }
    return address;
}

// Lower-case hex pieces; the first longest run of two or more zero pieces becomes "::".
std::string serialize_ipv6(const Ipv6Address& address)
{
    // Index 8 means no run was found, as the output loop never reaches it. Starting from length 1
    // leaves a single zero piece uncompressed.
    std::size_t best_start = 8;
    std::size_t best_length = 1;
    for (std::size_t i = 0; i < 8;) {
        if (address[i] != 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < 8 && address[end] == 0)
            ++end;
        if (end - i > best_length) {
            best_start = i;
            best_length = end - i;
        }
        i = end;
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "[";
    for (std::size_t i = 0; i < 8; ++i) {
        if (i == best_start) {
            // The piece before the run has already written one ':', so only a run at the very
            // start needs both.
            out += i == 0 ? "::" : ":";
            i += best_length - 1;
            continue;
        }
        std::string piece;
        // The lowest digit comes out first, hence the insertion at the front. The test for an
        // empty piece makes zero print as "0".
        for (std::uint16_t v = address[i]; v != 0 || piece.empty(); v >>= 4)
            piece.insert(piece.begin(), hex[v & 0xF]);
        out += piece;
        if (i != 7)
            out += ':';
    }
    out += ']';
    return out;
}

// Letter case is kept, and '%' is not among the refused bytes. Empty input is a valid result here,
// unlike for a special scheme.
Result<UrlHost, UrlError> parse_opaque_host(std::string_view input)
{
    for (unsigned char c : input)
        if (is_forbidden_host_byte(c))
            return unexpected(error(UrlError::Kind::invalid_domain_character));
    if (input.empty())
        return UrlHost{HostKind::empty, ""};
    return UrlHost{HostKind::opaque, percent_encode(input, PercentEncodeSet::c0_control)};
}

bool starts_with_punycode_prefix(std::string_view label)
{
    return label.size() >= 4 && (label[0] | 0x20) == 'x' && (label[1] | 0x20) == 'n' && label[2] == '-' &&
           label[3] == '-';
}

// Domain to ASCII for the ASCII names this system meets: lower-casing. Anything that would need the Unicode
// IDNA tables is refused instead of half-converted.
Result<std::string, UrlError> domain_to_ascii(std::string_view domain)
{
    std::string ascii;
    ascii.reserve(domain.size());
    for (unsigned char c : domain) {
        if (c >= 0x80)
            return unexpected(error(UrlError::Kind::unsupported_idn));
        ascii += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    for (std::string_view label : split_on_dots(ascii))
        if (starts_with_punycode_prefix(label))
            return unexpected(error(UrlError::Kind::unsupported_idn));
    if (ascii.empty())
        return unexpected(error(UrlError::Kind::empty_host));
    for (unsigned char c : ascii)
        if (is_forbidden_domain_byte(c))
            return unexpected(error(UrlError::Kind::invalid_domain_character));
    return ascii;
}

} // namespace

Result<UrlHost, UrlError> parse_url_host(std::string_view input, bool special)
{
    // Brackets are handled before `special` is looked at, so IPv6 addresses work for either kind
    // of scheme.
    if (!input.empty() && input.front() == '[') {
        if (input.size() < 2 || input.back() != ']')
            return unexpected(error(UrlError::Kind::invalid_ipv6));
        auto address = TRY(parse_ipv6(input.substr(1, input.size() - 2)));
        return UrlHost{HostKind::ipv6, serialize_ipv6(address)};
    }
    if (!special)
        return parse_opaque_host(input);
    if (input.empty())
        return unexpected(error(UrlError::Kind::empty_host));
    std::string domain = TRY(domain_to_ascii(percent_decode(input)));
    if (ends_in_a_number(domain)) {
        auto address = TRY(parse_ipv4(domain));
        return UrlHost{HostKind::ipv4, serialize_ipv4(address)};
    }
    return UrlHost{HostKind::domain, std::move(domain)};
}

} // namespace base
