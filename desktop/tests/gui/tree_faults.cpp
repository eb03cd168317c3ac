#include "desktop/tests/gui/tree_faults.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <set>

namespace {

using test_support::atspi::Node;

// The roles of the objects a player acts on: each needs a name to be told apart.
const std::set<std::string> control_roles = {
    "push button", "toggle button", "link", "combo box", "check box", "radio button", "entry", "password text",
    "spin button", "slider", "menu item", "check menu item", "radio menu item", "page tab", "tree item", "unknown"};

// Spaces folded to one, the object replacement characters that stand for children taken out, ASCII letters in
// lower case; what a style changes of a text (capitals) and the tree's way of joining its parts do not count.
std::string folded(const std::string& text)
{
    std::string out;
    bool space = true;
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, 3, "\xEF\xBF\xBC") == 0) {
            at += 3;
            if (!space)
                out += ' ';
            space = true;
            continue;
        }
        // The spaces a page's text may hold besides ASCII's: no-break, figure, thin and narrow no-break.
        bool wide_space = false;
        for (const char* space : {"\xC2\xA0", "\xE2\x80\x87", "\xE2\x80\x89", "\xE2\x80\xAF"})
            if (text.compare(at, std::char_traits<char>::length(space), space) == 0) {
                at += std::char_traits<char>::length(space);
                wide_space = true;
                break;
            }
        const unsigned char c = wide_space ? ' ' : static_cast<unsigned char>(text[at++]);
        if (std::isspace(c)) {
            if (!space)
                out += ' ';
            space = true;
            continue;
        }
        out += static_cast<char>(std::tolower(c));
        space = false;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Whether a name is one sign alone: a single character that is no letter or digit (an arrow, a minus, a cross).
bool named_by_a_sign(const std::string& name)
{
    const std::size_t first = name.find_first_not_of(" \t\n");
    if (first == std::string::npos)
        return false;
    const std::size_t last = name.find_last_not_of(" \t\n");
    const std::string_view sign = std::string_view(name).substr(first, last - first + 1);
    const auto lead = static_cast<unsigned char>(sign.front());
    const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : 4;
    if (sign.size() != length)
        return false;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
        c = c << 6 | (static_cast<unsigned char>(sign[k]) & 0x3F);
    if (c < 0x80)
        return !std::isalnum(lead);
    // The signs of Latin-1 (× ÷ ·), and the punctuation, arrows, mathematical and technical signs, shapes and
    // dingbats from U+2010 to U+2BFF.
    return (c >= 0xA1 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2010 && c <= 0x2BFF);
}

std::string described(const Node& node)
{
    return node.role + " \"" + node.name + "\"";
}

} // namespace

const Node* desktop::testing::page_document(const Node& window)
{
    return window.find([](const Node& node) { return node.role == "document web"; });
}

std::vector<std::string> desktop::testing::tree_faults(const Node& document, const std::vector<std::string>& shown)
{
    std::vector<std::string> faults;
    std::string heard = "\n";
    document.each([&](const Node& node) {
        for (const std::string* part : {&node.name, &node.description, &node.text})
            if (!part->empty())
                heard += folded(*part) + "\n";
        const bool acts = std::any_of(node.actions.begin(), node.actions.end(),
                                      [](const std::string& action) { return !action.empty(); });
        const bool control = control_roles.contains(node.role) && (node.has_state("focusable") || acts);
        if (control && node.name.empty())
            faults.push_back("a " + node.role + " has no name: \"" + node.text + "\"");
        if (node.role == "unknown" && node.has_state("focusable"))
            faults.push_back("a control does not say what it is: " + described(node));
        // A description that says what the name says is left out by the reader (an icon button named and titled
        // alike is heard once); a control named by the one sign it shows ("↑", "−") says nothing of what it does.
        if (control && named_by_a_sign(node.name))
            faults.push_back("a control is named by the sign it shows, not by what it does: " + described(node));
        if (node.role == "form" && node.name.empty())
            faults.push_back("a form stands as a landmark with no name");
        return true;
    });
    std::set<std::string> missing;
    for (const std::string& text : shown) {
        const std::string wanted = folded(text);
        if (!wanted.empty() && heard.find(wanted) == std::string::npos)
            missing.insert(text);
    }
    for (const std::string& text : missing)
        faults.push_back("the page shows \"" + (text.size() > 80 ? text.substr(0, 77) + "..." : text) +
                         "\", the tree holds it nowhere");
    return faults;
}

std::string desktop::testing::tree_outline(const Node& node, int depth)
{
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += described(node);
    if (!node.description.empty())
        line += " (" + node.description + ")";
    for (const char* state : {"focusable", "expandable", "expanded", "checked", "pressed", "selected"})
        if (node.has_state(state))
            line += std::string(" [") + state + "]";
    for (const std::string& action : node.actions)
        line += " <" + action + ">";
    if (!node.text.empty() && node.text != node.name)
        line += " text \"" + folded(node.text).substr(0, 160) + "\"";
    line += "\n";
    for (const Node& child : node.children)
        line += tree_outline(child, depth + 1);
    return line;
}
