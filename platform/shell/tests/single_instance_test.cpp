/*
 * Tests how starts of one program find each other through a lock file and a Unix socket: the first
 * start becomes the copy that listens, and later ones hand it their arguments and working folder.
 * Many tests play both sides inside this process by calling SingleInstance::acquire twice; others
 * start a peer program, or fork a child that changes its own mounts. The order matters throughout:
 * a copy must hold the claim, and mostly listen, before the next start is made. The fixture gives
 * each test its own runtime folder, so no copy outside the test is met.
 */
#include "platform/shell/single_instance.h"

#include "platform/process.h"
#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include "base/file.h"
#include "base/hex.h"

#include <gtest/gtest.h>

#include <future>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::Process;
using platform::shell::SingleInstance;

// Used where the copy must be a process of its own, to be killed, to end slowly or to have another
// working folder.
const fs::path peer_program = fs::path(SHELL_TEST_PROGRAMS) / "platform_shell_instance_peer";

// Reads one line from a child's stdout, waiting at most `timeout`; empty at end of file or on time-out.
std::string read_line(platform::UniqueFd& fd, std::chrono::milliseconds timeout = 10s)
{
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The time left is worked out again for each byte, so the limit covers the whole line; a
        // child that sends its bytes slowly cannot stretch it.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd watch{fd.get(), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&watch, 1, int(left.count())) <= 0)
            return line;
        // Reading single bytes takes nothing beyond the newline from the pipe, so the next call
        // starts at the next line. The newline is not part of the result.
        char c = 0;
        if (::read(fd.get(), &c, 1) != 1 || c == '\n')
            return line;
        line.push_back(c);
    }
}

// Turns the peer's hexadecimal answers back into bytes: "6162" gives "ab" and an empty text stays
// empty. Input that is not hexadecimal gives a marker text, so the comparison in the test fails
// and shows why.
std::string unhex(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int high = base::hex_digit_value(text[i]);
        int low = base::hex_digit_value(text[i + 1]);
        if (high < 0 || low < 0)
            return "<not hex>";
        // The first digit is the upper half of the byte: '6' and '1' give 6 * 16 + 1, the letter
        // 'a'.
        bytes += static_cast<char>(high << 4 | low);
    }
    // The loop stops before a lone last digit, so an odd length is caught here.
    return text.size() % 2 == 0 ? bytes : "<not hex>";
}

// Each test works below its own temporary root, and both this process and the peers look for the
// runtime folder there.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(root_.path() / "run");
        // Gives the folder mode 0700, whatever the umask left, as a session's runtime folder has.
        fs::permissions(root_.path() / "run", fs::perms::owner_all, fs::perm_options::replace);
        env_.set("XDG_RUNTIME_DIR", (root_.path() / "run").string());
    }

    // Starts the peer with the tests' app id in front, so args holds only what is to be handed
    // over. With no folder given, the peer gets no working folder of its own.
    Process start_peer(std::vector<std::string> args, std::optional<fs::path> folder = std::nullopt,
                       std::vector<platform::EnvChange> env = {})
    {
        args.insert(args.begin(), "marrowfin-test");
        auto process = Process::start(peer_program, {.args = std::move(args),
                                                     .working_folder = std::move(folder),
                                                     .env = std::move(env),
                                                     .stdout_mode = platform::Stdio::pipe});
        // A function that returns a value cannot use ASSERT_TRUE, so a failed start is thrown and
        // ends the test that way.
        if (!process)
            throw std::runtime_error(process.error().to_string());
        return std::move(process).value();
    }

    // The app id names the folder below the runtime folder; it holds the socket and, for a copy
    // without a scope, the lock.
    fs::path instance_folder() const { return root_.path() / "run" / "marrowfin-test"; }

    platform::testing::TempFolder root_;
    platform::testing::ScopedEnv env_;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsArgumentsToTheFirstAndEnds)
{
    Process first = start_peer({});
    // The peer prints "first" only after listen() has succeeded, so from here on a second start
    // finds somebody who answers.
    ASSERT_EQ(read_line(first.stdout_pipe()), "first");
    struct stat st {};
    ASSERT_EQ(::stat(instance_folder().c_str(), &st), 0);
    // Only the owner may enter the folder; a folder open to others is refused in a test further
    // down.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // These are texts that a careless transport would change: a line break, an empty text, one
    // with a space and one that looks like an option. Count, order and bytes must all survive.
    const std::vector<std::string> args = {"tolvo://auth?code=a+b", "two words", "line\nbreak", "", "--render-helper"};
    fs::create_directory(root_.path() / "elsewhere");
    Process second = start_peer(args, root_.path() / "elsewhere");
    EXPECT_EQ(read_line(second.stdout_pipe()), "handed-over");
    auto second_status = second.wait_for(10s);
    ASSERT_TRUE(second_status.has_value() && second_status->has_value());
    EXPECT_EQ(**second_status, platform::ExitStatus::exited(0));

    std::string folder_line = read_line(first.stdout_pipe());
    ASSERT_TRUE(folder_line.starts_with("folder ")) << folder_line;
    // The working folder is that of the second start, not of the copy that receives it, so
    // relative paths among the arguments can still be resolved.
    EXPECT_EQ(unhex(folder_line.substr(7)), (root_.path() / "elsewhere").string());
    std::vector<std::string> received;
    // The peer ends its list with the line "end", which stops this loop. An empty argument is
    // printed as "arg " with nothing after it, still matches the prefix and is kept as an empty
    // text.
    for (std::string line = read_line(first.stdout_pipe()); line.starts_with("arg "); line = read_line(first.stdout_pipe()))
        received.push_back(unhex(line.substr(4)));
    EXPECT_EQ(received, args);
    auto first_status = first.wait_for(10s);
    ASSERT_TRUE(first_status.has_value() && first_status->has_value());
    // The peer ends with 0 only if a start reached it within its 20 s; otherwise it returns 3.
    EXPECT_EQ(**first_status, platform::ExitStatus::exited(0));
}

