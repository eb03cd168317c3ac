#include "core/content/page_content.h"

#include "core/content/render_link.h"

#include "content/render.h"

std::optional<content::PageContent> content::page_content(const contract::CutList<contract::Block>& blocks,
                                                          const MediaLookup& media, std::string_view site_url,
                                                          std::stop_token stop)
{
    RenderedBlocks rendered = render_blocks(blocks.rows, media, std::move(stop));
    if (rendered.ending == Ending::cancelled)
        return std::nullopt;
    // Blocks the answer's reader left out are the page's end as much as its own limits are.
    const bool too_large = rendered.ending == Ending::too_large || blocks.left_out != 0;
    return PageContent{render_link(rendered.html, site_url), too_large};
}
