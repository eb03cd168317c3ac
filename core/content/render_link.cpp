#include "core/content/render_link.h"

namespace {

std::string escaped_base(std::string_view site_url)
{
    while (!site_url.empty() && site_url.back() == '/')
        site_url.remove_suffix(1);
    std::string base;
    for (char c : site_url) {
        if (c == '&')
            base += "&amp;";
        else if (c == '"')
            base += "&quot;";
        else
            base += c;
    }
    return base;
}

// The dashboard's pages are the launcher's own: the web site's copy of them would open in the system browser,
// outside the signed-in launcher.
bool is_launcher_page(std::string_view target)
{
    constexpr std::string_view dashboard = "/dashboard";
    if (!target.starts_with(dashboard))
        return false;
    std::string_view rest = target.substr(dashboard.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

} // namespace

std::string content::render_link(std::string_view html, std::string_view site_url)
{
    constexpr std::string_view opening = "href=\"/";
    constexpr std::string_view attributes = " target=\"_blank\" rel=\"noopener noreferrer\"";
    const std::string base = escaped_base(site_url);
    std::string out;
    out.reserve(html.size());
    for (;;) {
        auto at = html.find(opening);
        if (at == std::string_view::npos)
            break;
        std::size_t value_start = at + opening.size() - 1; // the "/" that opens the value
        out.append(html.substr(0, value_start));
        auto close = html.find('"', value_start);
        if (close == std::string_view::npos) {
            html = html.substr(value_start);
            break;
        }
        std::string_view target = html.substr(value_start, close - value_start);
        if (target.starts_with("//") || is_launcher_page(target)) {
            out.append(target);
            out += '"';
        } else {
            out += base;
            out.append(target);
            out += '"';
            out.append(attributes);
        }
        html = html.substr(close + 1);
    }
    out.append(html);
    return out;
}