// A killed copy is not gone at once: on a loaded machine its other threads may take a while to end after its main
// one (one in the middle of a disk write, say), and until the last has, the lock and the socket are still held and
// the socket takes connections that nobody answers. A start in that while waits for the copy's end and runs as the
// first copy, rather than ending on the copy that did not take its arguments.
TEST_F(SingleInstanceTest, AStartWhileAKilledCopyIsStillEndingBecomesTheFirstCopy)
{
    // The peer's main thread ends at once, while another thread keeps the process, and with it the
    // lock and the socket, for 1.5 s.
    Process ending = start_peer({}, std::nullopt, {{"INSTANCE_PEER_ENDS_SLOWLY_MS", "1500"}});
    ASSERT_EQ(read_line(ending.stdout_pipe()), "first");
    const fs::path stat = fs::path("/proc") / std::to_string(ending.pid()) / "stat";
    // In /proc/<pid>/stat the state letter follows the program's name in brackets. The name may
    // itself hold brackets, so the last one is searched for: in "123 (name) Z" it is at 9 and the
    // letter at 11. Z means that the main thread has ended and nobody has collected the process
    // yet.
    auto main_thread_gone = [&] {
        std::string text = base::read_file(stat, 4096).value_or("");
        auto close = text.rfind(')');
        return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
    };
    // Waits at most 500 times 10 ms, which is 5 s. The next start must come after the main
    // thread's end and before the other thread's, or the test would not meet the state it is
    // about.
    for (int i = 0; i < 500 && !main_thread_gone(); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(main_thread_gone());
    ASSERT_TRUE(fs::exists(instance_folder() / "instance.sock"));

    Process next = start_peer({});
    EXPECT_EQ(read_line(next.stdout_pipe()), "first");
    // The status 0 comes from the lingering thread's _exit, so the old copy ended by itself and
    // was not needed any more.
    EXPECT_EQ(ending.wait().value(), platform::ExitStatus::exited(0));
    // A further start shows that the new copy really listens on the socket, and it lets that copy
    // end with 0 instead of running into its time limit.
    Process later = start_peer({"again"});
    EXPECT_EQ(read_line(later.stdout_pipe()), "handed-over");
    EXPECT_EQ(later.wait().value(), platform::ExitStatus::exited(0));
    EXPECT_EQ(next.wait().value(), platform::ExitStatus::exited(0));
}

TEST_F(SingleInstanceTest, ASocketLeftByAKilledCopyIsTakenOver)
{
    Process crashed = start_peer({});
    ASSERT_EQ(read_line(crashed.stdout_pipe()), "first");
    ASSERT_TRUE(crashed.kill().has_value());
    // Once the killed process has been waited for, the kernel has released its lock, and only the
    // socket's file remains. That sets this test apart from the one above, where the lock is still
    // held.
    ASSERT_TRUE(crashed.wait().has_value());
    ASSERT_TRUE(fs::exists(instance_folder() / "instance.sock")) << "a killed copy cannot clean up";

    Process next = start_peer({});
    EXPECT_EQ(read_line(next.stdout_pipe()), "first");
    Process later = start_peer({"again"});
    EXPECT_EQ(read_line(later.stdout_pipe()), "handed-over");
    EXPECT_EQ(later.wait().value(), platform::ExitStatus::exited(0));
    EXPECT_EQ(next.wait().value(), platform::ExitStatus::exited(0));
}

TEST_F(SingleInstanceTest, TheFirstCopyCleansUpAndTheNextStartIsFirstAgain)
{
    platform::shell::SingleInstanceOptions options{.app_id = "marrowfin-test"};
    {
        // The result lives only inside these braces. Its destructor, which runs at the closing
        // one, is what must remove the socket before the checks that follow.
        auto outcome = SingleInstance::acquire(options);
        ASSERT_TRUE(outcome.has_value()) << platform::shell::to_string(outcome.error());
        ASSERT_TRUE(std::holds_alternative<SingleInstance>(*outcome));
        EXPECT_TRUE(fs::exists(instance_folder() / "instance.sock"));
    }
    EXPECT_FALSE(fs::exists(instance_folder() / "instance.sock"));
    auto again = SingleInstance::acquire(options);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(std::holds_alternative<SingleInstance>(*again));
}

TEST_F(SingleInstanceTest, RefusesUnsafeFoldersAndNames)
{
    // The folder is made before acquire can make it, with rights that let other users in, so
    // acquire has to judge a folder it finds there.
    fs::create_directory(instance_folder());
    fs::permissions(instance_folder(), fs::perms(0755), fs::perm_options::replace);
    auto open_folder = SingleInstance::acquire({.app_id = "marrowfin-test"});
    ASSERT_FALSE(open_folder.has_value());
    EXPECT_EQ(platform::shell::to_string(open_folder.error()),
              "refusing to use " + instance_folder().string() + ": other users can reach it");

    // The link stands exactly where the app id "linked" would have its folder. It leads to a real
    // folder, so the refusal must come from looking at the link itself and not at its target.
    fs::create_symlink(root_.path(), root_.path() / "run" / "linked");
    auto linked = SingleInstance::acquire({.app_id = "linked"});
    ASSERT_FALSE(linked.has_value());
    EXPECT_NE(platform::shell::to_string(linked.error()).find("it is not a folder"), std::string::npos);

    // The app id becomes a folder name, so these must be refused: an empty name, the two dot
    // names, one with a slash, one with a space, one outside ASCII and one of 65 characters.
    for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("a/b"),
                                    std::string("a b"), std::string("café"), std::string(65, 'a')}) {
        SCOPED_TRACE(name);
        auto bad = SingleInstance::acquire({.app_id = name});
        ASSERT_FALSE(bad.has_value());
        EXPECT_TRUE(std::holds_alternative<platform::shell::BadInstanceName>(bad.error()));
    }
    // The name "a/b" must be refused before any folder is made for it.
    EXPECT_FALSE(fs::exists(root_.path() / "run" / "a"));
    // 64 characters are still accepted, which together with the 65 above fixes the limit from both
    // sides.
    auto longest = SingleInstance::acquire({.app_id = std::string(64, 'a')});
    EXPECT_TRUE(longest.has_value()) << platform::shell::to_string(longest.error());
}

