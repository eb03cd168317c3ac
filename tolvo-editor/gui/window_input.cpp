#include "tolvo-editor/gui/window_input.h"

#include "tolvo-editor/gui/far_letters.h"
#include "tolvo-editor/gui/key_events.h"

#include <algorithm>
#include <array>
#include <set>

namespace editor::gui {

namespace {

// The keys a text box moves its cursor or edits by whatever modifiers are held; any other key acts in it only
// with Ctrl or Super held (Ctrl+A, Ctrl+V).
constexpr std::array<keys::Key, 15> text_keys = {
    keys::tab,  keys::enter, keys::escape,  keys::backspace, keys::insert, keys::del,
    keys::right, keys::left, keys::down,    keys::up,        keys::page_up, keys::page_down,
    keys::home, keys::end,   keys::keypad_enter,
};

bool acts_in_text(const WindowEvent& event)
{
    if (event.kind != WindowEvent::Kind::key || event.action == WindowEvent::Action::release)
        return false;
    if ((event.mods & (mod_control | mod_super)) != 0)
        return true;
    return std::find(text_keys.begin(), text_keys.end(), event.code) != text_keys.end();
}

bool is_modifier(int key) { return key >= keys::left_shift && key <= keys::right_super; }

} // namespace

std::vector<WindowEvent> InputQueue::take_frame()
{
    std::vector<WindowEvent> frame;
    // A flood past what hands make is handed over whole: spread a frame at a time it would trail behind for as
    // many frames.
    const bool flood = waiting_.size() >= most_waiting_window_events;
    std::set<int> keys_changed;
    std::set<int> buttons_changed;
    bool text_key_pressed = false;
    // The toolkit takes Ctrl, Shift, Alt and Super as they stand at the frame's end for all of its presses,
    // characters and clicks (a letter with Ctrl down is dropped, an arrow with Shift down selects): a modifier that
    // changes after one of them waits for the next frame.
    bool modifiers_read = false;
    // A letter the toolkit can't hold goes into the box at the frame's end, after the keys: a key that moves or
    // edits in a text box after it waits for the next frame.
    bool far_letter_typed = false;
    while (!waiting_.empty()) {
        const WindowEvent event = waiting_.front();
        const bool changes = event.action != WindowEvent::Action::repeat;
        switch (event.kind) {
        case WindowEvent::Kind::key:
            if (!flood && far_letter_typed && acts_in_text(event))
                return frame;
            if (!flood && changes && !keys_changed.insert(event.code).second)
                return frame;
            if (!flood && changes && modifiers_read && is_modifier(event.code))
                return frame;
            text_key_pressed = text_key_pressed || acts_in_text(event);
            modifiers_read = modifiers_read || (event.action == WindowEvent::Action::press && !is_modifier(event.code));
            break;
        case WindowEvent::Kind::character:
            if (!flood && text_key_pressed)
                return frame;
            modifiers_read = true;
            far_letter_typed = far_letter_typed || needs_stand_in(static_cast<char32_t>(event.code));
            break;
        case WindowEvent::Kind::button:
            if (!flood && changes && !buttons_changed.insert(event.code).second)
                return frame;
            modifiers_read = modifiers_read || changes;
            note_button(event);
            break;
        }
        frame.push_back(event);
        waiting_.pop_front();
    }
    return frame;
}

std::optional<WindowEvent> InputQueue::push(const WindowEvent& event)
{
    std::optional<WindowEvent> oldest;
    if (waiting_.size() >= most_waiting_window_events) {
        oldest = waiting_.front();
        waiting_.pop_front();
        note_button(*oldest);
    }
    waiting_.push_back(event);
    return oldest;
}

void InputQueue::note_button(const WindowEvent& event)
{
    if (event.kind != WindowEvent::Kind::button || event.action == WindowEvent::Action::repeat || event.code < 0 ||
        event.code >= 32)
        return;
    const std::uint32_t bit = std::uint32_t{1} << event.code;
    buttons_down_ = event.action == WindowEvent::Action::press ? buttons_down_ | bit : buttons_down_ & ~bit;
}

bool InputQueue::button_down(int button) const
{
    return button >= 0 && button < 32 && (buttons_down_ & (std::uint32_t{1} << button)) != 0;
}

} // namespace editor::gui
