#include "content/render.h"

#include "base/text_direction.h"
#include "base/white_space.h"
#include "content/escape.h"
#include "content/markdown/html.h"
#include "content/markdown/link_check.h"
#include "contract/json_readers.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace {

namespace block = contract::block;
using content::Ending;

// A passage the reader cut is longer than a page's markdown, so the page that shows it still says it is too large.
static_assert(contract::text_limits::passage.most >= content::max_page_markdown_bytes);

// The markdown's HTML with dir="auto" on each of its blocks of text (paragraphs, list items, quotes, table cells),
// so that each takes its direction from its own first letters; nothing once it grows past `most` bytes. The HTML is
// the markdown writer's, whose texts have every "<" escaped, so each "<p" found is a tag.
std::optional<std::string> with_own_directions(std::string_view html, std::size_t most)
{
    std::string out;
    std::size_t run = 0;
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        if (out.size() + (at - run) > most)
            return std::nullopt;
        const std::string_view rest = html.substr(at + 1);
        for (std::string_view name : {"p", "li", "blockquote", "td", "th"}) {
            if (!rest.starts_with(name) || rest.size() == name.size() ||
                (rest[name.size()] != '>' && rest[name.size()] != ' '))
                continue;
            const std::size_t after = at + 1 + name.size();
            out.append(html.substr(run, after - run));
            out += " dir=\"auto\"";
            run = after;
            break;
        }
    }
    if (out.size() + (html.size() - run) > most)
        return std::nullopt;
    out.append(html.substr(run));
    return out;
}

bool is_shown(const std::optional<std::string>& text)
{
    return text && !base::is_blank(*text);
}

// Writes the blocks of one page, counting what it writes against the page's limits. A block is written whole or
// not at all: past a limit, what the block had written is taken back and the page ends there.
class PageWriter {
public:
    PageWriter(const content::MediaLookup& media, const content::CutNote& cut_note, const content::PageLimits& limits,
               std::stop_token stop)
        : media_(media)
        , cut_note_(cut_note)
        , limits_(limits)
        , stop_(std::move(stop))
    {
    }

    // False once the page has ended.
    bool write(const contract::Block& block)
    {
        const std::size_t start = out_.size();
        id_ = &block.id;
        if (count_block())
            std::visit(*this, block.kind);
        if (ending_ == Ending::whole && cut_) {
            // The block stays with the items it has: the page ends after it, as it would past its own limits.
            end(Ending::too_large);
            return false;
        }
        if (ending_ == Ending::whole)
            return true;
        out_.resize(start);
        return false;
    }

    content::RenderedBlocks finish() &&
    {
        if (ending_ == Ending::cancelled)
            return { {}, ending_ };
        return { std::move(out_), ending_ };
    }

    void operator()(const block::Paragraph& paragraph) { markdown_div(paragraph.text); }

    void operator()(const block::Heading& heading)
    {
        // Pages show two heading sizes: third-level headings keep theirs, everything else is a section heading.
        std::string_view n = heading.level == 3 ? "3" : "2";
        put("<h");
        put(n);
        put(" id=\"b-");
        text(*id_);
        put("\" class=\"cms-heading\"");
        open_for(heading.text);
        text(heading.text);
        put("</h");
        put(n);
        put(">");
    }

    void operator()(const block::Image& image)
    {
        std::optional<content::ImageSource> source = media_.image(image.media_id);
        if (!source)
            return;
        put("<figure class=\"cms-image\"><img src=\"");
        text(source->url);
        put("\" alt=\"");
        text(source->alt);
        put("\"");
        // One dimension alone would distort the picture while it loads.
        if (source->width && source->height)
            put(" width=\"" + std::to_string(*source->width) + "\" height=\"" + std::to_string(*source->height) + '"');
        put(" loading=\"lazy\">");
        caption(image.caption);
        put("</figure>");
    }

    void operator()(const block::Video& video)
    {
        std::optional<content::VideoPlayback> playback = media_.video(video.media_id);
        if (!playback)
            return;
        put("<figure class=\"cms-video\"><video controls preload=\"metadata\"");
        if (playback->poster) {
            put(" poster=\"");
            text(*playback->poster);
            put("\"");
        }
        put(">");
        for (const contract::VideoSource& source : playback->sources) {
            if (ended())
                return;
            put("<source src=\"");
            text(source.url);
            put("\" type=\"video/mp4\" data-quality=\"");
            text(source.quality);
            put("\">");
        }
        put("</video>");
        caption(video.caption);
        put("</figure>");
    }

    void operator()(const block::Callout& callout)
    {
        put("<aside class=\"cms-callout cms-callout--");
        put(contract::to_text(callout.tone));
        put("\">");
        if (is_shown(callout.title)) {
            put("<p class=\"cms-callout__title\"");
            open_for(*callout.title);
            text(*callout.title);
            put("</p>");
        }
        markdown_div(callout.text);
        put("</aside>");
    }

    void operator()(const block::Steps& steps)
    {
        put("<ol class=\"cms-steps\">");
        for (const contract::StepItem& item : steps.items.rows) {
            if (!count_block())
                return;
            put("<li><p class=\"cms-steps__title\"");
            open_for(item.title);
            text(item.title);
            put("</p>");
            markdown_div(item.text);
            put("</li>");
        }
        put("</ol>");
        cut_ = steps.items.left_out != 0;
    }