// The first copy holds the claim but does not answer yet (it has not called listen(), as a stopped copy answers
// nothing): the later start's arguments are queued and nobody confirms. The start says they wait, and they do: the
// first copy takes them once it listens.
TEST_F(SingleInstanceTest, ALaterStartThatGetsNoAnswerLeavesItsArgumentsWaiting)
{
    auto outcome = SingleInstance::acquire({.app_id = "marrowfin-test"});
    ASSERT_TRUE(outcome.has_value());
    ASSERT_TRUE(std::holds_alternative<SingleInstance>(*outcome));
    // The short timeout bounds the wait for a confirmation that cannot come while the first copy
    // does not listen.
    auto waiting = SingleInstance::acquire({.app_id = "marrowfin-test", .args = {"x", "tolvo://auth?code=1"},
                                            .working_folder = root_.path(), .timeout = 300ms});
    ASSERT_FALSE(waiting.has_value());
    EXPECT_TRUE(std::holds_alternative<platform::shell::ArgumentsWaiting>(waiting.error()));
    // The error still tells a caller that another copy has the claim, so it is not a reason to run
    // as a first copy.
    EXPECT_TRUE(platform::shell::another_copy_holds(waiting.error()));

    // The promise carries the start out of the callback, and waiting on its future with a limit
    // keeps the test from hanging if the callback never runs.
    std::promise<platform::shell::SecondStart> received;
    auto taken = received.get_future();
    ASSERT_TRUE(std::get<SingleInstance>(*outcome)
                    .listen([&received](platform::shell::SecondStart start) { received.set_value(std::move(start)); })
                    .has_value());
    ASSERT_EQ(taken.wait_for(10s), std::future_status::ready);
    auto start = taken.get();
    // The arguments come from the start that had already given up with ArgumentsWaiting, so giving
    // up does not withdraw them.
    EXPECT_EQ(start.args, (std::vector<std::string>{"x", "tolvo://auth?code=1"}));
    EXPECT_EQ(start.working_folder, root_.path());
}

TEST_F(SingleInstanceTest, CopiesForOtherDataFoldersRunSideBySide)
{
    // The scope is the data folder a copy works on. Both starts share the app id and the runtime
    // folder and differ in the scope alone.
    const fs::path mine = root_.path() / "home-a" / ".local" / "share" / "app";
    const fs::path theirs = root_.path() / "home-b" / ".local" / "share" / "app";
    auto first = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = mine});
    ASSERT_TRUE(first.has_value()) << platform::shell::to_string(first.error());
    ASSERT_TRUE(std::holds_alternative<SingleInstance>(*first));

    // Another data folder is another instance: it neither waits for the first copy nor hands anything to it.
    auto other = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = theirs, .timeout = 300ms});
    ASSERT_TRUE(other.has_value()) << platform::shell::to_string(other.error());
    EXPECT_TRUE(std::holds_alternative<SingleInstance>(*other));

    // The same data folder is the same instance, however its path is written.
    fs::create_directories(mine);
    // One path below leads through this link and ends in a slash, the other is direct and has
    // none. instance_name must give the same name for both, as the socket is named after it.
    fs::create_directory_symlink(root_.path() / "home-a", root_.path() / "linked-home");
    EXPECT_EQ(platform::shell::instance_name(root_.path() / "linked-home" / ".local" / "share" / "app" / ""),
              platform::shell::instance_name(mine));
    std::vector<std::string> received;
    ASSERT_TRUE(std::get<SingleInstance>(*first).listen([&](platform::shell::SecondStart start) {
        received = start.args;
    }).has_value());
    auto again = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = mine, .args = {"again"}});
    ASSERT_TRUE(again.has_value()) << platform::shell::to_string(again.error());
    EXPECT_TRUE(std::holds_alternative<SingleInstance::HandedOver>(*again));
    // The vector is read without a lock, as the test counts on HandedOver being reported only
    // after the callback has stored the arguments.
    EXPECT_EQ(received, std::vector<std::string>{"again"});
}

TEST_F(SingleInstanceTest, TheFirstCopyLeavesNothingBehind)
{
    const fs::path data = root_.path() / "data";
    // Without a scope the lock lies next to the socket in the runtime folder; with one it lies in
    // the data folder. Both places are checked for what remains.
    for (const auto& [scope, lock] : {std::pair{fs::path(), instance_folder() / "instance.lock"},
                                      std::pair{data, data / "instance.lock"}}) {
        SCOPED_TRACE(scope.string());
        {
            auto outcome = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = scope});
            ASSERT_TRUE(outcome.has_value()) << platform::shell::to_string(outcome.error());
            ASSERT_TRUE(std::holds_alternative<SingleInstance>(*outcome));
            EXPECT_TRUE(fs::exists(lock));
        }
        // Not only the socket must go but also the folder made for it, and the lock wherever it
        // was.
        EXPECT_FALSE(fs::exists(instance_folder()));
        EXPECT_FALSE(fs::exists(lock));
    }
    EXPECT_TRUE(fs::is_directory(data)) << "the data folder is the program's, not the lock's";
}

