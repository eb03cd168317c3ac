#pragma once
// Two errors of the match features as the player reads them: a file dropped on the match library that is not
// taken, and notes on a match that could not be kept.
#include <string>
#include <variant>

namespace matches {

// The dropped file's name is not that of a demo.
struct DropNotDemo {
    std::string to_string() const { return "the file's name is not a demo's"; }
};
struct DropOpenFailed {
    std::string cause;
    std::string to_string() const { return "the file could not be opened: " + cause; }
};
using DropError = std::variant<DropNotDemo, DropOpenFailed>;

// A refusal of the notes by the web service, shown as its code ("note.empty", "note.too_many", ...).
struct NotesRefused {
    std::string code;
    std::string to_string() const { return code; }
};
struct NotesStorage {
    std::string cause;
    std::string to_string() const { return "the notes could not be written: " + cause; }
};
using NotesError = std::variant<NotesRefused, NotesStorage>;

} // namespace matches
