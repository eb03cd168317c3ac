#pragma once
// The error of a desktop shell operation: what kind of failure it was and a sentence for the log.
#include <string>

namespace platform::shell {

struct ShellError {
    enum class Kind {
        no_display,      // no display could be opened, or it went away
        already_running, // a second application in one process
        closed,          // the window was closed (or never existed)
        duplicate_label, // a window with that label is open already
        unsupported,     // the desktop session cannot do this (a global shortcut on Wayland, ...)
        taken,           // another program holds what was asked for (a shortcut grab)
        invalid,         // the caller's input: an address, a shortcut text, a label
        wrong_thread,    // a blocking call made on the GUI thread, which would wait for itself
        gone,            // the application ended before it could answer
        failed,          // the toolkit refused; the message says how
    };

    Kind kind;
    std::string message;

    const std::string& to_string() const { return message; }
};

} // namespace platform::shell