// The lock goes with the data folder: a start whose session has another runtime folder finds the copy that works
// there, and hands over to it through the socket that copy named; one that cannot reach that socket says who holds
// the folder.
TEST_F(SingleInstanceTest, AStartWithAnotherRuntimeFolderFindsTheCopyOfItsDataFolder)
{
    const fs::path data = root_.path() / "data";
    auto first = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = data});
    ASSERT_TRUE(first.has_value()) << platform::shell::to_string(first.error());
    std::vector<std::string> received;
    ASSERT_TRUE(std::get<SingleInstance>(*first).listen([&](platform::shell::SecondStart start) {
        received = start.args;
    }).has_value());

    fs::create_directory(root_.path() / "other-run");
    fs::permissions(root_.path() / "other-run", fs::perms::owner_all, fs::perm_options::replace);
    // From here on acquire looks in another runtime folder, while the first copy's socket stays in
    // the old one. Only the data folder is common to both starts.
    env_.set("XDG_RUNTIME_DIR", (root_.path() / "other-run").string());
    auto second = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = data, .args = {"from elsewhere"}});
    ASSERT_TRUE(second.has_value()) << platform::shell::to_string(second.error());
    EXPECT_TRUE(std::holds_alternative<SingleInstance::HandedOver>(*second));
    EXPECT_EQ(received, std::vector<std::string>{"from elsewhere"});

    // The first copy's runtime folder was emptied (its session ended, say) while it runs on.
    const fs::path socket = instance_folder() / (platform::shell::instance_name(data) + ".sock");
    // Removing the path does not stop the first copy: it still has its socket and its lock, but
    // nobody can connect through the path any more.
    ASSERT_EQ(::unlink(socket.c_str()), 0);
    auto shut_out = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = data, .timeout = 300ms});
    ASSERT_FALSE(shut_out.has_value());
    // The start must name the holder instead of running as a second copy on the same data folder.
    const auto* held = std::get_if<platform::shell::HeldElsewhere>(&shut_out.error());
    ASSERT_NE(held, nullptr) << platform::shell::to_string(shut_out.error());
    // The first copy was made by this very process, so the recorded process number is the test's
    // own.
    EXPECT_EQ(held->pid, static_cast<std::uint32_t>(::getpid()));
    EXPECT_EQ(held->socket, socket);
    EXPECT_EQ(held->to_string(), "the launcher already runs for " + data.string() + " as process " +
                                     std::to_string(::getpid()) + ", and its socket " + socket.string() +
                                     " cannot be reached: nothing answers on it");
}

// A runtime folder (or a temporary one) deep enough that the socket's path passes the 107 bytes a socket address
// holds: the copy still claims the instance there and a later start, of the same runtime folder or of a short one,
// hands over to it.
TEST_F(SingleInstanceTest, ARuntimeFolderPastASocketAddressesLengthStillHandsOver)
{
    // Each turn adds 41 bytes, a slash and 40 letters, until the path has at least 140. That is
    // already past the 107 bytes before the app id and the socket's name are added.
    fs::path deep = root_.path() / "run";
    while (deep.native().size() < 140)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    // create_directories gives the new levels default rights, so each one up to "run" is set to
    // owner only; "run" itself got that in SetUp.
    for (fs::path folder = deep; folder != root_.path() / "run"; folder = folder.parent_path())
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    env_.set("XDG_RUNTIME_DIR", deep.string());
    const fs::path data = root_.path() / "data";
    for (const fs::path& scope : {fs::path(), data}) {
        SCOPED_TRACE(scope.empty() ? "without a data folder" : "with a data folder");
        // This copy ends with the turn of the loop, so the second turn starts without a claim from
        // the first.
        auto first = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = scope});
        ASSERT_TRUE(first.has_value()) << platform::shell::to_string(first.error());
        ASSERT_TRUE(std::holds_alternative<SingleInstance>(*first));
        const fs::path socket = deep / "marrowfin-test" / (platform::shell::instance_name(scope) + ".sock");
        EXPECT_TRUE(fs::is_socket(socket)) << "the socket lies in the runtime folder it belongs to";
        std::vector<std::string> received;
        ASSERT_TRUE(std::get<SingleInstance>(*first).listen([&](platform::shell::SecondStart start) {
            received = start.args;
        }).has_value());

        auto second = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = scope, .args = {"again"}});
        ASSERT_TRUE(second.has_value()) << platform::shell::to_string(second.error());
        EXPECT_TRUE(std::holds_alternative<SingleInstance::HandedOver>(*second));
        EXPECT_EQ(received, std::vector<std::string>{"again"});
    }
}

TEST_F(SingleInstanceTest, AStartWaitingWhileTheFirstCopyEndsTakesAFreshLock)
{
    // A copy that is starting holds the lock and has no socket yet; it ends, removing its lock file as it goes.
    const fs::path scope = root_.path() / "data";
    fs::create_directory(instance_folder());
    fs::permissions(instance_folder(), fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directory(scope);
    const fs::path lock_path = scope / "instance.lock";
    // The test plays the starting copy by hand: it makes the lock file at the path where acquire
    // will look and locks it.
    platform::UniqueFd held(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(held.valid());
    // A flock lock belongs to the opened file, not to the process, so it also holds back acquire
    // in this same process, which opens the path for itself. LOCK_NB makes an unexpected holder
    // fail the test at once instead of blocking it.
    ASSERT_EQ(::flock(held.get(), LOCK_EX | LOCK_NB), 0);

    // The thread fills this in, and the test reads it only after join, so no lock is needed. It
    // starts empty because there is no result yet.
    std::optional<base::Result<SingleInstance::Outcome, platform::shell::SingleInstanceError>> waited;
    std::thread waiting([&] { waited = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = scope}); });
    // Gives the thread time to reach the held lock, so that the file is removed while somebody
    // waits for it.
    std::this_thread::sleep_for(300ms);
    // The path goes first and the lock second. The waiting start may then gain a lock on a file
    // that no path names, which would keep nobody out, so it has to take the lock anew on a file
    // at the path.
    ASSERT_EQ(::unlink(lock_path.c_str()), 0);
    held.reset();
    waiting.join();
    ASSERT_TRUE(waited && waited->has_value());
    ASSERT_TRUE(std::holds_alternative<SingleInstance>(**waited));

    // The start that waited holds the lock at the path, not the removed file: the next start finds it there.
    ASSERT_TRUE(std::get<SingleInstance>(**waited).listen([](platform::shell::SecondStart) {}).has_value());
    // If the waiting start had kept the removed file's lock, this one would make a new lock file,
    // lock it and become a second copy.
    auto next = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = scope, .timeout = 2s});
    ASSERT_TRUE(next.has_value()) << platform::shell::to_string(next.error());
    EXPECT_TRUE(std::holds_alternative<SingleInstance::HandedOver>(*next));
}