    void operator()(const block::Faq& faq)
    {
        put("<div class=\"cms-faq\">");
        for (const contract::FaqItem& item : faq.items.rows) {
            if (!count_block())
                return;
            put("<details><summary");
            open_for(item.question);
            text(item.question);
            put("</summary>");
            markdown_div(item.answer);
            put("</details>");
        }
        put("</div>");
        cut_ = faq.items.left_out != 0;
    }

    void operator()(const block::Button& button)
    {
        put("<p class=\"cms-button-row\"><a class=\"cms-button cms-button--");
        put(contract::to_text(button.style));
        put("\" href=\"");
        // A passing address is written as sent, blanks around it included.
        if (content::markdown::is_safe_url(button.url))
            text(button.url);
        else
            put("#");
        put("\"");
        open_for(button.label);
        text(button.label);
        put("</a></p>");
    }

    void operator()(const block::Divider&) { put("<hr class=\"cms-divider\">"); }

private:
    bool ended() const { return ending_ != Ending::whole; }

    void end(Ending ending)
    {
        if (!ended())
            ending_ = ending;
    }

    // Counts a block or an item against the page's; false when the page has ended. The stop is looked at here too,
    // so a page of many small blocks stops as soon as one of many large ones.
    bool count_block()
    {
        if (ended())
            return false;
        if (stop_.stop_requested())
            end(Ending::cancelled);
        else if (blocks_ == limits_.blocks)
            end(Ending::too_large);
        else
            ++blocks_;
        return !ended();
    }

    std::size_t page_bytes_left() const { return limits_.page_bytes - std::min(limits_.page_bytes, out_.size()); }

    // Whether `bytes` more fit on the page; when they do not, the page ends there.
    bool room_for(std::size_t bytes)
    {
        if (ended())
            return false;
        if (bytes > page_bytes_left()) {
            end(Ending::too_large);
            return false;
        }
        return true;
    }

    // Appends markup of the page's own, or of a text already escaped.
    void put(std::string_view markup)
    {
        if (room_for(markup.size()))
            out_ += markup;
    }

    // Ends the start tag of an element that holds the service's `shown` alone, with dir="auto" when `shown` holds
    // a right-to-left letter, so that it is laid out by its own letters rather than the page's direction.
    void open_for(std::string_view shown) { put(base::has_right_to_left(shown) ? " dir=\"auto\">" : ">"); }

    // Appends a text of the service's, escaped. Escaping never shortens a text, so one longer than the room left
    // is refused before its escaped copy is made.
    void text(std::string_view raw)
    {
        if (room_for(raw.size()))
            put(content::escape_html(raw));
    }

    void caption(const std::optional<contract::ShownText>& caption)
    {
        if (!caption || base::is_blank(caption->text))
            return;
        put("<figcaption");
        if (caption->characters_left_out == 0) {
            open_for(caption->text);
            text(caption->text);
        } else {
            // The note stays inside the caption, which is the figure's last child.
            put("><p");
            open_for(caption->text);
            text(caption->text);
            put("</p><p class=\"text-sm leading-6 text-fg-muted\">");
            text(cut_note_(caption->characters_left_out));
            put("</p>");
        }
        put("</figcaption>");
    }

    void markdown_div(std::string_view markdown)
    {
        put("<div class=\"cms-text\">");
        if (ended())
            return;
        content::markdown::TextLimits limits {
            .text_bytes = limits_.markdown_bytes - markdown_bytes_,
            .heap_bytes = limits_.markdown_heap_bytes,
            .html_bytes = page_bytes_left(),
        };
        content::markdown::Html html = content::markdown::to_html(markdown, limits, stop_);
        if (html.ending != Ending::whole) {
            end(html.ending);
            return;
        }
        markdown_bytes_ += markdown.size();
        if (!base::has_right_to_left(markdown)) {
            put(html.html);
        } else if (std::optional<std::string> directed = with_own_directions(html.html, page_bytes_left())) {
            put(*directed);
        } else {
            end(Ending::too_large);
            return;
        }
        put("</div>");
    }

    const content::MediaLookup& media_;
    const content::CutNote& cut_note_;
    const content::PageLimits& limits_;
    std::stop_token stop_;
    const std::string* id_ = nullptr; // the block being written
    std::string out_;
    std::size_t blocks_ = 0; // blocks and items begun
    std::size_t markdown_bytes_ = 0; // markdown handed to the parser
    Ending ending_ = Ending::whole;
    bool cut_ = false; // the block written held fewer items than its answer: the answer's reader left some out
};

} // namespace

content::RenderedBlocks content::render_blocks(std::span<const contract::Block> blocks, const MediaLookup& media,
                                               const CutNote& cut_note, std::stop_token stop, const PageLimits& limits)
{
    PageWriter writer(media, cut_note, limits, std::move(stop));
    for (const contract::Block& block : blocks) {
        if (!writer.write(block))
            break;
    }
    return std::move(writer).finish();
}
