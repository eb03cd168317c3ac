// The setup window's screen flow: the first screen of each way to open, and the next screen for every input on
// every screen, including the pairs that change nothing.
#include "setup-core/flow.h"

#include <gtest/gtest.h>

namespace {

using namespace setup;
namespace s = setup::screens;
namespace in = setup::flow_input;

// These helpers spell out whole screens, so an expected value reads as one nested expression and
// is compared with everything it holds.
Screen welcome() { return {s::Welcome{}}; }
Screen options() { return {s::Options{}}; }
// The relation decides what the screen offers. In the table below Start{Update} moves on from
// Newer but not from Older, and Start{Repair} moves on from Same but from neither Newer nor Older.
Screen manage(Relation r) { return {s::Manage{r}}; }
// The back screen is wrapped in a BackScreen and becomes part of the new screen, so calls nest:
// installing(Operation::Uninstall, confirm(manage(r))) is a chain of three screens.
Screen installing(Operation op, Screen back) { return {s::Installing{op, BackScreen(std::move(back))}}; }
Screen running(Operation op, Screen back) { return {s::AppRunning{op, BackScreen(std::move(back))}}; }
// Pass std::nullopt for an uninstall window opened directly, which has no earlier screen, and the
// manage screen when the user came from there.
Screen confirm(std::optional<Screen> back)
{
    return {s::ConfirmUninstall{back ? std::optional<BackScreen>(BackScreen(*back)) : std::nullopt}};
}
// The operation is kept beside the error because the outcome of Retry depends on both.
Screen failed(SetupError e, Operation retry, Screen back) { return {s::Failed{e, retry, BackScreen(std::move(back))}}; }

// The relation is empty when nothing is installed, which leads to the welcome screen in Setup mode
// and to NotInstalled in Uninstall mode.
TEST(ScreenFlow, FirstScreens)
{
    using flow::first_screen;
    EXPECT_EQ(first_screen(WindowMode::Setup, false, std::nullopt), welcome());
    EXPECT_EQ(first_screen(WindowMode::Setup, false, Relation::Newer), manage(Relation::Newer));
    EXPECT_EQ(first_screen(WindowMode::Setup, true, std::nullopt), welcome());
    EXPECT_EQ(first_screen(WindowMode::Setup, true, Relation::Same), manage(Relation::Same));
    EXPECT_EQ(first_screen(WindowMode::Setup, true, Relation::Older), manage(Relation::Older));
    // The flag matters only for Newer: with false the same relation stops at manage, with true the
    // update starts at once. Manage is still stored as the back screen, although it was not shown
    // first.
    EXPECT_EQ(first_screen(WindowMode::Setup, true, Relation::Newer),
              installing(Operation::Update, manage(Relation::Newer)));
    EXPECT_EQ(first_screen(WindowMode::Uninstall, false, std::nullopt), Screen{s::NotInstalled{}});
    EXPECT_EQ(first_screen(WindowMode::Uninstall, false, Relation::Same), confirm(std::nullopt));
}

// A row whose next screen equals its current one states that the input is ignored there. A new
// input or screen needs such rows as well as those that move on.
TEST(ScreenFlow, NextScreenTable)
{
    struct Case {
        std::string name;
        Screen current;
        // Start and Blocked carry an operation, and it counts only where the current screen offers
        // it: options takes Start{Install} but stays put on Start{Update}.
        FlowInput input;
        // Compared as a whole, so a row also fails when the right screen comes with the wrong
        // operation or back screen.
        Screen next;
    };
    // Confirm reached from manage has a way back: Cancel returns to manage(Same) and InstallGone
    // leads to welcome. Confirm opened directly has none, so Cancel leaves it as it is and
    // InstallGone leads to NotInstalled.
    auto from_manage = confirm(manage(Relation::Same));
    // Two groups need care. Retry after a failed install goes back to options for NoSpace and
    // NotWritable but starts again at once for DiskFull, NoSpace on an update also starts again at
    // once, and CorruptPayload stays on the failed screen. Blocked during a run keeps the running
    // operation and ignores its own: installing Update with Blocked{Install} gives running Update.
    const Case cases[] = {
        {"WelcomeNext", welcome(), in::Next{}, options()},
        {"WelcomeBack", welcome(), in::Back{}, welcome()},
        {"WelcomeCancel", welcome(), in::Cancel{}, welcome()},
        {"WelcomeRetry", welcome(), in::Retry{}, welcome()},
        {"WelcomeStart", welcome(), in::Start{Operation::Install}, welcome()},
        {"OptionsBack", options(), in::Back{}, welcome()},
        {"OptionsNext", options(), in::Next{}, options()},
        {"OptionsInstall", options(), in::Start{Operation::Install}, installing(Operation::Install, options())},
        {"OptionsUpdate", options(), in::Start{Operation::Update}, options()},
        {"NewerUpdate", manage(Relation::Newer), in::Start{Operation::Update},
         installing(Operation::Update, manage(Relation::Newer))},
        {"NewerRepair", manage(Relation::Newer), in::Start{Operation::Repair}, manage(Relation::Newer)},
        {"SameRepair", manage(Relation::Same), in::Start{Operation::Repair},
         installing(Operation::Repair, manage(Relation::Same))},
        {"OlderUpdate", manage(Relation::Older), in::Start{Operation::Update}, manage(Relation::Older)},
        {"OlderRepair", manage(Relation::Older), in::Start{Operation::Repair}, manage(Relation::Older)},
        {"ManageAskUninstall", manage(Relation::Older), in::AskUninstall{}, confirm(manage(Relation::Older))},
        {"ConfirmUninstall", from_manage, in::Start{Operation::Uninstall}, installing(Operation::Uninstall, from_manage)},
        {"ConfirmCancel", from_manage, in::Cancel{}, manage(Relation::Same)},
        {"DirectConfirmCancel", confirm(std::nullopt), in::Cancel{}, confirm(std::nullopt)},
        {"InstallingBlockedKeepsItsOperation", installing(Operation::Update, manage(Relation::Newer)),
         in::Blocked{Operation::Install}, running(Operation::Update, manage(Relation::Newer))},
        {"BlockedStartSkipsInstalling", options(), in::Blocked{Operation::Install}, running(Operation::Install, options())},
        {"BlockedStartNotOffered", options(), in::Blocked{Operation::Repair}, options()},
        {"BlockedUninstall", from_manage, in::Blocked{Operation::Uninstall}, running(Operation::Uninstall, from_manage)},
        {"ProgramsClosed", running(Operation::Update, manage(Relation::Newer)), in::ProgramsClosed{},
         installing(Operation::Update, manage(Relation::Newer))},
        {"ProgramsClosedAgain", installing(Operation::Update, manage(Relation::Newer)), in::ProgramsClosed{},
         installing(Operation::Update, manage(Relation::Newer))},
        {"RunningCancel", running(Operation::Install, options()), in::Cancel{}, options()},
        {"UninstallFinished", installing(Operation::Uninstall, from_manage), in::Finished{}, Screen{s::Uninstalled{}}},
        {"RepairFinished", installing(Operation::Repair, manage(Relation::Same)), in::Finished{},
         Screen{s::Done{Operation::Repair}}},
        {"FinishedElsewhere", options(), in::Finished{}, options()},
        {"StartWhileInstalling", installing(Operation::Install, options()), in::Start{Operation::Install},
         installing(Operation::Install, options())},
        {"RunFailed", installing(Operation::Install, options()), in::Failed{DiskFull{}},
         failed(DiskFull{}, Operation::Install, options())},
        {"FailedElsewhere", welcome(), in::Failed{Io{}}, welcome()},
        {"NoSpaceRetryInstall", failed(NoSpace{42}, Operation::Install, options()), in::Retry{}, options()},
        {"NotWritableRetryInstall", failed(NotWritable{}, Operation::Install, options()), in::Retry{}, options()},
        {"NoSpaceRetryUpdate", failed(NoSpace{42}, Operation::Update, manage(Relation::Newer)), in::Retry{},
         installing(Operation::Update, manage(Relation::Newer))},
        {"CorruptRetry", failed(CorruptPayload{}, Operation::Install, options()), in::Retry{},
         failed(CorruptPayload{}, Operation::Install, options())},
        {"DiskFullRetry", failed(DiskFull{}, Operation::Install, options()), in::Retry{},
         installing(Operation::Install, options())},
        {"DoneTakesNothing", Screen{s::Done{Operation::Install}}, in::Next{}, Screen{s::Done{Operation::Install}}},
        {"ManageInstallGone", manage(Relation::Same), in::InstallGone{}, welcome()},
        {"ConfirmInstallGone", from_manage, in::InstallGone{}, welcome()},
        {"DirectConfirmInstallGone", confirm(std::nullopt), in::InstallGone{}, Screen{s::NotInstalled{}}},
        {"InstallingInstallGone", installing(Operation::Repair, manage(Relation::Same)), in::InstallGone{},
         installing(Operation::Repair, manage(Relation::Same))},
        {"OptionsInstallGone", options(), in::InstallGone{}, options()},
    };
    for (const auto& c : cases) {
        // All rows share one EXPECT line, so the row's name has to be added to the failure text to
        // tell them apart.
        SCOPED_TRACE(c.name);
        // EXPECT lets the remaining rows run after a mismatch. The second call to next_screen is
        // made only on failure, to print the screen that came out.
        EXPECT_EQ(flow::next_screen(c.current, c.input), c.next) << debug_text(flow::next_screen(c.current, c.input));
    }
}

TEST(ScreenFlow, ScreensCompareAndPrintWithTheirWholeChain)
{
    // Three screens deep: failed, then confirm, then manage. The checks below vary one value at
    // the top of the chain and one at its far end.
    auto deep = failed(InstallerFailed{2}, Operation::Uninstall, confirm(manage(Relation::Same)));
    EXPECT_EQ(debug_text(deep), "Failed { error: InstallerFailed { code: 2 }, retry: Uninstall, back: ConfirmUninstall "
                                "{ back: Some(Manage { relation: Same }) } }");
    EXPECT_NE(deep, failed(InstallerFailed{3}, Operation::Uninstall, confirm(manage(Relation::Same))));
    // Only the relation two steps down differs, so a comparison that stopped at the first back
    // screen would miss it.
    EXPECT_NE(deep, failed(InstallerFailed{2}, Operation::Uninstall, confirm(manage(Relation::Newer))));
    // A copy must equal its source by content, through the whole chain, and not by which back
    // screen object it holds.
    auto copy = deep;
    EXPECT_EQ(copy, deep);
    // The name depends on the kind of screen alone, with no operation or back screen in it, unlike
    // debug_text.
    EXPECT_EQ(screen_name(running(Operation::Install, options())), "app_running");
}

} // namespace
