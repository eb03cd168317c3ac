#include "core/support/tickets/body_segments.h"

#include "base/white_space.h"

namespace {

constexpr std::string_view link_start = "https://";

bool ends_link(std::string_view rest)
{
    char c = rest.front();
    return c == '"' || c == '<' || c == '>' || base::white_space_at_start(rest) > 0;
}

// Punctuation that closes the sentence around a link rather than the link itself.
bool trails_link(char c)
{
    return std::string_view(".,;:!?)]}'*").find(c) != std::string_view::npos;
}

} // namespace

std::vector<tickets::BodySegment> tickets::body_segments(std::string_view body)
{
    std::vector<BodySegment> segments;
    // Start of the text not yet emitted; everything before it is already in segments.
    std::size_t plain = 0;
    for (std::size_t start = body.find(link_start); start != std::string_view::npos;
         start = body.find(link_start, start)) {
        std::size_t end = start + link_start.size();
        while (end < body.size() && !ends_link(body.substr(end)))
            ++end;
        while (end > start + link_start.size() && trails_link(body[end - 1]))
            --end;
        // "https://" alone leads nowhere: it stays text.
        if (end == start + link_start.size()) {
            start = end;
            continue;
        }
        if (start > plain)
            segments.push_back({BodySegment::Kind::text, std::string(body.substr(plain, start - plain))});
        segments.push_back({BodySegment::Kind::link, std::string(body.substr(start, end - start))});
        plain = start = end;
    }
    if (plain < body.size())
        segments.push_back({BodySegment::Kind::text, std::string(body.substr(plain))});
    return segments;
}
