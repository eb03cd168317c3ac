#pragma once
// The rules of HTML and of ARIA in HTML that the pages broke before, checked on the served markup of every page the
// page tests fetch: no W3C checker runs on this machine (it needs the internet to be installed), so the classes of
// fault it reported are written out here. A role an element may not take (a form as a group, a submit button as a
// switch), a name on an element whose role forbids naming (aria-label on a plain div), block content where only
// phrasing content may stand (a div inside a link inside a span), a control inside a link or a button, and a
// heading that skips a level after the one before it (an h3 after the h1).
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace html_test {

namespace markup {

struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool end = false;
    bool self_closing = false;
    std::string_view text; // the tag as written, for the fault's line

    std::optional<std::string_view> get(std::string_view key) const
    {
        for (const auto& [name, value] : attributes)
            if (name == key)
                return value;
        return std::nullopt;
    }
};

inline std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

inline bool one_of(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

inline bool is_space(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
}

// Reads the tag that starts at `at` (on its '<'); nothing when the text there is no tag.
inline std::optional<Tag> read_tag(std::string_view page, std::size_t& at)
{
    std::size_t i = at + 1;
    Tag tag;
    if (i < page.size() && page[i] == '/') {
        tag.end = true;
        ++i;
    }
    std::size_t start = i;
    while (i < page.size() && (std::isalnum(static_cast<unsigned char>(page[i])) || page[i] == '-'))
        ++i;
    if (i == start)
        return std::nullopt;
    tag.name = lower(page.substr(start, i - start));
    while (i < page.size()) {
        while (i < page.size() && is_space(page[i]))
            ++i;
        if (i >= page.size())
            break;
        if (page[i] == '>') {
            ++i;
            break;
        }
        if (page[i] == '/' && i + 1 < page.size() && page[i + 1] == '>') {
            tag.self_closing = true;
            i += 2;
            break;
        }
        std::size_t name_start = i;
        while (i < page.size() && !is_space(page[i]) && page[i] != '=' && page[i] != '>' &&
               !(page[i] == '/' && i + 1 < page.size() && page[i + 1] == '>'))
            ++i;
        std::string name = lower(page.substr(name_start, i - name_start));
        if (name.empty()) {
            ++i;
            continue;
        }
        while (i < page.size() && is_space(page[i]))
            ++i;
        std::string value;
        if (i < page.size() && page[i] == '=') {
            ++i;
            while (i < page.size() && is_space(page[i]))
                ++i;
            if (i < page.size() && (page[i] == '"' || page[i] == '\'')) {
                char quote = page[i++];
                std::size_t value_start = i;
                while (i < page.size() && page[i] != quote)
                    ++i;
                value = std::string(page.substr(value_start, i - value_start));
                if (i < page.size())
                    ++i;
            } else {
                std::size_t value_start = i;
                while (i < page.size() && !is_space(page[i]) && page[i] != '>')
                    ++i;
                value = std::string(page.substr(value_start, i - value_start));
            }
        }
        tag.attributes.emplace_back(std::move(name), std::move(value));
    }
    tag.text = page.substr(at, std::min<std::size_t>(i - at, 160));
    at = i;
    return tag;
}

inline bool is_void(std::string_view name)
{
    return one_of(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
                         "track", "wbr"});
}

// Elements whose content is phrasing content only (a summary and a legend may hold a heading besides).
inline bool holds_phrasing_only(std::string_view name)
{
    return one_of(name, {"span", "p", "h1", "h2", "h3", "h4", "h5", "h6", "label", "button", "b", "i", "u", "s",
                         "em", "strong", "small", "code", "abbr", "q", "sub", "sup", "time", "pre", "mark", "kbd",
                         "samp", "var", "cite", "dfn", "bdi", "bdo", "data", "output", "legend", "summary"});
}

// Elements that are flow content but not phrasing content.
inline bool is_flow_only(std::string_view name)
{
    return one_of(name, {"address", "article", "aside", "blockquote", "details", "dialog", "div", "dl", "fieldset",
                         "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr", "main",
                         "menu", "nav", "ol", "p", "pre", "section", "table", "ul"});
}

// Elements whose content model is their parent's.
inline bool is_transparent(std::string_view name)
{
    return one_of(name, {"a", "ins", "del", "map", "noscript"});
}

inline bool is_interactive(const Tag& tag)
{
    if (one_of(tag.name, {"a", "button", "select", "textarea", "details", "label", "iframe", "embed"}))
        return tag.name != "a" || tag.get("href").has_value();
    if (tag.name == "input")
        return tag.get("type").value_or("") != "hidden";
    return tag.get("tabindex").has_value();
}

// A button or an input that submits its form when pressed.
inline bool is_submit_button(const Tag& tag)
{
    if (tag.name == "button") {
        std::string type = lower(tag.get("type").value_or("submit"));
        return type != "button" && type != "reset";
    }
    if (tag.name == "input") {
        std::string type = lower(tag.get("type").value_or(""));
        return type == "submit" || type == "image";
    }
    return false;
}

// The role an element has: its first role word, else the role it has by its name; empty for one of its own.
inline std::string role_of(const Tag& tag)
{
    if (auto role = tag.get("role")) {
        std::string_view words = *role;
        auto end = words.find(' ');
        return lower(words.substr(0, end));
    }
    const std::string& n = tag.name;
    if (one_of(n, {"div", "span", "b", "i", "u", "s", "small", "bdi", "bdo", "data", "pre", "q", "samp"}))
        return "generic";
    if (n == "a" && !tag.get("href"))
        return "generic";
    if (n == "p")
        return "paragraph";
    if (one_of(n, {"code", "em", "strong", "sub", "sup"}))
        return n == "em" ? "emphasis" : n == "sub" ? "subscript" : n == "sup" ? "superscript" : n;
    if (n == "del" || n == "ins")
        return n == "del" ? "deletion" : "insertion";
    return {};
}

// The faults of one tag that need no other tag to see.
inline void check_tag(const Tag& tag, std::vector<std::string>& faults)
{
    const std::string text(tag.text);
    if (auto role = tag.get("role")) {
        std::string first = role_of(tag);
        if (tag.name == "form" && !one_of(first, {"search", "none", "presentation"}))
            faults.push_back("a form takes no role \"" + first + "\": " + text);
        if (is_submit_button(tag) && first != "button")
            faults.push_back("a submit button takes no role \"" + first + "\": " + text);
    }
    if (tag.get("aria-label") || tag.get("aria-labelledby")) {
        std::string role = role_of(tag);
        if (one_of(role, {"generic", "presentation", "none", "paragraph", "caption", "code", "deletion", "insertion",
                          "emphasis", "strong", "subscript", "superscript"}))
            faults.push_back("an element of role " + role + " takes no name: " + text);
    }
}

struct Open {
    std::string name;
    bool phrasing = false;    // its content must be phrasing content
    bool interactive = false; // it is, or lies inside, a link or a button
    std::string text;         // its start tag
};

} // namespace markup

