#include "replay/demo_error.h"

#include "base/overloaded.h"

std::string replay::describe_demo_error(const DemoError& error)
{
    using namespace demo_error;
    return std::visit(base::Overloaded {
                          [](const NotADemo&) { return std::string("the file is not a demo"); },
                          [](const Csgo&) { return std::string("the demo is of CS:GO"); },
                          [](const NoRound&) { return std::string("the demo has no round"); },
                          [](const Unreadable& e) { return "the demo could not be read: " + e.text; },
                          [](const Message& e) { return e.text; },
                          [](const CutOff&) { return std::string("the demo is cut off"); },
                          [](const FileUnreadable& e) { return "the demo file could not be read: " + e.text; },
                      },
        error);
}