TEST_F(SingleInstanceTest, ALaterStartWhileTheCopyClosesHearsSoAndHandsNothingOver)
{
    auto outcome = SingleInstance::acquire({.app_id = "marrowfin-test"});
    ASSERT_TRUE(outcome.has_value()) << platform::shell::to_string(outcome.error());
    SingleInstance& first = std::get<SingleInstance>(*outcome);
    // Atomic because the callback need not run on the test's own thread.
    std::atomic<int> taken{0};
    ASSERT_TRUE(first.listen([&](platform::shell::SecondStart) { ++taken; }).has_value());

    // A start before the change is taken as usual, so the refusal after it is due to stop_taking
    // alone.
    auto before = SingleInstance::acquire({.app_id = "marrowfin-test", .args = {"before"}, .timeout = 2s});
    ASSERT_TRUE(before.has_value()) << platform::shell::to_string(before.error());
    EXPECT_TRUE(std::holds_alternative<SingleInstance::HandedOver>(*before));
    EXPECT_EQ(taken.load(), 1);

    // The copy keeps its claim and still answers, but the answer is now that it is closing, and
    // the callback is not called again.
    first.stop_taking();
    auto after = SingleInstance::acquire({.app_id = "marrowfin-test", .args = {"after"}, .timeout = 2s});
    ASSERT_FALSE(after.has_value());
    EXPECT_TRUE(std::holds_alternative<platform::shell::InstanceClosing>(after.error()))
        << platform::shell::to_string(after.error());
    EXPECT_TRUE(platform::shell::another_copy_holds(after.error()));
    // Still 1: the start that came after stop_taking never reached the callback.
    EXPECT_EQ(taken.load(), 1);
}

