#include "tolvo-editor/gui/pressed_letters.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <spdlog/spdlog.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <thread>

namespace editor::gui {

void PressedLetterLog::note_press(int keycode, std::optional<char32_t> letter)
{
    std::lock_guard lock(mutex_);
    if (auto early = taken_early_.find(keycode); early != taken_early_.end()) {
        if (--early->second == 0)
            taken_early_.erase(early);
        return;
    }
    if (presses_.size() >= most_watched_presses)
        presses_.pop_front();
    presses_.push_back({ keycode, letter });
    noted_.notify_all();
}

void PressedLetterLog::note_keymap_change(int first, int count)
{
    // A whole keymap loaded (another layout) is no spare key: its keys keep the window system's own letters, which
    // an input method's composing takes part in.
    if (count <= 0 || count > most_spare_keys_changed)
        return;
    std::lock_guard lock(mutex_);
    for (int key = first; key < first + count && spare_keys_.size() < most_watched_presses; ++key)
        spare_keys_.insert(key);
}

std::optional<std::optional<char32_t>> PressedLetterLog::take(int keycode)
{
    std::unique_lock lock(mutex_);
    if (closed_)
        return std::nullopt;
    const auto seen = [&] {
        return std::any_of(
            presses_.begin(), presses_.end(), [&](const Press& press) { return press.keycode == keycode; });
    };
    // The frames came to a spare key's press before the watcher: it is a moment behind, and the window system's own
    // lookup of such a press is no surer.
    if (spare_keys_.contains(keycode) && !seen())
        noted_.wait_for(lock, longest_wait_for_watcher, seen);
    for (auto at = presses_.begin(); at != presses_.end(); ++at) {
        if (at->keycode != keycode)
            continue;
        const Press press = *at;
        // The presses before it never reached the frames (an input method kept them): they are gone.
        presses_.erase(presses_.begin(), at + 1);
        if (!spare_keys_.contains(keycode))
            return std::nullopt;
        return press.letter;
    }
    // The watcher has not seen it yet, so the keymap has not changed since it came as far as the frames know.
    if (taken_early_.size() < most_watched_presses || taken_early_.contains(keycode))
        ++taken_early_[keycode];
    return std::nullopt;
}

void PressedLetterLog::close()
{
    std::lock_guard lock(mutex_);
    closed_ = true;
    presses_.clear();
    noted_.notify_all();
}

struct PressWatcher::Connection {
    Display* display = nullptr;
    int wake[2] = { -1, -1 };
    std::thread thread;
    ~Connection()
    {
        for (int fd : wake)
            if (fd >= 0)
                ::close(fd);
        if (display)
            XCloseDisplay(display);
    }
};

std::unique_ptr<PressWatcher> PressWatcher::start(GLFWwindow* window)
{
    Display* shared = window ? glfwGetX11Display() : nullptr;
    const ::Window id = shared ? glfwGetX11Window(window) : 0;
    if (id == 0)
        return nullptr;
    auto connection = std::make_unique<Connection>();
    // A connection of its own: the window system's is read only when the frame asks for events.
    connection->display = XOpenDisplay(DisplayString(shared));
    if (!connection->display || ::pipe2(connection->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        spdlog::warn("gui.input: key presses are looked up as the frames take them: no connection of their own");
        return nullptr;
    }
    XSelectInput(connection->display, id, KeyPressMask);
    XSync(connection->display, False);
    std::unique_ptr<PressWatcher> watcher(new PressWatcher(std::move(connection)));
    watcher->connection_->thread = std::thread([raw = watcher.get()] { raw->run(); });
    return watcher;
}

PressWatcher::PressWatcher(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection))
{
}

PressWatcher::~PressWatcher()
{
    const char stop = 0;
    if (::write(connection_->wake[1], &stop, 1) < 0)
        spdlog::debug("gui.input: the key watcher could not be woken to end");
    if (connection_->thread.joinable())
        connection_->thread.join();
}

void PressWatcher::run()
{
    Display* display = connection_->display;
    pollfd watched[2] = { { ConnectionNumber(display), POLLIN, 0 }, { connection_->wake[0], POLLIN, 0 } };
    while (true) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress) {
                // Looked up now, while the keymap still holds what the press was made under.
                KeySym symbol = NoSymbol;
                char ignored[32];
                XLookupString(&event.xkey, ignored, sizeof ignored, &symbol, nullptr);
                const std::uint32_t letter
                    = symbol == NoSymbol ? 0 : xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(symbol));
                log_.note_press(
                    static_cast<int>(event.xkey.keycode), letter == 0 ? std::nullopt : std::optional<char32_t>(letter));
            } else if (event.type == MappingNotify) {
                XRefreshKeyboardMapping(&event.xmapping);
                if (event.xmapping.request == MappingKeyboard)
                    log_.note_keymap_change(event.xmapping.first_keycode, event.xmapping.count);
            }
        }
        watched[0].revents = watched[1].revents = 0;
        if (::poll(watched, 2, -1) < 0 && errno != EINTR)
            break;
        if (watched[1].revents != 0 || (watched[0].revents & (POLLERR | POLLHUP)) != 0)
            break;
    }
    log_.close();
}

} // namespace editor::gui
