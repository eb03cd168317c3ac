/*
 * Checks, as a table, how read_start_args splits a command line into a role, an automation flag
 * and the arguments that are passed on. Each row gives the arguments and whether automation is
 * available, and the result is compared as one StartArgs value.
 */
#include "desktop/start_args.h"

#include <gtest/gtest.h>

namespace {

using desktop::StartArgs;
using desktop::StartRole;

// A switch is looked for right after the program path and nowhere else, and one at most is taken:
// {program, "--automation", "--render-helper"} starts a launcher with automation on and leaves
// "--render-helper" as a plain argument. Of the switches, "--automation" alone is removed when
// taken; the two that choose a role stay in the list.
TEST(StartArgs, SwitchesCountOnlyAsTheFirstArgument)
{
    const std::string program = "/opt/marrowfin/quarro_launcher";
    const std::string link = "tolvo://team/join/Ab3-_xY9Ab3-_xY9";
    struct Case {
        std::string name;
        std::vector<std::string> args;
        bool automation_available;
        StartArgs expected;
    };
    const Case cases[] = {
        {"plain start", {program}, true, {StartRole::launcher, false, {program}}},
        {"start link", {program, link}, true, {StartRole::launcher, false, {program, link}}},
        {"render helper", {program, "--render-helper", link}, true,
         {StartRole::render_helper, false, {program, "--render-helper", link}}},
        {"automation is taken out of the arguments", {program, "--automation", link}, true,
         {StartRole::launcher, true, {program, link}}},
        {"a build without automation keeps the switch as an argument", {program, "--automation"}, false,
         {StartRole::launcher, false, {program, "--automation"}}},
        {"automation after a link is no switch", {program, link, "--automation"}, true,
         {StartRole::launcher, false, {program, link, "--automation"}}},
        {"render helper after automation is no switch", {program, "--automation", "--render-helper"}, true,
         {StartRole::launcher, true, {program, "--render-helper"}}},
        {"automation after the render helper is its argument", {program, "--render-helper", "--automation"}, true,
         {StartRole::render_helper, false, {program, "--render-helper", "--automation"}}},
        {"the crash watcher", {program, "--crash-watch", "4242", "0,0", "--automation", link}, true,
         {StartRole::crash_watch, false, {program, "--crash-watch", "4242", "0,0", "--automation", link}}},
        {"the crash watcher's switch after a link is an argument", {program, link, "--crash-watch"}, true,
         {StartRole::launcher, false, {program, link, "--crash-watch"}}},
        {"the switch must match exactly", {program, "--automation=1"}, true,
         {StartRole::launcher, false, {program, "--automation=1"}}},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the trace is what tells which row
        // failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(desktop::read_start_args(c.args, c.automation_available), c.expected);
    }
}

} // namespace
