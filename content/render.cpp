#include "content/render.h"

#include "base/white_space.h"
#include "content/escape.h"
#include "content/markdown/html.h"
#include "content/markdown/link_check.h"

#include <string_view>
#include <variant>

namespace {

namespace block = contract::block;

bool is_shown(const std::optional<std::string>& text)
{
    return text && !base::is_blank(*text);
}

// Appends the markup of one block kind to `out`.
class BlockWriter {
public:
    BlockWriter(std::string& out, const content::MediaLookup& media, const std::string& id)
        : out_(out)
        , media_(media)
        , id_(id)
    {
    }

    void operator()(const block::Paragraph& paragraph) { markdown_div(paragraph.text); }

    void operator()(const block::Heading& heading)
    {
        // Pages show two heading sizes: third-level headings keep theirs, everything else is a section heading.
        char n = heading.level == 3 ? '3' : '2';
        out_ += "<h";
        out_ += n;
        out_ += " id=\"b-";
        out_ += content::escape_html(id_);
        out_ += "\" class=\"cms-heading\">";
        out_ += content::escape_html(heading.text);
        out_ += "</h";
        out_ += n;
        out_ += '>';
    }

    void operator()(const block::Image& image)
    {
        std::optional<content::ImageSource> source = media_.image(image.media_id);
        if (!source)
            return;
        out_ += "<figure class=\"cms-image\"><img src=\"";
        out_ += content::escape_html(source->url);
        out_ += "\" alt=\"";
        out_ += content::escape_html(source->alt);
        out_ += '"';
        // One dimension alone would distort the picture while it loads.
        if (source->width && source->height) {
            out_ += " width=\"" + std::to_string(*source->width) + "\" height=\"" + std::to_string(*source->height)
                + '"';
        }
        out_ += " loading=\"lazy\">";
        content::write_caption(out_, image.caption);
        out_ += "</figure>";
    }

    void operator()(const block::Video& video)
    {
        std::optional<content::VideoPlayback> playback = media_.video(video.media_id);
        if (!playback)
            return;
        out_ += "<figure class=\"cms-video\"><video controls preload=\"metadata\"";
        if (playback->poster) {
            out_ += " poster=\"";
            out_ += content::escape_html(*playback->poster);
            out_ += '"';
        }
        out_ += '>';
        for (const contract::VideoSource& source : playback->sources) {
            out_ += "<source src=\"";
            out_ += content::escape_html(source.url);
            out_ += "\" type=\"video/mp4\" data-quality=\"";
            out_ += content::escape_html(source.quality);
            out_ += "\">";
        }
        out_ += "</video>";
        content::write_caption(out_, video.caption);
        out_ += "</figure>";
    }

    void operator()(const block::Callout& callout)
    {
        out_ += "<aside class=\"cms-callout cms-callout--";
        out_ += contract::to_text(callout.tone);
        out_ += "\">";
        if (is_shown(callout.title)) {
            out_ += "<p class=\"cms-callout__title\">";
            out_ += content::escape_html(*callout.title);
            out_ += "</p>";
        }
        markdown_div(callout.text);
        out_ += "</aside>";
    }

    void operator()(const block::Steps& steps)
    {
        out_ += "<ol class=\"cms-steps\">";
        for (const contract::StepItem& item : steps.items) {
            out_ += "<li><p class=\"cms-steps__title\">";
            out_ += content::escape_html(item.title);
            out_ += "</p>";
            markdown_div(item.text);
            out_ += "</li>";
        }
        out_ += "</ol>";
    }

    void operator()(const block::Faq& faq)
    {
        out_ += "<div class=\"cms-faq\">";
        for (const contract::FaqItem& item : faq.items) {
            out_ += "<details><summary>";
            out_ += content::escape_html(item.question);
            out_ += "</summary>";
            markdown_div(item.answer);
            out_ += "</details>";
        }
        out_ += "</div>";
    }

    void operator()(const block::Button& button)
    {
        out_ += "<p class=\"cms-button-row\"><a class=\"cms-button cms-button--";
        out_ += contract::to_text(button.style);
        out_ += "\" href=\"";
        // A passing address is written as sent, blanks around it included.
        out_ += content::markdown::is_safe_url(button.url) ? content::escape_html(button.url) : "#";
        out_ += "\">";
        out_ += content::escape_html(button.label);
        out_ += "</a></p>";
    }

    void operator()(const block::Divider&) { out_ += "<hr class=\"cms-divider\">"; }

private:
    void markdown_div(std::string_view markdown)
    {
        out_ += "<div class=\"cms-text\">";
        out_ += content::markdown::to_html(markdown);
        out_ += "</div>";
    }

    std::string& out_;
    const content::MediaLookup& media_;
    const std::string& id_;
};

} // namespace

std::string content::render_blocks(std::span<const contract::Block> blocks, const MediaLookup& media)
{
    std::string out;
    for (const contract::Block& block : blocks)
        std::visit(BlockWriter(out, media, block.id), block.kind);
    return out;
}

void content::write_caption(std::string& out, const std::optional<std::string>& caption)
{
    if (!is_shown(caption))
        return;
    out += "<figcaption>";
    out += escape_html(*caption);
    out += "</figcaption>";
}
