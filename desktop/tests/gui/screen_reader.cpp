/*
 * Connects a test to the accessibility bus and turns what the reader hears into results the test
 * can judge. The bus settings have to be in the environment before a launcher starts, its window
 * is looked up afterwards among the driver's processes, and an arriving page is then checked
 * against that window. Reader and bus are shared objects, so callers borrow the reader and never
 * delete it.
 */
#include "desktop/tests/gui/screen_reader.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

test_support::atspi::AccessibilityReader* desktop::testing::join_the_screen_reader(std::vector<platform::EnvChange>& env)
{
    auto bus = test_support::atspi::AccessibilityBus::shared();
    if (!bus) {
        ADD_FAILURE() << bus.error();
        return nullptr;
    }
    auto reader = test_support::atspi::AccessibilityReader::shared();
    if (!reader) {
        ADD_FAILURE() << reader.error();
        return nullptr;
    }
    // Reached only when both bus and reader exist, so a failed join leaves the caller's list as it
    // was.
    for (auto& change : (*bus)->env())
        env.push_back(change);
    return *reader;
}

std::optional<test_support::atspi::Object>
desktop::testing::launcher_window(test_support::atspi::AccessibilityReader& reader, const WebDriver& driver)
{
    std::optional<test_support::atspi::Object> window;
    reader.pump_until([&] {
        // The zero wait keeps one process without a window from holding up the look at the others;
        // the 60s limit covers them all.
        for (pid_t pid : driver.started_processes())
            if ((window = reader.frame_of(pid, 0ms)))
                return true;
        return false;
    }, 60s);
    if (window)
        (void)reader.tree(*window);
    return window;
}

std::vector<std::string> desktop::testing::arrival_faults(test_support::atspi::AccessibilityReader& reader,
                                                         const test_support::atspi::Object& window,
                                                         const std::string& title,
                                                         const std::vector<std::string>& flashes)
{
    using test_support::atspi::Event;
    // Faults are gathered, not returned at the first, so the waits add up: with two flashes and
    // nothing heard, 15 + 10 + 2 × 10 = 45 seconds.
    std::vector<std::string> faults;
    (void)reader.tree(window);
    std::optional<test_support::atspi::Node> focused;
    auto focus = reader.wait_for(
        [&](const Event& event) {
            if (!event.is_focus() || event.source.name.empty() || event.source.role == "frame")
                return false;
            // The event must match the focus as it is now, so one from an object that has since
            // lost the focus does not count.
            focused = reader.focused(window);
            return focused && focused->role == event.source.role && focused->name == event.source.name;
        },
        15s);
    if (!focus) {
        // Still empty if no event passed the first filter; read here so that the fault can say
        // where the focus is.
        if (!focused)
            focused = reader.focused(window);
        faults.push_back("no focus on a named object after the page arrived; the focus is on " +
                         (focused ? focused->role + " \"" + focused->name + "\"" : std::string("nothing")));
    }
    std::string named;
    if (!reader.pump_until([&] { return (named = window.read().name) == title; }, 10s))
        faults.push_back("the window is named \"" + named + "\", the page \"" + title + "\"");
    for (const std::string& flash : flashes)
        if (!reader.wait_for([&](const Event& event) { return event.announcement() == flash; }, 10s))
            faults.push_back("the flash \"" + flash + "\" is not spoken");
    return faults;
}
