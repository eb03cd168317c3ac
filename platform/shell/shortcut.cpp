#include "platform/shell/shortcut.h"

#include "base/ascii.h"

#include <X11/keysym.h>
#include <algorithm>
#include <cctype>
#include <span>
#include <optional>
#include <vector>

namespace platform::shell {

namespace {

struct Name {
    std::string_view text;
    std::uint32_t value;
};

constexpr Name modifier_names[] = {
    {"Control", modifier_control}, {"Ctrl", modifier_control}, {"Shift", modifier_shift},
    {"Alt", modifier_alt},         {"Super", modifier_super},
};

constexpr Name key_names[] = {
    {"CapsLock", XK_Caps_Lock},   {"Space", XK_space},        {"Tab", XK_Tab},      {"Enter", XK_Return},
    {"Escape", XK_Escape},        {"Backspace", XK_BackSpace}, {"Delete", XK_Delete}, {"Insert", XK_Insert},
    {"Home", XK_Home},            {"End", XK_End},            {"PageUp", XK_Prior}, {"PageDown", XK_Next},
    {"Up", XK_Up},                {"Down", XK_Down},          {"Left", XK_Left},    {"Right", XK_Right},
};

std::optional<Name> find_name(std::span<const Name> names, std::string_view text)
{
    for (const Name& name : names) {
        if (base::ascii_iequals(name.text, text))
            return name;
    }
    return std::nullopt;
}

// The key's keysym and canonical name.
std::optional<std::pair<std::uint32_t, std::string>> find_key(std::string_view text)
{
    if (auto named = find_name(key_names, text))
        return std::pair{named->value, std::string(named->text)};
    if (text.size() == 1) {
        char c = base::ascii_upper(text[0]);
        // Letter keysyms are the lower-case ones; the upper-case ones name the shifted symbol.
        if (c >= 'A' && c <= 'Z')
            return std::pair{std::uint32_t(XK_a + (c - 'A')), std::string(1, c)};
        if (c >= '0' && c <= '9')
            return std::pair{std::uint32_t(XK_0 + (c - '0')), std::string(1, c)};
    }
    if (text.size() >= 2 && text.size() <= 3 && (text[0] == 'F' || text[0] == 'f')) {
        int number = 0;
        for (char c : text.substr(1)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            number = number * 10 + (c - '0');
        }
        if (number >= 1 && number <= 24 && text[1] != '0')
            return std::pair{std::uint32_t(XK_F1 + number - 1), "F" + std::to_string(number)};
    }
    return std::nullopt;
}

ShellError invalid(std::string_view text, const std::string& reason)
{
    return ShellError{ShellError::Kind::invalid, "the shortcut \"" + std::string(text) + "\" " + reason};
}

} // namespace

base::Result<Shortcut, ShellError> parse_shortcut(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (std::string_view rest = text;;) {
        size_t plus = rest.find('+');
        parts.push_back(rest.substr(0, plus));
        if (plus == std::string_view::npos)
            break;
        rest.remove_prefix(plus + 1);
    }
    Shortcut shortcut;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        auto modifier = find_name(modifier_names, parts[i]);
        if (!modifier)
            return base::unexpected(invalid(text, "names no modifier \"" + std::string(parts[i]) + "\""));
        if (shortcut.modifiers & modifier->value)
            return base::unexpected(invalid(text, "repeats a modifier"));
        shortcut.modifiers |= modifier->value;
    }
    auto key = find_key(parts.back());
    if (!key)
        return base::unexpected(invalid(text, "does not end in a known key"));
    shortcut.keysym = key->first;
    for (auto [bit, name] : {std::pair{modifier_control, "Control"}, std::pair{modifier_shift, "Shift"},
                             std::pair{modifier_alt, "Alt"}, std::pair{modifier_super, "Super"}}) {
        if (shortcut.modifiers & bit)
            shortcut.text += std::string(name) + "+";
    }
    shortcut.text += key->second;
    return shortcut;
}

} // namespace platform::shell
