#include "setup-core/flow.h"

namespace {

using namespace setup;
using namespace setup::screens;
namespace in = setup::flow_input;

template <typename... F> struct Overload : F... {
    using F::operator()...;
};
template <typename... F> Overload(F...) -> Overload<F...>;

Screen installing(Operation operation, Screen back)
{
    return Screen{Installing{operation, BackScreen(std::move(back))}};
}

// What a start of `operation` on `current` leads to when nothing blocks it; nothing when the screen does not offer it.
std::optional<Screen> started(const Screen& current, Operation operation)
{
    if (std::holds_alternative<Options>(current.value) && operation == Operation::Install)
        return installing(Operation::Install, current);
    if (const auto* manage = std::get_if<Manage>(&current.value)) {
        if (manage->relation == Relation::Newer && operation == Operation::Update)
            return installing(Operation::Update, current);
        if (manage->relation == Relation::Same && operation == Operation::Repair)
            return installing(Operation::Repair, current);
        return std::nullopt;
    }
    if (std::holds_alternative<ConfirmUninstall>(current.value) && operation == Operation::Uninstall)
        return installing(Operation::Uninstall, current);
    return std::nullopt;
}

std::string error_debug(const SetupError& error)
{
    return setup::to_string(error);
}

} // namespace

setup::BackScreen::BackScreen(Screen screen) : screen_(std::make_unique<Screen>(std::move(screen))) {}
setup::BackScreen::BackScreen(const BackScreen& other) : screen_(std::make_unique<Screen>(*other.screen_)) {}
setup::BackScreen& setup::BackScreen::operator=(const BackScreen& other)
{
    if (this != &other)
        screen_ = std::make_unique<Screen>(*other.screen_);
    return *this;
}
setup::BackScreen::~BackScreen() = default;
bool setup::BackScreen::operator==(const BackScreen& other) const
{
    return *screen_ == *other.screen_;
}

std::string_view setup::to_string(Operation operation)
{
    switch (operation) {
    case Operation::Install: return "Install";
    case Operation::Update: return "Update";
    case Operation::Repair: return "Repair";
    case Operation::Uninstall: return "Uninstall";
    }
    return "Install";
}

std::string_view setup::to_string(Relation relation)
{
    switch (relation) {
    case Relation::Newer: return "Newer";
    case Relation::Same: return "Same";
    case Relation::Older: return "Older";
    }
    return "Same";
}

std::string_view setup::screen_name(const Screen& screen)
{
    return std::visit(Overload{
                          [](const Welcome&) { return "welcome"; },
                          [](const Options&) { return "options"; },
                          [](const Installing&) { return "installing"; },
                          [](const Done&) { return "done"; },
                          [](const Manage&) { return "manage"; },
                          [](const AppRunning&) { return "app_running"; },
                          [](const ConfirmUninstall&) { return "confirm_uninstall"; },
                          [](const Uninstalled&) { return "uninstalled"; },
                          [](const NotInstalled&) { return "not_installed"; },
                          [](const screens::Failed&) { return "failed"; },
                      },
                      screen.value);
}

std::string setup::debug_text(const Screen& screen)
{
    auto op = [](Operation operation) { return std::string(to_string(operation)); };
    return std::visit(
        Overload{
            [](const Welcome&) -> std::string { return "Welcome"; },
            [](const Options&) -> std::string { return "Options"; },
            [&](const Installing& s) -> std::string {
                return "Installing { operation: " + op(s.operation) + ", back: " + debug_text(s.back.get()) + " }";
            },
            [&](const Done& s) -> std::string { return "Done { operation: " + op(s.operation) + " }"; },
            [](const Manage& s) -> std::string {
                return "Manage { relation: " + std::string(to_string(s.relation)) + " }";
            },
            [&](const AppRunning& s) -> std::string {
                return "AppRunning { then: " + op(s.then) + ", back: " + debug_text(s.back.get()) + " }";
            },
            [](const ConfirmUninstall& s) -> std::string {
                return "ConfirmUninstall { back: " +
                       (s.back ? "Some(" + debug_text(s.back->get()) + ")" : std::string("None")) + " }";
            },
            [](const Uninstalled&) -> std::string { return "Uninstalled"; },
            [](const NotInstalled&) -> std::string { return "NotInstalled"; },
            [&](const screens::Failed& s) -> std::string {
                return "Failed { error: " + error_debug(s.error) + ", retry: " + op(s.retry) +
                       ", back: " + debug_text(s.back.get()) + " }";
            },
        },
        screen.value);
}

