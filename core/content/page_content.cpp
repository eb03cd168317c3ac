#include "core/content/page_content.h"

#include "core/content/render_link.h"

#include "content/render.h"

std::optional<content::PageContent> content::page_content(const contract::CutList<contract::Block>& blocks,
                                                          const MediaLookup& media, const i18n::Localizer& texts,
                                                          std::string_view site_url, std::stop_token stop)
{
    const CutNote cut_note = [&texts](std::uint64_t left_out) {
        return i18n::localizer::text_with_numbers(texts, "text-more-characters",
                                                  {i18n::NumberArg{"count", static_cast<double>(left_out)}});
    };
    RenderedBlocks rendered = render_blocks(blocks.rows, media, cut_note, std::move(stop));
    if (rendered.ending == Ending::cancelled)
        return std::nullopt;
    // Blocks the answer's reader left out are the page's end as much as its own limits are.
    const bool too_large = rendered.ending == Ending::too_large || blocks.left_out != 0;
    return PageContent{render_link(rendered.html, site_url), too_large};
}
