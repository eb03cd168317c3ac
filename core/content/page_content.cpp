#include "core/content/page_content.h"

#include "core/content/render_link.h"

#include "content/render.h"

std::optional<content::PageContent> content::page_content(std::span<const contract::Block> blocks,
                                                          const MediaLookup& media, std::string_view site_url,
                                                          std::stop_token stop)
{
    RenderedBlocks rendered = render_blocks(blocks, media, std::move(stop));
    if (rendered.ending == Ending::cancelled)
        return std::nullopt;
    return PageContent{render_link(rendered.html, site_url), rendered.ending == Ending::too_large};
}