// The faults of the markup of one page (or a part of one), each with the tag it was found at.
inline std::vector<std::string> markup_faults(std::string_view page)
{
    using namespace markup;
    std::vector<std::string> faults;
    std::vector<Open> open;
    int foreign = 0;       // depth inside svg or math, whose elements the rules leave alone
    int last_heading = 0;  // the level of the heading before, 0 before the first
    for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at)) {
        if (page.substr(at, 4) == "<!--") {
            auto end = page.find("-->", at + 4);
            at = end == std::string_view::npos ? page.size() : end + 3;
            continue;
        }
        if (page.substr(at, 2) == "<!" || page.substr(at, 2) == "<?") {
            auto end = page.find('>', at);
            at = end == std::string_view::npos ? page.size() : end + 1;
            continue;
        }
        auto tag = read_tag(page, at);
        if (!tag) {
            ++at;
            continue;
        }
        if (tag->end) {
            if (tag->name == "svg" || tag->name == "math")
                foreign = std::max(0, foreign - 1);
            if (foreign > 0)
                continue;
            auto match = std::find_if(open.rbegin(), open.rend(), [&](const Open& o) { return o.name == tag->name; });
            if (match != open.rend())
                open.erase(std::next(match).base(), open.end());
            continue;
        }
        if (foreign > 0) {
            if ((tag->name == "svg" || tag->name == "math") && !tag->self_closing)
                ++foreign;
            continue;
        }
        check_tag(*tag, faults);
        const Open* parent = open.empty() ? nullptr : &open.back();
        const std::string text(tag->text);
        if (parent && parent->phrasing && is_flow_only(tag->name)) {
            bool heading_allowed = (parent->name == "summary" || parent->name == "legend") &&
                                   tag->name.size() == 2 && tag->name[0] == 'h';
            if (!heading_allowed)
                faults.push_back("a " + tag->name + " where only phrasing content may stand (inside " +
                                 parent->text + "): " + text);
        }
        if (parent && parent->interactive && is_interactive(*tag))
            faults.push_back("a control inside a link or a button (" + parent->text + "): " + text);
        if (tag->name.size() == 2 && tag->name[0] == 'h' && tag->name[1] >= '1' && tag->name[1] <= '6') {
            int level = tag->name[1] - '0';
            if (last_heading > 0 && level > last_heading + 1)
                faults.push_back("an h" + std::to_string(level) + " after an h" + std::to_string(last_heading) +
                                 ": " + text);
            last_heading = level;
        }
        if (tag->name == "svg" || tag->name == "math") {
            if (!tag->self_closing)
                ++foreign;
            continue;
        }
        if (one_of(tag->name, {"script", "style", "textarea", "title"})) {
            auto end = page.find("</" + tag->name, at);
            at = end == std::string_view::npos ? page.size() : end;
            continue;
        }
        if (is_void(tag->name))
            continue;
        Open element{tag->name, holds_phrasing_only(tag->name), false, text};
        if (is_transparent(tag->name) && parent)
            element.phrasing = parent->phrasing;
        element.interactive = (parent && parent->interactive) || tag->name == "button" ||
                              (tag->name == "a" && tag->get("href"));
        open.push_back(std::move(element));
    }
    return faults;
}

} // namespace html_test