// A later start hears the reply the first copy gives, as late as the copy gives it: taken, turned away, closing, or
// nothing (a reply dropped unanswered). It waits for the reply meanwhile.
TEST_F(SingleInstanceTest, ALaterStartHearsTheReplyTheCopyGivesWhenItGivesIt)
{
    auto outcome = SingleInstance::acquire({.app_id = "marrowfin-test"});
    ASSERT_TRUE(outcome.has_value()) << platform::shell::to_string(outcome.error());
    std::mutex mutex;
    std::condition_variable came;
    std::vector<platform::shell::StartReply> replies;
    // This form of listen passes a reply object along. The callback only stores it and returns, so
    // the test decides when, and whether, the start is answered.
    ASSERT_TRUE(std::get<SingleInstance>(*outcome)
                    .listen([&](platform::shell::SecondStart, platform::shell::StartReply reply) {
                        std::lock_guard lock(mutex);
                        replies.push_back(std::move(reply));
                        came.notify_all();
                    })
                    .has_value());
    struct Case {
        const char* name;
        std::function<void(platform::shell::StartReply&)> reply;
        std::function<bool(const platform::shell::SingleInstanceError&)> heard; // none: handed over
    };
    // Makes the check for one kind of error. The argument's value is not used; it is there so that
    // the type can be deduced from a call such as is(NoAnswer{}).
    auto is = []<typename Kind>(Kind) {
        return [](const platform::shell::SingleInstanceError& error) { return std::holds_alternative<Kind>(error); };
    };
    // In the last case the reply is moved into a local object that is destroyed unanswered as the
    // function ends. The start must then hear NoAnswer rather than wait out its timeout.
    const Case cases[] = {
        {"taken", [](platform::shell::StartReply& reply) { reply.taken(); }, nullptr},
        {"turned away", [](platform::shell::StartReply& reply) { reply.turned_away(); },
         is(platform::shell::StartTurnedAway{})},
        {"closing", [](platform::shell::StartReply& reply) { reply.closing(); }, is(platform::shell::InstanceClosing{})},
        {"dropped unanswered", [](platform::shell::StartReply& reply) { platform::shell::StartReply gone(std::move(reply)); },
         is(platform::shell::NoAnswer{})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // acquire does not return before the reply, so it has to run on another thread while this
        // one plays the copy.
        auto later = std::async(std::launch::async, [] {
            return SingleInstance::acquire({.app_id = "marrowfin-test", .args = {"later"}, .timeout = 10s});
        });
        std::unique_lock lock(mutex);
        // Waiting on the condition gives up the mutex meanwhile, which the callback needs to store
        // its reply.
        ASSERT_TRUE(came.wait_for(lock, 10s, [&] { return !replies.empty(); }));
        // Handed over but not answered yet: the start waits.
        EXPECT_EQ(later.wait_for(200ms), std::future_status::timeout);
        c.reply(replies.front());
        // The used reply must go, or the next case would find it at once and answer it instead of
        // its own.
        replies.clear();
        lock.unlock();
        // This start allows 10 s, so an answer given after more than 200 ms still arrives in time.
        auto heard = later.get();
        // An empty function marks the case in which the hand-over succeeds and there is no error
        // to check.
        if (!c.heard) {
            ASSERT_TRUE(heard.has_value()) << platform::shell::to_string(heard.error());
            EXPECT_TRUE(std::holds_alternative<SingleInstance::HandedOver>(*heard));
        } else {
            ASSERT_FALSE(heard.has_value());
            EXPECT_TRUE(c.heard(heard.error())) << platform::shell::to_string(heard.error());
            // Whatever the copy answered, or failed to answer, the start knows that another copy
            // holds the claim.
            EXPECT_TRUE(platform::shell::another_copy_holds(heard.error()));
        }
    }
}

// Speaks to the socket directly with hand-made messages, as acquire offers no way to announce a
// text without sending it.
TEST_F(SingleInstanceTest, AHandOverPastItsLimitsIsNotTaken)
{
    auto outcome = SingleInstance::acquire({.app_id = "marrowfin-test"});
    ASSERT_TRUE(outcome.has_value()) << platform::shell::to_string(outcome.error());
    std::atomic<int> taken{0};
    ASSERT_TRUE(std::get<SingleInstance>(*outcome).listen([&](platform::shell::SecondStart) { ++taken; }).has_value());

    // Writes a number as four bytes, the lowest first: 4097 is 0x1001 and becomes 01 10 00 00.
    auto u32 = [](std::uint32_t value) {
        std::string bytes;
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(char((value >> shift) & 0xff));
        return bytes;
    };
    struct Case {
        const char* name;
        std::string message;
    };
    // A message is a fixed mark, the number of texts, and then each text after its length. The
    // first case ends after a count of 4097. The second sends the folder "/" and announces a text
    // of 1048577 bytes, of which one follows. The copy must decide by the numbers alone.
    const Case cases[] = {
        {"more texts than 4096", "MFSI" + u32(4097)},
        {"texts longer than 1 MiB together", "MFSI" + u32(2) + u32(1) + "/" + u32((1 << 20) + 1) + "x"},
    };
    const std::string socket_path = (instance_folder() / "instance.sock").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::UniqueFd peer(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies the terminating zero byte as well. The path has to fit into sun_path, which the
        // short temporary folder allows.
        std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
        ASSERT_EQ(::connect(peer.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // With MSG_NOSIGNAL a closed connection makes send return an error; otherwise SIGPIPE
        // would end the whole test program.
        ASSERT_EQ(::send(peer.get(), c.message.data(), c.message.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(c.message.size()));
        // Closed without the confirmation, long before the megabyte it announced could have come.
        timeval wait{10, 0};
        ::setsockopt(peer.get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char answer = 0;
        auto got = ::recv(peer.get(), &answer, 1, 0);
        // 0 is an orderly close. ECONNRESET comes when the other side closes with bytes still
        // unread, which counts as the same answer here. Running into the 10 s limit gives another
        // error and fails.
        EXPECT_TRUE(got == 0 || (got < 0 && errno == ECONNRESET)) << got << " " << std::strerror(errno);
    }
    EXPECT_EQ(taken, 0);
}

// As many texts as a hand-over holds, as long together as it holds: taken whole.
TEST_F(SingleInstanceTest, AHandOverAtItsLimitsIsTaken)
{
    auto outcome = SingleInstance::acquire({.app_id = "marrowfin-test"});
    ASSERT_TRUE(outcome.has_value()) << platform::shell::to_string(outcome.error());
    // Written by the callback and read by the test, possibly on different threads.
    std::atomic<std::size_t> args{0};
    std::atomic<std::size_t> bytes{0};
    ASSERT_TRUE(std::get<SingleInstance>(*outcome)
                    .listen([&](platform::shell::SecondStart start, platform::shell::StartReply reply) {
                        // The working folder counts towards the total length like any argument, so
                        // it is added here too.
                        std::size_t total = start.working_folder.native().size();
                        for (const std::string& arg : start.args)
                            total += arg.size();
                        bytes = total;
                        args = start.args.size();
                        // The reply comes after both numbers are stored. The test reads them once
                        // the confirmation has arrived, so it cannot see them too early.
                        reply.taken();
                    })
                    .has_value());

    auto u32 = [](std::uint32_t value) {
        std::string out;
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(char((value >> shift) & 0xff));
        return out;
    };
    constexpr std::uint32_t texts = 4096;
    constexpr std::size_t together = std::size_t{1} << 20;
    std::string message = "MFSI" + u32(texts) + u32(1) + "/";
    // The folder "/" has already used one byte, which leaves 1048575 for the 4095 arguments.
    std::size_t left = together - 1;
    for (std::uint32_t i = 1; i < texts; ++i) {
        // 4094 arguments of 256 bytes make 1048064, and the last one takes the 511 that remain.
        // Both limits, the count and the total, are thus reached exactly in one message.
        const std::size_t length = i + 1 < texts ? 256 : left;
        message += u32(static_cast<std::uint32_t>(length)) + std::string(length, 'a');
        left -= length;
    }
    ASSERT_EQ(left, 0u);
    const std::string socket_path = (instance_folder() / "instance.sock").string();
    platform::UniqueFd peer(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    ASSERT_EQ(::connect(peer.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::size_t sent = 0;
    // The message is a little over 1 MiB, more than a socket need accept in one call, so the rest
    // is sent until nothing remains.
    while (sent < message.size()) {
        auto n = ::send(peer.get(), message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        ASSERT_GT(n, 0) << std::strerror(errno);
        sent += static_cast<std::size_t>(n);
    }
    timeval wait{10, 0};
    ::setsockopt(peer.get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char answer = 0;
    // One byte is the confirmation; a close without it would return 0.
    ASSERT_EQ(::recv(peer.get(), &answer, 1, 0), 1) << std::strerror(errno);
    // One less than the number of texts, because the first text is the working folder and not an
    // argument.
    EXPECT_EQ(args, texts - 1);
    EXPECT_EQ(bytes, together);
}


// The data folder's states that take no writes, each made in a mount namespace of a child process of its own.
enum class Unwritable { read_only, read_only_with_a_left_lock, full };

// One row of the parameterised test; the name becomes the end of the test's name.
struct UnwritableCase {
    const char* name;
    Unwritable state;
};

// Mounts `data` as the case has it, in this process's own mount namespace; false when the system allows none.
bool make_unwritable(const fs::path& data, Unwritable state)
{
    // The process gets its own view of the mounts, and marking them all private keeps later
    // changes from spreading back to the parent's. Without the second step the parent's data
    // folder could become read-only too.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    if (state == Unwritable::full) {
        // The small file system covers the data folder and starts empty, so the limit of 64 KiB is
        // all the room there is.
        if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
            return false;
        // Filled to the last block: the lock file is still made, and its record is what does not fit.
        platform::UniqueFd filler(::open((data / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        char block[4096] = {};
        // At most 16 blocks of 4096 bytes fit into 64 KiB, so the loop ends soon, with a failed
        // write that sets errno.
        while (::write(filler.get(), block, sizeof block) > 0) {
        }
        // Any other reason for the failed write means that the disk is not full and the case was
        // not made.
        return errno == ENOSPC;
    }
    // The lock file must be written before the mount turns read-only. Nobody holds a lock on it,
    // and the socket it names does not exist, as after a killed copy.
    if (state == Unwritable::read_only_with_a_left_lock &&
        !base::write_new_file(data / "instance.lock", "1\n/gone/instance.sock\n", 0600))
        return false;
    // Linux ignores the read-only flag when a bind mount is made, so it takes two steps: bind the
    // folder onto itself, then remount that binding read-only. The rest of the file system stays
    // writable.
    return ::mount(data.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, data.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// What went wrong in the child, or nothing.
std::string start_twice_on(const fs::path& data)
{
    // Runs in the forked child, where a failed gtest check would not reach the parent's results.
    // Each problem is therefore returned as text for the parent to print.
    auto first = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = data, .timeout = 2s});
    if (!first)
        return "the first start failed: " + platform::shell::to_string(first.error());
    if (!std::holds_alternative<SingleInstance>(*first))
        return "the first start handed over to nobody";
    auto& instance = std::get<SingleInstance>(*first);
    // The copy has to report that its lock is not in the data folder, so that the program can know
    // it.
    if (!instance.data_folder_refused())
        return "the first start does not say that the data folder took no writes";
    std::vector<std::string> received;
    std::atomic<bool> got{false};
    if (!instance.listen([&](platform::shell::SecondStart start) {
            received = start.args;
            // Set after the arguments are stored, so whoever sees it as true also sees the
            // arguments.
            got = true;
        }))
        return "the first start cannot listen";
    auto second = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = data, .args = {"second"}});
    if (!second)
        return "the second start failed: " + platform::shell::to_string(second.error());
    if (!std::holds_alternative<SingleInstance::HandedOver>(*second))
        return "the second start became a copy of its own";
    if (!got || received != std::vector<std::string>{"second"})
        return "the first copy did not receive the second start's arguments";
    return {};
}

// Joins the private runtime folder of the base fixture with the state of the data folder as the
// parameter.
class UnwritableDataFolderTest : public SingleInstanceTest, public ::testing::WithParamInterface<UnwritableCase> {};

// A data folder on a read-only file system or a full disk still lets the program start, with its lock in the
// runtime folder, and a second start for it still hands over.
TEST_P(UnwritableDataFolderTest, TheFirstStartTakesTheLockInTheRuntimeFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a folder read-only for its owner takes a mount, which needs root here";
    const fs::path data = root_.path() / "data";
    fs::create_directories(data);
    // Carries the child's failure text to the parent; its exit code alone would not say what went
    // wrong.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // The mounts are changed in the child only, so the parent's view of the folders stays as it
    // was and ends with the child.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        // 77 tells the parent that the state could not be made, which skips the test instead of
        // failing it.
        if (!make_unwritable(data, GetParam().state))
            ::_exit(77);
        // By the time this returns, the first copy has been destroyed and has removed its files.
        // _exit runs no destructors, so the copy must not still be alive when it is called.
        std::string failure = start_twice_on(data);
        [[maybe_unused]] ssize_t written = ::write(report[1], failure.data(), failure.size());
        ::_exit(failure.empty() ? 0 : 1);
    }
    ::close(report[1]);
    platform::UniqueFd from_child(report[0]);
    std::string failure;
    char buffer[512];
    // read reports the end only when no write end is open any more, which is why the parent has
    // closed its own. Reading before waitpid keeps the child from blocking on a full pipe.
    for (ssize_t got; (got = ::read(from_child.get(), buffer, sizeof buffer)) > 0;)
        failure.append(buffer, std::size_t(got));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, and the checks below would read a meaningless
    // one.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "this system gives no mount namespace";
    EXPECT_EQ(WEXITSTATUS(status), 0) << failure;
    // The child's copy left nothing in the runtime folder.
    EXPECT_FALSE(fs::exists(instance_folder()));
}

// A copy that runs on the runtime folder's lock, its data folder having been read-only when it started, is met by a
// later start that finds the data folder writable again (the disk remounted, room made): one copy, not two.
TEST_F(SingleInstanceTest, AStartThatCanWriteAgainHandsOverToTheCopyOnTheRuntimeLock)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a folder read-only for its owner takes a mount, which needs root here";
    const fs::path data = root_.path() / "data";
    fs::create_directories(data);
    // Tells the parent when the child's copy listens; a start made earlier might itself become the
    // first copy.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        if (!make_unwritable(data, Unwritable::read_only))
            ::_exit(77);
        auto first = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = data});
        if (!first || !std::holds_alternative<SingleInstance>(*first))
            ::_exit(1);
        std::atomic<bool> got{false};
        if (!std::get<SingleInstance>(*first).listen([&](platform::shell::SecondStart start) {
                // Only the expected arguments count; a start with others would leave the child
                // waiting and end it with 2.
                got = start.args == std::vector<std::string>{"later"};
            }))
            ::_exit(1);
        [[maybe_unused]] ssize_t written = ::write(ready[1], "r", 1);
        // Keeps the copy alive for the parent's start, but for at most 5 s, so the child ends even
        // if nobody comes.
        for (int i = 0; i < 500 && !got; ++i)
            std::this_thread::sleep_for(10ms);
        ::_exit(got ? 0 : 2);
    }
    ::close(ready[1]);
    platform::UniqueFd from_child(ready[0]);
    char byte = 0;
    // A child that ends before it has written closes the pipe, and read returns 0. The child's
    // status then tells a state that could not be made from a copy that failed.
    if (::read(from_child.get(), &byte, 1) != 1) {
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "this system gives no mount namespace";
        FAIL() << "the first copy did not start";
    }
    // The parent never entered the child's mount namespace, so the same data folder takes writes
    // here. The runtime folder is shared by both, and the lock there must be looked at even though
    // the data folder could hold one.
    auto later = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = data, .args = {"later"}});
    ASSERT_TRUE(later.has_value()) << platform::shell::to_string(later.error());
    EXPECT_TRUE(std::holds_alternative<SingleInstance::HandedOver>(*later));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first copy took the later start's arguments";
    // A lock in the data folder would let a third start miss the copy that runs on the other lock.
    EXPECT_FALSE(fs::exists(data / "instance.lock")) << "the later start made no lock of its own";
}

// A session whose runtime folder takes no writes (its disk mounted read-only) still starts: the socket goes to the
// runtime folder made in the temporary folder, which the data folder records, and a later start of the session
// finds the copy there and hands over.
TEST_F(SingleInstanceTest, ARuntimeFolderThatTakesNoWritesGivesWayToTheTemporaryFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a folder read-only for its owner takes a mount, which needs root here";
    const fs::path data = root_.path() / "data";
    // Stands in for the system's temporary folder, with owner-only rights, and lies below the
    // test's root so that it goes with it.
    const fs::path temp = root_.path() / "tmp";
    fs::create_directories(data);
    fs::create_directory(temp);
    fs::permissions(temp, fs::perms::owner_all, fs::perm_options::replace);
    // With TMPDIR set to a folder of its own, the test knows where the socket must go and can look
    // for that path in the lock file.
    env_.set("LOCALAPPDATA", (root_.path() / "local").string()).set("TMPDIR", temp.string());
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        // Here the runtime folder takes no writes and the data folder does, the reverse of the
        // tests above.
        if (!make_unwritable(root_.path() / "run", Unwritable::read_only))
            ::_exit(77);
        // The function is called on the spot, so an early return gives the failure text and the
        // first copy is destroyed before the child calls _exit.
        std::string failure = [&]() -> std::string {
            auto first = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = data, .timeout = 2s});
            if (!first)
                return "the first start failed: " + platform::shell::to_string(first.error());
            if (!std::holds_alternative<SingleInstance>(*first))
                return "the first start handed over to nobody";
            auto& instance = std::get<SingleInstance>(*first);
            // The lock could be placed in the data folder as usual, so only the socket may have
            // moved.
            if (instance.data_folder_refused())
                return "the data folder took writes, yet the first start says it did not";
            std::atomic<bool> got{false};
            if (!instance.listen([&](platform::shell::SecondStart start) { got = start.args == std::vector<std::string>{"later"}; }))
                return "the first start cannot listen";
            // Made in the child as well, because only there is the runtime folder read-only, as it
            // would be for the whole session.
            auto later = SingleInstance::acquire({.app_id = "marrowfin-test", .scope = data, .args = {"later"}});
            if (!later)
                return "the later start failed: " + platform::shell::to_string(later.error());
            if (!std::holds_alternative<SingleInstance::HandedOver>(*later))
                return "the later start became a copy of its own";
            if (!got)
                return "the first copy did not receive the later start's arguments";
            // Read while the first copy still runs, since the file is removed at its end.
            auto holder = base::read_file(data / "instance.lock", 4096).value_or("");
            // The line break in front makes the match begin at the start of a line after the
            // first, where the lock file keeps the socket's path.
            if (holder.find("\n" + temp.string() + "/marrowfin-") == std::string::npos)
                return "the lock names no socket in the temporary folder: " + holder;
            return {};
        }();
        [[maybe_unused]] ssize_t written = ::write(report[1], failure.data(), failure.size());
        ::_exit(failure.empty() ? 0 : 1);
    }
    ::close(report[1]);
    platform::UniqueFd from_child(report[0]);
    std::string failure;
    char buffer[512];
    for (ssize_t got; (got = ::read(from_child.get(), buffer, sizeof buffer)) > 0;)
        failure.append(buffer, std::size_t(got));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "this system gives no mount namespace";
    EXPECT_EQ(WEXITSTATUS(status), 0) << failure;
    // The parent sees the folder below the child's mount, and nothing may have been written there.
    EXPECT_TRUE(fs::is_empty(root_.path() / "run"));
    EXPECT_FALSE(fs::exists(data / "instance.lock")) << "the copy removed its lock at its end";
}

// gtest allows only letters, digits and underscores in these names, and each must differ from the
// others.
const UnwritableCase unwritable_cases[] = {
    {"ReadOnly", Unwritable::read_only},
    {"ReadOnlyWithALockLeftByAKilledCopy", Unwritable::read_only_with_a_left_lock},
    {"Full", Unwritable::full},
};

// Uses the row's own name in place of a number, so the last case ends in "/Full" in the test list.
INSTANTIATE_TEST_SUITE_P(States, UnwritableDataFolderTest, ::testing::ValuesIn(unwritable_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
