#pragma once
// Why a demo could not be unpacked or converted into a match, with the sentence the library and the pages show.
#include <string>
#include <variant>

namespace replay {

namespace demo_error {
struct NotADemo {
};
struct Csgo {
};
struct NoRound {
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

using DemoError = std::variant<demo_error::NotADemo, demo_error::Csgo, demo_error::NoRound, demo_error::Unreadable,
    demo_error::Message, demo_error::CutOff, demo_error::FileUnreadable>;

// "the file is not a demo", "the demo could not be read: <text>", ...
std::string describe_demo_error(const DemoError& error);

} // namespace replay