setup::Screen setup::flow::first_screen(WindowMode mode, bool update, std::optional<Relation> relation)
{
    if (mode == WindowMode::Uninstall)
        return relation ? Screen{ConfirmUninstall{}} : Screen{NotInstalled{}};
    if (!relation)
        return Screen{Welcome{}};
    Screen manage{Manage{*relation}};
    if (update && *relation == Relation::Newer)
        return installing(Operation::Update, manage);
    return manage;
}

setup::Screen setup::flow::next_screen(const Screen& current, const FlowInput& input)
{
    const auto& s = current.value;
    auto next = std::visit(
        Overload{
            [&](const in::Next&) -> std::optional<Screen> {
                if (std::holds_alternative<Welcome>(s))
                    return Screen{Options{}};
                return std::nullopt;
            },
            [&](const in::Back&) -> std::optional<Screen> {
                if (std::holds_alternative<Options>(s))
                    return Screen{Welcome{}};
                return std::nullopt;
            },
            [&](const in::Start& start) -> std::optional<Screen> { return started(current, start.operation); },
            [&](const in::Blocked& blocked) -> std::optional<Screen> {
                // A run that was about to begin keeps its own operation; the input's matters only for a start.
                if (const auto* run = std::get_if<Installing>(&s))
                    return Screen{AppRunning{run->operation, run->back}};
                auto would = started(current, blocked.operation);
                if (!would)
                    return std::nullopt;
                const auto& run = std::get<Installing>(would->value);
                return Screen{AppRunning{run.operation, run.back}};
            },
            [&](const in::ProgramsClosed&) -> std::optional<Screen> {
                if (const auto* waiting = std::get_if<AppRunning>(&s))
                    return installing(waiting->then, waiting->back.get());
                return std::nullopt;
            },
            [&](const in::Finished&) -> std::optional<Screen> {
                const auto* run = std::get_if<Installing>(&s);
                if (!run)
                    return std::nullopt;
                if (run->operation == Operation::Uninstall)
                    return Screen{Uninstalled{}};
                return Screen{Done{run->operation}};
            },
            [&](const in::Failed& failed) -> std::optional<Screen> {
                const auto* run = std::get_if<Installing>(&s);
                if (!run)
                    return std::nullopt;
                return Screen{screens::Failed{failed.error, run->operation, run->back}};
            },
            [&](const in::Retry&) -> std::optional<Screen> {
                const auto* failed = std::get_if<screens::Failed>(&s);
                if (!failed || std::holds_alternative<CorruptPayload>(failed->error))
                    return std::nullopt;
                bool folder_fault =
                    std::holds_alternative<NoSpace>(failed->error) || std::holds_alternative<NotWritable>(failed->error);
                if (folder_fault && failed->retry == Operation::Install)
                    return failed->back.get();
                return installing(failed->retry, failed->back.get());
            },
            [&](const in::AskUninstall&) -> std::optional<Screen> {
                if (std::holds_alternative<Manage>(s))
                    return Screen{ConfirmUninstall{BackScreen(current)}};
                return std::nullopt;
            },
            [&](const in::Cancel&) -> std::optional<Screen> {
                if (const auto* waiting = std::get_if<AppRunning>(&s))
                    return waiting->back.get();
                if (const auto* confirm = std::get_if<ConfirmUninstall>(&s); confirm && confirm->back)
                    return confirm->back->get();
                return std::nullopt;
            },
            [&](const in::InstallGone&) -> std::optional<Screen> {
                // What was offered for the install went with it: the setup starts afresh, and the uninstaller's
                // own window says that nothing is installed.
                if (std::holds_alternative<Manage>(s))
                    return Screen{Welcome{}};
                if (const auto* confirm = std::get_if<ConfirmUninstall>(&s))
                    return confirm->back ? Screen{Welcome{}} : Screen{NotInstalled{}};
                return std::nullopt;
            },
        },
        input);
    return next ? std::move(*next) : current;
}
