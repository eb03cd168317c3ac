#include "platform/process_list.h"

#include "platform/process.h"
#include "platform/tests/temp_folder.h"

#include "base/file.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::Process;
using platform::ProcessInfo;

const ProcessInfo* with_pid(const std::vector<ProcessInfo>& processes, pid_t pid)
{
    auto it = std::find_if(processes.begin(), processes.end(), [&](const ProcessInfo& p) { return p.pid == pid; });
    return it == processes.end() ? nullptr : &*it;
}

TEST(ProcessList, FindsOurChildByNameWithItsArguments)
{
    // A copy of the shell under a name no other process has; it waits on its input until we close it.
    platform::testing::TempFolder temp;
    const std::string name = "mfprobe" + std::to_string(::getpid());
    const fs::path program = temp.path() / name;
    fs::copy_file("/bin/sh", program);
    fs::permissions(program, fs::perms::owner_all);
    const std::vector<std::string> args = {"-c", "read line || true", "probe zero", "two words", "x;y \"z\""};
    auto child = Process::start(program, {.args = args, .stdin_mode = platform::Stdio::pipe});
    ASSERT_TRUE(child.has_value()) << child.error().to_string();

    // The name is the kernel's once exec has happened; until then the child still carries ours.
    std::vector<ProcessInfo> found;
    for (int attempt = 0; attempt < 200 && found.empty(); ++attempt) {
        found = platform::find_processes_by_name(name).value();
        if (found.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(found.size(), 1u);
    const ProcessInfo& probe = found.front();
    EXPECT_EQ(probe.pid, child->pid());
    EXPECT_EQ(probe.name, name);
    EXPECT_EQ(probe.exe_name, name);
    std::vector<std::string> expected_command_line = {program.string()};
    expected_command_line.insert(expected_command_line.end(), args.begin(), args.end());
    EXPECT_EQ(probe.command_line, expected_command_line);
    EXPECT_EQ(probe.uid, ::getuid());
    EXPECT_FALSE(probe.zombie);

    child->stdin_pipe().reset();
    EXPECT_TRUE(child->wait()->success());
    EXPECT_TRUE(platform::find_processes_by_name(name).value().empty());
    EXPECT_TRUE(platform::find_processes_by_name("").value().empty());
}

// The bytes this process has read so far, files of /proc included.
std::uint64_t bytes_read()
{
    std::string io = base::read_file("/proc/self/io", 4096).value();
    size_t at = io.find("rchar: ");
    std::uint64_t count = 0;
    if (at != std::string::npos)
        std::from_chars(io.data() + at + 7, io.data() + io.size(), count);
    return count;
}

// What one look for a name that no process has reads.
std::uint64_t bytes_of_a_look(const std::string& name)
{
    std::uint64_t before = bytes_read();
    EXPECT_TRUE(platform::find_processes_by_name(name).value().empty());
    return bytes_read() - before;
}

TEST(ProcessList, ALookByNameReadsTheOtherProcessesNamesAlone)
{
    // A shell whose command line holds about 1.5 MB: a look that reads every process's arguments reads it too.
    std::vector<std::string> args = {"-c", "read line || true"};
    for (int piece = 0; piece < 12; ++piece)
        args.push_back(std::string(120 * 1024, static_cast<char>('a' + piece)));
    auto child = Process::start("/bin/sh", {.args = args, .stdin_mode = platform::Stdio::pipe});
    ASSERT_TRUE(child.has_value()) << child.error().to_string();
    // Its arguments are its own once it has started the shell, whose kernel name it then takes.
    for (int attempt = 0; attempt < 200; ++attempt) {
        auto started = platform::find_processes_by_name("sh").value();
        if (std::any_of(started.begin(), started.end(), [&](const ProcessInfo& p) {
                return p.pid == child->pid() && p.command_line.size() == args.size() + 1;
            }))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string nobody = "mfnobody" + std::to_string(::getpid());
    std::uint64_t with_long_arguments = bytes_of_a_look(nobody);
    child->stdin_pipe().reset();
    EXPECT_TRUE(child->wait()->success());
    std::uint64_t without = bytes_of_a_look(nobody);
    // Processes come and go between the two looks; a name file is a few hundred bytes, the command line 1.5 MB.
    EXPECT_LT(with_long_arguments, without + 256 * 1024)
        << "a look read " << with_long_arguments << " bytes with the long command line and " << without
        << " without it";
}

TEST(ProcessList, MarksAnUnreapedChildAsAZombie)
{
    auto child = Process::start("/bin/true");
    ASSERT_TRUE(child.has_value());
    const ProcessInfo* entry = nullptr;
    std::vector<ProcessInfo> processes;
    for (int attempt = 0; attempt < 200; ++attempt) {
        processes = platform::list_processes().value();
        entry = with_pid(processes, child->pid());
        if (entry != nullptr && entry->zombie)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->zombie);
    EXPECT_TRUE(entry->command_line.empty());
    EXPECT_TRUE(child->wait()->success());
}

TEST(ProcessList, FindsTheProcessesBelowOneByNameAndNoneOutside)
{
    // Copies of sleep under a name no other process has: the shell starts one below itself, and one from a subshell
    // that ends at once, so the system adopts it and it is below nobody of ours.
    platform::testing::TempFolder temp;
    const std::string name = "mfkin" + std::to_string(::getpid());
    const fs::path program = temp.path() / name;
    fs::copy_file("/bin/sleep", program);
    fs::permissions(program, fs::perms::owner_all);
    auto shell = Process::start("/bin/sh", {.args = {"-c", "\"$0\" 60 & ( \"$0\" 60 & ); read line || true; kill $!",
                                                     program.string()},
                                            .stdin_mode = platform::Stdio::pipe});
    ASSERT_TRUE(shell.has_value()) << shell.error().to_string();
    std::vector<ProcessInfo> copies;
    for (int attempt = 0; attempt < 200 && copies.size() < 2; ++attempt) {
        copies = platform::find_processes_by_name(name).value();
        if (copies.size() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(copies.size(), 2u);

    auto below_us = platform::find_descendants_by_name(::getpid(), name);
    ASSERT_TRUE(below_us.has_value()) << below_us.error().to_string();
    ASSERT_EQ(below_us->size(), 1u);
    EXPECT_EQ(platform::find_descendants_by_name(shell->pid(), name).value(), *below_us);
    EXPECT_EQ(platform::find_descendants_by_name(::getpid(), "sh").value(), std::vector<pid_t>{shell->pid()});
    EXPECT_TRUE(platform::find_descendants_by_name(below_us->front(), name).value().empty());
    pid_t adopted = copies[0].pid == below_us->front() ? copies[1].pid : copies[0].pid;
    ::kill(adopted, SIGKILL);

    shell->stdin_pipe().reset();
    EXPECT_TRUE(shell->wait()->success());
    EXPECT_TRUE(platform::find_descendants_by_name(::getpid(), name).value().empty());
}

TEST(ProcessList, ListingSurvivesProcessesEndingMidScan)
{
    std::atomic<bool> done = false;
    std::thread churn([&] {
        while (!done) {
            auto child = Process::start("/bin/true");
            ASSERT_TRUE(child.has_value());
            (void)child->wait();
        }
    });
    for (int scan = 0; scan < 50; ++scan) {
        auto processes = platform::list_processes();
        ASSERT_TRUE(processes.has_value()) << processes.error().to_string();
        const ProcessInfo* self = with_pid(*processes, ::getpid());
        ASSERT_NE(self, nullptr);
        EXPECT_EQ(self->exe_name, "platform_tests");
        EXPECT_EQ(self->exe, std::filesystem::read_symlink("/proc/self/exe"));
    }
    done = true;
    churn.join();
}

} // namespace
