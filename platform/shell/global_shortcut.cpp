/*
 * Grabs key combinations at the X11 root window and reports their presses and releases to one
 * handler. Registering turns the text into a key code and a modifier mask, grabs them and adds an
 * entry to a list; a GDK event filter compares each key event with that list. Outside X11 no
 * filter is installed and the list stays empty, which the code that ungrabs relies on.
 */
#include "platform/shell/global_shortcut.h"

#include "platform/shell/gtk_internals.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <gdk/gdkx.h>
#include <vector>

namespace platform::shell {

namespace {

// Lock and NumLock change the event's state but not what the user meant; each grab is made once per combination
// of them.
constexpr unsigned ignored_locks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// Control with Shift gives ControlMask | ShiftMask, 4 | 1 = 5. Alt and Super are taken to be Mod1
// and Mod4.
unsigned x_modifiers(unsigned modifiers)
{
    unsigned mask = 0;
    if (modifiers & modifier_control)
        mask |= ControlMask;
    if (modifiers & modifier_shift)
        mask |= ShiftMask;
    if (modifiers & modifier_alt)
        mask |= Mod1Mask;
    if (modifiers & modifier_super)
        mask |= Mod4Mask;
    return mask;
}

struct Grab {
    Shortcut shortcut;
    // X key events carry a key code, not a keysym, so the code found at registration is what the
    // filter compares.
    KeyCode keycode = 0;
    unsigned mask = 0;
    // Pressed and not yet released: the release is reported even when a modifier was let go first.
    bool down = false;
};

} // namespace

struct GlobalShortcuts::Impl {
    Handler handler;
    GdkDisplay* display = nullptr;
    std::vector<Grab> grabs;

    // create() may drop an Impl whose display is null, hence the test. The flush sends the ungrabs
    // out now rather than with some later request.
    ~Impl()
    {
        for (const Grab& grab : grabs)
            ungrab(grab);
        if (display != nullptr && GDK_IS_X11_DISPLAY(display)) {
            gdk_window_remove_filter(nullptr, &Impl::filter, this);
            XFlush(gdk_x11_display_get_xdisplay(display));
        }
    }

    ::Window root() const { return DefaultRootWindow(gdk_x11_display_get_xdisplay(display)); }

    void ungrab(const Grab& grab) const
    {
        Display* x = gdk_x11_display_get_xdisplay(display);
        for (unsigned locks : ignored_locks)
            XUngrabKey(x, grab.keycode, grab.mask | locks, root());
    }

