#pragma once
// A message in a window of its own, for a program that has no other window to say it in: the editor, whose own window
// could not open (no usable GPU driver, no display for its toolkit). GTK's message dialog: GTK is already part of
// every program that links this library, and it needs a display but no desktop environment, no notification service
// and no helper program, which a stock machine without GNOME or KDE may all lack.
#include <string>

namespace platform::shell {

struct ErrorMessage {
    std::string title;    // the window's title
    std::string headline; // what went wrong, in a sentence
    std::string detail;   // the program's own words for it
};

// Shows the message with a Close button and waits until the window is closed. False, at once, when no window can
// be shown here (no display, GTK cannot start on it, or too little memory is left for GTK to come up): the caller's
// other way of saying it is then the only one.
// Call it on the main thread of a program that runs no other GTK loop.
bool show_error_window(const ErrorMessage& message);

} // namespace platform::shell
