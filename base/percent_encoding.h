#pragma once
// Percent-encoding and the application/x-www-form-urlencoded format of the WHATWG URL Standard: the encode sets
// that URLs use for each of their parts, the form serializer and parser that pages and query strings use, and the
// stricter encoding of a single path segment that API paths use.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

// The URL Standard's percent-encode sets, each a superset of the one before it except where noted.
enum class PercentEncodeSet {
    c0_control,    // C0 controls and every byte above 0x7E
    fragment,      // c0_control and space " < > `
    query,         // c0_control and space " # < > (not a superset of fragment: ` stays)
    special_query, // query and '
    path,          // query and ? ^ ` { }
    userinfo,      // path and / : ; = @ [ \ ] |
    component,     // userinfo and $ % & + ,
};

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// Appends `bytes` to `out` with every byte of `set` written as "%XX" (upper-case hex).
void append_percent_encoded(std::string& out, std::string_view bytes, PercentEncodeSet set);

// `bytes` with every byte of `set` written as "%XX" (upper-case hex).
std::string percent_encode(std::string_view bytes, PercentEncodeSet set);

// Decodes every "%" followed by two hex digits into its byte; any other "%" is kept as it is. The result is bytes,
// not necessarily UTF-8. Never fails.
std::string percent_decode(std::string_view text);

// The form serializer for one name or value: A-Z a-z 0-9 * - . _ stay, a space becomes "+", every other byte
// becomes "%XX" with upper-case hex.
std::string form_urlencode(std::string_view text);

// "name=value" for each pair, each side encoded by form_urlencode, joined with "&". No pairs give "".
std::string form_urlencode_pairs(const FormPairs& pairs);

// The form parser: splits at "&" (skipping empty pieces), splits each piece at its first "=" (a piece without one
// is a name with an empty value), turns "+" into a space, then decodes percent escapes (a "%" without two hex
// digits stays as it is) and replaces bytes that are not UTF-8 with U+FFFD. Pairs come in input order,
// repeated and empty names included. Never fails.
FormPairs form_urldecode(std::string_view text);
// The heap form_urldecode takes: a pair of two strings (64 bytes) for each piece, which "a&" makes of two bytes, in a
// list that grows by doubling; a byte that is not UTF-8 becomes U+FFFD, three bytes.
inline constexpr std::uint64_t form_urldecode_heap_ratio = 128;
inline constexpr std::uint64_t form_urldecode_heap_floor = 4096;

// One path segment: A-Z a-z 0-9 - . _ ~ stay, every other byte becomes "%XX" with upper-case hex, so the result
// can never hold "/", "?" or "#".
std::string encode_path_segment(std::string_view text);

} // namespace base
