#pragma once
// The content blocks of a help, guide, course or lesson page as the page shows them: their HTML with the
// site-relative links pointed at the web site, ended early where the page would be too large to show.
#include "content/media.h"
#include "contract/blocks.h"
#include "contract/json_reading.h"
#include "i18n/localizer.h"

#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

namespace content {

struct PageContent {
    std::string html;
    // The blocks were cut at the page's limits; the page says so ("help-too-large") after what it shows.
    bool too_large = false;
};

// The blocks' HTML (content::render_blocks, then content::render_link to `site_url`), too large when the answer held
// blocks past those kept, or nothing when `stop` was requested first: the request has been answered at its time
// limit, and nothing is left to show. A cut caption is followed by "text-more-characters" in `texts`' language.
std::optional<PageContent> page_content(const contract::CutList<contract::Block>& blocks, const MediaLookup& media,
                                        const i18n::Localizer& texts, std::string_view site_url, std::stop_token stop);

} // namespace content
