#pragma once
// Which screen the setup window shows next: a pure function of the current screen and one input (a page event, a
// start, a run's outcome, the running programs), and the rule for a window's first screen. It starts nothing and
// reads no state; the window's shell applies it under its screen lock and acts on the result.
#include "setup-core/install.h"
#include "setup-core/run.h"
#include "setup-core/setup_error.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace setup {

struct Screen;

// A screen held by another (the way back), owned and copied as a whole.
class BackScreen {
public:
    explicit BackScreen(Screen screen);
    BackScreen(const BackScreen& other);
    BackScreen(BackScreen&&) noexcept = default;
    BackScreen& operator=(const BackScreen& other);
    BackScreen& operator=(BackScreen&&) noexcept = default;
    ~BackScreen();

    const Screen& get() const { return *screen_; }
    bool operator==(const BackScreen& other) const;

private:
    std::unique_ptr<Screen> screen_;
};

namespace screens {

struct Welcome {
    bool operator==(const Welcome&) const = default;
};
struct Options {
    bool operator==(const Options&) const = default;
};
struct Installing {
    Operation operation;
    BackScreen back;
    bool operator==(const Installing&) const = default;
};
struct Done {
    Operation operation;
    bool operator==(const Done&) const = default;
};
struct Manage {
    Relation relation;
    bool operator==(const Manage&) const = default;
};
struct AppRunning {
    Operation then;
    BackScreen back;
    bool operator==(const AppRunning&) const = default;
};
struct ConfirmUninstall {
    // Nothing when the window was opened as the uninstaller: there is nowhere to go back to.
    std::optional<BackScreen> back;
    bool operator==(const ConfirmUninstall&) const = default;
};
struct Uninstalled {
    bool operator==(const Uninstalled&) const = default;
};
struct NotInstalled {
    bool operator==(const NotInstalled&) const = default;
};
struct Failed {
    SetupError error;
    Operation retry;
    BackScreen back;
    bool operator==(const Failed&) const = default;
};

} // namespace screens

struct Screen {
    std::variant<screens::Welcome, screens::Options, screens::Installing, screens::Done, screens::Manage,
                 screens::AppRunning, screens::ConfirmUninstall, screens::Uninstalled, screens::NotInstalled,
                 screens::Failed>
        value;
    bool operator==(const Screen&) const = default;
};

namespace flow_input {

struct Next {};
struct Back {};
struct Start {
    Operation operation;
};
struct Blocked {
    Operation operation;
};
struct ProgramsClosed {};
struct Finished {};
struct Failed {
    SetupError error;
};
struct Retry {};
struct AskUninstall {};
struct Cancel {};
// The install this window offered to repair, update or uninstall is no longer on the computer (an uninstall ran
// beside the window).
struct InstallGone {};

} // namespace flow_input

using FlowInput = std::variant<flow_input::Next, flow_input::Back, flow_input::Start, flow_input::Blocked,
                               flow_input::ProgramsClosed, flow_input::Finished, flow_input::Failed,
                               flow_input::Retry, flow_input::AskUninstall, flow_input::Cancel,
                               flow_input::InstallGone>;

enum class WindowMode : std::uint8_t { Setup, Uninstall };

std::string_view to_string(Operation operation);
std::string_view to_string(Relation relation);
// The screen's name on the page: "welcome", "app_running", ...
std::string_view screen_name(const Screen& screen);
// The variant name with its members, backs nested: `Installing { operation: Update, back: Manage { relation: Newer } }`.
std::string debug_text(const Screen& screen);

namespace flow {

Screen first_screen(WindowMode mode, bool update, std::optional<Relation> relation);
// The current screen unchanged for every pair the flow does not act on.
Screen next_screen(const Screen& current, const FlowInput& input);

} // namespace flow

} // namespace setup
