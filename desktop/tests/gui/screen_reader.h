#pragma once
// A screen reader beside the launcher's window, for the end-to-end roads: the launchers a test starts join the
// accessibility bus of the test (test-support/atspi), and the test reads the window's tree and hears its events.
#include "desktop/tests/gui/webdriver.h"

#include "test-support/atspi/accessibility_tree.h"

#include <optional>
#include <string>
#include <vector>

namespace desktop::testing {

// For a fixture's SetUp before DrivenLauncher::SetUp: adds what the launchers need to join the bus to `env` and
// gives the reader, which hears every event from now on; a failed test and nothing when there is no bus.
test_support::atspi::AccessibilityReader* join_the_screen_reader(std::vector<platform::EnvChange>& env);

// The window of the launcher that `driver` started, once it is on the bus; its tree is read once, as a screen
// reader reads a window it meets, so that its page sends its changes.
std::optional<test_support::atspi::Object> launcher_window(test_support::atspi::AccessibilityReader& reader,
                                                           const WebDriver& driver);

// What a screen reader misses of a page that has arrived in `window` since the reader's events were last cleared,
// one line each, none when it hears it all: a focus on a named object of the page (the one that holds the focus
// once it is there), the window named as the page (`title`, the document's title), and each of `flashes` (the
// texts of the page's flashes) spoken. The page's tree is read first, as a screen reader reads a page that loaded.
std::vector<std::string> arrival_faults(test_support::atspi::AccessibilityReader& reader,
                                        const test_support::atspi::Object& window, const std::string& title,
                                        const std::vector<std::string>& flashes);

} // namespace desktop::testing
