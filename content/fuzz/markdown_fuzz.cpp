// Whatever the markdown, its HTML holds only the elements and attributes that markdown itself makes, every link
// address is a web or mail address, an anchor or a path on the same site, and the text is well-formed UTF-8: no
// input smuggles markup or a script address onto a page.
// Run: content_fuzz_markdown_fuzz -dict=content/fuzz/markdown.dict -max_total_time=180 <corpus folder>
#include "base/utf8.h"
#include "content/markdown/html.h"
#include "test-support/fuzz_heap.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 19> elements = {
    "p",
    "strong",
    "em",
    "del",
    "a",
    "code",
    "pre",
    "ul",
    "ol",
    "li",
    "blockquote",
    "hr",
    "br",
    "table",
    "thead",
    "tbody",
    "tr",
    "th",
    "td",
};
constexpr std::array<std::string_view, 5> attributes = { "href", "title", "start", "align", "class" };

[[noreturn]] void fail(std::string_view input, std::string_view html, std::string_view what)
{
    std::fprintf(stderr, "input %.*s\nhtml %.*s\n%.*s\n", static_cast<int>(input.size()), input.data(),
        static_cast<int>(html.size()), html.data(), static_cast<int>(what.size()), what.data());
    std::abort();
}

bool listed(std::string_view name, auto const& list)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The address as the browser reads it: the writer escapes "&" and "'" in addresses and percent-encodes the rest.
std::string unescape_address(std::string_view value)
{
    std::string out;
    for (std::size_t at = 0; at < value.size();) {
        if (value.substr(at).starts_with("&amp;")) {
            out += '&';
            at += 5;
        } else if (value.substr(at).starts_with("&#x27;")) {
            out += '\'';
            at += 6;
        } else {
            out += value[at++];
        }
    }
    return out;
}

// Whether a browser would follow `address` (as the href holds it) to a web or mail address, an anchor or a path of
// this site: it drops ASCII blanks and C0 controls at the ends and tabs and line breaks inside, and reads
// a backslash like "/". The writer percent-encodes everything else, so what is left has a scheme only when a scheme
// name stands before the first "/", "?" or "#".
bool is_harmless(std::string_view address)
{
    while (!address.empty() && static_cast<unsigned char>(address.front()) <= 0x20)
        address.remove_prefix(1);
    while (!address.empty() && static_cast<unsigned char>(address.back()) <= 0x20)
        address.remove_suffix(1);
    std::string plain;
    for (char c : address) {
        if (c == '\t' || c == '\n' || c == '\r')
            continue;
        plain += c == '\\' ? '/' : (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    for (std::string_view allowed : { "https://", "http://", "mailto:" }) {
        if (plain.starts_with(allowed))
            return true;
    }
    if (plain.starts_with("//"))
        return false;
    std::size_t end = plain.find_first_of(":/?#");
    if (end == std::string::npos || plain[end] != ':')
        return true;
    // Only a letter followed by letters, digits, "+", "-" and "." makes a scheme; anything else is a path.
    std::string_view scheme = std::string_view(plain).substr(0, end);
    bool is_scheme = !scheme.empty() && scheme.front() >= 'a' && scheme.front() <= 'z'
        && std::all_of(scheme.begin(), scheme.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
           });
    return !is_scheme;
}

std::string_view take_name(std::string_view html, std::size_t& at)
{
    std::size_t start = at;
    while (at < html.size() && ((html[at] >= 'a' && html[at] <= 'z') || (html[at] >= '0' && html[at] <= '9')))
        ++at;
    return html.substr(start, at - start);
}

// Checks the tag that starts at html[at] ("<") and returns the position after its ">".
std::size_t check_tag(std::string_view input, std::string_view html, std::size_t at)
{
    ++at;
    if (at < html.size() && html[at] == '/')
        ++at;
    if (!listed(take_name(html, at), elements))
        fail(input, html, "an element markdown does not make");
    for (;;) {
        while (at < html.size() && html[at] == ' ')
            ++at;
        if (html.substr(at).starts_with(">"))
            return at + 1;
        if (html.substr(at).starts_with("/>"))
            return at + 2;
        std::string_view name = take_name(html, at);
        if (!listed(name, attributes))
            fail(input, html, "an attribute markdown does not make");
        if (!html.substr(at).starts_with("=\""))
            fail(input, html, "an attribute without a quoted value");
        at += 2;
        std::size_t end = html.find('"', at);
        if (end == std::string_view::npos)
            fail(input, html, "an unterminated attribute value");
        std::string_view value = html.substr(at, end - at);
        if (name == "href" && !is_harmless(unescape_address(value)))
            fail(input, html, "a link address that leaves the site or runs a script");
        at = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string html = fuzz_heap::read_within("the markdown writer", size, content::markdown::to_html_heap_ratio,
                                              content::markdown::to_html_heap_floor,
                                              [&] { return content::markdown::to_html(input).html; });
    if (!base::is_valid_utf8(html))
        fail(input, html, "the HTML is no well-formed UTF-8");
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at))
        at = check_tag(input, html, at);
    return 0;
}
