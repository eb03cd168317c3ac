/*
 * Turns a demo error into the sentence shown for it and, where the error carries a map name, hands
 * out that name; both functions pick their answer by the variant's alternative and keep no state.
 */
#include "replay/demo_error.h"

#include "base/overloaded.h"

std::string replay::describe_demo_error(const DemoError& error)
{
    using namespace demo_error;
    // No lambda takes just anything, so an alternative added to DemoError stops both visits from
    // compiling until it gets its own answer. Unreadable with the text "bad header" gives "the
    // demo could not be read: bad header", Message with it just "bad header".
    return std::visit(base::Overloaded {
                          [](const NotADemo&) { return std::string("the file is not a demo"); },
                          [](const Csgo&) { return std::string("the demo is of CS:GO"); },
                          [](const NoRound&) { return std::string("the demo has no round"); },
                          [](const NoPlayer&) { return std::string("the demo has no player on a side"); },
                          [](const Unreadable& e) { return "the demo could not be read: " + e.text; },
                          [](const Message& e) { return e.text; },
                          [](const CutOff&) { return std::string("the demo is cut off"); },
                          [](const FileUnreadable& e) { return "the demo file could not be read: " + e.text; },
                      },
        error);
}

std::optional<std::string> replay::refused_map(const DemoError& error)
{
    using namespace demo_error;
    // An empty map name becomes no value, so a caller never gets an optional holding an empty
    // string. The other lambdas spell out the optional's type because std::visit needs one return
    // type from all of them, and a bare std::nullopt would have its own.
    return std::visit(base::Overloaded {
                          [](const NoRound& e) { return e.map.empty() ? std::nullopt : std::optional(e.map); },
                          [](const NoPlayer& e) { return e.map.empty() ? std::nullopt : std::optional(e.map); },
                          [](const NotADemo&) { return std::optional<std::string>(); },
                          [](const Csgo&) { return std::optional<std::string>(); },
                          [](const Unreadable&) { return std::optional<std::string>(); },
                          [](const Message&) { return std::optional<std::string>(); },
                          [](const CutOff&) { return std::optional<std::string>(); },
                          [](const FileUnreadable&) { return std::optional<std::string>(); },
                      },
        error);
}