    // GDK passes X events here before its own handling; REMOVE keeps an event from the rest of the
    // program, CONTINUE lets it go on.
    static GdkFilterReturn filter(GdkXEvent* native, GdkEvent*, gpointer data)
    {
        auto* self = static_cast<Impl*>(data);
        auto* event = static_cast<XEvent*>(native);
        if (event->type != KeyPress && event->type != KeyRelease)
            return GDK_FILTER_CONTINUE;
        unsigned state = event->xkey.state & ~(LockMask | Mod2Mask);
        for (Grab& grab : self->grabs) {
            if (grab.keycode != event->xkey.keycode)
                continue;
            // Several entries may share a key code, so the mask decides between them. Mouse
            // buttons held down are also part of the state and are left out of the comparison.
            if (event->type == KeyPress && (state & (ControlMask | ShiftMask | Mod1Mask | Mod4Mask)) == grab.mask) {
                grab.down = true;
                // Copied, and the loop is left right after the call, because the handler may
                // register or unregister shortcuts and so change `grabs`.
                Shortcut shortcut = grab.shortcut;
                self->handler(shortcut, ShortcutState::pressed);
                return GDK_FILTER_REMOVE;
            }
            if (event->type == KeyRelease && grab.down) {
                grab.down = false;
                Shortcut shortcut = grab.shortcut;
                self->handler(shortcut, ShortcutState::released);
                return GDK_FILTER_REMOVE;
            }
        }
        return GDK_FILTER_CONTINUE;
    }
};

GlobalShortcuts::GlobalShortcuts(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, as unique_ptr needs to delete it. A moved-from object
// has no Impl and can only be destroyed or assigned to.
GlobalShortcuts::GlobalShortcuts(GlobalShortcuts&&) noexcept = default;
GlobalShortcuts& GlobalShortcuts::operator=(GlobalShortcuts&&) noexcept = default;
GlobalShortcuts::~GlobalShortcuts() = default;

base::Result<GlobalShortcuts, ShellError> GlobalShortcuts::create(Application& app, Handler handler)
{
    if (!app.on_gui_thread())
        return base::unexpected(not_on_gui_thread("setting up global shortcuts"));
    auto impl = std::make_unique<Impl>();
    impl->handler = std::move(handler);
    impl->display = gdk_display_get_default();
    if (impl->display == nullptr)
        return base::unexpected(ShellError{ShellError::Kind::no_display, "the display has gone away"});
    // The filter keeps this raw pointer. It stays valid when the GlobalShortcuts is moved, since
    // the Impl itself stays where it is on the heap.
    if (GDK_IS_X11_DISPLAY(impl->display))
        gdk_window_add_filter(nullptr, &Impl::filter, impl.get());
    return GlobalShortcuts(std::move(impl));
}

base::Result<void, ShellError> GlobalShortcuts::register_shortcut(std::string_view text)
{
    Shortcut shortcut = TRY(parse_shortcut(text));
    if (!GDK_IS_X11_DISPLAY(impl_->display))
        return base::unexpected(ShellError{ShellError::Kind::unsupported,
                                           "this desktop session does not let programs grab shortcuts"});
    // A second entry for the same shortcut would survive unregister_shortcut(), which erases one.
    if (is_registered(text))
        return {};
    Display* x = gdk_x11_display_get_xdisplay(impl_->display);
    Grab grab{shortcut, XKeysymToKeycode(x, shortcut.keysym), x_modifiers(shortcut.modifiers)};
    // Code 0 must not reach XGrabKey(), where it means AnyKey and would grab every key with these
    // modifiers.
    if (grab.keycode == 0)
        return base::unexpected(ShellError{ShellError::Kind::unsupported,
                                           "the keyboard has no key for \"" + shortcut.text + "\""});
    // A grab another client holds fails asynchronously with BadAccess; the trap turns it into an answer here.
    gdk_x11_display_error_trap_push(impl_->display);
    for (unsigned locks : ignored_locks)
        XGrabKey(x, grab.keycode, grab.mask | locks, impl_->root(), False, GrabModeAsync, GrabModeAsync);
    // Waits until the server has handled all four requests, so that a refusal arrives while the
    // trap is set.
    XSync(x, False);
    if (gdk_x11_display_error_trap_pop(impl_->display) != 0) {
        // One refused grab does not undo the others, so all four are released, under a trap of
        // their own whose errors don't matter.
        gdk_x11_display_error_trap_push(impl_->display);
        impl_->ungrab(grab);
        XSync(x, False);
        gdk_x11_display_error_trap_pop_ignored(impl_->display);
        return base::unexpected(ShellError{ShellError::Kind::taken,
                                           "another program holds the shortcut \"" + shortcut.text + "\""});
    }
    impl_->grabs.push_back(std::move(grab));
    return {};
}

base::Result<void, ShellError> GlobalShortcuts::unregister_shortcut(std::string_view text)
{
    Shortcut shortcut = TRY(parse_shortcut(text));
    auto found = std::find_if(impl_->grabs.begin(), impl_->grabs.end(),
                              [&](const Grab& grab) { return grab.shortcut == shortcut; });
    // Outside X11 this always returns here, before any call that needs an X display.
    if (found == impl_->grabs.end())
        return {};
    impl_->ungrab(*found);
    XFlush(gdk_x11_display_get_xdisplay(impl_->display));
    // If the key is down at this moment, its release is no longer reported.
    impl_->grabs.erase(found);
    return {};
}

// A text that doesn't parse counts as not registered. Parsed shortcuts are compared, not the
// texts.
bool GlobalShortcuts::is_registered(std::string_view text) const
{
    auto shortcut = parse_shortcut(text);
    return shortcut && std::any_of(impl_->grabs.begin(), impl_->grabs.end(),
                                   [&](const Grab& grab) { return grab.shortcut == *shortcut; });
}

} // namespace platform::shell
