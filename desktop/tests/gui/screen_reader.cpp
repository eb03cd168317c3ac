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
    for (auto& change : (*bus)->env())
        env.push_back(change);
    return *reader;
}

std::optional<test_support::atspi::Object>
desktop::testing::launcher_window(test_support::atspi::AccessibilityReader& reader, const WebDriver& driver)
{
    std::optional<test_support::atspi::Object> window;
    reader.pump_until([&] {
        for (pid_t pid : driver.started_processes())
            if ((window = reader.frame_of(pid, 0ms)))
                return true;
        return false;
    }, 60s);
    if (window)
        (void)reader.tree(*window);
    return window;
}
