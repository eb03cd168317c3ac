#pragma once
// The window system's key, character and mouse-button events, held and handed to the toolkit one frame at a time.
// The toolkit keeps keys and buttons as states read once a frame: a key pressed and let go between two frames (a
// typist's tap while frames are slow) would never be seen down, and a letter typed after a key that moves the
// cursor would go in before that key acted. The queue hands out a frame's events up to the first that would undo
// what the frame already changed, and keeps the rest, in order, for the frames after.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace editor::gui {

// The window system's modifier bits, as its events carry them.
inline constexpr int mod_shift = 0x1;
inline constexpr int mod_control = 0x2;
inline constexpr int mod_alt = 0x4;
inline constexpr int mod_super = 0x8;

// The most events that wait to be handed out a frame at a time; at it, the next frame takes all that wait at once,
// and any further one pushes the oldest on to the toolkit at once, as the toolkit alone would take them, so that a
// flood (a frame stuck while a key repeats, a program typing) neither grows the queue nor trails behind the frames.
inline constexpr std::size_t most_waiting_window_events = 1024;

struct WindowEvent {
    enum class Kind : std::uint8_t { key, character, button };
    // The window system's own values: a let-go, a press, a held key's repeat.
    enum class Action : std::uint8_t { release = 0, press = 1, repeat = 2 };
    Kind kind = Kind::key;
    // The window system's key number (`keys::Key` uses the same numbers), the character's code point, or the mouse
    // button's number.
    int code = 0;
    int scancode = 0;
    Action action = Action::press;
    int mods = 0;
    bool operator==(const WindowEvent&) const = default;
};

class InputQueue {
public:
    // Keeps `event` to hand out; when `most_waiting_window_events` already wait, the oldest leaves the queue and is
    // returned, to go on to the toolkit at once, ahead of the frames (its button change counts in `button_down`).
    std::optional<WindowEvent> push(const WindowEvent& event);
    bool empty() const { return waiting_.empty(); }
    std::size_t size() const { return waiting_.size(); }

    // The events the coming frame applies, in the order they came: all that wait, up to the first that would undo
    // a change of this frame (a key or button let go that went down in it, or the other way round), and up to a
    // character typed after a key pressed in this frame that moves or edits in a text box (the toolkit takes a
    // frame's characters before its keys), or to such a key pressed after a letter beyond the toolkit's characters
    // (those go in after the frame's keys), and up to a modifier pressed or let go after a key press, a character or
    // a click of this frame (the toolkit reads the modifiers at the frame's end for all of them). A repeat changes
    // no state and never ends a frame.
    std::vector<WindowEvent> take_frame();

    // Whether a mouse button is down after the events handed out so far.
    bool button_down(int button) const;

private:
    void note_button(const WindowEvent& event);

    std::deque<WindowEvent> waiting_;
    std::uint32_t buttons_down_ = 0;
};

} // namespace editor::gui
