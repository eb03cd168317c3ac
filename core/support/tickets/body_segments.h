#pragma once
// A support message's body cut into plain text and web links, so that the ticket page can make the links
// clickable while writing everything else as text.
#include <string>
#include <string_view>
#include <vector>

namespace tickets {

struct BodySegment {
    enum class Kind { text, link };
    Kind kind = Kind::text;
    std::string text;
    bool operator==(const BodySegment&) const = default;
};

// The body's segments in order; joined they give the body again, and none is empty. A link starts at each
// "https://" and runs up to the first white space, double quote, "<" or ">" (or the end), less the sentence's
// punctuation at its end (".,;:!?)]}'*"); a bare "https://" stays text. Only secure links count, so a message
// cannot point the player at a plain-text address. Never fails.
std::vector<BodySegment> body_segments(std::string_view body);

} // namespace tickets
