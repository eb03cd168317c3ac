/*
 * Looks for a press in a list of key events, and turns a key's written name into such an event.
 * parse_key strips modifiers from the lowered text, then tries the rest as "?", a named key, and a
 * letter or digit.
 */
#include "tolvo-editor/gui/key_events.h"

#include "base/ascii.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace editor::keys {

namespace {

constexpr std::array<std::pair<std::string_view, Key>, 14> named = {{
    {"esc", escape},
    {"enter", enter},
    {"tab", tab},
    {"del", del},
    {"backspace", backspace},
    {"space", space},
    {"left", left},
    {"right", right},
    {"home", home},
    {"end", end},
    {"f2", f2},
    {"f5", f5},
    {"f6", f6},
    {"/", slash},
}};

} // namespace

bool pressed(std::span<const KeyEvent> events, Key key)
{
    return std::any_of(events.begin(), events.end(), [key](const KeyEvent& e) {
        // This works one way: asking for keypad_enter does not match the main Enter.
        return !e.repeat && (e.key == key || (key == enter && e.key == keypad_enter));
    });
}

std::optional<KeyEvent> parse_key(std::string_view text)
{
    std::string rest = base::ascii_lower(text);
    KeyEvent event;
    for (;;) {
        // The size test leaves a bare "ctrl+" unstripped, so it matches no key and gives nothing.
        // "Shift+Ctrl+S" sets both flags and leaves "s".
        if (rest.starts_with("ctrl+") && rest.size() > 5) {
            event.command = true;
            rest.erase(0, 5);
        } else if (rest.starts_with("shift+") && rest.size() > 6) {
            event.shift = true;
            rest.erase(0, 6);
        } else if (rest.starts_with("alt+") && rest.size() > 4) {
            event.alt = true;
            rest.erase(0, 4);
        } else {
            break;
        }
    }
    if (rest == "?") {
        event.key = slash;
        event.shift = true;
        return event;
    }
    for (const auto& [name, key] : named) {
        if (rest == name) {
            event.key = key;
            return event;
        }
    }
    if (rest.size() == 1 && ((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= '0' && rest[0] <= '9'))) {
        // Letters go back to upper-case codes: "s" becomes 83.
        event.key = static_cast<Key>(rest[0] >= 'a' ? rest[0] - 'a' + 'A' : rest[0]);
        return event;
    }
    return std::nullopt;
}

} // namespace editor::keys
