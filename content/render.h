#pragma once
// Content blocks to one HTML fragment for the help, guide, lesson and course pages. The fragment's site-relative
// links still point at this server; the page hands it on to have them point at the web site.
#include "content/media.h"
#include "contract/blocks.h"

#include <optional>
#include <span>
#include <string>

namespace content {

// The markup of every block in order, appended without separators. Never fails: an image or video block whose
// media the lookup does not answer is left out whole, and a button address that fails the link check becomes "#".
std::string render_blocks(std::span<const contract::Block> blocks, const MediaLookup& media);

// Appends "<figcaption>" with the escaped caption when it is present and not blank; otherwise nothing.
void write_caption(std::string& out, const std::optional<std::string>& caption);

} // namespace content
