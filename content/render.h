#pragma once
// Content blocks to one HTML fragment for the help, guide, lesson and course pages. The fragment's site-relative
// links still point at this server; the page hands it on to have them point at the web site.
#include "content/media.h"
#include "content/page_limits.h"
#include "contract/blocks.h"

#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <string>

namespace content {

struct RenderedBlocks {
    std::string html;
    // too_large: `html` holds the blocks before the first that would pass `PageLimits`, each whole, or up to and
    // with the first steps or questions block whose items the answer's reader cut, and the page says that it is
    // too large to show; cancelled: `html` is empty.
    Ending ending = Ending::whole;
};

// The words said after a caption the service's reader cut, for the characters it left out ("and 995,000 more
// characters"), in the page's language.
using CutNote = std::function<std::string(std::uint64_t characters_left_out)>;

// The markup of every block in order, appended without separators. An image or video block whose media the lookup
// does not answer is left out whole, and a button address that fails the link check becomes "#". The render ends
// early at `limits` (too_large) or when a stop is requested through `stop` (cancelled, looked at between blocks,
// items and the lines of each markdown text), so that a request that has timed out stops its work.
// A cut caption is followed by `cut_note`'s words.
RenderedBlocks render_blocks(std::span<const contract::Block> blocks, const MediaLookup& media, const CutNote& cut_note,
    std::stop_token stop = {}, const PageLimits& limits = {});

} // namespace content
