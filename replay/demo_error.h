#pragma once
// Why a demo could not be unpacked or converted into a match, with the sentence the library and the pages show.
#include <optional>
#include <string>
#include <variant>

namespace replay {

namespace demo_error {
struct NotADemo {
};
struct Csgo {
};
// The demo was read but no round was played in it; `map` is the map it names.
struct NoRound {
    std::string map = {};
};
// The demo was read but nobody was ever alive on a side in it.
struct NoPlayer {
    std::string map = {};
};
// The demo's content cannot be used; the text says why.
struct Unreadable {
    std::string text;
};
// A sentence that stands alone.
struct Message {
    std::string text;
};
struct CutOff {
};
// The file itself could not be read; the system's text.
struct FileUnreadable {
    std::string text;
};
} // namespace demo_error

using DemoError = std::variant<demo_error::NotADemo, demo_error::Csgo, demo_error::NoRound, demo_error::NoPlayer,
    demo_error::Unreadable, demo_error::Message, demo_error::CutOff, demo_error::FileUnreadable>;

// "the file is not a demo", "the demo could not be read: <text>", ...
std::string describe_demo_error(const DemoError& error);

// The map named by a demo that was read and then refused; none when the refusal came before the map was known.
std::optional<std::string> refused_map(const DemoError& error);

} // namespace replay
