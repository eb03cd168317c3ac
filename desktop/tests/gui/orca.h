#pragma once
// The screen reader a blind player on this desktop has, beside the launcher's window: Orca, started on the test's
// accessibility bus with its debug output in a file of the test's own. Its "SPEECH OUTPUT" lines are what it says
// (it logs each utterance before handing it to a synthesiser, so none is needed): a test asserts the words a page
// makes Orca speak, not what the tree would let a reader say.
#include "platform/process.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace desktop::testing {

class Orca {
public:
    // Starts Orca with preferences and data under `folder` (made when missing), on the session bus of this test
    // process (test_support::atspi::AccessibilityBus must have started), and waits until it has begun to speak; the
    // error says why it could not.
    static base::Result<Orca, std::string> start(const std::filesystem::path& folder);

    Orca(Orca&&) noexcept = default;
    Orca& operator=(Orca&&) noexcept = default;
    // Ends Orca.
    ~Orca();

    // Each utterance so far, in order, as Orca says it ("notification The server is stopped.").
    std::vector<std::string> spoken() const;
    // The utterances from the `from`th on, until one of them matches or `timeout` has passed; the matching one.
    std::optional<std::string> wait_for(const std::function<bool(const std::string&)>& match, std::size_t from,
                                        std::chrono::milliseconds timeout) const;
    // Every utterance so far, one a line, for a failure's message.
    std::string log() const;

private:
    Orca(platform::Process process, std::filesystem::path debug_file);
    std::unique_ptr<platform::Process> process_;
    std::filesystem::path debug_file_;
};

// How often `words` is said in `spoken`, as an utterance of its own or within one.
std::size_t times_said(const std::vector<std::string>& spoken, const std::string& words);

} // namespace desktop::testing
